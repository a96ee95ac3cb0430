// The album page of the album browser: one listing of 5,000 albums drawn as
// the first answer and 99 "More" answers of 51 albums each.
//
// BM_ComposeFirstPageAnd99More: parsing and composing the 100 answers
// (markup of every cell and the scripts that append them), all together,
// each script let go once made as the control lets it go once run.
// BM_BrowserSkeletonAndAppends: the same page in a real browser view: the
// skeleton loaded from its file until complete, then each answer's script run
// (/0: one after another; /100: 100 ms apart, standing for the request each
// "More" sends, during which the engine collects its garbage when idle)
// timed inside the page (median, 95th percentile and slowest_append_ms: the
// rows and cells going in;
// slowest_append_with_layout_ms: the same with the layout it causes). The
// round trip from C++ adds the engine's own reply time, shown alone by
// empty_round_trip_ms; the program never waits for it (runScript).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "album_browser/AlbumPage.h"
#include "platform/BrowserHost.h"
#include "platform/TextFile.h"
#include "support/TestHome.h"

namespace {

constexpr int Answers = 100;
constexpr int PerAnswer = 51;

QString albumElement(int i)
{
    const QString aid = QStringLiteral("%1_%2").arg(100000000000LL + i % 300).arg(i);
    return QStringLiteral("<album><aid>%1</aid><owner>%2</owner><name>Album %3 of Caf&#233; &amp; Bar</name>"
                          "<created>1300000000</created><cover_pid>1</cover_pid><object_id>%4</object_id>"
                          "<modified>1300000000</modified><photo_count>%5</photo_count>"
                          "<link>https://www.facebook.com/album.php?aid=%1&amp;id=%2</link>"
                          "<description>Holiday photos</description></album>")
        .arg(aid)
        .arg(100000000000LL + i % 300)
        .arg(i)
        .arg(9000000 + i)
        .arg(i % 60);
}

// The answers of one listing: answer k starts at album 50 * k (the 51st of
// each only tells that more exist).
const QStringList &answers()
{
    static const QStringList list = [] {
        QStringList made;
        for (int k = 0; k < Answers; ++k) {
            QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fql_query_response "
                                         "xmlns=\"http://api.facebook.com/1.0/\" list=\"true\">");
            for (int i = 50 * k; i < 50 * k + PerAnswer; ++i)
                xml += albumElement(i);
            made << xml + QStringLiteral("</fql_query_response>");
        }
        return made;
    }();
    return list;
}

AlbumPage::Input input()
{
    AlbumPage::Input in;
    in.look.theme = QStringLiteral("Vivid");
    in.look.fontColour = QStringLiteral("#FFFFFF");
    in.look.resourcePath = QStringLiteral("/data/Resources/");
    in.currentOwner = QStringLiteral("Friends");
    in.ownerName = [](const QString &id) { return QStringLiteral("Owner ") + id; };
    in.isFavourite = [](const QString &) { return false; };
    in.ownerPicture = [](const QString &id) { return QStringLiteral("http://graph.example/") + id; };
    in.coverAddress = [](const AlbumPage::AlbumEntry &album) {
        return QStringLiteral("data:image/gif;base64,R0lGODlhAQABAAAAACw=#") + album.objectId;
    };
    return in;
}

// Every answer's script, as the control would run them.
QStringList composeAll()
{
    AlbumPage::State state;
    state.strPalette = AlbumPage::palette(QStringLiteral("Vivid"), false, {}, {}, {});
    AlbumPage::Input in = input();
    QStringList scripts;
    for (const QString &answer : answers()) {
        const AlbumPage::Result result = AlbumPage::compose(state, AlbumPage::parseAlbumAnswer(answer), in);
        in.offset = result.offset;
        scripts << AlbumPage::batchScript(result.batch);
    }
    return scripts;
}

void BM_ComposeFirstPageAnd99More(benchmark::State &state)
{
    answers();
    qint64 characters = 0;
    for (auto _ : state) {
        // Each answer's script is handed on and let go, as the control does
        // once the page has it.
        AlbumPage::State page;
        page.strPalette = AlbumPage::palette(QStringLiteral("Vivid"), false, {}, {}, {});
        AlbumPage::Input in = input();
        characters = 0;
        for (const QString &answer : answers()) {
            const AlbumPage::Result result
                = AlbumPage::compose(page, AlbumPage::parseAlbumAnswer(answer), in);
            in.offset = result.offset;
            const QString script = AlbumPage::batchScript(result.batch);
            benchmark::DoNotOptimize(script.constData());
            characters += script.size();
        }
    }
    qint64 cells = 0;
    for (const QString &script : composeAll())
        cells += script.count(QStringLiteral("<td id=\"AlbumCell"));
    state.counters["cells"] = double(cells);
    state.counters["script_mchars"] = double(characters) / 1e6;
}

