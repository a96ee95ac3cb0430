/*
 * Keeps the pointer through which the logic reaches its windows, starting at a do-nothing object
 * so that instance() can always dereference it.
 */
#include "foundation/FoundationWindows.h"

namespace {

// Only the two pure virtual members need overriding; the base class supplies the others.
class NoWindows final : public FoundationWindows {
public:
    void closeBusyWindow() override { }
    void showInternetNotice() override { }
};

NoWindows noWindows;
FoundationWindows *current = &noWindows;

} // namespace

void FoundationWindows::showBusyWindow(const QString &) { }

qint16 FoundationWindows::funcMessageDisplay(qint16, qint16, QString &title, const QString &)
{
    if (title.isEmpty())
        title = QStringLiteral("Ravo");
    return 0;
}

void FoundationWindows::showDoneNotice() { }

void FoundationWindows::showCompletionNotice(quint8) { }

FoundationWindows &FoundationWindows::instance()
{
    return *current;
}

void FoundationWindows::install(FoundationWindows *windows)
{
    current = windows ? windows : &noWindows;
}
