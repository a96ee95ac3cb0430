/*
 * Runs Downloader against a fake HTTP server and checks both what ends up on disk and which
 * signals are sent. The fixture turns error and completion signals into one ordered list of
 * strings and keeps progress apart, so a test can compare the whole sequence at once. Tests start
 * transfers, let the Qt event loop run until nothing is pending, then read the target file and the
 * folder listing. A failure is expected to show as an error followed by a completion of size 0,
 * and a cancelled transfer as no signal.
 */
#include "foundation/Downloader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "support/TestFiles.h"
#include "support/fake_services/FakeServicesTest.h"

using testsupport::contentOf;
using testsupport::FakeFault;
using testsupport::FakeResponse;
using testsupport::writeFile;

namespace {

QByteArray photoBytes()
{
    return testsupport::everyByte(300);
}

// A downloader whose events are written down in the order they came.
class DownloaderTest : public testsupport::FakeServicesTest {
protected:
    // The base set-up comes first because home and server are used below it. The signals are
    // connected before a transfer can start, so no event is missed.
    void SetUp() override
    {
        FakeServicesTest::SetUp();
        folder = home.path() + QStringLiteral("/Photos");
        ASSERT_TRUE(QDir().mkpath(folder));
        QObject::connect(
            &downloader, &Downloader::DownloadProgress, [this](qint32 cur, qint32 max, const QString &file) {
                progress << qMakePair(cur, max);
                progressFiles << file;
            });
        // Only the file name is kept, so expected strings do not depend on where the test's home
        // folder lies.
        QObject::connect(&downloader, &Downloader::DownloadError,
            [this](const QString &file) { events << QStringLiteral("error ") + QFileInfo(file).fileName(); });
        QObject::connect(&downloader, &Downloader::DownloadComplete, [this](qint32 max, const QString &file) {
            events << QStringLiteral("complete %1 %2").arg(max).arg(QFileInfo(file).fileName());
        });
        server.route("GET", "/photo.jpg", FakeResponse::bytes(200, photoBytes(), "image/jpeg"));
        server.route("GET", "/missing.jpg", FakeResponse::text(404, QStringLiteral("no such photo")));
        // A 200 answer without a body: the EmptyAnswer case expects it to be reported as a failure
        // although the status is good.
        server.route("GET", "/empty.jpg", FakeResponse::bytes(200, QByteArray(), "image/jpeg"));
        target = folder + QStringLiteral("/photo.jpg");
    }

    // Starts the transfer and waits until it has ended (or the time ran out).
    void download(const QString &path, const QString &saveFile)
    {
        downloader.startDownload(server.url(path), saveFile);
        // Results must come later through the event loop, so a caller can still finish its own
        // work after startDownload returns.
        EXPECT_TRUE(events.isEmpty()) << "no event from inside the start";
        // Runs the event loop and returns as soon as nothing is pending, or after 5 seconds. It
        // waits for every transfer of this downloader, not just the one started above.
        EXPECT_TRUE(QTest::qWaitFor([this] { return downloader.pendingCount() == 0; }, 5000));
        // Gives a late or doubled signal time to arrive, so that the comparisons of the event list
        // would catch it.
        QTest::qWait(20);
    }

    // Hidden entries and folders are listed too, so a leftover temporary file would show up. QDir
    // sorts by name, which is why expected lists are alphabetical.
    QStringList filesInFolder() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    Downloader downloader;
    QString folder;
    QString target;
    QStringList events;
    QList<QPair<qint32, qint32>> progress;
    QStringList progressFiles;
};

TEST_F(DownloaderTest, SuccessReplacesALongerOldFileWithExactlyTheBytesReceived)
{
    // The old file is twice as long as the new one, so overwriting it without cutting it off would
    // leave a tail and fail the comparison.
    const QByteArray old = photoBytes() + photoBytes();
    ASSERT_TRUE(writeFile(target, old));

    download(QStringLiteral("/photo.jpg"), target);

    const qint32 size = qint32(photoBytes().size());
    EXPECT_EQ(contentOf(target), photoBytes());
    EXPECT_EQ(events, QStringList {QStringLiteral("complete %1 photo.jpg").arg(size)});
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), qMakePair(size, size));
    EXPECT_EQ(progressFiles.last(), target);
    // A notice sent with some placeholder as the maximum, while the length is still unknown, would
    // fail here.
    for (const auto &[cur, max] : progress)
        EXPECT_EQ(max, size) << "no notice before the size is known";
    EXPECT_FALSE(downloader.isPending(target));
    EXPECT_EQ(filesInFolder(), QStringList {QStringLiteral("photo.jpg")});
}

