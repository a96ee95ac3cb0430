/*
 * Signs the user in to the print service and carries one print order through to the browser. The
 * constructor lays a progress band over the sign-in bands and turns the client's signals into
 * status text and meter steps; showOrder opens the window with its tab-separated file list. A
 * login click runs LoginAndOrder, which calls the client in a fixed order: session, user, upload,
 * cart address, end of session. Those calls block, so the signal handlers pump events, and that is
 * how a click on Cancel gets through to raise the flag the client reads.
 */
#include "sharing/frmOrvanto.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QUrl>
#include <QUrlQuery>
#include <QWindow>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/clsToolsOptions.h"
#include "foundation/frmMsgBox.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "sharing/clsOrvanto.h"

using platform::tw;

namespace {

constexpr qint32 TextColour = 0x5B5B5B;
constexpr qint32 LinkColour = 0xC07000;
constexpr int FieldLeft = 1290;
constexpr int FieldWidth = 3375;
constexpr int ButtonLeft = 3615;
constexpr qint16 CustomText = 999;
constexpr qint16 MsgUnableToProceed = 602;
constexpr qint16 MsgCannotReachPrintService = 603;
// frmEditMsgAutoClose's "Activity completed, but with errors."
constexpr quint8 CompletedWithErrors = 1;
constexpr qint16 InformationIcon = 64;

// Several passes are made because handling one event can post another, such as the repaint after a
// text change. Clicks are delivered here too, so the caller has to be ready for them.
void pumpEvents(int times)
{
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

// Two tabs separate three entries, hence the one added. The empty list is tested first, or it
// would count as one entry.
int entriesOf(const QString &tabFileList)
{
    return tabFileList.isEmpty() ? 0 : int(tabFileList.count(QLatin1Char('\t'))) + 1;
}

// Plain concatenation: the path brings its own leading slash.
QString webSitePage(const QString &path)
{
    return platform::Settings::value(QStringLiteral("PrintService/WebSiteBase")) + path;
}

} // namespace

// Builds the controls first and looks at m_loadError afterwards. With an error it returns before
// the client exists, so objOrvanto stays null, orvanto() must not be called, and exec() refuses to
// open the window.
frmOrvanto::frmOrvanto(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOrvanto"));
    setWindowTitle(QStringLiteral("Orvanto Authentication"));
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    DialogChrome::TitleBarStyle style;
    style.captionName = QStringLiteral("lblFormTitle");
    DialogChrome::TitleBar bar
        = DialogChrome::buildTitleBar(this, kWidth, 390, QStringLiteral("Orvanto Authentication"), style);
    fraTitleBar = bar.frame;
    lblFormTitle = bar.caption;
    btnClose = bar.close;
    // Recorded before the other buttons are placed: placeCommand keeps an error that is already
    // there.
    m_loadError = bar.error;

    fraControls = DialogChrome::band(this, QStringLiteral("fraControls"), 0, 390, kWidth, 1665, 0xFFFFFF);
    const QFont font = platform::Fonts::calibri(9.75);
    Label2 = DialogChrome::plainLabel(
        fraControls, QStringLiteral("Label2"), QStringLiteral("E-mail:"), font, TextColour, 300, 300);
    txtEmailAddress = field(QStringLiteral("txtEmailAddress"), 255);
    Label3 = DialogChrome::plainLabel(
        fraControls, QStringLiteral("Label3"), QStringLiteral("Password:"), font, TextColour, 300, 780);
    txtPassword = field(QStringLiteral("txtPassword"), 735);
    txtPassword->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, shown in place of what is typed.
    txtPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    lblCreateAccount = linkLabel(QStringLiteral("lblCreateAccount"), QStringLiteral("Create Account"), FieldLeft, 1215);
    lblForgotPassword
        = linkLabel(QStringLiteral("lblForgotPassword"), QStringLiteral("Forgot Password?"), 3420, 1215);

    fraButtons = DialogChrome::band(
        this, QStringLiteral("fraButtons"), 0, 2055, kWidth, 675, 0xF2F2F2, 0xFFFFFF);
    // The caption's access key is the window's Alt+L: the button draws its caption as it stands.
    btnOrvantoLogin = placeCommand(fraButtons, QStringLiteral("btnOrvantoLogin"), QStringLiteral("Login"), ButtonLeft);

    // The order's progress lies over the sign-in fields and buttons.
    fraProgressBar = DialogChrome::band(this, QStringLiteral("fraProgressBar"), 0, 390, kWidth, 2340, 0xFFFFFF);
    // 300 twips stay free on both sides: 5040 - 600 leaves 4440 for the label, and for the meter
    // below it.
    lblStatus = DialogChrome::wrappedLabel(fraProgressBar, QStringLiteral("lblStatus"), QString(), font,
        TextColour, 300, 330, kWidth - 600, 330);
    pbrStatus = new platform::ctMeter(fraProgressBar);
    pbrStatus->setObjectName(QStringLiteral("pbrStatus"));
    pbrStatus->setGeometry(tw(300), tw(810), tw(kWidth - 600), tw(270));
    // 1665 inside the progress band is 390 + 1665 = 2055 in the window, where fraButtons begins,
    // so Cancel appears exactly in the place of Login.
    ctFrame1 = DialogChrome::band(
        fraProgressBar, QStringLiteral("ctFrame1"), 0, 1665, kWidth, 675, 0xF2F2F2, 0xFFFFFF);
    btnCancel = placeCommand(ctFrame1, QStringLiteral("btnCancel"), QStringLiteral("Cancel"), ButtonLeft);
    fraProgressBar->hide();

    if (m_loadError)
        return;
    // The window goes in as the OrvantoCancel to be asked, not as a QObject parent; the parent
    // stays null and the unique_ptr is the only owner.
    objOrvanto = std::make_unique<clsOrvanto>(this);
    // The client's calls hold up the event loop, so without the pumping the new text would not be
    // painted until they return.
    connect(objOrvanto.get(), &clsOrvanto::StatusChange, this, [this](const QString &status) {
        lblStatus->setText(status);
        DialogChrome::fitLabelHeight(lblStatus);
        pumpEvents(3);
    });
    // The number the signal carries is ignored. The meter moves one step per signal, starting from
    // the 1 set after the sign-in.
    connect(objOrvanto.get(), &clsOrvanto::UploadFileCount, this, [this](qint16) {
        pbrStatus->setValue(pbrStatus->Value() + 1);
        pumpEvents(3);
    });
    btnClose.setToolTip(QStringLiteral("Close"));
    btnClose.onClick(this, [this] { close(); });
    btnOrvantoLogin.onClick(this, [this] { btnOrvantoLogin_Click(); });
    btnCancel.onClick(this, [this] { btnCancel_Click(); });
    // The shortcut belongs to the window, not to the button, so it has to check the button's state
    // itself; otherwise Alt+L could start a second order from the events pumped during the first.
    auto *accessKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_L), this);
    connect(accessKey, &QShortcut::activated, this, [this] {
        if (btnOrvantoLogin.Enabled() && fraButtons->isVisible())
            btnOrvantoLogin_Click();
    });
    txtEmailAddress->setText(clsToolsOptions().funcGetOrvantoEmail());
    DialogChrome::centreOnScreen(this);
}

