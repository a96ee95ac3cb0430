#include "foundation/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "foundation/AppState.h"
#include "foundation/ModalHold.h"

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
    // A box closing lets the window system hand the focus to any window of
    // the program, often the main window behind (which, disabled while the
    // album viewer is open, would then hide the viewer, a window without a
    // task-bar entry); the user goes on in the window they worked in.
    const QPointer<QWidget> before = QApplication::activeWindow();
    const auto giveBack = [&before, &window] {
        if (before && before != &window && before->isVisible()) {
            before->raise();
            before->activateWindow();
        }
    };
    // Raised for the show unless a modal window is up already; lowered
    // however the show ends.
    ModalHold level;
    if (!blnModalDialog)
        level.take();
    const int result = window.exec();
    giveBack();
    return result;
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
