#include "foundation/MainWindow.h"

namespace {

MainWindow *s_mainWindow = nullptr;

} // namespace

MainWindow *mainWindow()
{
    return s_mainWindow;
}

MainWindow *setMainWindow(MainWindow *window)
{
    MainWindow *previous = s_mainWindow;
    s_mainWindow = window;
    return previous;
}
