/*
 * Tests making shows from online albums: asking the service for the photos, writing the show file,
 * copying the player files, and then starting the player or sharing through Dropbox. ViewKalido
 * fetches the rows and ends in a show, while most tests fill host.rows themselves and call
 * CreateKalidoPackage directly. The host records what the package asks of the browser, in order,
 * and the notices record what the user is told. Failure, cancelling and the package's own
 * destruction are checked for what they leave behind: the browser's state, the modal count and the
 * files.
 */
#include "KalidoFixture.h"

#include <QLineEdit>

#include "platform/HttpRequest.h"
#include "shows_and_collage/KalidoPackage.h"
#include "shows_and_collage/frmKalidoSetting.h"
#include "support/ModalDriver.h"

using kalidotest::Dropbox;
using kalidotest::Host;
using testsupport::FakeFault;

namespace {

class KalidoPackageTest : public kalidotest::KalidoTest {
protected:
    void SetUp() override
    {
        kalidotest::KalidoTest::SetUp();
        auto options = testsupport::FacebookDataSetOptions::small();
        // The small data set gains one album without photos, which the tests for a missing answer
        // ask for.
        options.emptyAlbum = true;
        fb().useDataSet(options);
        host.client = &signedInClient();
    }

    testsupport::FacebookAlbum albumWithPhotos()
    {
        for (const auto &album : fb().albums()) {
            if (album.photoCount > 1 && album.aid != fb().emptyAlbumId())
                return album;
        }
        // An ASSERT cannot be used in a function that returns a value, so the failure is added by
        // hand and an album with an empty aid is returned.
        ADD_FAILURE() << "no album with photos";
        return {};
    }

    // Looks through all calls recorded so far, so a test that asks more than once must clear
    // host.calls before each request or this returns at once.
    bool waitForEnabled()
    {
        return QTest::qWaitFor([&] { return host.calls.contains("EnableDisable:1"); }, 15000);
    }

    QList<QStringList> captionedRows()
    {
        // The rows cover an address with an ampersand, a caption with a line break, an empty
        // caption and one with encoded quotation marks.
        return {{"https://photos.test/1.jpg?a=1&b=2", "two<br/>lines"}, {"https://photos.test/2.jpg", ""},
            {"https://photos.test/3.jpg", "say &quot;hi&quot;"}};
    }

