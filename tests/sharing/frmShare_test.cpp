// The share dialog against the fake Dropbox, Facebook and shortener, with a fake Skype.
#include "DropboxFixture.h"
#include "FakeSkype.h"
#include "support/ServiceFaults.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include "album_browser/ShareDialog.h"
#include "album_browser/UploadService.h"
#include "facebook/clsFacebook.h"
#include "foundation/TimeStamp.h"
#include "foundation/ctlUnicodeTextBox.h"
#include "foundation/ctlUnicodeCombo.h"
#include "platform/DefaultInstance.h"
#include "platform/HttpRequest.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "sharing/PicturePreview.h"
#include "sharing/frmShare.h"
#include "sharing/frmSkype.h"
#include "support/Screenshots.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/ShortenerRoutes.h"

using sharingtest::clickZeph;
using testsupport::ModalDriver;

namespace {

// Already a web address, so a request carrying it needs no Dropbox upload to have something to
// share.
const QString kLink = "https://dl.dropbox.example/u/4242/Ravo-16Dec2013-104512AM/index.html";

// Clicks through the share dialog and checks what reaches the fake services, which addresses get
// opened and which notices the user is told. SetUp adds the real form and an upload service to the
// Dropbox fixture, and showShare runs a test's clicks inside the modal dialog. A request with a
// picture has to be uploaded to get a link for Twitter, LinkedIn or Skype, while one with a link
// shares that link. Results gather in opened, windows.calls and the fake server for the whole
// test, so loops clear or compare them between rounds.
class ShareTest : public sharingtest::DropboxTest {
protected:
    void SetUp() override
    {
        DropboxTest::SetUp();
        testsupport::facebook(server).useSmallDataSet();
        // Installs a maker, not an object: each call gives a new clsDropbox that belongs to the
        // caller.
        UploadService::install([] { return std::make_unique<clsDropbox>(); });
        ShareDialog::install(&frmShare::run);
        OptionCache = {};
    }
    void TearDown() override
    {
        ShareDialog::install(nullptr);
        UploadService::install(nullptr);
        facebook.reset();
        OptionCache = {};
        frmShare::GameFormat({});
        frmShare::FileName({});
        // The form holds this pointer in static state, beyond the life of a dialog. It may still
        // name the client that facebook.reset() has just freed, so it must not stay set.
        frmShare::oFacebook(nullptr);
        DropboxTest::TearDown();
    }

    // Stores the demo account's row, with its token in protected form, and only then makes the
    // client. The fixture owns the client; the returned pointer is good until the next call or
    // TearDown.
    clsFacebook *signedInFacebook()
    {
        const auto account = testsupport::FacebookAccount::demo();
        EXPECT_TRUE(objConnection->execute(
            "INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, strAccessToken, AccountType, IsFriend) "
            "VALUES (?, ?, ?, ?, 'user', 0)",
            {account.id, account.name, account.name,
                platform::SecretProtector::protect(testsupport::FacebookService::demoToken()).value()}));
        facebook = std::make_unique<clsFacebook>();
        return facebook.get();
    }

