/*
 * Runs BrowserHost against small local pages in a real web engine and checks what it reports to
 * the program: clicks with their commands, keys, navigation, new windows, printing. Input is sent
 * as Qt events to the engine's input widget, and page state is read back by running scripts.
 * Nearly all results arrive asynchronously, so a test sets up its signal spies before the action
 * and then waits with a limit. The last two tests stand outside the fixture because they need
 * windows and hosts arranged in their own way.
 */
#include "platform/BrowserHost.h"
#include "platform/WindowSystem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

using platform::BrowserHost;

// GoogleTest finds PrintTo by the argument's namespace, so these have to sit in Qt's, which may be
// a named one. With them a failed comparison shows readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QUrl &url, std::ostream *out)
{
    *out << url.toString().toStdString();
}
QT_END_NAMESPACE

namespace {

// Generous limits: the engine starts its helper processes on first use, and
// a loaded test machine can be slow; a passing test never waits this long.
constexpr int kLoadLimitMs = 30000;
// For answers and signals from a page that is already loaded.
constexpr int kSignalLimitMs = 10000;

QString dataFile(const QString &name)
{
    // RL_TEST_DATA_DIR must be defined by the build as a string literal, because it is joined to
    // "/browser/" at compile time.
    return QStringLiteral(RL_TEST_DATA_DIR "/browser/") + name;
}

QUrl dataUrl(const QString &name)
{
    return QUrl::fromLocalFile(dataFile(name));
}

// Gives each test a fresh, shown host. The size matters: the click points further down have to lie
// inside it.
class BrowserHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(480, 360);
        host.show();
        // A fatal failure here makes GoogleTest skip the test body, so no test sends input to a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    void load(const QString &name)
    {
        host.loadFile(dataFile(name));
        // Complete does not mean successful: a missing file passes this too. The ASSERT leaves
        // this helper and not the calling test, which goes on with the failure recorded.
        ASSERT_TRUE(host.waitUntilComplete(kLoadLimitMs)) << name.toStdString();
    }

    // The widget the engine takes real mouse and keyboard input on.
    QWidget *input()
    {
        QElapsedTimer clock;
        clock.start();
        // The engine may set its input widget up after the view is shown, so events are processed
        // until it appears. At the limit the result is null, which click() checks for.
        while (!host.view()->focusProxy() && clock.elapsed() < kSignalLimitMs)
            QTest::qWait(10);
        return host.view()->focusProxy();
    }

    QVariant read(const QString &script)
    {
        // An empty optional means no answer came in time and counts as a failure. An answer of
        // undefined is different: the optional then holds an invalid QVariant.
        const std::optional<QVariant> value = host.evaluate(script, kSignalLimitMs);
        EXPECT_TRUE(value.has_value()) << script.toStdString();
        return value.value_or(QVariant());
    }

    // Hidden1 is the page field in which an element's handler leaves its command for the host to
    // pick up.
    QString hidden1() { return read(QStringLiteral("document.getElementById('Hidden1').value")).toString(); }

    // Real mouse input with timestamps of our own: the engine counts clicks
    // from them, and QTest's double-click sends a lone event it takes for a
    // third press.
    void click(const QPoint &at, Qt::MouseButton button = Qt::LeftButton, int count = 1)
    {
        QWidget *target = input();
        ASSERT_NE(target, nullptr);
        // With count 2 the press, release, press and release come at t, t+20, t+40 and t+60 ms,
        // close enough to make a double-click.
        for (int i = 0; i < count; ++i) {
            sendMouse(target, QEvent::MouseButtonPress, at, button, button);
            sendMouse(target, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
        }
        // Far apart enough that the next click starts a count of its own.
        s_mouseTime += 2000;
    }

    static void sendMouse(QWidget *target, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
        Qt::MouseButtons buttons)
    {
        // The last button argument is what is still held after the event: the button itself for a
        // press, none for a release.
        QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
        event.setTimestamp(s_mouseTime);
        s_mouseTime += 20;
        QApplication::sendEvent(target, &event);
    }

    // Shared by all tests and never reset, so timestamps keep rising from one click and one test
    // to the next.
    static inline ulong s_mouseTime = 1000000;

    BrowserHost host;
};

// Positions in the view at normal zoom. They depend on the layout of commands.html and must move
// with it.
const QPoint kCell(70, 50);
const QPoint kBlank(70, 130);
const QPoint kSlot(70, 210);
const QPoint kTick(210, 30);
const QPoint kWord(30, 110); // on "plain" in the blank box

TEST_F(BrowserHostTest, ClickHandsOverTheCommandAndEmptiesHidden1)
{
    load(QStringLiteral("commands.html"));
    QSignalSpy clicks(&host, &BrowserHost::documentClick);

    click(kCell);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }, kSignalLimitMs));
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("actn||123"));
    // If the field kept its text, the next click elsewhere would report the same command a second
    // time.
    EXPECT_EQ(hidden1(), QString());

    // A later click on a part of the page that writes nothing finds nothing.
    click(kBlank);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 2; }, kSignalLimitMs));
    EXPECT_EQ(clicks.at(1).at(0).toString(), QString());
}

