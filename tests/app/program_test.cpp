// The program put together as main() does it, started against the fake
// services: the online and offline starts, the permission check that cannot
// reach the service, the start-up refresh that replaces the stored lists
// only once the new ones have come, and sign-out.
#include "ProgramFixture.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <QDir>
#include <QDirIterator>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTimer>

#include "facebook/clsFacebook.h"
#include "foundation/clsToolsOptions.h"
#include "platform/HttpRequest.h"
#include "shell/frmSettings.h"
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
    // Read through a connection of the test's own: the program closed its database before it ended.
    EXPECT_EQ(column(QStringLiteral("SELECT strFBSignoutID FROM tblOption")),
        QStringList {FacebookAccount::demo().id});
}

} // namespace

namespace {

// Answers every message box of a sign-out (Yes where asked, else OK) and
// notes the windows shown; the settings window is noted and closed.
void answerSignOut(testsupport::ModalDriver &driver, QStringList &texts, int *settingsShown = nullptr)
{
    for (int i = 0; i < 6; ++i) {
        driver.onModal([&texts, settingsShown](QWidget *window) {
            if (auto *box = qobject_cast<QMessageBox *>(window)) {
                texts << box->text();
                QWidget *yes = testsupport::ModalDriver::findButton(box, QStringLiteral("Yes"));
                testsupport::ModalDriver::click(
                    yes ? yes : testsupport::ModalDriver::findButton(box, QStringLiteral("OK")));
                return;
            }
            if (settingsShown && window->inherits("frmSettings"))
                ++*settingsShown;
            window->close();
        });
    }
}

// Every file under the data root that holds `bytes`.
QStringList filesHolding(const QString &root, const QByteArray &bytes)
{
    QStringList holding;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes))
            holding << path;
    }
    return holding;
}

} // namespace

TEST_F(ProgramTest, AfterSignOutNoFileUnderTheDataRootHoldsTheProtectedToken)
{
    storeSignedInAccount();
    const QByteArray stored = column(QStringLiteral("SELECT strAccessToken FROM tblFacebook")).value(0).toUtf8();
    ASSERT_TRUE(stored.startsWith("rlp1:"));
    // The part that is the token's own, not the common prefix.
    const QByteArray tokenBytes = stored.mid(5, 24);
    ASSERT_FALSE(runMain());
    shelltest::waitForPendingRequests();
    ASSERT_FALSE(filesHolding(home.dataRoot(), tokenBytes).isEmpty()) << "the search finds the stored token";

    testsupport::ModalDriver driver;
    QStringList texts;
    answerSignOut(driver, texts);
    EXPECT_THROW(frmMain::instance().btnSignOut_Click(), testsupport::ProgramEnded);

    EXPECT_EQ(objConnection, nullptr) << "the database is closed before the end";
    EXPECT_EQ(filesHolding(home.dataRoot(), tokenBytes), QStringList());
    EXPECT_EQ(texts, QStringList {QStringLiteral("Are you sure you want to Log Out?")});
}

TEST_F(ProgramTest, AnUnconfirmedRevocationIsToldAndTheLocalSignOutStillHappens)
{
    storeSignedInAccount();
    ASSERT_FALSE(runMain());
    shelltest::waitForPendingRequests();
    server.setFault("DELETE", QStringLiteral("/me/permissions"),
        testsupport::FakeFault::httpStatus(500, "<html>Down for maintenance</html>"));

    testsupport::ModalDriver driver;
    QStringList texts;
    answerSignOut(driver, texts);
    EXPECT_THROW(frmMain::instance().btnSignOut_Click(), testsupport::ProgramEnded);

    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.at(1).startsWith(QStringLiteral("The permissions of Ravo could not be withdrawn at Facebook.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook")), 0);
}