void BM_BrowserSkeletonAndAppends(benchmark::State &state)
{
    const int gapMs = int(state.range(0));
    const QStringList scripts = composeAll();
    // A data root as installed, for the page's style sheet.
    testsupport::TestHome home;
    const QString file = home.dataRoot() + QStringLiteral("HTMLText/a.html");
    platform::TextFile::write(file, AlbumPage::skeleton(home.dataRoot()));
    platform::BrowserHost warmUp;
    warmUp.navigate(QUrl(QStringLiteral("about:blank")));
    warmUp.waitUntilComplete(30000);

    double skeletonMs = 0;
    double roundTripMs = 0;
    double trivialMs = 0;
    int cells = 0;
    QVariantMap inPage;
    double slowestAppendMs = 0;
    double slowestWithLayoutMs = 0;
    double medianMs = 0;
    double p95Ms = 0;
    for (auto _ : state) {
        platform::BrowserHost host;
        host.resize(1200, 800);
        host.show();
        QElapsedTimer clock;
        clock.start();
        host.loadFile(file);
        if (!host.waitUntilComplete(30000)) {
            state.SkipWithError("the skeleton never completed");
            return;
        }
        skeletonMs = std::max(skeletonMs, double(clock.nsecsElapsed()) / 1e6);
        roundTripMs = 0;
        for (const QString &script : scripts) {
            if (gapMs > 0) {
                QEventLoop idle;
                QTimer::singleShot(gapMs, &idle, &QEventLoop::quit);
                idle.exec();
            }
            clock.restart();
            // Timed in the page: the append itself, then the layout it causes.
            const std::optional<QVariant> done
                = host.evaluate(QStringLiteral("(function(){var t=performance.now();var ok=") + script
                        + QStringLiteral(
                            ";var a=performance.now()-t;document.body.offsetHeight;var l=performance.now()-t;"
                            "window.appendMax=Math.max(window.appendMax||0,a);"
                            "window.layoutMax=Math.max(window.layoutMax||0,l);"
                            "window.appendSum=(window.appendSum||0)+a;(window.times=window.times||[]).push(a)"
                            ";return ok;})()"),
                    30000);
            roundTripMs = std::max(roundTripMs, double(clock.nsecsElapsed()) / 1e6);
            if (!done || !done->toBool()) {
                state.SkipWithError("an append failed");
                return;
            }
        }
        clock.restart();
        host.evaluate(QStringLiteral("1"), 30000);
        trivialMs = double(clock.nsecsElapsed()) / 1e6;
        const QVariantMap thisRun
            = host.evaluate(QStringLiteral("({append: window.appendMax, layout: window.layoutMax, "
                                           "mean: window.appendSum / 100})"))
                  .value_or(QVariant())
                  .toMap();
        // The slowest of every run, not only the last.
        slowestAppendMs = std::max(slowestAppendMs, thisRun.value(QStringLiteral("append")).toDouble());
        slowestWithLayoutMs
            = std::max(slowestWithLayoutMs, thisRun.value(QStringLiteral("layout")).toDouble());
        inPage = thisRun;
        const QVariantList times
            = host.evaluate(QStringLiteral("window.times.slice().sort(function(a,b){return a-b;})"))
                  .value_or(QVariant())
                  .toList();
        if (!times.isEmpty()) {
            medianMs = times.at(times.size() / 2).toDouble();
            p95Ms = times.at(qsizetype(times.size() * 95 / 100)).toDouble();
        }
        cells = host.evaluate(QStringLiteral("document.querySelectorAll('td[id^=AlbumCell]').length"))
                    .value_or(QVariant())
                    .toInt();
    }
    state.counters["skeleton_ms"] = skeletonMs;
    state.counters["slowest_append_ms"] = slowestAppendMs;
    state.counters["mean_append_ms"] = inPage.value(QStringLiteral("mean")).toDouble();
    state.counters["median_append_ms"] = medianMs;
    state.counters["p95_append_ms"] = p95Ms;
    state.counters["slowest_append_with_layout_ms"] = slowestWithLayoutMs;
    state.counters["slowest_round_trip_ms"] = roundTripMs;
    state.counters["empty_round_trip_ms"] = trivialMs;
    state.counters["cells"] = cells;
}

BENCHMARK(BM_ComposeFirstPageAnd99More)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_BrowserSkeletonAndAppends)
    ->Arg(0)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
