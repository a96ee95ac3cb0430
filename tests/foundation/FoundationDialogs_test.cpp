// The windows handed to the logic: a request refused while offline closes the
// real busy window and shows the real Internet notice; the other entry points
// reach their windows; before installation nothing is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "foundation/AppState.h"
#include "foundation/FoundationDialogs.h"
#include "foundation/HostWindow.h"
#include "foundation/clsFBCallback.h"
#include "foundation/frmEditMsgAutoClose.h"
#include "foundation/frmInternetConnection.h"
#include "foundation/frmSck.h"
#include "platform/Twips.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"

using platform::tw;

namespace {

using testsupport::ModalDriver;

// Clicks the inner ctButton1 and not btnNo itself, since the mouse event is sent straight to the
// widget named in the call. Both have to exist in the notice.
void pressOk(QWidget *notice)
{
    QWidget *ok = notice->findChild<QWidget *>(QStringLiteral("btnNo"));
    QTest::mouseClick(
        ok->findChild<QWidget *>(QStringLiteral("ctButton1")), Qt::LeftButton, {}, QPoint(5, 5));
}

// Installs the real windows for each test and removes them afterwards, so tests that need the
// default windows can share the process with these.
class FoundationDialogsTest : public ::testing::Test {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override { installFoundationWindows(); }
    void TearDown() override
    {
        // Goes back to the default windows first, then clears what the tests may have left: the
        // busy window and the message type. Deferred deletions normally wait for an event loop, so
        // they are sent explicitly at the end; otherwise closed windows could live on into the
        // next test.
        FoundationWindows::install(nullptr);
        frmSck::Unload();
        frmEditMsgAutoClose::setMsgType(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The notice is handled while Post() is still running, which is why handledCount() can be checked
// straight after the call without processing events.
TEST_F(FoundationDialogsTest, ARequestRefusedOfflineClosesTheBusyWindowAndShowsTheNotice)
{
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    ASSERT_TRUE(frmSck::isLoaded());
    EXPECT_TRUE(frmSck::instance().isVisible());
    EXPECT_EQ(frmSck::instance().size(), QSize(tw(2520), tw(885)));

    // Set before Post(), because it is this state that makes the request be refused.
    blnOnline = false;
    ModalDriver driver;
    // Starts as true, so that the check below fails if the handler does not run at all.
    bool busyDuringNotice = true;
    // Must be registered before Post(), since the call does not return until the notice is closed.
    // The handler looks at the busy window before pressing the button, which proves that it was
    // closed before the notice appeared and not after.
    driver.onModal(
        [&busyDuringNotice](QWidget *notice) {
            busyDuringNotice = frmSck::isLoaded();
            pressOk(notice);
        },
        QStringLiteral("frmInternetConnection"));
    FBCallbackHolder request = clsFBCallback::create();
    request->CurrentOperation(opFriends);
    // Connected before Post(), as the refusal is signalled during that call.
    QSignalSpy refused(request.get(), &clsFBCallback::Error);
    request->Post(QStringLiteral("http://127.0.0.1:9/me/friends"), QString(), QStringLiteral("GET"),
        QString(), QString(), false);

    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_FALSE(busyDuringNotice);
    EXPECT_EQ(refused.count(), 1);
    EXPECT_FALSE(frmInternetConnection::isLoaded());
}

// Each handler is registered before the call that opens its window, because these calls block
// until the window is gone.
TEST_F(FoundationDialogsTest, MessageBoxAndNoticesReachTheirWindows)
{
    ModalDriver driver;
    QString boxText;
    driver.onModal([&boxText](QWidget *box) {
        boxText = static_cast<QMessageBox *>(box)->text();
        ModalDriver::click(ModalDriver::findButton(box, QStringLiteral("No")));
    });
    QString title;
    // Clicking "No" gives 7. The title goes in empty and comes back filled with the program's
    // name, as the check below confirms.
    EXPECT_EQ(FoundationWindows::instance().funcMessageDisplay(999, 36, title, QStringLiteral("Sure?")), 7);
    EXPECT_EQ(boxText, "Sure?");
    EXPECT_EQ(title, "Ravo");

    driver.observe(QStringLiteral("frmMsgAutoClose"));
    FoundationWindows::instance().showDoneNotice();

    QString completion;
    // This handler just reads the label and presses nothing, so the notice has to close by itself
    // for the call to return.
    driver.onModal([&completion](QWidget *notice) {
        completion = static_cast<frmEditMsgAutoClose *>(notice)->lblLoading->text();
    });
    FoundationWindows::instance().showCompletionNotice(1);

    // Compares names and order together, so an extra window or a swapped one fails as well.
    EXPECT_EQ(driver.seen(), (QStringList {"QMessageBox", "frmMsgAutoClose", "frmEditMsgAutoClose"}));
    EXPECT_EQ(completion, "Activity completed, but with errors.");
}

// A plain TEST and not one of the fixture's, because the fixture would install the real windows
// first.
TEST(FoundationWindowsDefault, ShowsNothingBeforeInstallation)
{
    FoundationWindows::install(nullptr);
    ModalDriver driver;
    driver.observe();
    QString title;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(FoundationWindows::instance().funcMessageDisplay(114, 64, title, QString()), 0);
    EXPECT_EQ(title, "Ravo");
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    FoundationWindows::instance().showDoneNotice();
    FoundationWindows::instance().showCompletionNotice(1);
    FoundationWindows::instance().showInternetNotice();
    // Gives a window that was merely posted for later the chance to appear before the checks. The
    // time limit in turn catches a call that blocked, even if no window was noticed.
    QCoreApplication::processEvents();
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_FALSE(frmSck::isLoaded());
    EXPECT_EQ(driver.handledCount(), 0);
}

// Stands in for the host window.
class FakeHost : public HostWindow {
public:
    // Hands out whatever icon the test has put into the member, so one host can stand for both the
    // case with an icon and the one without.
    QIcon icon() override { return m_icon; }
    QIcon m_icon;
};

TEST(HostWindowIcon, WindowsTakeTheHostsIconElseTheApplications)
{
    QPixmap appPicture(16, 16);
    appPicture.fill(Qt::red);
    const QIcon appIcon(appPicture);
    // The window icon belongs to the whole application, so the old one is kept and put back at the
    // end for the tests that follow.
    const QIcon previousAppIcon = QApplication::windowIcon();
    QApplication::setWindowIcon(appIcon);
    QPixmap hostPicture(16, 16);
    hostPicture.fill(Qt::blue);
    FakeHost host;
    host.m_icon = QIcon(hostPicture);

    HostWindow::install(&host);
    // Copies of a QIcon share their cache key, so equal keys mean the very same icon and no pixels
    // need comparing. The window is unloaded after each check so that the next instance() call
    // builds a new one with the host of that moment.
    EXPECT_EQ(frmSck::instance().windowIcon().cacheKey(), host.m_icon.cacheKey());
    frmSck::Unload();

    // A host without an icon, and no host at all, leave the application's.
    host.m_icon = QIcon();
    EXPECT_EQ(frmSck::instance().windowIcon().cacheKey(), appIcon.cacheKey());
    frmSck::Unload();
    // Also ends the use of `host`, a local object that must not stay installed once this test
    // returns.
    HostWindow::install(nullptr);
    EXPECT_EQ(frmSck::instance().windowIcon().cacheKey(), appIcon.cacheKey());
    frmSck::Unload();
    QApplication::setWindowIcon(previousAppIcon);
}

} // namespace
