#pragma once

#include <QIcon>

// The hidden host window as the foundation's windows reach it: the shell's
// host window with its collage surface implements it and installs itself at
// start-up. A member may load the host window, as its first use does.
class HostWindow {
public:
    virtual ~HostWindow() = default;

    // The application icon held in the host window's picture box Picture1;
    // other windows take their icon from it.
    virtual QIcon Picture1Icon() = 0;
    // Switches the collage photo loader (Timer2) on or off; off stops the
    // chain after the photo in hand.
    virtual void setTimer2Enabled(bool enabled) = 0;
    // Clears the collage surface, closes the busy window and enables the
    // collage's caller again.
    virtual void RemoveAllControls() = 0;
};

// The installed host window, nullptr before one is installed (the foundation's
// windows then keep the program's own icon and leave the collage alone).
HostWindow *hostWindow();
// Installs host (nullptr removes it) and returns the previous one.
HostWindow *setHostWindow(HostWindow *host);