// Defined here, where clsOrvanto is a complete type, as the unique_ptr needs it to delete the
// client.
frmOrvanto::~frmOrvanto() = default;

QLineEdit *frmOrvanto::field(const QString &objectName, int topTwips)
{
    auto *edit = new QLineEdit(fraControls);
    edit->setObjectName(objectName);
    edit->setFont(platform::Fonts::calibri(9.75));
    edit->setGeometry(tw(FieldLeft), tw(topTwips), tw(FieldWidth), tw(330));
    return edit;
}

// A QLabel reports no plain click, so the window filters the label's events and eventFilter does
// the work. The size is adjusted after the underlined font is set, to measure the final text.
QLabel *frmOrvanto::linkLabel(const QString &objectName, const QString &text, int leftTwips, int topTwips)
{
    QLabel *link = DialogChrome::plainLabel(
        fraControls, objectName, text, platform::Fonts::calibri(9.75), LinkColour, leftTwips, topTwips);
    QFont underlined = link->font();
    underlined.setUnderline(true);
    link->setFont(underlined);
    link->adjustSize();
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
    return link;
}

// On failure the button returned is empty and only the first error is kept, so the constructor can
// finish its layout before it gives up.
platform::ZephButton frmOrvanto::placeCommand(
    QWidget *parent, const QString &objectName, const QString &caption, int leftTwips)
{
    const platform::CreatedControl made = DialogChrome::placeButton(
        parent, objectName, DialogChrome::commandButtonBag(caption), leftTwips, 180, 1050, 315);
    if (!made) {
        if (!m_loadError)
            m_loadError = made.error;
        return {};
    }
    return platform::ZephButton(made.control);
}

