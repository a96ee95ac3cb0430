#include "foundation/Downloader.h"

#include <cstdio>
#include <limits>

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include "platform/DownloadToFile.h"

namespace {

qint32 to32(qint64 bytes)
{
    return qint32(qBound(qint64(0), bytes, qint64(std::numeric_limits<qint32>::max())));
}

// A new empty file beside the destination to receive the transfer, so that
// the destination changes only when a whole, non-empty answer is in hand.
// Empty when none can be made there.
QString reservePartFile(const QString &saveFile)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = QStringLiteral("%1.%2.part")
                                 .arg(saveFile)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        if (!QFile::exists(name)) // not a clash of names: the folder cannot take the file
            return {};
    }
    return {};
}

// Replaces the destination with the received file in one step; an existing
// destination keeps its permissions.
bool putInPlace(const QString &partPath, const QString &saveFile)
{
    if (QFile::exists(saveFile))
        QFile::setPermissions(partPath, QFile::permissions(saveFile));
    return std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(saveFile).constData()) == 0;
}

} // namespace

struct Downloader::Transfer {
    quint64 id = 0;
    QString partPath;
    QPointer<platform::DownloadToFile> download;

    // Stops the transfer and forgets what it received. The download object
    // goes once the event that is running (possibly its own signal) is over.
    void discard()
    {
        if (download) {
            download->abort();
            download->deleteLater();
        }
        if (!partPath.isEmpty())
            QFile::remove(partPath);
    }
};

Downloader::Downloader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Downloader"));
    SizeIt();
}

Downloader::~Downloader()
{
    for (auto &[saveFile, transfer] : m_pending)
        transfer->discard();
}

void Downloader::SizeIt()
{
    // Fixed, so that every later resize comes back to this size at once.
    setFixedSize(kSidePixels, kSidePixels);
}

void Downloader::startDownload(const QString &url, const QString &saveFile)
{
    cancelDownload(saveFile);
    auto transfer = std::make_unique<Transfer>();
    transfer->id = ++m_nextId;
    transfer->partPath = reservePartFile(saveFile);
    const quint64 id = transfer->id;
    if (transfer->partPath.isEmpty()) {
        m_pending[saveFile] = std::move(transfer);
        QTimer::singleShot(0, this, [this, saveFile, id] { failUnstarted(saveFile, id); });
        return;
    }
    auto *download = new platform::DownloadToFile(this);
    transfer->download = download;
    connect(download, &platform::DownloadToFile::progress, this,
        [this, saveFile](qint64 received, qint64 total) { onProgress(saveFile, received, total); });
    connect(download, &platform::DownloadToFile::finished, this, [this, saveFile] { onFinished(saveFile); });
    m_pending[saveFile] = std::move(transfer);
    download->start(url, m_pending[saveFile]->partPath);
}

void Downloader::cancelDownload(const QString &saveFile)
{
    if (std::unique_ptr<Transfer> transfer = take(saveFile))
        transfer->discard();
}

bool Downloader::isPending(const QString &saveFile) const
{
    return m_pending.count(saveFile) != 0;
}

std::unique_ptr<Downloader::Transfer> Downloader::take(const QString &saveFile)
{
    const auto found = m_pending.find(saveFile);
    if (found == m_pending.end())
        return nullptr;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    m_pending.erase(found);
    return transfer;
}

void Downloader::onProgress(const QString &saveFile, qint64 received, qint64 total)
{
    // Until the size is known (or when there is nothing to come) there is nothing to report.
    if (total <= 0)
        return;
    emit DownloadProgress(to32(received), to32(total), saveFile);
}

void Downloader::onFinished(const QString &saveFile)
{
    // Out of the table before any event, so that a handler may start the next
    // transfer into the same file.
    std::unique_ptr<Transfer> transfer = take(saveFile);
    if (!transfer || !transfer->download)
        return;
    const platform::DownloadToFile::Result result = transfer->download->result();
    const QString partPath = transfer->partPath;
    transfer->download->deleteLater();
    transfer->download = nullptr;

    const qint64 size = result.ok ? QFileInfo(partPath).size() : 0;
    if (size == 0 || !putInPlace(partPath, saveFile)) {
        QFile::remove(partPath);
        fail(saveFile);
        return;
    }
    emit DownloadComplete(to32(size), saveFile);
}

void Downloader::fail(const QString &saveFile)
{
    // Every failure is told alike, so that a host counting completions is
    // never left waiting for one.
    emit DownloadError(saveFile);
    emit DownloadComplete(0, saveFile);
}

void Downloader::failUnstarted(const QString &saveFile, quint64 id)
{
    const auto found = m_pending.find(saveFile);
    if (found == m_pending.end() || found->second->id != id)
        return;
    m_pending.erase(found);
    // Nothing can be written where the file should go.
    fail(saveFile);
}
