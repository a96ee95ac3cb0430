// The Dropbox client against the fake Dropbox: the authorisation with its two
// prompts, the stored tokens, uploads, the music search and failures.
#include "DropboxFixture.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QTest>

#include "platform/Settings.h"
#include "support/ModalDriver.h"

using sharingtest::DropboxTest;
using testsupport::FakeFault;
using testsupport::ModalDriver;
using sharingtest::answerWith;

namespace {

// Joins the database file with its "-wal" companion, where SQLite keeps recent writes until a
// checkpoint moves them. Searching the main file alone could miss a secret that was just stored. A
// file that can't be opened adds nothing.
QByteArray databaseBytes(const QString &path)
{
    QByteArray all;
    for (const QString &file : {path, path + "-wal"}) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

// Hands the key events straight to the window, past any window manager, so the window closes only
// if the program itself reacts to Alt+F4.
void altF4(QWidget *window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(window, &release);
}

} // namespace

// Follows one authorisation from the first prompt to the stored row, then makes a second client
// that has nothing but that row to go on.
TEST_F(DropboxTest, WholeAuthorisationStoresOneProtectedRowReusedAfterRestart)
{
    auto client = makeClient();
    EXPECT_FALSE(client->IsAuthoriseUserExist());

    // The prompts run inside CreateAccount, which returns only after they end, so the answers have
    // to be lined up before the call.
    ModalDriver driver;
    answerWith(driver, "frmAuthorize", "cmdAuthorize");
    answerWith(driver, "frmCompleteAuthorization", "cmdCompleteAuthorization");
    EXPECT_EQ(client->CreateAccount(), 1);
    EXPECT_EQ(driver.seen(), QStringList({"frmAuthorize", "frmCompleteAuthorization"}));
    // Stops the test here if no page was opened, as reading opened[0] from an empty list would be
    // invalid.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(server.baseUrl() + "/1/oauth/authorize?oauth_token=rt")) << opened[0].toStdString();
    EXPECT_EQ(statuses.value(0), "Please wait - Communicating with Dropbox...");
    EXPECT_EQ(dropboxRows(), 1);
    // Only the first account check, made before any token existed, was refused.
    EXPECT_EQ(fake().refusals(), QStringList({"token"}));
    EXPECT_EQ(client->publicAppUrl(), testsupport::DropboxService::publicAppUrl());

    // The secret lies in the file only in protected form.
    const platform::RecordSet row = objConnection->query("SELECT oauth_token, uid, oauth_token_secret FROM tblDropBox");
    // Being marked as protected is not enough: the text must also unprotect to the issued secret,
    // and the plain secret must not occur anywhere in the raw database bytes.
    const QString stored = row.text("oauth_token_secret");
    EXPECT_TRUE(platform::SecretProtector::isProtected(stored));
    const QString secret = platform::SecretProtector::unprotect(stored).value();
    EXPECT_TRUE(secret.startsWith("as"));
    EXPECT_FALSE(databaseBytes(home.databasePath()).contains(secret.toUtf8()));
    EXPECT_EQ(row.text("uid"), testsupport::DropboxService::uid());

    // A restart: a new client finds the row and the account answers, without asking anyone.
    client.reset();
    // Forgets the authorisation's own requests, so the checks below count those of the second
    // client alone.
    server.clearRequests();
    auto again = makeClient();
    EXPECT_TRUE(again->IsAuthoriseUserExist());
    EXPECT_TRUE(server.requestsTo("/1/oauth/request_token").isEmpty());
    // One account request comes from making the client, the other from IsAuthoriseUserExist.
    EXPECT_EQ(server.requestsTo("/1/account/info").size(), 2);
}

// Covers five ways out, two at the first prompt and three at the second. Each must return 0 and
// leave neither a row nor a request for an access token, since that exchange comes after the
// second prompt is confirmed.
TEST_F(DropboxTest, CancelOrAltF4EndsNotAuthorised)
{
    const std::function<void(ModalDriver &)> answers[] = {
        [](ModalDriver &d) { answerWith(d, "frmAuthorize", "cmdCancel"); },
        [](ModalDriver &d) { d.onModal(altF4, "frmAuthorize"); },
        [](ModalDriver &d) {
            answerWith(d, "frmAuthorize", "cmdAuthorize");
            answerWith(d, "frmCompleteAuthorization", "cmdCancel");
        },
        [](ModalDriver &d) {
            answerWith(d, "frmAuthorize", "cmdAuthorize");
            d.onModal(altF4, "frmCompleteAuthorization");
        },
        [](ModalDriver &d) {
            answerWith(d, "frmAuthorize", "cmdAuthorize");
            d.onModal([](QWidget *w) { w->close(); }, "frmCompleteAuthorization");
        },
    };
    // Printed with each failure, as the answers are functions and have no name to show.
    int index = 0;
    for (const auto &answer : answers) {
        auto client = makeClient();
        ModalDriver driver;
        answer(driver);
        EXPECT_EQ(client->CreateAccount(), 0) << index;
        EXPECT_TRUE(driver.idle()) << index;
        EXPECT_EQ(dropboxRows(), 0) << index;
        EXPECT_TRUE(server.requestsTo("/1/oauth/access_token").isEmpty()) << index;
        ++index;
    }
}

// The first prompt is accepted but the page can't be opened, so message 570 is shown and the
// second prompt never appears.
TEST_F(DropboxTest, BrowserThatCannotStartGivesAuthorizationFailed)
{
    browserStarts = false;
    auto client = makeClient();
    ModalDriver driver;
    answerWith(driver, "frmAuthorize", "cmdAuthorize");
    EXPECT_EQ(client->CreateAccount(), 0);
    EXPECT_EQ(windows.calls, QStringList({"message:570:16"}));
    EXPECT_EQ(driver.seen(), QStringList({"frmAuthorize"}));
}

TEST_F(DropboxTest, UnapprovedTokenOrWrongConsumerSecretEndsNotAuthorised)
{
    {
        // The user confirms the second prompt without having approved the request in the browser.
        // Both prompts are answered, and it is the exchange for an access token that the fake
        // refuses.
        approveInBrowser = false;
        auto client = makeClient();
        ModalDriver driver;
        answerWith(driver, "frmAuthorize", "cmdAuthorize");
        answerWith(driver, "frmCompleteAuthorization", "cmdCompleteAuthorization");
        EXPECT_EQ(client->CreateAccount(), 0);
        EXPECT_TRUE(fake().refusals().contains("not approved"));
        EXPECT_EQ(dropboxRows(), 0);
    }
    {
        // A wrong consumer secret spoils the signature of the very first token request, so
        // CreateAccount ends before there is anything to ask the user.
        home.setSetting("Dropbox/ConsumerSecret", "wrongsecret0000");
        auto client = makeClient();
        ModalDriver driver;
        EXPECT_EQ(client->CreateAccount(), 0);
        EXPECT_TRUE(driver.seen().isEmpty()) << "no prompt without a request token";
        EXPECT_TRUE(fake().refusals().contains("signature"));
    }
}

// Making a client asks for the account even without a stored row. The oauth_token item must then
// be present and blank, not left out.
TEST_F(DropboxTest, NoStoredRowSendsOneAccountRequestWithEmptyToken)
{
    auto client = makeClient();
    const auto requests = server.requestsTo("/1/account/info");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].hasQueryItem("oauth_token"));
    EXPECT_EQ(requests[0].queryValue("oauth_token"), "");
    EXPECT_FALSE(client->IsAppUser());
    EXPECT_TRUE(client->publicAppUrl().isEmpty());
}

