// The Facebook client's two bulk answers, from canned answers served on
// loopback: the friends and pages refresh (5,000 friends, then 1,000 pages:
// parse, store, progress) and the album-list answer (5,000 albums) handed to
// the album browser. Each figure is the wall time from the call to the
// client's closing signal, the two loopback transfers included; the
// "transport" case runs the same refresh with empty lists, for that share.
//
// max_gui_block_ms is the longest stretch in which the event loop did not get
// to run (a zero-interval timer's longest gap) while the work ran.
//
// Before those, a paired comparison at 6,000 and 20,000 rows (at least five
// runs each, the order alternating): the refresh's store against raw SQLite
// (the C API on the same database file, same pragmas, the same three
// statements, text bound as UTF-8 made beforehand, committed at the same
// cadence), as rows per second; and the longest GUI stall of a whole refresh
// of that many friends and pages. `--paired_only` stops after it; a number
// after it sets the runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "facebook/FacebookBulkStore.h"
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

// Lies 1,234,567,890 above the first friend id. The furthest id made here, for 20,000 rows, is
// 19,999 * 7919 = 158,372,081 above it, so no generated friend shares an id with the signed-in
// account.
const QString UserId = QStringLiteral("100001234567890");
const QString Token = QStringLiteral("EAAGbenchToken0123456789");

// Leaves fql_query_response open: each caller appends its elements and then the closing tag, or
// the closing tag alone for an empty list.
QByteArray xmlHead()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fql_query_response "
           "xmlns=\"http://api.facebook.com/1.0/\" list=\"true\">\n";
}

// Ids step by 7919 from a fixed base, so each row has its own id: friend 0 is 100000000000000,
// friend 1 is 100000000007919. The name carries UTF-8 bytes and an entity, which makes the parser
// decode text as well as copy it. profileRows() uses the same ids and the decoded form of the same
// names.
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

// Page ids start at 200000000000, three digits shorter than the friend ids, so at the sizes used
// here a page cannot land on a friend's row, which is looked up by the same strFaceBookID column.
QByteArray pagesXml(int count)
{
    QByteArray xml = xmlHead();
    for (int i = 0; i < count; ++i) {
        xml += "  <page>\n    <page_id>" + QByteArray::number(200000000000LL + i * 104729LL)
            + "</page_id>\n    <name>Caf\xC3\xA9 &amp; Bar " + QByteArray::number(i) + "</name>\n  </page>\n";
    }
    return xml + "</fql_query_response>\n";
}

// Albums share 1,000 owners, the first 1,000 ids of friendsXml(), while the number after the
// underscore keeps each aid unique: albums 0 and 1000 have the same owner but end in _1000000 and
// _1001000. The modified times fall by one second per album, so the list runs from newest to
// oldest, and photo counts cycle through 1 to 400.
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
        // A zero-interval timer fires whenever the loop has worked off its pending events, so the
        // time between two ticks is how long other work held the loop. It needs a running event
        // loop on the thread that made the meter.
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed());
            m_sinceTick.restart();
        });
    }
    void start()
    {
        // Clears the previous result, so one meter can serve many runs as long as each start() is
        // paired with a stop().
        m_longest = 0;
        m_sinceTick.start();
        m_timer.start();
    }
    // The longest gap in milliseconds, the one up to now included.
    double stop()
    {
        m_timer.stop();
        // A block still going on when the work ended has had no tick to record it, so the open gap
        // is counted here.
        m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed());
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

