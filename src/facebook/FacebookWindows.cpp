/*
 * Keeps one process-wide pointer to the windows in force, which starts at a built-in Qt
 * implementation and can be swapped through setInstance(). A null argument restores the built-in
 * object, so instance() can dereference the pointer without a check.
 */
#include "facebook/FacebookWindows.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"

namespace {

class RealWindows final : public FacebookWindows {
public:
    void showBusyWindow(const QString &message) override
    {
        Q_UNUSED(message);
        QCoreApplication::processEvents();
    }
    void closeBusyWindow() override { FoundationWindows::instance().closeBusyWindow(); }
    qint16 messageDisplay(qint16 msgNo, qint16 buttons, const QString &title, const QString &text) override
    {
        Q_UNUSED(msgNo);
        QMessageBox box;
        box.setWindowTitle(title);
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        // Masking with 0xF0 drops the low bits of the style value before the comparison, so 65
        // still counts as 64 and gets the information icon.
        box.setIcon((buttons & 0xF0) == 64 ? QMessageBox::Information : QMessageBox::NoIcon);
        ShowFormModal(box);
        return 1;
    }
};

RealWindows realWindows;
FacebookWindows *current = &realWindows;

} // namespace

FacebookWindows &FacebookWindows::instance()
{
    return *current;
}

void FacebookWindows::setInstance(FacebookWindows *windows)
{
    current = windows ? windows : &realWindows;
}
