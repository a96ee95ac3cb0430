#include "foundation/FoundationDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

#include "foundation/ModalDialog.h"
#include "foundation/frmEditMsgAutoClose.h"
#include "foundation/frmInternetConnection.h"
#include "foundation/frmMsgAutoClose.h"
#include "foundation/frmSck.h"
#include "foundation/modMessages.h"

namespace {

// The window the user worked in when the busy window came up.
QPointer<QWidget> &busyWindowOwner()
{
    static QPointer<QWidget> owner;
    return owner;
}

} // namespace

void FoundationDialogs::closeBusyWindow()
{
    QWidget *const busy = frmSck::isLoaded() ? &frmSck::instance() : nullptr;
    QWidget *const active = QApplication::activeWindow();
    const QPointer<QWidget> owner = busyWindowOwner();
    busyWindowOwner() = nullptr;
    frmSck::Unload();
    // The busy window took the focus when it came up; closing it would let the
    // window system hand it to whichever window comes next (often the main
    // window behind), so it goes back to the window the user worked in,
    // unless the user has moved on to another window meanwhile.
    if (busy && (!active || active == busy) && owner && owner->isVisible())
        owner->activateWindow();
}

void FoundationDialogs::showInternetNotice()
{
    ShowFormModal(frmInternetConnection::instance());
}

void FoundationDialogs::showBusyWindow(const QString &key)
{
    QWidget *const active = QApplication::activeWindow();
    if (!frmSck::isLoaded() || active != &frmSck::instance())
        busyWindowOwner() = active;
    frmSck::SetMessage(key);
    frmSck::instance().show();
    // Painted before the long step starts.
    QCoreApplication::processEvents();
}

qint16 FoundationDialogs::funcMessageDisplay(
    qint16 msgNo, qint16 buttons, QString &title, const QString &text)
{
    return ::funcMessageDisplay(msgNo, buttons, title, text);
}

void FoundationDialogs::showDoneNotice()
{
    ShowFormModal(frmMsgAutoClose::instance());
}

void FoundationDialogs::showCompletionNotice(quint8 msgType)
{
    frmEditMsgAutoClose::setMsgType(msgType);
    ShowFormModal(frmEditMsgAutoClose::instance());
}

void installFoundationWindows()
{
    static FoundationDialogs dialogs;
    FoundationWindows::install(&dialogs);
}
