#pragma once

#include <QString>
#include <QtGlobal>

// The small windows the Facebook client shows: the busy window and the
// program's numbered message box. The client calls them through this
// interface so that it runs, and is tested, without a display; the default
// implementation shows the real windows.
class FacebookWindows {
public:
    virtual ~FacebookWindows() = default;

    // Sets the busy window's message ("Busy", "Please wait..."), shows it
    // without making it modal and lets pending events run once.
    virtual void showBusyWindow(const QString &message) = 0;
    // Unloads the busy window when it is loaded.
    virtual void closeBusyWindow() = 0;
    // The numbered message box (funcMessageDisplay): msgNo from the
    // catalogue, or 999 with `text`; buttons is the box's style value (0 OK
    // without icon, 16 critical, 64 information). Returns the answer code.
    virtual qint16 messageDisplay(qint16 msgNo, qint16 buttons, const QString &title, const QString &text)
        = 0;

    // The implementation in force; never null (the real windows before setInstance()).
    static FacebookWindows &instance();
    // Not owned; nullptr goes back to the real windows.
    static void setInstance(FacebookWindows *windows);
};