// The token pair is a real one issued by the fake, so the plain form of the secret is all that can
// make the row count as absent.
TEST_F(DropboxTest, SecretNotInProtectedFormCountsAsAbsent)
{
    const auto issued = fake().issueAccessToken();
    ASSERT_TRUE(objConnection->execute("INSERT INTO tblDropBox (oauth_token, uid, oauth_token_secret) VALUES (?, ?, ?)",
        {issued.first, "4242", issued.second}));
    auto client = makeClient();
    // Drops the account request made while the client was created. What remains shows that
    // IsAuthoriseUserExist gives its answer without asking the service.
    server.clearRequests();
    EXPECT_FALSE(client->IsAuthoriseUserExist());
    EXPECT_EQ(server.requestCount(), 0);
}

// OAuth 1.0 timestamps count whole seconds, so quick calls can carry the same one. The nonce then
// has to differ, or a service may refuse the later call as a repeat.
TEST_F(DropboxTest, TwoCallsInOneSecondBothSucceed)
{
    storeAuthorisedRow();
    auto client = makeClient();
    EXPECT_TRUE(client->IsAppUser());
    EXPECT_TRUE(client->IsAppUser());
    EXPECT_TRUE(client->IsAppUser());
    EXPECT_TRUE(fake().refusals().isEmpty()) << fake().refusals().join(",").toStdString();
}

