// The Facebook client's two bulk answers, from canned answers served on
// loopback: the friends and pages refresh (5,000 friends, then 1,000 pages:
// parse, store, progress) and the album-list answer (5,000 albums) handed to
// the album browser. Each figure is the wall time from the call to the
// client's closing signal, the two loopback transfers included; the
// "transport" case runs the same refresh with empty lists, for that share.
//
// max_gui_block_ms is the longest stretch in which the event loop did not get
// to run (a zero-interval timer's longest gap) while the work ran.
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/ProgressHost.h"
#include "platform/Database.h"
#include "platform/SecretProtector.h"
#include "platform/controls/ctMeter.h"
#include "support/TestHome.h"
#include "support/fake_services/FakeServer.h"
#include "support/fake_services/FakeServicesTest.h"

using testsupport::FakeRequest;
using testsupport::FakeResponse;

namespace {

const QString UserId = QStringLiteral("100001234567890");
const QString Token = QStringLiteral("EAAGbenchToken0123456789");

QByteArray xmlHead()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fql_query_response "
           "xmlns=\"http://api.facebook.com/1.0/\" list=\"true\">\n";
}

QByteArray friendsXml(int count)
{
    QByteArray xml = xmlHead();
    for (int i = 0; i < count; ++i) {
        xml += "  <user>\n    <uid>" + QByteArray::number(100000000000000LL + i * 7919LL)
            + "</uid>\n    <name>Friend " + QByteArray::number(i)
            + " M\xC3\xBCller-O&apos;Brien</name>\n  </user>\n";
    }
    return xml + "</fql_query_response>\n";
}

QByteArray pagesXml(int count)
{
    QByteArray xml = xmlHead();
    for (int i = 0; i < count; ++i) {
        xml += "  <page>\n    <page_id>" + QByteArray::number(200000000000LL + i * 104729LL)
            + "</page_id>\n    <name>Caf\xC3\xA9 &amp; Bar " + QByteArray::number(i) + "</name>\n  </page>\n";
    }
    return xml + "</fql_query_response>\n";
}

QByteArray albumsXml(int count)
{
    QByteArray xml = xmlHead();
    for (int i = 0; i < count; ++i) {
        const QByteArray owner = QByteArray::number(100000000000000LL + (i % 1000) * 7919LL);
        const QByteArray aid = owner + "_" + QByteArray::number(1000000 + i);
        const QByteArray object = QByteArray::number(10150000000000000LL + i * 1000LL);
        xml += "  <album>\n    <aid>" + aid + "</aid>\n    <owner>" + owner + "</owner>\n    <name>Summer "
            + QByteArray::number(i) + " \xE2\x80\x93 Caf\xC3\xA9</name>\n    <created>1300000000</created>\n"
            + "    <cover_pid>" + aid + "1</cover_pid>\n    <object_id>" + object + "</object_id>\n"
            + "    <modified>" + QByteArray::number(1400000000 - i) + "</modified>\n    <photo_count>"
            + QByteArray::number(1 + i % 400)
            + "</photo_count>\n    <link>https://www.facebook.com/album.php?fbid=" + object
            + "&amp;id=" + owner + "&amp;aid=" + QByteArray::number(1000000 + i) + "</link>\n"
            + "    <description>A day out with everyone, photos by Ann and Bob.</description>\n  </album>\n";
    }
    return xml + "</fql_query_response>\n";
}

// Measures how long the event loop was kept from running.
class GuiBlockMeter {
public:
    GuiBlockMeter()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed());
            m_sinceTick.restart();
        });
    }
    void start()
    {
        m_longest = 0;
        m_sinceTick.start();
        m_timer.start();
    }
    // The longest gap in milliseconds, the one up to now included.
    double stop()
    {
        m_timer.stop();
        m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed());
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

class SettingsWindow : public QObject, public ProgressHost {
public:
    platform::ctMeter *ProgressBar() override { return &meter; }
    platform::ctMeter meter;
};

