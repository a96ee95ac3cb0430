#include "platform/DownloadToFile.h"
#include "support/TestFiles.h"
#include "support/fake_services/FakeServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using platform::DownloadToFile;
using testsupport::contentOf;
using testsupport::everyByte;
using testsupport::FakeFault;
using testsupport::FakeResponse;
using testsupport::FakeServer;
using testsupport::writeFile;

namespace {

enum class Case { Success, NotFound, CutOff, Stalled, Unwritable };

struct DownloadCase {
    bool async;
    Case what;
    bool sync = true; // setSyncToDisk
};

std::string caseName(const DownloadCase &c)
{
    static const char *names[] = {"Success", "NotFound", "CutOff", "Stalled", "Unwritable"};
    return std::string(c.async ? "Async" : "Blocking") + names[int(c.what)] + (c.sync ? "" : "WithoutSync");
}

class DownloadToFileCases : public ::testing::TestWithParam<DownloadCase> {
protected:
    DownloadToFile::Result download(const QString &url, const QString &target)
    {
        constexpr int limit = 400;
        if (!GetParam().async)
            return DownloadToFile::download(url, target, limit);
        DownloadToFile downloader;
        downloader.setTimeout(limit);
        downloader.setSyncToDisk(GetParam().sync);
        QSignalSpy finished(&downloader, &DownloadToFile::finished);
        downloader.start(url, target);
        EXPECT_TRUE(downloader.isRunning());
        EXPECT_TRUE(finished.wait(5000));
        QTest::qWait(20);
        EXPECT_EQ(finished.size(), 1);
        EXPECT_FALSE(downloader.isRunning());
        const DownloadToFile::Result result = downloader.result();
        if (!finished.isEmpty()) {
            EXPECT_EQ(finished.at(0).at(0).toBool(), result.ok);
            EXPECT_EQ(finished.at(0).at(1).toString(), result.errorText);
        }
        return result;
    }

    FakeServer server;
    QTemporaryDir folder;
};

// The file lands whole under its name or the old file stays as it was; no
// partial or temporary file is left beside it.
TEST_P(DownloadToFileCases, TargetHoldsTheWholeAnswerOrStaysAsItWas)
{
    const Case what = GetParam().what;
    const QByteArray payload = everyByte(40);
    const QByteArray old = everyByte(100) + "old"; // longer than the payload
    server.route("GET", "/photo.jpg", FakeResponse::bytes(200, payload, "image/jpeg"));
    server.route("GET", "/missing.jpg", FakeResponse::text(404, QStringLiteral("no such photo")));

    QString target = folder.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(writeFile(target, old));
    QString url = server.url("/photo.jpg");
    switch (what) {
    case Case::Success:
        break;
    case Case::NotFound:
        url = server.url("/missing.jpg");
        break;
    case Case::CutOff:
        server.setFault("GET", "/photo.jpg", FakeFault::cutOff());
        break;
    case Case::Stalled:
        server.setFault("GET", "/photo.jpg", FakeFault::stall());
        break;
    case Case::Unwritable:
        // A folder that is a file cannot be written, not even by root.
        target = folder.filePath(QStringLiteral("photo.jpg/inside.jpg"));
        break;
    }

    const DownloadToFile::Result result = download(url, target);

    if (what == Case::Success) {
        EXPECT_TRUE(result.ok) << result.errorText.toStdString();
        EXPECT_EQ(result.status, 200);
        EXPECT_TRUE(result.errorText.isEmpty());
        EXPECT_EQ(contentOf(target), payload);
    } else {
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.errorText.isEmpty());
        EXPECT_EQ(contentOf(folder.filePath(QStringLiteral("photo.jpg"))), old);
    }
    if (what == Case::NotFound) {
        EXPECT_EQ(result.status, 404);
        EXPECT_TRUE(result.errorText.contains(QStringLiteral("404")));
    }
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("photo.jpg")});
}

