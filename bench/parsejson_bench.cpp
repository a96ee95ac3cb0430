// ParseJson against QJsonDocument on Graph-style answers: a friends list
// (5,000 friends, about 1 MB) and an albums list (5,000 albums, about 10 MB),
// both written the way the Graph service writes them (escaped slashes,
// non-ASCII as \u escapes).
#include "foundation/modJSON.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace {

// Whole copies of the filler are appended, so the result can run past length by up to one filler
// less a character; text that is already long enough comes back unchanged.
QString padded(QString text, qsizetype length)
{
    // The doubled backslashes leave real JSON escapes in the text, so the parsers have to decode
    // them. The filler holds no percent sign, which keeps it harmless when albumsAnswer() passes
    // it through arg() with later markers still open.
    static const QString filler = QStringLiteral(
        " Summer at the lake with everyone \\u00e9t\\u00e9 \\u2014 photos by Ann\\/Bob, more to come.\\n");
    while (text.size() < length)
        text += filler;
    return text;
}

QString friendsAnswer()
{
    QString json = QStringLiteral("{\"data\":[");
    for (int i = 0; i < 5000; ++i) {
        if (i)
            json += QLatin1Char(',');
        // Each arg() fills every copy of the lowest marker left, so %1 and %2 each serve two
        // places. The id part runs from 100000000 to 139587081, within int and always nine digits;
        // friend 1 gets "1000100007919". Every ninth friend, starting with 0, is a silhouette.
        json += QStringLiteral("{\"name\":\"Friend %1 M\\u00fcller\",\"id\":\"1000%2\","
                               "\"picture\":{\"data\":{\"is_silhouette\":%3,\"url\":\"https:\\/\\/"
                               "scontent.xx.fbcdn.net\\/v\\/t1.0-1\\/p50x50\\/%2_%1_n.jpg?oh=9f8e7d6c5b4a"
                               "&oe=5F3A2B1C\"}}}")
                    .arg(i)
                    .arg(100000000 + i * 7919)
                    .arg(i % 9 == 0 ? QStringLiteral("true") : QStringLiteral("false"));
    }
    json += QStringLiteral("],\"paging\":{\"cursors\":{\"before\":\"QVFIUm1\",\"after\":\"QVFIUnZ\"},"
                           "\"next\":\"https:\\/\\/graph.facebook.com\\/v2.0\\/me\\/friends?limit=5000\"}}");
    return json;
}

QString albumsAnswer()
{
    QString json = QStringLiteral("{\"data\":[");
    for (int i = 0; i < 5000; ++i) {
        if (i)
            json += QLatin1Char(',');
        // The base needs 64 bits, while i * 104729 stays in int: its largest value is 523540271.
        // Album 1 gets 10150000000104729.
        const QString id = QString::number(qint64(10150000000000000) + i * 104729);
        QString album = QStringLiteral(
            "{\"id\":\"%1\",\"from\":{\"name\":\"Ann Orvan\",\"id\":\"100001\"},"
            "\"name\":\"Album %2 \\u2013 Caf\\u00e9\",\"description\":\"%3\","
            "\"link\":\"https:\\/\\/www.facebook.com\\/album.php?fbid=%1&id=100001&aid=%2\","
            "\"cover_photo\":\"%4\",\"privacy\":\"friends\",\"count\":%5,\"type\":\"normal\","
            "\"created_time\":\"2012-05-01T12:34:56+0000\","
            "\"updated_time\":\"2013-06-02T08:09:10+0000\",\"can_upload\":false,"
            "\"comments\":{\"data\":[")
                            .arg(id)
                            .arg(i)
                            .arg(padded(QStringLiteral("Album number %1.").arg(i), 900))
                            .arg(id.toLongLong() + 1)
                            .arg(i % 400);
        for (int c = 0; c < 3; ++c) {
            album += QStringLiteral("%1{\"id\":\"%2_%3\",\"from\":{\"name\":\"Friend %3\",\"id\":\"1000%3\"},"
                                    "\"message\":\"Lovely! \\ud83d\\ude00 %4\",\"can_remove\":true,"
                                    "\"created_time\":\"2012-05-0%3T10:00:00+0000\",\"like_count\":%3}")
                         .arg(c ? QStringLiteral(",") : QString())
                         .arg(id)
                         .arg(c + 1)
                         .arg(QStringLiteral("x").repeated(40 + c * 10));
        }
        album += QStringLiteral("],\"paging\":{\"cursors\":{\"before\":\"MQ==\",\"after\":\"Mw==\"}}},"
                                "\"likes\":{\"data\":[");
        for (int l = 0; l < 5; ++l)
            album += QStringLiteral("%1{\"id\":\"2000%2\",\"name\":\"Liker %2\"}")
                         .arg(l ? QStringLiteral(",") : QString())
                         .arg(l);
        // Closes the likes array, the likes object and the album itself.
        album += QStringLiteral("]}}");
        json += album;
    }
    json += QStringLiteral(
        "],\"paging\":{\"next\":\"https:\\/\\/graph.facebook.com\\/me\\/albums?after=X\"}}");
    return json;
}

