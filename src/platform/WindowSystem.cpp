#include "platform/WindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace platform::WindowSystem {

namespace {

constexpr char kShowInTaskBar[] = "rlShowInTaskBar";
constexpr char kKeptOutOfTaskBar[] = "rlKeptOutOfTaskBar";
// The native window the skip-taskbar state was given to.
constexpr char kKeptOutNativeWindow[] = "rlKeptOutNativeWindow";
constexpr char kAlert[] = "rlAlert";
// A window that wants to be above the others but is held down by an alert.
constexpr char kTopmostHeld[] = "rlTopmostHeld";

// Room a title needs beside its text: the window's icon and the window
// manager's buttons and margins.
constexpr int kTitleChromePixels = 150;

bool isAlert(const QWidget *window)
{
    return qobject_cast<const QMessageBox *>(window) || window->property(kAlert).toBool();
}

// Top-level kinds a task bar could list; popups, tool tips and the like never are.
bool isListableKind(const QWidget *window)
{
    switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
    case Qt::SplashScreen:
        return true;
    default:
        return false;
    }
}

// A message box sizes itself by its text and buttons alone; a spacer as wide
// as the title keeps a short message from cutting its title.
void giveTitleRoom(QMessageBox *box)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid || box->windowTitle().isEmpty())
        return;
    QFont font = QApplication::font();
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(box->windowTitle()) + kTitleChromePixels;
    for (int i = 0; i < grid->count(); ++i) {
        QSpacerItem *spacer = grid->itemAt(i)->spacerItem();
        if (spacer && spacer->sizeHint() == QSize(needed, 0))
            return;
    }
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
        grid->columnCount());
}

// The dialog an Esc key press is delivered to, other than a message box
// (which keeps its own Esc rule, its escape button).
QDialog *escapeTarget(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
        return nullptr;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || qobject_cast<QMessageBox *>(dialog))
        return nullptr;
    return dialog;
}

class Rules : public QObject {
public:
    bool alertOpen() const
    {
        for (const QPointer<QWidget> &alert : m_alerts) {
            if (alert && alert->isVisible())
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (QDialog *dialog = escapeTarget(watched, event); dialog && dialog != m_escaping)
            return deliverEscape(dialog, event);
        if (event->type() == QEvent::Close && watched == m_escaping && !m_closing)
            return deliverClose(m_escaping, event);
        if (event->type() == QEvent::WinIdChange && watched->isWidgetType())
            nativeWindowChanged(static_cast<QWidget *>(watched));
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow()) {
                if (event->type() == QEvent::Show)
                    shown(widget);
                else
                    hidden(widget);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Esc that reaches a dialog goes to the dialog first, so its own key
    // handling keeps its say. Where QDialog's default takes it, reject() hides
    // the dialog and swallows the close event it sends itself, so whatever
    // the dialog does when the user leaves it (its Cancel road, the same as
    // its close button's) never ran; it is run here once the dialog is down.
    bool deliverEscape(QDialog *dialog, QEvent *event)
    {
        const QPointer<QDialog> escaping(dialog);
        const QPointer<QDialog> outer = m_escaping;
        const bool outerRejected = m_escapeRejected;
        m_escaping = dialog;
        m_escapeRejected = false;
        QCoreApplication::sendEvent(dialog, event);
        const bool rejected = m_escapeRejected;
        m_escaping = outer;
        m_escapeRejected = outerRejected;
        if (rejected && escaping && !escaping->isVisible()) {
            QCloseEvent close;
            static_cast<QObject *>(escaping.data())->event(&close);
        }
        return true;
    }

    // A close event that comes while Esc is being handled either is the
    // dialog's own close (its closeEvent reaches QDialog's, which finishes the
    // dialog) or the one reject() sends and swallows: only the second leaves
    // the close road to be run.
    bool deliverClose(QDialog *dialog, QEvent *event)
    {
        bool finished = false;
        const auto probe = connect(dialog, &QDialog::finished, this, [&finished] { finished = true; });
        m_closing = true;
        QCoreApplication::sendEvent(dialog, event);
        m_closing = false;
        disconnect(probe);
        if (!finished)
            m_escapeRejected = true;
        return true;
    }

    // The window is about to be mapped: its task-bar state goes with it, and
    // an alert takes its place above the program's other windows.
    void shown(QWidget *window)
    {
        // A window owned by another one never has an entry of its own, even
        // one that asks for it (the collage's progress window is owned by the
        // collage's window).
        const bool entry = window->property(kShowInTaskBar).toBool() && !window->parentWidget();
        if (isListableKind(window) && !entry) {
            window->setProperty(kKeptOutOfTaskBar, true);
            keepOutOfTaskBar(window);
        }
        if (isAlert(window)) {
            if (auto *box = qobject_cast<QMessageBox *>(window))
                giveTitleRoom(box);
            if (!m_alerts.contains(window)) {
                m_alerts.append(window);
                connect(window, &QObject::destroyed, this, &Rules::releaseWhenNoAlert);
            }
            holdDownTopmost();
        } else if (alertOpen() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            holdDown(window);
        }
    }

    static void keepOutOfTaskBar(QWidget *window)
    {
        setSkipTaskBar(window->windowHandle());
        window->setProperty(kKeptOutNativeWindow, qulonglong(window->internalWinId()));
    }

    // A shown window can get a new native window (the first web view in it
    // makes the toolkit recreate it for its drawing surface); the new one
    // starts without the state, so it is given again.
    static void nativeWindowChanged(QWidget *window)
    {
        if (window->isWindow() && window->property(kKeptOutOfTaskBar).toBool() && window->internalWinId())
            keepOutOfTaskBar(window);
    }

    void hidden(QWidget *window)
    {
        if (isAlert(window))
            releaseWhenNoAlert();
    }

    void holdDown(QWidget *window)
    {
        window->setProperty(kTopmostHeld, true);
        setFlagKeepingPlace(window, Qt::WindowStaysOnTopHint, false);
    }

    void holdDownTopmost()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (!isAlert(window) && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                holdDown(window);
        }
    }

    void releaseWhenNoAlert()
    {
        m_alerts.removeAll(nullptr);
        if (alertOpen())
            return;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (!window->property(kTopmostHeld).toBool())
                continue;
            window->setProperty(kTopmostHeld, QVariant());
            setFlagKeepingPlace(window, Qt::WindowStaysOnTopHint, true);
        }
    }

