// The print-order window driven as a user drives it, against the fake print service.
#include "OrvantoFixture.h"

#include <functional>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include "album_browser/PrintOrderWindow.h"
#include "foundation/FoundationDialogs.h"
#include "foundation/ModalDialog.h"
#include "foundation/clsToolsOptions.h"
#include "platform/Shell.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "sharing/clsOrvanto.h"
#include "sharing/frmOrvanto.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"

using orvantotest::OrvantoTest;
using testsupport::FakeFault;
using testsupport::PrintService;

namespace {

// Drives the print-order window through its own fields and buttons and checks what the user and
// the fake service would see. A test gives the window its files, sets any faults, then calls run,
// which shows the window modally and blocks until it closes; the steps passed in are played from a
// timer inside that modal loop. Addresses the window opens, its status texts and the dialog result
// are collected in the fixture and compared afterwards. Anything visible only while the window is
// up has to be captured within a step or a signal handler.
const QString AuthenticationFailed
    = QStringLiteral("Unable to Authenticate with Orvanto.\r\nPlease check E-mail/Password and try again.");

class PrintOrderTest : public OrvantoTest {
protected:
    // Web addresses are caught here in place of being opened, so a test never starts a browser.
    // Returning true tells the window that the opening worked.
    void SetUp() override
    {
        OrvantoTest::SetUp();
        previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }

    void TearDown() override
    {
        // The handler captures this fixture, so it must be taken out before the fixture goes away.
        platform::Shell::setOpenHandler(previousOpen);
        OrvantoTest::TearDown();
    }

