#pragma once

#include <functional>

class QWidget;

// Whom the collage gives the interface back to: the album browser on the main
// window (by its EnableDisable and EnableDisableControls) and the main window
// itself. By default they go to the loaded main window; tests put recorders
// in their place.
namespace CollageCallers {

struct Hooks {
    std::function<void(bool)> albumBrowserEnableDisable;
    std::function<void(bool)> albumBrowserEnableDisableControls;
    std::function<void(bool)> mainFormEnabled;
};

// Empty members go back to the main window's.
void install(const Hooks &hooks);

void albumBrowserEnableDisable(bool enable);
void albumBrowserEnableDisableControls(bool enable);
void mainFormEnabled(bool enable);
// Enables the window and gives it the focus (another caller than the album browser).
void enableAndFocus(QWidget *form);

} // namespace CollageCallers
