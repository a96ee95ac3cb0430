#pragma once

// The main window as the foundation's windows reach it: the main window
// implements it and installs itself when it loads.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    // Enables or disables the whole main window (its Enabled).
    virtual void setFormEnabled(bool enabled) = 0;

    // The implementation in force, or nullptr before one is installed.
    static MainWindow *instance();
    // Not owned; nullptr removes it.
    static void install(MainWindow *window);
};
