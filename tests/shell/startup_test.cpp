// The start-up: its order, the sign-in it runs when no stored account
// passes the permission check, the offline start, the single instance, the
// registry key, the default media paths and the fatal road of a missing
// database. The probe goes to the fake Graph on loopback; the Facebook
// client is a fake that records what the start-up asks of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>

#include "FakeFacebookClient.h"
#include "ShellWorld.h"
#include "foundation/ErrorLog.h"
#include "foundation/FoundationDialogs.h"
#include "foundation/frmError.h"
#include "platform/Database.h"
#include "shell/frmRunAsAdmin.h"
#include "platform/SingleInstanceLock.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "shell/CollagePalettes.h"
#include "support/EndProgramCatcher.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/fake_services/FakeServicesTest.h"
#include "support/fake_services/GraphRoutes.h"

using Check = FacebookClient::AccountCheck;
using testsupport::ProgramEnded;

namespace {

// Records the fatal-error dialog instead of showing it.
class RecordingLogHost : public ErrorLogHost {
public:
    // Overriding this keeps a fatal error from opening a modal dialog that would block the test;
    // the tests count the records and look for the procedure name in them.
    void showFatalErrorDialog(const QString &record) override { dialogs << record; }
    QStringList dialogs;
};

// Runs the real Main() inside the test process against a temporary home and the fake server. A
// test prepares rows, faults and the client's answers first, calls runMain(), then reads the
// windows, the globals, the database and the list of recorded calls.
class StartupTest : public testsupport::FakeServicesTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        FakeServicesTest::SetUp();
        windows.install();
        FacebookClient::install([this] { return &fb; });
        // The setter hands back the host it replaces, which TearDown puts back before logHost is
        // destroyed with the fixture.
        m_previousLogHost = setErrorLogHost(&logHost);
    }

    void TearDown() override
    {
        // Answers still on their way must not reach the next test.
        shelltest::endServerTalk(server);
        setErrorLogHost(m_previousLogHost);
        shelltest::resetProgramState();
    }

    // Runs the start-up on the installed database; true when it ended the program.
    bool runMain()
    {
        // An ended program arrives here as a ProgramEnded exception, so a test can go on and look
        // at what the start-up left. Other exceptions pass through and fail the test.
        try {
            Main();
        } catch (const ProgramEnded &) {
            return true;
        }
        return false;
    }

    // Each call opens a connection of its own on the home's file, so the helpers work before
    // Main() has connected as well as after it has ended.
    std::unique_ptr<platform::Database> database() { return platform::Database::open(home.databasePath()); }

    qint64 count(const QString &sql)
    {
        const auto db = database();
        const platform::RecordSet rs = db->query(sql);
        // A COUNT query yields a row even for an empty table, so -1 for no row stays distinct from
        // a count of 0.
        return rs.eof() ? -1 : rs.rows().first().first().toLongLong();
    }

    void execute(const QString &sql, const QVariantList &params = {})
    {
        // ASSERT leaves this helper only: a failed statement marks the test as failed, but the
        // calling test runs on.
        ASSERT_TRUE(database()->execute(sql, params));
    }

    // The signed-in account with its token and one friend, and two scratch rows.
    void storeAccountFriendAndScratchRows()
    {
        // The token tells the two rows apart: Ann's marks the signed-in account, while Bob's is
        // empty, so he counts as a friend and survives the removal of a stale account.
        execute(QStringLiteral("INSERT INTO tblFacebook (strFaceBookID, strUserName, strAccessToken) "
                               "VALUES ('100001', 'Ann', 'token'), ('200002', 'Bob', '')"));
        execute(QStringLiteral("INSERT INTO tblTempTray (TrayText) VALUES ('a'), ('b')"));
    }

    // Must stay declared before windows, which is built with a reference to its calls; members are
    // initialised in order of declaration.
    FakeFacebookClient fb;
    // Writes into the client's own list, so that busy windows and account calls form one sequence
    // whose order can be compared.
    shelltest::RecordingWindows windows {fb.calls};
    testsupport::EndProgramCatcher ending;
    RecordingLogHost logHost;

