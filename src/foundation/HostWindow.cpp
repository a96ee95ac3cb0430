/*
 * Holds the installed host and picks a window's icon from it or from the application.
 */
#include "foundation/HostWindow.h"

#include <QApplication>

namespace {

HostWindow *current = nullptr;

} // namespace

HostWindow *HostWindow::instance()
{
    return current;
}

void HostWindow::install(HostWindow *host)
{
    current = host;
}

QIcon HostWindow::windowIcon()
{
    if (current) {
        const QIcon icon = current->icon();
        // A null icon from the host falls through to the application's.
        if (!icon.isNull())
            return icon;
    }
    return QApplication::windowIcon();
}

QIcon HostWindow::loadedIcon()
{
    return current ? current->iconIfLoaded() : QIcon();
}
