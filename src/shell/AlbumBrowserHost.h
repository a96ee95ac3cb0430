#pragma once

// The window that holds the control, as the control reaches back into it.
// The main window implements it; a control placed on any other host (as in
// some tests) finds none there and does the work itself.
class AlbumBrowserHost {
public:
    virtual ~AlbumBrowserHost() = default;

    // Shows the albums of all friends again (the main window's filter clear).
    virtual void btnFilterClear_Click() = 0;
};
