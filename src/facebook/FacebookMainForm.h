#pragma once

class ProgressHost;

// The main window (frmMain) as the Facebook client reaches it, besides its
// Enabled (foundation's MainWindow): the album browser it holds, which an
// asynchronous friends and pages refresh also reports to and whose controls
// come back after an album opening fails. Installed by the main window, or by
// the composition root on its behalf, when the main window loads.
class FacebookMainForm {
public:
    virtual ~FacebookMainForm() = default;

    // Hands the value to the album browser's EnableDisableControls.
    virtual void FRMMainEnableDisableControls(bool bEnable) = 0;
    // The album browser placed on the window (ctlFriendAlbum), as a progress
    // host; nullptr when it has none.
    virtual ProgressHost *ctlFriendAlbum() = 0;

    // The implementation in force, or nullptr before one is installed.
    static FacebookMainForm *instance();
    // Not owned; nullptr removes it.
    static void install(FacebookMainForm *mainForm);
};