    // Writes a small one-colour JPEG under a fixed name, so a second call in the same test
    // overwrites the first. The upload checks look for this file name in the Dropbox folder.
    QString collagePicture()
    {
        QImage image(120, 90, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        const QString path = home.path() + "/FacebookUpload.jpg";
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    // Makes Skype look installed with a two-byte stub program and the registry value that names
    // it. Messages go to the FakeSkypeInstalled object a test creates, not to this stub.
    void installSkype()
    {
        const QString program = home.path() + "/Skype.exe";
        writeFile("Skype.exe", "MZ");
        platform::Registry::writeString(platform::Registry::Root::CurrentUser, "Software\\Skype\\Phone", "SkypePath", program);
    }

    // Shows the dialog and runs `act` on it.
    void showShare(const ShareRequest &request, const std::function<void(frmShare &)> &act)
    {
        ModalDriver driver;
        // The name keeps the driver to the share dialog; a modal window opened from it, such as
        // Skype's, has to be answered by the test. `act` must end with the dialog closed, usually
        // through ctButton1, or show does not return.
        driver.onModal([&](QWidget *window) { act(*static_cast<frmShare *>(window)); }, "frmShare");
        ShareDialog::show(request);
        EXPECT_EQ(driver.handledCount(), 1);
        EXPECT_FALSE(frmShare::isLoaded());
    }

    std::unique_ptr<clsFacebook> facebook;
};

} // namespace

TEST_F(ShareTest, TwitterAndLinkedInAddressesCarryTheShortLinkAndTheMessageEncoded)
{
    const QString shortLink = "https%3A%2F%2Fshort.example%2F" + testsupport::fakeShortLink(kLink).section('/', -1);
    // The separator before the message is written %20-%20, while spaces inside the message become
    // + and a real plus becomes %2B. An empty message brings no separator. Other characters go out
    // as their UTF-8 bytes, four of them for the emoji.
    const struct {
        QString message;
        QString encoded;
    } cases[] = {
        {"", ""},
        {"a & b # c + d", "%20-%20a+%26+b+%23+c+%2B+d"},
        {QString::fromUtf8("مرحبا"), "%20-%20%D9%85%D8%B1%D8%AD%D8%A8%D8%A7"},
        {QString::fromUtf8("hi 😀"), "%20-%20hi+%F0%9F%98%80"},
    };
    for (const auto &c : cases) {
        opened.clear();
        showShare({"GALLERY", kLink, {}, nullptr, nullptr}, [&](frmShare &form) {
            form.txtStatus->setText(c.message);
            clickZeph(&form, "btnTweet");
            clickZeph(&form, "btnLinkedIn");
            clickZeph(&form, "ctButton1");
        });
        ASSERT_EQ(opened.size(), 2) << c.message.toStdString();
        EXPECT_EQ(opened[0], server.baseUrl() + "/intent/tweet?text=" + shortLink + c.encoded);
        // The summary gets the same text as the tweet, separator included; with an empty message
        // the parameter stays, with nothing after the equals sign.
        EXPECT_EQ(opened[1], server.baseUrl() + "/shareArticle?mini=true&url=" + shortLink + "&summary=" + c.encoded);
    }
    EXPECT_EQ(frmShare::ShareLink(), "") << "emptied at every close";
}

// Makes three shares in one showing. The tweet uploads the collage, Skype reuses that link, and
// the click on Label2 drops it, so LinkedIn uploads again: two folders in all.
TEST_F(ShareTest, CollageIsUploadedOnceAndAgainAfterRefreshPreview)
{
    storeAuthorisedRow();
    installSkype();
    sharingtest::FakeSkypeInstalled skype;
    skype.world->contacts = {{"Zoe", "", "zoe.z", 1}};
    OptionCache.blnShareDropbox = true;
    const QString picture = collagePicture();
    // Each dated folder a second later than the one before.
    QDateTime clock = QDateTime::currentDateTime();
    // Folder names carry the time to the second, so two quick uploads could otherwise get the same
    // name and the comparison of the two folders would fail.
    setTimeStampClock([&clock] { return clock = clock.addSecs(1); });

    // Skype's window is answered from the event loop: Send with nobody chosen.
    QTimer skypeAnswer;
    skypeAnswer.setInterval(20);
    // The btnSkype click does not return while Skype's window is open, so the answer has to come
    // from a timer. It waits for a filled list, because cmdSend is meant to be pressed only once
    // the contacts are there.
    QObject::connect(&skypeAnswer, &QTimer::timeout, [&] {
        frmSkype *form = platform::DefaultInstance<frmSkype>::ifLoaded();
        if (form && form->isVisible() && form->ctlUnicodeCombo1->ListCount() > 0)
            clickZeph(form, "cmdSend");
    });
    skypeAnswer.start();

    bool skypeEnabled = false;
    bool indexAfterTwitter = true;
    showShare({"COLLAGE", {}, picture, nullptr, nullptr}, [&](frmShare &form) {
        skypeEnabled = form.btnSkype.Enabled();
        form.txtStatus->setText("look");
        testsupport::shoot(&form, "frmShare-collage.png").save("/tmp/i20-frmShare-collage.png");
        clickZeph(&form, "btnTweet");
        // Has to be looked at before the next share, since the later LinkedIn upload works with
        // the same local page.
        indexAfterTwitter = QFile::exists(strResourcePath + "index.html");
        clickZeph(&form, "btnSkype");
        // Still one folder after two shares: Skype was given the address the tweet had uploaded.
        EXPECT_EQ(fake().folders().size(), 1);
        QTest::mouseClick(form.Label2, Qt::LeftButton, {}, QPoint(3, 3));
        clickZeph(&form, "btnLinkedIn");
        clickZeph(&form, "ctButton1");
    });
    // The installed clock refers to the local `clock`, so it must be taken out before this test
    // returns.
    setTimeStampClock({});
    EXPECT_TRUE(skypeEnabled);
    EXPECT_FALSE(indexAfterTwitter) << "Twitter deletes the page it uploaded";
    const QStringList folders = fake().folders();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_NE(folders[0], folders[1]);
    const auto files = fake().files();
    EXPECT_TRUE(files.contains(folders[0] + "/FacebookUpload.jpg"));
    const QByteArray page = files.value(folders[0] + "/index.html").bytes;
    EXPECT_TRUE(page.startsWith("\xFF\xFE")) << "written as UTF-16";
    // Skips the two-byte mark and counts 16-bit units: a page of 102 bytes gives (102 - 2) / 2 =
    // 50. The text has to equal the local IndexCollage.html.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(page.constData() + 2), (page.size() - 2) / 2),
        platform::TextFile::read(strResourcePath + "IndexCollage.html").value());
    // One address for Twitter and one for LinkedIn; the Skype share opens none.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].contains("short.example")) << opened[0].toStdString();
    EXPECT_EQ(windows.calls.count("done"), 1) << windows.calls.join(",").toStdString();
    // Skype gets the full Dropbox address, not the short one, and the first folder's, as it was
    // sent before the refresh.
    EXPECT_EQ(frmSkype::Message(), testsupport::DropboxService::publicAppUrl() + folders[0] + "/index.html - look");
}

TEST_F(ShareTest, CollageWithSharingOffSharesNothingAndDeletesThePage)
{
    storeAuthorisedRow();
    // The account is authorised, so it is this option alone that keeps the collage from being
    // uploaded.
    OptionCache.blnShareDropbox = false;
    writeFile("dummy", "");
    // A page must exist beforehand, or its absence at the end would prove nothing about the
    // deletion.
    ASSERT_TRUE(platform::TextFile::write(strResourcePath + "index.html", "old"));
    bool skypeEnabled = true;
    showShare({"COLLAGE", {}, collagePicture(), nullptr, nullptr}, [&](frmShare &form) {
        skypeEnabled = form.btnSkype.Enabled();
        clickZeph(&form, "btnTweet");
        clickZeph(&form, "ctButton1");
    });
    EXPECT_FALSE(skypeEnabled) << "no Skype on this desktop";
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(fake().folders().isEmpty());
    EXPECT_FALSE(QFile::exists(strResourcePath + "index.html"));
}

TEST_F(ShareTest, FacebookPostIsCutTo255AndDoneOnlyWhenFacebookTookIt)
{
    clsFacebook *client = signedInFacebook();
    showShare({"HTML", kLink, {}, client, nullptr}, [&](frmShare &form) {
        form.txtStatus->setText(QString(300, 'x'));
        clickZeph(&form, "cmdOK");
        // The cut shows in the box itself, not only in the post: 300 characters typed, 255 left.
        EXPECT_EQ(form.txtStatus->Text().size(), 255);
        testsupport::facebook(server).refuseRights();
        clickZeph(&form, "cmdOK");
        clickZeph(&form, "ctButton1");
    });
    const auto posts = testsupport::facebook(server).feedPosts();
    // The fake lists the refused attempt as well, which is why two posts stand against a single
    // "done".
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].message, QString(255, 'x'));
    EXPECT_EQ(posts[0].link, kLink);
    EXPECT_EQ(windows.calls, QStringList({"done", "message:602:16"}));
}

