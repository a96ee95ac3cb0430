/*
 * Runs an HTTP/1.1 server on its own thread and answers from a table of routes, with faults laid
 * over them. Bytes read from a socket collect in that connection's buffer until a whole request is
 * there; it is then parsed, recorded, matched to a route and a fault, and answered, possibly after
 * a delay. Routes, faults and recorded requests sit behind one mutex, so tests and handlers can
 * change them while the server runs. The listener and the sockets belong to the server thread, and
 * calls that touch them go through runOnServerThread.
 */
#include "support/fake_services/FakeServer.h"

#include <map>
#include <tuple>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

// Every service's registration function, declared from the one list.
#define FAKE_SERVICE(name) void register##name##Routes(FakeServer &server);
namespace testsupport {
#include "support/fake_services/FakeServiceList.h"
} // namespace testsupport
#undef FAKE_SERVICE

namespace testsupport {

namespace {

constexpr qsizetype MaxHeadBytes = 64 * 1024;
// A larger Content-Length is answered 413 from the head alone, without waiting for the body.
constexpr qint64 MaxBodyBytes = 256 * 1024 * 1024;

using FaultKey = QPair<QByteArray, QString>;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

// HTTP ends these answers at the blank line. Body bytes sent after it would be read as the start
// of the next answer on a kept connection.
bool hasNoBody(int status)
{
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

// The answer's bytes: status line, the handler's headers, then the length and
// connection headers the server owns, then the body (none for HEAD).
QByteArray serialise(const FakeResponse &response, bool headRequest, bool keepAlive)
{
    QByteArray out
        = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers) {
        // The framing headers are worked out below. A handler's own values could contradict them
        // and leave the client waiting for bytes that never come.
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0
            || name.compare("Connection", Qt::CaseInsensitive) == 0
            || name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            continue;
        out += name + ": " + value + "\r\n";
    }
    const bool bodyless = hasNoBody(response.status);
    if (!bodyless)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    // A HEAD answer still states the length of the body it leaves out.
    if (!bodyless && !headRequest)
        out += response.body;
    return out;
}

// The answer as a server that ends the body by closing the connection sends it.
QByteArray serialiseWithoutLength(const FakeResponse &response, const QByteArray &body)
{
    QByteArray out
        = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers) {
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0
            || name.compare("Connection", Qt::CaseInsensitive) == 0
            || name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0)
            continue;
        out += name + ": " + value + "\r\n";
    }
    // With no length, only the close marks the end of the body, so the caller has to close the
    // connection after this answer.
    out += "Connection: close\r\n\r\n";
    return out + body;
}

// An XML body up to the end of its root element's start tag; any other body
// (JSON, text) up to its middle.
QByteArray cutAfterRoot(const QByteArray &body)
{
    qsizetype at = 0;
    while (true) {
        at = body.indexOf('<', at);
        if (at < 0 || at + 1 >= body.size())
            break;
        const char next = body.at(at + 1);
        // Declarations, comments and processing instructions come before the root and are passed
        // over: "<?xml version='1.0'?><a><b/></a>" is cut to "<?xml version='1.0'?><a>". A body
        // without "<", such as the 7 bytes of {"a":1}, keeps its first 3.
        if (next != '?' && next != '!') {
            const qsizetype end = body.indexOf('>', at);
            return end < 0 ? body.left(body.size() / 2) : body.left(end + 1);
        }
        // Steps past this "<", or the search would find the same one forever.
        ++at;
    }
    return body.left(body.size() / 2);
}

FakeResponse notFound(const FakeRequest &request)
{
    return FakeResponse::text(
        404, QStringLiteral("No fake route for %1 %2").arg(QString::fromUtf8(request.method), request.path));
}

FakeResponse garbageResponse()
{
    // Not JSON, not XML, not even UTF-8: whatever parses it must give up.
    static const char junk[] = "\x00\xff\xfe<<garbage{[\xc3(\x80 not an answer";
    // The length is given because the junk starts with a zero byte, where a plain C string would
    // end; the 1 taken off is the literal's own terminator.
    return FakeResponse::bytes(200, QByteArray(junk, sizeof(junk) - 1), "text/plain");
}

// The head of a request: request line and headers, CRLF-separated, no final blank line.
struct Head {
    // parseHead fills in everything but the body, which process adds once it has arrived.
    FakeRequest request;
    qint64 contentLength = 0;
    bool keepAlive = true;
    int errorStatus = 0; // non-zero: answer this and close
};

// Parses the text before the blank line and stops at the first problem, with errorStatus set. The
// caller has to check that before using the other fields, which may be only partly filled.
Head parseHead(const QByteArray &text)
{
    Head head;
    const QList<QByteArray> lines = text.split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine.at(2).startsWith("HTTP/1.")) {
        head.errorStatus = 400;
        return head;
    }
    FakeRequest &request = head.request;
    request.method = requestLine.at(0);
    request.target = requestLine.at(1);
    const bool http10 = requestLine.at(2) == "HTTP/1.0";

    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The split is on LF alone, so trimming is what removes the CR.
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        // A colon in first place means a header without a name, refused like a line with no colon
        // at all.
        if (colon <= 0) {
            head.errorStatus = 400;
            return head;
        }
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    // A body sent in chunks has no stated length, so its bytes would be taken for the next
    // request.
    if (!request.header("Transfer-Encoding").isEmpty()) {
        head.errorStatus = 501; // clients of this program send bodies with a length
        return head;
    }
    const QByteArray length = request.header("Content-Length");
    if (!length.isEmpty()) {
        bool ok = false;
        head.contentLength = length.toLongLong(&ok);
        if (!ok || head.contentLength < 0) {
            head.errorStatus = 400;
            return head;
        }
        if (head.contentLength > MaxBodyBytes) {
            head.errorStatus = 413;
            return head;
        }
    }
    const QByteArray connection = request.header("Connection").toLower();
    // HTTP/1.1 keeps the connection unless told to close it; HTTP/1.0 closes it unless asked to
    // keep it.
    head.keepAlive = http10 ? connection.contains("keep-alive") : !connection.contains("close");

    QByteArray target = request.target;
    if (target.startsWith("http://") || target.startsWith("https://")) {
        // An absolute target is cut down to its path and query. The search starts behind the
        // scheme's two slashes, so it finds the one after the host; without one the path is "/".
        const qsizetype slash = target.indexOf('/', target.indexOf("//") + 2);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    // The query is split off before decoding, so an escaped question mark stays in the path:
    // "/a%3Fb?c=1" gives the path "/a?b" and the query "c=1".
    const qsizetype question = target.indexOf('?');
    const QByteArray rawPath = question < 0 ? target : target.left(question);
    request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(rawPath));
    request.query = FakeRequest::decodePairs(request.rawQuery);
    return head;
}

} // namespace

// The method, path and prefix flag together identify a route, so one path can have an exact route
// and a prefix route side by side.
struct FakeServer::Route {
    QByteArray method;
    QString path;
    bool prefix = false;
    Handler handler;
};

// The state that the server thread shares with callers of FakeServer. The mutex is not recursive:
// code that holds it must not call resolve or a FakeServer member that locks it again.
struct FakeServer::Shared {
    mutable QMutex mutex;
    QList<Route> routes;
    QHash<FaultKey, FakeFault> faults;
    // Faults that cover only requests of one Content-Type, by the same key.
    QHash<FaultKey, QPair<QByteArray, FakeFault>> typedFaults;
    QList<FakeRequest> requests;

    // What to do with a request: the handler of the best route (empty: 404)
    // and the fault that covers it. Copied out so that no lock is held while
    // a handler runs.
    std::pair<Handler, FakeFault> resolve(const FakeRequest &request) const
    {
        QMutexLocker lock(&mutex);
        const Route *best = nullptr;
        // Tuples compare from left to right: exact before prefix, then the longer path, then a
        // named method before an empty one. For GET "/v1/me", a GET prefix "/v1/" ranks (0, 4, 1)
        // and loses to an exact "/v1/me" for any method, which ranks (1, 6, 0).
        auto rank = [](const Route &route) {
            return std::tuple(route.prefix ? 0 : 1, route.path.size(), route.method.isEmpty() ? 0 : 1);
        };
        for (const Route &route : routes) {
            if (!route.method.isEmpty() && route.method != request.method)
                continue;
            if (route.prefix ? !request.path.startsWith(route.path) : request.path != route.path)
                continue;
            if (!best || rank(route) >= rank(*best))
                best = &route;
        }
        // The route's own path is looked up first, so a fault set on a prefix covers what that
        // route serves. With a prefix route "/v1/", a fault on "/v1/" wins over one on "/v1/me".
        // If no route matches, only the request's path is tried.
        QList<QString> paths;
        if (best)
            paths.append(best->path);
        paths.append(request.path);
        FakeFault fault;
        for (const QString &path : paths) {
            bool typed = false;
            // For one path the order is: typed fault for the method, typed fault for any method,
            // then the plain faults in the same order. Matching the start of the Content-Type lets
            // parameters such as a charset or a boundary follow it.
            for (const QByteArray &method : {request.method, QByteArray()}) {
                const auto found = typedFaults.constFind({method, path});
                if (found != typedFaults.constEnd() && request.header("Content-Type").startsWith(found->first)) {
                    fault = found->second;
                    typed = true;
                    break;
                }
            }
            if (typed)
                break;
            if (faults.contains({request.method, path})) {
                fault = faults.value({request.method, path});
                break;
            }
            if (faults.contains({QByteArray(), path})) {
                fault = faults.value({QByteArray(), path});
                break;
            }
        }
        return {best ? best->handler : Handler(), fault};
    }
};

// The listening socket and the connections; lives on the server's thread.
class FakeServer::Core : public QObject {
public:
    explicit Core(Shared &shared) : m_shared(shared) { }

    bool listen(quint16 port)
    {
        // Called through runOnServerThread, so the listener and the sockets it hands out belong to
        // the server thread.
        m_listener = new QTcpServer(this);
        connect(m_listener, &QTcpServer::newConnection, this, [this] { acceptAll(); });
        if (!m_listener->listen(QHostAddress::LocalHost, port))
            return false;
        // For port 0 this is the port the system picked. It is kept so that setRefusing can listen
        // on the same one again; after a failed listen it stays 0.
        m_port = m_listener->serverPort();
        return true;
    }

    quint16 port() const { return m_port; }

    void setRefusing(bool refusing)
    {
        if (refusing) {
            // A connection the listener took but was not yet handed would stay
            // open, unanswered, once the listener closes: the client would wait
            // out its whole time limit instead of failing at once.
            while (m_listener->hasPendingConnections()) {
                QTcpSocket *pending = m_listener->nextPendingConnection();
                pending->abort();
                pending->deleteLater();
            }
            m_listener->close();
            // abort can emit disconnected right here. The map can still be walked because forget
            // is queued and erases the entry only later.
            for (auto &[socket, connection] : m_connections)
                socket->abort();
        } else if (!m_listener->isListening()) {
            m_listener->listen(QHostAddress::LocalHost, m_port);
        }
    }

    void shutdown()
    {
        m_listener->close();
        for (auto &[socket, connection] : m_connections) {
            // Disconnected first, so that abort does not queue a forget for a socket that the next
            // lines delete.
            socket->disconnect(this);
            socket->abort();
            delete socket;
        }
        m_connections.clear();
        // Deleted here, on its own thread, because the Core itself is deleted only after that
        // thread has ended.
        delete m_listener;
        m_listener = nullptr;
    }

private:
    struct Connection {
        // Bytes received but not yet handled: part of a request, or several in a row.
        QByteArray buffer;
        bool waiting = false; // a delayed answer is pending; later requests wait for it
        bool stalled = false; // never answers again
        // Set once the connection is being closed; input that still arrives is then thrown away.
        bool closing = false;
    };

    void acceptAll()
    {
        // One newConnection signal may stand for several waiting connections, so all of them are
        // taken.
        while (QTcpSocket *socket = m_listener->nextPendingConnection()) {
            m_connections[socket] = std::make_unique<Connection>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { process(socket); });
            // Forgotten from the event loop, so that no code running for this
            // connection loses it under its feet.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                QMetaObject::invokeMethod(
                    this, [this, socket] { forget(socket); }, Qt::QueuedConnection);
            });
        }
    }

    void forget(QTcpSocket *socket)
    {
        const auto it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
        m_connections.erase(it);
        socket->deleteLater();
    }

    Connection *connectionOf(QTcpSocket *socket)
    {
        const auto it = m_connections.find(socket);
        return it == m_connections.end() ? nullptr : it->second.get();
    }

    // Runs when bytes arrive and again after a delayed answer. The loop handles requests sent back
    // to back in their order and ends when one is incomplete or the connection waits, stalls or
    // closes.
    void process(QTcpSocket *socket)
    {
        Connection *connection = connectionOf(socket);
        if (!connection)
            return;
        if (connection->stalled || connection->closing) {
            socket->readAll();
            return;
        }
        connection->buffer += socket->readAll();
        while (!connection->waiting && !connection->stalled && !connection->closing) {
            const qsizetype headEnd = connection->buffer.indexOf("\r\n\r\n");
            if (headEnd < 0) {
                // Without this limit a client that never sends the blank line would make the
                // buffer grow without end.
                if (connection->buffer.size() > MaxHeadBytes)
                    reject(socket, *connection, 431);
                return;
            }
            // Checked again because a single read can bring in an oversized head together with its
            // end.
            if (headEnd > MaxHeadBytes) {
                reject(socket, *connection, 431);
                return;
            }
            Head head = parseHead(connection->buffer.left(headEnd));
            if (head.errorStatus != 0) {
                reject(socket, *connection, head.errorStatus);
                return;
            }
            // The 4 is the blank line's CRLFCRLF: a head of 100 bytes with Content-Length 20 needs
            // 124 bytes in the buffer.
            const qint64 total = headEnd + 4 + head.contentLength;
            // Nothing has been removed yet, so the next read parses the same head again with more
            // of the body behind it.
            if (connection->buffer.size() < total)
                return;
            head.request.body = connection->buffer.mid(headEnd + 4, head.contentLength);
            // Taken out before the request is handled, so that the buffer starts with the next
            // request whatever the answer does.
            connection->buffer.remove(0, total);
            handle(socket, *connection, head);
        }
    }

    // Answers a request that could not be read. The connection is not kept, because after a bad
    // head there is no telling where the next request starts. Such requests never reach handle and
    // so are not recorded.
    void reject(QTcpSocket *socket, Connection &connection, int status)
    {
        connection.closing = true;
        socket->write(serialise(FakeResponse::text(status, QString()), false, false));
        socket->disconnectFromHost();
    }

    void handle(QTcpSocket *socket, Connection &connection, const Head &head)
    {
        const FakeRequest &request = head.request;
        {
            // The block releases the lock before resolve, which takes the same mutex and would
            // otherwise deadlock.
            QMutexLocker lock(&m_shared.mutex);
            m_shared.requests.append(request);
        }
        const auto [handler, fault] = m_shared.resolve(request);

        // Returns before the delay is looked at, and without running the handler.
        if (fault.kind == FakeFault::Kind::Stall) {
            connection.stalled = true;
            return;
        }
        QByteArray answer;
        bool close = !head.keepAlive;
        // Drop, Malformed, Status and Garbage never run the handler. The cut answers and None do,
        // so its side effects happen even when the client gets only part of the answer.
        switch (fault.kind) {
        case FakeFault::Kind::Drop:
            // The answer stays empty, so reply writes nothing and just closes.
            close = true;
            break;
        case FakeFault::Kind::Malformed:
            static const char junk[] = "\x00\x17 this is not HTTP \xff\xfe\r\n\r\n";
            answer = QByteArray(junk, sizeof(junk) - 1);
            close = true;
            break;
        case FakeFault::Kind::Status:
            answer = serialise(
                FakeResponse::bytes(fault.code, fault.body, fault.body.isEmpty() ? "" : "text/plain"),
                request.method == "HEAD", !close);
            break;
        case FakeFault::Kind::Garbage:
            answer = serialise(garbageResponse(), request.method == "HEAD", !close);
            break;
        case FakeFault::Kind::CutAfterRoot: {
            FakeResponse response = handler ? callHandler(handler, request) : notFound(request);
            // Set to 200 even for a handler's error or a missing route, so that the client goes on
            // to read the broken body instead of stopping at the status.
            response.status = 200;
            response.body = cutAfterRoot(response.body);
            answer = serialise(response, request.method == "HEAD", !close);
            break;
        }
        case FakeFault::Kind::CutNoLength: {
            FakeResponse response = handler ? callHandler(handler, request) : notFound(request);
            // An empty body cannot be cut, so 64 filler bytes take its place and 32 of them are
            // sent.
            if (response.body.isEmpty())
                response.body = QByteArray(64, 'x');
            answer = serialiseWithoutLength(response, response.body.left(response.body.size() / 2));
            close = true;
            break;
        }
        case FakeFault::Kind::None:
        case FakeFault::Kind::CutOff: {
            FakeResponse response = handler ? callHandler(handler, request) : notFound(request);
            if (fault.kind == FakeFault::Kind::CutOff) {
                if (response.body.isEmpty())
                    response.body = QByteArray(64, 'x');
                // Serialised with its body even for HEAD, since the next line takes the missing
                // half off the end.
                answer = serialise(response, false, false);
                // For a body of 5 bytes this chops 5 - 2 = 3, so 2 are sent while Content-Length
                // still promises 5.
                answer.chop(response.body.size() - response.body.size() / 2);
                close = true;
            } else {
                answer = serialise(response, request.method == "HEAD", !close);
            }
            break;
        }
        // Already returned above; listed so that the switch names every kind.
        case FakeFault::Kind::Stall:
            break;
        }

        if (fault.delayMs <= 0) {
            reply(socket, connection, answer, close);
            return;
        }
        // The handler has already run; only the sending is put off. Until then process leaves
        // later requests in the buffer, which keeps the answers in request order.
        connection.waiting = true;
        // The socket is the timer's context, so deleting it cancels the call. The connection is
        // looked up again rather than captured, because forget may have erased it during the wait.
        QTimer::singleShot(fault.delayMs, socket, [this, socket, answer, close] {
            Connection *later = connectionOf(socket);
            if (!later)
                return;
            later->waiting = false;
            reply(socket, *later, answer, close);
            // Requests that came in during the wait are already in the buffer, and no further
            // readyRead is certain to arrive for them.
            if (!close)
                process(socket);
        });
    }

    static FakeResponse callHandler(const Handler &handler, const FakeRequest &request)
    {
        // Nothing may throw through the server's event loop.
        try {
            return handler(request);
        } catch (...) {
            return FakeResponse::text(500, QStringLiteral("The fake route's handler threw."));
        }
    }

    static void reply(QTcpSocket *socket, Connection &connection, const QByteArray &answer, bool close)
    {
        if (!answer.isEmpty())
            socket->write(answer);
        if (close) {
            // Set before disconnecting, so that the loop in process stops and does not answer
            // further requests. disconnectFromHost still sends what has been written before it
            // closes.
            connection.closing = true;
            socket->disconnectFromHost();
        }
    }

    Shared &m_shared;
    QTcpServer *m_listener = nullptr;
    quint16 m_port = 0;
    // Holds only the state of each connection; erasing an entry does not delete its socket, which
    // forget and shutdown do themselves.
    std::map<QTcpSocket *, std::unique_ptr<Connection>> m_connections;
};

FakeServer::FakeServer(quint16 port)
    : m_shared(std::make_unique<Shared>()), m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("FakeServer"));
    // The thread has to be running before the first runOnServerThread, which blocks until that
    // thread's event loop has done the work.
    m_thread->start();
    // Created without a parent, since an object with one cannot be moved to another thread; the
    // destructor deletes it.
    m_core = new Core(*m_shared);
    m_core->moveToThread(m_thread.get());
    runOnServerThread([this, port] {
        // Written on the server thread while this one waits, and not changed afterwards, so both
        // values can be read later without a lock.
        m_listening = m_core->listen(port);
        m_port = m_core->port();
    });
    registerServiceRoutes();
}

// The order matters: the sockets are deleted on their own thread while its event loop still runs,
// then the thread ends, and only then is the Core deleted, when nothing can run on it any more.
FakeServer::~FakeServer()
{
    runOnServerThread([this] { m_core->shutdown(); });
    m_thread->quit();
    m_thread->wait();
    delete m_core;
}

// Returns only when the work is done, so the work may use the caller's local variables. On the
// server thread itself, as when a handler calls in, it runs directly, because a blocking call to
// its own thread would deadlock.
void FakeServer::runOnServerThread(const std::function<void()> &work) const
{
    if (QThread::currentThread() == m_thread.get())
        work();
    else
        QMetaObject::invokeMethod(m_core, work, Qt::BlockingQueuedConnection);
}

void FakeServer::registerServiceRoutes()
{
// The list that declared the functions at the top is expanded a second time, now into calls: an
// entry Foo becomes registerFooRoutes(*this).
#define FAKE_SERVICE(name) register##name##Routes(*this);
#include "support/fake_services/FakeServiceList.h"
#undef FAKE_SERVICE
}

bool FakeServer::isListening() const
{
    // The outcome of the first listen; setRefusingConnections does not change it.
    return m_listening;
}

quint16 FakeServer::port() const
{
    return m_port;
}

QString FakeServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QString FakeServer::url(const QString &pathAndQuery) const
{
    return baseUrl() + pathAndQuery;
}

void FakeServer::addRoute(const QByteArray &method, const QString &path, bool prefix, Handler handler)
{
    QMutexLocker lock(&m_shared->mutex);
    for (Route &route : m_shared->routes) {
        if (route.method == method && route.path == path && route.prefix == prefix) {
            // A request that is already being answered keeps the copy of the old handler that
            // resolve gave it.
            route.handler = std::move(handler);
            return;
        }
    }
    m_shared->routes.append({method, path, prefix, std::move(handler)});
}

void FakeServer::route(const QByteArray &method, const QString &path, Handler handler)
{
    addRoute(method, path, false, std::move(handler));
}

void FakeServer::route(const QByteArray &method, const QString &path, const FakeResponse &fixed)
{
    addRoute(method, path, false, [fixed](const FakeRequest &) { return fixed; });
}

void FakeServer::routePrefix(const QByteArray &method, const QString &prefix, Handler handler)
{
    addRoute(method, prefix, true, std::move(handler));
}

void FakeServer::removeRoute(const QByteArray &method, const QString &path)
{
    QMutexLocker lock(&m_shared->mutex);
    // The prefix flag is not compared, so an exact route and a prefix route with this path both
    // go. Faults set on the path stay.
    m_shared->routes.removeIf(
        [&](const Route &route) { return route.method == method && route.path == path; });
}

void FakeServer::setFault(const QByteArray &method, const QString &path, const FakeFault &fault)
{
    QMutexLocker lock(&m_shared->mutex);
    // Replaces an earlier fault with the same key. Requests do not use it up; it holds until it is
    // replaced or cleared.
    m_shared->faults.insert({method, path}, fault);
}

void FakeServer::setFault(
    const QByteArray &method, const QString &path, const QByteArray &contentType, const FakeFault &fault)
{
    QMutexLocker lock(&m_shared->mutex);
    // The key has no Content-Type in it, so setting a second type for the same method and path
    // replaces the first.
    m_shared->typedFaults.insert({method, path}, {contentType, fault});
}

void FakeServer::clearFault(const QByteArray &method, const QString &path)
{
    QMutexLocker lock(&m_shared->mutex);
    // Only this exact key is cleared: an empty method removes the fault for any method but leaves
    // one set for "GET".
    m_shared->faults.remove({method, path});
    m_shared->typedFaults.remove({method, path});
}

void FakeServer::clearFaults()
{
    QMutexLocker lock(&m_shared->mutex);
    m_shared->faults.clear();
    m_shared->typedFaults.clear();
}

void FakeServer::setRefusingConnections(bool refusing)
{
    // Waits for the server thread, so the change is in force when this returns.
    runOnServerThread([this, refusing] { m_core->setRefusing(refusing); });
}

QList<FakeRequest> FakeServer::requests() const
{
    QMutexLocker lock(&m_shared->mutex);
    return m_shared->requests;
}

QList<FakeRequest> FakeServer::requestsTo(const QString &path) const
{
    QMutexLocker lock(&m_shared->mutex);
    QList<FakeRequest> matching;
    for (const FakeRequest &request : m_shared->requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

std::optional<FakeRequest> FakeServer::lastRequest() const
{
    QMutexLocker lock(&m_shared->mutex);
    if (m_shared->requests.isEmpty())
        return std::nullopt;
    return m_shared->requests.constLast();
}

int FakeServer::requestCount() const
{
    QMutexLocker lock(&m_shared->mutex);
    return int(m_shared->requests.size());
}

void FakeServer::clearRequests()
{
    QMutexLocker lock(&m_shared->mutex);
    // waitForRequests counts from here again, as it looks at the length of this list.
    m_shared->requests.clear();
}

bool FakeServer::waitForRequests(int count, int timeoutMs) const
{
    // Requests are recorded before they are answered, so true means that they arrived, not that
    // their answers were sent. The mutex is taken only for each check, which leaves the server
    // free to record in between.
    return QTest::qWaitFor([&] { return requestCount() >= count; }, timeoutMs);
}

} // namespace testsupport
