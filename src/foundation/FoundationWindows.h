#pragma once

// What the shared logic needs of the busy window and the Internet-connection
// notice. The windows themselves implement this; the logic calls it, so that
// it runs and is tested without a display. The composition root hands in the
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

    // The implementation in force; never null (a do-nothing one before setInstance()).
    static FoundationWindows &instance();
    // Not owned; nullptr goes back to the do-nothing implementation.
    static void setInstance(FoundationWindows *windows);
};