    // The button object wraps a widget, and the part that takes the mouse is the child named
    // ctButton1. A failed ASSERT here leaves this helper, not the calling test.
    static void click(const platform::ZephButton &button)
    {
        QWidget *inner = button.widget()->findChild<QWidget *>(QStringLiteral("ctButton1"));
        ASSERT_NE(inner, nullptr);
        QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Answers the next "Are you sure?" box with that button.
    static void answer(testsupport::ModalDriver &driver, const char *button)
    {
        // Registers the reply in advance. It has to come before the click that opens the box,
        // since the box then holds up the code that opened it.
        driver.onModal(
            [button](QWidget *box) {
                QWidget *found = box->findChild<QWidget *>(QLatin1String(button));
                ASSERT_NE(found, nullptr);
                QTest::mouseClick(
                    found->findChild<QWidget *>(QStringLiteral("ctButton1")), Qt::LeftButton, {}, QPoint(5, 5));
            },
            QStringLiteral("frmMsgBox"));
    }

    static void signIn(frmOrvanto &window, const QString &email, const QString &password)
    {
        window.txtEmailAddress->setText(email);
        window.txtPassword->setText(password);
        click(window.btnOrvantoLogin);
    }

    // Shows the window modally, as its callers do, and runs each step once the
    // window is up and idle; returns when it has closed (or after the limit).
    void run(frmOrvanto &window, QList<std::function<void(frmOrvanto &)>> steps)
    {
        // Well below the 20-second limit further down, so a stalled request ends as a failed order
        // and not as a window forced shut.
        window.orvanto().setTimeLimit(3000);
        QObject::connect(&window.orvanto(), &clsOrvanto::StatusChange, &window,
            [this](const QString &s) { statuses << s; });
        // Owned by the window, so the timer cannot fire into a window that is gone.
        auto *poll = new QTimer(&window);
        // The lambda works on its own copy of the steps and takes them off one by one, which is
        // why it is mutable.
        poll->callOnTimeout([poll, &window, steps]() mutable {
            // While a message box is on top the window is not the active modal widget, so the next
            // step waits until that box has been closed.
            if (!window.isVisible() || QApplication::activeModalWidget() != &window)
                return;
            if (steps.isEmpty()) {
                poll->stop();
                return;
            }
            // Taken off the list before it runs, so a step is not started twice if it lets events
            // through.
            const auto step = steps.takeFirst();
            step(window);
        });
        poll->start(20);
        // The window lives on the test's stack and may be gone when the limit fires. The QPointer
        // is null by then and the late call does nothing.
        QPointer<frmOrvanto> shown(&window);
        QTimer::singleShot(20000, &guard, [shown] {
            if (shown)
                shown->done(QDialog::Rejected);
        });
        // Blocks until the window closes. A window shut by the limit gives Rejected, which the
        // tests expecting Accepted then report.
        closedResult = ShowFormModal(window);
    }

    QString stored() { return clsToolsOptions().funcGetOrvantoEmail(); }

    platform::Shell::OpenHandler previousOpen;
    QStringList opened;
    QStringList statuses;
    // Context for the time limit in run: when the fixture is destroyed, a limit still pending is
    // dropped with it.
    QObject guard;
    // Neither Accepted (1) nor Rejected (0), so a window that was not run cannot pass for a closed
    // one.
    int closedResult = -1;
};

TEST_F(PrintOrderTest, SignInUploadsAndOpensTheCart)
{
    frmOrvanto window;
    window.Addfiles(photos(3));
    // Reads the meter at each status text, which ties the two together: for three files, 0 while
    // connecting and signing in, 1 to 3 as each upload starts, then 4 for the three closing texts.
    QList<int> meterAtStatus;
    QObject::connect(&window.orvanto(), &clsOrvanto::StatusChange, &window,
        [&] { meterAtStatus << window.pbrStatus->Value(); });
    run(window, {[](frmOrvanto &w) { signIn(w, PrintService::demoEmail(), PrintService::demoPassword()); }});

    EXPECT_EQ(closedResult, QDialog::Accepted);
    ASSERT_EQ(service().cartCalls().size(), 1);
    EXPECT_EQ(opened, QStringList {service().cartCalls()[0].autoLoginUrl});
    EXPECT_EQ(service().cartCalls()[0].imageIds, (QStringList {"IMG-1", "IMG-2", "IMG-3"}));
    EXPECT_EQ(windows.calls, QStringList {"done"});
    EXPECT_EQ(stored(), PrintService::demoEmail());
    EXPECT_EQ(service().endedSessions(), QStringList {"SESSION-1"});
    // One unit for signing in and one per file: 1 + 3 = 4.
    EXPECT_EQ(window.pbrStatus->MaxValue(), 4);
    EXPECT_EQ(window.pbrStatus->Value(), 4);
    // Meter 1 once signed in, one more per file handled.
    EXPECT_EQ(meterAtStatus, (QList<int> {0, 0, 1, 2, 3, 4, 4, 4}));
    EXPECT_FALSE(window.Cancel());
    // The window is closed by now, so isVisible would be false whatever the frame's state.
    // isVisibleTo asks whether the frame would show if the window did.
    EXPECT_TRUE(window.fraControls->isVisibleTo(&window));
}

TEST_F(PrintOrderTest, StoredAddressFillsTheFieldAndAWrongPasswordKeepsIt)
{
    // Must be saved before the window is built, because the field is expected to hold it before
    // the window is shown.
    clsToolsOptions().subUpdateOrvantoEmail(QStringLiteral("old@example.com"));
    frmOrvanto window;
    window.Addfiles(photos(1));
    EXPECT_EQ(window.txtEmailAddress->text(), QStringLiteral("old@example.com"));
    EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);

    bool stillOpenAfterRefusal = false;
    QString storedAfterRefusal;
    run(window,
        {[](frmOrvanto &w) { signIn(w, PrintService::demoEmail(), QStringLiteral("wrong")); },
            [&](frmOrvanto &w) {
                // Read inside the second step, after the message has closed but with the window
                // still up. The sign-in controls must be back, the progress bar hidden and the
                // typed password kept for another try.
                stillOpenAfterRefusal = w.isVisible() && w.fraControls->isVisible() && w.fraButtons->isVisible()
                    && !w.fraProgressBar->isVisible() && w.txtPassword->text() == QLatin1String("wrong");
                // A refused sign-in must not replace the stored address; the new one is saved once
                // the service has accepted it.
                storedAfterRefusal = stored();
                signIn(w, PrintService::demoEmail(), PrintService::demoPassword());
            }});