TEST_F(BrowserHostTest, ContextMenuCarriesTheCommandAndNoMenuOpens)
{
    load(QStringLiteral("commands.html"));
    QSignalSpy menus(&host, &BrowserHost::contextMenu);
    QSignalSpy clicks(&host, &BrowserHost::documentClick);

    click(kCell, Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menus.count() == 1; }, kSignalLimitMs));
    EXPECT_EQ(menus.at(0).at(0).toString(), QStringLiteral("actn||456"));
    // The point comes in the view's coordinates, the ones the click was made with, not in screen
    // coordinates.
    EXPECT_EQ(menus.at(0).at(1).toPoint(), kCell);
    EXPECT_EQ(hidden1(), QString());
    // The right button must be reported as a context menu alone, or its command could be handled
    // twice.
    EXPECT_EQ(clicks.count(), 0);

    // A menu would be up well within this time.
    const auto menuOpen = [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu *>(widget) && widget->isVisible())
                return true;
        }
        return false;
    };
    // Here the wait passes by running out: false means no menu was visible during the whole 500
    // ms.
    EXPECT_FALSE(QTest::qWaitFor(menuOpen, 500));
}

TEST_F(BrowserHostTest, CancelledKeysAreReportedButNeverReachThePage)
{
    // The flag says whether Ctrl is required. {116, false} holds F5 back with or without Ctrl,
    // while {78, true} holds back Ctrl+N and lets a plain N through.
    host.setCancelledKeys({{116, false}, {78, true}});
    load(QStringLiteral("commands.html"));
    QSignalSpy keys(&host, &BrowserHost::keyDown);
    click(kBlank);
    QWidget *target = input();

    QTest::keyClick(target, Qt::Key_F5);
    QTest::keyClick(target, Qt::Key_A);
    QTest::keyClick(target, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_N);
    QTest::keyClick(target, Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_B);

    // Ctrl itself is a key press of its own (17), reported like any other.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keys.count() >= 8; }, kSignalLimitMs));
    // Six keys plus one Ctrl press for each of the two combinations make the eight reports
    // awaited. The Ctrl presses are dropped so that the rest can be compared in order.
    QList<QPair<int, bool>> reported;
    for (const QList<QVariant> &args : keys) {
        if (args.at(0).toInt() != 17)
            reported.append({args.at(0).toInt(), args.at(1).toBool()});
    }
    const QList<QPair<int, bool>> expected {
        {116, false}, {65, false}, {78, true}, {78, false}, {116, true}, {66, false}};
    EXPECT_EQ(reported, expected);
    // Of the six keys the page sees A, plain N and B. Both F5 presses and Ctrl+N are missing,
    // though all three were reported to the host.
    EXPECT_EQ(read(QStringLiteral("window.seenKeys.filter(function (k) { return k !== 17; }).join(',')"))
                  .toString(),
        QStringLiteral("65,78,66"));
}

TEST_F(BrowserHostTest, KeysDeclaredAfterLoadApplyToTheShownPage)
{
    load(QStringLiteral("commands.html"));
    click(kBlank);
    QSignalSpy keys(&host, &BrowserHost::keyDown);
    // Counts how often the page itself has seen a key, as opposed to how often the host reported
    // it.
    const auto seen = [&](int keyCode) {
        return read(
            QStringLiteral("window.seenKeys.filter(function (k) { return k === %1; }).length").arg(keyCode))
            .toInt();
    };
    // Presses a key once and tells whether the page's own count went up. It compares before and
    // after because earlier presses stay in the count.
    const auto pressReachesPage = [&](Qt::Key key, int keyCode) {
        const int reported = keys.count();
        const int before = seen(keyCode);
        QTest::keyClick(input(), key);
        // The key is reported from inside the page's own dispatch, so the
        // page has had its turn once the report is here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return keys.count() > reported; }, kSignalLimitMs));
        return seen(keyCode) > before;
    };

    host.setCancelledKeys({{27, false}});
    // The declaration reaches the shown page through the channel a moment
    // later; from then on Esc stays out of the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pressReachesPage(Qt::Key_Escape, 27); }, kSignalLimitMs));
    EXPECT_FALSE(pressReachesPage(Qt::Key_Escape, 27));
    // Another key still arrives, so the page did not simply stop receiving input.
    EXPECT_TRUE(pressReachesPage(Qt::Key_C, 67));
    EXPECT_EQ(keys.last().at(0).toInt(), 67);
}

