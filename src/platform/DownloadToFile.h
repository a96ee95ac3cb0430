#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QString>

#include "platform/HttpRequest.h"

namespace platform {

// Fetches one address into one file over the shared network manager. What
// arrives is written through a save file and put in place only when the whole
// answer came with a 2xx status and was written: a failed or cut-off download
// leaves the target as it was, and a failed write is reported, never success.
class DownloadToFile : public QObject {
    Q_OBJECT
public:
    struct Result {
        bool ok = false;
        int status = 0; // 0 when no HTTP answer came
        QString errorText;
        bool rejected = false; // a 2xx whose body failed the body check
    };
    using BodyCheck = std::function<bool(const QByteArray &body)>;

    explicit DownloadToFile(QObject *parent = nullptr);
    ~DownloadToFile() override;

    // Starts a download; finished() follows exactly once, also when it cannot
    // start (reported from the event loop, never from inside start()), unless
    // abort() or a later start() comes first. Needs the GUI thread.
    void start(const QString &url, const QString &targetPath);
    // Starts fetching url ahead of the start() that will ask for it, so that
    // its transfer overlaps whatever is done with the downloads before it
    // (one address after another over the network costs a round trip each).
    // Nothing is written until that start(); abort() lets the fetches go, as
    // does a start() of an address fetched after them. At most MaxAhead
    // addresses are held ahead; further ones are not taken. With a body
    // check, each one's body is checked as soon as it is here, on a thread
    // pool of its own: checking a photo costs far more than fetching it, so
    // enough are held ahead to keep every core checking. Of those, at most
    // MaxInFlight transfers run at once (the current download's included)
    // and the rest are sent as earlier ones end: each transfer's time limit
    // then runs while the transfer can move, not while it waits its turn
    // behind the others on a slow connection.
    void prefetch(const QString &url);
    static constexpr int MaxAhead = 24;
    static constexpr int MaxInFlight = 6;
    // Stops a running download and any fetch ahead; finished() is not
    // emitted and the target is left alone.
    void abort();
    bool isRunning() const;

    // Whether a finished file is forced to the disk before it replaces the
    // target (true unless set). Without it, faster for many files one after
    // another, a file that is replaced is still whole or as it was; a new
    // file is written straight under its name, so a program that dies in
    // the middle of that write leaves it cut short.
    void setSyncToDisk(bool sync) { m_syncToDisk = sync; }
    bool syncToDisk() const { return m_syncToDisk; }

    // A test a 2xx answer's whole body must pass before anything is written
    // (a picture that decodes, say). A body that fails writes nothing and
    // finishes as a failure with Result::rejected set. None unless set. It
    // runs on that thread pool, several at once, while this thread's
    // events go on; finished() follows its verdict.
    void setBodyCheck(BodyCheck check) { m_check = std::move(check); }

    // Time limit of the whole transfer; 0 means none. Default 60000 ms.
    void setTimeout(int milliseconds);
    int timeout() const;

    QString url() const;
    QString targetPath() const;
    // The outcome of the latest finished download.
    Result result() const;

    // The blocking form: the calling thread waits, running none of its own
    // events, until the file is in place or the download failed. A body
    // check, when given, decides before anything is written, as above.
    static Result download(const QString &url, const QString &targetPath,
        int timeoutMilliseconds = HttpRequest::DefaultTimeout, const BodyCheck &check = {});

signals:
    // Bytes received so far and the total (-1 while unknown).
    void progress(qint64 received, qint64 total);
    void finished(bool success, const QString &errorText);

private:
    void onCompleted();
    void follow(HttpRequest *request);

    void stopCurrent();
    // Sends the addresses held ahead, oldest first, while fewer than
    // MaxInFlight transfers run.
    void sendAhead();
    void startCheck(const HttpRequest *request);
    void onChecked(const HttpRequest *request);

    std::unique_ptr<HttpRequest> m_request;
    struct Ahead {
        QString url;
        std::unique_ptr<HttpRequest> request; // none until it is sent
    };
    std::vector<Ahead> m_ahead;
    QString m_url;
    QString m_targetPath;
    Result m_result;
    bool m_running = false;
    bool m_syncToDisk = true;
    BodyCheck m_check;
    // The body checks under way or done, by the request they judge. A check
    // let go finishes on its own; nobody waits for it.
    QHash<const HttpRequest *, std::shared_ptr<QFutureWatcher<bool>>> m_checks;
    // The current answer is in and waits for its check's verdict.
    bool m_awaitingVerdict = false;
    quint64 m_generation = 0;
};

} // namespace platform