INSTANTIATE_TEST_SUITE_P(Cases, DownloadToFileCases,
    ::testing::Values(DownloadCase {true, Case::Success}, DownloadCase {true, Case::NotFound},
        DownloadCase {true, Case::CutOff}, DownloadCase {true, Case::Stalled},
        DownloadCase {true, Case::Unwritable}, DownloadCase {false, Case::Success},
        DownloadCase {false, Case::NotFound}, DownloadCase {false, Case::CutOff},
        DownloadCase {false, Case::Unwritable}, DownloadCase {true, Case::Success, false},
        DownloadCase {true, Case::CutOff, false}, DownloadCase {true, Case::Unwritable, false}),
    [](const auto &info) { return caseName(info.param); });

TEST(DownloadToFile, AddressThatCannotBeFetchedFinishesFromTheEventLoop)
{
    QTemporaryDir folder;
    DownloadToFile downloader;
    QSignalSpy finished(&downloader, &DownloadToFile::finished);
    downloader.start(QStringLiteral("file:///etc/passwd"), folder.filePath(QStringLiteral("copy")));
    EXPECT_TRUE(finished.isEmpty()) << "reported from inside start()";
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("copy"))));
}

TEST(DownloadToFile, AbortLeavesTheTargetAloneAndReportsNothing)
{
    FakeServer server;
    QTemporaryDir folder;
    server.route("GET", "/slow.jpg", FakeResponse::bytes(200, "jpeg", "image/jpeg"));
    server.setFault("GET", "/slow.jpg", FakeFault::delay(150));
    DownloadToFile downloader;
    QSignalSpy finished(&downloader, &DownloadToFile::finished);
    const QString target = folder.filePath(QStringLiteral("slow.jpg"));
    downloader.start(server.url("/slow.jpg"), target);
    ASSERT_TRUE(server.waitForRequests(1));
    downloader.abort();
    QTest::qWait(400);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
}


// A fetch made ahead is the download's own transfer: one request per address,
// nothing written before its start(), its answer told from the event loop
// even when it came first, and let go unwritten by abort().
TEST(DownloadToFile, FetchAheadIsWrittenOnlyInItsTurnAndOnlyOnce)
{
    FakeServer server;
    QTemporaryDir folder;
    server.route("GET", "/a.jpg", FakeResponse::bytes(200, "first", "image/jpeg"));
    server.route("GET", "/b.jpg", FakeResponse::bytes(200, "second", "image/jpeg"));
    server.route("GET", "/c.jpg", FakeResponse::bytes(200, "third", "image/jpeg"));
    DownloadToFile downloader;
    QSignalSpy finished(&downloader, &DownloadToFile::finished);
    const QString a = folder.filePath(QStringLiteral("a.jpg"));
    const QString b = folder.filePath(QStringLiteral("b.jpg"));
    downloader.start(server.url("/a.jpg"), a);
    downloader.prefetch(server.url("/b.jpg"));
    downloader.prefetch(server.url("/b.jpg"));
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_TRUE(server.waitForRequests(2));
    QTest::qWait(100); // the fetch ahead has its answer by now
    EXPECT_FALSE(QFile::exists(b));

    downloader.start(server.url("/b.jpg"), b);
    EXPECT_EQ(finished.size(), 1) << "reported from inside start()";
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(finished.last().at(0).toBool());
    QFile written(b);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "second");
    EXPECT_EQ(server.requestCount(), 2);

    downloader.prefetch(server.url("/c.jpg"));
    ASSERT_TRUE(server.waitForRequests(3));
    downloader.abort();
    downloader.start(server.url("/c.jpg"), folder.filePath(QStringLiteral("c.jpg")));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(server.requestCount(), 4) << "an aborted fetch ahead is not reused";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// Fetches held ahead are sent only a few at a time, so that each one's time
