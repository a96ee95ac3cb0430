#pragma once

// The collage surface of the hidden host window as the foundation's windows
// reach it: the host window implements it together with the collage
// subsystem and installs itself; a member may load the host window, as its
// first use does.
class CollageSurface {
public:
    virtual ~CollageSurface() = default;

    // Switches the collage photo loader (Timer2) on or off; off stops the
    // chain after the photo in hand.
    virtual void setTimer2Enabled(bool enabled) = 0;
    // Clears the collage cells, closes the busy window and enables the
    // collage's caller again.
    virtual void RemoveAllControls() = 0;

    // The implementation in force, or nullptr before one is installed.
    static CollageSurface *instance();
    // Not owned; nullptr removes it.
    static void install(CollageSurface *surface);
};
