/*
 * Builds photo shows and games from an online album or from picked local files, then shares them
 * or starts their player. Online, ViewKalido posts a query, XMLLoadKalido_Response passes the
 * answer to the host, and CreateKalidoPackage reads the host's photo table. Locally, a menu click
 * runs through GetLocalPhotos to CreateLocalKalido, the collage maker or the print order window.
 * Both builders join XML pieces from KalidoShow, fill a time-stamped folder and write the XML
 * beside the player. Dialogs and event pumps can destroy the package midway, so a WaitGuard is
 * tested before members are used again.
 */
#include "shows_and_collage/KalidoPackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "album_browser/DropboxPrompt.h"
#include "album_browser/KalidoHost.h"
#include "album_browser/PhotoTable.h"
#include "album_browser/PrintOrderWindow.h"
#include "album_browser/ShareDialog.h"
#include "album_browser/UploadService.h"
#include "facebook/clsFacebook.h"
#include "facebook/frmPhotoUpload.h"
#include "foundation/AppState.h"
#include "foundation/WholeAnswer.h"
#include "foundation/FoundationWindows.h"
#include "foundation/GiveBack.h"
#include "foundation/ImageHelpers.h"
#include "foundation/ModalDialog.h"
#include "foundation/ModalHold.h"
#include "foundation/ShellHelpers.h"
#include "foundation/TimeStamp.h"
#include "foundation/modMain.h"
#include "shell/CollageMaker.h"
#include "shell/ProgramRandom.h"
#include "shows_and_collage/KalidoFiles.h"
#include "platform/ShowPlayer.h"
#include "platform/WaitGuard.h"
#include "shows_and_collage/frmKalidoSetting.h"

namespace {

// The static is made on first use, so a hand-off can be set before any package exists. While it is
// empty, cmdUpload_Click opens the real upload dialog.
KalidoPackage::UploadHandOff &uploadHandOff()
{
    static KalidoPackage::UploadHandOff instance;
    return instance;
}

void message(const QString &text)
{
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(999, 64, title, text);
}

// Passes an empty text, so the number alone has to identify the message.
void numberedMessage(qint16 number)
{
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(number, 64, title, QString());
}

// Copies into the show folder; a failure is remembered in ok.
void copyInto(const QString &source, const QString &folder, bool &ok)
{
    // The name is appended directly, so folder must end in a slash. ok is only ever lowered, which
    // lets one flag collect the result of several copies.
    if (!CopyFile(source, folder + JustFileName(source)))
        ok = false;
}

} // namespace

KalidoPackage::KalidoPackage(KalidoHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
}

KalidoPackage::~KalidoPackage() = default;

void KalidoPackage::setUploadHandOff(UploadHandOff handOff)
{
    uploadHandOff() = std::move(handOff);
}

void KalidoPackage::cmdUpload_Click()
{
    // The album browser that owns this package may go while a dialog is up.
    const platform::WaitGuard guard {this};
    QFileDialog dialog(m_host.dialogParent());
    const QString answer = KalidoFiles::dialogAnswer(dialog, QStringLiteral("Select Photos"), true);
    // The guard comes first: if the package went while the dialog was up, nothing below may touch
    // m_host. An empty answer is a cancelled dialog.
    if (!guard || answer.isEmpty())
        return;
    // Counts the split paths, not the raw text, where a multi-file answer also holds the folder.
    // Exactly 100 files pass and 101 are refused.
    if (KalidoFiles::splitAnswer(answer).size() > 100) {
        message(UploadLimit);
        return;
    }
    if (uploadHandOff()) {
        uploadHandOff()(answer);
        return;
    }
    frmPhotoUpload &upload = frmPhotoUpload::instance();
    upload.setFilesToUpload(answer);
    upload.oFacebook(m_host.facebook());
    ShowFormModal(upload);
}

