#include "platform/DownloadToFile.h"

#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include "platform/Shell.h"

namespace platform {

namespace {

QString notDownloadable()
{
    return QStringLiteral("The address cannot be downloaded.");
}

// The checks' own threads. Three cores are left to what moves the bytes
// (this thread, which writes them, the network's thread, and the system's
// own receiving of them), so that the checks never starve what feeds them:
// with only two left, the checks' contention cost some rounds a fifth of
// their throughput. The pool goes with the application object, waiting for the
// checks still running, so none outlives what it uses.
QThreadPool &checkPool()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 3));
    }
    return *pool;
}

// Writes the body without forcing it to the disk; the target is whole or as
// it was. A target that is not there yet is made here, and only here (a file
// that turns up under its name meanwhile makes the write fail): the body goes
// straight into it, which spares the file system a second name and a rename
// for each file. A write that fails takes the file it made away again. A
// target that is there is replaced through a file beside it that is renamed
// over it.
bool writeWithoutSync(const QString &targetPath, const QByteArray &body, QString *errorText)
{
    const QFileInfo target(targetPath);
    if (!target.exists()) {
        QFile file(targetPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const bool written = file.write(body) == body.size() && file.flush();
            file.close();
            if (written)
                return true;
            *errorText = file.errorString();
            file.remove();
            return false;
        }
        // Failed, or a file turned up under the name meanwhile: that file
        // is not this download's to replace.
        *errorText = file.errorString();
        return false;
    }
    // A plain new file beside the target (a nameless temporary file costs
    // the file system more than the write itself).
    QFile file;
    for (int n = 0; n < 100 && !file.isOpen(); ++n) {
        file.setFileName(target.dir().filePath(
            QStringLiteral(".") + target.fileName() + QStringLiteral(".%1.part").arg(n)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.error() != QFileDevice::OpenError) {
            *errorText = file.errorString();
            return false;
        }
    }
    if (!file.isOpen()) {
        *errorText = file.errorString();
        return false;
    }
    const bool written = file.write(body) == body.size() && file.flush();
    file.close();
    if (!written) {
        *errorText = file.errorString();
        file.remove();
        return false;
    }
    if (!Shell::replaceFile(file.fileName(), targetPath, errorText)) {
        file.remove();
        return false;
    }
    return true;
}

// The address is left out of the texts: it may carry a token in its query.
DownloadToFile::Result conclude(const HttpRequest &request, const QString &targetPath, bool syncToDisk = true,
    const DownloadToFile::BodyCheck &check = {}, std::optional<bool> verdict = {})
{
    DownloadToFile::Result result;
    result.status = request.status();
    if (result.status == 0) {
        result.errorText = QStringLiteral("The download failed: %1").arg(request.errorText());
        return result;
    }
    if (result.status < 200 || result.status > 299) {
        result.errorText
            = QStringLiteral("The server answered the download with HTTP status %1.").arg(result.status);
        return result;
    }
    const QByteArray body = request.responseBody();
    // Checked from memory before anything is written: a body that fails
    // never reaches the disk, and a whole one is not read back.
    if (check && !(verdict ? *verdict : check(body))) {
        result.errorText = QStringLiteral("The download is not what was asked for.");
        result.rejected = true;
        return result;
    }
    if (!syncToDisk) {
        QString why;
        if (!writeWithoutSync(targetPath, body, &why)) {
            result.errorText = QStringLiteral("The file \"%1\" could not be written: %2").arg(targetPath, why);
            return result;
        }
        result.ok = true;
        return result;
    }
    QSaveFile file(targetPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        result.errorText
            = QStringLiteral("The file \"%1\" could not be written: %2").arg(targetPath, file.errorString());
        file.cancelWriting();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

DownloadToFile::DownloadToFile(QObject *parent) : QObject(parent), m_request(std::make_unique<HttpRequest>())
{
    follow(m_request.get());
}

DownloadToFile::~DownloadToFile() = default;

void DownloadToFile::follow(HttpRequest *request)
{
    connect(request, &HttpRequest::completed, this, &DownloadToFile::onCompleted);
    connect(request, &HttpRequest::downloadProgress, this, &DownloadToFile::progress);
}

void DownloadToFile::prefetch(const QString &url)
{
    if (int(m_ahead.size()) >= MaxAhead)
        return;
    for (const Ahead &ahead : m_ahead) {
        if (ahead.url == url)
            return;
    }
    m_ahead.push_back({url, nullptr});
    sendAhead();
}

void DownloadToFile::sendAhead()
{
    const auto running = [](const HttpRequest *request) {
        return request
            && (request->readyState() == HttpRequest::Sent || request->readyState() == HttpRequest::Receiving);
    };
    int inFlight = running(m_request.get()) ? 1 : 0;
    for (const Ahead &ahead : m_ahead)
        inFlight += running(ahead.request.get()) ? 1 : 0;
    for (auto ahead = m_ahead.begin(); ahead != m_ahead.end() && inFlight < MaxInFlight;) {
        if (ahead->request) {
            ++ahead;
            continue;
        }
        auto request = std::make_unique<HttpRequest>();
        // Its body is checked as soon as it is here, on the thread pool, while
        // the downloads before it are written; its end lets the next one go.
        connect(request.get(), &HttpRequest::completed, this, [this, fetched = request.get()] {
            startCheck(fetched);
            sendAhead();
        });
        request->setTimeout(m_request->timeout());
        request->open(QStringLiteral("GET"), ahead->url, true);
        if (!request->send()) {
            // Not to be had ahead: its own start() fetches it and tells why.
            ahead = m_ahead.erase(ahead);
            continue;
        }
        ahead->request = std::move(request);
        ++inFlight;
        ++ahead;
    }
}

void DownloadToFile::start(const QString &url, const QString &targetPath)
{
    // The fetch made ahead for this address; those made before it are no
    // longer wanted.
    std::unique_ptr<HttpRequest> ahead;
    const auto match = std::find_if(m_ahead.begin(), m_ahead.end(), [&url](const Ahead &a) { return a.url == url; });
    if (match != m_ahead.end()) {
        ahead = std::move(match->request);
        for (auto dropped = m_ahead.begin(); dropped != match; ++dropped)
            m_checks.remove(dropped->request.get());
        m_ahead.erase(m_ahead.begin(), match + 1);
    }
    stopCurrent();
    m_checks.remove(m_request.get());
    m_url = url;
    m_targetPath = targetPath;
    m_result = {};
    m_running = true;
    if (ahead) {
        // The request in use may be the one whose answer led here: it goes
        // once its signal has returned.
        m_request.release()->deleteLater();
        m_request = std::move(ahead);
        follow(m_request.get());
        sendAhead();
        if (m_request->readyState() == HttpRequest::Complete) {
            // Its answer came before it was asked for: told from the event
            // loop, as an answer always is.
            const quint64 generation = m_generation;
            QTimer::singleShot(0, this, [this, generation] {
                if (generation == m_generation)
                    onCompleted();
            });
        }
        return;
    }
    m_request->open(QStringLiteral("GET"), url, true);
    const bool sent = m_request->send();
    sendAhead();
    if (sent)
        return;
    const quint64 generation = m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_generation)
            return;
        m_running = false;
        m_result = {false, 0, notDownloadable()};
        emit finished(false, m_result.errorText);
    });
}

