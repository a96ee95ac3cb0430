// The album viewer's " Show All" on an album of 1,000 photos: how long the
// click handler keeps the GUI thread, and the longest time the GUI thread
// answers nothing from the click until the live page is saved with every
// photo in it. A 1 ms timer stands for the user's input: a gap between two
// of its ticks is a stall. Runs the viewer offscreen with photo addresses
// that answer nothing; prints min/median/max over the runs (default 5, or
// the first argument).
//
// Before that, opening an album of 150 photos through the Facebook client
// against the fake Facebook on loopback, as the album browser does: the
// longest GUI stall from the call until the viewer shows (the opening's two
// fixed one-second pauses included), and how long that took.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "album_viewer/frmWebSlideShow.h"
#include "facebook/AlbumViewerWindow.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "platform/BrowserEngine.h"
#include "platform/BrowserHost.h"
#include "platform/Database.h"
#include "platform/SecretProtector.h"
#include "platform/WindowSystem.h"
#include "support/TestHome.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServer.h"
#include "support/fake_services/FakeServicesTest.h"

namespace {

constexpr int Photos = 1000;

QString photoAnswer(int count)
{
    QString xml
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><fql_query_response list=\"true\">");
    for (int k = 1; k <= count; ++k) {
        xml += QStringLiteral("<photo><pid>77_%1</pid><src_big>http://127.0.0.1:9/big%1.jpg</src_big>"
                              "<src>http://127.0.0.1:9/thumb%1.jpg</src><caption>Photo %1</caption>"
                              "<object_id>9%1</object_id><created>1300000000</created>"
                              "<link>http://facebook.example/photo.php?fbid=9%1</link></photo>")
                   .arg(k);
    }
    return xml + QStringLiteral("</fql_query_response>");
}

const QString AlbumDetails = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><fql_query_response list=\"true\"><album>"
    "<owner>77</owner><name>Trip</name><created>1300000000</created>"
    "<object_id>555</object_id></album></fql_query_response>");

struct Figures {
    double handlerMs = 0;
    double longestStallMs = 0;
    int stallsOver50 = 0;
    double untilSavedMs = 0;
};

// Runs the event loop as the program's own would (QTest's waits sleep
// between rounds, which would slow the browser and show as stalls) until
// done() holds or limitMs passes.
template <typename Done>
bool runUntil(Done done, int limitMs)
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return done();
}

bool savedWithEveryPhoto(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
        && file.readAll().contains(QByteArray("checkbox_") + QByteArray::number(Photos - 1));
}

Figures showAllOnce(const QString &photoXml)
{
    AlbumViewerWindow &window = AlbumViewerWindow::instance();
    window.Unload();
    window.AlbumId(QStringLiteral("77_1"));
    window.PhotoID(QString());
    window.OwnerName(QString());
    window.PhotoXML(photoXml);
    window.AlbumXML(AlbumDetails);
    window.Show();
    frmWebSlideShow &viewer = frmWebSlideShow::instance();
    if (!QTest::qWaitForWindowExposed(&viewer))
        std::fprintf(stderr, "the viewer never showed\n");
    // The first batch has settled and its page is saved.
    const QString saved = strDataPath + QStringLiteral("HTMLText/album.html");
    if (!QTest::qWaitFor([&] { return QFile::exists(saved); }, 30000))
        std::fprintf(stderr, "the first batch was never saved\n");
    QTest::qWait(300);
    QFile::remove(saved);

    QElapsedTimer clock;
    qint64 lastTick = 0;
    Figures figures;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double gap = double(now - lastTick) / 1e6;
        figures.longestStallMs = std::max(figures.longestStallMs, gap);
        if (gap > 50)
            ++figures.stallsOver50;
        lastTick = now;
    });
    clock.start();
    ticker.start();
    // The click arrives as an event, as a user's would.
    QTimer::singleShot(5, &viewer, [&] {
        QElapsedTimer handler;
        handler.start();
        viewer.lblShowAll_Click();
        figures.handlerMs = double(handler.nsecsElapsed()) / 1e6;
    });
    if (!runUntil([&] { return figures.handlerMs > 0 && savedWithEveryPhoto(saved); }, 60000))
        std::fprintf(stderr, "Show All never saved the whole page\n");
    figures.untilSavedMs = double(clock.nsecsElapsed()) / 1e6;
    ticker.stop();
    return figures;
}