    QList<QPointer<QWidget>> m_alerts;
    QPointer<QDialog> m_escaping;
    bool m_escapeRejected = false;
    bool m_closing = false;
};

Rules *g_rules = nullptr;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

// Changing a widget's flags hides it, and hiding a dialog ends its exec():
// a shown window has the new flags handed to the window system directly,
// so it stays where it is and a modal one keeps waiting for its user.
void setFlagKeepingPlace(QWidget *window, Qt::WindowType flag, bool on)
{
    if (window->windowFlags().testFlag(flag) == on)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(flag, on);
    QWindow *handle = window->windowHandle();
    if (handle && window->isVisible()) {
        window->overrideWindowFlags(flags);
        handle->setFlags(flags);
        return;
    }
    window->setWindowFlags(flags);
}


void install()
{
    if (g_rules)
        return;
    g_rules = new Rules;
    g_rules->setParent(qApp);
    qApp->installEventFilter(g_rules);
}

void showInTaskBar(QWidget *window)
{
    window->window()->setProperty(kShowInTaskBar, true);
}

bool isKeptOutOfTaskBar(const QWidget *window)
{
    const QWidget *top = window->window();
    return top->property(kKeptOutOfTaskBar).toBool()
        && top->property(kKeptOutNativeWindow).toULongLong() == qulonglong(top->internalWinId());
}

void markAlert(QWidget *window)
{
    window->window()->setProperty(kAlert, true);
}

bool isAlertOpen()
{
    return g_rules && g_rules->alertOpen();
}

void makeTopmost(QWidget *window)
{
    QWidget *top = window->window();
    if (isAlertOpen() && !isAlert(top)) {
        top->setProperty(kTopmostHeld, true);
        return;
    }
    setFlagKeepingPlace(top, Qt::WindowStaysOnTopHint, true);
}

bool wantsTopmost(const QWidget *window)
{
    const QWidget *top = window->window();
    return top->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || top->property(kTopmostHeld).toBool();
}

namespace {

// The X connection a window's native state is set on; none away from X.
xcb_connection_t *xcbConnectionFor(const QWindow *window)
{
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

std::optional<bool> hasSkipTaskBarState(QWindow *window)
{
    xcb_connection_t *connection = xcbConnectionFor(window);
    if (!connection)
        return std::nullopt;
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskBar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(connection, 0, xcb_window_t(window->winId()), state, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    return std::find(atoms, atoms + reply->value_len, skipTaskBar) != atoms + reply->value_len;
}

void setSkipTaskBar(QWindow *window)
{
    xcb_connection_t *connection = xcbConnectionFor(window);
    if (!connection)
        return;
    // Asked once per connection: every window shown would otherwise wait for three answers.
    static xcb_connection_t *asked = nullptr;
    static xcb_atom_t state = XCB_ATOM_NONE;
    static xcb_atom_t skipTaskBar = XCB_ATOM_NONE;
    static xcb_atom_t skipPager = XCB_ATOM_NONE;
    if (asked != connection) {
        asked = connection;
        state = internAtom(connection, "_NET_WM_STATE");
        skipTaskBar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
        skipPager = internAtom(connection, "_NET_WM_STATE_SKIP_PAGER");
    }
    if (!state || !skipTaskBar || !skipPager)
        return;
    const auto id = xcb_window_t(window->winId());

    // Before mapping the window owns the property (the toolkit adds its own
    // states to what it finds there); once mapped, the window manager does
    // and is asked by message. Doing both covers either moment.
    QList<xcb_atom_t> atoms;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        for (uint32_t i = 0; i < reply->value_len; ++i)
            atoms.append(data[i]);
    }
    for (const xcb_atom_t atom : {skipTaskBar, skipPager}) {
        if (!atoms.contains(atom))
            atoms.append(atom);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
        atoms.constData());

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = state;
    message.data.data32[0] = 1; // add
    message.data.data32[1] = skipTaskBar;
    message.data.data32[2] = skipPager;
    message.data.data32[3] = 1; // from an application
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen) {
        xcb_send_event(connection, 0, screen->root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&message));
    }
    xcb_flush(connection);
}

void setNativeBackground(QWindow *window, const QColor &colour)
{
    xcb_connection_t *connection = xcbConnectionFor(window);
    if (!connection)
        return;
    // A 24-bit TrueColor pixel; the program's windows use the default visual's layout.
    const uint32_t pixel = (uint32_t(colour.red()) << 16) | (uint32_t(colour.green()) << 8) | uint32_t(colour.blue());
    xcb_change_window_attributes(connection, xcb_window_t(window->winId()), XCB_CW_BACK_PIXEL, &pixel);
    xcb_flush(connection);
}

} // namespace platform::WindowSystem
