#pragma once

class ProgressHost;

// The main window (frmMain) as the Facebook client reaches it: the progress
// host that gets the interface back after an album opening fails, and the
// holder of the album browser that an asynchronous friends and pages refresh
// also reports to. The main window implements it and installs itself when it
// loads.
class FacebookMainForm {
public:
    virtual ~FacebookMainForm() = default;

    // Hands the value to the album browser's EnableDisableControls.
    virtual void FRMMainEnableDisableControls(bool bEnable) = 0;
    // Enables or disables the whole window (its Enabled).
    virtual void setFormEnabled(bool enabled) = 0;
    // The album browser placed on the window (ctlFriendAlbum), as a progress
    // host; nullptr when it has none.
    virtual ProgressHost *ctlFriendAlbum() = 0;

    // The implementation in force, or nullptr before one is installed.
    static FacebookMainForm *instance();
    // Not owned; nullptr removes it.
    static void setInstance(FacebookMainForm *mainForm);
};
