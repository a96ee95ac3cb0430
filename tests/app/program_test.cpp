// The program put together as main() does it, started against the fake
// services: the online and offline starts, the permission check that cannot
// reach the service, the start-up refresh that replaces the stored lists
// only once the new ones have come, and sign-out.
#include "ProgramFixture.h"

#include <QMessageBox>
#include <QTimer>

#include "facebook/clsFacebook.h"
#include "foundation/clsToolsOptions.h"
#include "support/ModalDriver.h"
#include "support/fake_services/GraphRoutes.h"

using apptest::ProgramTest;
using testsupport::FacebookAccount;

namespace {

TEST_F(ProgramTest, OnlineWithAValidAccountTheMainWindowShowsTheAccountAndTheCheckRuns)
{
    storeSignedInAccount();
    execute(QStringLiteral("INSERT INTO tblTempTray (TrayText) VALUES ('a')"));
    ASSERT_FALSE(runMain());

    ASSERT_NE(objFacebook, nullptr);
    ASSERT_NE(programFacebookClient(), nullptr);
    EXPECT_TRUE(blnOnline);
    ASSERT_TRUE(frmMain::isLoaded());
    frmMain &main = frmMain::instance();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.wbUser->text(), FacebookAccount::demo().name);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTempTray")), 0);
    EXPECT_TRUE(frmLoad::instance().Timer1->isActive());
    // The account was checked at sign-in time, in the host window's load and
    // before the main window; no refresh was asked for.
    EXPECT_EQ(permissionQueries(), 3);
    EXPECT_EQ(friendsQueries(), 0);
    EXPECT_EQ(FacebookMainForm::instance()->ctlFriendAlbum(), nullptr);
}

TEST_F(ProgramTest, OfflineTheStoredRowsStayAndTheCheckShowsInternetOff)
{
    storeSignedInAccount();
    execute(QStringLiteral("INSERT INTO tblTempTray (TrayText) VALUES ('a')"));
    testsupport::setGraphProbe(server, testsupport::GraphProbe::Refuse);
    ASSERT_FALSE(runMain());

    EXPECT_FALSE(blnOnline);
    EXPECT_EQ(permissionQueries(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTempTray")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook")), 1);
    frmMain &main = frmMain::instance();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.wbUser->text(), FacebookAccount::demo().name);
    frmLoad::instance().CheckInternetConnection();
    EXPECT_FALSE(main.btnInternet.Enabled());
    EXPECT_EQ(main.lblTooltip->text(), QStringLiteral("Internet Off"));
}

TEST_F(ProgramTest, APermissionCheckThatCannotReachTheServiceKeepsTheAccount)
{
    storeSignedInAccount();
    server.setFault({}, QStringLiteral("/method/fql.query"), testsupport::FakeFault::drop());
    ASSERT_FALSE(runMain());

    EXPECT_FALSE(blnOnline);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook WHERE strFaceBookID = ?"),
                  {FacebookAccount::demo().id}),
        1);
    EXPECT_TRUE(fb().signInRequests().isEmpty());
    EXPECT_TRUE(frmMain::instance().isVisible());
}

// The refresh of the host window's load, asked for with StartupBool.
class StartupRefresh : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        storeSignedInAccount();
        execute(QStringLiteral("UPDATE tblOption SET StartupBool = -1"));
        // A friend who is no longer one.
        execute(QStringLiteral("INSERT INTO tblFacebook (strFaceBookID, strUserName, AccountType, IsFriend) "
                               "VALUES ('999999', 'Gone', 'user', -1)"));
    }
};

TEST_F(StartupRefresh, ReplacesTheStoredFriendsAndPagesOnceTheNewListsHaveCome)
{
    ASSERT_FALSE(runMain());
    EXPECT_EQ(friendsQueries(), 1);
    EXPECT_EQ(pagesQueries(), 1);
    const QStringList friends = column(QStringLiteral(
        "SELECT strFaceBookID FROM tblFacebook WHERE strAccessToken = '' AND AccountType = 'user'"));
    EXPECT_FALSE(friends.contains(QStringLiteral("999999")));
    EXPECT_EQ(friends.size(), fb().friends().size());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook WHERE AccountType = 'page'")),
        fb().pages().size());
    EXPECT_FALSE(frmProgressBar::isLoaded());
    EXPECT_TRUE(frmMain::instance().isVisible());
}

TEST_F(StartupRefresh, ARefreshThatFailsLosesNothing)
{
    // The friends query fails; the permission query is answered.
    fb().setFqlError(1, QStringLiteral("user"));
    ASSERT_FALSE(runMain());
    EXPECT_EQ(friendsQueries(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook WHERE strFaceBookID = '999999'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook WHERE strFaceBookID = ?"),
                  {FacebookAccount::demo().id}),
        1);
    EXPECT_TRUE(frmMain::instance().isVisible());
}

TEST_F(ProgramTest, SignOutRevokesTheTokenEmptiesTheTablesAndRemembersTheAccount)
{
    storeSignedInAccount();
    execute(QStringLiteral("INSERT INTO tblFacebook (strFaceBookID, strUserName) VALUES ('2', 'Friend')"));
    execute(QStringLiteral(
        "INSERT INTO tblDropBox (oauth_token, uid, oauth_token_secret) VALUES ('a', 'b', 'c')"));
    ASSERT_FALSE(runMain());
    shelltest::waitForPendingRequests();

    testsupport::ModalDriver driver;
    QString question;
    driver.onModal([&](QWidget *box) {
        if (auto *message = qobject_cast<QMessageBox *>(box))
            question = message->text();
        testsupport::ModalDriver::click(testsupport::ModalDriver::findButton(box, QStringLiteral("Yes")));
    });
    EXPECT_THROW(frmMain::instance().btnSignOut_Click(), testsupport::ProgramEnded);

    EXPECT_EQ(question, QStringLiteral("Are you sure you want to Log Out?"));
    EXPECT_EQ(fb().revocations(), QStringList({testsupport::FacebookService::demoToken()}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblDropBox")), 0);
    EXPECT_EQ(clsToolsOptions().GetFBSignoutID(), FacebookAccount::demo().id);
}

} // namespace
