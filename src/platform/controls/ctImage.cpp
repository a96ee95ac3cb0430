/*
 * Draws a pixmap over whatever lies beneath it and turns a left-button release inside the control
 * into a click. loadPicture hands its result to setPicture, which stores it and schedules the
 * repaint. The stretch flag is read when painting, so it can be set before or after the picture.
 */
#include "platform/controls/ctImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

ctImage::ctImage(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ctImage::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

bool ctImage::loadPicture(const QString &path)
{
    QPixmap picture;
    const bool loaded = !path.isEmpty() && picture.load(path);
    // A failed load clears the earlier picture rather than keeping it.
    setPicture(loaded ? picture : QPixmap());
    return loaded;
}

void ctImage::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

QSize ctImage::sizeHint() const
{
    // The pixel ratio is divided out: 200x100 pixels at ratio 2 give a hint of 100x50.
    return m_picture.isNull() ? QWidget::sizeHint() : m_picture.deviceIndependentSize().toSize();
}

void ctImage::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_stretch);
    if (m_stretch)
        painter.drawPixmap(rect(), m_picture);
    else
        painter.drawPixmap(0, 0, m_picture);
}

void ctImage::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Dragging off the control before letting go gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

} // namespace platform