// A click made while the window is frozen on the revocation must not act
// once it is over (it would open the settings in the middle of the exit).
TEST_F(ProgramTest, AClickQueuedDuringAStalledSignOutDoesNotOpenSettingsAfterwards)
{
    storeSignedInAccount();
    ASSERT_FALSE(runMain());
    shelltest::waitForPendingRequests();
    frmMain &main = frmMain::instance();
    QWidget *settingsButton = main.btnSearchSetting.widget()->findChild<QWidget *>(QStringLiteral("ctButton1"));
    ASSERT_NE(settingsButton, nullptr);
    const auto postClick = [settingsButton] {
        const QPointF at(5, 5);
        QCoreApplication::postEvent(settingsButton,
            new QMouseEvent(QEvent::MouseButtonPress, at, settingsButton->mapToGlobal(at), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(settingsButton,
            new QMouseEvent(QEvent::MouseButtonRelease, at, settingsButton->mapToGlobal(at), Qt::LeftButton,
                Qt::NoButton, Qt::NoModifier));
    };

    {
        // Such a click, made while the program listens, opens the settings.
        testsupport::ModalDriver driver;
        QStringList texts;
        int settingsShown = 0;
        answerSignOut(driver, texts, &settingsShown);
        postClick();
        QTRY_COMPARE(settingsShown, 1);
        QTRY_VERIFY(main.btnSearchSetting.Enabled());
    }

    platform::HttpRequest::setTimeoutCap(1500);
    server.setFault("DELETE", QStringLiteral("/me/permissions"), testsupport::FakeFault::stall());
    // The events are made here and only posted from the user's side.
    const QPointF at(5, 5);
    auto *press = new QMouseEvent(QEvent::MouseButtonPress, at, settingsButton->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    auto *release = new QMouseEvent(QEvent::MouseButtonRelease, at, settingsButton->mapToGlobal(at),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    std::atomic_bool stop = false;
    std::atomic_bool posted = false;
    std::thread user([&] {
        // The click goes in while the revocation waits.
        while (!stop && server.requestsTo(QStringLiteral("/me/permissions")).isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (stop)
            return;
        QCoreApplication::postEvent(settingsButton, press);
        QCoreApplication::postEvent(settingsButton, release);
        posted = true;
    });

    testsupport::ModalDriver driver;
    QStringList texts;
    int settingsShown = 0;
    answerSignOut(driver, texts, &settingsShown);
    EXPECT_THROW(main.btnSignOut_Click(), testsupport::ProgramEnded);
    stop = true;
    user.join();
    platform::HttpRequest::setTimeoutCap(0);
    if (!posted) {
        delete press;
        delete release;
    }
    EXPECT_TRUE(posted) << "the click was made during the wait";
    QTest::qWait(100);

    EXPECT_EQ(settingsShown, 0);
    EXPECT_FALSE(frmSettings::isLoaded() && frmSettings::instance().isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook")), 0);
}

// The key store of the stored account does not answer this session: the
// account is locked, not gone.
TEST_F(ProgramTest, AnUnreachableKeyStoreKeepsTheAccountSaysSoAndSignsNobodyIn)
{
    // An account stored while the desktop's Secret Service held the key.
    const QString configFolder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quorvel/RavoLumora");
    ASSERT_TRUE(QDir().mkpath(configFolder));
    QFile choice(configFolder + QStringLiteral("/keystore"));
    ASSERT_TRUE(choice.open(QIODevice::WriteOnly));
    choice.write("secret-service\n");
    choice.close();
    platform::SecretProtector::resetForTesting();
    const QString locked = QStringLiteral("rlp1:") + QString::fromLatin1(QByteArray(44, 'k').toBase64());
    const FacebookAccount account = FacebookAccount::demo();
    execute(QStringLiteral("INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, strAccessToken, "
                           "AccountType, IsFriend) VALUES (?, ?, ?, ?, 'user', 0)"),
        {account.id, account.name, account.name, locked});

    // No session bus in this start (the fixture leaves none).
    testsupport::ModalDriver driver;
    QStringList texts;
    answerSignOut(driver, texts);
    ASSERT_FALSE(runMain());

    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts.first().contains(QStringLiteral("Secret Service"))) << texts.first().toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT strAccessToken FROM tblFacebook WHERE strFaceBookID = '")
                  + account.id + QLatin1Char('\'')),
        QStringList {locked});
    EXPECT_TRUE(fb().signInRequests().isEmpty());
    EXPECT_FALSE(blnOnline);
    EXPECT_TRUE(frmMain::instance().isVisible());
}