TEST_F(ShareTest, LinkShareIsCompactAndCollageShowsItsPreview)
{
    int linkHeight = 0;
    bool previewShown = true;
    bool clipShown = false;
    showShare({"memory", kLink, {}, nullptr, nullptr}, [&](frmShare &form) {
        linkHeight = form.height();
        previewShown = form.WBPreview->isVisible();
        // Visibility has to be read while the dialog is open. A link share offers the two link
        // buttons and hides the print button; the collage below expects btnClip hidden and the
        // print button shown.
        clipShown = form.btnClip.widget()->isVisible() && form.btnViewLink.widget()->isVisible()
            && !form.cmdPrintOrvanto.widget()->isVisible();
        // Nothing has been typed yet: for this format the dialog fills the box itself.
        EXPECT_EQ(form.txtStatus->Text(),
            "Hi. Take a look at this cool Game created by Ravo Lumora. Get it from https://www.ravolumora.example/");
        testsupport::shoot(&form, "frmShare-link.png").save("/tmp/i20-frmShare-link.png");
        clickZeph(&form, "btnViewLink");
        clickZeph(&form, "ctButton1");
    });
    EXPECT_EQ(linkHeight, platform::tw(4635));
    EXPECT_FALSE(previewShown);
    EXPECT_TRUE(clipShown);
    EXPECT_EQ(opened, QStringList({kLink}));

    opened.clear();
    const QString picture = collagePicture();
    showShare({"COLLAGE", {}, picture, nullptr, nullptr}, [&](frmShare &form) {
        EXPECT_EQ(form.height(), platform::tw(8010));
        EXPECT_TRUE(form.WBPreview->isVisible());
        EXPECT_FALSE(form.WBPreview->picture().isNull());
        EXPECT_EQ(form.WBPreview->toolTip(), "Click to open/edit");
        EXPECT_FALSE(form.btnClip.widget()->isVisible());
        EXPECT_TRUE(form.cmdPrintOrvanto.widget()->isVisible());
        QTest::mouseClick(form.WBPreview, Qt::LeftButton, {}, QPoint(10, 10));
        // Sent to the same spot straight after the single click, so a count of one shows that it
        // adds no second opening.
        QTest::mouseDClick(form.WBPreview, Qt::LeftButton, {}, QPoint(10, 10));
        clickZeph(&form, "ctButton1");
    });
    EXPECT_EQ(opened.size(), 1) << "a click opens the picture's editor, a double-click nothing";
    EXPECT_TRUE(opened.value(0).endsWith("FacebookUpload.jpg"));
}