private:
    ErrorLogHost *m_previousLogHost = nullptr;
};

TEST_F(StartupTest, OnlineWithAValidAccountItReachesTheMainWindowAndStartsTheCheck)
{
    storeAccountFriendAndScratchRows();
    fb.accountName = QStringLiteral("Ann");
    ASSERT_FALSE(runMain());

    EXPECT_EQ(strAppTitle, QStringLiteral("Ravo Lumora Deru - Vare - Orvanto"));
    EXPECT_EQ(strDataPath, home.dataRoot());
    EXPECT_EQ(strResourcePath, home.resourcePath());
    EXPECT_TRUE(blnOnline);
    // The value becomes 1 once the probe has been settled; while it is still waiting it is 0.
    EXPECT_EQ(byteConnectionChecked, 1);
    // The account is checked at sign-in time, in the host window's load and
    // before the main window; the busy window stands between the checks.
    EXPECT_EQ(fb.calls,
        QStringList(
            {"busy:Busy", "check", "check", "closeBusy", "busy:Busy", "check", "closeBusy", "closeBusy"}));
    EXPECT_TRUE(fb.refreshCalls.isEmpty());
    // An online start empties the scratch table; the offline tests expect both rows to remain.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTempTray")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook")), 2);

    ASSERT_TRUE(frmMain::isLoaded());
    frmMain &main = frmMain::instance();
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.wbUser->text(), QStringLiteral("Ann"));
    ASSERT_TRUE(frmLoad::isLoaded());
    frmLoad &host = frmLoad::instance();
    EXPECT_TRUE(host.isVisible());
    // The host window is on the screen but takes no input while the main window is in use.
    EXPECT_FALSE(host.isEnabled());
    EXPECT_EQ(host.x(), platform::tw(frmLoad::kLeft));
    EXPECT_TRUE(host.Timer1->isActive());
    EXPECT_EQ(host.Timer1->interval(), 5000);
    EXPECT_FALSE(frmSplash::isLoaded());
    // Equal cache keys mean that both icons share the same data. Without a host the left side is
    // 0, and the comparison fails.
    EXPECT_EQ(HostWindow::instance() ? HostWindow::windowIcon().cacheKey() : 0, host.Icon().cacheKey());
    EXPECT_EQ(MainWindow::instance(), &frmMain::mainWindowRole());
    // The probe went to the Graph's "me" without a token.
    ASSERT_FALSE(server.requestsTo(QStringLiteral("/me")).isEmpty());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/me")).first().rawQuery.isEmpty());
}

TEST_F(StartupTest, OfflineItOpensOnTheStoredDataAndShowsTheOfflineState)
{
    storeAccountFriendAndScratchRows();
    // Set before runMain(), since the probe goes out during the start-up itself.
    testsupport::setGraphProbe(server, testsupport::GraphProbe::Refuse);
    ASSERT_FALSE(runMain());

    EXPECT_FALSE(blnOnline);
    // No check, no sign-in, no refresh, and the scratch rows stay.
    EXPECT_FALSE(fb.calls.contains(QStringLiteral("check")));
    EXPECT_FALSE(fb.calls.contains(QStringLiteral("signIn")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTempTray")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook")), 2);
    ASSERT_TRUE(frmMain::isLoaded());
    frmMain &main = frmMain::instance();
    EXPECT_TRUE(main.isVisible());

    // Called directly, so the test need not wait for a timer before the main window shows its
    // offline state.
    frmLoad::instance().CheckInternetConnection();
    EXPECT_FALSE(main.btnInternet.Enabled());
    EXPECT_TRUE(main.picToolTip->isVisible());
    EXPECT_EQ(main.lblTooltip->text(), QStringLiteral("Internet Off"));
}

TEST_F(StartupTest, AProbeThatNeverAnswersCountsAsOfflineOnceItsWaitIsOver)
{
    server.setFault("GET", QStringLiteral("/me"), testsupport::FakeFault::stall());
    const int previous = probeWaitLimit();
    // Shortens the wait from the program's own limit to 300 ms; the stalled request would
    // otherwise hold the test for the full limit.
    setProbeWaitLimit(300);
    const bool ended = runMain();
    // Put back before the assertions: a failing ASSERT returns from the test at once and would
    // leave the short limit to the tests after it.
    setProbeWaitLimit(previous);
    ASSERT_FALSE(ended);
    EXPECT_FALSE(blnOnline);
    EXPECT_TRUE(frmMain::instance().isVisible());
}

