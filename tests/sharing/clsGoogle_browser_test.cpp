// The Google sign-in through the sign-in window (offscreen web engine).
#include "DropboxFixture.h"

#include <QTimer>

#include "facebook/frmAuthBrowser.h"
#include "platform/BrowserHost.h"
#include "sharing/clsGoogle.h"
#include "support/EndProgramCatcher.h"

namespace {

// Resets the sign-in globals after each test, since a result left behind could be taken for the
// next test's own.
class GoogleSignInTest : public sharingtest::DropboxTest {
protected:
    void TearDown() override
    {
        blnAuthBrowserOpen = false;
        strAuthResult.clear();
        DropboxTest::TearDown();
    }
};

} // namespace

// No one operates the window here: the fake's approval page ends the sign-in by its title, which
// CreateAccount leaves in strAuthResult with the code inside.
TEST_F(GoogleSignInTest, SignInThroughTheWindowStoresAProtectedRow)
{
    clsGoogle client;
    EXPECT_TRUE(client.CreateAccount());
    EXPECT_EQ(strAuthResult, "Success code=4/fakecode");
    const auto auth = server.requestsTo("/o/oauth2/auth");
    ASSERT_EQ(auth.size(), 1);
    EXPECT_EQ(auth[0].queryValue("redirect_uri"), "urn:ietf:wg:oauth:2.0:oob");
    EXPECT_EQ(auth[0].queryValue("response_type"), "code");
    const platform::RecordSet row = objConnection->query("SELECT * FROM tblGoogle");
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text("strGoogleID"), "1170001");
    EXPECT_TRUE(platform::SecretProtector::isProtected(row.text("AccessToken")));
    EXPECT_TRUE(platform::SecretProtector::isProtected(row.text("RefreshToken")));
}

TEST_F(GoogleSignInTest, ClosedWindowEndsTheProgram)
{
    // Replaces the approval page by one whose title holds no code, so the window stays open until
    // it is closed.
    server.route("GET", "/o/oauth2/auth",
        testsupport::FakeResponse::bytes(200, "<html><head><title>Sign in</title></head><body>Sign in</body></html>",
            "text/html; charset=utf-8"));
    // CreateAccount doesn't return while the window is open, so a timer has to close it from
    // within. It waits for a loaded page, then stops itself before closing, so that the window is
    // closed once.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        frmAuthBrowser *window = frmAuthBrowser::isLoaded() ? &frmAuthBrowser::instance() : nullptr;
        if (window && window->isVisible() && window->AuthBrowser->isComplete() && !window->AuthBrowser->url().isEmpty()) {
            poll.stop();
            window->close();
        }
    });
    poll.start(50);
    testsupport::EndProgramCatcher catcher;
    clsGoogle client;
    EXPECT_THROW(client.CreateAccount(), testsupport::ProgramEnded);
    // The last page title remains as the result. It holds no code, so the program ends and no row
    // is written.
    EXPECT_EQ(strAuthResult, "Sign in");
    EXPECT_EQ(objConnection->query("SELECT COUNT(*) AS n FROM tblGoogle").integer("n"), 0);
}