// Starts the online road and returns before the photos are there; the rest happens in
// XMLLoadKalido_Response. The game format travels with the request as its extra data, so no member
// has to remember it.
void KalidoPackage::ViewKalido(const QString &sAid, const QString &sPid, const QString &sGameFormat)
{
    Q_UNUSED(sPid);
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    if (!m_host.showsOnlineOrFavouriteAlbums()) {
        // No album list to take the photos from: give the browser back rather
        // than leave it disabled behind the busy window.
        FoundationWindows::instance().closeBusyWindow();
        m_host.EnableDisable(true);
        return;
    }

    QString fql;
    bool idOk = false;
    // Tagged photos are selected by the person listed and come newest first; an album's photos
    // come in random order. Each branch checks the kind of id it puts into its query text.
    if (m_host.taggedPhotosMode()) {
        const QString owner = m_host.listedOwner();
        idOk = clsFacebook::isUserId(owner);
        fql = QStringLiteral("SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE pid "
                             "in(SELECT pid FROM photo_tag WHERE subject=")
            + owner + QStringLiteral(") order by created desc LIMIT 5000");
    } else {
        idOk = clsFacebook::isAlbumId(sAid);
        fql = QStringLiteral("SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE aid='")
            + sAid + QStringLiteral("' order by rand()  LIMIT 5000");
    }
    if (!idOk) {
        // An id that is no id never goes into a query.
        XMLLoadKalido_Response(QString(), QString(), opAlbumPhotos, sGameFormat);
        return;
    }

    // The holder is a member because the request must outlive this method. Both signals are
    // connected before Post, so that no answer can arrive unheard.
    XMLLoadKalido = clsFBCallback::create();
    clsFBCallback *request = XMLLoadKalido.get();
    request->CurrentOperation(opAlbumPhotos);
    connect(request, &clsFBCallback::Response, this,
        [this, request](const QString &Response, const QString &lastAction, FBOperation eOperation,
            const QString &ExtraData) {
            // Only a whole 2xx answer counts; anything else is an answer without photos.
            const int status = request->responseStatus();
            // Status and text are checked together, since a reply cut off midway could still
            // contain some photos and would yield a show with the rest missing.
            const bool whole = WholeAnswer::isWholeXml(status, Response, u"fql_query_response");
            XMLLoadKalido_Response(whole ? Response : QString(), lastAction, eOperation, ExtraData);
        });
    connect(request, &clsFBCallback::Error, this, &KalidoPackage::XMLLoadKalido_Error);
    request->Post(m_host.fqlAddress(fql), QString(), QStringLiteral("get"), QString(), sGameFormat, true);
}

void KalidoPackage::XMLLoadKalido_Response(
    const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData)
{
    Q_UNUSED(lastAction);
    Q_UNUSED(eOperation);
    // The host must get the XML before CreateKalidoPackage runs, because that method takes its
    // rows from the host's photo table and not from Response.
    if (PhotoTable::CountPhotos(Response) > 0) {
        m_host.DownloadPhotoXML(Response);
        FoundationWindows::instance().closeBusyWindow();
        CreateKalidoPackage(ExtraData);
        return;
    }
    FoundationWindows::instance().closeBusyWindow();
    const platform::WaitGuard guard {this};
    numberedMessage(602);
    // This flag is not part of the package, so it is set even when the package went while the
    // message was up. The host is reached through a member and needs the guard.
    blnAlbumLoadDone = true;
    if (guard)
        m_host.EnableDisable(true);
}

void KalidoPackage::XMLLoadKalido_Error()
{
    m_host.EnableDisable(true);
}

