/*
 * Builds the upload prompt and turns the button pressed into application-wide flags. run() stores
 * the format and presumes an upload before it creates the window, because the constructor reads
 * the format to choose the note's wording and whether the media box appears. Yes and No both end
 * in upload(), which fills the flags and accepts; Cancel ends in reject(), which clears them. The
 * answer is left in globals, so it outlives the window, which deletes itself on closing and
 * empties the stored format.
 */
#include "sharing/frmShareOnDropbox.h"

#include <QLabel>

#include "album_browser/DropboxPrompt.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctFrame.h"

namespace {

constexpr qint32 kTextColour = 0x99593B;
constexpr int kBarHeight = 675;

// Kept outside the window so that it can be set before an instance exists. The function-local
// static is created on first use and starts out empty, which counts as a show or game.
QString &gameFormat()
{
    static QString format;
    return format;
}

} // namespace

frmShareOnDropbox::frmShareOnDropbox()
{
    setObjectName(QStringLiteral("frmShareOnDropbox"));
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    DialogChrome::TitleBarStyle style;
    style.captionName = QStringLiteral("Label2");
    // Without a close button in the title bar the answer comes from the three buttons, or from
    // Escape, which QDialog routes to reject().
    style.closeButton = false;
    DialogChrome::TitleBar bar
        = DialogChrome::buildTitleBar(this, kWidth, 390, QStringLiteral("Upload to Dropbox"), style);
    fraDropbox1 = bar.frame;
    fraDropbox1->setObjectName(QStringLiteral("fraDropbox1"));
    Label2 = bar.caption;

    const QFont body = platform::Fonts::calibri(9);
    lblDBHC = DialogChrome::wrappedLabel(this, QStringLiteral("lblDBHC"),
        QStringLiteral("Ravo will now Upload the relevant files to Dropbox. After the Uploading activity is done, do "
                       "you want Ravo to obtain a Link from Dropbox for you to Share it on (1) Facebook (2) Twitter "
                       "(3) LinkedIn (4) Skype ?  Click Yes to Upload and Share. Click No to Upload only to Dropbox. "
                       "Click Cancel, to abort the Upload operation."),
        body, kTextColour, 240, 420, kWidth - 480);

    chkDropboxMediaFiles = new platform::ctCheck(this);
    chkDropboxMediaFiles->setObjectName(QStringLiteral("chkDropboxMediaFiles"));
    chkDropboxMediaFiles->setCaption(QStringLiteral("Include Media files"));
    chkDropboxMediaFiles->setFont(body);
    chkDropboxMediaFiles->setForeColor(kTextColour);
    chkDropboxMediaFiles->setGeometry(platform::tw(240), platform::tw(1815), platform::tw(3000), platform::tw(285));
    // Ticked by default; upload() compares the value with 1.
    chkDropboxMediaFiles->setValue(1);

    // The text depends on the format, so the label starts empty with a provisional height of 400
    // twips, corrected by fitLabelHeight() below.
    Label1 = DialogChrome::wrappedLabel(this, QStringLiteral("Label1"), QString(), body, kTextColour, 240, 2115, kWidth - 480, 400);

    chkShareDropBox = new platform::ctCheck(this);
    chkShareDropBox->setObjectName(QStringLiteral("chkShareDropBox"));
    chkShareDropBox->setCaption(QStringLiteral("I don\u2019t want to Share (will update Settings)."));
    chkShareDropBox->setFont(body);
    chkShareDropBox->setGeometry(platform::tw(3360), platform::tw(1560), platform::tw(2700), platform::tw(285));
    chkShareDropBox->hide();
    connect(chkShareDropBox, &platform::ctCheck::Click, this, [this] { chkShareDropBox_Click(); });

    fraButtons = DialogChrome::band(
        this, QStringLiteral("fraButtons"), 0, kHeight - kBarHeight, kWidth, kBarHeight, 0xF2F2F2, 0xFFFFFF);
    // The lefts step by 1185 twips and each button is 1050 wide, which leaves gaps of 135: Yes
    // ends at 3585 and No starts at 3720.
    btnYes = placeAnswer(QStringLiteral("btnYes"), QStringLiteral("Yes"), 2535);
    btnNo = placeAnswer(QStringLiteral("btnNo"), QStringLiteral("No"), 3720);
    btnAbort = placeAnswer(QStringLiteral("btnAbort"), QStringLiteral("Cancel"), 4905);
    // A constructor cannot return a failure, so the error waits in m_loadError for exec(). Leaving
    // here also avoids connecting handlers to empty button handles.
    if (m_loadError)
        return;
    btnYes.onClick(this, [this] { upload(true); });
    btnNo.onClick(this, [this] { upload(false); });
    btnAbort.onClick(this, [this] { btnAbort_Click(); });

    // Load.
    if (isHtml()) {
        chkDropboxMediaFiles->hide();
        Label1->setText(
            QStringLiteral("Note: Depending on the size of the file, the uploading activity can be a time consuming process."));
    } else {
        chkDropboxMediaFiles->show();
        Label1->setText(QStringLiteral(
            "Note: Depending on the size of the Media files, the uploading activity can be a time consuming process."));
    }
    // The order matters: the note needs its final text before its height can be fitted, and the
    // media box must be shown or hidden before stackBody() decides whether to leave room for it.
    DialogChrome::fitLabelHeight(Label1);
    stackBody();
    DialogChrome::centreOnScreen(this);
}

