/*
 * Places, drags, focuses and styles widgets handed in by the caller, and reads the cursor. The
 * functions that take a widget do nothing when it is null. The one piece of state outliving a call
 * is a FormDragger, which BeginFormDrag creates when the window system will not move the window
 * itself and which deletes itself when the drag ends.
 */
#include "foundation/WindowHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/Twips.h"
#include "platform/WindowSystem.h"
#include "platform/controls/ctDropMenu.h"

namespace {

// Red takes the lowest byte: rgb(0, 21, 110) is 21 * 256 + 110 * 65536 = 7214336. Each part must
// lie within 0 to 255, or it spills into its neighbour.
constexpr int rgb(int red, int green, int blue)
{
    return red | (green << 8) | (blue << 16);
}

// Moves a window with the mouse where the window system cannot do it itself:
// follows the cursor from the press until the left button is released.
class FormDragger : public QObject {
public:
    // Being the window's child, the dragger goes with it if the window is destroyed during a drag.
    explicit FormDragger(QWidget *window)
        : QObject(window), m_window(window), m_startCursor(QCursor::pos()), m_startPos(window->pos())
    {
        // Installed on the application because the mouse events go to whichever child was pressed,
        // not to the window.
        qApp->installEventFilter(this);
    }
    ~FormDragger() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!m_window) {
            deleteLater();
            return false;
        }
        if (event->type() == QEvent::MouseMove) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Ends the drag when the release itself was not seen, so the window does not stick to
            // the cursor. deleteLater is used because this object is still running its own
            // handler.
            if (!(mouse->buttons() & Qt::LeftButton)) {
                deleteLater();
                return false;
            }
            // Measured from the start and not from the last event, so nothing adds up: with the
            // cursor going from (100, 100) to (110, 95), a window that began at (40, 30) is put at
            // (50, 25).
            m_window->move(m_startPos + (mouse->globalPosition().toPoint() - m_startCursor));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            deleteLater();
        }
        // The events are only watched; their receivers still get them, the release included.
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPoint m_startCursor;
    QPoint m_startPos;
};

} // namespace

void AddDropShadow(QWidget *window)
{
    if (!window)
        return;
    // The window system draws shadows; the window only must not refuse one.
    platform::WindowSystem::setFlagKeepingPlace(window->window(), Qt::NoDropShadowWindowHint, false);
}

bool MakeWindowTopmost(QWidget *window)
{
    if (!window)
        return false;
    // An open message box or fatal-error dialog keeps it below until it closes.
    platform::WindowSystem::makeTopmost(window);
    return true;
}

void CenterForm(QWidget *window)
{
    if (!window)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const int left = platform::pixelsToTwips(work.left());
    // Raising the top edge by 300 makes the area 300 taller, and halving leaves a lift of 150: for
    // a work area from 0 to 15000 and a window 6000 high, y is -300 + 9300 / 2 = 4350 instead of
    // 4500.
    const int top = platform::pixelsToTwips(work.top()) - 300;
    const int right = platform::pixelsToTwips(work.left() + work.width());
    const int bottom = platform::pixelsToTwips(work.top() + work.height());
    const QSize size = window->frameGeometry().size();
    const int width = right - left;
    const int height = bottom - top;
    // Halved toward zero, as a window larger than the work area moves up and left.
    const int x = left + (width - platform::pixelsToTwips(size.width())) / 2;
    const int y = top + (height - platform::pixelsToTwips(size.height())) / 2;
    window->move(platform::tw(x), platform::tw(y));
}

void BeginFormDrag(QWidget *window)
{
    if (!window)
        return;
    QWidget *top = window->window();
    // A widget holding the mouse would go on receiving its events, so the grab is given up before
    // either kind of drag starts.
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // The handle is null until the native window exists, and startSystemMove returns false where
    // the platform does not support it; both cases fall through to the dragger.
    if (QWindow *handle = top->windowHandle(); handle && handle->startSystemMove())
        return;
    new FormDragger(top);
}

int CursorX()
{
    return QCursor::pos().x();
}

int CursorY()
{
    return QCursor::pos().y();
}

void byteSetFocus(QWidget *target)
{
    if (!target || !target->isVisible() || !target->isEnabled())
        return;
    // A top-level window has to be active before it can hold the keyboard focus.
    if (target->isWindow())
        target->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

void ApplyDropMenuStyle(platform::ctDropMenu &menu)
{
    // Entries go first, so callers add theirs after this call; those added before it are lost.
    menu.Clear();
    menu.setAppearance(0);
    menu.setHighlightBorder(true);
    menu.setBackColor(rgb(255, 255, 255));
    menu.setTextBackColor(rgb(255, 255, 255));
    menu.setBorderStyle(2);
    menu.setForeColor(rgb(0, 21, 110));
    menu.setHighlightBackColor(rgb(233, 238, 238));
    menu.setSideBarWidth(0);
    menu.setBorderColor(-1);
    menu.setIconBarColor(rgb(214, 220, 233));
    menu.setHighlightBorderColor(rgb(55, 84, 142));
    menu.setItemHeight(0);
    menu.setHighlightForeColor(rgb(0, 21, 110));
    menu.setBorderColor(rgb(197, 197, 197));
    menu.setIconSize(0);
    menu.setShadow(false);
}