TEST_F(StartupTest, ASplashGoneWhileTheProbeStillWaitsLeavesTheBusyWindowOnTheScreen)
{
    storeAccountFriendAndScratchRows();
    // Two seconds leave ample time for the poll below to find the splash and click it before the
    // answer comes.
    server.setFault("GET", QStringLiteral("/me"), testsupport::FakeFault::delay(2000));
    bool waiting = false;
    QStringList shownMeanwhile;
    // Once the splash is up and the probe has gone out, the user clicks the splash away.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Both conditions are needed: a splash to click and a probe that has reached the server.
        // Asking isLoaded() also keeps instance() below from making a splash of its own.
        if (!frmSplash::isLoaded() || server.requestsTo(QStringLiteral("/me")).isEmpty())
            return;
        // Stopped before the click, so that events handled during the click cannot bring the timer
        // back in here.
        poll.stop();
        QTest::mouseClick(&frmSplash::instance(), Qt::LeftButton, {}, QPoint(platform::tw(5000), platform::tw(3000)));
        // Noted right after the click: 0 proves that the probe was still open when the splash went
        // away.
        waiting = byteConnectionChecked == 0;
        shownMeanwhile = fb.calls;
    });
    poll.start();
    ASSERT_FALSE(runMain());
    // Starts as false, so this also fails if the poll never got to click, and the test cannot pass
    // without its scenario.
    ASSERT_TRUE(waiting);
    // One busy window opened and no closeBusy: closing the splash did not take the busy window
    // with it.
    EXPECT_EQ(shownMeanwhile, QStringList({"busy:Busy"}));
    EXPECT_TRUE(blnOnline);
    EXPECT_TRUE(frmMain::instance().isVisible());
}

TEST_F(StartupTest, AFirstProbeThatAnswersAfterItsWaitDoesNotEndAStartThatSignedNobodyIn)
{
    fb.check = Check::NoAccount;
    // With a wait of 200 ms and an answer after 600 ms, the start-up first counts as offline,
    // passes over the sign-in and goes on; the answer comes about 400 ms later.
    server.setFault("GET", QStringLiteral("/me"), testsupport::FakeFault::delay(600));
    const int previous = probeWaitLimit();
    setProbeWaitLimit(200);
    // The late answer turns the program online after the sign-in step was passed over.
    bool answeredLate = false;
    // The installed source serves as a hook. Main() asks it for a collage maker after the sign-in
    // step, and the start-up is held there, for at most five seconds, until the late answer has
    // set blnOnline. Returning null means there is no maker.
    CollageMaker::install([&]() -> CollageMaker * {
        answeredLate = QTest::qWaitFor([] { return blnOnline; }, 5000);
        return nullptr;
    });
    const bool ended = runMain();
    setProbeWaitLimit(previous);
    // Without the late answer the expectations below would hold for a plain offline start and
    // prove nothing.
    ASSERT_TRUE(answeredLate);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(fb.calls.contains(QStringLiteral("signIn")));
    EXPECT_TRUE(frmMain::isLoaded() && frmMain::instance().isVisible());
}