frmShareOnDropbox::~frmShareOnDropbox()
{
    // One showing only: a later prompt without a format is for a show or game.
    gameFormat().clear();
}

frmShareOnDropbox &frmShareOnDropbox::instance()
{
    return platform::DefaultInstance<frmShareOnDropbox>::get();
}

bool frmShareOnDropbox::isLoaded()
{
    return platform::DefaultInstance<frmShareOnDropbox>::isLoaded();
}

QString frmShareOnDropbox::GameFormat()
{
    return gameFormat();
}

void frmShareOnDropbox::GameFormat(const QString &value)
{
    gameFormat() = value;
}

void frmShareOnDropbox::run(const QString &format)
{
    // Must come before instance(), whose first call constructs the window and reads the format.
    GameFormat(format);
    blnUploadToDropbox = true;
    ShowFormModal(instance());
}

platform::ZephButton frmShareOnDropbox::placeAnswer(const QString &objectName, const QString &caption, int leftTwips)
{
    const platform::CreatedControl made = DialogChrome::placeButton(
        fraButtons, objectName, DialogChrome::noticeButtonBag(caption), leftTwips, 165, 1050, 345);
    if (!made) {
        // Keeps the first failure only; later ones do not overwrite it. The caller gets an empty
        // handle and checks m_loadError once, after all three buttons.
        if (!m_loadError)
            m_loadError = made.error;
        return {};
    }
    return platform::ZephButton(made.control);
}

int frmShareOnDropbox::exec()
{
    // run() has already presumed an upload, so a window that failed to load must withdraw it, or
    // the caller would go on as if the user had agreed. The object is gone after the delete, so
    // nothing but a constant is returned and callers must not use the window again.
    if (m_loadError) {
        blnUploadToDropbox = false;
        blnShareDropboxLink = false;
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        delete this;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void frmShareOnDropbox::stackBody()
{
    // The message, the media box and the note follow one another by their
    // wrapped heights, so the note's last line stays clear of the button bar.
    // The body is only as tall as these three, so they stand close together.
    int top = lblDBHC->geometry().bottom() + 1;
    // isHidden() rather than isVisible(): the window itself is not on screen yet, so isVisible()
    // would be false even for a box that is meant to appear.
    if (!chkDropboxMediaFiles->isHidden()) {
        chkDropboxMediaFiles->move(chkDropboxMediaFiles->x(), top);
        // QRect::bottom() is the last row inside the rectangle, hence the 1: a box at y 90 with
        // height 19 has bottom 108, and the note starts at 109.
        top = chkDropboxMediaFiles->geometry().bottom() + 1;
    }
    Label1->move(Label1->x(), top);
}

bool frmShareOnDropbox::isHtml() const
{
    // An exact, case-sensitive match; an empty format or "html" is treated as a show or game.
    return gameFormat() == QLatin1String("HTML");
}

void frmShareOnDropbox::upload(bool share)
{
    // Offline, no flag is touched and the prompt stays open, so the user can try again or cancel.
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    // Set for Yes and No alike; blnShareDropboxLink is what tells the two answers apart.
    OptionCache.blnShareDropbox = true;
    blnShareDropboxLink = share;
    // The format has to be tested as well, because for a web page the box is merely hidden and
    // still holds its initial value of 1.
    OptionCache.blnIncludeDBTheme = !isHtml() && chkDropboxMediaFiles->Value() == 1;
    blnUploadToDropbox = true;
    accept();
}

void frmShareOnDropbox::btnAbort_Click()
{
    reject();
}

void frmShareOnDropbox::reject()
{
    // Cancel, and any other way of closing the prompt: nothing is uploaded.
    blnUploadToDropbox = false;
    // OptionCache is left alone here, so cancelling keeps the options of an earlier upload.
    blnShareDropboxLink = false;
    QDialog::reject();
}

void frmShareOnDropbox::chkShareDropBox_Click()
{
    // Ticking the box leaves only No and Cancel available; unticking it enables Yes again.
    btnYes.setEnabled(chkShareDropBox->Value() == 0);
}