void DownloadToFile::abort()
{
    stopCurrent();
    for (const Ahead &ahead : m_ahead)
        m_checks.remove(ahead.request.get());
    m_ahead.clear();
}

void DownloadToFile::startCheck(const HttpRequest *request)
{
    if (!m_check || request->status() < 200 || request->status() > 299 || m_checks.contains(request))
        return;
    // The task owns copies of what it needs; the watcher, which lives here,
    // tells this object, and goes with it.
    auto promise = std::make_shared<QPromise<bool>>();
    auto watcher = std::make_shared<QFutureWatcher<bool>>();
    connect(watcher.get(), &QFutureWatcherBase::finished, this, [this, request] { onChecked(request); });
    watcher->setFuture(promise->future());
    m_checks.insert(request, watcher);
    promise->start();
    checkPool().start([promise, check = m_check, body = request->responseBody()] {
        promise->addResult(check(body));
        promise->finish();
    });
}

void DownloadToFile::onChecked(const HttpRequest *request)
{
    if (m_awaitingVerdict && request == m_request.get()) {
        m_awaitingVerdict = false;
        onCompleted();
    }
}

void DownloadToFile::stopCurrent()
{
    ++m_generation;
    m_request->abort();
    m_running = false;
    m_awaitingVerdict = false;
}

bool DownloadToFile::isRunning() const
{
    return m_running;
}

void DownloadToFile::setTimeout(int milliseconds)
{
    m_request->setTimeout(milliseconds);
    for (const Ahead &ahead : m_ahead) {
        if (ahead.request)
            ahead.request->setTimeout(milliseconds);
    }
}

int DownloadToFile::timeout() const
{
    return m_request->timeout();
}

QString DownloadToFile::url() const
{
    return m_url;
}

QString DownloadToFile::targetPath() const
{
    return m_targetPath;
}

DownloadToFile::Result DownloadToFile::result() const
{
    return m_result;
}

void DownloadToFile::onCompleted()
{
    // A body to be checked is checked on the thread pool (a fetch made ahead
    // has had its check started already); the answer is concluded when the
    // verdict is in, and this thread's events go on meanwhile.
    std::optional<bool> verdict;
    if (m_check && m_request->status() >= 200 && m_request->status() <= 299) {
        startCheck(m_request.get());
        const auto checked = m_checks.constFind(m_request.get());
        if (checked != m_checks.constEnd()) {
            if (!(*checked)->isFinished()) {
                m_awaitingVerdict = true;
                return;
            }
            verdict = (*checked)->result();
            m_checks.erase(checked);
        }
    }
    m_running = false;
    m_result = conclude(*m_request, m_targetPath, m_syncToDisk, m_check, verdict);
    emit finished(m_result.ok, m_result.errorText);
}

DownloadToFile::Result DownloadToFile::download(
    const QString &url, const QString &targetPath, int timeoutMilliseconds, const BodyCheck &check)
{
    HttpRequest request;
    request.setTimeout(timeoutMilliseconds);
    request.open(QStringLiteral("GET"), url, false);
    if (!request.send())
        return {false, 0, notDownloadable()};
    return conclude(request, targetPath, true, check);
}

} // namespace platform
