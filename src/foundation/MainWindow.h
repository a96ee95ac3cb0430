#pragma once

// The main window as the foundation's windows reach it: the shell's main
// window implements it and installs itself when it loads.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    // Enables or disables the whole main window (its Enabled).
    virtual void setFormEnabled(bool enabled) = 0;
};

// The installed main window, nullptr before one is installed.
MainWindow *mainWindow();
// Installs window (nullptr removes it) and returns the previous one.
MainWindow *setMainWindow(MainWindow *window);