// The client gets this object through objCallerForm() and reaches the meter through ProgressBar().
// The object owns the meter, so it has to outlive the client; World declares it before the client
// for that.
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
        // Removed before the token is protected below, so nothing from here on finds the session
        // bus through this variable.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        pointServicesAt(home, server);
        strDataPath = home.dataRoot();
        strResourcePath = home.resourcePath();
        setConnection();
        // IsFriend is 0 for the account itself. forgetFriendsAndPages() deletes only rows where it
        // is not 0, so the account and its token survive between runs.
        objConnection->execute(
            QStringLiteral(
                "INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, strAccessToken, "
                "AccountType, IsFriend) VALUES (?, 'Bench User', 'Bench User', ?, 'user', 0)"),
            {UserId, platform::SecretProtector::protect(Token).value()});
        setSizes(5000, 1000);
        const QByteArray albums = albumsXml(5000);
        const QByteArray none = xmlHead() + "</fql_query_response>\n";
        // Answers are picked by the text of the query: "FROM user" gets the friends, "FROM page"
        // the pages, and whatever names neither gets the albums. The empty-list switch is tested
        // first and so overrides all three. The album and empty answers are captured by value,
        // while friends and pages are read through this and can be resized between refreshes.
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
        // The client goes first, while the database connection, the settings window and the server
        // it was set up with still exist. The members destroyed after this body include the lists
        // the server's handler reads, so no request may be under way by then.
        client.reset();
        delete objConnection;
        objConnection = nullptr;
    }

    // Set between refreshes only: the server reads them while it answers.
    void setSizes(int friendCount, int pageCount)
    {
        friends = friendsXml(friendCount);
        pages = pagesXml(pageCount);
    }

    void forgetFriendsAndPages()
    {
        // Access dates are cleared too, because the stores write one per friend; rows left behind
        // would turn those inserts into ignored duplicates and make the next run cheaper.
        objConnection->execute(QStringLiteral("DELETE FROM tblFacebook WHERE IsFriend <> 0"));
        objConnection->execute(QStringLiteral("DELETE FROM tblAccessDate"));
    }

    // Runs one refresh to its end; false when it did not complete.
    bool refresh()
    {
        // The request is started before exec(), and a quit() before exec() has no effect, so this
        // relies on the closing signal arriving from within the loop. Both outcomes quit it, but
        // only AlbumUpdateCompleted sets the flag.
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
        // The lambdas refer to locals of this call, so the connections must not outlast it.
        QObject::disconnect(done);
        QObject::disconnect(cancelled);
        return completed;
    }

    // Returns the length of the answer in UTF-16 units, not bytes. Only AlbumSearchRecieved ends
    // the wait. The ids passed do not shape the answer, since the server returns the same canned
    // albums whatever they are.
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
    QByteArray friends;
    QByteArray pages;
};


// ---- Paired comparison ------------------------------------------------------

QVector<FacebookProfileRow> profileRows(int count)
{
    QVector<FacebookProfileRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        rows.append({QString::number(100000000000000LL + i * 7919LL),
            QStringLiteral("Friend %1 M\u00fcller-O'Brien").arg(i), QString(), QString(), QString(),
            QStringLiteral("user"), true});
    }
    return rows;
}

struct RawRow {
    std::string id;
    std::string name;
};

bool rawExec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Rows per second of the program's store, from the start of its thread
// (its own connection opened there) to its end.
double storeOurs(const QString &path, const QVector<FacebookProfileRow> &rows)
{
    // Built before the clock starts, so that handing over the rows is not timed.
    FacebookBulkStore job(path, rows);
    QElapsedTimer clock;
    clock.start();
    job.start();
    // Blocks this thread until the store's thread has ended, so outcome() is read with no writer
    // left.
    job.thread()->wait();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (job.outcome().stored != rows.size())
        std::fprintf(stderr, "our store stopped at %d rows\n", job.outcome().stored);
    return double(rows.size()) / seconds;
}

