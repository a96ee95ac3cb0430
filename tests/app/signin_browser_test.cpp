// The start-up's sign-in through the real sign-in window, against the fake
// Facebook's sign-in pages: a stored account that fails the permission
// check is deleted, the user signs in, and the friends and pages are fetched
// once.
#include "ProgramFixture.h"

#include <QTimer>

#include "facebook/frmAuthBrowser.h"

using apptest::ProgramTest;
using testsupport::FacebookAccount;

namespace {

// Generous: the engine starts its helper processes on first use.
constexpr int kLimitMs = 40000;

TEST_F(ProgramTest, AnAccountThatFailsTheCheckSignsInAgainAndItsListsAreFetchedOnce)
{
    storeSignedInAccount();
    // The refresh at load is asked for; the host window's load must still leave it to the sign-in.
    execute(QStringLiteral("UPDATE tblOption SET StartupBool = -1"));
    execute(QStringLiteral("INSERT INTO tblFacebook (strFaceBookID, strUserName, AccountType, IsFriend) "
                           "VALUES ('999999', 'Gone', 'user', -1)"));
    fb().revokeToken();
    blnAuthBrowserOpen = false;
    strAuthResult.clear();
    // A sign-in window that never finishes fails the test instead of hanging it.
    QObject guard;
    bool windowSeen = false;
    auto *watch = new QTimer(&guard);
    watch->callOnTimeout([&] {
        if (frmAuthBrowser::isLoaded() && frmAuthBrowser::instance().isVisible()) {
            windowSeen = true;
            // The sign-in window found the host window for its icon; that load ran first.
            EXPECT_TRUE(frmLoad::isLoaded());
        }
    });
    watch->start(50);
    QTimer::singleShot(kLimitMs, &guard, [] {
        if (frmAuthBrowser::isLoaded())
            frmAuthBrowser::instance().close();
    });

    ASSERT_FALSE(runMain());

    EXPECT_TRUE(windowSeen);
    EXPECT_EQ(fb().signInRequests().size(), 1);
    EXPECT_FALSE(frmAuthBrowser::isLoaded());
    EXPECT_EQ(friendsQueries(), 1);
    EXPECT_EQ(pagesQueries(), 1);
    // The signed-in account is stored again with the token the sign-in gave.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook WHERE strAccessToken <> ''")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook WHERE AccountType = 'user' "
                                   "AND strAccessToken = ''")),
        fb().friends().size());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook WHERE strFaceBookID = '999999'")), 0);
    EXPECT_TRUE(blnOnline);
    ASSERT_TRUE(frmMain::isLoaded());
    EXPECT_TRUE(frmMain::instance().isVisible());
    EXPECT_EQ(frmMain::instance().wbUser->text(), FacebookAccount::demo().name);
    blnAuthBrowserOpen = false;
    strAuthResult.clear();
}

} // namespace
