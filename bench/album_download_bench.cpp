// The album download's save loop against one curl process, same server, same
// run: 200 photos of about 200 KB served on loopback by the fake services.
// The download runs as the program runs it (one photo after another, the
// meter set and the Cancel flag read after each photo, the event loop free
// between photos); curl fetches the same addresses one after another over one
// connection. Prints both throughputs and their ratio for each paired round,
// then min / median / max, and the CPU each round took.
//
// Both write under TMPDIR. On a busy ext4 /tmp, creating each file can cost
// the file system's search for a free inode (past the many deleted moments
// before) more than the transfer itself; TMPDIR=/dev/shm measures the
// transfer alone. The photos are real JPEGs: the download checks that each
// decodes whole before it is kept, which curl does not; that check is the
// download's own floor, and the last line gives its CPU time for one round.
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>


#include "album_browser/AlbumDownload.h"
#include "foundation/AppState.h"
#include "foundation/WholeAnswer.h"
#include "foundation/ModalHold.h"
#include "platform/Database.h"
#include "support/TestHome.h"
#include "support/fake_services/FakeServer.h"

using testsupport::FakeRequest;
using testsupport::FakeResponse;

namespace {

constexpr int Photos = 200;
constexpr int PhotoBytes = 200 * 1024;

class BenchHost : public AlbumDownloadHost {
public:
    qint32 viewType() const override { return 2; }
    QString currentOwner() const override { return {}; }
    QString actionLink() const override { return {}; }
    QString actionId() const override { return {}; }
    bool takeCancelRequest() override
    {
        ++cancelReads;
        return false;
    }
    clsFacebook *facebook() override { return nullptr; }
    void EnableDisable(bool) override { }
    void EnableDisableControls(bool) override { }
    void DisableTimer() override { }
    void CheckProgressCaption() override { }
    ModalHold &activityHold() override { return hold; }
    void showProgressFrame(bool) override { }
    void setProgressRange(int, int) override { }
    void setProgressValue(int value) override
    {
        if (value > 0)
            ++meterMoves;
    }
    void setProgressCaption(const QString &) override { }
    void setProgressTitle(const QString &) override { }
    QString browseForFolder(const QString &, const QString &) override { return folder; }

    ModalHold hold;
    QString folder;
    int meterMoves = 0;
    int cancelReads = 0;
};

// CPU seconds (user and system) of this process and of its finished children.
double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A JPEG of a noisy picture, of about `bytes` (the quality is stepped down
// until it fits).
QByteArray photoOfAbout(int bytes)
{
    QImage image(900, 675, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 27);
            line[x] = qRgb((x / 4 + noise) & 0xFF, (y / 3 + noise) & 0xFF, ((x + y) / 5 + noise) & 0xFF);
        }
    }
    QByteArray jpeg;
    for (int quality = 95; quality >= 10; quality -= 5) {
        jpeg.clear();
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", quality);
        if (jpeg.size() <= bytes)
            break;
    }
    return jpeg;
}