// Replaces the stored list; nothing is added to an earlier one.
void frmOrvanto::Addfiles(const QString &tabFileList)
{
    m_files = tabFileList;
}

void frmOrvanto::showOrder(const QString &tabFileList)
{
    // The window the order was asked from: the album viewer, the photo
    // preview, the share dialog. The order window stands over it, so the
    // window system hands it the focus back when the order window goes.
    const QPointer<QWidget> owner = QApplication::activeWindow();
    frmOrvanto window;
    window.Addfiles(tabFileList);
    if (owner && owner->windowHandle()) {
        // winId() forces the native window into being; before that windowHandle() would be null
        // and could not take a transient parent.
        window.winId();
        window.windowHandle()->setTransientParent(owner->windowHandle());
    }
    // Closed, it gives the keyboard back to that window (ShowFormModal).
    ShowFormModal(window);
}

int frmOrvanto::exec()
{
    if (m_loadError) {
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void frmOrvanto::message(const QString &text)
{
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(CustomText, InformationIcon, title, text);
}

void frmOrvanto::btnOrvantoLogin_Click()
{
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    // Both buttons stay off for the whole order, since the events pumped during it could otherwise
    // deliver a second login or a close.
    btnOrvantoLogin.setEnabled(false);
    btnClose.setEnabled(false);
    LoginAndOrder();
    // The window may have closed; its buttons are still there until it is destroyed.
    btnOrvantoLogin.setEnabled(true);
    btnClose.setEnabled(true);
}

void frmOrvanto::showSignIn()
{
    fraProgressBar->hide();
    fraControls->show();
    fraButtons->show();
}

// Runs one order from start to end. A failed session or sign-in shows a message and goes back to
// the fields for another try; after the sign-in each path, a refusal or a cancel included, ends
// the session and closes the window.
void frmOrvanto::LoginAndOrder()
{
    // While this is set, keyPressEvent and closeEvent keep the window open, so each way out of the
    // method has to clear it.
    m_ordering = true;
    m_cancelConfirmed = false;
    fraProgressBar->show();
    fraProgressBar->raise();
    pbrStatus->setMinValue(0);
    pbrStatus->setValue(0);
    // One step for the sign-in and one per file: three files give a maximum of 4.
    pbrStatus->setMaxValue(entriesOf(m_files) + 1);
    fraControls->hide();
    fraButtons->hide();

    if (!objOrvanto->InitiateSession()) {
        message(QStringLiteral("Failed to initiate session with Orvanto. Try again later."));
        showSignIn();
        m_ordering = false;
        return;
    }
    // GetUserId takes its arguments by non-const reference, so it is given copies and the fields
    // keep what the user typed.
    QString email = txtEmailAddress->text();
    QString password = txtPassword->text();
    if (!objOrvanto->GetUserId(email, password)) {
        message(QStringLiteral("Unable to Authenticate with Orvanto.\r\nPlease check E-mail/Password and try again."));
        showSignIn();
        m_ordering = false;
        return;
    }
    clsToolsOptions().subUpdateOrvantoEmail(txtEmailAddress->text());
    pbrStatus->setValue(1);

    bool cartOpened = false;
    // False stands for a refusal by the service as well as for a cancel; in neither case is the
    // cart asked for.
    if (objOrvanto->UploadFiles(QString(), m_files)) {
        QString title = strAppTitle;
        // With 0 uploaded and 3 left out the order ends here; with 2 uploaded and 1 left out it
        // goes on to the cart and closes with the completed-with-errors notice.
        if (objOrvanto->FilesUploaded() == 0 && objOrvanto->FilesLeftOut() > 0) {
            // Not one of the photos could be sent: an empty cart is no order.
            FoundationWindows::instance().funcMessageDisplay(MsgUnableToProceed, InformationIcon, title, {});
        } else {
            // The address comes from the service: only a web page is handed to the browser.
            const QString cart = objOrvanto->AddImagesToCart();
            cartOpened = !cart.isEmpty() && platform::Shell::openExternalLink(cart);
            if (!cartOpened)
                FoundationWindows::instance().funcMessageDisplay(MsgCannotReachPrintService, InformationIcon, title, {});
        }
    }
    // Read from m_cancelConfirmed because setCancel can change m_cancel from outside. A cancel
    // confirmed too late to stop the cart does not count as one.
    const bool cancelled = m_cancelConfirmed && !cartOpened;

    objOrvanto->TerminateSession();
    showSignIn();
    m_cancel = false;
    // "Done!" would tell the user the order went through; after a failure the
    // service's message has already said otherwise, and an order that left
    // photos out says so.
    if (cartOpened && objOrvanto->FilesLeftOut() > 0)
        FoundationWindows::instance().showCompletionNotice(CompletedWithErrors);
    else if (cartOpened || cancelled)
        FoundationWindows::instance().showDoneNotice();
    // Cleared before done(), so that closing is no longer refused.
    m_ordering = false;
    done(QDialog::Accepted);
}

// Runs inside the order, from the events pumped there. It only raises the flags; the client reads
// Cancel() between files, so the upload does not stop at the click itself.
void frmOrvanto::btnCancel_Click()
{
    frmMsgBox::SetMessage(QStringLiteral("Are you sure?"));
    frmMsgBox::ShowCancel(false);
    ShowFormModal(frmMsgBox::instance());
    if (frmMsgBox::ReturnCode() == frmMsgBox::Yes) {
        m_cancel = true;
        m_cancelConfirmed = true;
    }
}

void frmOrvanto::lblCreateAccount_Click()
{
    // The partner id is set as a query item, which leaves the separator and the encoding to QUrl.
    QUrl page(webSitePage(QStringLiteral("/Order-Prints.asp")));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("psrc"), platform::Settings::value(QStringLiteral("PrintService/PartnerSourceId")));
    page.setQuery(query);
    platform::Shell::openExternalLink(page.toString(QUrl::FullyEncoded));
}

void frmOrvanto::lblForgotPassword_Click()
{
    platform::Shell::openExternalLink(webSitePage(QStringLiteral("/Help/passwordfinder.aspx")));
}

// Only the release of the left button counts as a click. True ends the handling of that event; the
// rest goes on to QDialog.
bool frmOrvanto::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == lblCreateAccount || watched == lblForgotPassword)
        && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == lblCreateAccount)
            lblCreateAccount_Click();
        else
            lblForgotPassword_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmOrvanto::keyPressEvent(QKeyEvent *event)
{
    // Escape would close the window in the middle of an order.
    if (m_ordering && event->key() == Qt::Key_Escape) {
        // Accepted, so that the key is not offered to a parent widget either.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmOrvanto::closeEvent(QCloseEvent *event)
{
    // The close button is disabled during an order; the window manager's close is refused likewise.
    if (m_ordering) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