// Both texts are built on the first call, whichever one is asked for, and live until the program
// ends, so callers may keep the reference. Any value other than 0 selects the albums.
const QString &answer(int which)
{
    static const QString friends = friendsAnswer();
    static const QString albums = albumsAnswer();
    return which == 0 ? friends : albums;
}

// The generated text is pure ASCII, since other characters are written as escapes, so the byte
// count here equals the character count of answer().
const QByteArray &answerUtf8(int which)
{
    static const QByteArray friends = answer(0).toUtf8();
    static const QByteArray albums = answer(1).toUtf8();
    return which == 0 ? friends : albums;
}

// Both readers must see the same 5,000 entries, or the race means nothing.
void checkSame(int which)
{
    const JsonValue ours = ParseJson(answer(which));
    const QJsonDocument theirs = QJsonDocument::fromJson(answerUtf8(which));
    const JsonList *data = ours["data"].list();
    if (!data || data->count() != 5000 || theirs["data"].toArray().size() != 5000
        || ours["data"][5000]["id"].toText() != theirs["data"][4999]["id"].toString()
        || ours["data"][1]["name"].toText() != theirs["data"][0]["name"].toString()) {
        std::abort();
    }
}

void BM_ParseJson(benchmark::State &state)
{
    const int which = int(state.range(0));
    // Runs before the timed loop, so neither building the texts nor the comparison is measured.
    checkSame(which);
    const QString &text = answer(which);
    for (auto _ : state) {
        // The value dies at the end of each pass, so freeing the parsed tree is part of the
        // measured time.
        JsonValue value = ParseJson(text);
        benchmark::DoNotOptimize(value);
    }
    // Counts UTF-8 bytes although the parser reads a QString, so that the throughput compares
    // directly with the other two benchmarks.
    state.SetBytesProcessed(int64_t(state.iterations()) * answerUtf8(which).size());
    state.SetLabel(QStringLiteral("%1, %2 bytes")
                       .arg(which == 0 ? QStringLiteral("friends") : QStringLiteral("albums"))
                       .arg(answerUtf8(which).size())
                       .toStdString());
}

// The same, starting from the UTF-8 bytes that arrive over the network.
void BM_ParseJsonFromUtf8(benchmark::State &state)
{
    const int which = int(state.range(0));
    const QByteArray &bytes = answerUtf8(which);
    for (auto _ : state) {
        // The conversion stays inside the loop so that its cost is counted; QJsonDocument takes
        // the bytes directly, which makes this the closer comparison.
        JsonValue value = ParseJson(QString::fromUtf8(bytes));
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_QJsonDocument(benchmark::State &state)
{
    const int which = int(state.range(0));
    const QByteArray &bytes = answerUtf8(which);
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// Range 0: friends (about 1 MB); range 1: albums (about 10 MB).
BENCHMARK(BM_ParseJson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseJsonFromUtf8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
