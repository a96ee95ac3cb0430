/*
 * Shares a picture or a link: straight to Facebook through the client it was given, or as a web
 * address passed to Twitter, LinkedIn or Skype. run() stores the request in one ShareState before
 * it asks for the dialog, because the constructor ends in Form_Load, which reads it. A link in
 * that state selects a short layout, its absence the tall one with the picture preview. The dialog
 * is deleted on closing, and cmdOK_Click, share and collageLink let events run while they wait, so
 * they hold a WaitGuard and test it before they touch members again.
 */
#include "sharing/frmShare.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "album_browser/PrintOrderWindow.h"
#include "album_browser/UploadService.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/UnicodeTextFile.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/ShortenUrl.h"
#include "foundation/WindowHelpers.h"
#include "foundation/ctlUnicodeTextBox.h"
#include "foundation/modMain.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"
#include "platform/WaitGuard.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctImage.h"
#include "sharing/PicturePreview.h"
#include "sharing/frmSkype.h"

namespace {

constexpr qint32 kTextColour = 0x99593B;
constexpr qint16 msgUnableToProceed = 602;
constexpr int kBottomHeight = 660;
// The link layout adds up from the top of ctFrame1: 375 + 3600 = 3975, where the bottom band
// starts, and 3975 + 660 = 4635 for the whole window.
constexpr int kLinkFrameHeight = 3600;
constexpr int kLinkBottomTop = 3975;
constexpr int kLinkHeight = 4635;

// Lives apart from the dialog, which is deleted at each closing, so a caller can set the values
// while no dialog exists. The two QPointers turn null when the client or the parent window is
// destroyed; whoever uses them has to test them first.
struct ShareState {
    QString gameFormat;
    QString shareLink;
    QString fileName;
    QPointer<clsFacebook> facebook;
    QPointer<QWidget> parent;
};

ShareState &state()
{
    static ShareState s;
    return s;
}

bool holdsMoreThanBlanks(const QString &text)
{
    return !trimBlanks(text).isEmpty();
}

// A fixed pause that keeps the windows painting.
void pause(int milliseconds)
{
    // This nested loop delivers user events as well, so a dialog that calls it may have been
    // closed and deleted when it returns.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Starts the photo upload and waits, painting, for its answer: true only when
// Facebook took the photo. The window stays disabled meanwhile.
bool uploadPhoto(clsFacebook *facebook, const QString &fileName, const QString &message)
{
    // Tells whether the client survived the start of the upload; the raw pointer could not show
    // that.
    QPointer<clsFacebook> client(facebook);
    QEventLoop loop;
    qint32 number = 0;
    bool answered = false;
    bool succeeded = false;
    // The local loop is the context of the connection, so the lambda with its captured references
    // is disconnected when this function ends.
    QObject::connect(facebook, &clsFacebook::PhotoUploadAnswered, &loop,
        [&](qint32 uploadNumber, bool took, const QString &) {
            // The client may report other uploads through the same signal; only the number
            // returned by this start counts.
            if (uploadNumber != number)
                return;
            answered = true;
            succeeded = took;
            loop.quit();
        });
    // If the client goes before it answers, this ends the wait. answered is then still false and
    // the upload counts as failed.
    QObject::connect(facebook, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The answer always comes later, from the event loop, so it cannot be missed here.
    number = facebook->startPhotoUpload(fileName, message, QStringLiteral("ALL_FRIENDS"), 0, {}, {}, {}, {});
    // The wait is skipped when the client was destroyed during the start: its destroyed signal has
    // already passed, and nothing would end the loop.
    if (!answered && client)
        loop.exec();
    return answered && succeeded;
}

// Expects the format in upper case. An empty format counts as a slideshow, an unknown one gives an
// empty text, and collage is set to true for COLLAGE alone.
QString defaultMessage(const QString &upperFormat, bool &collage)
{
    collage = false;
    const QString site = platform::Settings::value(QStringLiteral("Maker/ProductSite"));
    if (upperFormat.isEmpty() || upperFormat == QLatin1String("GALLERY"))
        return QStringLiteral("Hi. Take a look at this cool 'dancing' Slideshow created by Ravo Lumora. Get it from ") + site;
    if (upperFormat == QLatin1String("JIGSAW") || upperFormat == QLatin1String("SLIDING")
        || upperFormat == QLatin1String("MEMORY"))
        return QStringLiteral("Hi. Take a look at this cool Game created by Ravo Lumora. Get it from ") + site;
    if (upperFormat == QLatin1String("COLLAGE")) {
        collage = true;
        return QStringLiteral("Hi. Take a look at this cool Photo Collage created by Ravo Lumora. Get it from ") + site;
    }
    if (upperFormat == QLatin1String("HTML"))
        return QStringLiteral("Hi. Take a look at this cool Web Page created by Ravo Lumora. Get it from ") + site;
    return {};
}

} // namespace

// Lays the dialog out in its tall form, connects the buttons and leaves the choice of the final
// form to Form_Load.
frmShare::frmShare()
{
    setObjectName(QStringLiteral("frmShare"));
    setWindowTitle(QStringLiteral("Share"));
    // Each close() leads to the deletion of the object, so code that lets events run after it must
    // not use members.
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);
    // Back to Qt's unrestricted sizes; the link form fixes a smaller size of its own in Form_Load.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    DialogChrome::TitleBarStyle style;
    // The standard close button is left out because ctButton1 is placed in the title bar instead,
    // 30 twips from its right edge.
    style.closeButton = false;
    DialogChrome::TitleBar bar = DialogChrome::buildTitleBar(this, kWidth, 390, QStringLiteral("Share"), style);
    ctFrame2 = bar.frame;
    ctFrame2->setObjectName(QStringLiteral("ctFrame2"));
    lblCaption = bar.caption;
    const platform::CreatedControl cross = DialogChrome::placeButton(ctFrame2, QStringLiteral("ctButton1"),
        DialogChrome::closeButtonBag(QStringLiteral("Close")), kWidth - 405 - 30, 15, 405, 345);
    if (cross)
        ctButton1 = platform::ZephButton(cross.control);
    else
        m_loadError = cross.error;

    ctFrame1 = DialogChrome::band(this, QStringLiteral("ctFrame1"), 0, 375, kWidth, kHeight - 375 - kBottomHeight, 0xFFFFFF);
    const QFont body = platform::Fonts::calibri(9);
    Label6 = DialogChrome::wrappedLabel(ctFrame1, QStringLiteral("Label6"),
        QStringLiteral("Click Facebook, Twitter, LinkedIn and Skype respectively to Share on the same."), body,
        kTextColour, 240, 120, kWidth - 480, 450);
    Label3 = DialogChrome::plainLabel(ctFrame1, QStringLiteral("Label3"),
        QStringLiteral("Text to be uploaded to Facebook if any (Max 255 cha. in English):"), body, kTextColour, 240, 885);
    txtStatus = new ctlUnicodeTextBox(ctFrame1);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setGeometry(platform::tw(240), platform::tw(1140), platform::tw(kWidth - 480), platform::tw(1080));

    cmdOK = placeButton(ctFrame1, QStringLiteral("cmdOK"), QStringLiteral("Facebook"), 240, 2340, 1155, 375);
    const int rowTop = 2850;
    btnTweet = placeButton(ctFrame1, QStringLiteral("btnTweet"), QStringLiteral("Twitter"), 240, rowTop, 1155, 375);
    btnLinkedIn = placeButton(ctFrame1, QStringLiteral("btnLinkedIn"), QStringLiteral("LinkedIn"), 1500, rowTop, 1155, 375);
    btnSkype = placeButton(ctFrame1, QStringLiteral("btnSkype"), QStringLiteral("Skype"), 2760, rowTop, 1155, 375);
    btnViewLink = placeButton(ctFrame1, QStringLiteral("btnViewLink"), QStringLiteral("View Link"), 4020, rowTop, 1155, 375);
    btnClip = placeButton(ctFrame1, QStringLiteral("btnClip"), QStringLiteral("Copy Link"), 5280, rowTop, 1200, 375);

    lblShareLink = DialogChrome::plainLabel(ctFrame1, QStringLiteral("lblShareLink"),
        QStringLiteral("Uploaded to Dropbox. Click here to view."), body, 0xFF0000, 240, 3330);
    lblShareLink->hide();

    WBPreview = new PicturePreview(ctFrame1);
    WBPreview->setGeometry(platform::tw(240), platform::tw(3390), platform::tw(3195), platform::tw(3195));
    Label4 = DialogChrome::wrappedLabel(ctFrame1, QStringLiteral("Label4"),
        QStringLiteral("Facebook Privacy: Collages that are uploaded to Facebook, become part of the 'Ravo Lumora "
                       "Photos' Album. They will be viewable to your Friends as per the Privacy Settings that you "
                       "assign to the same."),
        body, kTextColour, 3600, 3390, kWidth - 3600 - 240);
    // Label heights come in pixels while the layout counts in twips, taken as 15 to the pixel. A
    // Label4 of 60 pixels puts Label5 at 3390 + 900 + 240 = 4530. Label2 follows 180 twips below
    // the end of Label5, which is the 420 in its formula less this 240.
    Label5 = DialogChrome::wrappedLabel(ctFrame1, QStringLiteral("Label5"),
        QStringLiteral("Note: You can modify the Collage using any external editor (like MS Paint). To do so, click "
                       "the image. Click  Refresh Preview to review your modifications."),
        body, kTextColour, 3600, 3390 + Label4->height() * 15 + 240, kWidth - 3600 - 240);
    Label2 = DialogChrome::plainLabel(ctFrame1, QStringLiteral("Label2"), QStringLiteral("Refresh Preview"),
        platform::Fonts::calibri(9, true), 0xC00000, 3600, 3390 + (Label4->height() + Label5->height()) * 15 + 420);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->installEventFilter(this);

    fraBottom = DialogChrome::band(
        this, QStringLiteral("fraBottom"), 0, kHeight - kBottomHeight, kWidth, kBottomHeight, 0xF2F2F2, 0xFFFFFF);
    cmdPrintOrvanto = placeButton(fraBottom, QStringLiteral("cmdPrintOrvanto"), QStringLiteral("Order on Orvanto"), 240,
        150, 1800, 375);
    cmdCancel = placeButton(fraBottom, QStringLiteral("cmdCancel"), QStringLiteral("Close"), kWidth - 1155 - 240, 150, 1155, 375);

    // The corner is only a starting place; resizeEvent moves the band to the middle. setBusy
    // raises it over the other bands.
    fraLoading = DialogChrome::band(this, QStringLiteral("fraLoading"), 0, 0, 2400, 1050, 0xFFFFFF);
    auto *loadingPicture = new platform::ctImage(fraLoading);
    loadingPicture->setObjectName(QStringLiteral("imgLoading"));
    loadingPicture->setStretch(true);
    loadingPicture->loadPicture(DialogChrome::resourceFile(QStringLiteral("Images/Loading.gif")));
    // 960 twips on either side of the 480 wide picture centre it in the band's 2400.
    loadingPicture->setGeometry(platform::tw(960), platform::tw(120), platform::tw(480), platform::tw(480));
    QLabel *wait = DialogChrome::plainLabel(fraLoading, QStringLiteral("lblLoading"), QStringLiteral("Please wait..."),
        platform::Fonts::calibri(9.75, true), kTextColour, 0, 690);
    wait->setGeometry(0, platform::tw(690), platform::tw(2400), platform::tw(300));
    wait->setAlignment(Qt::AlignHCenter);
    fraLoading->hide();

    // With a button missing, no handler is connected and Form_Load does not run; exec() then logs
    // the error and disposes of the dialog.
    if (m_loadError)
        return;
    ctButton1.onClick(this, [this] { ctButton1_Click(); });
    cmdOK.onClick(this, [this] { cmdOK_Click(); });
    btnTweet.onClick(this, [this] { share(Target::Twitter); });
    btnLinkedIn.onClick(this, [this] { share(Target::LinkedIn); });
    btnSkype.onClick(this, [this] { share(Target::Skype); });
    btnViewLink.onClick(this, [this] { btnViewLink_Click(); });
    btnClip.onClick(this, [this] { btnClip_Click(); });
    cmdPrintOrvanto.onClick(this, [this] { cmdPrintOrvanto_Click(); });
    cmdCancel.onClick(this, [this] { cmdCancel_Click(); });
    // The file name is read from the shared state at the moment of the click and not captured
    // here.
    connect(WBPreview, &PicturePreview::Clicked, this, [] {
        // The picture's editor: the desktop's program for the file.
        ShellOpenFile(state().fileName);
    });
    // Comes last because it hides, moves and fills the controls made above.
    Form_Load();
}

frmShare::~frmShare()
{
    // However the dialog closed, the next opening does not show this link.
    state().shareLink.clear();
}

// A failure gives back an empty button and records only the first error, so the constructor can go
// on with the layout and test m_loadError once.
platform::ZephButton frmShare::placeButton(
    QWidget *parent, const QString &name, const QString &caption, int left, int top, int width, int height)
{
    const platform::CreatedControl made
        = DialogChrome::placeButton(parent, name, DialogChrome::noticeButtonBag(caption), left, top, width, height);
    if (!made) {
        if (!m_loadError)
            m_loadError = made.error;
        return {};
    }
    return platform::ZephButton(made.control);
}

frmShare &frmShare::instance()
{
    return platform::DefaultInstance<frmShare>::get();
}

bool frmShare::isLoaded()
{
    return platform::DefaultInstance<frmShare>::isLoaded();
}

// These static pairs pass straight through to ShareState and do not need a dialog to exist.
QString frmShare::GameFormat() { return state().gameFormat; }
void frmShare::GameFormat(const QString &value) { state().gameFormat = value; }
QString frmShare::ShareLink() { return state().shareLink; }
void frmShare::ShareLink(const QString &value) { state().shareLink = value; }
QString frmShare::FileName() { return state().fileName; }
void frmShare::FileName(const QString &value) { state().fileName = value; }
clsFacebook *frmShare::oFacebook() { return state().facebook; }
void frmShare::oFacebook(clsFacebook *client) { state().facebook = client; }
QWidget *frmShare::Parent() { return state().parent; }
void frmShare::Parent(QWidget *window) { state().parent = window; }

// instance() has to come after the assignments: making the dialog runs Form_Load, which reads the
// format, the link and the file name. An empty link in the request also replaces an earlier one,
// and so brings up the preview layout.
void frmShare::run(const ShareRequest &request)
{
    GameFormat(request.GameFormat);
    ShareLink(request.ShareLink);
    FileName(request.FileName);
    oFacebook(request.oFacebook);
    Parent(request.Parent);
    ShowFormModal(instance());
}

int frmShare::exec()
{
    if (m_loadError) {
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        // A dialog that never opens is never closed either, so deletion on closing would not free
        // it. The caller must not use the object after this return.
        delete this;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// Prepares the text box, proposes a message for the shared format and picks one of two layouts, by
// whether a link was given.
void frmShare::Form_Load()
{
    CenterForm(this);
    txtStatus->setShareText(true);
    txtStatus->UserControlInitialize();
    txtStatus->setMaxLength(kMaxMessage);

    strDropboxLink.clear();
    strShareMessage.clear();
    btnSkype.setEnabled(IsSkypeInstalled());
    // The Dropbox client is made when a share first needs it (collageLink):
    // making it asks Dropbox for the account and waits, which held the
    // dialog off the screen for as long as Dropbox took to answer.

    bool collage = false;
    txtStatus->setText(defaultMessage(state().gameFormat.toUpper(), collage));
    if (collage) {
        Label6->setText(QStringLiteral(
            "Click the Facebook button to Share on Facebook. Click Twitter, LinkedIn and Skype respectively to Share on "
            "the same, in which case Ravo will connect with Dropbox and obtain a web link to be shared."));
        // The collage hint is longer than the text it replaces, so the label's height has to be
        // measured again.
        DialogChrome::fitLabelHeight(Label6);
    }
    // Read back from the box, so this is the text as the box holds it and not as it was proposed.
    strShareMessage = txtStatus->Text();
    // A copy of its own for View Link and Copy Link; clearing the shared link on closing does not
    // change it.
    m_link = state().shareLink;

    // With a link there is no picture to show: the preview, its labels and the print order
    // disappear and the window shrinks. A link of blanks only counts as none.
    if (holdsMoreThanBlanks(state().shareLink)) {
        WBPreview->hide();
        Label4->hide();
        Label2->hide();
        Label5->hide();
        cmdPrintOrvanto.widget()->hide();
        ctFrame1->resize(ctFrame1->width(), platform::tw(kLinkFrameHeight));
        fraBottom->move(0, platform::tw(kLinkBottomTop));
        setFixedSize(platform::tw(kWidth), platform::tw(kLinkHeight));
    } else {
        cmdPrintOrvanto.widget()->show();
        lblShareLink->hide();
        btnClip.widget()->hide();
        btnViewLink.widget()->hide();
        loadPreview(QStringLiteral("Click to open/edit"));
    }
    // Centred a second time because the link form has changed the window's height since the first.
    CenterForm(this);
}

void frmShare::loadPreview(const QString &toolTip)
{
    WBPreview->load(state().fileName, toolTip);
}

// Called with true before a share starts to wait and with false when it has ended. The caller has
// to make sure that the dialog still exists before the second call.
void frmShare::setBusy(bool busy)
{
    if (busy) {
        fraLoading->show();
        fraLoading->raise();
    }
    for (const platform::ZephButton *button :
        {&cmdOK, &btnTweet, &btnLinkedIn, &btnViewLink, &btnClip, &cmdPrintOrvanto, &ctButton1, &cmdCancel})
        button->setEnabled(!busy);
    // Kept out of the loop above, which would also enable the button after a wait on a machine
    // without Skype.
    btnSkype.setEnabled(!busy && IsSkypeInstalled());
    txtStatus->setEnabled(!busy);
    // A disabled window receives no key events, so Escape cannot close the dialog during the wait,
    // even though the buttons are not the only way to do so.
    setEnabled(!busy);
    if (!busy)
        fraLoading->hide();
}

void frmShare::focusParent()
{
    // The pointer is null when no parent was given or when it has been destroyed since.
    if (QWidget *parent = state().parent)
        byteSetFocus(parent);
}

// Posts the link when there is one and otherwise uploads the picture. Success ends in the done
// notice, failure in a message; in both cases the dialog stays open and is enabled again.
void frmShare::cmdOK_Click()
{
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    setBusy(true);
    // Each wait below lets the user close the dialog, which deletes it.
    const platform::WaitGuard guard {this};
    // Gives the loading band a chance to be painted before the request starts. The dialog may be
    // gone afterwards, hence the test that follows.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    if (!guard)
        return;

    if (trimBlanks(txtStatus->Text()).size() > kMaxMessage)
        txtStatus->setText(txtStatus->Text().left(kMaxMessage));
    const QString message = txtStatus->Text();
    clsFacebook *facebook = state().facebook;
    // "Done!" only for a post or a photo Facebook took.
    bool posted = false;
    // A link takes precedence: the file name is looked at only without one. If the client is null,
    // posted stays false and the failure message follows.
    if (holdsMoreThanBlanks(state().shareLink)) {
        posted = facebook
            && facebook->ShareStatusLink(state().shareLink, message, QStringLiteral("ALL_FRIENDS"), 0, {}, {}, 0);
    } else if (holdsMoreThanBlanks(state().fileName) && facebook) {
        posted = uploadPhoto(facebook, state().fileName, message);
    }
    // Both requests let events run while they wait.
    if (!guard)
        return;
    if (!posted) {
        fraLoading->hide();
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(msgUnableToProceed, 16, title, QString());
        setBusy(false);
        return;
    }

    fraLoading->hide();
    focusParent();
    FoundationWindows::instance().showDoneNotice();
    QCoreApplication::processEvents();
    // The dialog stays disabled during this pause and can still be destroyed in it, so the guard
    // is asked once more before setBusy.
    pause(kPauseAfterDoneMs);
    if (guard)
        setBusy(false);
}

// One path for three targets: find the address, hand it over, tidy up. An empty address skips the
// handing over but not the tidying, so the dialog is enabled again in that case too.
void frmShare::share(Target target)
{
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    setBusy(true);
    // Each wait below lets the user close the dialog, which deletes it.
    const platform::WaitGuard guard {this};
    QCoreApplication::processEvents();
    if (!guard)
        return;
    strShareMessage = txtStatus->Text();

    QString link;
    // Only a collage has to be uploaded to obtain an address; other formats use the link of the
    // request or have none.
    if (state().gameFormat != QLatin1String("COLLAGE")) {
        if (holdsMoreThanBlanks(state().shareLink))
            link = state().shareLink;
    } else {
        // link is a local value and outlives the dialog, members do not; the guard is therefore
        // tested directly after this call.
        link = collageLink();
        if (!guard)
            return;
    }

    if (!link.isEmpty()) {
        // The message's UTF-8 bytes percent-encoded; the blanks of " - " as they go over the wire.
        const QString messagePart = strShareMessage.isEmpty()
            ? QString()
            : QStringLiteral("%20-%20") + UrlEncode(ToUtf8ByteString(strShareMessage));
        // messagePart is already encoded and is appended as it is; a second pass through UrlEncode
        // would turn its percent signs into %25. With the message Hi, the Twitter text is the
        // encoded short address followed by %20-%20Hi. An empty message adds nothing, not even the
        // dash.
        switch (target) {
        case Target::Twitter:
            platform::Shell::openExternalLink(platform::Settings::value(QStringLiteral("Share/TwitterBase"))
                + QStringLiteral("/intent/tweet?text=") + UrlEncode(ToUtf8ByteString(ShortenUrl(link))) + messagePart);
            break;
        case Target::LinkedIn:
            platform::Shell::openExternalLink(platform::Settings::value(QStringLiteral("Share/LinkedInBase"))
                + QStringLiteral("/shareArticle?mini=true&url=") + UrlEncode(ToUtf8ByteString(ShortenUrl(link)))
                + QStringLiteral("&summary=") + messagePart);
            break;
        case Target::Skype:
            // This is text for a window and not part of an address, so the link is neither
            // shortened nor encoded. The call returns when that window has closed, and the guard
            // is tested again after it.
            ShowSkypeShare(link + QStringLiteral(" - ") + strShareMessage);
            break;
        }
    }

    if (!guard)
        return;
    // index.html is the page collageLink writes for its upload. Later shares do not need the file,
    // because they take the address from strDropboxLink.
    if (target != Target::Skype)
        ShellDeleteFile(strResourcePath + QStringLiteral("index.html"), false);
    fraLoading->hide();
    QCoreApplication::processEvents();
    if (guard)
        setBusy(false);
}

// Uploads the collage on the first call and keeps the address, so sharing on Twitter and then on
// LinkedIn uploads once. The result is empty when Dropbox sharing is switched off, no service can
// be made, the sign-in fails or the dialog goes away meanwhile. An empty address from the upload
// is not taken as final: the next call tries again.
QString frmShare::collageLink()
{
    if (!OptionCache.blnShareDropbox)
        return {};
    if (!oDropbox)
        oDropbox = UploadService::create();
    if (!oDropbox)
        return {};
    if (strDropboxLink.isEmpty()) {
        // The sign-in and the upload wait: the dialog may be closed (deleted)
        // meanwhile, so the service is held here until its calls return.
        const platform::WaitGuard guard {this};
        // oDropbox is null from here on. The paths on which the dialog survives move the service
        // back; when the dialog is gone, the service is destroyed at the end of this block.
        std::unique_ptr<UploadService> service = std::move(oDropbox);
        // The account is set up only when no authorised user exists, and 1 is the only answer
        // taken as success.
        if (!service->IsAuthoriseUserExist() && service->CreateAccount() != 1) {
            if (guard)
                oDropbox = std::move(service);
            return {};
        }
        QCoreApplication::processEvents();
        if (!guard)
            return {};
        const std::optional<QString> page = platform::TextFile::read(strResourcePath + QStringLiteral("IndexCollage.html"));
        WriteUnicodeTextFile(strResourcePath + QStringLiteral("index.html"), page.value_or(QString()));
        // Picture and page travel in one list with a tab between them, the picture first. The page
        // has to be on disk before this call.
        const QString link = service->UploadFolder(
            state().fileName + QLatin1Char('\t') + strResourcePath + QStringLiteral("index.html"));
        if (!guard)
            return {};
        oDropbox = std::move(service);
        strDropboxLink = link;
    }
    return strDropboxLink;
}

bool frmShare::WriteUnicodeTextFile(const QString &path, const QString &text)
{
    // The share dialog's files are written, and their failure told, as the
    // album browser's are.
    return ::WriteUnicodeTextFile(QStringLiteral("ctlFriendAlbum"), path, text);
}

void frmShare::btnClip_Click()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(m_link);
    }
}

void frmShare::btnViewLink_Click()
{
    // The link came from the service: opened only when it is a web address.
    if (holdsMoreThanBlanks(m_link))
        platform::Shell::openExternalLink(m_link);
}

void frmShare::cmdPrintOrvanto_Click()
{
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    PrintOrderWindow::show(state().fileName);
}

void frmShare::Label2_Click()
{
    loadPreview(QStringLiteral("Click to Open/Edit"));
    // Forgetting the kept address makes the next collage share upload the picture again, with the
    // changes made in the editor, instead of giving out the address of the earlier upload.
    strDropboxLink.clear();
}

// Unlike ctButton1_Click, this stays in the handler for a while after closing and lets events run.
void frmShare::cmdCancel_Click()
{
    // The focus goes to the parent while this dialog still exists, before close() starts its end.
    focusParent();
    state().shareLink.clear();
    close();
    QCoreApplication::processEvents();
    // The dialog may already be deleted here, so nothing after close() uses a member of the
    // object.
    pause(kPauseAfterCloseMs);
}

void frmShare::ctButton1_Click()
{
    state().shareLink.clear();
    focusParent();
    close();
}

void frmShare::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The test covers a resize that arrives before the band is made. The band is 1050 twips high
    // and its top lies 365 above the window's middle, so its own centre comes to rest 160 below
    // it.
    if (fraLoading)
        fraLoading->move((width() - fraLoading->width()) / 2, height() / 2 - platform::tw(365));
}

void frmShare::keyPressEvent(QKeyEvent *event)
{
    // Esc closes like the title bar's cross.
    if (event->key() == Qt::Key_Escape) {
        ctButton1_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmShare::eventFilter(QObject *watched, QEvent *event)
{
    // The release of whichever mouse button counts as a click here; true keeps the event from the
    // label.
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
        Label2_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The text is set through a static call before the window is asked for, in the same order as run()
// uses for its request.
void ShowSkypeShare(const QString &text)
{
    frmSkype::Message(text);
    ShowFormModal(frmSkype::instance());
}