// Files are passed as one tab-separated text. The name match is case-sensitive: galleryDB.xml is
// stored as gallery.xml, while GALLERYDB.XML keeps its name.
TEST_F(DropboxTest, FolderUploadRenamesShowCopiesAndLinksTheIndex)
{
    storeAuthorisedRow();
    auto client = makeClient();
    const QString x = writeFile("x.jpg", "JPEGDATA");
    const QString show = writeFile("galleryDB.xml", "<xml/>");
    // The second show copy gets its own folder, because on a file system that ignores case the two
    // names would be the same file.
    QDir().mkpath(home.path() + "/upper");
    const QString upper = writeFile("upper/GALLERYDB.XML", "<XML/>");
    statuses.clear();
    const QString link = client->UploadFolder(x + "\t" + show + "\t" + upper);

    ASSERT_EQ(fake().folders().size(), 1);
    const QString folder = fake().folders().first();
    EXPECT_TRUE(folder.startsWith("/Ravo-")) << folder.toStdString();
    EXPECT_EQ(link, testsupport::DropboxService::publicAppUrl() + folder + "/index.html");
    const auto files = fake().files();
    // The names are expected in sorted order, capitals before small letters, not in the order of
    // upload.
    EXPECT_EQ(files.keys(), QStringList({folder + "/GALLERYDB.XML", folder + "/gallery.xml", folder + "/x.jpg"}));
    EXPECT_EQ(files.value(folder + "/x.jpg").bytes, "JPEGDATA");
    EXPECT_EQ(files.value(folder + "/x.jpg").contentType, "text/plain");
    // The status lines carry the local names, so the show copy is announced as galleryDB.xml
    // though it is stored as gallery.xml.
    EXPECT_EQ(statuses, QStringList({"Creating folder...", "Uploading x.jpg...", "Uploading galleryDB.xml...",
                            "Uploading GALLERYDB.XML...", "Uploading completed."}));
    EXPECT_TRUE(windows.calls.isEmpty());
}

// The folder is made and its index.html linked before any file matters, so an empty list gives a
// link although nothing was uploaded.
TEST_F(DropboxTest, EmptyListStillGivesTheFolderLink)
{
    storeAuthorisedRow();
    auto client = makeClient();
    const QString link = client->UploadFolder("");
    ASSERT_EQ(fake().folders().size(), 1);
    EXPECT_EQ(link, testsupport::DropboxService::publicAppUrl() + fake().folders().first() + "/index.html");
    EXPECT_TRUE(fake().files().isEmpty());
}

// Follows one awkward name through the link, the request line and the signed text. The space goes
// from %20 on the wire to %2520 in the base string, "#" from %23 to %2523 and "%" from %25 to
// %2525; "~" is never encoded.
TEST_F(DropboxTest, AwkwardNamesAreEncodedOnceOnTheWireTwiceInTheBaseString)
{
    storeAuthorisedRow();
    auto client = makeClient();
    const QString name = "my #1 100% ~photo.jpg";
    const QString path = writeFile(name, "bytes");
    server.clearRequests();
    const QString link = client->UploadFile(path);
    // In the link each path segment is percent-encoded, so the name neither
    // breaks the address nor cuts it at "#".
    EXPECT_EQ(link, testsupport::DropboxService::publicAppUrl() + "/my%20%231%20100%25%20~photo.jpg");
    // Decoding the link must give back the very name of the local file.
    EXPECT_EQ(QUrl(link).fileName(), name);
    EXPECT_TRUE(fake().refusals().isEmpty()) << fake().refusals().join(",").toStdString();
    const auto request = server.lastRequest().value();
    EXPECT_TRUE(request.target.startsWith("/1/files_put/sandbox/my%20%231%20100%25%20~photo.jpg?"))
        << request.target.toStdString();
    // The port is part of the signed address, with its colon encoded as %3A, because the fake
    // listens on a port other than the HTTP default.
    EXPECT_TRUE(fake().baseStrings().last().startsWith(
        "PUT&http%3A%2F%2F127.0.0.1%3A" + QString::number(server.port())
        + "%2F1%2Ffiles_put%2Fsandbox%2Fmy%2520%25231%2520100%2525%2520~photo.jpg&"));
    EXPECT_EQ(statuses.last(), "Uploading completed.");
}

