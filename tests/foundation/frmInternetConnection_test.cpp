// The Internet-connection notice: OK ends the program only while a visible
// window named frmAuthBrowser exists, and otherwise just closes the notice.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "foundation/AppState.h"
#include "foundation/ModalDialog.h"
#include "foundation/frmInternetConnection.h"
#include "platform/Twips.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"

using platform::tw;

namespace {

// Stands in for the sign-in window, found by its class name.
class frmAuthBrowser : public QWidget {
    Q_OBJECT
};

// btnNo is a container, and the click has to go to the ctButton1 widget inside it. A failed ASSERT
// leaves only this function, not the test that called it.
void clickOk(QWidget *window)
{
    QWidget *ok = window->findChild<QWidget *>(QStringLiteral("btnNo"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(
        ok->findChild<QWidget *>(QStringLiteral("ctButton1")), Qt::LeftButton, {}, QPoint(5, 5));
}

// Shows the notice as the callers do and presses OK; returns when it closed.
void showAndPressOk()
{
    // The driver must be set up before ShowFormModal, which blocks until the notice closes; OK is
    // pressed from inside that call.
    testsupport::ModalDriver driver;
    driver.onModal(clickOk, QStringLiteral("frmInternetConnection"));
    ShowFormModal(frmInternetConnection::instance());
    EXPECT_EQ(driver.handledCount(), 1);
}

class InternetNoticeTest : public ::testing::Test {
protected:
    testsupport::ProgramGlobals globals;
};

TEST_F(InternetNoticeTest, HasTheDesignedLayout)
{
    frmInternetConnection &notice = frmInternetConnection::instance();
    EXPECT_FALSE(notice.loadError());
    EXPECT_EQ(notice.size(), QSize(tw(6000), tw(2205)));
    EXPECT_EQ(notice.lblFormTitle->text(), "Internet Connection Error");
    EXPECT_EQ(notice.lblFormTitle->pos(), QPoint(tw(120), tw(90)));
    EXPECT_EQ(notice.lblmsg1->text(),
        "Error encountered while connecting to the Internet. You can however enjoy Photos on a Local Drive, "
        "or "
        "try again later.");
    EXPECT_EQ(notice.lblmsg1->geometry(), QRect(tw(825), tw(135), tw(4485), tw(840)));
    EXPECT_EQ(notice.btnNo.Caption(), "OK");
    EXPECT_EQ(notice.btnNo.widget()->geometry(), QRect(tw(4785), tw(165), tw(1035), tw(315)));
    // No close button: OK is the only control.
    EXPECT_EQ(notice.findChild<QWidget *>(QStringLiteral("btnClose")), nullptr);
    // The notice is a shared instance, so it is deleted here to let the next test begin with a new
    // one.
    delete &notice;
}

TEST_F(InternetNoticeTest, OkWithoutTheSignInWindowOnlyClosesTheNotice)
{
    // That this call returns at all shows that OK did not end the program.
    showAndPressOk();
    EXPECT_FALSE(frmInternetConnection::isLoaded());
    EXPECT_FALSE(blnModalDialog);
}

TEST_F(InternetNoticeTest, OkWhileTheSignInWindowIsLoadedButHiddenOnlyClosesTheNotice)
{
    // Two windows that are never shown, one matching by object name and one by class name. Neither
    // may count as an open sign-in window.
    QWidget signIn;
    signIn.setObjectName(QStringLiteral("frmAuthBrowser"));
    frmAuthBrowser byClass;
    showAndPressOk();
    EXPECT_FALSE(frmInternetConnection::isLoaded());
}

TEST_F(InternetNoticeTest, AWindowClosedByTheSystemStaysUp)
{
    testsupport::ModalDriver driver;
    bool stillUp = false;
    driver.onModal([&](QWidget *window) {
        QCloseEvent close;
        // The event goes to the native window handle, as a close from the window system would, and
        // not through QWidget::close().
        QCoreApplication::sendEvent(window->windowHandle(), &close);
        stillUp = window->isVisible();
        // The notice has ignored the close, so OK is needed for ShowFormModal to return.
        clickOk(window);
    });
    ShowFormModal(frmInternetConnection::instance());
    EXPECT_TRUE(stillUp);
}

struct SignInName {
    const char *name;
    const char *objectName; // nullptr: found by class name
};

class VisibleSignInWindow : public InternetNoticeTest, public ::testing::WithParamInterface<SignInName> { };

TEST_P(VisibleSignInWindow, OkEndsTheProgram)
{
    // Runs in a child process: exit code 0 must come from pressing OK, while 3 means that the
    // notice merely closed and the program went on.
    EXPECT_EXIT(
        {
            std::unique_ptr<QWidget> signIn;
            if (GetParam().objectName) {
                signIn = std::make_unique<QWidget>();
                signIn->setObjectName(QString::fromLatin1(GetParam().objectName));
            } else {
                // Has no object name, so only the class name in its Qt meta data can match.
                signIn = std::make_unique<frmAuthBrowser>();
            }
            signIn->show();
            showAndPressOk();
            std::_Exit(3); // the notice closed instead
        },
        ::testing::ExitedWithCode(0), "");
}

// The padded name in other letter case must match too, so the comparison ignores case and
// surrounding spaces.
INSTANTIATE_TEST_SUITE_P(InternetNotice, VisibleSignInWindow,
    ::testing::Values(SignInName {"ExactName", "frmAuthBrowser"},
        SignInName {"PaddedOtherCase", "  FRMauthbrowser "}, SignInName {"ClassName", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

#include "frmInternetConnection_test.moc"