    EXPECT_TRUE(stillOpenAfterRefusal);
    EXPECT_EQ(storedAfterRefusal, QStringLiteral("old@example.com"));
    EXPECT_EQ(windows.calls, (QStringList {"message:999:64:" + AuthenticationFailed, "done"}));
    // value(0) gives an empty string when no title was recorded, so a missing message fails the
    // test without breaking it off.
    EXPECT_EQ(windows.titles.value(0), strAppTitle);
    // The retry began a session of its own; the refused one was left open.
    EXPECT_EQ(service().formCalls(QStringLiteral("BeginPartnerSession")).size(), 2);
    EXPECT_EQ(service().endedSessions(), QStringList {"SESSION-2"});
    EXPECT_EQ(stored(), PrintService::demoEmail());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(PrintOrderTest, CancelDuringTheSecondOfFiveEndsWithoutACart)
{
    frmOrvanto window;
    window.Addfiles(photos(5));
    testsupport::ModalDriver driver;
    QObject::connect(&window.orvanto(), &clsOrvanto::StatusChange, &window, [&](const QString &s) {
        // The first "Are you sure?" is answered No, the second Yes.
        if (s == QLatin1String("Uploading File 1 of 5 ...")) {
            answer(driver, "btnNo");
            // The status arrives from inside the upload, so the click is put off until events are
            // next handled. Clicking at once would open the box within the signal handler.
            QTimer::singleShot(0, &window, [&] { click(window.btnCancel); });
        } else if (s == QLatin1String("Uploading File 2 of 5 ...")) {
            answer(driver, "btnYes");
            QTimer::singleShot(0, &window, [&] { click(window.btnCancel); });
        }
    });
    run(window, {[](frmOrvanto &w) { signIn(w, PrintService::demoEmail(), PrintService::demoPassword()); }});

    EXPECT_EQ(driver.handledCount(), 2);
    // The No during file 1 lets the upload go on; the Yes during file 2 lets that file finish and
    // stops before file 3.
    EXPECT_EQ(service().uploads().size(), 2);
    EXPECT_TRUE(service().cartCalls().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(service().endedSessions(), QStringList {"SESSION-1"});
    // A cancelled order still ends the session, shows the closing notice and closes the window as
    // Accepted; what it leaves out is the cart and the web page.
    EXPECT_EQ(windows.calls, QStringList {"done"});
    EXPECT_FALSE(window.Cancel());
    EXPECT_EQ(closedResult, QDialog::Accepted);
    EXPECT_TRUE(statuses.contains(QStringLiteral("Uploading completed.")));
}

struct OrderFailure {
    const char *name;
    std::function<void(testsupport::FakeServer &, PrintService &)> arrange;
    // Compared as a whole, so a "done" after the failure would fail the test.
    QStringList expectedCalls;
};

void PrintTo(const OrderFailure &c, std::ostream *out)
{
    *out << c.name;
}

class FailedOrder : public PrintOrderTest, public ::testing::WithParamInterface<OrderFailure> { };

TEST_P(FailedOrder, EndsTheSessionAndClosesWithoutCartOrDone)
{
    const OrderFailure c = GetParam();
    // Set before signing in, which still succeeds because the faults touch uploads or the cart and
    // not the session calls.
    c.arrange(server, service());
    frmOrvanto window;
    window.Addfiles(photos(2));
    run(window, {[](frmOrvanto &w) { signIn(w, PrintService::demoEmail(), PrintService::demoPassword()); }});

    EXPECT_EQ(closedResult, QDialog::Accepted);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
    EXPECT_EQ(windows.calls, c.expectedCalls);
    EXPECT_EQ(service().endedSessions(), QStringList {"SESSION-1"});
    // The address is kept although the order failed, since the sign-in itself went through.
    EXPECT_EQ(stored(), PrintService::demoEmail());
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedOrder,
    ::testing::Values(
        OrderFailure {"RefusedUpload",
            [](testsupport::FakeServer &, PrintService &s) { s.refuseFile(QStringLiteral("photo2.jpg")); },
            {"message:603:64"}},
        OrderFailure {"StalledUpload",
            [](testsupport::FakeServer &server, PrintService &) {
                // Ends through the time limit that run sets on the client.
                server.setFault("POST", QStringLiteral("/v3/OrvantoWebService.asmx"), FakeFault::stall());
            },
            {"message:603:64"}},
        OrderFailure {"CartWithoutAddress",
            [](testsupport::FakeServer &, PrintService &s) { s.refuseCart(true); }, {"message:603:64"}},
        OrderFailure {"CartAnswerCutOff",
            [](testsupport::FakeServer &server, PrintService &) {
                server.setFault(
                    "POST", QStringLiteral("/v3/OrvantoWebService.asmx/AddImagesToCart"), FakeFault::cutOff());
            },
            {"message:603:64"}},
        OrderFailure {"UploadAnswerCutAfterRoot",
            [](testsupport::FakeServer &server, PrintService &) {
                server.setFault("POST", QStringLiteral("/v3/OrvantoWebService.asmx"), FakeFault::cutAfterRoot());
            },
            {"message:603:64"}},
        OrderFailure {"UploadAnswerCutWithoutLength",
            [](testsupport::FakeServer &server, PrintService &) {
                server.setFault("POST", QStringLiteral("/v3/OrvantoWebService.asmx"), FakeFault::cutNoLength());
            },
            {"message:603:64"}},
        OrderFailure {"CartAnswerCutWithoutLength",
            [](testsupport::FakeServer &server, PrintService &) {
                server.setFault("POST", QStringLiteral("/v3/OrvantoWebService.asmx/AddImagesToCart"),
                    FakeFault::cutNoLength());
            },
            {"message:603:64"}},
        OrderFailure {"CartRefusedWithItsKeys",
            [](testsupport::FakeServer &server, PrintService &) {
                // The answer holds a usable cart address, but under status 500 it must not be
                // opened.
                server.setFault("POST", QStringLiteral("/v3/OrvantoWebService.asmx/AddImagesToCart"),
                    FakeFault::httpStatus(500,
                        "<r><AddImagesToCart><AutoLoginURL>https://cart.example/</AutoLoginURL>"
                        "</AddImagesToCart></r>"));
            },
            {"message:603:64"}},
        OrderFailure {"CartAddressNotAWebPage",
            [](testsupport::FakeServer &server, PrintService &) {
                // Here the status is good and the address is present, yet it is a script and not a
                // web page. It must not reach the open handler, and the user gets the same message
                // as for a missing address.
                server.setFault("POST", QStringLiteral("/v3/OrvantoWebService.asmx/AddImagesToCart"),
                    FakeFault::httpStatus(200,
                        "<r><AddImagesToCart><AutoLoginURL>javascript:alert(1)</AutoLoginURL>"
                        "</AddImagesToCart></r>"));
            },
            {"message:603:64"}}),
    [](const ::testing::TestParamInfo<OrderFailure> &info) { return std::string(info.param.name); });

// Photos that did not come whole are missing from the list: the others are
// ordered and the order owns up to the rest; with none left, nothing is ordered.
TEST_F(PrintOrderTest, AnOrderMissingSomePhotosOrdersTheRestAndOneMissingAllOrdersNothing)
{
    const struct {
        const char *name;
        QList<int> missing;
        QStringList cartIds; // empty: no cart
        QStringList calls;
    } cases[] = {
        {"one of three", {2}, {"IMG-1", "IMG-2"}, {"completion:1"}},
        {"all three", {1, 2, 3}, {}, {"message:602:64"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fake keeps carts from the earlier case, so each round compares against this starting
        // number.
        const qsizetype cartsBefore = service().cartCalls().size();
        windows.calls.clear();
        opened.clear();
        frmOrvanto window;
        window.Addfiles(photos(3));
        // Removed after Addfiles, so the window still counts three files and finds the gaps during
        // the upload.
        for (int k : c.missing)
            QFile::remove(home.path() + QStringLiteral("/photos/photo%1.jpg").arg(k));
        run(window, {[](frmOrvanto &w) { signIn(w, PrintService::demoEmail(), PrintService::demoPassword()); }});

        EXPECT_EQ(closedResult, QDialog::Accepted);
        EXPECT_EQ(windows.calls, c.calls);
        // Files left out move the meter too, so it reaches 1 + 3 = 4 even when all three are
        // missing.
        EXPECT_EQ(window.pbrStatus->Value(), 4);
        // With all photos missing no cart is requested, unlike an order that had an empty list
        // from the start, which does send an empty cart.
        if (c.cartIds.isEmpty()) {
            EXPECT_EQ(service().cartCalls().size(), cartsBefore);
            EXPECT_TRUE(opened.isEmpty());
        } else {
            ASSERT_EQ(service().cartCalls().size(), cartsBefore + 1);
            EXPECT_EQ(service().cartCalls().last().imageIds, c.cartIds);
            EXPECT_EQ(opened, QStringList {service().cartCalls().last().autoLoginUrl});
        }
        EXPECT_FALSE(service().endedSessions().isEmpty());
    }
}

// The sign-in message closes over the window: the keyboard comes back to the
// window, not to whichever window the window system picks behind it.
TEST_F(PrintOrderTest, AfterASignInMessageTheWindowHasTheKeyboardAgain)
{
    // Real dialogs replace the recording ones here, because the keyboard focus can be lost only
    // when an actual box opens and closes over the window.
    FoundationDialogs dialogs;
    FoundationWindows::install(&dialogs);
    frmOrvanto window;
    window.Addfiles(photos(1));
    testsupport::ModalDriver driver;
    driver.onModal(
        [](QWidget *shown) {
            auto *box = qobject_cast<QMessageBox *>(shown);
            ASSERT_NE(box, nullptr);
            box->button(QMessageBox::Ok)->click();
        },
        QStringLiteral("QMessageBox"));
    bool active = false;
    run(window,
        {[](frmOrvanto &w) { signIn(w, PrintService::demoEmail(), QStringLiteral("wrong")); },
            [&](frmOrvanto &w) {
                // The window system hands over activation in its own time, so the test waits for
                // it, up to three seconds, before judging.
                active = QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, 3000);
                w.done(QDialog::Rejected);
            }});
    // Puts the recording dialogs back while the local ones still exist; otherwise the installed
    // pointer would outlive its object.
    windows.install();

    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_TRUE(active);
}

TEST_F(PrintOrderTest, EmptyListSignedInWithTheAccessKeySendsAnEmptyCart)
{
    frmOrvanto window;
    window.Addfiles(QString());
    run(window, {[](frmOrvanto &w) {
        w.txtEmailAddress->setText(PrintService::demoEmail());
        w.txtPassword->setText(PrintService::demoPassword());
        // Sent to the window and not to the button, so it is the Alt+L shortcut that has to find
        // the login action.
        QTest::keyClick(&w, Qt::Key_L, Qt::AltModifier);
    }});

    // No files leave the single unit for signing in: 1 + 0 = 1.
    EXPECT_EQ(window.pbrStatus->MaxValue(), 1);
    EXPECT_TRUE(service().uploads().isEmpty());
    ASSERT_EQ(service().cartCalls().size(), 1);
    EXPECT_EQ(service().cartCalls()[0].imagesXml,
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><Images></Images>"));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(PrintOrderTest, SignInFailuresKeepTheWindowOpen)
{
    frmOrvanto window;
    window.Addfiles(photos(1));
    // The first attempt meets this fault; the second is made offline, so the two failures bring up
    // different notices.
    server.setFault("POST", QStringLiteral("/v3/OrvantoWebService.asmx/BeginPartnerSession"),
        FakeFault::httpStatus(503, "busy"));
    int requestsWhenOffline = -1;
    bool openAfterwards = false;
    run(window,
        {[](frmOrvanto &w) { signIn(w, PrintService::demoEmail(), PrintService::demoPassword()); },
            [&](frmOrvanto &w) {
                blnOnline = false;
                // Taken after the first attempt's requests. The next step expects the same number,
                // which shows that signing in offline sends nothing.
                requestsWhenOffline = server.requestCount();
                signIn(w, PrintService::demoEmail(), PrintService::demoPassword());
            },
            [&](frmOrvanto &w) {
                openAfterwards = w.isVisible() && w.fraControls->isVisible();
                EXPECT_EQ(server.requestCount(), requestsWhenOffline);
                click(w.btnClose);
            }});

    EXPECT_TRUE(openAfterwards);
    EXPECT_EQ(windows.calls,
        (QStringList {"message:999:64:Failed to initiate session with Orvanto. Try again later.",
            "internetNotice"}));
    // Neither attempt got as far as an accepted sign-in, so no address may be saved.
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PrintOrderTest, LinksOpenTheServicesWebSite)
{
    // Set before the window is built, so both links must start with this address and not a
    // built-in one.
    home.setSetting(QStringLiteral("PrintService/WebSiteBase"), QStringLiteral("http://www.orvanto.example"));
    frmOrvanto window;
    // Each step needs the window still open and active, so the run also shows that following a
    // link does not close it.
    run(window, {[](frmOrvanto &w) { QTest::mouseClick(w.lblCreateAccount, Qt::LeftButton); },
                    [](frmOrvanto &w) { QTest::mouseClick(w.lblForgotPassword, Qt::LeftButton); },
                    [](frmOrvanto &w) { click(w.btnClose); }});
    EXPECT_EQ(opened,
        (QStringList {"http://www.orvanto.example/Order-Prints.asp?psrc=305",
            "http://www.orvanto.example/Help/passwordfinder.aspx"}));
    EXPECT_EQ(window.btnClose.ToolTip(), QStringLiteral("Close"));
}

TEST_F(PrintOrderTest, ThePrintOrderSeamOpensThisWindow)
{
    PrintOrderWindow::install(&frmOrvanto::showOrder);
    testsupport::ModalDriver driver;
    QString seenFiles;
    // Registered before show is called, because show does not return until the window has closed.
    driver.onModal(
        [&](QWidget *w) {
            auto *window = qobject_cast<frmOrvanto *>(w);
            ASSERT_NE(window, nullptr);
            window->close();
        },
        QStringLiteral("frmOrvanto"));
    PrintOrderWindow::show(photos(1));
    // Takes the window out of the seam again, so the installed function does not carry over into
    // other tests.
    PrintOrderWindow::install({});
    EXPECT_EQ(driver.seen(), QStringList {"frmOrvanto"});
}

TEST_F(PrintOrderTest, Screenshots)
{
    frmOrvanto window;
    window.Addfiles(photos(3));
    QImage progress;
    // Taken from within the status signal, the one moment when the window is sure to be showing
    // file 2 in progress.
    QObject::connect(&window.orvanto(), &clsOrvanto::StatusChange, &window, [&](const QString &s) {
        if (s == QLatin1String("Uploading File 2 of 3 ..."))
            progress = testsupport::shoot(&window, QStringLiteral("frmOrvanto-progress.png"));
    });
    QImage signInShot;
    run(window, {[&](frmOrvanto &w) {
        w.txtEmailAddress->setText(PrintService::demoEmail());
        w.txtPassword->setText(PrintService::demoPassword());
        // Shot before the click, since signing in switches the window to its progress view.
        signInShot = testsupport::shoot(&w, QStringLiteral("frmOrvanto-signin.png"));
        click(w.btnOrvantoLogin);
    }});
    // A null image has no pixels to read, so the test must stop here before the colour checks
    // below.
    ASSERT_FALSE(signInShot.isNull());
    ASSERT_FALSE(progress.isNull());
    EXPECT_EQ(signInShot.size(), QSize(336, 182));
    // A dark title bar over a white band, in both states.
    for (const QImage &shot : {signInShot, progress}) {
        EXPECT_LT(qGray(shot.pixel(5, 5)), 128);
        EXPECT_EQ(shot.pixelColor(5, 40), QColor(Qt::white));
    }
}

} // namespace