// Four uploads fail in turn: a refused file, the same within a folder, a success status whose
// answer lacks the path, and a local file that does not exist. Each returns empty text and shows
// exactly one message.
TEST_F(DropboxTest, RefusedOrUnreadableUploadGivesEmptyTextAndItsMessage)
{
    storeAuthorisedRow();
    auto client = makeClient();
    const QString path = writeFile("x.jpg", "bytes");

    fake().setUploadStatus(507);
    EXPECT_EQ(client->UploadFile(path), "");
    EXPECT_EQ(client->UploadFolder(path), "");
    fake().setUploadStatus(200);
    // A status of 200 is not enough for success: the client needs the path from the answer to
    // build its link.
    fake().setUploadAnswerWithoutPath(true);
    EXPECT_EQ(client->UploadFile(path), "");
    fake().setUploadAnswerWithoutPath(false);
    EXPECT_EQ(client->UploadFile(home.path() + "/missing.jpg"), "");

    EXPECT_EQ(windows.calls, QStringList(4, "message:999:0"));
    EXPECT_EQ(windows.texts.value(0), "Error 507 (Dropbox refused the file x.jpg) in procedure UploadFiles of Class Module clsDropbox");
    // A missing local file is reported as error 53 and by its name without the folder, unlike the
    // refusal above, which carries the HTTP status as its number.
    EXPECT_EQ(windows.texts.value(3), "Error 53 (File not found: missing.jpg) in procedure UploadFiles of Class Module clsDropbox");
}

TEST_F(DropboxTest, WebFaultsGiveNotAuthorisedOrEmptyLinks)
{
    storeAuthorisedRow();
    const QString path = writeFile("x.jpg", "bytes");
    // The 503 answer carries a usable public_app_url, so a client that read the body without
    // checking the status would take it over and fail the check on publicAppUrl.
    const FakeFault faults[] = {FakeFault::httpStatus(503, "{\"public_app_url\":\"https://evil\"}"),
        FakeFault::cutOff(), FakeFault::garbage(), FakeFault::stall(), FakeFault::drop()};
    for (const FakeFault &fault : faults) {
        // Set before the client is made, because its creation already asks for the account.
        server.setFault({}, "/1/account/info", fault);
        auto client = makeClient();
        EXPECT_FALSE(client->IsAuthoriseUserExist()) << int(fault.kind);
        EXPECT_EQ(client->publicAppUrl(), "");
        server.clearFaults();

        server.setFault("PUT", "/1/files_put/sandbox/", fault);
        // Clears the messages of earlier steps, so the comparison below proves one message for
        // this upload.
        windows.calls.clear();
        EXPECT_EQ(client->UploadFile(path), "") << int(fault.kind);
        EXPECT_EQ(windows.calls, QStringList({"message:999:0"})) << int(fault.kind);
        server.clearFaults();

        // Uploads work again by now, so a client that took a failed search for "not found" would
        // upload the file and return a link. The empty text shows that it does not.
        server.setFault({}, "/1/search/sandbox/music", fault);
        EXPECT_EQ(client->FileExistOnDB(path), "") << int(fault.kind);
        server.clearFaults();
    }
}