TEST_F(StartupTest, AnAccountThatFailsTheCheckIsReplacedByASignInWhoseFriendsAreFetchedOnce)
{
    storeAccountFriendAndScratchRows();
    // The refresh at load is asked for: the host window's load must still skip it.
    execute(QStringLiteral("UPDATE tblOption SET StartupBool = -1"));
    // One answer for each check in turn: Refused for the stored account, NoAccount when the host
    // window loads during the sign-in, Granted before the main window. They are the three "check"
    // entries in the expected calls.
    fb.checks = {Check::Refused, Check::NoAccount, Check::Granted};
    QStringList rowsAtSignIn;
    // Runs in place of the sign-in window, so the rows read here are those left at that moment:
    // Ann's must already be gone.
    fb.onSignIn = [&] {
        const platform::RecordSet rows
            = database()->query(QStringLiteral("SELECT strFaceBookID FROM tblFacebook"));
        for (const auto &row : rows.rows())
            rowsAtSignIn << row.first().toString();
        // The sign-in window takes its icon from the host window, whose first use loads it.
        HostWindow::windowIcon();
        // Added after the icon was fetched, so the check made by the host window's load falls
        // between "signIn" and "signedIn" in the list.
        fb.calls << QStringLiteral("signedIn");
    };
    QStringList captionDuringRefresh;
    // The caption and the meter are read during the refresh, because the progress window is
    // unloaded before the start-up ends.
    fb.onRefresh = [&] {
        EXPECT_EQ(fb.caller, static_cast<ProgressHost *>(&frmProgressBar::instance()));
        captionDuringRefresh << frmProgressBar::ProgressBarCaption();
        const platform::ctMeter *meter = frmProgressBar::instance().pbr1;
        captionDuringRefresh << QString::number(meter->Value()) + "/" + QString::number(meter->MaxValue());
    };
    ASSERT_FALSE(runMain());

    EXPECT_EQ(rowsAtSignIn, QStringList({"200002"}));
    EXPECT_EQ(fb.calls,
        QStringList({"busy:Busy", "check", "closeBusy", "signIn", "check", "signedIn", "refresh", "busy:Busy",
            "check", "closeBusy", "closeBusy"}));
    // One refresh in all, although StartupBool asks for another: the host window's load must leave
    // the fetching to the sign-in.
    ASSERT_EQ(fb.refreshCalls.size(), 1);
    // Not asynchronous: the friends are in place before the start-up goes on to the main window.
    EXPECT_FALSE(fb.refreshCalls.first().async);
    EXPECT_TRUE(fb.refreshCalls.first().replaceStored);
    EXPECT_EQ(captionDuringRefresh, QStringList({"Updating Friends/Pages - Please do be patient.", "5/100"}));
    EXPECT_FALSE(frmProgressBar::isLoaded());
    EXPECT_TRUE(frmMain::instance().isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTempTray")), 0);
}

TEST_F(StartupTest, AStaleAccountThatCannotBeDeletedIsLoggedInsteadOfSigningInBesideIt)
{
    storeAccountFriendAndScratchRows();
    // The trigger aborts any DELETE on the table, so removing the refused account fails while
    // reading it still works.
    execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON tblFacebook "
                           "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    fb.check = Check::Refused;
    EXPECT_TRUE(runMain());
    EXPECT_FALSE(fb.calls.contains(QStringLiteral("signIn")));
    // Exactly one record, naming Main: the failure is reported once and the sign-in is not
    // reached.
    ASSERT_EQ(logHost.dialogs.size(), 1);
    EXPECT_TRUE(logHost.dialogs.first().contains(QStringLiteral("Procedure: Main")));
    EXPECT_FALSE(frmMain::isLoaded());
}

TEST_F(StartupTest, APermissionCheckThatCannotReachTheServiceKeepsTheAccountAndStartsOffline)
{
    storeAccountFriendAndScratchRows();
    // Unlike Refused, this says nothing about the account itself, so the stored token must not be
    // thrown away.
    fb.check = Check::Unreachable;
    ASSERT_FALSE(runMain());

    EXPECT_FALSE(fb.calls.contains(QStringLiteral("signIn")));
    // The probe did succeed here; it is the unreachable permission check that turns the program
    // offline.
    EXPECT_FALSE(blnOnline);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblFacebook WHERE strAccessToken <> ''")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTempTray")), 2);
    EXPECT_TRUE(frmMain::instance().isVisible());
}

TEST_F(StartupTest, AnAccountThatFailsTheLastCheckEndsTheProgramBeforeTheMainWindow)
{
    storeAccountFriendAndScratchRows();
    // Two checks pass and the third refuses. At that point the program ends instead of offering
    // another sign-in.
    fb.checks = {Check::Granted, Check::Granted, Check::Refused};
    EXPECT_TRUE(runMain());
    EXPECT_FALSE(frmMain::isLoaded());
    // Both scratch rows are still there, which places the clearing of the table after the last
    // check.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tblTempTray")), 2);
}

