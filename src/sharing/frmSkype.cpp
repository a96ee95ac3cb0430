/*
 * Lists the user's Skype contacts and sends one stored text to those selected. The text lives
 * outside the window and is set before showing. The first show event queues Form_Activate(), which
 * attaches to Skype and fills the list, or rejects the dialog if no contacts can be obtained.
 * Events run during that work and the user may close the window meanwhile, so each wait is
 * followed by a check that the window still exists. cmdSend_Click() then walks the list, reports
 * the outcome and accepts.
 */
#include "sharing/frmSkype.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/WindowHelpers.h"
#include "foundation/ctlUnicodeCombo.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/SkypeClient.h"
#include "platform/Twips.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctImage.h"

namespace {

constexpr qint32 kTextColour = 0x99593B;
constexpr int kBarHeight = 675;
// frmEditMsgAutoClose's "Activity completed, but with errors."
constexpr quint8 kCompletedWithErrors = 1;

// Unlike the window, this text survives closing: it stays as it is until the next call of the
// setter.
QString &message()
{
    static QString text;
    return text;
}

} // namespace

frmSkype::frmSkype()
{
    setObjectName(QStringLiteral("frmSkype"));
    setWindowTitle(QStringLiteral("Skype"));
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    // The title band does not move this window.
    fraDropbox = DialogChrome::band(this, QStringLiteral("fraDropbox"), 0, 0, kWidth, 390, DialogChrome::TitleBarColor,
        DialogChrome::TitleBarColorTo);
    Label2 = DialogChrome::plainLabel(
        fraDropbox, QStringLiteral("Label2"), QStringLiteral("Skype"), platform::Fonts::calibri(9.75, true), 0xFFFFFF, 120, 90);

    lblHCMsg1 = DialogChrome::wrappedLabel(this, QStringLiteral("lblHCMsg1"),
        QStringLiteral("Select who you want to send the URL to, and click Send. To select multiple Contacts, hold the "
                       "Ctrl key, and click, or highlight using a Mouse."),
        platform::Fonts::calibri(9), kTextColour, 240, 525, kWidth - 480);

    // The access note behind the list shows while the list is hidden.
    Image1 = DialogChrome::backgroundPicture(this, QStringLiteral("Images/Loading.gif"));
    // The picture takes the same rectangle as the list. Qt stacks later siblings above earlier
    // ones, so the list, created last, covers picture and note until it is hidden.
    Image1->setGeometry(platform::tw(240), platform::tw(1140), platform::tw(kWidth - 480), platform::tw(4455));
    lblLoading = DialogChrome::wrappedLabel(this, QStringLiteral("lblLoading"),
        QStringLiteral("Ravo needs to access Skype. To do so, go to Skype and permit Ravo to interact with Skype."),
        platform::Fonts::calibri(9.75, true), kTextColour, 720, 2955, kWidth - 1440);
    lblLoading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    ctlUnicodeCombo1 = new ctlUnicodeCombo(this);
    ctlUnicodeCombo1->setObjectName(QStringLiteral("ctlUnicodeCombo1"));
    // The list ends at 1140 + 4455 = 5595 twips, 165 above the button bar, which starts at 6435 -
    // 675 = 5760.
    ctlUnicodeCombo1->setGeometry(platform::tw(240), platform::tw(1140), platform::tw(kWidth - 480), platform::tw(4455));

    fraButtons = DialogChrome::band(
        this, QStringLiteral("fraButtons"), 0, kHeight - kBarHeight, kWidth, kBarHeight, 0xF2F2F2, 0xFFFFFF);
    // Both buttons are placed from the right edge: Send runs from 4110 to 5325 and Cancel from
    // 5445 to 6660, leaving 120 twips between them and 240 at the margin.
    const platform::CreatedControl send = DialogChrome::placeButton(fraButtons, QStringLiteral("cmdSend"),
        DialogChrome::noticeButtonBag(QStringLiteral("Send")), kWidth - 2 * 1215 - 360, 165, 1215, 345);
    const platform::CreatedControl cancel = DialogChrome::placeButton(fraButtons, QStringLiteral("cmdCancel"),
        DialogChrome::noticeButtonBag(QStringLiteral("Cancel")), kWidth - 1215 - 240, 165, 1215, 345);
    if (!send || !cancel) {
        // If both buttons failed, the error of Send is the one kept. The members stay empty and
        // unconnected, and exec() refuses to open the window.
        m_loadError = send ? cancel.error : send.error;
        return;
    }
    cmdSend = platform::ZephButton(send.control);
    cmdCancel = platform::ZephButton(cancel.control);
    cmdSend.onClick(this, [this] { cmdSend_Click(); });
    cmdCancel.onClick(this, [this] { reject(); });
    CenterForm(this);
}