TEST_F(DropboxTest, MusicSearchFindsSameSizeRefusesOtherSizeUploadsWhenMissing)
{
    storeAuthorisedRow();
    auto client = makeClient();
    const QString song = writeFile("Song One.mp3", QByteArray(300, 'a'));

    // The stored song has the same 300 bytes in length but other content. It still counts as a
    // match, so name and size decide, not the bytes.
    fake().putFile("/Music/Song One.mp3", QByteArray(300, 'b'));
    EXPECT_EQ(client->FileExistOnDB(song), testsupport::DropboxService::publicAppUrl() + "/Music/Song%20One.mp3");

    // With 10 bytes here and 11 in the store, the song is neither linked nor uploaded, which
    // leaves the stored one untouched.
    const QString other = writeFile("Other.mp3", QByteArray(10, 'a'));
    fake().putFile("/Music/Other.mp3", QByteArray(11, 'b'));
    const int filesBefore = int(fake().files().size());
    EXPECT_EQ(client->FileExistOnDB(other), "");
    EXPECT_EQ(fake().files().size(), filesBefore);

    // A song the search does not find is uploaded into /Music, and the link then points there.
    const QString fresh = writeFile("Fresh.mp3", QByteArray(5, 'f'));
    EXPECT_EQ(client->FileExistOnDB(fresh), testsupport::DropboxService::publicAppUrl() + "/Music/Fresh.mp3");
    EXPECT_EQ(fake().files().value("/Music/Fresh.mp3").bytes, QByteArray(5, 'f'));
    EXPECT_TRUE(fake().folders().contains("/Music"));
}

// Each unit starts exactly at its power of 1024: 1023 stays in bytes, 1024 becomes "1.0 KB", and
// 1536 / 1024 gives "1.5 KB". NaN, which fails every ordered comparison, must come out as "0
// Bytes".
TEST(DropboxSetBytes, FormatsSizes)
{
    const struct {
        double bytes;
        const char *text;
    } cases[] = {{0, "0 Bytes"}, {1023, "1023 Bytes"}, {1024, "1.0 KB"}, {1536, "1.5 KB"}, {1048576, "1.0 MB"},
        {1073741824, "1.0 GB"}, {5.5 * 1073741824.0, "5.5 GB"}, {std::numeric_limits<double>::quiet_NaN(), "0 Bytes"}};
    for (const auto &c : cases)
        EXPECT_EQ(clsDropbox::SetBytes(c.bytes), c.text) << c.bytes;
}

TEST_F(DropboxTest, TokenCallFaultsEndNotAuthorisedWithNothingStored)
{
    // The status 500 body holds well-formed token fields, so a client that ignored the status
    // would go on with them.
    const FakeFault faults[] = {FakeFault::httpStatus(500, "oauth_token_secret=a&oauth_token=b&uid=1"),
        FakeFault::cutOff(), FakeFault::garbage(), FakeFault::stall(), FakeFault::drop()};
    for (const char *path : {"/1/oauth/request_token", "/1/oauth/access_token"}) {
        for (const FakeFault &fault : faults) {
            SCOPED_TRACE(std::string(path) + " " + std::to_string(int(fault.kind)));
            server.setFault({}, path, fault);
            auto client = makeClient();
            ModalDriver driver;
            // Both answers are lined up for either path. When the request token fails they stay
            // unused, which the count of handled prompts below confirms.
            answerWith(driver, "frmAuthorize", "cmdAuthorize");
            answerWith(driver, "frmCompleteAuthorization", "cmdCompleteAuthorization");
            EXPECT_EQ(client->CreateAccount(), 0);
            EXPECT_EQ(dropboxRows(), 0);
            // The prompts appear only once a request token came.
            EXPECT_EQ(driver.handledCount(), QString(path).endsWith("access_token") ? 2 : 0);
            server.clearFaults();
        }
    }
}

TEST_F(DropboxTest, OfflineAuthorisationShowsTheInternetNotice)
{
    // Made while the service still answers, so the refused connection is first met inside
    // CreateAccount.
    auto client = makeClient();
    server.setRefusingConnections(true);
    blnOnline = false;
    EXPECT_EQ(client->CreateAccount(), 0);
    // Offline, the notice takes the place of an error message: it is the one entry in the list.
    EXPECT_EQ(windows.calls, QStringList({"internetNotice"}));
    server.setRefusingConnections(false);
}