// Returns true at once when customising is off, leaving the options as loaded from the cache. A
// false result means either that the user cancelled, with the browser already enabled here, or
// that the package is gone; callers therefore hand over their own give-back and stop.
bool KalidoPackage::customise(KalidoOptions &options, bool fullForm)
{
    if (!OptionCache.blnCustomizeKalido)
        return true;
    SetModalDialogOpen(true);
    // Clears the flag before the dialog opens, so a cancel left from an earlier run is not taken
    // for this one.
    m_host.Cancel(false);
    const platform::WaitGuard guard {this};
    // The dialog reports its outcome through this callback, which must be in place before Load. It
    // holds its own guard copy because it may be called after the package has gone.
    frmKalidoSetting::ParentObject([this, guard](bool value) {
        if (guard)
            m_host.Cancel(value);
    });
    frmKalidoSetting::Load(options, fullForm);
    SetModalDialogOpen(false);
    // Gone meanwhile: nothing more is made, and there is nothing to give back.
    if (!guard)
        return false;
    if (m_host.Cancel()) {
        m_host.EnableDisable(true);
        return false;
    }
    return true;
}

void KalidoPackage::finishWithError()
{
    // A show that is missing its show file or a player file is not started,
    // and a player that cannot be started is told rather than left silent.
    FoundationWindows::instance().showCompletionNotice(1);
}

