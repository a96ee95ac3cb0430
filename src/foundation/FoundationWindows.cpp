#include "foundation/FoundationWindows.h"

namespace {

class NoWindows final : public FoundationWindows {
public:
    void closeBusyWindow() override { }
    void showInternetNotice() override { }
};

NoWindows noWindows;
FoundationWindows *current = &noWindows;

} // namespace

FoundationWindows &FoundationWindows::instance()
{
    return *current;
}

void FoundationWindows::setInstance(FoundationWindows *windows)
{
    current = windows ? windows : &noWindows;
}