// One way for a transfer to fail. The name becomes part of the test name, so it may hold only
// letters, digits and underscores.
struct FailureCase {
    const char *name;
    const char *path;
    FakeFault fault;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class DownloaderFailure : public DownloaderTest, public ::testing::WithParamInterface<FailureCase> { };

TEST_P(DownloaderFailure, ReportsAnErrorAndLeavesTheOldFileAsItWas)
{
    const FailureCase c = GetParam();
    ASSERT_TRUE(writeFile(target, "old photo"));
    // With no fault, the route itself supplies the failure: a 404 or an empty body.
    if (c.fault.kind != FakeFault::Kind::None)
        server.setFault("GET", QString::fromLatin1(c.path), c.fault);

    download(QString::fromLatin1(c.path), target);

    // The completion follows even a failure, so its size of 0 is what tells a listener that
    // nothing was saved.
    EXPECT_EQ(events, (QStringList {QStringLiteral("error photo.jpg"), QStringLiteral("complete 0 photo.jpg")}));
    EXPECT_EQ(contentOf(target), QByteArray("old photo"));
    EXPECT_EQ(filesInFolder(), QStringList {QStringLiteral("photo.jpg")});
}

INSTANTIATE_TEST_SUITE_P(Cases, DownloaderFailure,
    ::testing::Values(FailureCase {"NotFound", "/missing.jpg", FakeFault::none()},
        FailureCase {"ServerErrorWithBody", "/photo.jpg", FakeFault::httpStatus(503, "busy, try later")},
        FailureCase {"DroppedConnection", "/photo.jpg", FakeFault::drop()},
        FailureCase {"CutOff", "/photo.jpg", FakeFault::cutOff()},
        FailureCase {"EmptyAnswer", "/empty.jpg", FakeFault::none()}),
    [](const auto &info) { return std::string(info.param.name); });

// What came could not be written: told as every other failure is.
TEST_F(DownloaderTest, UnwritableTargetIsAnErrorThenAnEmptyCompletion)
{
    struct Unwritable {
        const char *name;
        QString saveFile;
    };
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/album")));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/notes"), "a file, not a folder"));
    const Unwritable cases[] = {
        {"a folder stands at the path", folder + QStringLiteral("/album")},
        {"the folder is a file", folder + QStringLiteral("/notes/photo.jpg")},
        {"the folder is missing", folder + QStringLiteral("/gone/photo.jpg")},
    };
    for (const Unwritable &c : cases) {
        SCOPED_TRACE(c.name);
        // The list grows over the whole fixture; without clearing it, the second case would also
        // see the two events of the first.
        events.clear();
        target = c.saveFile;
        download(QStringLiteral("/photo.jpg"), c.saveFile);
        const QString name = QFileInfo(c.saveFile).fileName();
        EXPECT_EQ(events, (QStringList {QStringLiteral("error ") + name, QStringLiteral("complete 0 ") + name}));
        // Neither a temporary file nor the missing folder "gone" may have been created.
        EXPECT_EQ(filesInFolder(), (QStringList {QStringLiteral("album"), QStringLiteral("notes")}));
        EXPECT_TRUE(QDir(folder + QStringLiteral("/album")).isEmpty());
        EXPECT_EQ(contentOf(folder + QStringLiteral("/notes")), QByteArray("a file, not a folder"));
    }
}

TEST_F(DownloaderTest, CancelStopsTheTransferSilentlyAndLeavesTheFileAlone)
{
    ASSERT_TRUE(writeFile(target, "old photo"));
    server.setFault("GET", "/photo.jpg", FakeFault::delay(200));
    downloader.startDownload(server.url("/photo.jpg"), target);
    // Makes sure the request has reached the server, so that a running transfer is cancelled and
    // not one that never began.
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(downloader.isPending(target));

    downloader.cancelDownload(target);
    EXPECT_FALSE(downloader.isPending(target));
    // Leaves time for the delayed answer to come in; it must no longer touch the file or send a
    // signal.
    QTest::qWait(400);

    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(contentOf(target), QByteArray("old photo"));
    EXPECT_EQ(filesInFolder(), QStringList {QStringLiteral("photo.jpg")});
    downloader.cancelDownload(target); // nothing pending: no error
}

TEST_F(DownloaderTest, StartingAgainIntoTheSameFileReplacesTheEarlierTransfer)
{
    server.route("GET", "/slow.jpg", FakeResponse::bytes(200, "slow", "image/jpeg"));
    server.setFault("GET", "/slow.jpg", FakeFault::delay(200));
    // Still pending when the next start names the same file. The single completion expected below
    // means the replaced transfer ends without an error or a completion of its own.
    downloader.startDownload(server.url("/slow.jpg"), target);
    download(QStringLiteral("/photo.jpg"), target);
    QTest::qWait(300);

    EXPECT_EQ(events, QStringList {QStringLiteral("complete %1 photo.jpg").arg(photoBytes().size())});
    EXPECT_EQ(contentOf(target), photoBytes());
}

TEST_F(DownloaderTest, TransfersIntoDifferentFilesRunSideBySide)
{
    const QString second = folder + QStringLiteral("/second.jpg");
    downloader.startDownload(server.url("/photo.jpg"), target);
    downloader.startDownload(server.url("/photo.jpg"), second);
    // The same address counts twice because the target files differ.
    EXPECT_EQ(downloader.pendingCount(), 2);
    EXPECT_TRUE(QTest::qWaitFor([this] { return downloader.pendingCount() == 0; }, 5000));
    // Only the number is checked, since either transfer may finish first.
    EXPECT_EQ(events.size(), 2);
    EXPECT_EQ(contentOf(target), photoBytes());
    EXPECT_EQ(contentOf(second), photoBytes());
}

TEST(Downloader, KeepsItselfThirtyTwoPixelsSquare)
{
    Downloader control;
    EXPECT_EQ(control.size(), QSize(32, 32));
    control.resize(100, 50);
    EXPECT_EQ(control.size(), QSize(32, 32));
    // A hidden widget receives its resize event only when it is shown, so the fixed size is tried
    // in both states.
    control.show();
    control.resize(10, 200);
    EXPECT_EQ(control.size(), QSize(32, 32));
}

} // namespace