// Runs in a fixed order: options, folders, Dropbox choice, XML text, files, upload, then the
// player. The Dropbox prompt comes before the progress display, and the upload needs the finished
// text.
void KalidoPackage::CreateKalidoPackage(const QString &gameFormat)
{
    // The browser comes to us disabled; every way out gives it back and
    // stops the progress timer. The dialogs, the pumps and the upload let
    // events run, where the browser and this package with it may go: then
    // nothing more is made and nothing is given back.
    const platform::WaitGuard guard {this};
    GiveBack giveBack([this, guard] {
        if (!guard)
            return;
        m_host.EnableDisable(true);
        m_host.DisableTimer();
    });
    // Kept as a local list, so the row count and indexes stay valid while the loop below lets
    // events run.
    const QList<QStringList> rows = m_host.photoTable();
    if (rows.size() < KalidoShow::photosNeeded(gameFormat)) {
        message(MemoryMinimum);
        return;
    }

    const QString stem = KalidoShow::stem(gameFormat);
    const bool slideshow = KalidoShow::isSlideshow(gameFormat);
    KalidoOptions options = KalidoOptions::fromOptionCache();
    if (!customise(options, gameFormat.isEmpty())) {
        // The cancelled dialog gave the browser back and leaves the timer be.
        giveBack.handOver();
        return;
    }

    // Called to make sure the parent folder exists; the path is only tested for being empty. The
    // show's own folder below it is made later, and only when its player file is missing.
    const QString ravo = KalidoFiles::ravoFolder();
    if (ravo.isEmpty()) {
        message(FolderMissing);
        return;
    }
    const QString folder = KalidoShow::outputFolder(GetSpecialFolderPath(CSIDL_DESKTOP), gameFormat, TimeStamp());

    // Set before the prompt opens and read again at the upload step, so whatever value it has
    // after the prompt decides. With sharing off, both flags are cleared.
    blnUploadToDropbox = true;
    if (OptionCache.blnShareDropbox) {
        DropboxPrompt::show(gameFormat);
        if (!guard)
            return;
    } else {
        blnUploadToDropbox = false;
        OptionCache.blnIncludeDBTheme = false;
    }
    // Read only now, after the prompt or the branch above has had its chance to change it.
    const bool includeMedia = OptionCache.blnIncludeDBTheme;

    m_host.showProgress(QStringLiteral("Progress"), int(rows.size()));
    // Paired with the release after the loop; a cancel leaves the loop by break and so still
    // reaches that release.
    m_host.activityHold().take();
    m_host.setProgressCaption(KalidoShow::progressCaption(gameFormat));

    const QString playerFile = folder + stem + QStringLiteral(".exe");
    // Decides two things together: a missing player means the music and background are copied
    // beside it, so the XML names them without a path; a present one means no copying, so the XML
    // keeps full paths.
    const bool playerPresent = PathExists(playerFile, PATH_FILE);
    QString text = KalidoShow::head(options, playerPresent);
    // The signed-in user wins when both options are on. With neither on, no creator elements are
    // written.
    if (options.includeMyPhoto)
        text += KalidoShow::onlineCreator(m_host.signedInName(), m_host.signedInPictureUrl());
    else if (options.includeAlbumInfo)
        text += KalidoShow::onlineCreator(
            m_host.albumOwnerName(), m_host.ownerPictureUrl(trimBlanks(m_host.albumOwnerId())));
    text += KalidoShow::onlineAlbum(m_host.albumOwnerName(), m_host.albumName(), int(rows.size()));

    for (qsizetype i = 0; i < rows.size(); ++i) {
        m_host.setProgressCaption(KalidoShow::progressCaption(gameFormat));
        const QStringList &row = rows.at(i);
        // Numbers start at 1 in the XML. value() gives an empty string for a missing column, so a
        // short row yields an empty address or caption instead of an out-of-range access.
        text += KalidoShow::photo(int(i + 1), row.value(0), row.value(1), options.includeCaption);
        // Asked after the photo has been added, so a cancel during the third photo keeps three. It
        // only shortens the list: the show is still finished and written.
        if (m_host.takeCancelRequest()) {
            m_host.setProgressValue(0);
            break;
        }
        m_host.setProgressValue(int(i + 1));
        // Lets the progress display repaint and a cancel click arrive. The same pump can close the
        // browser, hence the guard test before the next pass uses m_host.
        QCoreApplication::processEvents();
        if (!guard)
            return;
    }
    m_host.hideProgress();
    m_host.activityHold().release();
    text += KalidoShow::tail();

    const QString background = KalidoShow::backgroundValue(options.background);
    bool filesOk = true;
    if (!playerPresent) {
        if (!QDir().mkpath(folder)) {
            message(FolderMissing);
            return;
        }
        copyInto(strResourcePath + stem + QStringLiteral(".exe"), folder, filesOk);
        copyInto(strResourcePath + stem + QStringLiteral(".swf"), folder, filesOk);
        // The page is written in the Resources folder with this show's stem and must be ready
        // before the next line copies it.
        if (!KalidoFiles::writeIndexPage(stem))
            filesOk = false;
        copyInto(strResourcePath + QStringLiteral("index.html"), folder, filesOk);
        if (!options.music.isEmpty())
            copyInto(options.music, folder, filesOk);
        if (slideshow && KalidoShow::backgroundIsPicture(background))
            copyInto(background, folder, filesOk);
    }
    if (!KalidoFiles::WriteUnicodeTextFile(OwnerName, folder + stem + QStringLiteral(".xml"), text))
        filesOk = false;

    // These come from the Resources folder, not the show folder. The DB.xml file is a separate
    // text for the upload, so the show's own XML keeps its local names.
    QStringList uploads {strResourcePath + stem + QStringLiteral(".swf"), strResourcePath + QStringLiteral("index.html"),
        strResourcePath + stem + QStringLiteral("DB.xml")};
    if (includeMedia && slideshow && KalidoShow::backgroundIsPicture(background))
        uploads << background;

    QString link;
    if (blnUploadToDropbox) {
        UploadService *service = m_host.uploadService();
        // CreateAccount is tried only when no authorised user exists, and only a result of 1
        // counts. A null service or a refusal leaves link empty, and the show is started locally
        // instead.
        const bool authorised
            = service && (service->IsAuthoriseUserExist() || service->CreateAccount() == 1);
        if (!guard)
            return;
        if (authorised) {
            QString musicLink;
            if (!options.music.isEmpty() && includeMedia)
                musicLink = service->FileExistOnDB(options.music);
            const QString copy = KalidoShow::dropboxCopy(text, options, includeMedia, musicLink, slideshow);
            // Uploads only after a successful write: the file name carries no time stamp, so a
            // failed write could leave an earlier show's text to be sent.
            if (KalidoFiles::WriteUnicodeTextFile(OwnerName, strResourcePath + stem + QStringLiteral("DB.xml"), copy)) {
                service->ShareFormat(QStringLiteral("HTML"));
                link = service->UploadFolder(uploads.join(QLatin1Char('\t')));
                if (!guard)
                    return;
            }
        }
        m_host.hideDropboxPanel();
        if (blnShareDropboxLink && !link.isEmpty()) {
            ShareRequest request;
            request.GameFormat = gameFormat;
            request.ShareLink = link;
            request.oFacebook = m_host.facebook();
            request.Parent = m_host.dialogParent();
            ShareDialog::show(request);
            if (!guard)
                return;
        }
    }

    // The browser is free again before the player starts or a failure is told.
    giveBack.now();
    // A link means the show was uploaded, so the local player is not started as well. With the
    // upload off or without a result, link is empty and the code goes on to the player.
    if (!link.isEmpty())
        return;
    if (!filesOk) {
        finishWithError();
        return;
    }
    if (!platform::ShowPlayer::start(playerFile))
        finishWithError();
}