TEST_F(ShareTest, ViewLinkOpensOnlyWebLinks)
{
    // The link goes through the same button that opens kLink in the test above; here the click
    // must leave `opened` empty.
    showShare({"HTML", "javascript:alert(1)", {}, nullptr, nullptr}, [&](frmShare &form) {
        clickZeph(&form, "btnViewLink");
        clickZeph(&form, "ctButton1");
    });
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ShareTest, CollageOnFacebookIsDoneOnlyOnceFacebookTookThePhoto)
{
    // Divides the HTTP time limits so that faults which stall end soon; a limit of 30 seconds
    // would last one. The setting is static and is put back to 1 at the end.
    platform::HttpRequest::setTimeLimitDivisorForTesting(30);
    clsFacebook *client = signedInFacebook();
    const QString picture = collagePicture();
    struct Case {
        const char *name;
        std::function<void()> arrange;
        const char *told;
    };
    const QList<Case> cases = {
        {"Taken", [] {}, "done"},
        {"RightsRefused", [this] { testsupport::facebook(server).refuseRights(); }, "message:602:16"},
    };
    QList<Case> all = cases;
    // `named` is captured by value because the lambda runs in the later loop, when this loop's
    // reference is gone.
    for (const testsupport::NamedFault &named : testsupport::serviceFaults())
        all.append({named.name, [this, named] { server.setFault("POST", "/me/photos", named.fault); }, "message:602:16"});
    for (const Case &c : all) {
        SCOPED_TRACE(c.name);
        // Refused rights and faults stay on the server until cleared, so the previous case is
        // undone before this one is arranged.
        testsupport::facebook(server).setRefusedRights({});
        server.clearFaults();
        c.arrange();
        windows.calls.clear();
        // The fake's list of uploads grows over all the cases, so the check needs the count from
        // before the showing.
        const qsizetype uploadsBefore = testsupport::facebook(server).uploads().size();
        bool usable = false;
        showShare({"COLLAGE", {}, picture, client, nullptr}, [&](frmShare &form) {
            clickZeph(&form, "cmdOK");
            // Taken after the click has returned and before closing: after a failure, too, the
            // dialog must be enabled again with its loading panel gone.
            usable = form.isEnabled() && form.cmdOK.Enabled() && !form.fraLoading->isVisible();
            clickZeph(&form, "ctButton1");
        });
        EXPECT_TRUE(usable);
        EXPECT_EQ(windows.calls, QStringList({c.told}));
        // Wrapped so that the texts are compared; two const char pointers would be compared by
        // address.
        if (QLatin1String(c.told) == QLatin1String("done")) {
            EXPECT_EQ(testsupport::facebook(server).uploads().size(), uploadsBefore + 1);
        }
    }
    platform::HttpRequest::setTimeLimitDivisorForTesting(1);
}