// Defaulted here and not in the header, because the unique_ptr member needs the complete
// SkypeClient type to delete it, and the header only declares that class.
frmSkype::~frmSkype() = default;

frmSkype &frmSkype::instance()
{
    return platform::DefaultInstance<frmSkype>::get();
}

bool frmSkype::isLoaded()
{
    return platform::DefaultInstance<frmSkype>::isLoaded();
}

QString frmSkype::Message()
{
    return message();
}

void frmSkype::Message(const QString &text)
{
    message() = text;
}

int frmSkype::exec()
{
    if (m_loadError) {
        // The name is read for the log before the object deletes itself; after that no member may
        // be touched.
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        delete this;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void frmSkype::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The contacts are listed once per showing: listing them again whenever
    // the window comes back to the front would drop the user's selection.
    if (!m_activated) {
        // Set before the work is queued, so a second show event cannot queue it twice. The zero
        // timer lets the show event finish first, and with this window as its context it does not
        // fire once the window is destroyed.
        m_activated = true;
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

void frmSkype::Form_Activate()
{
    oSkype = platform::SkypeClient::create();
    ctlUnicodeCombo1->hide();
    // Closing the window during the waits below deletes it.
    const platform::WaitGuard guard {this};
    // Lets the access note be painted before Attach(), which can hold up this function until its
    // timeout.
    QCoreApplication::processEvents();
    if (!guard)
        return;
    // Unset means that Skype could not be reached. An empty list is a different result: the window
    // then stays open with no entries.
    std::optional<QList<platform::SkypeClient::Contact>> contacts;
    if (oSkype->Attach(platform::SkypeClient::AttachTimeoutMs))
        contacts = oSkype->Friends();
    // Attaching may wait for the client, with events running.
    if (!guard)
        return;
    // Tested only after the guard, since reject() needs a living window.
    if (!contacts) {
        reject();
        return;
    }

    ctlUnicodeCombo1->show();
    QCoreApplication::processEvents();
    if (!guard)
        return;
    ctlUnicodeCombo1->setStyle(1);
    ctlUnicodeCombo1->UserControlInitialize();
    ctlUnicodeCombo1->setForeColor(0x99593B);
    ctlUnicodeCombo1->ClearList();
    for (const platform::SkypeClient::Contact &contact : *contacts) {
        // The first name that is not empty wins: full name, display name, then handle. A contact
        // with no full name, display name "Ann" and status 1 is listed as "Ann (Online)"; any
        // status other than 1 reads as offline.
        QString name = contact.FullName;
        if (name.isEmpty())
            name = contact.DisplayName;
        if (name.isEmpty())
            name = contact.handle;
        name += contact.OnlineStatus == 1 ? QStringLiteral(" (Online)") : QStringLiteral(" (Offline)");
        const int index = ctlUnicodeCombo1->AddItem(name);
        // The handle travels as the row's cargo because the text shown may be shared by two
        // contacts, and SendMessage() is given the handle.
        ctlUnicodeCombo1->setListCargo(index, contact.handle);
    }
    ctlUnicodeCombo1->Sort();
    // Adding selects each new entry; nobody is chosen until the user chooses.
    ctlUnicodeCombo1->setListIndex(-1);
}

void frmSkype::cmdSend_Click()
{
    bool refused = false;
    if (oSkype) {
        for (int index = 0; index < ctlUnicodeCombo1->ListCount(); ++index) {
            // The selection is tested first, so unselected rows are never sent to. A refusal does
            // not stop the loop: with three contacts selected and the second refused, the third is
            // still tried and the notice reports errors.
            if (ctlUnicodeCombo1->IsSelected(index)
                && !oSkype->SendMessage(ctlUnicodeCombo1->ListCargo(index), message()))
                refused = true;
        }
    }
    SetModalDialogOpen(true);
    if (refused)
        FoundationWindows::instance().showCompletionNotice(kCompletedWithErrors);
    else
        FoundationWindows::instance().showDoneNotice();
    // The flag covers just the notice and is lowered before accept() ends the dialog.
    SetModalDialogOpen(false);
    accept();
}