// limit runs while it can move: with answers that each take 300 ms, a limit
// of 800 ms and a dozen photos held ahead, every photo still comes. Sent all
// at once, the later ones would wait behind the first connections' answers
// and run out of time before their own transfer began.
TEST(DownloadToFile, AFetchAheadsTimeLimitRunsOnlyOnceItIsSent)
{
    FakeServer server;
    QTemporaryDir folder;
    constexpr int Photos = 13;
    QStringList urls;
    for (int i = 0; i < Photos; ++i) {
        const QString path = QStringLiteral("/p%1.jpg").arg(i);
        server.route("GET", path, FakeResponse::bytes(200, QByteArray::number(i), "image/jpeg"));
        server.setFault("GET", path, FakeFault::delay(300));
        urls << server.url(path);
    }
    DownloadToFile downloader;
    downloader.setSyncToDisk(false);
    downloader.setTimeout(800);
    QSignalSpy finished(&downloader, &DownloadToFile::finished);
    for (int i = 0; i < Photos; ++i) {
        downloader.start(urls.at(i), folder.filePath(QStringLiteral("p%1.jpg").arg(i)));
        for (int ahead = i + 1; ahead < Photos; ++ahead)
            downloader.prefetch(urls.at(ahead));
        ASSERT_TRUE(finished.wait(5000)) << i;
        EXPECT_TRUE(finished.last().at(0).toBool()) << i << ": " << finished.last().at(1).toString().toStdString();
    }
    EXPECT_EQ(server.requestCount(), Photos);
}

// The body check decides from memory before anything is written: a body that
// fails it leaves no file, new or old, and finishes as a failure. A passing
// body goes straight into a target that was not there, and replaces one that
// was; either way nothing else is left beside it.
TEST(DownloadToFile, TheBodyCheckDecidesBeforeAnythingIsWritten)
{
    struct Case {
        const char *name;
        bool passes;
        bool targetThere;
    };
    for (const Case c : {Case {"passes, new target", true, false}, Case {"passes, target there", true, true},
             Case {"fails, new target", false, false}, Case {"fails, target there", false, true}}) {
        SCOPED_TRACE(c.name);
        FakeServer server;
        QTemporaryDir folder;
        server.route("GET", "/photo.jpg", FakeResponse::bytes(200, "photo bytes", "image/jpeg"));
        const QString target = folder.filePath(QStringLiteral("photo.jpg"));
        if (c.targetThere) {
            ASSERT_TRUE(writeFile(target, "old"));
        }
        DownloadToFile downloader;
        downloader.setSyncToDisk(false);
        QByteArray checked;
        downloader.setBodyCheck([&checked, &c](const QByteArray &body) {
            checked = body;
            return c.passes;
        });
        QSignalSpy finished(&downloader, &DownloadToFile::finished);
        downloader.start(server.url("/photo.jpg"), target);
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_EQ(checked, "photo bytes");
        EXPECT_EQ(downloader.result().ok, c.passes);
        EXPECT_EQ(downloader.result().rejected, !c.passes);
        EXPECT_EQ(downloader.result().errorText.isEmpty(), c.passes);
        if (c.passes) {
            EXPECT_EQ(contentOf(target), "photo bytes");
        } else if (c.targetThere) {
            EXPECT_EQ(contentOf(target), "old");
        } else {
            EXPECT_FALSE(QFile::exists(target));
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            (c.passes || c.targetThere) ? QStringList {QStringLiteral("photo.jpg")} : QStringList {});
    }
}