QStringList KalidoPackage::localMenuItems()
{
    return {QStringLiteral(" Order Prints On Orvanto"), QStringLiteral(" Create Collage"),
        QStringLiteral(" Dancing Slide Show"), QStringLiteral(" Memory Game"), QStringLiteral(" Jigsaw Game"),
        QStringLiteral(" Slide Away Game")};
}

// Pairs the two lists by position, so they must keep the same length and order. Both sides are
// trimmed, so the leading space does not matter: Jigsaw Game, with or without it, is found at
// index 4 and gives Jigsaw.
QString KalidoPackage::localMenuValue(const QString &itemText)
{
    static const QStringList values {QStringLiteral("order"), QStringLiteral("collage"), QStringLiteral("gallery"),
        QStringLiteral("memory"), QStringLiteral("Jigsaw"), QStringLiteral("Sliding")};
    const QString trimmed = itemText.trimmed();
    const QStringList items = localMenuItems();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).trimmed() == trimmed)
            return values.at(i);
    }
    return {};
}

void KalidoPackage::ctLocalDropMenu_ItemClick(const QString &itemText)
{
    blnLocalActivity = true;
    const QString value = localMenuValue(itemText);
    if (value.isEmpty())
        return;
    // Disabled only once the item is known; GetLocalPhotos then takes over the duty of enabling
    // the browser again.
    m_host.EnableDisable(false);
    GetLocalPhotos(value, QString());
}

void KalidoPackage::GetLocalPhotos(const QString &strGameFormat, const QString &sTSVFileList)
{
    // The menu disabled the browser; every way out gives it back, except
    // where a job that gives it back itself carries on.
    const platform::WaitGuard guard {this};
    GiveBack giveBack([this, guard] {
        if (guard)
            m_host.EnableDisable(true);
    });
    QString answer = sTSVFileList;
    if (answer.isEmpty()) {
        QFileDialog dialog(m_host.dialogParent());
        answer = KalidoFiles::dialogAnswer(dialog, QStringLiteral("Select Photos"), false);
        if (!guard)
            return;
    }
    const QStringList chosen = KalidoFiles::splitAnswer(answer);
    if (chosen.isEmpty())
        return;
    // Upper case is used only for these comparisons. The format is passed on as given, because its
    // spelling becomes the stem of the player and XML file names.
    const QString upper = strGameFormat.toUpper();
    if (upper == QLatin1String("MEMORY") && chosen.size() < 12) {
        message(MemoryMinimum);
        return;
    }
    QStringList photos;
    // Keeps only supported images; a mixed choice carries on with the rest, and only a choice
    // without a single image is refused.
    for (const QString &path : chosen) {
        if (IsSupportedImageFile(path))
            photos << path;
    }
    if (photos.isEmpty()) {
        numberedMessage(114);
        return;
    }

    if (upper == QLatin1String("COLLAGE")) {
        ProgramRandom::ArrayShuffle(photos);
        // The collage job gives the album browser back when it ends.
        if (objCollageMaker) {
            giveBack.handOver();
            objCollageMaker->MakeCollageForLocalPhotos(photos);
        }
    } else if (upper == QLatin1String("ORDER")) {
        // The print order gets the photos unshuffled, in the order chosen, joined by tabs.
        PrintOrderWindow::show(photos.join(QLatin1Char('\t')));
    } else {
        ProgramRandom::ArrayShuffle(photos);
        // CreateLocalKalido sets up its own give-back, so this one must be disarmed first or the
        // browser would be given back twice.
        giveBack.handOver();
        CreateLocalKalido(photos, strGameFormat);
    }
}

