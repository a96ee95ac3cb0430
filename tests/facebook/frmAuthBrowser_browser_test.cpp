#include "facebook/frmAuthBrowser.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include "SignInWindowWait.h"
#include "foundation/FoundationWindows.h"
#include "foundation/HostWindow.h"
#include "foundation/ModalDialog.h"
#include "platform/BrowserHost.h"
#include "platform/DefaultInstance.h"
#include "platform/Settings.h"
#include "support/RecordingWindows.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServicesTest.h"

using testsupport::FacebookSignIn;
using testsupport::FakeRequest;
using testsupport::FakeResponse;

namespace {

// Generous: the engine starts its helper processes on first use.
constexpr int kLimitMs = 30000;

constexpr const char *kScope
    = "user_likes,friends_likes,user_photos,friends_photos,user_status,friends_status,"
      "user_videos,friends_videos,read_stream,publish_stream";

enum class Mode { Facebook, Google, Dropbox };

// Records what the sign-in window asks of the busy window.
class BusyWindowRecorder : public testsupport::RecordingWindows {
public:
    // Only the keys the busy window was shown with.
    BusyWindowRecorder() { records = {QStringLiteral(""), QString(), QString(), QString(), QString(), {}}; }

    QStringList &shown = calls;
};

class HostIcon : public HostWindow {
public:
    HostIcon()
    {
        QPixmap picture(32, 32);
        picture.fill(Qt::magenta);
        m_icon = QIcon(picture);
    }
    QIcon icon() override { return m_icon; }

private:
    QIcon m_icon;
};

// A page that moves the top window on to `next` once it (and its frames) has loaded.
FakeResponse stagePage(const FakeRequest &request, const QString &inside = {})
{
    const QString next = request.queryValue(QStringLiteral("next"));
    const QString script = next.isEmpty()
        ? QString()
        : QStringLiteral("<script>window.onload = function () { setTimeout(function () { "
                         "location.replace(%1); }, 300); };</script>")
              .arg(QString::fromUtf8(QJsonDocument(QJsonArray {next}).toJson(QJsonDocument::Compact))
                       .mid(1)
                       .chopped(1));
    return FakeResponse::text(200,
        QStringLiteral("<html><head><title>Stage</title>%1</head><body>%2</body></html>").arg(script, inside))
        .withHeader("Content-Type", "text/html; charset=utf-8");
}

class SignInWindowTest : public testsupport::FakeServicesTest {
protected:
    void SetUp() override
    {
        FakeServicesTest::SetUp();
        strAuthResult = QStringLiteral("left over");
        blnAuthBrowserOpen = false;
        busy.install();
    }

    void TearDown() override
    {
        testsupport::RecordingWindows::uninstall();
        HostWindow::install(nullptr);
    }

    static QString setting(const char *key) { return platform::Settings::value(QString::fromLatin1(key)); }
    static QString successPage()
    {
        return setting("Facebook/LoginSuccessBase") + QStringLiteral("/connect/login_success.html");
    }
    static QString failurePage()
    {
        return setting("Facebook/LoginSuccessBase") + QStringLiteral("/login_failure.html");
    }
    // The OAuth dialog's address as the Facebook sign-in writes it: no value encoded.
    static QString dialogAddress()
    {
        return setting("Facebook/WebBase") + QStringLiteral("/dialog/oauth?client_id=")
            + setting("Facebook/AppId") + QStringLiteral("&redirect_uri=") + successPage()
            + QStringLiteral("&scope=") + QString::fromLatin1(kScope)
            + QStringLiteral("&response_type=token&display=popup");
    }

    // Sets the window up as the Facebook sign-in does.
    frmAuthBrowser &facebookSignIn(const QString &start = dialogAddress())
    {
        frmAuthBrowser &window = frmAuthBrowser::instance();
        window.setSuccessURL(successPage());
        window.setFailedURL(failurePage());
        window.setActionURL(start);
        return window;
    }

    // Shows the window modally as its callers do; a window still up after
    // the limit is closed, so that a fault fails the test instead of hanging it.
    qint64 showModal(int limitMs = kLimitMs)
    {
        QObject guard;
        QTimer::singleShot(limitMs, &guard, [] {
            if (frmAuthBrowser::isLoaded())
                frmAuthBrowser::instance().close();
        });
        QElapsedTimer clock;
        clock.start();
        ShowFormModal(frmAuthBrowser::instance());
        return clock.elapsed();
    }

