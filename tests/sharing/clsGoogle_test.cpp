// The Google Sites client against the fake Google.
#include "DropboxFixture.h"

#include "facebook/frmAuthBrowser.h"
#include "sharing/clsGoogle.h"
#include "support/EndProgramCatcher.h"

namespace {

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value. A
// missing file therefore fails the test by name and yields empty bytes.
QByteArray golden(const char *name)
{
    QFile file(QStringLiteral(RL_TEST_DATA_DIR "/sharing/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Clears the sign-in globals that signIn sets, before the base fixture takes down the rest.
class GoogleTest : public sharingtest::DropboxTest {
protected:
    void TearDown() override
    {
        blnAuthBrowserOpen = false;
        strAuthResult.clear();
        DropboxTest::TearDown();
    }

    // Signs in as if the sign-in window had left the approval page's title.
    void signIn(const QString &pageTitle)
    {
        // With the flag and the title already in place, CreateAccount takes the result as given
        // and needs no web engine. The client is local, so later steps work from the stored row.
        blnAuthBrowserOpen = true;
        strAuthResult = pageTitle;
        clsGoogle client;
        client.CreateAccount();
    }
};

} // namespace

TEST_F(GoogleTest, SignInStoresAProtectedRowAndCreationRenewsIt)
{
    signIn("Success code=4/fakecode");
    platform::RecordSet row = objConnection->query("SELECT * FROM tblGoogle");
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text("strGoogleID"), "1170001");
    EXPECT_EQ(row.text("strFullName"), "Demo Googler");
    EXPECT_EQ(row.text("strUserName"), "Demo Googler");
    EXPECT_EQ(platform::SecretProtector::unprotect(row.text("AccessToken")).value_or(""), "ya29.first");
    EXPECT_EQ(platform::SecretProtector::unprotect(row.text("RefreshToken")).value_or(""), "1/fakerefresh");
    EXPECT_EQ(row.integer("lngExpires"), 3600);

    server.clearRequests();
    // Creation itself renews the token from the stored row. The fake's renewed answer differs from
    // the first in both values, "ya29.renewed" for "ya29.first" and 3599 for 3600, so a stale
    // value would show.
    clsGoogle again;
    EXPECT_TRUE(again.IsAuthoriseUserExist());
    EXPECT_EQ(again.AccessToken(), "ya29.renewed");
    EXPECT_EQ(again.TokenExpiresIn(), 3599);
    const auto refresh = server.requestsTo("/o/oauth2/token");
    // One request in all: after the renewal at creation, neither the check nor the getters send
    // another.
    ASSERT_EQ(refresh.size(), 1);
    // The slash of "1/fakerefresh" must travel as %2F in the form body.
    EXPECT_TRUE(refresh[0].body.startsWith("refresh_token=1%2Ffakerefresh&client_id="));
    EXPECT_EQ(refresh[0].header("GData-Version"), "1.4");
    // The renewed token is also written back, again in protected form, for the next client to
    // find.
    row = objConnection->query("SELECT AccessToken, lngExpires FROM tblGoogle");
    EXPECT_EQ(platform::SecretProtector::unprotect(row.text("AccessToken")).value_or(""), "ya29.renewed");
    EXPECT_TRUE(windows.calls.contains("closeBusy"));
}

TEST_F(GoogleTest, FailedSignInEndsTheProgram)
{
    // Three ways to fail: no title at all, a title that reports an error, and a well-formed title
    // with a code the service does not accept. The program must end each time without storing a
    // row.
    for (const QString &title : {QString(), QString("Denied error=access_denied"), QString("Success code=4/wrong")}) {
        testsupport::EndProgramCatcher catcher;
        EXPECT_THROW(signIn(title), testsupport::ProgramEnded) << title.toStdString();
        EXPECT_EQ(objConnection->query("SELECT COUNT(*) AS n FROM tblGoogle").integer("n"), 0);
    }
}

// The refresh token equals the one a sign-in stores, so its plain form alone rules it out, and no
// renewal is even tried.
TEST_F(GoogleTest, TokensNotInProtectedFormCountAsAbsent)
{
    ASSERT_TRUE(objConnection->execute(
        "INSERT INTO tblGoogle (strGoogleID, AccessToken, RefreshToken) VALUES ('1', 'ya29.plain', '1/fakerefresh')"));
    clsGoogle client;
    EXPECT_FALSE(client.IsAuthoriseUserExist());
    EXPECT_TRUE(server.requestsTo("/o/oauth2/token").isEmpty());
}

// Compares whole request bodies with stored files, so a change in a line break, the order of
// elements or the escaping fails the test.
TEST_F(GoogleTest, PageAndAttachmentBodiesMatchByteForByte)
{
    signIn("Success code=4/fakecode");
    clsGoogle client;
    server.clearRequests();
    // The title holds "&" and "<", which can't stand as they are in XML text.
    EXPECT_EQ(client.CreateFolder("Tom & Jerry <3"), "https://sites.example/feeds/content/site/page/123");
    const auto page = server.lastRequest().value();
    // The slash in the site's name must become %2F, or the service would read it as a further path
    // segment.
    EXPECT_EQ(page.target, "/feeds/content/site/my%20site%2Fx") << "the site name is one path segment";
    EXPECT_EQ(page.header("Content-Type"), "application/atom+xml");
    EXPECT_EQ(page.header("Authorization"), "OAuth ya29.renewed");
    EXPECT_EQ(page.body, golden("google_folder_entry.xml"));

    // The bytes 01 and FF are not readable text: a body passed through a string conversion on its
    // way would come out altered.
    const QString show = writeFile("galleryDB.xml", QByteArray("<x>\x01\xff</x>"));
    server.clearRequests();
    // The result is empty even though the file is attached, so the last request has to prove the
    // upload.
    EXPECT_EQ(client.UploadFolder(show), "");
    const auto requests = server.requests();
    ASSERT_GE(requests.size(), 3);
    const auto attachment = requests.last();
    EXPECT_EQ(attachment.header("Content-Type"), "multipart/related; boundary=END_OF_PART");
    EXPECT_EQ(attachment.body, golden("google_attachment.bin"));
}

TEST_F(GoogleTest, WebFaultsFailTheirRoad)
{
    // The renewal needs a stored row to work from, so a sign-in comes before the faults.
    signIn("Success code=4/fakecode");
    const testsupport::FakeFault faults[] = {testsupport::FakeFault::httpStatus(500, "{\"access_token\":\"x\"}"),
        testsupport::FakeFault::cutOff(), testsupport::FakeFault::garbage(), testsupport::FakeFault::drop()};
    for (const auto &fault : faults) {
        SCOPED_TRACE(int(fault.kind));
        // Renewal: the stored token stays and the creation reports it.
        const QString before = objConnection->query("SELECT AccessToken FROM tblGoogle").text("AccessToken");
        server.setFault({}, "/o/oauth2/token", fault);
        // Leaves room for the creation's message alone, so the exact comparison below also rules
        // out a second one.
        windows.calls.clear();
        {
            clsGoogle client;
            EXPECT_EQ(windows.calls, QStringList({"message:999:0"}));
            EXPECT_EQ(objConnection->query("SELECT AccessToken FROM tblGoogle").text("AccessToken"), before);
        }
        // The client made next must renew without trouble, so that the site feed is the one thing
        // that fails for it.
        server.clearFaults();

        // The site feed: no page is made and nothing is attached.
        clsGoogle client;
        server.setFault({}, "/feeds/site/site", fault);
        server.clearRequests();
        EXPECT_EQ(client.CreateFolder("x"), "");
        EXPECT_EQ(client.UploadFolder(writeFile("a.jpg", "a")), "");
        EXPECT_TRUE(server.requestsTo("/feeds/content/site/my site/x").isEmpty());
        server.clearFaults();

        // The user information: the sign-in fails with its message.
        server.setFault({}, "/oauth2/v1/userinfo", fault);
        windows.calls.clear();
        testsupport::EndProgramCatcher catcher;
        // The token address works again here, so it is the user information that ends the sign-in.
        // Its message carries 16 where the failed renewal carried 0.
        EXPECT_THROW(signIn("Success code=4/fakecode"), testsupport::ProgramEnded);
        EXPECT_TRUE(windows.calls.contains("message:999:16"));
        server.clearFaults();
    }
}