TEST_F(StartupTest, ASecondInstanceIsToldTheProgramIsAlreadyOpenAndEnds)
{
    // The test plays the first instance by holding the lock on the same data root; it must live
    // until Main() has tried for it.
    platform::SingleInstanceLock first(home.dataRoot());
    ASSERT_TRUE(first.tryLock());
    installFoundationWindows();
    testsupport::ModalDriver driver;
    QString text;
    QString title;
    driver.onModal([&](QWidget *window) {
        // The texts are copied before OK is clicked, because the click closes the box.
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            text = box->text();
            title = box->windowTitle();
        }
        testsupport::ModalDriver::click(testsupport::ModalDriver::findButton(window, QStringLiteral("OK")));
    });
    EXPECT_TRUE(runMain());
    EXPECT_EQ(text,
        QStringLiteral("Ravo Lumora Deru - Orvanto is already open. Please access it from the Task Bar."));
    EXPECT_EQ(title, QStringLiteral("Ravo Lumora Deru - Vare - Orvanto"));
    EXPECT_FALSE(frmSplash::isLoaded());
    // The lock comes before the splash and the probe, so a second instance leaves no trace of
    // either.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/me")).isEmpty());
}

// Running without the lock would let a second instance write the same
// database: a lock file that cannot be made ends the start, saying why.
TEST_F(StartupTest, ALockFileThatCannotBeMadeEndsTheStartWithAMessage)
{
    // A file where the data root's folder should be: nothing can be made in it.
    QString root = home.dataRoot();
    // The data root ends in a slash, and a path such as "data/" names a folder; without it the
    // path can name the file that is to stand in the way.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    // The folder has to go first, since a file cannot be created under the name of an existing
    // folder.
    ASSERT_TRUE(QDir(root).removeRecursively());
    QFile inTheWay(root);
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    installFoundationWindows();
    testsupport::ModalDriver driver;
    QString text;
    driver.onModal([&](QWidget *window) {
        if (auto *box = qobject_cast<QMessageBox *>(window))
            text = box->text();
        testsupport::ModalDriver::click(testsupport::ModalDriver::findButton(window, QStringLiteral("OK")));
    });
    EXPECT_TRUE(runMain());
    // Only the start of the message is fixed here, which leaves room for details after it.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Ravo Lumora cannot start: its lock file could not be created")))
        << text.toStdString();
    EXPECT_FALSE(frmSplash::isLoaded());
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/me")).isEmpty());
}

