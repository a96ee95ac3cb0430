#pragma once

#include <QString>
#include <QtGlobal>

// What the shared logic needs of the busy window, the Internet-connection
// notice and the other small windows. The windows themselves implement this;
// the logic calls it, so that it runs and is tested without a display. The composition root hands in the
// implementation once at start; until then the calls do nothing.
class FoundationWindows {
public:
    virtual ~FoundationWindows() = default;

    // Unloads the busy window frmSck when it is loaded; nothing otherwise.
    virtual void closeBusyWindow() = 0;
    // Shows the Internet-connection notice frmInternetConnection modally
    // (through ShowFormModal) and returns once it has closed. Its OK ends the
    // program while the sign-in window is loaded and visible.
    virtual void showInternetNotice() = 0;

    // The members below are not required of a stand-in: by default they show
    // nothing.
    // The busy window frmSck with that message key, shown modelessly and
    // painted once before the call returns.
    virtual void showBusyWindow(const QString &key);
    // The numbered message box (funcMessageDisplay): an empty title becomes
    // "Ravo" in the caller's variable; the answer code comes back (0 when
    // nothing was shown).
    virtual qint16 funcMessageDisplay(qint16 msgNo, qint16 buttons, QString &title, const QString &text);
    // The "Done!" notice frmMsgAutoClose, modally; returns once it has closed itself.
    virtual void showDoneNotice();
    // The completion notice frmEditMsgAutoClose with that MsgType, modally;
    // returns once it has closed itself.
    virtual void showCompletionNotice(quint8 msgType);

    // The implementation in force; never null (a do-nothing one before install()).
    static FoundationWindows &instance();
    // Not owned; nullptr goes back to the do-nothing implementation.
    static void install(FoundationWindows *windows);
};
