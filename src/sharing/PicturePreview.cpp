/*
 * Shows one picture, scaled to the widget's height, and reports left clicks on it. load() replaces
 * the pixmap and asks for a repaint, and paintEvent() scales it afresh each time, so a resize
 * needs no reload.
 */
#include "sharing/PicturePreview.h"

#include <QContextMenuEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PicturePreview::PicturePreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WBPreview"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

void PicturePreview::load(const QString &path, const QString &toolTip)
{
    QImageReader reader(path);
    // Turns the picture as its orientation data says, so that camera photos stand upright.
    reader.setAutoTransform(true);
    // A file that cannot be read gives a null pixmap, which replaces the previous picture and
    // leaves the view white.
    m_picture = QPixmap::fromImage(reader.read());
    setToolTip(toolTip);
    update();
}

void PicturePreview::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Full height, its own proportions; a wide picture runs off to the right.
    const QSize shown = m_picture.size().scaled(QSize(INT_MAX / 2, height()), Qt::KeepAspectRatio);
    // A 1200 x 800 picture in a view 400 high is drawn 600 x 400.
    painter.drawPixmap(QRect(QPoint(0, 0), shown), m_picture);
}

void PicturePreview::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the widget cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

void PicturePreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void PicturePreview::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

void PicturePreview::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_K:
    case Qt::Key_L:
    case Qt::Key_N:
    case Qt::Key_O:
        // Without Ctrl these letters go on to QWidget.
        if (ctrl) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_F5:
    case Qt::Key_Backspace:
        event->accept();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}
