#include "foundation/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include "foundation/AppState.h"

namespace {

// Lowers the record when the show is over, however it ended.
class ModalLevel {
public:
    ModalLevel() { SetModalDialogOpen(true); }
    ~ModalLevel() { SetModalDialogOpen(false); }
    ModalLevel(const ModalLevel &) = delete;
    ModalLevel &operator=(const ModalLevel &) = delete;
};

} // namespace

void SetModalDialogOpen(bool open)
{
    if (open) {
        blnModalDialog = true;
        ++intModalDialogCount;
        return;
    }
    --intModalDialogCount;
    blnModalDialog = intModalDialogCount >= 1;
}

bool IsModalDialogOpen()
{
    return blnModalDialog;
}

int ShowFormModal(QDialog &window)
{
    if (blnModalDialog)
        return window.exec();
    ModalLevel level;
    return window.exec();
}

bool IsWebSlideShowOpen()
{
    static const QLatin1String name("frmWebSlideShow");
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        if (QLatin1String(window->metaObject()->className()) == name || window->objectName() == name)
            return true;
    }
    return false;
}
