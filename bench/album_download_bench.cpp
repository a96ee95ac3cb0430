// The album download's save loop against one curl process, same server, same
// run: 200 photos of about 200 KB served on loopback by the fake services.
// The download runs as the program runs it (one photo after another, the
// meter set and the Cancel flag read after each photo, the event loop free
// between photos); curl fetches the same addresses one after another over one
// connection. Prints both throughputs and their ratio.
#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTimer>


#include "album_browser/AlbumDownload.h"
#include "foundation/AppState.h"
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
    bool takeCancel() override
    {
        ++cancelReads;
        return false;
    }
    clsFacebook *facebook() override { return nullptr; }
    void EnableDisable(bool) override { }
    void EnableDisableControls(bool) override { }
    void DisableTimer() override { }
    void CheckProgressCaption() override { }
    ModalHold &progressHold() override { return hold; }
    void showProgressFrame(bool) override { }
    void setMeterRange(qint32, qint32) override { }
    void setMeterValue(qint32 value) override
    {
        if (value > 0)
            ++meterMoves;
    }
    void setProgressCaptions(const QString &, const QString &) override { }
    QString browseForFolder(const QString &, const QString &) override { return folder; }

    ModalHold hold;
    QString folder;
    int meterMoves = 0;
    int cancelReads = 0;
};

double megabytesPerSecond(qint64 bytes, qint64 ms)
{
    return ms <= 0 ? 0 : double(bytes) / (1024.0 * 1024.0) / (double(ms) / 1000.0);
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
    QByteArray body(PhotoBytes, '\0');
    for (int i = 0; i < body.size(); ++i)
        body[i] = char((i * 131) & 0xFF);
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
    const qint64 totalBytes = qint64(Photos) * PhotoBytes;

    // Three rounds, each running both, one after the other; the medians are compared.
    QList<qint64> oursTimes;
    QList<qint64> curlTimes;
    int oursFiles = 0;
    int curlFiles = 0;
    int meterMoves = 0;
    int cancelReads = 0;
    int failures = 0;
    int curlExit = 0;
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir ours;
        BenchHost host;
        host.folder = ours.path() + QLatin1Char('/');
        AlbumDownload download(host);
        // The program's own event loop, as the GUI thread runs it.
        QEventLoop loop;
        QObject::connect(&download, &AlbumDownload::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QElapsedTimer timer;
        timer.start();
        download.DownloadAlbum(QString::number(album));
        loop.exec();
        oursTimes << timer.elapsed();
        oursFiles = int(QDir(ours.path()).entryList(QDir::Files).size());
        meterMoves = host.meterMoves;
        cancelReads = host.cancelReads;
        failures = download.failures();

        // One curl, the same files one after another.
        QTemporaryDir theirs;
        QStringList arguments {QStringLiteral("-s"), QStringLiteral("--fail")};
        for (int i = 0; i < Photos; ++i)
            arguments << QStringLiteral("-o") << QDir(theirs.path()).filePath(QStringLiteral("%1.jpg").arg(i)) << urls.at(i);
        QProcess curl;
        timer.restart();
        curl.start(QStringLiteral("curl"), arguments);
        // The fake server runs on its own thread; the GUI thread only waits.
        curl.waitForFinished(600000);
        curlTimes << timer.elapsed();
        curlFiles = int(QDir(theirs.path()).entryList(QDir::Files).size());
        curlExit = curl.exitCode();
    }
    std::sort(oursTimes.begin(), oursTimes.end());
    std::sort(curlTimes.begin(), curlTimes.end());
    const qint64 oursMs = oursTimes.at(1);
    const qint64 curlMs = curlTimes.at(1);

    const double oursRate = megabytesPerSecond(totalBytes, oursMs);
    const double curlRate = megabytesPerSecond(totalBytes, curlMs);
    std::printf("photos: %d of %d KB, median of 3 rounds\n", Photos, PhotoBytes / 1024);
    std::printf("album download: %lld ms, %.1f MB/s, %d files, meter moved %d times, Cancel read %d times, failures %d\n",
        static_cast<long long>(oursMs), oursRate, oursFiles, meterMoves, cancelReads, failures);
    std::printf("curl:           %lld ms, %.1f MB/s, %d files, exit %d\n", static_cast<long long>(curlMs), curlRate,
        curlFiles, curlExit);
    std::printf("ratio: %.0f%% of curl's throughput (target: at least 90%%)\n", curlRate > 0 ? 100.0 * oursRate / curlRate : 0.0);
    delete objConnection;
    objConnection = nullptr;
    return 0;
}
