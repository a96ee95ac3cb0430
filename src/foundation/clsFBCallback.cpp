#include "foundation/clsFBCallback.h"

#include <QCoreApplication>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "platform/HttpRequest.h"

using platform::HttpRequest;

namespace {

const QByteArray DefaultContentType("application/x-www-form-urlencoded");

// A photo goes up in one exchange; on a slow line that takes far longer than
// any query, so it gets a limit of its own.
constexpr int UploadTimeoutMs = 10 * 60 * 1000;

} // namespace

// Counts the object's own calls on the stack, so that a holder that lets the
// object go from inside Response (or while the notice is up) does not have it
// deleted under the call.
class clsFBCallback::CallScope {
public:
    explicit CallScope(clsFBCallback &callback) : m_callback(callback) { ++m_callback.m_callDepth; }
    ~CallScope()
    {
        if (--m_callback.m_callDepth == 0)
            m_callback.deleteWhenIdle();
    }
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;

private:
    clsFBCallback &m_callback;
};

void FBCallbackRelease::operator()(clsFBCallback *callback) const
{
    callback->release();
}

FBCallbackHolder clsFBCallback::create()
{
    return FBCallbackHolder(new clsFBCallback);
}

clsFBCallback::clsFBCallback() : m_request(new HttpRequest(this))
{
    connect(m_request, &HttpRequest::readyStateChanged, this, &clsFBCallback::OnReadyStateChange);
}

clsFBCallback::~clsFBCallback() = default;

void clsFBCallback::CurrentOperation(FBOperation eCurrentOperation)
{
    m_CurrentOperation = eCurrentOperation;
}

void clsFBCallback::Post(const QString &URL, const QString &PostString, const QString &Action,
    const QString &ContentType, const QString &ExtraData, bool async)
{
    // The uploader reads the picture's bytes into the text one character per
    // byte; Latin-1 gives every byte value back unchanged.
    const QByteArray body = m_CurrentOperation == opPhotoUpload ? PostString.toLatin1() : PostString.toUtf8();
    post(URL, body, Action, ContentType, ExtraData, async);
}

void clsFBCallback::PostBytes(const QString &URL, const QByteArray &Body, const QString &Action,
    const QString &ContentType, const QString &ExtraData, bool async)
{
    post(URL, Body, Action, ContentType, ExtraData, async);
}

void clsFBCallback::post(const QString &URL, const QByteArray &body, const QString &Action,
    const QString &ContentType, const QString &ExtraData, bool async)
{
    CallScope scope(*this);
    m_lastAction = Action;
    m_ExtraData = ExtraData;
    const QByteArray contentType = ContentType.isEmpty() ? DefaultContentType : ContentType.toUtf8();

    ++m_generation;
    m_running = false;
    m_status = 0;
    m_request->abort();
    m_request->open(Action, URL, async);
    m_request->setTimeout(
        m_CurrentOperation == opPhotoUpload ? UploadTimeoutMs : HttpRequest::DefaultTimeout);
    m_request->setRequestHeader("Content-Type", contentType);

    // The probe goes out whatever blnOnline says, so that the state can turn back on.
    if (m_CurrentOperation != opConnectivityCheck && !blnOnline) {
        FoundationWindows::instance().closeBusyWindow();
        FoundationWindows::instance().showInternetNotice();
        emit Error();
        return;
    }

    m_running = true;
    if (m_request->send(body))
        return;

    // The request could not even be started (an address that is not http or
    // https, say). Its caller still gets its answer, as for a request that
    // failed on the way: at once when it waits for it, else from the event loop.
    if (!async) {
        finish(0, {});
        return;
    }
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_generation && m_running)
                finish(0, {});
        },
        Qt::QueuedConnection);
}

void clsFBCallback::OnReadyStateChange()
{
    if (m_request->readyState() != HttpRequest::Complete || !m_running)
        return;
    const int status = m_request->status();
    if (status >= 500)
        finish(0, {});
    else
        finish(status, m_request->responseText());
}

void clsFBCallback::finish(int status, const QString &text)
{
    CallScope scope(*this);
    m_running = false;
    m_status = status;
    if (m_CurrentOperation == opConnectivityCheck) {
        byteConnectionChecked = 1;
        blnOnline = status == 400;
    }
    emit Response(text, m_lastAction, m_CurrentOperation, m_ExtraData);
}

void clsFBCallback::release()
{
    if (m_released)
        return;
    m_released = true;
    disconnect(this, &clsFBCallback::Response, nullptr, nullptr);
    disconnect(this, &clsFBCallback::Error, nullptr, nullptr);
    // Until its answer has come the object belongs to the application, which
    // deletes it should the program end first.
    setParent(QCoreApplication::instance());
    deleteWhenIdle();
}

void clsFBCallback::deleteWhenIdle()
{
    if (m_released && !m_running && m_callDepth == 0)
        deleteLater();
}
