#pragma once

#include <map>
#include <memory>

#include <QString>
#include <QWidget>

namespace platform {
class DownloadToFile;
}

// A small control that downloads addresses into files in the background and
// reports each transfer's progress and end through its events. A transfer is
// named by its destination path. The control keeps itself 32 x 32 pixels.
//
// What arrives is put in place only when it is whole and holds at least one
// byte; otherwise the destination is left as it was.
class Downloader : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSidePixels = 32;

    explicit Downloader(QWidget *parent = nullptr);
    ~Downloader() override;

    // Sets the control to 32 x 32 pixels; any later resize comes back to it.
    void SizeIt();

    // Starts fetching url into saveFile. A transfer already pending for the
    // same path is cancelled first. Events follow from the event loop, never
    // from inside this call.
    void startDownload(const QString &url, const QString &saveFile);
    // Stops the transfer into saveFile: no further event comes for it and the
    // file is left as it was. Nothing happens when none is pending.
    void cancelDownload(const QString &saveFile);
    bool isPending(const QString &saveFile) const;
    int pendingCount() const { return int(m_pending.size()); }

signals:
    // A transfer's progress, once its total size is known and not 0.
    void DownloadProgress(qint32 CurBytes, qint32 MaxBytes, const QString &saveFile);
    // A transfer ended without a file: nothing came (an HTTP error, a dropped
    // connection, an empty answer) or what came could not be written.
    // DownloadComplete with MaxBytes 0 always follows it.
    void DownloadError(const QString &saveFile);
    // A transfer ended, whether or not it failed; MaxBytes is the size of the
    // file put in place, 0 after a failure.
    void DownloadComplete(qint32 MaxBytes, const QString &saveFile);

private:
    struct Transfer;

    void onProgress(const QString &saveFile, qint64 received, qint64 total);
    void onFinished(const QString &saveFile);
    void failUnstarted(const QString &saveFile, quint64 id);
    void fail(const QString &saveFile);
    std::unique_ptr<Transfer> take(const QString &saveFile);

    // Pending transfers by destination path.
    std::map<QString, std::unique_ptr<Transfer>> m_pending;
    quint64 m_nextId = 0;
};
