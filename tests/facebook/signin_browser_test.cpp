// The whole sign-in road through the sign-in window, against the fake
// Facebook's OAuth dialog and pages.
#include "FacebookFixture.h"
#include "SignInWindowWait.h"

#include <cstdio>

#include <QFile>
#include <QTimer>
#include <QWebEngineView>

#include "facebook/frmAuthBrowser.h"
#include "foundation/clsToolsOptions.h"
#include "platform/BrowserHost.h"
#include "platform/Settings.h"

using fbtest::FacebookTest;
using testsupport::FacebookAccount;
using testsupport::FacebookSignIn;

namespace {

// Generous: the engine starts its helper processes on first use.
constexpr int kLimitMs = 30000;

// The window and the sign-in talk through two globals, blnAuthBrowserOpen and strAuthResult. Both
// are cleared before and after a test, because a flag left set would make the next sign-in read
// the old result without showing a window.
class BrowserSignInTest : public FacebookTest {
protected:
    void SetUp() override
    {
        FacebookTest::SetUp();
        fb().useSmallDataSet();
        blnAuthBrowserOpen = false;
        strAuthResult.clear();
        // A window that never ends its sign-in fails the test instead of hanging it.
        QTimer::singleShot(kLimitMs, &guard, [] {
            // The window may be gone by the time the limit runs out, so it is looked for before
            // instance() is used.
            if (frmAuthBrowser::isLoaded())
                frmAuthBrowser::instance().close();
        });
    }

    void TearDown() override
    {
        blnAuthBrowserOpen = false;
        strAuthResult.clear();
        FacebookTest::TearDown();
    }

    // To be called before CreateFacebookAccount, which returns when the sign-in is already over.
    void whenLoaded(std::function<void(frmAuthBrowser &)> action)
    {
        whenSignInWindowLoaded(guard, std::move(action));
    }

    // Context object of the limit timer and the load hook. It dies with the test, and Qt then
    // drops the pending shot, so one test's limit cannot close a later test's window.
    QObject guard;
};

struct AccountCase {
    const char *name;
    bool otherAccount;
};

void PrintTo(const AccountCase &c, std::ostream *out)
{
    *out << c.name;
}

class BrowserSignIn : public BrowserSignInTest, public ::testing::WithParamInterface<AccountCase> { };

TEST_P(BrowserSignIn, TheGrantedTokenSignsTheAccountIn)
{
    const FacebookAccount last = FacebookAccount::demo();
    clsToolsOptions().subUpdateFBSignoutID(last.id);
    // The album shows whether local data was emptied: one row stays for the same account, none for
    // another.
    ASSERT_TRUE(objConnection->execute("INSERT INTO tblAlbums (AlbumID, AlbumName) VALUES ('1_2', 'Old')"));
    FacebookAccount account = GetParam().otherAccount ? FacebookAccount::other() : last;
    // A token with characters that travel escaped.
    account.token = account.token + "+/=";
    fb().setAccount(account);

    clsFacebook &client = makeClient();
    EXPECT_TRUE(client.CreateFacebookAccount());

    const QList<testsupport::FacebookSignInRequest> requests = fb().signInRequests();
    // Asserted, since the reads of requests[0] below need an entry.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].clientId, platform::Settings::value("Facebook/AppId"));
    EXPECT_EQ(requests[0].redirectUri,
        platform::Settings::value("Facebook/LoginSuccessBase") + "/connect/login_success.html");
    EXPECT_EQ(requests[0].scope,
        "user_likes,friends_likes,user_photos,friends_photos,user_status,friends_status,user_videos,"
        "friends_videos,read_stream,publish_stream");
    EXPECT_EQ(requests[0].responseType, "token");
    EXPECT_EQ(requests[0].display, "popup");

    EXPECT_FALSE(frmAuthBrowser::isLoaded());
    EXPECT_FALSE(blnAuthBrowserOpen);
    // The added "+/=" must come back unchanged; a "+" decoded a second time would turn into a
    // blank.
    EXPECT_EQ(client.AccessToken(), account.token);
    EXPECT_EQ(client.GetFacebookAuthUserID(), account.id);
    const platform::RecordSet row = objConnection->query(
        "SELECT strAccessToken FROM tblFacebook WHERE strFaceBookID = ?", {account.id});
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_TRUE(platform::SecretProtector::isProtected(row.text("strAccessToken")));
    EXPECT_EQ(platform::SecretProtector::unprotect(row.text("strAccessToken")), account.token);
    EXPECT_EQ(clsToolsOptions().GetFBSignoutID(), account.id);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblAlbums"), GetParam().otherAccount ? 0 : 1);
    EXPECT_TRUE(windows.calls.contains("busy:Busy")) << "the busy window follows the sign-in window";
}

INSTANTIATE_TEST_SUITE_P(Accounts, BrowserSignIn,
    ::testing::Values(AccountCase {"SameAccount", false}, AccountCase {"OtherAccount", true}),
    [](const ::testing::TestParamInfo<AccountCase> &info) { return std::string(info.param.name); });

struct EndingCase {
    const char *name;
    FacebookSignIn mode;
    bool esc;
};

void PrintTo(const EndingCase &c, std::ostream *out)
{
    *out << c.name;
}

class BrowserSignInEnding : public BrowserSignInTest, public ::testing::WithParamInterface<EndingCase> { };

// Without a token held, a sign-in that does not grant one ends the program.
TEST_P(BrowserSignInEnding, EndsTheProgram)
{
    const EndingCase c = GetParam();
    // Runs in the child process of the death test, so what it sets on the fake does not reach the
    // parent.
    auto road = [&] {
        fb().setSignInMode(c.mode);
        if (c.esc) {
            whenLoaded([](frmAuthBrowser &shown) {
                // A child of the window, so the repeated ticks stop when the window is destroyed.
                auto *press = new QTimer(&shown);
                press->callOnTimeout([&shown] {
                    // The focus proxy can still be null while the engine builds its input widget.
                    // That tick does nothing and the next one, 300 ms later, tries again.
                    QWidget *input = shown.AuthBrowser->view()->focusProxy();
                    if (!input)
                        return;
                    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(20, 20));
                    QTest::keyClick(input, Qt::Key_Escape);
                });
                press->start(300);
            });
        }
        clsFacebook &client = makeClient();
        const bool signedIn = client.CreateFacebookAccount();
        std::fprintf(stderr, "sign-in returned %d\n", int(signedIn));
        // Reached when the program did not end by itself. Status 3 cannot be mistaken for the
        // expected 0, and _Exit skips static destructors that could hang or crash.
        std::_Exit(3);
    };
    EXPECT_EXIT(road(), ::testing::ExitedWithCode(0), "");
}

// Esc is the one case with a key press; in the other two the fake's answer alone brings the end.
INSTANTIATE_TEST_SUITE_P(Roads, BrowserSignInEnding,
    ::testing::Values(EndingCase {"FailurePage", FacebookSignIn::Deny, false},
        EndingCase {"AccessRefused", FacebookSignIn::Refuse, false},
        EndingCase {"Esc", FacebookSignIn::Stay, true}),
    [](const ::testing::TestParamInfo<EndingCase> &info) { return std::string(info.param.name); });

} // namespace