TEST_F(BrowserHostTest, CancelledClicksAreReportedButLoseTheirDefault)
{
    const QString ticked = QStringLiteral("document.getElementById('tick').checked");
    QSignalSpy clicks(&host, &BrowserHost::documentClick);
    // Set before the load in both halves of the test, so the page has the setting from the start
    // and the box begins from the page's own state.
    host.setCancelClicks(true);
    load(QStringLiteral("commands.html"));
    click(kTick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }, kSignalLimitMs));
    // The click was reported, yet the box is not ticked: what is lost is the browser's default
    // action.
    EXPECT_FALSE(read(ticked).toBool());

    host.setCancelClicks(false);
    load(QStringLiteral("commands.html"));
    click(kTick);
    // One spy covers both pages, so the second click brings the count to 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 2; }, kSignalLimitMs));
    EXPECT_TRUE(read(ticked).toBool());
}

TEST_F(BrowserHostTest, IgnoredDoubleClicksSelectNothing)
{
    const QString selection = QStringLiteral("window.getSelection().toString()");
    QSignalSpy doubles(&host, &BrowserHost::documentDoubleClick);
    load(QStringLiteral("commands.html"));
    click(kWord, Qt::LeftButton, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return doubles.count() == 1; }, kSignalLimitMs));
    // Some platforms select the space after the word as well, hence the trimming.
    EXPECT_EQ(read(selection).toString().trimmed(), QStringLiteral("plain"));

    host.setIgnoreDoubleClicks(true);
    load(QStringLiteral("commands.html"));
    click(kWord, Qt::LeftButton, 2);
    // The double-click is still reported to the host; what goes away is the selection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return doubles.count() == 2; }, kSignalLimitMs));
    EXPECT_EQ(read(selection).toString(), QString());
}

TEST_F(BrowserHostTest, ElementHelpersPassTextAsData)
{
    load(QStringLiteral("commands.html"));
    // Each part could break a script built by pasting text in: both kinds of quote, a closing
    // script tag, a backslash, and U+2028, which older JavaScript takes for a line end inside a
    // string.
    const QString awkward = QStringLiteral("O'Brien \"quoted\" </script> \\ \u2028 é");
    host.setElementValue(QStringLiteral("name"), awkward);
    host.setElementStyle(QStringLiteral("slot"), QStringLiteral("borderWidth"), QStringLiteral("3px"));
    host.setElementAttribute(QStringLiteral("slot"), QStringLiteral("title"), awkward);
    // Browsers give colours back in rgb() form, so writing it that way lets the text read back
    // match exactly.
    host.setBodyStyle(QStringLiteral("border"), QStringLiteral("1px solid rgb(255, 255, 255)"));
    // An unknown id has to be passed over quietly; the reads that follow show that the page still
    // answers.
    host.setElementValue(QStringLiteral("no-such-element"), QStringLiteral("ignored"));

    EXPECT_EQ(read(QStringLiteral("document.getElementById('name').value")).toString(), awkward);
    EXPECT_EQ(read(QStringLiteral("document.getElementById('slot').style.borderWidth")).toString(),
        QStringLiteral("3px"));
    EXPECT_EQ(read(QStringLiteral("document.getElementById('slot').title")).toString(), awkward);
    EXPECT_EQ(read(QStringLiteral("document.body.style.border")).toString(),
        QStringLiteral("1px solid rgb(255, 255, 255)"));
}

TEST_F(BrowserHostTest, MarkupWrittenByTheHostReportsItsCommands)
{
    load(QStringLiteral("commands.html"));
    // The element arrives after the page has loaded, so its click is caught only if the host's
    // listening covers later markup too. The block is 60px high to lie under kSlot.
    host.setElementInnerHtml(QStringLiteral("slot"),
        QStringLiteral(
            "<span style=\"display:block;height:60px\" "
            "onclick=\"javascript:document.getElementById('Hidden1').value='prnt||9'\">print</span>"));
    QSignalSpy clicks(&host, &BrowserHost::documentClick);
    // Reading the text first makes sure the new markup is in place before the click is sent.
    ASSERT_EQ(read(QStringLiteral("document.getElementById('slot').textContent")).toString(),
        QStringLiteral("print"));
    click(kSlot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }, kSignalLimitMs));
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("prnt||9"));
}