    // A click on the window's close button, as the user gives it.
    static void clickClose(frmAuthBrowser &window)
    {
        QWidget *inner = window.btnClose.widget()->findChild<QWidget *>(QStringLiteral("ctButton1"));
        ASSERT_NE(inner, nullptr);
        QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
    }

    void whenLoaded(std::function<void(frmAuthBrowser &)> action)
    {
        whenSignInWindowLoaded(driverContext, std::move(action));
    }

    BusyWindowRecorder busy;
    QObject driverContext;
};

TEST_F(SignInWindowTest, OpensTheDialogAndHandsBackTheTokenAddress)
{
    // A token with characters that travel escaped: the address comes back as sent.
    testsupport::FacebookAccount account = testsupport::FacebookAccount::demo();
    account.token = QStringLiteral("EAAG+fake/Token=");
    testsupport::facebook(server).setAccount(account);
    facebookSignIn();

    bool openWhileShown = false;
    QString nameWhileShown;
    whenLoaded([&](frmAuthBrowser &window) {
        openWhileShown = blnAuthBrowserOpen;
        nameWhileShown = window.objectName();
    });
    const qint64 elapsed = showModal();

    const QList<testsupport::FacebookSignInRequest> requests = testsupport::facebook(server).signInRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].clientId, setting("Facebook/AppId"));
    EXPECT_EQ(requests[0].redirectUri, successPage());
    EXPECT_EQ(requests[0].scope, QString::fromLatin1(kScope));
    EXPECT_EQ(requests[0].responseType, QStringLiteral("token"));
    EXPECT_EQ(requests[0].display, QStringLiteral("popup"));

    EXPECT_EQ(strAuthResult.toStdString(),
        (successPage() + QStringLiteral("#access_token=EAAG%2Bfake%2FToken%3D&expires_in=0")).toStdString());
    EXPECT_TRUE(openWhileShown);
    EXPECT_EQ(nameWhileShown, QStringLiteral("frmAuthBrowser"));
    EXPECT_FALSE(blnAuthBrowserOpen);
    EXPECT_FALSE(frmAuthBrowser::isLoaded());
    // The end page stays up for two seconds, then the busy window follows.
    EXPECT_GE(elapsed, frmAuthBrowser::kCloseDelayMs - 100);
    EXPECT_EQ(busy.shown, QStringList {QStringLiteral("Busy")});
}

// Notes what the window holds when it first goes on the screen.
class FirstShowProbe : public QObject {
public:
    bool shown = false;
    bool pageSurface = false;
    QRect geometry;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !shown) {
            auto *window = static_cast<frmAuthBrowser *>(watched);
            shown = true;
            pageSurface = window->AuthBrowser->view()->focusProxy() != nullptr;
            geometry = window->geometry();
        }
        return false;
    }
};

// The window goes on the screen once, whole: the page's drawing surface is
// in place and the window fills the work area before it is first shown, so it
// is not made anew (a black rectangle at the design size) once the page starts.
TEST_F(SignInWindowTest, GoesOnTheScreenWithThePagesSurfaceAndAtItsFinalPlace)
{
    frmAuthBrowser &window = facebookSignIn();
    FirstShowProbe probe;
    window.installEventFilter(&probe);
    showModal();
    ASSERT_TRUE(probe.shown);
    EXPECT_TRUE(probe.pageSurface);
    const QScreen *screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(probe.geometry, QRect(screen->geometry().topLeft(), screen->availableGeometry().size()));
}

struct EndCase {
    const char *name;
    FacebookSignIn mode;
    const char *expectedStart; // "success" or "failure"
    const char *expectedRest;
};

void PrintTo(const EndCase &c, std::ostream *out)
{
    *out << c.name;
}

class SignInEnds : public SignInWindowTest, public ::testing::WithParamInterface<EndCase> { };

TEST_P(SignInEnds, OnTheServicesAnswerPage)
{
    testsupport::facebook(server).setSignInMode(GetParam().mode);
    facebookSignIn();
    showModal();

    const QString start
        = QLatin1String(GetParam().expectedStart) == QLatin1String("success") ? successPage() : failurePage();
    EXPECT_EQ(
        strAuthResult.toStdString(), (start + QString::fromLatin1(GetParam().expectedRest)).toStdString());
    EXPECT_FALSE(strAuthResult.contains(QStringLiteral("access_token")));
    EXPECT_FALSE(blnAuthBrowserOpen);
    EXPECT_EQ(busy.shown, QStringList {QStringLiteral("Busy")});
}

INSTANTIATE_TEST_SUITE_P(Answers, SignInEnds,
    ::testing::Values(EndCase {"Deny", FacebookSignIn::Deny, "failure", ""},
        EndCase {"Refuse", FacebookSignIn::Refuse, "success",
            "?error_reason=user_denied&error=access_denied&error_description=The+user+denied+your+request."}),
    [](const ::testing::TestParamInfo<EndCase> &info) { return std::string(info.param.name); });

// Pages that look like an end page, or hold one in a frame, come before the
// real end page: the address handed back must be the real one, which the
// window could not have reached had it stopped at the look-alike.
struct LookAlikeCase {
    const char *name;
    const char *start; // %1 the server's port, %2 the encoded address to move on to
};

void PrintTo(const LookAlikeCase &c, std::ostream *out)
{
    *out << c.name;
}

class SignInIgnores : public SignInWindowTest, public ::testing::WithParamInterface<LookAlikeCase> { };

TEST_P(SignInIgnores, PagesThatMerelyLookLikeTheEnd)
{
    auto stage = [](const FakeRequest &request) { return stagePage(request); };
    server.route("GET", QStringLiteral("/connect/login_success.html.old"), stage);
    server.route("GET", QStringLiteral("/home"), stage);
    server.route("GET", QStringLiteral("/stage/frame"), [this](const FakeRequest &request) {
        return stagePage(request,
            QStringLiteral("<iframe src=\"%1#access_token=frame\"></iframe>")
                .arg(successPage().toHtmlEscaped()));
    });
    // The Dropbox web host is the server too; in Facebook mode its home page
    // is no end page.
    const QString end = successPage() + QStringLiteral("#access_token=top");
    const QString start = QString::fromLatin1(GetParam().start)
                              .arg(server.port())
                              .arg(QString::fromLatin1(QUrl::toPercentEncoding(end)));
    facebookSignIn(start);
    showModal();

    EXPECT_EQ(strAuthResult.toStdString(), end.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Pages, SignInIgnores,
    ::testing::Values(LookAlikeCase {"Frame", "http://127.0.0.1:%1/stage/frame?next=%2"},
        LookAlikeCase {"LongerPath", "http://127.0.0.1:%1/connect/login_success.html.old?next=%2"},
        LookAlikeCase {"DropboxHome", "http://127.0.0.1:%1/home?next=%2"}),
    [](const ::testing::TestParamInfo<LookAlikeCase> &info) { return std::string(info.param.name); });

// Deleted while its first showing waits for the page's surface (events run
// before it goes on the screen): the showing ends Rejected and nothing runs
// on the freed window.
TEST_F(SignInWindowTest, DeletedWhileItLoadsEndsTheShowing)
{
    frmAuthBrowser &window = facebookSignIn();
    QTimer::singleShot(0, [] {
        if (frmAuthBrowser::isLoaded())
            delete &frmAuthBrowser::instance();
    });
    EXPECT_EQ(ShowFormModal(window), QDialog::Rejected);
    EXPECT_FALSE(frmAuthBrowser::isLoaded());
    EXPECT_FALSE(blnAuthBrowserOpen) << "a later sign-in still opens";
}

TEST_F(SignInWindowTest, EndsADropboxSignInOnTheDropboxHomePage)
{
    server.route(
        "GET", QStringLiteral("/home"), [](const FakeRequest &request) { return stagePage(request); });
    home.setSetting(QStringLiteral("Dropbox/WebBase"), server.baseUrl());
    frmAuthBrowser &window = frmAuthBrowser::instance();
    window.setIsDropBoxAuth(true);
    window.setSuccessURL(server.url(QStringLiteral("/1/oauth/authorize_done")));
    window.setActionURL(server.url(QStringLiteral("/home")));
    showModal();

    EXPECT_EQ(strAuthResult, server.url(QStringLiteral("/home")));
    EXPECT_TRUE(busy.shown.isEmpty());
}

TEST_F(SignInWindowTest, GoogleModeHandsBackThePageTitle)
{
    server.route("GET", QStringLiteral("/o/oauth2/auth"),
        FakeResponse::redirect(302, QStringLiteral("/o/oauth2/approval?response=code%3D4%2Fabc")));
    server.route("GET", QStringLiteral("/o/oauth2/approval"),
        FakeResponse::text(200, QStringLiteral("<html><head><title>Success code=4/abc</title></head></html>"))
            .withHeader("Content-Type", "text/html"));
    frmAuthBrowser &window = frmAuthBrowser::instance();
    window.setIsGoogleAuth(true);
    window.setSuccessURL(setting("Google/AccountsBase") + QStringLiteral("/o/oauth2/approval?"));
    window.setActionURL(setting("Google/AccountsBase") + QStringLiteral("/o/oauth2/auth?client_id=x"));
    showModal();

    EXPECT_EQ(strAuthResult, QStringLiteral("Success code=4/abc"));
    EXPECT_FALSE(blnAuthBrowserOpen);
    EXPECT_TRUE(busy.shown.isEmpty());
}

TEST_F(SignInWindowTest, WithoutASuccessAddressNoPageEndsTheSignIn)
{
    frmAuthBrowser &window = frmAuthBrowser::instance();
    window.setFailedURL(failurePage());
    window.setActionURL(dialogAddress());
    testsupport::facebook(server).setSignInMode(FacebookSignIn::Deny);
    bool reachedFailurePage = false;
    whenLoaded([&](frmAuthBrowser &shown) {
        reachedFailurePage = shown.AuthBrowser->url() == QUrl(failurePage());
        // Well past the close delay, the window is still up.
        QTimer::singleShot(frmAuthBrowser::kCloseDelayMs + 1000, &shown, [&shown] { shown.close(); });
    });
    showModal();

    EXPECT_TRUE(reachedFailurePage);
    EXPECT_EQ(strAuthResult, failurePage());
    EXPECT_TRUE(busy.shown.isEmpty());
}

TEST_F(SignInWindowTest, NothingOfASignInOutlivesItsWindow)
{
    server.route("GET", QStringLiteral("/cookie"),
        FakeResponse::text(200, QStringLiteral("<html><head><title>cookie</title></head></html>"))
            .withHeader("Content-Type", "text/html")
            .withHeader("Set-Cookie", "c_user=42; Path=/"));
    server.route("GET", QStringLiteral("/check"),
        FakeResponse::text(200,
            QStringLiteral("<html><head><script>document.title = 'cookie:' + document.cookie;</script>"
                           "</head></html>"))
            .withHeader("Content-Type", "text/html"));

    facebookSignIn(server.url(QStringLiteral("/cookie")));
    QString before, after;
    whenLoaded([&](frmAuthBrowser &window) {
        auto cookie = [&] {
            return window.AuthBrowser->evaluate(QStringLiteral("document.cookie"))
                .value_or(QVariant())
                .toString();
        };
        before = cookie();
        // What sign-out does while a sign-in window is open.
        frmAuthBrowser::ClearSignInData();
        (void)QTest::qWaitFor([&] { return cookie().isEmpty(); }, 10000);
        after = cookie();
        window.close();
    });
    showModal();
    EXPECT_EQ(before, QStringLiteral("c_user=42"));
    EXPECT_EQ(after, QString());

    // A later window starts from nothing, whatever an earlier one stored.
    facebookSignIn(server.url(QStringLiteral("/cookie")));
    whenLoaded([](frmAuthBrowser &window) { window.close(); });
    showModal();
    frmAuthBrowser &window = frmAuthBrowser::instance();
    window.setIsGoogleAuth(true);
    window.setSuccessURL(server.url(QStringLiteral("/check")));
    window.setActionURL(server.url(QStringLiteral("/check")));
    showModal();
    EXPECT_EQ(strAuthResult, QStringLiteral("cookie:"));
}

// What the window shows in each mode, and what closing it through the window
// manager (Alt+F4) hands back before any end page arrived.
struct ModeCase {
    const char *name;
    Mode mode;
    const char *service;
};

void PrintTo(const ModeCase &c, std::ostream *out)
{
    *out << c.name;
}

class SignInWindowModes : public SignInWindowTest, public ::testing::WithParamInterface<ModeCase> { };

TEST_P(SignInWindowModes, ShowsTheBannerAndHandsBackTheCurrentPageWhenClosed)
{
    testsupport::facebook(server).setSignInMode(FacebookSignIn::Stay);
    HostIcon host;
    HostWindow::install(&host);
    frmAuthBrowser &window = facebookSignIn();
    window.setIsGoogleAuth(GetParam().mode == Mode::Google);
    window.setIsDropBoxAuth(GetParam().mode == Mode::Dropbox);

    QString label1, label10, tip;
    QRect geometry;
    qint64 iconKey = 0;
    bool open = false;
    whenLoaded([&](frmAuthBrowser &shown) {
        label1 = shown.Label1->text();
        label10 = shown.Label10->text();
        tip = shown.btnClose.ToolTip();
        geometry = shown.geometry();
        iconKey = shown.windowIcon().pixmap(32).toImage().pixel(4, 4);
        open = blnAuthBrowserOpen;
        shown.close();
    });
    showModal();

    const QString service = QString::fromLatin1(GetParam().service);
    EXPECT_EQ(label1,
        QStringLiteral(
            "Ravo is establishing a connection with %1. Depending on your Internet connection, this "
            "may take a while. Please do be patient.")
            .arg(service));
    EXPECT_EQ(label10, QStringLiteral("This program does not store your %1 credentials.").arg(service));
    EXPECT_EQ(tip, QStringLiteral("Close"));
    const QScreen *screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(geometry.size(), screen->availableGeometry().size());
    EXPECT_EQ(iconKey, qint64(QColor(Qt::magenta).rgb()));
    EXPECT_TRUE(open);
    EXPECT_FALSE(blnAuthBrowserOpen);
    if (GetParam().mode == Mode::Google)
        EXPECT_EQ(strAuthResult, QStringLiteral("Log In | Facebook"));
    else
        EXPECT_EQ(strAuthResult, QUrl(dialogAddress()).toString(QUrl::FullyEncoded));
    EXPECT_TRUE(busy.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, SignInWindowModes,
    ::testing::Values(ModeCase {"Facebook", Mode::Facebook, "Facebook"},
        ModeCase {"Google", Mode::Google, "Facebook"}, ModeCase {"Dropbox", Mode::Dropbox, "Dropbox"}),
    [](const ::testing::TestParamInfo<ModeCase> &info) { return std::string(info.param.name); });

TEST_F(SignInWindowTest, AStalledDialogLeavesTheWindowUpAndResponsive)
{
    testsupport::facebook(server).setSignInMode(FacebookSignIn::Stall);
    facebookSignIn();
    int ticks = 0;
    bool visible = false;
    QTimer tick;
    tick.callOnTimeout([&] { ++ticks; });
    tick.start(100);
    QTimer::singleShot(frmAuthBrowser::kCloseDelayMs + 1000, &driverContext, [&] {
        visible = frmAuthBrowser::isLoaded() && frmAuthBrowser::instance().isVisible();
        frmAuthBrowser::instance().close();
    });
    showModal();

    EXPECT_TRUE(visible);
    // The event loop kept running the whole time.
    EXPECT_GE(ticks, 20);
    EXPECT_EQ(server.requestsTo(QStringLiteral("/dialog/oauth")).size(), 1);
    // Closed with Alt+F4: the address the window was waiting for.
    EXPECT_EQ(strAuthResult, QUrl(dialogAddress()).toString(QUrl::FullyEncoded));
    EXPECT_FALSE(blnAuthBrowserOpen);
}

TEST_F(SignInWindowTest, RefreshNewAndOpenKeysNeverReachThePage)
{
    server.route("GET", QStringLiteral("/keys"),
        FakeResponse::text(200,
            QStringLiteral(
                "<html><head><title>keys</title><script>var seen = []; addEventListener('keydown', "
                "function (e) { if (e.keyCode !== 17) { seen.push(e.keyCode); document.title = "
                "seen.join(','); } });</script></head><body>keys</body></html>"))
            .withHeader("Content-Type", "text/html"));
    facebookSignIn(server.url(QStringLiteral("/keys")));
    QString seen;
    bool keysSeen = false;
    whenLoaded([&](frmAuthBrowser &window) {
        QWidget *input = window.AuthBrowser->view()->focusProxy();
        window.AuthBrowser->focusDocument();
        QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(20, 20));
        // Keys sent before the page has the focus would be lost on a busy machine.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return window.AuthBrowser->evaluate(QStringLiteral("document.hasFocus()"), 1000).value_or(false).toBool();
        }, 10000)) << "the page never took the focus";
        QTest::keyClick(input, Qt::Key_F5);
        QTest::keyClick(input, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_N);
        keysSeen = QTest::qWaitFor([&] { return window.AuthBrowser->title().split(',').size() >= 2; }, 10000);
        seen = window.AuthBrowser->title();
        window.close();
    });
    showModal();

    EXPECT_TRUE(keysSeen);
    EXPECT_EQ(seen, QStringLiteral("66,78"));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/keys")).size(), 1);
}

