#pragma once

#include <QtGlobal>

class QFileDialog;

// The collage and local-photo part of the hidden host window (frmLoad), as
// the host window and the main window call it. The collage subsystem
// implements it on the host window and installs it; until then the host
// window has no collage part and these roads do nothing.
class HostCollage {
public:
    virtual ~HostCollage() = default;

    // The collage cell being loaded; -1 means none.
    virtual void CurrentImage(qint32 index) = 0;
    // Asks for local photos with the main window's file dialog and starts a
    // local Kalido slideshow of them.
    virtual void GetLocalPhotos(QFileDialog &comDlg) = 0;

    // The implementation in force, or nullptr before one is installed.
    static HostCollage *instance();
    // Not owned; nullptr removes it.
    static void install(HostCollage *collage);
};
