// Every Dropbox and Google road against every way a service's answer goes
// wrong: the road fails with its own message, and nothing is stored, uploaded
// or linked on the strength of a refused, cut or garbled answer.
#include "DropboxFixture.h"
#include "support/ServiceFaults.h"

#include <tuple>

#include "facebook/frmAuthBrowser.h"
#include "platform/HttpRequest.h"
#include "sharing/clsGoogle.h"
#include "support/EndProgramCatcher.h"

using sharingtest::answerWith;
using testsupport::NamedFault;
using testsupport::FakeFault;
using testsupport::ModalDriver;

namespace {

// Runs each sign-in, upload and search path of the Dropbox and Google clients against each fault
// in testsupport::serviceFaults(). A Road names a fixture method and the message expected from it;
// the parameterised test calls that method with the fault and then checks the messages recorded.
// The method sets the fault at one address and checks what must not have happened: no row stored,
// no link returned, no later request sent. Paths that need a working account sign in before the
// fault is set.
class ServiceFaultTest;

// Holds a pointer to a member of the fixture, which is why the class is declared ahead of it. The
// message is compared whole with what the windows recorded.
struct Road {
    const char *name;
    void (ServiceFaultTest::*run)(const FakeFault &);
    const char *message; // the one message the user is shown
};

// Googletest finds this by argument lookup and prints the road's name in place of the raw bytes of
// the struct.
void PrintTo(const Road &road, std::ostream *out)
{
    *out << road.name;
}

// The road methods are public because the table below takes their addresses from outside the
// class; the helpers they share stay protected.
class ServiceFaultTest : public sharingtest::DropboxTest,
                         public ::testing::WithParamInterface<std::tuple<Road, NamedFault>> {
protected:
    void SetUp() override
    {
        DropboxTest::SetUp();
        // A stalled answer ends at a second, not at the real limits.
        platform::HttpRequest::setTimeLimitDivisorForTesting(30);
        // Divided by the 30 set above, 30000 comes to 1000, the second meant here.
        clsDropbox::setDefaultTimeouts(30000, 30000);
    }

    void TearDown() override
    {
        // The divisor is a process-wide setting; 1 gives later tests the full limits again.
        platform::HttpRequest::setTimeLimitDivisorForTesting(1);
        blnAuthBrowserOpen = false;
        strAuthResult.clear();
        DropboxTest::TearDown();
    }

    // Only registers the answers. A road that fails before a prompt leaves them unused, which
    // dropboxRequestToken checks by a handled count of 0.
    void authoriseBothPrompts(ModalDriver &driver)
    {
        answerWith(driver, "frmAuthorize", "cmdAuthorize");
        answerWith(driver, "frmCompleteAuthorization", "cmdCompleteAuthorization");
    }

    // Plants the result of the browser step in the globals, so that CreateAccount finds a code
    // without a browser window being driven. The client is local: what remains of the sign-in is
    // the stored row, which later clients start from. TearDown clears the globals, also when
    // CreateAccount ends in an exception.
    void googleSignIn()
    {
        blnAuthBrowserOpen = true;
        strAuthResult = QStringLiteral("Success code=4/fakecode");
        clsGoogle client;
        client.CreateAccount();
    }

    qint64 googleRows()
    {
        return objConnection->query(QStringLiteral("SELECT COUNT(*) AS n FROM tblGoogle")).integer("n");
    }

    QString storedGoogleToken()
    {
        return objConnection->query(QStringLiteral("SELECT AccessToken FROM tblGoogle")).text("AccessToken");
    }

    // A signed-in Google client whose status texts are recorded.
    std::unique_ptr<clsGoogle> googleClient()
    {
        // The sign-in uses a client of its own; the one handed out is built afterwards, when the
        // account row is there to be read.
        googleSignIn();
        auto client = std::make_unique<clsGoogle>();
        // The client is also the context object, so the connection ends with it and cannot outlast
        // the fixture's list.
        QObject::connect(client.get(), &clsGoogle::StatusChange, client.get(),
            [this](const QString &status) { statuses << status; });
        return client;
    }

    // The page and its attachments are posted under the same address, so the content type is what
    // tells an attachment from a page.
    bool attachmentSent()
    {
        for (const testsupport::FakeRequest &request : server.requests()) {
            if (request.header("Content-Type").startsWith("multipart/related"))
                return true;
        }
        return false;
    }

public:
    // Fails the first step of the sign-in: CreateAccount gives 0 before an address is opened in
    // the browser.
    void dropboxRequestToken(const FakeFault &fault)
    {
        server.setFault({}, "/1/oauth/request_token", fault);
        auto client = makeClient();
        ModalDriver driver;
        authoriseBothPrompts(driver);
        EXPECT_EQ(client->CreateAccount(), 0);
        EXPECT_EQ(driver.handledCount(), 0) << "no prompt without a request token";
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(dropboxRows(), 0);
    }

    // Fails the exchange after the prompts: the request token is good and the user's consent is
    // given, yet no row may be written.
    void dropboxAccessToken(const FakeFault &fault)
    {
        server.setFault({}, "/1/oauth/access_token", fault);
        auto client = makeClient();
        ModalDriver driver;
        authoriseBothPrompts(driver);
        EXPECT_EQ(client->CreateAccount(), 0);
        EXPECT_EQ(dropboxRows(), 0);
        EXPECT_EQ(client->publicAppUrl(), "");
    }

    // Fails the last step, when the access token has already arrived, so this shows that the row
    // is written only after the account answers.
    void dropboxAccountInfo(const FakeFault &fault)
    {
        server.setFault({}, "/1/account/info", fault);
        auto client = makeClient();
        ModalDriver driver;
        authoriseBothPrompts(driver);
        EXPECT_EQ(client->CreateAccount(), 0);
        // Tokens whose account does not answer are not kept, and no link base is taken.
        EXPECT_EQ(dropboxRows(), 0);
        EXPECT_EQ(client->publicAppUrl(), "");
    }

    // The folder is made before its files are sent, so a refusal here must leave the fake service
    // empty.
    void dropboxFolder(const FakeFault &fault)
    {
        storeAuthorisedRow();
        auto client = makeClient();
        const QString path = writeFile("x.jpg", "bytes");
        server.setFault({}, "/1/fileops/create_folder", fault);
        EXPECT_EQ(client->UploadFolder(path), "");
        EXPECT_TRUE(fake().files().isEmpty());
    }

    void dropboxUpload(const FakeFault &fault)
    {
        storeAuthorisedRow();
        auto client = makeClient();
        const QString path = writeFile("x.jpg", "bytes");
        server.setFault("PUT", "/1/files_put/sandbox/", fault);
        EXPECT_EQ(client->UploadFile(path), "");
    }

    void dropboxFolderUpload(const FakeFault &fault)
    {
        storeAuthorisedRow();
        auto client = makeClient();
        const QString first = writeFile("a.jpg", "bytes");
        const QString second = writeFile("b.jpg", "bytes");
        // The fault is for PUT alone, so creating the folder still works and the failure falls on
        // the first file.
        server.setFault("PUT", "/1/files_put/sandbox/", fault);
        server.clearRequests();
        // UploadFolder takes several files as one string with tabs between the paths.
        EXPECT_EQ(client->UploadFolder(first + "\t" + second), "");
        // The first refusal ends the folder: the second file is not sent.
        for (const testsupport::FakeRequest &request : server.requests())
            EXPECT_FALSE(request.path.endsWith("/b.jpg")) << request.path.toStdString();
    }

    // A failed search must not be taken for "not found", which is the answer that leads to an
    // upload.
    void dropboxMusicSearch(const FakeFault &fault)
    {
        storeAuthorisedRow();
        auto client = makeClient();
        const QString song = writeFile("Song.mp3", QByteArray(30, 's'));
        server.setFault({}, "/1/search/sandbox/music", fault);
        EXPECT_EQ(client->FileExistOnDB(song), "");
        EXPECT_TRUE(fake().files().isEmpty()) << "nothing uploaded on a search that did not answer";
    }

    // The catcher turns the end of the program into a ProgramEnded exception. It has to exist
    // before the sign-in, or the refusal would end the test run itself.
    void googleToken(const FakeFault &fault)
    {
        server.setFault("POST", "/o/oauth2/token", fault);
        testsupport::EndProgramCatcher catcher;
        EXPECT_THROW(googleSignIn(), testsupport::ProgramEnded);
        EXPECT_EQ(googleRows(), 0);
    }

    // Here the token request succeeds and the one after it fails, so a token alone must not be
    // enough to store a row.
    void googleUserInfo(const FakeFault &fault)
    {
        server.setFault({}, "/oauth2/v1/userinfo", fault);
        testsupport::EndProgramCatcher catcher;
        EXPECT_THROW(googleSignIn(), testsupport::ProgramEnded);
        EXPECT_EQ(googleRows(), 0);
    }

    // Signs in while the service is well, then breaks the same token address. Building a second
    // client is enough to start the renewal: the stored token must survive its failure, while the
    // client itself holds an empty one.
    void googleRenewal(const FakeFault &fault)
    {
        googleSignIn();
        windows.calls.clear();
        const QString before = storedGoogleToken();
        server.setFault("POST", "/o/oauth2/token", fault);
        clsGoogle client;
        EXPECT_EQ(storedGoogleToken(), before);
        EXPECT_EQ(client.AccessToken(), "");
    }

    // The site feed is read before anything is created, so without it no request may reach the
    // content address.
    void googleFeed(const FakeFault &fault)
    {
        auto client = googleClient();
        windows.calls.clear();
        server.setFault({}, "/feeds/site/site", fault);
        server.clearRequests();
        EXPECT_EQ(client->UploadFolder(writeFile("a.jpg", "a")), "");
        EXPECT_TRUE(server.requestsTo("/feeds/content/site/my site/x").isEmpty());
    }

    void googlePage(const FakeFault &fault)
    {
        auto client = googleClient();
        windows.calls.clear();
        // The content type limits the fault to the page entry; a multipart attachment to the same
        // address would pass.
        server.setFault("POST", "/feeds/content/site/", "application/atom+xml", fault);
        server.clearRequests();
        EXPECT_EQ(client->UploadFolder(writeFile("a.jpg", "a")), "");
        EXPECT_FALSE(attachmentSent()) << "no attachment without its page";
    }

    void googleAttachment(const FakeFault &fault)
    {
        auto client = googleClient();
        windows.calls.clear();
        // The reverse of googlePage: the page is created, and the first attachment is the request
        // that fails.
        server.setFault("POST", "/feeds/content/site/", "multipart/related", fault);
        server.clearRequests();
        const QString first = writeFile("a.jpg", "a");
        const QString second = writeFile("b.jpg", "b");
        EXPECT_EQ(client->UploadFolder(first + "\t" + second), "");
        // The first refusal ends the upload: the second file is not sent.
        for (const testsupport::FakeRequest &request : server.requests())
            EXPECT_FALSE(request.body.contains("<title>b.jpg</title>"));
    }
};

TEST_P(ServiceFaultTest, FailsWithItsMessageAndActsOnNothing)
{
    const auto &[road, named] = GetParam();
    (this->*road.run)(named.fault);
    // Comparing the whole filtered list demands exactly one message: none, a second one or a
    // different one fails.
    EXPECT_EQ(windows.calls.filter(QStringLiteral("message:")), QStringList({QString::fromLatin1(road.message)}))
        << windows.calls.join(',').toStdString();
    EXPECT_FALSE(windows.calls.contains("done"));
    EXPECT_FALSE(statuses.contains("Uploading completed.")) << statuses.join(',').toStdString();
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
const Road kRoads[] = {
    {"DropboxRequestToken", &ServiceFaultTest::dropboxRequestToken, "message:570:16"},
    {"DropboxAccessToken", &ServiceFaultTest::dropboxAccessToken, "message:570:16"},
    {"DropboxAccountInfo", &ServiceFaultTest::dropboxAccountInfo, "message:570:16"},
    {"DropboxFolder", &ServiceFaultTest::dropboxFolder, "message:999:0"},
    {"DropboxUpload", &ServiceFaultTest::dropboxUpload, "message:999:0"},
    {"DropboxFolderUpload", &ServiceFaultTest::dropboxFolderUpload, "message:999:0"},
    {"DropboxMusicSearch", &ServiceFaultTest::dropboxMusicSearch, "message:999:0"},
    {"GoogleToken", &ServiceFaultTest::googleToken, "message:999:16"},
    {"GoogleUserInfo", &ServiceFaultTest::googleUserInfo, "message:999:16"},
    {"GoogleRenewal", &ServiceFaultTest::googleRenewal, "message:999:0"},
    {"GoogleFeed", &ServiceFaultTest::googleFeed, "message:999:16"},
    {"GooglePage", &ServiceFaultTest::googlePage, "message:999:16"},
    {"GoogleAttachment", &ServiceFaultTest::googleAttachment, "message:999:16"},
};

// Pairs each of the 13 roads with each fault. The name joins both, as in "DropboxUpload_" followed
// by the fault's name, so a single pair can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Roads, ServiceFaultTest,
    ::testing::Combine(::testing::ValuesIn(kRoads), ::testing::ValuesIn(testsupport::serviceFaults())),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace
