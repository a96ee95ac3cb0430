#include "platform/HttpRequest.h"

#include <atomic>
#include <memory>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QCursor>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// What one exchange sends.
struct Exchange {
    QByteArray method;
    QUrl url;
    HeaderList headers;
    QByteArray body;
    int timeout = 0;
};

// What it got back: an HTTP answer, or status 0 and the reason.
struct Answer {
    int status = 0;
    QByteArray body;
    HeaderList headers;
    QString error;
};

int g_timeoutCap = 0;

int cappedTimeout(int timeout)
{
    if (g_timeoutCap <= 0)
        return timeout;
    return timeout <= 0 ? g_timeoutCap : qMin(timeout, g_timeoutCap);
}

// Browsers stop after 20 hops; following more only hides a loop.
constexpr int MaximumRedirects = 20;

bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    static const QByteArray extra("!#$%&'*+-.^_`|~");
    for (const char c : text) {
        const bool ok
            = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || extra.contains(c);
        if (!ok)
            return false;
    }
    return true;
}

bool isSafeHeaderValue(const QByteArray &value)
{
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

QByteArray normalisedMethod(const QString &method)
{
    static const QByteArray standard[] = {"GET", "POST", "PUT", "DELETE", "HEAD", "OPTIONS", "PATCH"};
    const QByteArray bytes = method.toUtf8();
    const QByteArray upper = bytes.toUpper();
    for (const QByteArray &name : standard) {
        if (upper == name)
            return name;
    }
    return bytes;
}

bool isTransportFailure(QNetworkReply::NetworkError error)
{
    // Network (1-99) and proxy (101-199) errors leave no usable answer, and a
    // protocol failure is an answer that broke off or was not HTTP. Content,
    // other protocol and server errors come with a real status and body.
    const int code = int(error);
    return (code >= 1 && code < 200) || error == QNetworkReply::ProtocolFailure;
}

QNetworkReply *startExchange(QNetworkAccessManager &manager, const Exchange &exchange)
{
    QNetworkRequest request(exchange.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaximumRedirects);
    for (const auto &[name, value] : exchange.headers)
        request.setRawHeader(name, value);

    const QByteArray &method = exchange.method;
    if (method == "GET")
        return manager.get(request);
    if (method == "HEAD")
        return manager.head(request);
    if (method == "POST")
        return manager.post(request, exchange.body);
    if (method == "PUT")
        return manager.put(request, exchange.body);
    if (method == "DELETE" && exchange.body.isEmpty())
        return manager.deleteResource(request);
    return manager.sendCustomRequest(request, method, exchange.body);
}

Answer readAnswer(QNetworkReply *reply)
{
    Answer answer;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportFailure(reply->error()) || !status.isValid()) {
        answer.error = reply->errorString();
        if (answer.error.isEmpty())
            answer.error = QStringLiteral("The server sent no HTTP answer.");
        return answer;
    }
    answer.status = status.toInt();
    answer.body = reply->readAll();
    answer.headers = reply->rawHeaderPairs();
    return answer;
}

Answer timedOut(int milliseconds)
{
    Answer answer;
    answer.error = QStringLiteral("The request timed out after %1 ms.").arg(milliseconds);
    return answer;
}

std::atomic<int> g_limitDivisor {1};

int effectiveLimit(int milliseconds)
{
    return qMax(1, milliseconds / g_limitDivisor.load());
}

// The synchronous mode: the whole exchange runs on a worker thread with a
// manager of its own while the calling thread waits in QThread::wait(), which
// runs none of the caller's events.
Answer runBlocking(const Exchange &exchange)
{
    Answer answer;
    std::unique_ptr<QThread> worker(QThread::create([&answer, &exchange] {
        QNetworkAccessManager manager;
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        bool expired = false;
        std::unique_ptr<QNetworkReply> reply(startExchange(manager, exchange));
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
            expired = true;
            loop.quit();
        });
        if (exchange.timeout > 0)
            limit.start(effectiveLimit(exchange.timeout));
        if (!reply->isFinished())
            loop.exec();
        if (expired && !reply->isFinished()) {
            reply->disconnect(&loop);
            reply->abort();
            answer = timedOut(exchange.timeout);
        } else {
            answer = readAnswer(reply.get());
        }
    }));
    worker->start();
    worker->wait();
    return answer;
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Clicks and keys that a windowing system queued while the GUI thread was
// blocked reach the program only after the wait, when the window they were
// meant for has moved on (a click on Settings would open it in the middle of
// a sign-out). This swallows them: user input delivered before the event
// loop has gone round twice, and within a moment of the wait, is dropped.
class StaleInputFilter : public QObject {
public:
    static void arm()
    {
        // Owned by the application object; made again should a later one need it.
        static QPointer<StaleInputFilter> filter;
        if (!filter) {
            filter = new StaleInputFilter;
            filter->setParent(QCoreApplication::instance());
        }
        filter->start();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_armed || !isUserInput(event->type()))
            return QObject::eventFilter(watched, event);
        if (stale())
            return true;
        disarm();
        return false;
    }

private:
    // Two passes of the loop let everything queued during the wait through;
    // the moment keeps a pass made at once from counting for both.
    static constexpr int MomentMs = 150;

    bool stale() const { return m_passes < 2 || m_since.elapsed() < MomentMs; }

    void start()
    {
        m_since.start();
        m_passes = 0;
        if (m_armed)
            return;
        m_armed = true;
        QCoreApplication::instance()->installEventFilter(this);
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
            m_watch = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                ++m_passes;
                if (!stale())
                    disarm();
            });
        }
    }

    void disarm()
    {
        m_armed = false;
        disconnect(m_watch);
        QCoreApplication::instance()->removeEventFilter(this);
    }

    bool m_armed = false;
    int m_passes = 0;
    QElapsedTimer m_since;
    QMetaObject::Connection m_watch;
};

// The GUI thread's side of a synchronous request: the busy pointer while it
// waits, and afterwards nothing the user did meanwhile acts.
class BlockingWait {
public:
    BlockingWait() : m_gui(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && onGuiThread())
    {
        if (m_gui)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BlockingWait()
    {
        if (!m_gui)
            return;
        QGuiApplication::restoreOverrideCursor();
        // Input posted by other threads during the wait is dropped from the
        // queue at once. Input from a windowing system is still in its own
        // queue and is swallowed as it arrives; the offscreen platform has
        // none, and there nothing made on purpose right after the wait (a
        // test's click) may be taken for it.
        for (const QEvent::Type type :
            {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::KeyPress,
                QEvent::KeyRelease, QEvent::Wheel, QEvent::ContextMenu, QEvent::Shortcut,
                QEvent::ShortcutOverride})
            QCoreApplication::removePostedEvents(nullptr, type);
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            StaleInputFilter::arm();
    }
    BlockingWait(const BlockingWait &) = delete;
    BlockingWait &operator=(const BlockingWait &) = delete;

private:
    static bool onGuiThread()
    {
        return QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    const bool m_gui;
};

QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.mid(3));
    if (body.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(body.mid(2));
    if (body.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(body.mid(2));

    QByteArray charset;
    const QList<QByteArray> parameters = contentType.split(';');
    for (qsizetype i = 1; i < parameters.size(); ++i) {
        const QByteArray parameter = parameters.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        charset = parameter.mid(equals + 1).trimmed();
        if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
            charset = charset.mid(1, charset.size() - 2);
        break;
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

bool onAppThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

class HttpRequest::Private {
public:
    explicit Private(HttpRequest *owner) : q(owner), limit(new QTimer(owner)) { }

    HttpRequest *q;
    QByteArray method;
    QString url;
    bool async = true;
    HeaderList headers;
    int timeout = DefaultTimeout;

    ReadyState state = Uninitialized;
    Answer answer;
    QPointer<QNetworkReply> reply;
    QTimer *limit; // a child of the request, so that it follows it to another thread
    // Changes whenever a running exchange is given up, so that signals of an
    // exchange a slot replaced are not carried on.
    quint64 generation = 0;

    void stopRunning()
    {
        ++generation;
        limit->stop();
        if (QNetworkReply *running = reply.data()) {
            reply = nullptr;
            running->disconnect(q);
            running->abort();
            running->deleteLater();
        }
    }

    // Takes the exchange's answer and announces it: readyStateChanged always,
    // completed only where neither a slot of the first nor the request's end
    // gave the exchange up.
    void complete(Answer finished)
    {
        answer = std::move(finished);
        const quint64 current = generation;
        QPointer<HttpRequest> guard(q);
        state = Complete;
        emit q->readyStateChanged();
        if (guard && generation == current)
            emit q->completed();
    }
};

HttpRequest::HttpRequest(QObject *parent) : QObject(parent), d(new Private(this))
{
    d->limit->setSingleShot(true);
    connect(d->limit, &QTimer::timeout, this, [this] {
        const int limit = cappedTimeout(d->timeout);
        d->stopRunning();
        d->complete(timedOut(limit));
    });
}

HttpRequest::~HttpRequest()
{
    d->stopRunning();
    delete d;
}

void HttpRequest::open(const QString &method, const QString &url, bool async)
{
    d->stopRunning();
    d->method = normalisedMethod(method);
    d->url = url;
    d->async = async;
    d->headers.clear();
    d->answer = {};
    d->state = Open;
    emit readyStateChanged();
}

bool HttpRequest::setRequestHeader(const QByteArray &name, const QByteArray &value)
{
    if (d->state == Uninitialized || !isToken(name) || !isSafeHeaderValue(value))
        return false;
    for (auto &[existing, existingValue] : d->headers) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            existingValue += ", " + value;
            return true;
        }
    }
    d->headers.append({name, value});
    return true;
}

void HttpRequest::setTimeout(int milliseconds)
{
    d->timeout = qMax(0, milliseconds);
}

int HttpRequest::timeout() const
{
    return d->timeout;
}

void HttpRequest::setTimeLimitDivisorForTesting(int divisor)
{
    g_limitDivisor = qMax(1, divisor);
}

bool HttpRequest::send(const QByteArray &body)
{
    if (d->state == Uninitialized || !isToken(d->method))
        return false;
    const QUrl url(d->url);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return false;
    if (d->async && !onAppThread()) {
        qWarning("HttpRequest: an asynchronous request must be sent from the GUI thread");
        return false;
    }

    d->stopRunning();
    d->answer = {};
    const bool bodyless = d->method == "GET" || d->method == "HEAD";
    const int limit = cappedTimeout(d->timeout);
    const Exchange exchange {d->method, url, d->headers, bodyless ? QByteArray() : body, limit};

    if (!d->async) {
        d->state = Sent;
        Answer answer;
        {
            BlockingWait wait;
            answer = runBlocking(exchange);
        }
        d->complete(std::move(answer));
        return true;
    }

    QNetworkReply *reply = startExchange(sharedManager(), exchange);
    d->reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (d->state == Sent) {
            d->state = Receiving;
            emit readyStateChanged();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpRequest::downloadProgress);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (d->reply != reply)
            return;
        d->reply = nullptr;
        d->limit->stop();
        Answer answer = readAnswer(reply);
        reply->disconnect(this);
        reply->deleteLater();
        d->complete(std::move(answer));
    });
    if (limit > 0)
        d->limit->start(effectiveLimit(limit));
    d->state = Sent;
    emit readyStateChanged();
    return true;
}

void HttpRequest::abort()
{
    d->stopRunning();
    d->answer = {};
    d->state = Uninitialized;
}

HttpRequest::ReadyState HttpRequest::readyState() const
{
    return d->state;
}

int HttpRequest::status() const
{
    return d->answer.status;
}

QByteArray HttpRequest::responseBody() const
{
    return d->answer.body;
}

QString HttpRequest::responseText() const
{
    return decodeBody(d->answer.body, responseHeader("Content-Type"));
}

QByteArray HttpRequest::responseHeader(const QByteArray &name) const
{
    for (const auto &[existing, value] : d->answer.headers) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QList<QPair<QByteArray, QByteArray>> HttpRequest::responseHeaders() const
{
    return d->answer.headers;
}

QString HttpRequest::errorText() const
{
    return d->answer.error;
}

QString HttpRequest::method() const
{
    return QString::fromUtf8(d->method);
}

QString HttpRequest::url() const
{
    return d->url;
}

void HttpRequest::setTimeoutCap(int milliseconds)
{
    g_timeoutCap = qMax(0, milliseconds);
}

int HttpRequest::timeoutCap()
{
    return g_timeoutCap;
}

QNetworkAccessManager &HttpRequest::sharedManager()
{
    // Owned by the application object so that it goes before the network
    // stack does; made again should a later application object need it.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *manager;
}

} // namespace platform