// The same work through SQLite's C API alone.
double storeRaw(const QString &path, const std::vector<RawRow> &rows)
{
    QElapsedTimer clock;
    clock.start();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw SQLite could not open the database\n");
        // A failed open can still leave a handle that must be closed; closing a null one does
        // nothing.
        sqlite3_close(db);
        return 0;
    }
    sqlite3_busy_timeout(db, 5000);
    rawExec(db, "PRAGMA journal_mode=WAL");
    rawExec(db, "PRAGMA secure_delete=ON");
    rawExec(db, "PRAGMA synchronous=NORMAL");
    // Reads the schema before the statements are prepared, inside the timed stretch.
    rawExec(db, "SELECT count(*) FROM sqlite_master");
    sqlite3_stmt *update = nullptr;
    sqlite3_stmt *insert = nullptr;
    sqlite3_stmt *access = nullptr;
    sqlite3_prepare_v2(db,
        "UPDATE tblFacebook SET strFullName = ?, strUserName = ?, ImgURLOnline = ?, ProfileHTML = ?, "
        "BigImgURL = ?, AccountType = ?, IsFriend = ? WHERE strFaceBookID = ?",
        -1, &update, nullptr);
    sqlite3_prepare_v2(db,
        "INSERT INTO tblFacebook (strFaceBookID, strFullName, strUserName, ImgURLOnline, ProfileHTML, "
        "BigImgURL, AccountType, IsFriend) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &insert, nullptr);
    sqlite3_prepare_v2(
        db, "INSERT OR IGNORE INTO tblAccessDate (strFacebookId, DateAccessed) VALUES (?, ?)", -1, &access, nullptr);
    // Minutes since the epoch, 60 * 24 * 60 = 86,400 minutes (60 days) back.
    const sqlite3_int64 minute = QDateTime::currentSecsSinceEpoch() / 60 - 60 * 24 * 60;
    QElapsedTimer sinceCommit;
    sinceCommit.start();
    rawExec(db, "BEGIN");
    for (const RawRow &row : rows) {
        const auto text = [](sqlite3_stmt *s, int at, const std::string &value) {
            // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, and
            // bindings outlive a reset. The text must therefore stay in place until it is bound
            // again or the statement is finalized: rows outlives the statements, and the two
            // shared strings below are static.
            sqlite3_bind_text(s, at, value.data(), int(value.size()), SQLITE_STATIC);
        };
        static const std::string empty;
        static const std::string user = "user";
        text(update, 1, row.name);
        text(update, 2, row.name);
        text(update, 3, empty);
        text(update, 4, empty);
        text(update, 5, empty);
        text(update, 6, user);
        sqlite3_bind_int(update, 7, -1);
        text(update, 8, row.id);
        sqlite3_step(update);
        sqlite3_reset(update);
        // No row changed means the id is not in the table yet, so it is inserted. This has to be
        // read before the next statement that writes, which would replace the count. On a table
        // without friends each new id costs an update that finds nothing and then an insert.
        if (sqlite3_changes(db) == 0) {
            text(insert, 1, row.id);
            text(insert, 2, row.name);
            text(insert, 3, row.name);
            text(insert, 4, empty);
            text(insert, 5, empty);
            text(insert, 6, empty);
            text(insert, 7, user);
            sqlite3_bind_int(insert, 8, -1);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        text(access, 1, row.id);
        sqlite3_bind_int64(access, 2, minute);
        sqlite3_step(access);
        sqlite3_reset(access);
        // Commits by time, not by row count: the first row that ends 20 ms or more after the last
        // commit closes the batch. The COMMIT after the loop takes in the remainder.
        if (sinceCommit.elapsed() >= 20) {
            rawExec(db, "COMMIT");
            sinceCommit.restart();
            rawExec(db, "BEGIN");
        }
    }
    rawExec(db, "COMMIT");
    // sqlite3_close() refuses a connection that still has open statements, so they are finalized
    // first. The clock is read after the close, which keeps opening and closing in the rate.
    for (sqlite3_stmt *s : {update, insert, access})
        sqlite3_finalize(s);
    sqlite3_close(db);
    return double(rows.size()) / (double(clock.nsecsElapsed()) / 1e9);
}

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

// Works on its own copy, so the caller's order is kept. It needs at least one value. With an even
// count the median is the upper of the two middle values: for 6 values, index 3.
Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

void pairedComparison(World &w, int runs)
{
    std::printf("Friends and pages refresh, %d paired runs (order alternating)\n", runs);
    std::printf("%-8s %-22s %10s %10s %10s\n", "rows", "figure", "min", "median", "max");
    for (const int size : {6000, 20000}) {
        const QVector<FacebookProfileRow> rows = profileRows(size);
        std::vector<RawRow> raw;
        raw.reserve(size_t(size));
        for (const FacebookProfileRow &row : rows)
            raw.push_back({row.strUID.toStdString(), row.strFullName.toStdString()});
        std::vector<double> ours;
        std::vector<double> floor;
        std::vector<double> ratio;
        for (int run = 0; run < runs; ++run) {
            double a = 0;
            double b = 0;
            for (int side = 0; side < 2; ++side) {
                // Both sides start from a table without friends and an emptied write-ahead log, so
                // neither pays for pages the other left behind.
                w.forgetFriendsAndPages();
                objConnection->execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                // Even runs store ours first, odd runs raw first: in run 1, side 0 gives true ==
                // false, so raw goes first and ours follows.
                if ((side == 0) == (run % 2 == 0))
                    a = storeOurs(objConnection->path(), rows);
                else
                    b = storeRaw(objConnection->path(), raw);
            }
            ours.push_back(a);
            floor.push_back(b);
            ratio.push_back(a / b);
        }
        // The format must take exactly three doubles: min, median and max.
        const auto line = [size](const char *name, const Spread &v, const char *format) {
            std::printf("%-8d %-22s ", size, name);
            std::printf(format, v.min, v.median, v.max);
        };
        line("store rows/s (ours)", spread(ours), "%10.0f %10.0f %10.0f\n");
        line("raw SQLite rows/s", spread(floor), "%10.0f %10.0f %10.0f\n");
        line("ratio ours/raw", spread(ratio), "%10.2f %10.2f %10.2f\n");

        // The whole refresh of that many rows: friends and pages, as served.
        w.setSizes(size * 5 / 6, size / 6);
        // The sizes above are integer divisions: 6,000 rows are 5,000 friends and 1,000 pages,
        // while 20,000 become 16,666 and 3,333, one short of the figure printed.
        std::vector<double> stalls;
        GuiBlockMeter blocks;
        for (int run = 0; run < runs; ++run) {
            w.forgetFriendsAndPages();
            blocks.start();
            if (!w.refresh())
                std::fprintf(stderr, "the refresh did not complete\n");
            stalls.push_back(blocks.stop());
        }
        line("longest GUI stall ms", spread(stalls), "%10.1f %10.1f %10.1f\n");
    }
    // Restores the sizes set in World's constructor; the benchmarks that follow share this World,
    // and one reports a fixed 6,000 rows.
    w.setSizes(5000, 1000);
    std::fflush(stdout);
}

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
        // Emptying the tables is kept out of the measured time, yet has to happen in each
        // iteration, or later ones would find the rows of the one before.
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
    // An untimed refresh first, so that the rows are already stored when the timed iterations
    // begin.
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
    // The World is shared, so a flag left on would empty the answers of the album case that runs
    // next.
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

// Real time is used because the work includes waiting in the event loop, which this thread's CPU
// time would leave out.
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
    bool pairedOnly = false;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        // Read before benchmark::Initialize(), which alters argv. The next argument counts only if
        // it is a positive number: "--paired_only 9" gives 9 runs, while a flag in that place
        // converts to 0 and leaves 5.
        if (qstrcmp(argv[i], "--paired_only") == 0) {
            pairedOnly = true;
            if (i + 1 < argc && QByteArray(argv[i + 1]).toInt() > 0)
                runs = QByteArray(argv[i + 1]).toInt();
        }
    }
    benchmark::Initialize(&argc, argv);
    {
        // The inner scope ends the World while the QApplication still exists, since its timers,
        // client and event loops depend on it.
        World shared;
        world = &shared;
        pairedComparison(shared, runs);
        if (!pairedOnly)
            benchmark::RunSpecifiedBenchmarks();
        world = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
