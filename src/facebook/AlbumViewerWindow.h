#pragma once

#include <QString>

class clsFacebook;

// The album viewer window (frmWebSlideShow) as the Facebook client drives it.
// The viewer is one default-instance window: setting a member loads it,
// Unload closes and destroys it. The viewer implements this and installs
// itself; until then the calls do nothing.
class AlbumViewerWindow {
public:
    virtual ~AlbumViewerWindow() = default;

    // Closes the viewer when it is loaded; nothing otherwise. Its unload sets
    // blnAlbumLoadDone and, with an empty owner name, gives the main window back.
    virtual void Unload() = 0;
    virtual void AlbumId(const QString &id) = 0;
    virtual void PhotoID(const QString &id) = 0;
    virtual void OwnerName(const QString &name) = 0;
    // The album-photos answer, read into the viewer's photo table.
    virtual void PhotoXML(const QString &xml) = 0;
    // The album-details answer, kept for the viewer's header.
    virtual void AlbumXML(const QString &xml) = 0;
    // The client the viewer makes its own requests through.
    virtual void oFacebook(clsFacebook *client) = 0;
    // Shows the viewer without an owner window and not modal, and gives it
    // the focus when it is visible and enabled.
    virtual void Show() = 0;
    // Enables or disables the whole viewer window (its previous and next
    // buttons disable it while they switch albums).
    virtual void setEnabled(bool enabled) = 0;

    // The implementation in force; never null (a do-nothing one before install()).
    static AlbumViewerWindow &instance();
    // Not owned; nullptr goes back to the do-nothing implementation.
    static void install(AlbumViewerWindow *viewer);
};

// Set by the viewer's previous and next buttons while they switch albums;
// cleared by the Facebook client when the switch ends.
inline bool blnViewerAlbumSwitch = false;