// The local counterpart of CreateKalidoPackage: photo paths take the place of web addresses,
// captions are empty, and there is no upload. photos must not be empty, which GetLocalPhotos has
// checked.
void KalidoPackage::CreateLocalKalido(QStringList photos, const QString &gameFormat)
{
    const platform::WaitGuard guard {this};
    GiveBack giveBack([this, guard] {
        if (!guard)
            return;
        m_host.EnableDisable(true);
        m_host.DisableTimer();
    });
    const QString stem = KalidoShow::stem(gameFormat);
    KalidoOptions options = KalidoOptions::fromOptionCache();
    // Any slideshow gets the full form here, whether its format is empty or gallery.
    if (!customise(options, KalidoShow::isSlideshow(gameFormat))) {
        // The cancelled dialog gave the browser back and leaves the timer be.
        giveBack.handOver();
        return;
    }

    const QString ravo = KalidoFiles::ravoFolder();
    if (ravo.isEmpty()) {
        message(FolderMissing);
        return;
    }
    m_host.setProgressCaption(KalidoShow::progressCaption(gameFormat));
    const QString folder = KalidoShow::outputFolder(GetSpecialFolderPath(CSIDL_DESKTOP), gameFormat, TimeStamp());

    m_host.showProgress(QStringLiteral("Progress"), int(photos.size()));
    m_host.activityHold().take();
    const QString background = KalidoShow::backgroundValue(options.background);
    const QString playerFile = folder + stem + QStringLiteral(".exe");
    const bool playerPresent = PathExists(playerFile, PATH_FILE);
    // As in the online package, a missing player selects bare file names in the head, because the
    // music and picture are then copied into the same folder.
    QString text = KalidoShow::head(options, playerPresent) + KalidoShow::offlineCreator()
        + KalidoShow::offlineAlbum(int(photos.size()));
    for (qsizetype i = 0; i < photos.size(); ++i) {
        text += KalidoShow::photo(int(i + 1), photos.at(i), QString(), options.includeCaption);
        if (m_host.takeCancelRequest()) {
            m_host.setProgressValue(0);
            break;
        }
        m_host.setProgressValue(int(i + 1));
        QCoreApplication::processEvents();
        if (!guard)
            return;
    }
    // The browser is enabled before the files are copied and the player starts, so a slow copy
    // does not keep it locked.
    giveBack.now();
    m_host.hideProgress();
    m_host.activityHold().release();
    text += KalidoShow::tail();

    bool filesOk = true;
    if (!playerPresent) {
        if (!QDir().mkpath(folder)) {
            message(FolderMissing);
            return;
        }
        copyInto(strResourcePath + stem + QStringLiteral(".exe"), folder, filesOk);
        if (!options.music.isEmpty())
            copyInto(options.music, folder, filesOk);
        // A colour has no file to copy; only a value that looks like a file name goes into the
        // folder.
        if (KalidoShow::backgroundIsPicture(background))
            copyInto(background, folder, filesOk);
    }
    if (!KalidoFiles::WriteUnicodeTextFile(OwnerName, folder + stem + QStringLiteral(".xml"), text))
        filesOk = false;
    // A single failed copy or write is enough to withhold the start, since the player would run
    // with parts missing.
    if (!filesOk) {
        finishWithError();
        return;
    }
    if (!platform::ShowPlayer::start(playerFile))
        finishWithError();
}
