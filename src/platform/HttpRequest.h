#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QNetworkAccessManager;

namespace platform {

// One HTTP exchange in the manner of the program's web calls: open, set
// headers, send, then read status and body once the state is complete.
//
// Asynchronous requests run on the one shared network manager of the GUI
// thread and complete through readyStateChanged() and completed(). A
// synchronous request really blocks the calling thread: the transfer runs on a
// worker thread with its own manager, no timer, network answer or window event
// of the calling thread runs meanwhile, and the completion signals have been
// emitted (on the calling thread) before send() returns.
//
// A transport failure (refused, unreachable, timed out, dropped by the peer,
// an answer that is not HTTP, an https address redirected to http) completes
// with status 0 and an empty body; a request never ends without completing,
// except through abort(), a later open()/send() or the object's destruction.
//
// Redirects are followed as a browser's request object does, but never from
// https to http. TLS certificates are always checked.
class HttpRequest : public QObject {
    Q_OBJECT
public:
    enum ReadyState { Uninitialized = 0, Open = 1, Sent = 2, Receiving = 3, Complete = 4 };
    static constexpr int DefaultTimeout = 60000;

    explicit HttpRequest(QObject *parent = nullptr);
    ~HttpRequest() override;

    // Any method: GET, POST, PUT, DELETE, HEAD, OPTIONS and PATCH are matched
    // without regard to case and sent in upper case, other verbs as given.
    // Aborts a running request (its answer is never reported) and forgets the
    // headers set before.
    void open(const QString &method, const QString &url, bool async);
    // Adds a header to the opened request; a second value for the same name is
    // joined to the first with ", ". False (and nothing set) before open() or
    // for a name that is no HTTP token or a value holding CR, LF or NUL.
    bool setRequestHeader(const QByteArray &name, const QByteArray &value);
    // The time limit of the whole exchange; 0 means none. Default 60000 ms.
    void setTimeout(int milliseconds);
    int timeout() const;
    // Tests run every limit divided by `divisor` (1 restores real time), so
    // that the limits a caller sets can be seen to apply without waiting minutes.
    static void setTimeLimitDivisorForTesting(int divisor);

    // Starts the opened request; a body given with GET or HEAD is not sent. A
    // second send() aborts the first exchange and starts it again. False when
    // it could not be started (not opened, a method that is no HTTP token, an
    // address that is not absolute http or https, an asynchronous request made
    // off the GUI thread); nothing is signalled then.
    bool send(const QByteArray &body = {});
    // Stops a running request; its answer is never reported.
    void abort();

    ReadyState readyState() const;
    // The HTTP status of the answer; 0 before completion and after a transport failure.
    int status() const;
    QByteArray responseBody() const;
    // The body decoded by its byte-order mark or the answer's charset, UTF-8 when neither says.
    QString responseText() const;
    QByteArray responseHeader(const QByteArray &name) const;
    QList<QPair<QByteArray, QByteArray>> responseHeaders() const;
    // What went wrong when a request completed with status 0 (for logs and messages).
    QString errorText() const;
    // The method as it is sent, and the address as it was opened.
    QString method() const;
    QString url() const;

    // Caps the time limit of every request sent from now on (0, the default:
    // no cap), so that tests of a service that never answers stay quick.
    static void setTimeoutCap(int milliseconds);
    static int timeoutCap();

    // The shared manager of the GUI thread.
    static QNetworkAccessManager &sharedManager();

signals:
    void readyStateChanged();
    // Emitted once per request, after readyStateChanged() reported Complete.
    void completed();
    // Bytes of the answer received so far and its total size (-1 while
    // unknown); asynchronous requests only.
    void downloadProgress(qint64 received, qint64 total);

private:
    class Private;
    Private *d;
};

} // namespace platform
