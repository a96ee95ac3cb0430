// A Kalido show shared the way a user does it: the "Upload to Dropbox" prompt,
// the upload to the fake Dropbox, then the share dialog's Twitter.
#include "DropboxFixture.h"

#include "album_browser/DropboxPrompt.h"
#include "album_browser/ShareDialog.h"
#include "foundation/TimeStamp.h"
#include "platform/ShowPlayer.h"
#include "sharing/frmShare.h"
#include "sharing/frmShareOnDropbox.h"
#include "shows_and_collage/KalidoFixture.h"
#include "shows_and_collage/KalidoPackage.h"

using sharingtest::clickZeph;

namespace {

// Runs a Kalido show from package creation to the shared link, with the real Dropbox prompt and
// share dialog clicked by a ModalDriver. The fixture hooks both windows in, pins the clock and
// records show starts in place of making them. Each test makes a Dropbox client, lends it to a
// Host and calls CreateKalidoPackage, which raises the windows, so the driver's handlers have to
// be registered before that call. The outcome is then read from the fake service's files, the
// opened addresses and the recorded window calls.
class KalidoShareTest : public sharingtest::DropboxTest {
protected:
    void SetUp() override
    {
        DropboxTest::SetUp();
        testsupport::facebook(server).useSmallDataSet();
        DropboxPrompt::install(&frmShareOnDropbox::run);
        ShareDialog::install(&frmShare::run);
        setTimeStampClock([] { return QDateTime(QDate(2013, 12, 16), QTime(10, 45, 12)); });
        // The lambda holds this, so TearDown has to take the starter out again before the fixture
        // is destroyed.
        platform::ShowPlayer::setStarter([this](const QString &, const QStringList &arguments) {
            starts << arguments;
            return true;
        });
        // The options are global: they are emptied first so that a value left by an earlier test
        // cannot steer the share.
        OptionCache = {};
        OptionCache.blnShareDropbox = true;
        OptionCache.strKLDefaultMusicFile = home.resourcePath() + "Music/Default Music.mp3";
    }

    void TearDown() override
    {
        platform::ShowPlayer::setStarter(nullptr);
        setTimeStampClock(nullptr);
        DropboxPrompt::install(nullptr);
        ShareDialog::install(nullptr);
        OptionCache = {};
        // SetUp does not touch these two flags, so clearing them here is what keeps a share from
        // leaking into the next test.
        blnUploadToDropbox = false;
        blnShareDropboxLink = false;
        DropboxTest::TearDown();
    }

    QStringList starts;
};

TEST_F(KalidoShareTest, ShowGoesToDropboxThenToTwitter)
{
    // With tokens already stored the client needs no sign-in, so the two windows handled below are
    // the only ones expected.
    storeAuthorisedRow();
    std::unique_ptr<clsDropbox> dropbox = makeClient();
    kalidotest::Host host;
    // The host gets a bare pointer: the client is declared before host and package, and so
    // outlives both.
    host.upload = dropbox.get();
    host.rows = {{"https://photos.test/1.jpg", "one"}, {"https://photos.test/2.jpg", "two"}};
    KalidoPackage package(host);

    testsupport::ModalDriver driver;
    driver.onModal([](QWidget *window) { clickZeph(window, "btnYes"); }, "frmShareOnDropbox");
    QString gameFormat;
    driver.onModal(
        [&](QWidget *window) {
            // Read while the dialog is up and kept for the check made after the package call has
            // returned.
            gameFormat = frmShare::GameFormat();
            clickZeph(window, "btnTweet");
            clickZeph(window, "ctButton1");
        },
        "frmShare");
    package.CreateKalidoPackage("Sliding");

    EXPECT_EQ(driver.handledCount(), 2);
    EXPECT_EQ(gameFormat, "Sliding");
    const auto files = fake().files();
    EXPECT_TRUE(files.contains("/Music/Default Music.mp3"));
    QStringList uploaded;
    // The keys are full paths, and only the part after the last slash is compared: "/Music/Default
    // Music.mp3" gives "Default Music.mp3".
    for (auto it = files.keyBegin(); it != files.keyEnd(); ++it)
        uploaded << it->section('/', -1);
    // The client uploads the Dropbox copy under the show file's name.
    uploaded.sort();
    EXPECT_EQ(uploaded, QStringList({"Default Music.mp3", "Sliding.swf", "Sliding.xml", "index.html"}));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (it.key().endsWith("/Sliding.xml")) {
            // The show file is UTF-16, so its bytes are turned into text before the search.
            EXPECT_TRUE(kalidotest::utf16Text(it->bytes).contains(
                "<albumMusic>" + testsupport::DropboxService::publicAppUrl()))
                << "the shared show names its music by its Dropbox link";
        }
    }
    ASSERT_FALSE(opened.filter("/intent/tweet?text=").isEmpty()) << opened.join('\n').toStdString();
    EXPECT_TRUE(starts.isEmpty()) << "a shared show is not started here";
    EXPECT_TRUE(host.calls.contains("hideDropboxPanel"));
}

} // namespace

namespace {

// Yes to "Upload to Dropbox" while Dropbox turns the sign-in down: the user
// hears why, and no link is shared.
TEST_F(KalidoShareTest, DropboxRefusingTheSignInIsTold)
{
    // Each entry breaks one thing only; the end of the loop puts back both the key and the server,
    // whichever was changed.
    const struct {
        const char *name;
        std::function<void()> arrange;
    } refusals[] = {
        {"ConsumerKeyRefused",
            [this] { home.setSetting("Dropbox/ConsumerKey", "unknownkey00000"); }},
        {"RequestTokenRefused",
            [this] {
                server.setFault({}, "/1/oauth/request_token",
                    testsupport::FakeFault::httpStatus(401, "oauth_problem=token_rejected"));
            }},
        {"ServiceDown",
            [this] {
                server.setFault({}, "/1/oauth/request_token",
                    testsupport::FakeFault::httpStatus(503, "<html><body>Service Unavailable</body></html>"));
            }},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        refusal.arrange();
        // The calls pile up over the cases: without this, the message of the first refusal would
        // satisfy the check for the next.
        windows.calls.clear();
        // No authorised row is stored in this test, so the client has to ask for tokens, which is
        // the step each case refuses.
        std::unique_ptr<clsDropbox> dropbox = makeClient();
        kalidotest::Host host;
        host.upload = dropbox.get();
        host.rows = {{"https://photos.test/1.jpg", "one"}};
        KalidoPackage package(host);

        testsupport::ModalDriver driver;
        driver.onModal([](QWidget *window) { clickZeph(window, "btnYes"); }, "frmShareOnDropbox");
        package.CreateKalidoPackage("Sliding");

        EXPECT_EQ(driver.seen(), QStringList({"frmShareOnDropbox"})) << "no share dialog without a link";
        EXPECT_TRUE(windows.calls.contains("message:570:16")) << windows.calls.join(',').toStdString();
        EXPECT_FALSE(windows.calls.contains("done"));
        EXPECT_TRUE(fake().files().isEmpty());
        EXPECT_EQ(dropboxRows(), 0);
        // The checks above do not end the test on failure, so this is reached after each case. A
        // key left wrong would be refused first and hide the fault of the next case.
        home.setSetting("Dropbox/ConsumerKey", testsupport::DropboxService::consumerKey());
        server.clearFaults();
    }
}

} // namespace