TEST_F(ShareTest, CollageOnTwitterOrLinkedInTellsADropboxRefusal)
{
    OptionCache.blnShareDropbox = true;
    const QString picture = collagePicture();
    for (const char *button : {"btnTweet", "btnLinkedIn"}) {
        SCOPED_TRACE(button);
        // No authorised row is stored here, so the share has to begin by asking for a request
        // token, and the 503 stops it before any file is sent.
        server.setFault({}, "/1/oauth/request_token", testsupport::FakeFault::httpStatus(503, "down"));
        windows.calls.clear();
        bool usable = false;
        showShare({"COLLAGE", {}, picture, nullptr, nullptr}, [&](frmShare &form) {
            clickZeph(&form, button);
            usable = form.isEnabled() && form.btnTweet.Enabled() && !form.fraLoading->isVisible();
            clickZeph(&form, "ctButton1");
        });
        EXPECT_TRUE(usable);
        EXPECT_EQ(windows.calls, QStringList({"message:570:16"}));
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(fake().files().isEmpty());
    }
}

TEST_F(ShareTest, ACutUploadAnswerGivesNoLinkToShare)
{
    storeAuthorisedRow();
    OptionCache.blnShareDropbox = true;
    const QString picture = collagePicture();
    // The account is authorised, so the upload itself is reached and only its answer breaks off.
    // No address may then be opened, as the page behind it is not known to have arrived.
    server.setFault("PUT", "/1/files_put/sandbox/", testsupport::FakeFault::cutNoLength());
    showShare({"COLLAGE", {}, picture, nullptr, nullptr}, [&](frmShare &form) {
        clickZeph(&form, "btnTweet");
        clickZeph(&form, "ctButton1");
    });
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(windows.calls, QStringList({"message:999:0"}));
}

// Dropbox stalls: the dialog still comes up at once, asking Dropbox nothing
// until a share needs a Dropbox link.
TEST_F(ShareTest, OpeningAsksDropboxNothingWhileItStalls)
{
    storeAuthorisedRow();
    OptionCache.blnShareDropbox = true;
    server.setFault("POST", "/1/account/info", testsupport::FakeFault::delay(60000));
    // Starts at -1 so that a callback that never ran cannot pass for zero requests.
    qsizetype askedWhenShown = -1;
    showShare({"COLLAGE", {}, collagePicture(), nullptr, nullptr}, [&](frmShare &form) {
        askedWhenShown = server.requestsTo("/1/account/info").size();
        clickZeph(&form, "ctButton1");
    });
    EXPECT_EQ(askedWhenShown, 0);
}

