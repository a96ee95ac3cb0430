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
// thread and complete through readyStateChanged(). A synchronous request
// really blocks the calling thread: the transfer runs on a worker thread with
// its own manager, no timer or window event runs meanwhile, and the completion
// signals have been emitted (on the calling thread) before send() returns.
//
// A transport failure (refused, unreachable, timed out, aborted by the peer)
// completes with status 0 and an empty body; a request never ends without
// completing, except through abort().
class HttpRequest : public QObject {
    Q_OBJECT
public:
    enum ReadyState { Uninitialized = 0, Open = 1, Sent = 2, Receiving = 3, Complete = 4 };

    explicit HttpRequest(QObject *parent = nullptr);
    ~HttpRequest() override;

    // Any method, used as given ("get", "POST", "DELETE", ...). Aborts a running request.
    void open(const QString &method, const QString &url, bool async);
    void setRequestHeader(const QByteArray &name, const QByteArray &value);
    // The time limit of the whole exchange; 0 means none. Default 60000 ms.
    void setTimeout(int milliseconds);
    int timeout() const;

    // Starts the request. False when it could not be started (not opened,
    // malformed URL); nothing is signalled then.
    bool send(const QByteArray &body = {});
    // Stops a running request; its answer is never reported.
    void abort();

    ReadyState readyState() const;
    int status() const;
    QByteArray responseBody() const;
    // The body decoded by the answer's charset, UTF-8 when it names none.
    QString responseText() const;
    QByteArray responseHeader(const QByteArray &name) const;
    QString url() const;

    // The shared manager of the GUI thread.
    static QNetworkAccessManager &sharedManager();

signals:
    void readyStateChanged();
    // Emitted once per request, after readyStateChanged() reported Complete.
    void completed();

private:
    class Private;
    Private *d;
};

} // namespace platform