double megabytesPerSecond(qint64 bytes, double ms)
{
    return ms <= 0 ? 0 : double(bytes) / (1024.0 * 1024.0) / (ms / 1000.0);
}

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::TestHome home;
    strDataPath = home.dataRoot();
    setConnection();
    if (!objConnection) {
        std::fprintf(stderr, "no database\n");
        return 1;
    }

    testsupport::FakeServer server;
    // A real photo: each one is decoded whole before it is written, so bytes
    // that are no picture would measure the refusal instead of the download.
    const QByteArray body = photoOfAbout(PhotoBytes);
    server.routePrefix("GET", QStringLiteral("/fbcdn/bench/"),
        [body](const FakeRequest &) { return FakeResponse::bytes(200, body, "image/jpeg"); });

    objConnection->execute(QStringLiteral("INSERT INTO tblAlbums (AlbumID, AlbumName, AlbumPhoto_Count, IsUserCreated, "
                                          "IsImported) VALUES ('1', 'Bench', ?, 1, 0)"),
        {Photos});
    const qint64 album = objConnection->lastInsertId();
    QStringList urls;
    for (int i = 0; i < Photos; ++i) {
        urls << server.url(QStringLiteral("/fbcdn/bench/%1.jpg").arg(i));
        objConnection->execute(QStringLiteral("INSERT INTO tblPhotos (lngAlbumID, strPhotoUrl, strCaption, "
                                              "dtPhotoAdded, strThumbnailUrl, strPhotoLink) VALUES (?, ?, '', '', '', '')"),
            {album, urls.last()});
    }
    const qint64 totalBytes = qint64(Photos) * body.size();

    // Paired rounds (default 7, or the first argument), the order of the two
    // alternating; each round's ratio counts, not only the medians.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QList<double> oursRates;
    QList<double> curlRates;
    QList<double> ratios;
    // CPU per round, the fake server's share (in this process) included on both sides.
    QList<double> oursCpu;
    QList<double> curlCpu;
    int oursFiles = 0;
    int curlFiles = 0;
    int meterMoves = 0;
    int cancelReads = 0;
    int failures = 0;
    int curlExit = 0;
    const auto runOurs = [&] {
        QTemporaryDir ours;
        BenchHost host;
        host.folder = ours.path() + QLatin1Char('/');
        AlbumDownload download(host);
        // The program's own event loop, as the GUI thread runs it.
        QEventLoop loop;
        QObject::connect(&download, &AlbumDownload::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QElapsedTimer timer;
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        timer.start();
        download.DownloadAlbum(QString::number(album));
        loop.exec();
        const double ms = elapsedMs(timer);
        oursCpu << (cpuSeconds(RUSAGE_SELF) - cpuBefore) * 1000;
        oursFiles = int(QDir(ours.path()).entryList(QDir::Files).size());
        meterMoves = host.meterMoves;
        cancelReads = host.cancelReads;
        failures = download.failures();
        return megabytesPerSecond(totalBytes, ms);
    };
    const auto runCurl = [&] {
        // One curl, the same files one after another.
        QTemporaryDir theirs;
        QStringList arguments {QStringLiteral("-s"), QStringLiteral("--fail")};
        for (int i = 0; i < Photos; ++i)
            arguments << QStringLiteral("-o") << QDir(theirs.path()).filePath(QStringLiteral("%1.jpg").arg(i))
                      << urls.at(i);
        QProcess curl;
        QElapsedTimer timer;
        const double selfBefore = cpuSeconds(RUSAGE_SELF);
        const double childrenBefore = cpuSeconds(RUSAGE_CHILDREN);
        timer.start();
        curl.start(QStringLiteral("curl"), arguments);
        // The fake server runs on its own thread; the GUI thread only waits.
        curl.waitForFinished(600000);
        const double ms = elapsedMs(timer);
        curlCpu << (cpuSeconds(RUSAGE_SELF) - selfBefore + cpuSeconds(RUSAGE_CHILDREN) - childrenBefore) * 1000;
        curlFiles = int(QDir(theirs.path()).entryList(QDir::Files).size());
        curlExit = curl.exitCode();
        return megabytesPerSecond(totalBytes, ms);
    };
    for (int round = 0; round < rounds; ++round) {
        double ours = 0;
        double theirs = 0;
        if (round % 2 == 0) {
            ours = runOurs();
            theirs = runCurl();
        } else {
            theirs = runCurl();
            ours = runOurs();
        }
        oursRates << ours;
        curlRates << theirs;
        ratios << (theirs > 0 ? ours / theirs : 0.0);
        std::printf("round %d: album download %.1f MB/s, curl %.1f MB/s, ratio %.2f\n", round + 1, ours, theirs,
            ratios.last());
    }
    const auto spread = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        return std::array<double, 3> {values.first(), values.at(values.size() / 2), values.last()};
    };
    std::printf("photos: %d JPEGs of %lld KB, %d paired rounds (min / median / max)\n", Photos,
        static_cast<long long>(body.size() / 1024), rounds);
    const auto o = spread(oursRates);
    const auto c = spread(curlRates);
    const auto r = spread(ratios);
    std::printf("album download: %.1f / %.1f / %.1f MB/s, %d files, meter moved %d times, Cancel read %d times, "
                "failures %d\n",
        o[0], o[1], o[2], oursFiles, meterMoves, cancelReads, failures);
    std::printf("curl:           %.1f / %.1f / %.1f MB/s, %d files, exit %d\n", c[0], c[1], c[2], curlFiles, curlExit);
    std::printf("ratio:          %.2f / %.2f / %.2f of curl's throughput (target: at least 0.95 in every round)\n",
        r[0], r[1], r[2]);
    const auto oc = spread(oursCpu);
    const auto cc = spread(curlCpu);
    std::printf("CPU per round (ms, server included): album download %.0f / %.0f / %.0f, curl %.0f / %.0f / %.0f\n",
        oc[0], oc[1], oc[2], cc[0], cc[1], cc[2]);
    // The floor the check sets: judging the round's photos one after another
    // on one thread, as CPU time; curl's whole round is the comparison.
    const double checkBefore = cpuSeconds(RUSAGE_SELF);
    int whole = 0;
    for (int i = 0; i < Photos; ++i)
        whole += WholeAnswer::isWholePicture(body) ? 1 : 0;
    std::printf("whole-picture check alone: %.0f ms CPU for the round's %d photos (%d whole), on one thread\n",
        (cpuSeconds(RUSAGE_SELF) - checkBefore) * 1000, Photos, whole);
    delete objConnection;
    objConnection = nullptr;
    return 0;
}
