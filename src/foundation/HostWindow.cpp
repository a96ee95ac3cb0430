#include "foundation/HostWindow.h"

namespace {

HostWindow *s_hostWindow = nullptr;

} // namespace

HostWindow *hostWindow()
{
    return s_hostWindow;
}

HostWindow *setHostWindow(HostWindow *host)
{
    HostWindow *previous = s_hostWindow;
    s_hostWindow = host;
    return previous;
}