// The roads that end the program end it inside the modal show, so each runs
// in a child process.
struct EndingCase {
    const char *name;
    Mode mode;
    bool closeButton; // else Esc in the page
};

void PrintTo(const EndingCase &c, std::ostream *out)
{
    *out << c.name;
}

class SignInWindowEnding : public SignInWindowTest, public ::testing::WithParamInterface<EndingCase> { };

TEST_P(SignInWindowEnding, EndsTheProgram)
{
    const EndingCase c = GetParam();
    auto road = [&] {
        testsupport::facebook(server).setSignInMode(FacebookSignIn::Stay);
        frmAuthBrowser &window = facebookSignIn();
        window.setIsGoogleAuth(c.mode == Mode::Google);
        window.setIsDropBoxAuth(c.mode == Mode::Dropbox);
        whenLoaded([&](frmAuthBrowser &shown) {
            if (c.closeButton) {
                clickClose(shown);
                return;
            }
            // Again and again: the page reports keys once its channel is up.
            auto *press = new QTimer(&shown);
            press->callOnTimeout([&shown] {
                QWidget *input = shown.AuthBrowser->view()->focusProxy();
                if (!input)
                    return;
                QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(20, 20));
                QTest::keyClick(input, Qt::Key_Escape);
            });
            press->start(300);
        });
        showModal(20000);
        std::fprintf(stderr, "window closed: %s\n", qPrintable(strAuthResult.left(60)));
        std::_Exit(3);
    };
    EXPECT_EXIT(road(), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Roads, SignInWindowEnding,
    ::testing::Values(EndingCase {"EscFacebook", Mode::Facebook, false},
        EndingCase {"EscGoogle", Mode::Google, false}, EndingCase {"EscDropbox", Mode::Dropbox, false},
        EndingCase {"CloseButtonFacebook", Mode::Facebook, true}),
    [](const ::testing::TestParamInfo<EndingCase> &info) { return std::string(info.param.name); });