TEST_F(BrowserHostTest, WaitSucceedsOnALocalFileAndTimesOutOnAStalledServer)
{
    host.navigate(QUrl(QStringLiteral("about:blank")));
    EXPECT_TRUE(host.waitUntilComplete(kLoadLimitMs));
    load(QStringLiteral("other.html"));
    EXPECT_EQ(host.url(), dataUrl(QStringLiteral("other.html")));
    EXPECT_EQ(host.title(), QStringLiteral("Other"));
    EXPECT_TRUE(host.isComplete());

    // A move within the document loads nothing, and completes all the same.
    QUrl withFragment = dataUrl(QStringLiteral("other.html"));
    // The page stays the same and just the part after # changes, as when a sign-in hands its token
    // back in the address.
    withFragment.setFragment(QStringLiteral("access_token=abc"));
    host.navigate(withFragment);
    EXPECT_TRUE(host.waitUntilComplete(kSignalLimitMs));
    EXPECT_EQ(host.url(), withFragment);

    // A server that takes the connection and never answers.
    QTcpServer server;
    // No port is given, so the system picks a free one. The server accepts at the socket level and
    // nothing here ever writes a reply.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    host.navigate(QUrl(QStringLiteral("http://127.0.0.1:%1/never").arg(server.serverPort())));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(host.waitUntilComplete(1500));
    // The lower bound shows that the wait lasted, with 100 ms of slack for coarse timers; the
    // upper one shows that it ended by its own limit.
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_LT(clock.elapsed(), kSignalLimitMs);
    EXPECT_FALSE(host.isComplete());

    // Ends the hanging load; the load after it shows that the host can be used again after a
    // timeout.
    host.stop();
    load(QStringLiteral("other.html"));
}

TEST_F(BrowserHostTest, AMissingFileCompletesAsAFailedLoad)
{
    QSignalSpy completed(&host, &BrowserHost::navigationComplete);
    host.loadFile(dataFile(QStringLiteral("no-such-page.html")));
    // The wait reports that loading has ended, whichever way it went; lastLoadSucceeded() tells
    // the two apart.
    EXPECT_TRUE(host.waitUntilComplete(kLoadLimitMs));
    EXPECT_FALSE(host.lastLoadSucceeded());
    ASSERT_EQ(completed.count(), 1);
    // The address reported is the one asked for, not that of an error page the engine might show
    // in its place.
    EXPECT_EQ(completed.at(0).at(0).toUrl(), dataUrl(QStringLiteral("no-such-page.html")));

    load(QStringLiteral("other.html"));
    EXPECT_TRUE(host.lastLoadSucceeded());
}

TEST_F(BrowserHostTest, EvaluateGivesUpAtItsLimitAndDropsTheLateAnswer)
{
    load(QStringLiteral("other.html"));
    QElapsedTimer clock;
    clock.start();
    // The script keeps the page busy for 1500 ms and then yields 7, while the caller gives up
    // after 300 ms. Returning before 1400 ms proves that it did not wait for the script.
    const std::optional<QVariant> slow
        = host.evaluate(QStringLiteral("var t = Date.now(); while (Date.now() - t < 1500) {} 7"), 300);
    EXPECT_FALSE(slow.has_value());
    EXPECT_LT(clock.elapsed(), 1400);
    // The slow answer arrives while this one is awaited, and must not be taken for it.
    EXPECT_EQ(read(QStringLiteral("6 * 7")).toInt(), 42);
    // The answer undefined arrives in time, so read() records no failure, but its value is
    // invalid.
    EXPECT_FALSE(read(QStringLiteral("undefined")).isValid());
}

