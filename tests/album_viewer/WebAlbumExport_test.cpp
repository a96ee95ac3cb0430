/*
 * Runs the web album export against a fake Facebook service and checks what it leaves behind: the
 * written page, the calls on its host, the recorded windows and the modal dialog count. A test
 * first queues an answer for the options dialog where one is expected, then starts the export,
 * usually through exportAlbum or run, which wait until the host logs "EnableDisable:1". The
 * doubles for host, Dropbox and windows write into string lists, so both the presence and the
 * order of calls can be compared. Options, prompt answers and the online flag are program globals,
 * set by a test before the export starts.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "WebAlbumReadBack.h"
#include "album_browser/DropboxPrompt.h"
#include "album_browser/HeaderFooterMemory.h"
#include "album_browser/ShareDialog.h"
#include "album_browser/UploadService.h"
#include "album_browser/WebAlbumExportHost.h"
#include "album_viewer/WebAlbumExport.h"
#include "album_viewer/frmShareSlideshow.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalHold.h"
#include "platform/Database.h"
#include "platform/SecretProtector.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "platform/controls/ctMeter.h"
#include "support/ProgramGlobals.h"
#include "support/RecordingWindows.h"
#include "support/ModalDriver.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServicesTest.h"

namespace {

using testsupport::FakeFault;

class RecordingWindows : public testsupport::RecordingWindows {
public:
    RecordingWindows()
    {
        // Logs a message box by its number alone, so message 602 is recorded as "message:602" and
        // the expectations do not depend on the wording.
        records.message = [](qint16 msgNo, qint16, const QString &) { return QStringLiteral("message:%1").arg(msgNo); };
    }
};

// An upload service that answers from its public fields and logs the calls the export makes. The
// folder and share format members are empty because the tests here set nothing through them.
class FakeDropbox : public UploadService {
public:
    qint32 CreateAccount() override
    {
        calls << "CreateAccount";
        // The answer comes from authorises and leaves authorised unchanged, so a test can tell
        // "was already authorised" from "became authorised when asked".
        return authorises ? 1 : 0;
    }
    bool IsAuthoriseUserExist() override
    {
        calls << "IsAuthoriseUserExist";
        return authorised;
    }
    QString UploadFile(const QString &path) override
    {
        calls << "UploadFile:" + path;
        // Emitted before the link is returned, so the status text reaches the host even when the
        // upload then fails.
        emit StatusChange("Uploading " + QFileInfo(path).fileName() + "...");
        return link;
    }
    QString UploadFolder(const QString &) override { return {}; }
    QString FileExistOnDB(const QString &) override { return {}; }
    QString ShareFormat() const override { return {}; }
    void ShareFormat(const QString &) override {}

    bool authorised = true;
    bool authorises = false;
    // An empty link stands for a failed upload, as in the "upload failed" case further down.
    QString link = "https://dl.example/s/page.html";
    QStringList calls;
};

// The album browser as the export sees it.
class FakeHost : public WebAlbumExportHost {
public:
    qint32 lngViewType() const override { return viewType; }
    QString strActionID() const override { return actionId; }
    QString strActionLink() const override { return actionLink; }
    QString strCurrentOwner() const override { return owner; }
    clsFacebook *oFacebook() override { return facebook; }
    QWidget *widget() override { return &control; }
    // The bool is written as a number, so giving the interface back is logged as
    // "EnableDisable:1". The fixture waits for exactly that text.
    void EnableDisable(bool enable) override { calls << QStringLiteral("EnableDisable:%1").arg(enable); }
    void EnableDisableControls(bool enable) override { calls << QStringLiteral("EnableDisableControls:%1").arg(enable); }
    void DisableTimer() override { }
    ModalHold &activityHold() override { return hold; }
    void setProgressTitle(const QString &title) override { updateCaption.setText(title); }
    void setProgressCaption(const QString &caption) override { pbrCaption.setText(caption); }
    void setProgressRange(int minimum, int maximum) override
    {
        meter.setMinValue(minimum);
        meter.setMaxValue(maximum);
    }
    void setProgressValue(int value) override { meter.setValue(value); }
    void showProgressFrame(bool visible) override { calls << QStringLiteral("progressFrame:%1").arg(visible); }
    // Counts the calls, one per photo as the export works through them. The onPhoto hook runs
    // before the cancel check. With cancelAt at 4 the fourth call answers true; with 0 no call
    // does. photosSeen is not reset between exports.
    bool takeCancelRequest() override
    {
        ++photosSeen;
        if (onPhoto)
            onPhoto();
        if (cancelAt > 0 && photosSeen == cancelAt) {
            // The frame's Cancel releases the export's hold, as the control's does.
            hold.release();
            return true;
        }
        return false;
    }
    QStringList ApplyAlbumTheme() override
    {
        QStringList palette;
        for (int i = 0; i < 14; ++i)
            palette << QStringLiteral("#0000%1").arg(i * 10 + 10);
        return palette;
    }
    UploadService *oUploadService() override { return dropbox; }
    void showDropboxStatus(const QString &status) override { calls << "dropboxStatus:" + status; }
    void hideDropboxStatus() override { calls << "hideDropbox"; }
    // Logs the path and returns a fixed number, so no real import takes place.
    qint32 ImportWebAlbumFile(const QString &path) override
    {
        calls << "import:" + path;
        return 7;
    }

    qint32 viewType = 0;
    QString actionId;
    QString actionLink;
    QString owner = "Friends";
    // Borrowed from the fixture, which owns the client and sets this pointer in SetUp.
    clsFacebook *facebook = nullptr;
    QWidget control;
    ModalHold hold;
    platform::ctMeter meter;
    QLabel updateCaption;
    QLabel pbrCaption;
    // Null unless a test points it at the fixture's service, so most exports here run without
    // Dropbox.
    FakeDropbox *dropbox = nullptr;
    int cancelAt = 0;
    int photosSeen = 0;
    std::function<void()> onPhoto;
    QStringList calls;
};

// Sets up the database, a signed-in account, the client and the doubles for one export at a time.
// Handlers and globals that SetUp replaces are process-wide, so TearDown has to put them back for
// the next test.
class WebAlbumExportTest : public testsupport::FakeServicesTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        FakeServicesTest::SetUp();
        // The variable goes before the protector is reset, so that the protector starts afresh
        // without a session bus address in the environment.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        platform::SecretProtector::resetForTesting();
        testsupport::ProgramGlobals::useHome(home);
        strAppTitle = "Ravo Lumora";
        setConnection();
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown,
        // where deleting a null connection does no harm.
        ASSERT_NE(objConnection, nullptr);
        auto options = testsupport::FacebookDataSetOptions::small();
        // Adds the album without photos that the message 602 test exports and that albumWithPhotos
        // passes over.
        options.emptyAlbum = true;
        fb().useDataSet(options);
        const auto account = testsupport::FacebookAccount::demo();
        // The account row goes in before the client is built, so it is there whenever the client
        // looks it up. The token is stored in protected form, which is why the protector had to be
        // reset before this point and not after it.
        ASSERT_TRUE(objConnection->execute(
            "INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, strAccessToken, AccountType, "
            "IsFriend) VALUES (?, ?, ?, ?, 'user', 0)",
            {account.id, account.name, account.name,
                platform::SecretProtector::protect(testsupport::FacebookService::demoToken()).value()}));
        client = std::make_unique<clsFacebook>();
        host.facebook = client.get();
        windows.install();
        // Records the file instead of starting a browser, and returns true to report that it was
        // opened. The former handler is kept so that TearDown can restore it.
        previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        // The prompt gives its answer through two globals, not through a return value. The handler
        // copies promptUpload and promptShare when it is called, so a test can change them between
        // exports.
        DropboxPrompt::install([this](const QString &format) {
            prompts << format;
            blnUploadToDropbox = promptUpload;
            blnShareDropboxLink = promptShare;
        });
        ShareDialog::install([this](const ShareRequest &request) { shared << request.ShareLink + "|" + request.GameFormat; });
        OptionCache.sTheme = "Classic";
        blnRememberHeaderFooter = false;
        RememberedHeaderFooter = HeaderFooterSettings();
        // The count is a global, so the tests compare with its value at the start and do not
        // assume zero.
        modalCountAtStart = intModalDialogCount;
        pagePath = home.path() + "/out/page.html";
        QDir().mkpath(home.path() + "/out");
    }

    // The exporter goes before the client, because it reaches the client through the host. The
    // database connection is deleted last of the objects, after everything that may still use it.
    void TearDown() override
    {
        exporter.reset();
        client.reset();
        platform::Shell::setOpenHandler(previousOpen);
        DropboxPrompt::install({});
        ShareDialog::install({});
        testsupport::RecordingWindows::uninstall();
        // Objects released with deleteLater wait for an event loop, and none is running here. They
        // are flushed by hand before the connection is deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete objConnection;
        objConnection = nullptr;
        blnRememberHeaderFooter = false;
        platform::SecretProtector::resetForTesting();
    }

    testsupport::FacebookService &fb() { return testsupport::facebook(server); }

    // Returns the first album with at least that many photos. When there is none the failure is
    // not fatal: the caller goes on with an album whose id is empty.
    testsupport::FacebookAlbum albumWithPhotos(int atLeast = 1)
    {
        for (const auto &album : fb().albums()) {
            if (album.photoCount >= atLeast && album.aid != fb().emptyAlbumId())
                return album;
        }
        ADD_FAILURE() << "no album with photos";
        return {};
    }

    // Answers the options dialog: Create with the page path, or Cancel.
    void answerOptions(bool create)
    {
        // Has to be called before the export starts, once for each export that reaches the dialog.
        // The path is set before cmdSend_Click, so that the click finds it in the field. The
        // ASSERT inside leaves only this handler, not the test.
        driver.onModal(
            [this, create](QWidget *window) {
                auto *dialog = qobject_cast<frmShareSlideshow *>(window);
                ASSERT_NE(dialog, nullptr);
                if (create) {
                    dialog->txtPath->setText(pagePath);
                    dialog->cmdSend_Click();
                } else {
                    dialog->cmdExit_Click();
                }
            },
            "frmShareSlideshow");
    }

    // Starts the export of an album cell and waits until it gave the interface back.
    void exportAlbum(const QString &aid)
    {
        host.actionId = aid;
        host.actionLink = "https://www.facebook.com/album.php?aid=" + aid;
        run(aid);
    }

    // Returns once "EnableDisable:1" is in the host's list. A test that exports more than once
    // must clear host.calls in between, or the wait ends at once on the old entry. The exporter
    // stays alive afterwards, so its properties can still be checked.
    void run(const QString &aid)
    {
        exporter = std::make_unique<WebAlbumExport>(host);
        exporter->ExportHTMLAlbum(aid, QString());
        ASSERT_TRUE(QTest::qWaitFor([this] { return host.calls.contains("EnableDisable:1"); }, 20000))
            << host.calls.join(",").toStdString();
    }

    // A file that cannot be read gives an empty string, so an empty result also means that no page
    // was written.
    QString writtenPage()
    {
        return platform::TextFile::read(pagePath).value_or(QString());
    }

    RecordingWindows windows;
    // Declared before client and exporter. Members are destroyed in reverse order, so an exporter
    // that is still alive goes before the host it works on.
    FakeHost host;
    FakeDropbox dropbox;
    std::unique_ptr<clsFacebook> client;
    std::unique_ptr<WebAlbumExport> exporter;
    testsupport::ModalDriver driver;
    platform::Shell::OpenHandler previousOpen;
    QStringList opened;
    QStringList prompts;
    QStringList shared;
    bool promptUpload = false;
    bool promptShare = false;
    int modalCountAtStart = 0;
    QString pagePath;
};

TEST_F(WebAlbumExportTest, AlbumPageIsWrittenOpenedAndReadsBack)
{
    const auto album = albumWithPhotos(3);
    answerOptions(true);
    exportAlbum(album.aid);

    // The query is compared as a whole, including the two spaces before LIMIT.
    EXPECT_TRUE(fb().fqlQueries().contains(
        "SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE aid='" + album.aid
        + "'  LIMIT 5000"));
    const webalbumtest::ReadBack read = webalbumtest::readBack(writtenPage());
    // Fatal, because the rows are only worth reading, and first() only allowed, when the page was
    // recognised and has photos.
    ASSERT_TRUE(read.ours);
    EXPECT_EQ(read.count, fb().photosOf(album.aid).size());
    EXPECT_EQ(read.rows.first().thumbnail, fb().photosOf(album.aid).first().src);
    EXPECT_EQ(opened, QStringList {pagePath});
    // The whole list is compared: the busy window is closed before the single "done", and no
    // message box appears.
    EXPECT_EQ(windows.calls, QStringList({"busy:Busy", "closeBusy", "done"}));
    EXPECT_EQ(host.calls.count("EnableDisable:1"), 1);
    EXPECT_EQ(host.updateCaption.text(), "Progress");
    EXPECT_TRUE(host.calls.contains("progressFrame:0"));
    EXPECT_EQ(intModalDialogCount, modalCountAtStart);
    EXPECT_FALSE(host.hold.held());
    // The page of an album whose owner is not stored is titled by the album's name.
    EXPECT_TRUE(writtenPage().contains("&#39;s Photos - " + WebAlbumPage::textAsMarkup(album.name, "&#39;")));
}

// The control owns the export: closed while the photos are counted, it takes
// the export with it, which then neither writes nor opens a page.
TEST_F(WebAlbumExportTest, DeletedWhileCountingThePhotosStopsQuietly)
{
    const auto album = albumWithPhotos(3);
    answerOptions(true);
    host.actionId = album.aid;
    host.actionLink = "https://www.facebook.com/album.php?aid=" + album.aid;
    // The zero timer puts the deletion off until the event loop runs. Deleting at once would
    // destroy the exporter while its own call to takeCancelRequest is still on the stack.
    host.onPhoto = [this] { QTimer::singleShot(0, &host.control, [this] { exporter.reset(); }); };
    // Started by hand and not through run, which would wait for an "EnableDisable:1" that must not
    // come here.
    exporter = std::make_unique<WebAlbumExport>(host);
    exporter->ExportHTMLAlbum(album.aid, QString());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !exporter; }, 20000)) << host.calls.join(",").toStdString();

    // The album has at least three photos, so a count of one shows that the pass ended right after
    // the first.
    EXPECT_EQ(host.photosSeen, 1);
    EXPECT_TRUE(writtenPage().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(windows.calls.contains("done"));
    EXPECT_FALSE(host.calls.contains("EnableDisable:1")) << "nothing is handed to a control that is gone";
    // The control's hold went with it; the fake host outlives it.
    host.hold.release();
}

TEST_F(WebAlbumExportTest, TaggedCellAsksForTheOwnersTaggedPhotosNewestFirst)
{
    QString subject;
    for (const auto &person : fb().friends()) {
        if (!fb().taggedPhotos(person.id).isEmpty()) {
            subject = person.id;
            break;
        }
    }
    ASSERT_FALSE(subject.isEmpty());
    answerOptions(true);
    // Owner, action id and action link all hold the person's id, while the view type stays as in
    // the album tests. exportAlbum is not used because it would set the link to an album address.
    host.owner = subject;
    host.actionId = subject;
    host.actionLink = subject;
    run(subject);

    EXPECT_TRUE(fb().fqlQueries().contains(
        "SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE pid in(SELECT pid FROM "
        "photo_tag WHERE subject="
        + subject + ") order by created desc LIMIT 5000"));
    const webalbumtest::ReadBack read = webalbumtest::readBack(writtenPage());
    EXPECT_EQ(read.count, fb().taggedPhotos(subject).size());
    // An owner id names no album: the header falls back.
    EXPECT_TRUE(writtenPage().contains(">A Photo Collection</span>"));
}

TEST_F(WebAlbumExportTest, NoPhotosOrABrokenAnswerGivesTheMessageAndTheInterfaceBack)
{
    // The 500 answer carries a body that looks like a photo, so an export that ignored the status
    // would take it for one. Each case must end with message 602 and without a file. No dialog
    // answer is queued, as the export ends before the options are asked for.
    const struct {
        const char *name;
        FakeFault fault;
        bool emptyAlbum;
    } cases[] = {
        {"empty album", FakeFault::none(), true},
        {"5xx with a body", FakeFault::httpStatus(500, "<photo><src_big>x</src_big></photo>"), false},
        {"cut short", FakeFault::cutOff(), false},
        {"garbage", FakeFault::garbage(), false},
        {"dropped", FakeFault::drop(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        windows.calls.clear();
        server.setFault("GET", "/method/fql.query", c.fault);
        exportAlbum(c.emptyAlbum ? fb().emptyAlbumId() : albumWithPhotos().aid);
        EXPECT_EQ(windows.calls, QStringList({"busy:Busy", "closeBusy", "message:602"}));
        // The only host call: the progress frame is never touched when there is nothing to export.
        EXPECT_EQ(host.calls, QStringList {"EnableDisable:1"});
        EXPECT_FALSE(QFile::exists(pagePath));
        server.clearFaults();
    }
    EXPECT_EQ(intModalDialogCount, modalCountAtStart);
}

TEST_F(WebAlbumExportTest, CancelledOptionsWriteNothing)
{
    answerOptions(false);
    exportAlbum(albumWithPhotos().aid);
    EXPECT_TRUE(exporter->properties().CancelShare);
    EXPECT_FALSE(QFile::exists(pagePath));
    EXPECT_EQ(host.calls, QStringList {"EnableDisable:1"});
    EXPECT_FALSE(windows.calls.contains("done"));
    EXPECT_EQ(intModalDialogCount, modalCountAtStart);
}

TEST_F(WebAlbumExportTest, DropboxLinkIsSharedOnlyAfterYesAndThePageIsNotOpened)
{
    // upload and share are the answers given at the prompt. "No" uploads without sharing, and the
    // page is not opened either. "Cancel", a refused authorisation and an empty link all end
    // without an uploaded page, and then the local page is opened instead.
    const struct {
        const char *name;
        bool upload;
        bool share;
        bool authorised;
        bool authorises;
        QString link;
        QStringList shared;
        bool opened;
    } cases[] = {
        {"Yes", true, true, true, false, "https://dl.example/p.html", {"https://dl.example/p.html|HTML"}, false},
        {"No", true, false, true, false, "https://dl.example/p.html", {}, false},
        {"Cancel", false, false, true, false, "https://dl.example/p.html", {}, true},
        {"authorisation refused", true, true, false, false, "https://dl.example/p.html", {}, true},
        {"authorised now", true, true, false, true, "https://dl.example/p.html", {"https://dl.example/p.html|HTML"}, false},
        {"upload failed", true, true, true, false, "", {}, true},
    };
    OptionCache.blnShareDropbox = true;
    host.dropbox = &dropbox;
    const auto album = albumWithPhotos();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.calls.clear();
        shared.clear();
        opened.clear();
        promptUpload = c.upload;
        promptShare = c.share;
        dropbox.authorised = c.authorised;
        dropbox.authorises = c.authorises;
        dropbox.link = c.link;
        answerOptions(true);
        exportAlbum(album.aid);
        EXPECT_EQ(prompts.last(), "HTML");
        EXPECT_EQ(shared, c.shared);
        EXPECT_EQ(!opened.isEmpty(), c.opened);
        // A status is expected whenever the upload was started, so the "upload failed" case is
        // included. The name in it comes from pagePath.
        if (c.upload && (c.authorised || c.authorises)) {
            EXPECT_TRUE(host.calls.contains("dropboxStatus:Uploading page.html..."));
        }
    }
}

TEST_F(WebAlbumExportTest, KeptCopyIsRegisteredWithoutADoneOfItsOwn)
{
    OptionCache.blnSaveAHTMLCopy = true;
    answerOptions(true);
    exportAlbum(albumWithPhotos().aid);
    // Looks only at what follows the return of the interface: the controls are disabled, the page
    // is imported, and they are enabled again. The list is read straight after the wait, so these
    // calls must be made before control returns to the event loop.
    EXPECT_EQ(host.calls.mid(host.calls.indexOf("EnableDisable:1") + 1),
        QStringList({"EnableDisableControls:0", "import:" + pagePath, "EnableDisableControls:1"}));
    EXPECT_EQ(windows.calls.count("done"), 1);
}

TEST_F(WebAlbumExportTest, UnwritablePathStopsAfterTheMessage)
{
    // Keeping a copy and sharing are both switched on, and the prompt would say yes. That nothing
    // follows is therefore due to the failed write and not to the settings.
    OptionCache.blnSaveAHTMLCopy = true;
    OptionCache.blnShareDropbox = true;
    promptUpload = true;
    promptShare = true;
    host.dropbox = &dropbox;
    // SetUp creates only the "out" folder, so this path has no folder to write into.
    pagePath = home.path() + "/no such folder/page.html";
    answerOptions(true);
    exportAlbum(albumWithPhotos().aid);
    EXPECT_TRUE(windows.calls.contains("message:999")) << "the writer says it cannot write";
    EXPECT_TRUE(dropbox.calls.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(windows.calls.contains("done"));
    EXPECT_FALSE(host.calls.join(",").contains("import:"));
    EXPECT_EQ(host.calls.last(), "EnableDisable:1");
    // The defaults worked out for this album do not carry over to the next.
    EXPECT_TRUE(exporter->properties().headerFooter.StrHeaderLine1.isEmpty());
}

TEST_F(WebAlbumExportTest, CancelMidPassKeepsThePhotosDoneAndTheModalCount)
{
    const auto album = albumWithPhotos(10);
    // The album has at least ten photos, so the fourth request falls in the middle of the pass.
    host.cancelAt = 4;
    answerOptions(true);
    exportAlbum(album.aid);
    const QString page = writtenPage();
    const webalbumtest::ReadBack read = webalbumtest::readBack(page);
    EXPECT_EQ(read.count, 4);
    // The read back finds the four photos done before the cancel, yet the page still has an image
    // element for each photo of the album.
    EXPECT_EQ(page.count("<img class=\"divPhoto\" alt="), fb().photosOf(album.aid).size());
    EXPECT_EQ(intModalDialogCount, modalCountAtStart);
    EXPECT_FALSE(host.hold.held());
}

TEST_F(WebAlbumExportTest, HeaderDefaultsAndTheRememberedValues)
{
    const auto album = albumWithPhotos();
    // A black header is written white; a remembered one stays as it was kept.
    exporter = std::make_unique<WebAlbumExport>(host);
    // Set on an exporter made by hand, because run would replace it with a new one and lose these
    // values. The colour 0 is black and comes out as #FFFFFF below.
    exporter->properties().headerFooter.lngHeaderBackColor = 0;
    exporter->properties().headerFooter.StrHeaderLine1 = "Mine";
    answerOptions(true);
    host.actionId = album.aid;
    host.actionLink = "link";
    exporter->ExportHTMLAlbum(album.aid, {});
    ASSERT_TRUE(QTest::qWaitFor([this] { return host.calls.contains("EnableDisable:1"); }, 20000));
    EXPECT_TRUE(writtenPage().contains("padding-bottom: 2px; background-color: #FFFFFF;"));
    EXPECT_TRUE(writtenPage().contains(">Mine</span>"));
    EXPECT_TRUE(writtenPage().contains("This page was created using Ravo Lumora. Get it from "));
    // Reset for the next export.
    EXPECT_TRUE(exporter->properties().headerFooter.StrHeaderLine1.isEmpty());
    EXPECT_EQ(exporter->properties().headerFooter.lngHeaderForeColor, 0x808080);

    // The same exporter runs again, now with the remembered set. Here black stays #000000, and
    // "Kept" replaces the heading although the exporter's own properties were reset.
    blnRememberHeaderFooter = true;
    RememberedHeaderFooter.lngHeaderBackColor = 0;
    RememberedHeaderFooter.StrHeaderLine1 = "Kept";
    RememberedHeaderFooter.StrHeaderLine2 = "Kept line.";
    // Without this the next wait would end on the entry left by the first export.
    host.calls.clear();
    answerOptions(true);
    exporter->ExportHTMLAlbum(album.aid, {});
    ASSERT_TRUE(QTest::qWaitFor([this] { return host.calls.contains("EnableDisable:1"); }, 20000));
    EXPECT_TRUE(writtenPage().contains("padding-bottom: 2px; background-color: #000000;"));
    EXPECT_TRUE(writtenPage().contains(">Kept</span>"));
    EXPECT_TRUE(writtenPage().contains("Kept line. Get it from "));
}

TEST_F(WebAlbumExportTest, AlbumTitle)
{
    const auto album = albumWithPhotos();
    exporter = std::make_unique<WebAlbumExport>(host);
    client->GetAuthFBUserInfoFromDB();
    // The owner is not stored: no name before "'s Photos - ".
    EXPECT_EQ(exporter->GetAlbumTitle(album.aid), "'s Photos - " + album.name);
    ASSERT_TRUE(objConnection->execute(
        "INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, AccountType, IsFriend) VALUES (?, ?, ?, "
        "'user', -1)",
        {album.owner, "Ann", "Ann Owner"}));
    // The expected name is taken from the client, so the test fixes how the title is put together
    // and not how the client forms a name.
    EXPECT_EQ(exporter->GetAlbumTitle(album.aid), client->GetFBAccountName(album.owner, false) + "'s Photos - " + album.name);
    EXPECT_EQ(exporter->GetAlbumTitle("12345_678"), "A Photo Collection");
    // The 502 answer has an owner element in its body, which must not be used. Each failed query
    // gives the fallback title.
    for (const FakeFault &fault : {FakeFault::httpStatus(502, "<owner>1</owner>"), FakeFault::garbage(),
             FakeFault::cutOff(), FakeFault::drop()}) {
        server.setFault("GET", "/method/fql.query", fault);
        EXPECT_EQ(exporter->GetAlbumTitle(album.aid), "A Photo Collection");
    }
    server.clearFaults();
    blnOnline = false;
    // Offline gives an empty title, unlike a failed query, which gives the fallback.
    EXPECT_EQ(exporter->GetAlbumTitle(album.aid), "");
}

TEST_F(WebAlbumExportTest, OtherViewsAndOfflineGiveTheInterfaceBack)
{
    // With view type 4 the busy window opens and closes, no photo query is sent and no message is
    // shown.
    host.viewType = 4;
    exportAlbum(albumWithPhotos().aid);
    EXPECT_EQ(windows.calls, QStringList({"busy:Busy", "closeBusy"}));
    EXPECT_TRUE(fb().fqlQueries().isEmpty());

    // Back to another view type, so that being offline is what stops this second export.
    host.viewType = 1;
    host.calls.clear();
    windows.calls.clear();
    blnOnline = false;
    exportAlbum(albumWithPhotos().aid);
    EXPECT_TRUE(windows.calls.contains("internetNotice"));
    EXPECT_TRUE(fb().fqlQueries().isEmpty());
}

} // namespace
