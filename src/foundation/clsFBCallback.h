#pragma once

#include <memory>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "foundation/FBOperation.h"

namespace platform {
class HttpRequest;
}

class clsFBCallback;

// Releases a clsFBCallback the way dropping an event-receiving variable does:
// its events stop reaching anyone at once, and the object itself goes once the
// request it still runs has been answered.
struct FBCallbackRelease {
    void operator()(clsFBCallback *callback) const;
};

// The holder of one request object. Assigning the next object releases the one
// held before.
using FBCallbackHolder = std::unique_ptr<clsFBCallback, FBCallbackRelease>;

// One web request whose answer comes back as the Response event, together with
// the operation code and the caller's own context text.
//
// Every completed request raises Response once, whatever its HTTP status; a
// request that fails in transport (refused, unreachable, timed out, an address
// that cannot be sent to, a body that broke off before its announced length)
// completes as an answer with status 0 and an empty text, so that no caller
// waits for an answer that never comes. A server error (5xx) takes the same
// road: its body is the server's trouble, never an answer to read. 4xx
// answers stay answers (the service's error documents come with them). A
// synchronous request has raised Response before Post returns.
//
// While blnOnline is off every request but the connection probe is refused:
// nothing is sent, the busy window is closed, the Internet-connection notice is
// shown modally (FoundationWindows) and Error is raised instead of Response.
// The probe's answer sets byteConnectionChecked to 1 and blnOnline to whether
// the status was 400 (the Graph's answer to a request without a token).
//
// Objects are made by create() and held in an FBCallbackHolder. A request that
// is under way keeps its object alive until its answer has arrived, also when
// its holder has already let it go (the periodic probe relies on that).
class clsFBCallback : public QObject {
    Q_OBJECT
public:
    static FBCallbackHolder create();

    // The operation of the next request; set after creating the object and before Post.
    void CurrentOperation(FBOperation eCurrentOperation);

    // Sends one request. URL is the full address, query included; Action the
    // HTTP method as passed ("GET", "get", "post"); an empty ContentType sends
    // "application/x-www-form-urlencoded" (also on GET). A request still running
    // on this object is given up first: its answer is never reported. The body
    // goes as UTF-8, except for the photo upload, whose text carries one
    // character per byte (Latin-1) and goes as those bytes. A GET sends no body.
    void Post(const QString &URL, const QString &PostString, const QString &Action,
        const QString &ContentType, const QString &ExtraData, bool async);
    // As Post, with a body that is sent exactly as given (the upload's
    // multipart body built as bytes).
    void PostBytes(const QString &URL, const QByteArray &Body, const QString &Action,
        const QString &ContentType, const QString &ExtraData, bool async);

    // The values the latest Post stored; Response hands out copies of them.
    FBOperation currentOperation() const { return m_CurrentOperation; }
    QString lastAction() const { return m_lastAction; }
    QString extraData() const { return m_ExtraData; }
    // Whether a request has been sent and its answer not yet reported.
    bool isRunning() const { return m_running; }
    // The HTTP status of the answer Response handed on (inside Response and
    // after it): 0 for a transport failure or a server error, and before the
    // first answer.
    int status() const { return m_status; }
    // The same status, under the name the show players' callers use.
    int responseStatus() const { return m_status; }

    // What FBCallbackRelease does: disconnects every receiver of Response and
    // Error; the object deletes itself (later, from the event loop) as soon as
    // no request of it is under way. Not to be called twice.
    void release();

signals:
    // Once per finished request: the whole answer body as text, then copies of
    // the stored method, operation code and context text.
    void Response(
        const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData);
    // The request was refused because the application is offline.
    void Error();

private:
    clsFBCallback();
    // Only through release(): deleting a running object would lose its answer.
    ~clsFBCallback() override;

    class CallScope;

    void post(const QString &URL, const QByteArray &body, const QString &Action, const QString &ContentType,
        const QString &ExtraData, bool async);
    // The request's ready-state handler.
    void OnReadyStateChange();
    void finish(int status, const QString &text);
    void deleteWhenIdle();

    platform::HttpRequest *m_request;
    QString m_lastAction;
    FBOperation m_CurrentOperation = FBOperation(0);
    QString m_ExtraData;
    bool m_running = false;
    int m_status = 0;
    bool m_released = false;
    int m_callDepth = 0;
    // Changes with every Post, so that a failure queued for an earlier request is dropped.
    quint64 m_generation = 0;
};