TEST_F(BrowserHostTest, NavigationCanBeRefusedByTheHost)
{
    load(QStringLiteral("commands.html"));
    bool refuse = true;
    QList<QPair<QUrl, bool>> announced;
    QObject::connect(&host, &BrowserHost::navigationStarting, &host, [&](const QUrl &url, bool isMainFrame) {
        announced.append({url, isMainFrame});
        // The refusal is given inside the signal handler, while the navigation is still being
        // decided.
        if (refuse)
            host.cancelNavigation();
    });
    QSignalSpy completed(&host, &BrowserHost::navigationComplete);

    host.runScript(QStringLiteral("document.getElementById('away').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return announced.size() == 1; }, kSignalLimitMs));
    EXPECT_EQ(announced.at(0), qMakePair(dataUrl(QStringLiteral("other.html")), true));
    // A refused navigation must not leave the host counting as busy, or this wait would run to its
    // limit. The old address stays and no completion is reported.
    EXPECT_TRUE(host.waitUntilComplete(kLoadLimitMs));
    EXPECT_EQ(host.url(), dataUrl(QStringLiteral("commands.html")));
    EXPECT_EQ(completed.count(), 0);

    // The same link is followed once the handler stops refusing, so the first outcome came from
    // the refusal and not from the link.
    refuse = false;
    host.runScript(QStringLiteral("document.getElementById('away').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed.count() == 1; }, kLoadLimitMs));
    EXPECT_EQ(completed.at(0).at(0).toUrl(), dataUrl(QStringLiteral("other.html")));
    EXPECT_TRUE(completed.at(0).at(1).toBool());
    EXPECT_EQ(host.url(), dataUrl(QStringLiteral("other.html")));
}

TEST_F(BrowserHostTest, FramesReportTheirOwnCompletion)
{
    // Both spies are set up before the load because the frame is announced while its page is still
    // loading.
    QSignalSpy completed(&host, &BrowserHost::navigationComplete);
    QSignalSpy starting(&host, &BrowserHost::navigationStarting);
    load(QStringLiteral("frames.html"));
    const auto frameDone = [&] {
        for (const QList<QVariant> &args : completed) {
            // The second argument is true for the main frame, so false together with the inner
            // page's address picks out the frame's own report.
            if (!args.at(1).toBool() && args.at(0).toUrl() == dataUrl(QStringLiteral("other.html")))
                return true;
        }
        return false;
    };
    // The frame may be reported after load() has returned, so it gets a wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameDone(); }, kSignalLimitMs));
    bool frameAnnounced = false;
    for (const QList<QVariant> &args : starting)
        frameAnnounced |= !args.at(1).toBool() && args.at(0).toUrl() == dataUrl(QStringLiteral("other.html"));
    EXPECT_TRUE(frameAnnounced);
}

TEST_F(BrowserHostTest, NewWindowsAreOnlyAsked)
{
    load(QStringLiteral("commands.html"));
    QSignalSpy asked(&host, &BrowserHost::newWindowRequested);
    // Taken before either request, so a window opened by the engine or the host would show as a
    // higher number at the end.
    const int windowsBefore = QApplication::topLevelWidgets().size();

    host.runScript(QStringLiteral("document.getElementById('popup').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.count() == 1; }, kSignalLimitMs));
    EXPECT_EQ(asked.at(0).at(0).toUrl(), dataUrl(QStringLiteral("other.html")));

    // The second way a page asks for a window: from script instead of a link. Names under .invalid
    // never resolve, so no real site could be reached.
    host.runScript(QStringLiteral("window.open('https://example.invalid/share')"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.count() == 2; }, kSignalLimitMs));
    EXPECT_EQ(asked.at(1).at(0).toUrl(), QUrl(QStringLiteral("https://example.invalid/share")));

    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_EQ(host.url(), dataUrl(QStringLiteral("commands.html")));
}

TEST_F(BrowserHostTest, ZoomHoldsAcrossPages)
{
    host.setZoom(150);
    load(QStringLiteral("commands.html"));
    load(QStringLiteral("other.html"));
    EXPECT_EQ(host.zoom(), 150);
    // The host counts in percent and the view in factors: 150 becomes 1.5. Two loads come first
    // because a new page could bring the zoom back to normal.
    EXPECT_DOUBLE_EQ(host.view()->zoomFactor(), 1.5);
}

TEST_F(BrowserHostTest, PrintsThePage)
{
    load(QStringLiteral("other.html"));
    QTemporaryDir dir;

    const QString pdfPath = dir.filePath(QStringLiteral("page.pdf"));
    QSignalSpy pdfDone(&host, &BrowserHost::pdfPrintingFinished);
    host.printToPdf(pdfPath);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pdfDone.count() == 1; }, kLoadLimitMs));
    EXPECT_TRUE(pdfDone.at(0).at(1).toBool());

    const QString printedPath = dir.filePath(QStringLiteral("printed.pdf"));
    // Printing goes on after print() returns, so the printer has to live until printFinished; the
    // wait below keeps it in scope.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printedPath);
    QSignalSpy printDone(&host, &BrowserHost::printFinished);
    host.print(&printer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return printDone.count() == 1; }, kLoadLimitMs));
    EXPECT_TRUE(printDone.at(0).at(0).toBool());

    // A success flag alone would not prove that a file was written, so both outputs are opened and
    // checked for the PDF signature.
    for (const QString &path : {pdfPath, printedPath}) {
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(pdf.read(5).startsWith("%PDF")) << path.toStdString();
    }
}

} // namespace

