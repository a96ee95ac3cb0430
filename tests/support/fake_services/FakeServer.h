#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "support/fake_services/FakeFault.h"
#include "support/fake_services/FakeRequest.h"
#include "support/fake_services/FakeResponse.h"

class QThread;

namespace testsupport {

// The fake web services: one small HTTP/1.1 server on 127.0.0.1 that runs on
// a thread of its own (a synchronous request blocks the GUI thread, so the
// server cannot live there). It records every request it receives, answers
// from routes registered per method and path, and can be told per route to
// fail, stall, drop the connection or answer garbage.
//
// Every service's routes (see FakeServiceList.h) are registered when the
// server starts; a test adds or replaces routes and faults as it needs.
//
// Handlers run on the server's thread, one request at a time: a handler that
// shares data with the test guards it. Every member may be called from any
// thread, handlers included.
class FakeServer {
public:
    using Handler = std::function<FakeResponse(const FakeRequest &)>;

    // Starts listening on `port`, 0 for a free one.
    explicit FakeServer(quint16 port = 0);
    ~FakeServer();

    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>", no trailing slash.
    QString baseUrl() const;
    // baseUrl() followed by pathAndQuery ("/me?fields=id").
    QString url(const QString &pathAndQuery) const;

    // Routes. `method` is matched exactly ("GET"); an empty method matches any.
    // `path` is matched against the percent-decoded path without the query.
    // Registering the same method and path again replaces the handler. An exact
    // route beats a prefix route, a longer prefix beats a shorter one, and a
    // route for the method beats one for any method. A request that matches no
    // route is answered 404.
    void route(const QByteArray &method, const QString &path, Handler handler);
    void route(const QByteArray &method, const QString &path, const FakeResponse &fixed);
    void routePrefix(const QByteArray &method, const QString &prefix, Handler handler);
    void removeRoute(const QByteArray &method, const QString &path);

    // Faults. A fault set on a route's method and path covers every request
    // that route answers (a prefix route: all of them); one set on a path that
    // no route serves covers requests to exactly that path. An empty method
    // covers every method.
    void setFault(const QByteArray &method, const QString &path, const FakeFault &fault);
    // The same, covering only requests whose Content-Type starts with
    // `contentType` (one address taking two kinds of request, such as a page
    // and its attachments). Cleared with the other faults.
    void setFault(const QByteArray &method, const QString &path, const QByteArray &contentType, const FakeFault &fault);
    void clearFault(const QByteArray &method, const QString &path);
    void clearFaults();
    // Closes the listening socket and every open connection, so that new
    // connections are refused (the network is down), or listens again on the same port.
    void setRefusingConnections(bool refusing);

    // What was received, in order of arrival (also requests that were then
    // stalled, dropped or answered 404).
    QList<FakeRequest> requests() const;
    QList<FakeRequest> requestsTo(const QString &path) const;
    std::optional<FakeRequest> lastRequest() const;
    int requestCount() const;
    void clearRequests();
    // Runs the calling thread's events until `count` requests in all have
    // arrived; false when the time ran out first.
    bool waitForRequests(int count, int timeoutMs = 5000) const;

private:
    struct Route;
    struct Shared;
    class Core;

    void registerServiceRoutes();
    void addRoute(const QByteArray &method, const QString &path, bool prefix, Handler handler);
    void runOnServerThread(const std::function<void()> &work) const;

    std::unique_ptr<Shared> m_shared;
    std::unique_ptr<QThread> m_thread;
    Core *m_core = nullptr;
    bool m_listening = false;
    quint16 m_port = 0;
};

} // namespace testsupport