// A fetch made ahead has its body checked away from the event loop's thread
// before its turn, once; its turn takes that verdict and writes nothing for a
// body that failed.
TEST(DownloadToFile, AFetchAheadIsCheckedOnceOffTheEventLoopsThread)
{
    FakeServer server;
    QTemporaryDir folder;
    server.route("GET", "/a.jpg", FakeResponse::bytes(200, "good", "image/jpeg"));
    server.route("GET", "/b.jpg", FakeResponse::bytes(200, "bad", "image/jpeg"));
    DownloadToFile downloader;
    downloader.setSyncToDisk(false);
    std::atomic<int> checksOfB = 0;
    std::atomic<bool> bCheckedElsewhere = false;
    QThread *const eventLoopThread = QThread::currentThread();
    downloader.setBodyCheck([&](const QByteArray &body) {
        if (body == "bad") {
            // Told before it is counted: the test reads it once the count shows.
            bCheckedElsewhere = QThread::currentThread() != eventLoopThread;
            ++checksOfB;
        }
        return body == "good";
    });
    QSignalSpy finished(&downloader, &DownloadToFile::finished);
    const QString b = folder.filePath(QStringLiteral("b.jpg"));
    downloader.start(server.url("/a.jpg"), folder.filePath(QStringLiteral("a.jpg")));
    downloader.prefetch(server.url("/b.jpg"));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(finished.last().at(0).toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return checksOfB == 1; }, 5000));
    EXPECT_TRUE(bCheckedElsewhere);
    EXPECT_FALSE(QFile::exists(b));

    downloader.start(server.url("/b.jpg"), b);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(finished.last().at(0).toBool());
    EXPECT_TRUE(downloader.result().rejected);
    EXPECT_EQ(checksOfB, 1);
    EXPECT_FALSE(QFile::exists(b));
}

// A slow check holds nothing up: the event loop runs while it judges, the
// answer is told only after its verdict, and an abort while the verdict is
// awaited reports nothing and writes nothing.
TEST(DownloadToFile, TheEventLoopRunsWhileTheBodyIsChecked)
{
    FakeServer server;
    QTemporaryDir folder;
    server.route("GET", "/a.jpg", FakeResponse::bytes(200, "good", "image/jpeg"));
    for (const bool aborted : {false, true}) {
        SCOPED_TRACE(aborted ? "aborted while judged" : "waited for");
        DownloadToFile downloader;
        downloader.setSyncToDisk(false);
        // Shared with the check, which may outlive this round when aborted.
        auto judging = std::make_shared<std::atomic<bool>>(false);
        auto release = std::make_shared<std::atomic<bool>>(false);
        auto judged = std::make_shared<std::atomic<bool>>(false);
        downloader.setBodyCheck([judging, release, judged](const QByteArray &) {
            *judging = true;
            for (int i = 0; i < 600 && !*release; ++i)
                QThread::msleep(5);
            *judged = true;
            return true;
        });
        QSignalSpy finished(&downloader, &DownloadToFile::finished);
        const QString target = folder.filePath(aborted ? QStringLiteral("b.jpg") : QStringLiteral("a.jpg"));
        downloader.start(server.url("/a.jpg"), target);
        ASSERT_TRUE(QTest::qWaitFor([&] { return judging->load(); }, 5000));
        int ticks = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(10);
        EXPECT_TRUE(QTest::qWaitFor([&ticks] { return ticks >= 5; }, 3000))
            << "the event loop stood still while the body was checked";
        EXPECT_FALSE(judged->load());
        EXPECT_TRUE(finished.isEmpty());
        EXPECT_TRUE(downloader.isRunning());
        EXPECT_FALSE(QFile::exists(target));
        if (aborted)
            downloader.abort();
        *release = true;
        if (aborted) {
            // The verdict comes back to a download that no longer waits for
            // it, and nothing follows from it.
            ASSERT_TRUE(QTest::qWaitFor([&judged] { return judged->load(); }, 5000));
            EXPECT_FALSE(QTest::qWaitFor([&finished] { return !finished.isEmpty(); }, 150));
            EXPECT_FALSE(QFile::exists(target));
        } else {
            ASSERT_TRUE(finished.wait(5000));
            EXPECT_TRUE(finished.last().at(0).toBool());
            EXPECT_EQ(contentOf(target), "good");
        }
    }
}

} // namespace
