/*
 * Shows one prepared picture as a modal window that treats a left click as a link and Esc as
 * close. Keys can arrive at the window or at the close button and its children, so an event filter
 * on those widgets sends Esc to the same Form_KeyUp that the window's own key release uses. Esc
 * acts on release, and its press is swallowed on both routes. If the close button cannot be
 * created, m_loadError is set and exec logs it and deletes the object instead of opening.
 */
#include "shell/frmFeaturesNew.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/WindowHelpers.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "shell/ShellPictures.h"

namespace {

// The caption is the letter r because Webdings draws that letter as a cross; with another font the
// button would show a plain r. The same font serves the hover state, so the glyph keeps its size
// under the mouse.
platform::PropertyBag closeBag()
{
    const QFont cross = platform::Fonts::font(QStringLiteral("Webdings"), 14.25, true);
    return platform::PropertyBag {{"BackColor", DialogChrome::TitleBarColor},
        {"BackColorTo", DialogChrome::TitleBarColorTo}, {"FillType", 2}, {"ForeColor", 0xFFFFFF},
        {"ForeColorOver", DialogChrome::CloseGlyphOverColor}, {"BorderType", 0}, {"BorderDown", 0},
        {"BorderOver", 0}, {"Caption", "r"}, {"Font", cross}, {"FontOver", cross}};
}

} // namespace

frmFeaturesNew::frmFeaturesNew()
{
    setObjectName(QStringLiteral("frmFeaturesNew"));
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(yellow);
    setCursor(Qt::PointingHandCursor);

    // In twips: 12915 + 465 = 13380, which leaves 120 between the button and the right edge at
    // 13500.
    const platform::CreatedControl made
        = DialogChrome::placeButton(this, QStringLiteral("btnClose"), closeBag(), 12915, 150, 465, 450);
    if (made) {
        btnClose = platform::ZephButton(made.control);
        btnClose.onClick(this, [this] { close(); });
        // Needed because key events go to the focused button first and would otherwise get there
        // before the window sees them.
        previewKeys(made.control);
    } else {
        m_loadError = made.error;
    }

    // Load.
    CenterForm(this);
    if (!btnClose.isNull())
        btnClose.setToolTip(QStringLiteral("Close"));
    // Converted once here, so a repaint only has to copy the pixmap.
    m_picture = QPixmap::fromImage(ShellPictures::welcomePicture());
}

frmFeaturesNew &frmFeaturesNew::instance()
{
    return platform::DefaultInstance<frmFeaturesNew>::get();
}

bool frmFeaturesNew::isLoaded()
{
    return platform::DefaultInstance<frmFeaturesNew>::isLoaded();
}

int frmFeaturesNew::exec()
{
    if (m_loadError) {
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        // QDialog::exec would have deleted the window after its loop because of WA_DeleteOnClose;
        // this path skips that loop and has to do it itself. The caller must not use the object
        // afterwards.
        delete this;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Reaches the descendants that exist at the time of the call; a child created later would not be
// filtered.
void frmFeaturesNew::previewKeys(QWidget *widget)
{
    widget->installEventFilter(this);
    const auto children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(this);
}

// Returning true stops the event before the watched widget gets it. Other keys, and events of
// other types, pass on unchanged.
bool frmFeaturesNew::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease && Form_KeyUp(static_cast<QKeyEvent *>(event)))
        return true;
    // Esc acts on its release; its press must not reach the button or the dialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    return QDialog::eventFilter(watched, event);
}

bool frmFeaturesNew::Form_KeyUp(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    close();
    return true;
}

// Accepting the event also keeps Enter from pressing a default button, which QDialog does on a key
// press.
void frmFeaturesNew::keyPressEvent(QKeyEvent *event)
{
    // No key acts on its press: QDialog would close on Esc's.
    event->accept();
}

void frmFeaturesNew::keyReleaseEvent(QKeyEvent *event)
{
    if (!Form_KeyUp(event))
        QDialog::keyReleaseEvent(event);
}

// Drawn unscaled from the top left corner. At 15 twips to the pixel the window is 900 x 525, so
// the last two rows of the 527-row picture lie below its edge.
void frmFeaturesNew::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void frmFeaturesNew::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The address is read from the settings at each click, and nothing here closes the window.
    platform::Shell::openExternalLink(platform::Settings::value(QStringLiteral("Maker/HomePage")));
}
