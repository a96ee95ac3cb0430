#include "foundation/FoundationDialogs.h"

#include <QCoreApplication>

#include "foundation/ModalDialog.h"
#include "foundation/frmEditMsgAutoClose.h"
#include "foundation/frmInternetConnection.h"
#include "foundation/frmMsgAutoClose.h"
#include "foundation/frmSck.h"
#include "foundation/modMessages.h"

void FoundationDialogs::closeBusyWindow()
{
    frmSck::Unload();
}

void FoundationDialogs::showInternetNotice()
{
    ShowFormModal(frmInternetConnection::instance());
}

void FoundationDialogs::showBusyWindow(const QString &key)
{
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
    FoundationWindows::setInstance(&dialogs);
}