TEST_F(SignInWindowTest, TheCloseButtonOnlyClosesTheWindowOutsideFacebookMode)
{
    testsupport::facebook(server).setSignInMode(FacebookSignIn::Stay);
    frmAuthBrowser &window = facebookSignIn();
    window.setIsGoogleAuth(true);
    whenLoaded([](frmAuthBrowser &shown) { clickClose(shown); });
    showModal();

    EXPECT_FALSE(frmAuthBrowser::isLoaded());
    EXPECT_EQ(strAuthResult, QStringLiteral("Log In | Facebook"));
    EXPECT_FALSE(blnAuthBrowserOpen);
}

} // namespace

namespace {

// The window's cancel lets events run while it unloads; a window deleted
// then (as its owner's unload does) must not be touched again, and the
// sign-in still hands back what the window showed.
TEST_F(SignInWindowTest, DeletedWhileItsCancelWaitsLeavesNoWindow)
{
    testsupport::facebook(server).setSignInMode(FacebookSignIn::Stay);
    frmAuthBrowser &window = facebookSignIn();
    window.setIsGoogleAuth(true);
    whenLoaded([](frmAuthBrowser &shown) {
        QTimer::singleShot(0, [] { platform::DefaultInstance<frmAuthBrowser>::unload(); });
        shown.reject();
    });
    showModal();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(frmAuthBrowser::isLoaded());
    EXPECT_EQ(strAuthResult, QStringLiteral("Log In | Facebook"));
    EXPECT_FALSE(blnAuthBrowserOpen);
}

} // namespace
