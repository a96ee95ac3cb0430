#pragma once

#include <functional>

#include <QString>

#include "foundation/ProgressHost.h"

class QWidget;
class FacebookClient;

// The album browser control (ctlFriendAlbum) that fills the middle of the
// main window, as the main window and the exit road drive it. The album
// browser implements it and installs a maker; without one the main window
// holds no album browser and its middle stays empty.
//
// The control is also a progress host: the Facebook client reports an
// asynchronous refresh into it.
class AlbumBrowserControl : public ProgressHost {
public:
    ~AlbumBrowserControl() override = default;

    // The control's widget, placed and sized by the main window (its Visible).
    virtual QWidget *widget() = 0;
    // The host window. While the control disables or enables its own
    // controls it sets Enabled on the host's buttons btnExit, btnSignOut,
    // btnMinimize, btnSearchSetting, btnMoreInfo, btnClose, btnHome and
    // btnHelp, found by their object names.
    virtual void SetParent(QWidget *host) = 0;
    virtual bool IsInitialized() = 0;
    // The first set-up after the host has loaded.
    virtual void UserControlInitialize() = 0;
    // Applies lngZoomPercent to the album page.
    virtual void SetZoom() = 0;
    // The client whose events the control handles and through which it asks.
    virtual void oFacebook(FacebookClient *client) = 0;
    // Ends the control's embedded friends grid (the exit road).
    virtual void UserControlTerminate() = 0;
    // Shows the newest albums of "Friends", "Pages" or one owner's id.
    virtual void CallCboAlbumOwnerChange(const QString &strAlbumOwner) = 0;
    // True enables, false disables the control's and the host's buttons;
    // blnBusy becomes the opposite.
    virtual void EnableDisableControls(bool enable) = 0;
    // As EnableDisableControls, and the Tools menu button too (the collage
    // and local-photo jobs switch the whole control around their work).
    virtual void EnableDisable(bool enable) = 0;

    // Makes the control inside parent. The main window deletes the control
    // when it goes; the control's widget is a child of parent (or the
    // control itself).
    using Factory = std::function<AlbumBrowserControl *(QWidget *parent)>;
    static void install(Factory factory);
    // A new control, or nullptr when no maker is installed.
    static AlbumBrowserControl *create(QWidget *parent);
    // The control the main window holds, or nullptr while the main window is
    // not loaded or holds none: how the later subsystems switch the album
    // browser around their work without naming the main window.
    static AlbumBrowserControl *ofMainWindow();
};

// The window that holds the control, as the control reaches back into it.
// The main window implements it; a control placed on any other host (as in
// some tests) finds none there and does the work itself.
class AlbumBrowserHost {
public:
    virtual ~AlbumBrowserHost() = default;

    // Shows the albums of all friends again (the main window's filter clear).
    virtual void btnFilterClear_Click() = 0;
};
