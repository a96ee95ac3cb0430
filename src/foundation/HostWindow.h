#pragma once

#include <QIcon>

// What the small windows need of the program's hidden host window: the icon
// they carry. The host window implements this and installs itself; until then
// (and whenever it has no icon) windows take the application's icon.
class HostWindow {
public:
    virtual ~HostWindow() = default;

    // The host window's icon picture; loading the host window first if need be.
    virtual QIcon icon() = 0;
    // Its icon only while it is loaded, never loading it; a null icon otherwise.
    virtual QIcon iconIfLoaded() { return QIcon(); }

    // The implementation in force, or nullptr before one is installed.
    static HostWindow *instance();
    // Not owned; nullptr removes it.
    static void install(HostWindow *host);

    // The icon a window takes: the host's, else the application's.
    static QIcon windowIcon();
    // The installed host's iconIfLoaded; a null icon without one.
    static QIcon loadedIcon();
};