// A data root, a database with the signed-in account and a fake Facebook
// answering from canned lists.
struct World {
    World()
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        pointServicesAt(home, server);
        strDataPath = home.dataRoot();
        strResourcePath = home.resourcePath();
        setConnection();
        objConnection->execute(
            QStringLiteral(
                "INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, strAccessToken, "
                "AccountType, IsFriend) VALUES (?, 'Bench User', 'Bench User', ?, 'user', 0)"),
            {UserId, platform::SecretProtector::protect(Token).value()});
        const QByteArray friends = friendsXml(5000);
        const QByteArray pages = pagesXml(1000);
        const QByteArray albums = albumsXml(5000);
        const QByteArray none = xmlHead() + "</fql_query_response>\n";
        server.route({}, QStringLiteral("/method/fql.query"), [=, this](const FakeRequest &request) {
            const QString query = request.queryValue(QStringLiteral("query"));
            if (emptyLists)
                return FakeResponse::xml(200, none);
            if (query.contains(QLatin1String("FROM user")))
                return FakeResponse::xml(200, friends);
            if (query.contains(QLatin1String("FROM page")))
                return FakeResponse::xml(200, pages);
            return FakeResponse::xml(200, albums);
        });
        client = std::make_unique<clsFacebook>();
        client->objCallerForm(&settingsWindow);
    }
    ~World()
    {
        client.reset();
        delete objConnection;
        objConnection = nullptr;
    }

    void forgetFriendsAndPages()
    {
        objConnection->execute(QStringLiteral("DELETE FROM tblFacebook WHERE IsFriend <> 0"));
        objConnection->execute(QStringLiteral("DELETE FROM tblAccessDate"));
    }

    // Runs one refresh to its end; false when it did not complete.
    bool refresh()
    {
        QEventLoop loop;
        bool completed = false;
        const auto done = QObject::connect(client.get(), &clsFacebook::AlbumUpdateCompleted, &loop, [&] {
            completed = true;
            loop.quit();
        });
        const auto cancelled
            = QObject::connect(client.get(), &clsFacebook::AlbumUpdateCancelled, &loop, [&] { loop.quit(); });
        client->GetFBUserDetailsNew(true);
        loop.exec();
        QObject::disconnect(done);
        QObject::disconnect(cancelled);
        return completed;
    }

    qsizetype albumList()
    {
        QEventLoop loop;
        qsizetype size = 0;
        const auto received = QObject::connect(
            client.get(), &clsFacebook::AlbumSearchRecieved, &loop, [&](const QString &xml) {
                size = xml.size();
                loop.quit();
            });
        client->GetAlbums(QStringLiteral("1,2"));
        loop.exec();
        QObject::disconnect(received);
        return size;
    }

    testsupport::TestHome home;
    testsupport::FakeServer server;
    SettingsWindow settingsWindow;
    std::unique_ptr<clsFacebook> client;
    std::atomic<bool> emptyLists {false};
};

World *world = nullptr;

void reportBlocks(benchmark::State &state, double longestMs)
{
    state.counters["max_gui_block_ms"] = benchmark::Counter(longestMs, benchmark::Counter::kAvgThreads);
}

void BM_RefreshNewFriendsAndPages(benchmark::State &state)
{
    GuiBlockMeter blocks;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world->forgetFriendsAndPages();
        state.ResumeTiming();
        blocks.start();
        if (!world->refresh())
            state.SkipWithError("the refresh did not complete");
        longest = std::max(longest, blocks.stop());
    }
    reportBlocks(state, longest);
    state.counters["rows"] = 6000;
}

void BM_RefreshKnownFriendsAndPages(benchmark::State &state)
{
    world->refresh();
    GuiBlockMeter blocks;
    double longest = 0;
    for (auto _ : state) {
        blocks.start();
        if (!world->refresh())
            state.SkipWithError("the refresh did not complete");
        longest = std::max(longest, blocks.stop());
    }
    reportBlocks(state, longest);
}

void BM_RefreshTransportOnly(benchmark::State &state)
{
    world->emptyLists = true;
    for (auto _ : state)
        world->refresh();
    world->emptyLists = false;
}

void BM_AlbumListAnswer5000(benchmark::State &state)
{
    GuiBlockMeter blocks;
    double longest = 0;
    qsizetype size = 0;
    for (auto _ : state) {
        blocks.start();
        size = world->albumList();
        longest = std::max(longest, blocks.stop());
    }
    reportBlocks(state, longest);
    state.counters["answer_chars"] = double(size);
}

BENCHMARK(BM_RefreshNewFriendsAndPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_RefreshKnownFriendsAndPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_RefreshTransportOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_AlbumListAnswer5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        World shared;
        world = &shared;
        benchmark::RunSpecifiedBenchmarks();
        world = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