TEST_F(StartupTest, AMissingDatabaseIsLoggedAndShownAfterTheBusyWindow)
{
    ASSERT_TRUE(QFile::remove(home.databasePath()));
    EXPECT_TRUE(runMain());
    // The busy window opens before the database is tried, and the program ends without closing it.
    EXPECT_EQ(fb.calls, QStringList({"busy:Busy"}));
    ASSERT_EQ(logHost.dialogs.size(), 1);
    EXPECT_TRUE(logHost.dialogs.first().contains(QStringLiteral("Procedure: setConnection")));
    QFile log(home.dataRoot() + QStringLiteral("log/") + ErrorLogFileName(QDate::currentDate()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Procedure: setConnection")));
    // SQLite by default creates a file that does not exist; a missing database must not be
    // replaced by an empty one.
    EXPECT_FALSE(QFile::exists(home.databasePath()));
    EXPECT_FALSE(frmMain::isLoaded());
}

TEST_F(StartupTest, TheMimeFilterKeyIsRemovedWithItsSubkeysAndNothingIsShown)
{
    using platform::Registry;
    // Two levels below the filter key, with C beside A: removal has to go down through the subkeys
    // and not stop at the first branch. The text/html key is the neighbour that must survive.
    ASSERT_TRUE(Registry::createKey(
        Registry::Root::ClassesRoot, QStringLiteral("Protocols\\Filter\\text/xml\\A\\B")));
    ASSERT_TRUE(
        Registry::createKey(Registry::Root::ClassesRoot, QStringLiteral("Protocols\\Filter\\text/xml\\C")));
    ASSERT_TRUE(
        Registry::createKey(Registry::Root::ClassesRoot, QStringLiteral("Protocols\\Filter\\text/html")));
    ASSERT_FALSE(runMain());
    EXPECT_FALSE(
        Registry::keyExists(Registry::Root::ClassesRoot, QStringLiteral("Protocols\\Filter\\text/xml")));
    EXPECT_TRUE(
        Registry::keyExists(Registry::Root::ClassesRoot, QStringLiteral("Protocols\\Filter\\text/html")));
    EXPECT_TRUE(frmMain::instance().isVisible());
}

TEST(StartupDeathTest, AMimeFilterKeyThatCannotBeDeletedShowsTheNoticeWhoseCloseEndsTheProgram)
{
    // The child needs its own home, as there is no fixture. The key is created before the registry
    // is made read-only, so its deletion fails. No catcher is installed, so closing the notice
    // really exits with 0; 8 means a wrong window and 9 that Main() returned.
    EXPECT_EXIT(
        {
            testsupport::TestHome home;
            using platform::Registry;
            Registry::createKey(
                Registry::Root::ClassesRoot, QStringLiteral("Protocols\\Filter\\text/xml\\Sub"));
            Registry::setReadOnlyForTesting(true);
            testsupport::ModalDriver driver;
            driver.onModal([](QWidget *window) {
                auto *notice = qobject_cast<frmRunAsAdmin *>(window);
                // The cast gives null for another window, and the chain then stops before the
                // registry is asked. The notice must come while the key exists and before any
                // splash.
                const bool up = notice
                    && Registry::keyExists(
                        Registry::Root::ClassesRoot, QStringLiteral("Protocols\\Filter\\text/xml"))
                    && !frmSplash::isLoaded();
                // The parent matches this line on the child's stderr, so an exit with 0 that never
                // showed the notice does not pass.
                std::fprintf(stderr, up ? "notice up, key still there\n" : "unexpected window\n");
                if (!up)
                    std::_Exit(8);
                shelltest::press(notice->btnNo);
            });
            Main();
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(0), "notice up, key still there");
}

TEST(StartupDeathTest, AMissingDatabaseEndsTheProgramWhenTheFatalDialogCloses)
{
    // Here the real windows are installed in place of the recording host, so the fatal dialog
    // opens and its Close button has to end the process. As above, 8 stands for a wrong window and
    // 9 for a return from Main().
    EXPECT_EXIT(
        {
            testsupport::TestHome home;
            testsupport::FakeServer server;
            testsupport::pointServicesAt(home, server);
            QFile::remove(home.databasePath());
            installFoundationWindows();
            testsupport::ModalDriver driver;
            driver.onModal([](QWidget *window) {
                auto *dialog = qobject_cast<frmError *>(window);
                std::fprintf(stderr, dialog ? "fatal dialog\n" : "unexpected window\n");
                if (!dialog)
                    std::_Exit(8);
                testsupport::ModalDriver::click(
                    testsupport::ModalDriver::findButton(window, QStringLiteral("Close")));
            });
            Main();
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(0), "fatal dialog");
}

// The "<Default" placeholders of the options row, rewritten to the shipped
// media; any other value stays.
struct MediaCase {
    const char *name;
    // Written to both the image and the music column; a default QVariant stores NULL.
    QVariant stored;
    bool rewritten;
    friend void PrintTo(const MediaCase &c, std::ostream *os) { *os << c.name; }
};

// Takes the parameter interface and not TestWithParam, which would bring in a second
// ::testing::Test base beside the one from StartupTest.
class DefaultMediaTest : public StartupTest, public ::testing::WithParamInterface<MediaCase> { };

TEST_P(DefaultMediaTest, OnlyAPlaceholderBecomesTheShippedFile)
{
    const MediaCase &c = GetParam();
    execute(QStringLiteral("UPDATE tblOption SET strKLDefaultImageFile = ?, strKLDefaultMusicFile = ?"),
        {c.stored, c.stored});
    ASSERT_FALSE(runMain());
    const auto db = database();
    const platform::RecordSet row
        = db->query(QStringLiteral("SELECT strKLDefaultImageFile, strKLDefaultMusicFile FROM tblOption"));
    ASSERT_FALSE(row.eof());
    if (c.rewritten) {
        EXPECT_EQ(
            row.text(QStringLiteral("strKLDefaultImageFile")), home.resourcePath() + "Default Theme.jpg");
        EXPECT_EQ(row.text(QStringLiteral("strKLDefaultMusicFile")),
            home.resourcePath() + "Music/Default Music.mp3");
    } else {
        for (const QString& column :
            {QStringLiteral("strKLDefaultImageFile"), QStringLiteral("strKLDefaultMusicFile")}) {
            // Compared apart from the text, because a NULL and an empty string read the same as
            // text; a missing value must not turn into an empty one.
            EXPECT_EQ(row.field(column).isNull(), c.stored.isNull()) << column.toStdString();
            EXPECT_EQ(row.text(column), c.stored.toString()) << column.toStdString();
        }
    }
    // The main window caches what start-up left.
    EXPECT_EQ(OptionCache.strKLDefaultImageFile, row.text(QStringLiteral("strKLDefaultImageFile")));
}

// The cases fix the rule: "<Default" counts anywhere in the value, so "x<Default" is rewritten,
// and its case matters, so "<default Theme>" stays.
INSTANTIATE_TEST_SUITE_P(Shell, DefaultMediaTest,
    ::testing::Values(MediaCase {"ShippedPlaceholder", QStringLiteral("<Default Theme>"), true},
        MediaCase {"PlaceholderInsideText", QStringLiteral("x<Default"), true},
        MediaCase {"OtherCase", QStringLiteral("<default Theme>"), false},
        MediaCase {"UsersOwnFile", QStringLiteral("/home/ann/beach.jpg"), false},
        MediaCase {"Missing", QVariant(), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StartupTest, TheCollageMakerGetsItsStartValues)
{
    // Each setter appends its name and value to one list, which checks the order of the calls
    // along with the values. Colours are written in hexadecimal without padding, so 0xC0C0C0
    // appears as "c0c0c0" and 0 as "0".
    struct RecordingMaker : CollageMaker {
        void IsUploadFacebook(bool v) override { values << QStringLiteral("upload:%1").arg(v); }
        void IsSetWallpaper(bool v) override { values << QStringLiteral("wallpaper:%1").arg(v); }
        void IsSaveToDesktop(bool v) override { values << QStringLiteral("desktop:%1").arg(v); }
        void Caption(const QString &v) override { values << QStringLiteral("caption:") + v; }
        void TextColor(qint32 v) override { values << QStringLiteral("text:%1").arg(v, 0, 16); }
        void CanvasColor(qint32 v) override { values << QStringLiteral("canvas:%1").arg(v, 0, 16); }
        void PhotoBackColor(qint32 v) override { values << QStringLiteral("photo:%1").arg(v, 0, 16); }
        void BorderColor(qint32 v) override { values << QStringLiteral("border:%1").arg(v, 0, 16); }
        QStringList values;
    } maker;
    CollageMaker::install([&] { return &maker; });
    // Set to true first, so finding it false afterwards shows that the start-up cleared it.
    blnRememberCollage = true;
    ASSERT_FALSE(runMain());
    EXPECT_EQ(objCollageMaker, &maker);
    EXPECT_EQ(maker.values,
        QStringList({"upload:1", "wallpaper:0", "desktop:0", "caption:", "text:ffffff", "canvas:0",
            "photo:404040", "border:c0c0c0"}));
    EXPECT_FALSE(blnRememberCollage);
}

TEST_F(StartupTest, WithoutACollageSubsystemThereIsNoCollageMaker)
{
    ASSERT_FALSE(runMain());
    // No source was installed, so the pointer stays null and the start-up still has to finish.
    EXPECT_EQ(objCollageMaker, nullptr);
    // The palettes are ready for it all the same.
    EXPECT_EQ(CollagePalettes.strVividColors.size(), 8);
}

} // namespace