struct Opening {
    double longestStallMs = 0;
    double untilShownMs = 0;
};

// One album opening through the client, timed from the call to the viewer shown.
Opening openOnce(clsFacebook &client, const QString &aid)
{
    AlbumViewerWindow::instance().Unload();
    Opening figures;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        figures.longestStallMs = std::max(figures.longestStallMs, double(now - lastTick) / 1e6);
        lastTick = now;
    });
    clock.start();
    ticker.start();
    blnAlbumLoadDone = false;
    bool called = false;
    QTimer::singleShot(5, [&] {
        client.LoadAlbum(aid, QString(), QString());
        called = true;
    });
    if (!runUntil([&] { return called && blnAlbumLoadDone && frmWebSlideShow::isLoaded()
                              && frmWebSlideShow::instance().isVisible(); },
            60000))
        std::fprintf(stderr, "the album never opened\n");
    figures.untilShownMs = double(clock.nsecsElapsed()) / 1e6;
    ticker.stop();
    return figures;
}

void printRow(const char *name, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%-34s min %8.1f  median %8.1f  max %8.1f\n", name, values.front(), values[values.size() / 2],
        values.back());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    platform::prepareBrowserEngine();
    QApplication app(argc, argv);
    platform::WindowSystem::install();

    testsupport::TestHome home;
    strDataPath = home.dataRoot();
    strResourcePath = home.resourcePath();
    strAppTitle = QStringLiteral("Ravo Lumora");
    setConnection();
    blnOnline = true;
    AlbumViewerWindow::install(&frmWebSlideShow::viewerWindow());

    {
        testsupport::FakeServer server;
        testsupport::pointServicesAt(home, server);
        auto options = testsupport::FacebookDataSetOptions::small();
        options.minPhotos = 150;
        options.maxPhotos = 150;
        testsupport::facebook(server).useDataSet(options);
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        objConnection->execute(
            QStringLiteral("INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, strAccessToken, "
                           "AccountType, IsFriend) VALUES (?, ?, ?, ?, 'user', 0)"),
            {testsupport::FacebookAccount::demo().id, testsupport::FacebookAccount::demo().name,
                testsupport::FacebookAccount::demo().name,
                platform::SecretProtector::protect(testsupport::FacebookService::demoToken()).value()});
        clsFacebook client;
        const QString aid = testsupport::facebook(server).albums().first().aid;
        std::vector<double> stalls, shown;
        for (int run = 0; run < runs; ++run) {
            const Opening o = openOnce(client, aid);
            stalls.push_back(o.longestStallMs);
            shown.push_back(o.untilShownMs);
        }
        AlbumViewerWindow::instance().Unload();
        std::printf("Opening an album of 150 photos, %d runs (ms; target: the window answers within 100)\n", runs);
        printRow("longest GUI stall", stalls);
        printRow("call to viewer shown", shown);
    }

    const QString photoXml = photoAnswer(Photos);
    std::vector<double> handler, stall, over, saved;
    for (int run = 0; run < runs; ++run) {
        const Figures f = showAllOnce(photoXml);
        handler.push_back(f.handlerMs);
        stall.push_back(f.longestStallMs);
        over.push_back(f.stallsOver50);
        saved.push_back(f.untilSavedMs);
        std::printf("run %d: handler %.1f ms, longest stall %.1f ms, stalls > 50 ms %d, saved after %.1f ms\n",
            run + 1, f.handlerMs, f.longestStallMs, f.stallsOver50, f.untilSavedMs);
    }
    std::printf("Show All of %d photos, %d runs (ms; targets: handler < 100, every stall < 50)\n", Photos, runs);
    printRow("click handler busy", handler);
    printRow("longest GUI stall", stall);
    printRow("stalls over 50 ms (count)", over);
    printRow("click to page saved", saved);
    AlbumViewerWindow::instance().Unload();
    AlbumViewerWindow::install(nullptr);
    delete objConnection;
    objConnection = nullptr;
    return 0;
}