    Host host;
    KalidoPackage package {host};
};

TEST_F(KalidoPackageTest, OnlineShowFilesMatchTheirGoldenCopies)
{
    struct Case {
        QString golden;
        QString gameFormat;
        // The options are set by a function and not stored as values, because the cache is reset
        // at the start of each case and must be filled after that.
        std::function<void()> options;
        QString word;
        QStringList files;
    };
    const QString music = home.resourcePath() + "Music/Default Music.mp3";
    const QString theme = home.resourcePath() + "Default Theme.jpg";
    const QList<Case> cases {
        {"online_user.xml", "",
            [&] {
                OptionCache.strKLDefaultCaption = "Summer &amp; Sun";
                OptionCache.strKLDefaultCaption2 = "Second line";
                OptionCache.strKLDefaultMusicFile = music;
                OptionCache.strKLDefaultImageFile = "#400080";
                OptionCache.blnKLDefaultIncludeCaption = true;
                OptionCache.blnIncludeMyPhoto = true;
                OptionCache.blnIncludeAlbumInfo = true;
            },
            "Ravo-Dance", {"Default Music.mp3", "gallery.exe", "gallery.swf", "gallery.xml", "index.html"}},
        {"online_owner.xml", "Jigsaw",
            [&] {
                OptionCache.strKLDefaultImageFile = theme;
                OptionCache.blnIncludeAlbumInfo = true;
            },
            "Ravo-Jigsaw", {"Jigsaw.exe", "Jigsaw.swf", "Jigsaw.xml", "index.html"}},
        {"online_slideshow_picture.xml", "gallery",
            [&] {
                OptionCache.strKLDefaultCaption = "";
                OptionCache.strKLDefaultCaption2 = "   ";
                OptionCache.strKLDefaultImageFile = theme;
                OptionCache.blnKLDefaultIncludeCaption = true;
            },
            "Ravo-Dance", {"Default Theme.jpg", "gallery.exe", "gallery.swf", "gallery.xml", "index.html"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden.toStdString());
        // The first and third case use the same Ravo-Dance folder. Without clearing it, Default
        // Music.mp3 from the first would turn up in the third's file list, and an existing folder
        // is reused without copying.
        QDir(desktop + "/Ravo Lumora").removeRecursively();
        OptionCache = OptionCacheValues();
        c.options();
        host.rows = captionedRows();
        starts.clear();
        package.CreateKalidoPackage(c.gameFormat);

        // An empty game format stands for the slideshow, whose files are named gallery.
        const QString stem = c.gameFormat.isEmpty() ? QString("gallery") : c.gameFormat;
        expectGolden(folder(c.word) + stem + ".xml", c.golden);
        // The theme picture is copied for the slideshow but not for the Jigsaw game, although both
        // cases set it.
        EXPECT_EQ(kalidotest::filesIn(folder(c.word)), c.files);
        EXPECT_EQ(starts, QStringList {folder(c.word) + stem + ".exe"});
    }
    const QByteArray index = testsupport::contentOf(folder("Ravo-Dance") + "index.html");
    // The bytes FF FE mark the page as little-endian UTF-16.
    EXPECT_EQ(index.left(2), QByteArray("\xFF\xFE"));
    EXPECT_TRUE(kalidotest::utf16Text(index).contains("href=\"gallery.swf\""));
}

TEST_F(KalidoPackageTest, AlbumRoadAsksTheServiceAndStartsThePlayer)
{
    const auto album = albumWithPhotos();
    package.ViewKalido(album.aid, QString(), "Jigsaw");
    ASSERT_TRUE(waitForEnabled());

    // Compared as a whole list, so exactly one query may be sent for one album.
    EXPECT_EQ(fb().fqlQueries(),
        QStringList {"SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE aid='" + album.aid
            + "' order by rand()  LIMIT 5000"});
    const QString jigsaw = folder("Ravo-Jigsaw");
    EXPECT_EQ(kalidotest::filesIn(jigsaw),
        QStringList({"Jigsaw.exe", "Jigsaw.swf", "Jigsaw.xml", "index.html"}));
    EXPECT_EQ(starts, QStringList {jigsaw + "Jigsaw.exe"});
    EXPECT_EQ(host.rows.size(), album.photoCount);
    EXPECT_EQ(host.lastCaption, "Creating Jigsaw Game...");
    // The order matters here: the progress display goes away before the browser is enabled, and
    // the timer is stopped last.
    EXPECT_EQ(host.calls,
        QStringList({QString("showProgress:Progress:%1").arg(album.photoCount), "hideProgress", "EnableDisable:1",
            "DisableTimer"}));
    EXPECT_EQ(notices.calls, QStringList({"busy:Busy", "closeBusy"}));
    EXPECT_EQ(intModalDialogCount, modalCountAtStart);
}

TEST_F(KalidoPackageTest, TaggedPhotosAskForTheListedOwnersTags)
{
    // With this set the album id passed to ViewKalido plays no part. The query goes by the listed
    // owner's tags and sorts by creation time instead of at random.
    host.tagged = true;
    host.listed = testsupport::FacebookAccount::demo().id;
    package.ViewKalido("ignored", QString(), QString());
    ASSERT_TRUE(waitForEnabled());
    EXPECT_EQ(fb().fqlQueries(),
        QStringList {"SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE pid "
                     "in(SELECT pid FROM photo_tag WHERE subject="
            + host.listed + ") order by created desc LIMIT 5000"});
}

TEST_F(KalidoPackageTest, NoWholeAnswerGivesMessage602AndNoShow)
{
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString aid;
    };
    const QString aid = albumWithPhotos().aid;
    // A well-formed answer with one photo. Sent with status 500 it must still count as a failure,
    // so the status decides and not the body.
    const QByteArray photoBody = "<fql_query_response><photo><src_big>https://x.test/1.jpg</src_big></photo>"
                                 "</fql_query_response>";
    const QList<Case> cases {
        {"empty album", [] {}, fb().emptyAlbumId()},
        {"5xx with a photo body", [&] { server.setFault({}, "/method/fql.query", FakeFault::httpStatus(500, photoBody)); },
            aid},
        {"cut short", [&] { server.setFault({}, "/method/fql.query", FakeFault::cutOff()); }, aid},
        {"garbage", [&] { server.setFault({}, "/method/fql.query", FakeFault::garbage()); }, aid},
        {"dropped", [&] { server.setFault({}, "/method/fql.query", FakeFault::drop()); }, aid},
        {"stalled past its time limit",
            [&] {
                // The request's one-minute limit, run a hundred times faster.
                platform::HttpRequest::setTimeLimitDivisorForTesting(100);
                // One minute divided by 100 is 0.6 seconds, well within the 15 seconds
                // waitForEnabled() allows. At full length the wait would give up first.
                server.setFault({}, "/method/fql.query", FakeFault::stall());
            },
            aid},
        {"not an album id", [] {}, "1 OR 1=1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Faults stay in force until cleared, so without this the last two cases could fail for
        // the reason of the case before.
        server.clearFaults();
        c.arrange();
        host.calls.clear();
        notices.calls.clear();
        // Set to false for each case, so the check below shows that the failed request itself
        // marked the load as done.
        blnAlbumLoadDone = false;
        package.ViewKalido(c.aid, QString(), QString());
        ASSERT_TRUE(waitForEnabled());
        // The busy window has to close before message 602 opens, and no case may add a notice of
        // its own.
        EXPECT_EQ(notices.calls, QStringList({"busy:Busy", "closeBusy", "message:602:64"}));
        EXPECT_TRUE(blnAlbumLoadDone);
    }
    // Checked once for all cases together: none of them started a player or even made the folder
    // for shows.
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_FALSE(QDir(desktop + "/Ravo Lumora").exists());
}

TEST_F(KalidoPackageTest, OfflineRequestGivesTheAlbumBrowserBack)
{
    blnOnline = false;
    package.ViewKalido(albumWithPhotos().aid, QString(), QString());
    // Checked straight after the call without waiting: when offline the browser is given back
    // before ViewKalido returns, and the service is not asked.
    EXPECT_TRUE(host.calls.contains("EnableDisable:1"));
    EXPECT_TRUE(notices.calls.contains("internetNotice"));
    EXPECT_TRUE(fb().fqlQueries().isEmpty());
}

TEST_F(KalidoPackageTest, MemoryGameNeedsTwelvePhotos)
{
    // Eleven is the largest number refused and twelve the smallest accepted. The refusal enables
    // the browser and stops the timer as a finished show does.
    host.rows = photos(11);
    package.CreateKalidoPackage("memory");
    EXPECT_EQ(notices.texts, QStringList {KalidoPackage::MemoryMinimum});
    EXPECT_EQ(host.calls, QStringList({"EnableDisable:1", "DisableTimer"}));
    EXPECT_TRUE(starts.isEmpty());

    host.rows = photos(12);
    package.CreateKalidoPackage("memory");
    EXPECT_EQ(starts, QStringList {folder("Ravo-Memory") + "memory.exe"});
}

TEST_F(KalidoPackageTest, SecondShowInTheSameSecondReusesTheFolder)
{
    const QString music = home.resourcePath() + "Music/Default Music.mp3";
    OptionCache.strKLDefaultMusicFile = music;
    host.rows = photos(2);
    package.CreateKalidoPackage("Sliding");
    host.rows = photos(1);
    // A fresh copy would now fail for want of this file, as a missing memory.swf does in the next
    // test. The second start therefore shows that the copying was skipped.
    QFile::remove(home.resourcePath() + "Sliding.swf");
    package.CreateKalidoPackage("Sliding");

    const QString show = folder("Ravo-SlideAway") + "Sliding.xml";
    const QByteArray text = testsupport::contentOf(show);
    const QString decoded = kalidotest::utf16Text(text);
    // The second show did not copy the music, so it names it by its full path. The show file
    // itself is written anew, with one photo instead of two.
    EXPECT_TRUE(decoded.contains("<albumMusic>" + XmlEncode(music) + "</albumMusic>"));
    EXPECT_TRUE(decoded.contains("photocount='1'"));
    EXPECT_EQ(starts.size(), 2) << "nothing is copied the second time, so nothing is missing";
}

TEST_F(KalidoPackageTest, UnwritableShowFileOrMissingPlayerFileStartsNothing)
{
    host.rows = photos(1);
    // A folder at the path of the show file makes the write fail. The player is already beside it,
    // so nothing else stands in the way.
    QDir().mkpath(folder("Ravo-Dance") + "gallery.xml");
    QFile(home.resourcePath() + "gallery.exe").copy(folder("Ravo-Dance") + "gallery.exe");
    package.CreateKalidoPackage(QString());
    EXPECT_EQ(notices.calls, QStringList({"message:999:64", "completion:1"}));
    EXPECT_EQ(notices.texts.first(), "Cannot write file in ctlFriendAlbum - WriteUnicodeTextFile.");

    notices.calls.clear();
    QFile::remove(home.resourcePath() + "memory.swf");
    // Twelve rows, so that the memory game's minimum does not end the run before the missing file
    // is noticed.
    host.rows = photos(12);
    package.CreateKalidoPackage("memory");
    EXPECT_EQ(notices.calls, QStringList {"completion:1"});
    EXPECT_TRUE(starts.isEmpty());
}

TEST_F(KalidoPackageTest, CancelStopsTheListAndGivesTheModalHoldBack)
{
    host.rows = photos(5);
    host.cancelAt = 2;
    package.CreateKalidoPackage(QString());
    const QByteArray text = testsupport::contentOf(folder("Ravo-Dance") + "gallery.xml");
    const QString decoded = kalidotest::utf16Text(text);
    // Three of five photos are written before the stop, but the header keeps the full count of
    // five. Cancelling shortens the list; it does not prevent the show, which is still started.
    EXPECT_EQ(decoded.count("<photo "), 3);
    EXPECT_TRUE(decoded.contains("photocount='5'"));
    EXPECT_EQ(host.meter, 0);
    EXPECT_EQ(intModalDialogCount, modalCountAtStart);
    EXPECT_EQ(starts.size(), 1);
}

// The album browser that owns a package may go, and the package with it,
// while the package lets events run over its photo list: nothing more is
// written, started or asked of the browser after that.
TEST_F(KalidoPackageTest, APackageGoneWhileItsListIsMadeTouchesNothingMore)
{
    host.rows = photos(5);
    // Made on the heap and apart from the fixture's own package, so that it can be deleted while
    // it is at work.
    auto *doomed = new KalidoPackage(host);
    host.onMeter = [&](int value) {
        if (value == 2) {
            // The deletion is put off to the event loop, so it does not happen inside the
            // package's own call to the meter but when the package next lets events run.
            QTimer::singleShot(0, [&] {
                delete doomed;
                host.calls << QStringLiteral("gone");
            });
        }
    };
    doomed->CreateKalidoPackage(QString());
    // The hook refers to locals of this test, so it is taken out as soon as the run is over.
    host.onMeter = nullptr;
    ASSERT_TRUE(host.calls.contains(QStringLiteral("gone")));
    // The marker was added at the moment of deletion. Any call to the browser after that would
    // stand behind it in the list.
    EXPECT_EQ(host.calls.last(), QStringLiteral("gone")) << host.calls.join(u',').toStdString();
    // The meter stays at 2. A run that went on would have moved it or set it back to 0, as a
    // cancelled one does.
    EXPECT_EQ(host.meter, 2);
    EXPECT_FALSE(QFileInfo::exists(folder("Ravo-Dance") + "gallery.xml"));
    EXPECT_TRUE(starts.isEmpty());
}

TEST_F(KalidoPackageTest, DropboxSharingUploadsSharesAndDoesNotStartThePlayer)
{
    const QString music = home.resourcePath() + "Music/Default Music.mp3";
    const QString theme = home.resourcePath() + "Default Theme.jpg";
    OptionCache.blnShareDropbox = true;
    OptionCache.strKLDefaultMusicFile = music;
    OptionCache.strKLDefaultImageFile = theme;
    QStringList prompts;
    // Plays the user's answer to the prompt by setting the flags the package reads afterwards.
    DropboxPrompt::install([&](const QString &kind) {
        prompts << kind;
        blnUploadToDropbox = true;
        blnShareDropboxLink = true;
        OptionCache.blnIncludeDBTheme = true;
    });
    QList<ShareRequest> shares;
    ShareDialog::install([&](const ShareRequest &request) { shares << request; });
    Dropbox dropbox;
    // Without an authorised user the package has to create the account before it can upload, which
    // is the second call expected below.
    dropbox.authorised = false;
    host.upload = &dropbox;
    host.rows = captionedRows();

    package.CreateKalidoPackage(QString());

    EXPECT_EQ(prompts, QStringList {QString()});
    EXPECT_EQ(dropbox.calls,
        QStringList({"IsAuthoriseUserExist", "CreateAccount", "FileExistOnDB:" + music, "UploadFolder"}));
    // The music is asked about first and is not in the uploaded list, while the theme goes up
    // because the prompt chose to include it.
    EXPECT_EQ(dropbox.uploaded,
        QStringList({home.resourcePath() + "gallery.swf", home.resourcePath() + "index.html",
            home.resourcePath() + "galleryDB.xml", theme}));
    EXPECT_EQ(dropbox.format, "HTML");
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(shares.first().ShareLink, dropbox.link);
    EXPECT_EQ(shares.first().GameFormat, QString());
    EXPECT_EQ(shares.first().oFacebook, host.client);
    // A show that was uploaded and shared by its link is not started here as well.
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_TRUE(host.calls.contains("hideDropboxPanel"));
    expectGolden(home.resourcePath() + "galleryDB.xml", "db_media.xml");

    // The prompt's Cancel: no upload, the show starts here.
    DropboxPrompt::install([&](const QString &) {
        blnUploadToDropbox = false;
        blnShareDropboxLink = false;
    });
    // Forgets the calls of the first show, so an empty list means that cancelling the prompt left
    // Dropbox untouched.
    dropbox.calls.clear();
    package.CreateKalidoPackage(QString());
    EXPECT_TRUE(dropbox.calls.isEmpty());
    EXPECT_EQ(starts, QStringList {folder("Ravo-Dance") + "gallery.exe"});
}

TEST_F(KalidoPackageTest, CustomiseDialogShapesTheShowOrStopsIt)
{
    OptionCache.blnCustomizeKalido = true;
    host.rows = photos(2);
    testsupport::ModalDriver driver;
    // Closing the dialog without OK stops the show before anything is written. Only the browser is
    // given back, and the cancel flag stays set.
    driver.onModal([](QWidget *) { frmKalidoSetting::current()->btnClose_Click(); }, "frmKalidoSetting");
    package.CreateKalidoPackage("Jigsaw");
    EXPECT_TRUE(host.cancelSlot);
    EXPECT_EQ(host.calls, QStringList {"EnableDisable:1"});
    EXPECT_FALSE(QDir(desktop + "/Ravo Lumora").exists());
    EXPECT_EQ(intModalDialogCount, modalCountAtStart);

    driver.onModal(
        [](QWidget *) {
            frmKalidoSetting &window = *frmKalidoSetting::current();
            // isVisibleTo() asks about the field itself, whether or not the window around it is on
            // the screen.
            EXPECT_FALSE(window.UCtxtDesc1->isVisibleTo(&window)) << "a game gets the compact form";
            window.UCtxtDesc1->setText("Chosen here");
            window.cmdOK_Click();
        },
        "frmKalidoSetting");
    package.CreateKalidoPackage("Jigsaw");
    EXPECT_TRUE(kalidotest::utf16Text(testsupport::contentOf(folder("Ravo-Jigsaw") + "Jigsaw.xml"))
                    .contains("<albumDesc>Chosen here</albumDesc>"));
    // The text typed in the dialog reaches the show file, but the cached option keeps its earlier
    // value, so the next show starts from that again.
    EXPECT_EQ(OptionCache.strKLDefaultCaption, "My Show") << "used for this show only";
    EXPECT_EQ(starts.size(), 1);
}

TEST_F(KalidoPackageTest, DropboxCopyWithoutMediaNamesTheMusicByItsFileName)
{
    const QString music = home.resourcePath() + "Music/Default Music.mp3";
    OptionCache.blnShareDropbox = true;
    OptionCache.strKLDefaultMusicFile = music;
    OptionCache.strKLDefaultImageFile = home.resourcePath() + "Default Theme.jpg";
    DropboxPrompt::install([&](const QString &) {
        blnUploadToDropbox = true;
        blnShareDropboxLink = false;
        OptionCache.blnIncludeDBTheme = false;
    });
    Dropbox dropbox;
    // An empty link is what an upload gives when there is nothing to share; the package then falls
    // back to starting the player.
    dropbox.link.clear();
    host.upload = &dropbox;
    host.rows = captionedRows();
    // The second show of the second names music and theme by their full paths.
    package.CreateKalidoPackage(QString());
    package.CreateKalidoPackage(QString());

    // Read after the second show, whose own file names the music by its full path. The Dropbox
    // copy must still match the golden file.
    expectGolden(home.resourcePath() + "galleryDB.xml", "db_no_media.xml");
    // One file fewer than in the sharing test, because the theme was not included.
    EXPECT_EQ(dropbox.uploaded.size(), 3);
    EXPECT_EQ(starts.size(), 2) << "an upload without a link starts the show here";
}

} // namespace
