/*
 * Keeps the one installed main window pointer that instance() returns.
 */
#include "foundation/MainWindow.h"

namespace {

MainWindow *current = nullptr;

} // namespace

MainWindow *MainWindow::instance()
{
    return current;
}

void MainWindow::install(MainWindow *window)
{
    current = window;
}