// Without Skype its button is disabled, and still reads "Skype".
TEST_F(ShareTest, TheDisabledSkypeButtonStillShowsItsCaption)
{
    bool disabled = false;
    // Starts at 0, below the limit, so the check fails if the caption was never measured.
    double contrast = 0;
    showShare({"memory", kLink, {}, nullptr, nullptr}, [&](frmShare &form) {
        disabled = !form.btnSkype.Enabled();
        contrast = testsupport::captionContrast(form.btnSkype.widget());
        testsupport::shoot(&form, "frmShare-noskype.png");
        clickZeph(&form, "ctButton1");
    });
    EXPECT_TRUE(disabled);
    EXPECT_GE(contrast, 2.5);
}

// The dialog deleted while one of its waits runs: the code
// after the wait must not touch the freed dialog, no window stays open, and
// the user hears only what had already happened.
TEST_F(ShareTest, ClosingWhileAWaitRunsLeavesNoWindow)
{
    clsFacebook *client = signedInFacebook();
    storeAuthorisedRow();
    struct Case {
        const char *name;
        ShareRequest request;
        const char *button;
        std::function<void()> arrange;
        // True once the road is inside the wait the deletion is meant for.
        std::function<bool()> waiting;
        QStringList told;
    };
    // The delays of 3000 and 800 ms keep a request open long enough for a poll every 10 ms to find
    // it under way. The "Done!" case needs no fault, since the notice is followed by a pause of
    // its own. Only that case expects a notice, told before the deletion.
    const QList<Case> cases = {
        {"photo upload to Facebook", {"COLLAGE", {}, collagePicture(), client, nullptr}, "cmdOK",
            [this] { server.setFault("POST", "/me/photos", testsupport::FakeFault::delay(3000)); },
            [this] { return !server.requestsTo("/me/photos").isEmpty(); }, {}},
        {"pause after Done!", {"HTML", kLink, {}, client, nullptr}, "cmdOK", [] {},
            [this] { return windows.calls.contains("done"); }, {"done"}},
        {"Dropbox link for a tweet", {"COLLAGE", {}, collagePicture(), nullptr, nullptr}, "btnTweet",
            [this] {
                OptionCache.blnShareDropbox = true;
                server.setFault("POST", "/1/fileops/create_folder", testsupport::FakeFault::delay(800));
            },
            [this] { return !server.requestsTo("/1/fileops/create_folder").isEmpty(); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearFaults();
        // Comes before arrange, because the tweet case switches sharing on there and the reset
        // would undo it.
        OptionCache = {};
        c.arrange();
        windows.calls.clear();
        opened.clear();
        bool closed = false;
        // Deleted outright, as its owner's unload does, once the road waits:
        // a close alone defers the deletion past most of the waits.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&c, &closed, &poll] {
            if (!c.waiting())
                return;
            // Stopped before the unload, so the dialog is unloaded only once even if events run
            // meanwhile.
            poll.stop();
            closed = true;
            platform::DefaultInstance<frmShare>::unload();
        });
        showShare(c.request, [&](frmShare &form) {
            poll.start();
            // When this returns, `form` may already be freed. Nothing after it may use the
            // reference, which is why the usual ctButton1 click is absent.
            clickZeph(&form, c.button);
            // Still there when the click came back: the deletion has yet to come.
            if (!closed) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 5000));
            }
        });
        EXPECT_TRUE(closed);
        // Carries out deletions that are still queued, so their effects show in this case and not
        // in the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(frmShare::isLoaded());
        EXPECT_EQ(windows.calls, c.told) << windows.texts.join("|").toStdString();
        EXPECT_TRUE(opened.isEmpty()) << "nothing is shared from a dialog that is gone";
    }
}