// Under X, the first web view shown in a shown window makes the toolkit give
// the window a new native window; the task-bar rule must hold for that one too
// (the sign-in window kept its "above" state but showed up in the task bar).
TEST(WindowWithABrowser, StaysOutOfTheTaskBarAfterItsNativeWindowIsMadeAnew)
{
    QDialog window;
    window.resize(480, 360);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Noted before any web view exists, as the id to compare with later. internalWinId() reads the
    // id without creating a native window.
    const WId shownWith = window.internalWinId();
    auto *page = new BrowserHost(&window);
    page->resize(400, 300);
    page->show();
    page->loadFile(dataFile(QStringLiteral("commands.html")));
    EXPECT_TRUE(page->waitUntilComplete(kLoadLimitMs));
    // Only a web view drawn through OpenGL on a real display makes the window
    // anew; the offscreen platform and the software scene graph (the program's
    // default) keep the first one.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")
        || QQuickWindow::sceneGraphBackend() == QLatin1String("software"))
        GTEST_SKIP() << "the native window stays: run under an X server with QT_QUICK_BACKEND=opengl to check";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.internalWinId() != shownWith; }, kSignalLimitMs))
        << "the window kept its first native window, so the rule for the new one went untested";
    // Checks the rule twice: as the program sees it for the widget, and as the state set on the
    // new native window. An empty optional from the second would fail as well.
    EXPECT_TRUE(platform::WindowSystem::isKeptOutOfTaskBar(&window));
    EXPECT_EQ(platform::WindowSystem::hasSkipTaskBarState(window.windowHandle()), std::optional<bool>(true));
}

// The program's own pages share one renderer process, even when one of them
// starts from an empty document before the others load; a host with a profile
// of its own (the sign-in) never joins them.
TEST(BrowserHostProcesses, OwnPagesShareOneRendererAndAnOwnProfileStaysApart)
{
    QWidget window;
    window.resize(900, 300);
    auto *startsEmpty = new BrowserHost(&window);
    auto *banner = new BrowserHost(&window);
    auto *signIn = new BrowserHost(&window, BrowserHost::Profile::Own);
    startsEmpty->setGeometry(0, 0, 300, 300);
    banner->setGeometry(300, 0, 300, 300);
    signIn->setGeometry(600, 0, 300, 300);

    // This page has to be complete before the others start, since that is the order in which it
    // could end up with a renderer of its own.
    startsEmpty->navigate(QUrl(QStringLiteral("about:blank")));
    ASSERT_TRUE(startsEmpty->waitUntilComplete(kLoadLimitMs));
    EXPECT_EQ(startsEmpty->url(), QUrl(QStringLiteral("about:blank")));
    // The optional is compared as a whole, so a missing answer fails here too.
    EXPECT_EQ(startsEmpty->evaluate(QStringLiteral("document.body.innerHTML"), kSignalLimitMs),
        QVariant(QString()));

    banner->loadFile(dataFile(QStringLiteral("other.html")));
    signIn->loadFile(dataFile(QStringLiteral("other.html")));
    ASSERT_TRUE(banner->waitUntilComplete(kLoadLimitMs));
    ASSERT_TRUE(signIn->waitUntilComplete(kLoadLimitMs));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto pid = [](BrowserHost *host) { return host->view()->page()->renderProcessPid(); };
    const auto sameRenderer = [&] {
        // The process id is 0 while a page has no renderer, and two zeros would pass as equal, so
        // all three must be running first.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return pid(startsEmpty) > 0 && pid(banner) > 0 && pid(signIn) > 0; }, kSignalLimitMs));
        EXPECT_EQ(pid(startsEmpty), pid(banner));
        EXPECT_NE(pid(signIn), pid(banner));
    };
    sameRenderer();
    // Going from the empty document to a real file could move the page to another process, so the
    // comparison is made again afterwards.
    startsEmpty->loadFile(dataFile(QStringLiteral("other.html")));
    ASSERT_TRUE(startsEmpty->waitUntilComplete(kLoadLimitMs));
    sameRenderer();
}
