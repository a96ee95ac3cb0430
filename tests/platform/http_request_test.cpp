/*
 * Checks HttpRequest against a local FakeServer, from the opening of a request to the answer its
 * caller sees. The parameterised suites hold blocking and event-loop requests to the same
 * expectations; sendAndWait() hides the difference between them and counts the completions. The
 * remaining tests cover what belongs to one mode, such as blocking or aborting, and the rules for
 * methods, headers and charsets. Routes and faults are set on the server before send(), and what
 * the server received is read back only once the request has reached it.
 */
#include "platform/HttpRequest.h"
#include "support/TestFiles.h"
#include "support/fake_services/FakeServer.h"

#include <atomic>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QTimer>

using platform::HttpRequest;
using testsupport::FakeFault;
using testsupport::FakeRequest;
using testsupport::FakeResponse;
using testsupport::FakeServer;

namespace {

// A port on which nothing listens.
quint16 closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port, so no fixed number can clash with a running
    // service.
    probe.listen(QHostAddress::LocalHost, 0);
    // The number is read while the socket still listens. The destructor then closes it, which is
    // what makes a later connection to this port be refused.
    return probe.serverPort();
}

// What one send() led to. elapsedMs leaves out the short wait for a second completion, so it can
// be compared with a time limit.
struct Outcome {
    bool sent = false;
    int completions = 0;
    qint64 elapsedMs = 0;
};

// Sends the opened request and, when it is asynchronous, runs events until it completes.
Outcome sendAndWait(HttpRequest &request, const QByteArray &body = {}, int waitMs = 5000)
{
    // The spy has to exist before send(): a blocking request completes inside that call, and a spy
    // made afterwards would count 0.
    QSignalSpy completed(&request, &HttpRequest::completed);
    QElapsedTimer clock;
    clock.start();
    Outcome outcome;
    outcome.sent = request.send(body);
    // wait() returns early only for a new signal. After a blocking request has completed, it would
    // sit out the whole waitMs, so it is skipped then, and also when send() refused.
    if (outcome.sent && completed.isEmpty())
        completed.wait(waitMs);
    outcome.elapsedMs = clock.elapsed();
    QTest::qWait(20); // a second completion would show here
    outcome.completions = int(completed.size());
    return outcome;
}

// The result becomes part of a test name, which may hold only letters, digits and underscores and
// must be unique within its suite.
std::string modeName(bool async)
{
    return async ? "Async" : "Sync";
}

// Both modes must behave alike towards their callers.
class HttpRequestBothModes : public ::testing::TestWithParam<bool> {
protected:
    bool async() const { return GetParam(); }
    // A new fixture is built for each test, so routes and received requests do not carry over from
    // one to the next.
    FakeServer server;
};

// Qt files these statuses under different error kinds; every one must still
// arrive as an ordinary answer with its status and body.
TEST_P(HttpRequestBothModes, ErrorAnswersCompleteWithTheirStatusAndBody)
{
    // One server serves all the rounds, so each new route for /broken has to take the place of the
    // last; otherwise the 401 round would still see 400.
    for (const int status : {400, 401, 403, 404, 409, 500, 503}) {
        const QString body = QStringLiteral("failure %1").arg(status);
        server.route("GET", "/broken", FakeResponse::text(status, body));
        HttpRequest request;
        // The route is registered without the query, and the method is given in lower case though
        // the server must see GET.
        request.open(QStringLiteral("get"), server.url("/broken?q=1"), async());
        ASSERT_TRUE(request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded"));
        const Outcome outcome = sendAndWait(request);

        ASSERT_TRUE(outcome.sent);
        EXPECT_EQ(outcome.completions, 1);
        EXPECT_EQ(request.readyState(), HttpRequest::Complete);
        EXPECT_EQ(request.status(), status);
        EXPECT_EQ(request.responseText(), body);
        const auto received = server.lastRequest();
        ASSERT_TRUE(received);
        EXPECT_EQ(received->method, "GET");
        EXPECT_EQ(received->header("content-type"), "application/x-www-form-urlencoded");
    }
}

TEST_P(HttpRequestBothModes, EveryByteValueReachesTheServerUnchanged)
{
    server.route("POST", "/upload", FakeResponse::text(200, QStringLiteral("stored")));
    // Twice over, so that a NUL or CR LF in the middle cannot end it.
    const QByteArray body = testsupport::everyByte(2);

    HttpRequest request;
    request.open(QStringLiteral("post"), server.url("/upload"), async());
    request.setRequestHeader("Content-Type", "multipart/form-data; boundary=AMMTuKU7d44e178b0434");
    const Outcome outcome = sendAndWait(request, body);

    ASSERT_TRUE(outcome.sent);
    EXPECT_EQ(request.status(), 200);
    const auto received = server.lastRequest();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->method, "POST");
    // QByteArray compares by length and content, so bytes after a NUL count too.
    EXPECT_EQ(received->body, body);
}

TEST_P(HttpRequestBothModes, RedirectIsFollowed)
{
    // The target is a bare path that has to be resolved against the server's address. The caller
    // sees only the final 200, not the 302.
    server.route("GET", "/old", FakeResponse::redirect(302, QStringLiteral("/new")));
    server.route("GET", "/new", FakeResponse::text(200, QStringLiteral("moved here")));
    HttpRequest request;
    request.open(QStringLiteral("GET"), server.url("/old"), async());
    ASSERT_TRUE(sendAndWait(request).sent);
    EXPECT_EQ(request.status(), 200);
    EXPECT_EQ(request.responseText(), QStringLiteral("moved here"));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HttpRequestBothModes, ::testing::Bool(), [](const auto &info) { return modeName(info.param); });

// Refused never gets a connection; the other four reach the fake server and are spoilt there by a
// fault on the route.
enum class Failure { Refused, Stalled, Dropped, CutOff, NotHttp };

std::string failureName(Failure failure)
{
    switch (failure) {
    case Failure::Refused:
        return "Refused";
    case Failure::Stalled:
        return "Stalled";
    case Failure::Dropped:
        return "Dropped";
    case Failure::CutOff:
        return "CutOff";
    case Failure::NotHttp:
        return "NotHttp";
    }
    // Reached only by a value outside the enum. Without a default label, a compiler can warn when
    // a new failure has no name here.
    return {};
}

class HttpRequestTransportFailure : public ::testing::TestWithParam<std::tuple<bool, Failure>> {
protected:
    FakeServer server;
};

// A request that gets no usable answer still completes, once, with status 0
// and no body, and within its time limit.
TEST_P(HttpRequestTransportFailure, CompletesWithStatusZeroWithinTheLimit)
{
    const auto [async, failure] = GetParam();
    constexpr int limit = 400;
    // The route itself answers 200, so the expected status 0 also shows that an answer broken off
    // midway is not passed on as a success.
    server.route(
        "GET", "/data", FakeResponse::text(200, QStringLiteral("a body that will not arrive whole")));
    QString url = server.url("/data");
    switch (failure) {
    case Failure::Refused:
        url = QStringLiteral("http://127.0.0.1:%1/data").arg(closedPort());
        break;
    case Failure::Stalled:
        server.setFault("GET", "/data", FakeFault::stall());
        break;
    case Failure::Dropped:
        server.setFault("GET", "/data", FakeFault::drop());
        break;
    case Failure::CutOff:
        server.setFault("GET", "/data", FakeFault::cutOff());
        break;
    case Failure::NotHttp:
        server.setFault("GET", "/data", FakeFault::malformed());
        break;
    }

    HttpRequest request;
    // Set before open(), which therefore must not reset it: the stalled case has to end near 400
    // ms.
    request.setTimeout(limit);
    request.open(QStringLiteral("GET"), url, async);
    const Outcome outcome = sendAndWait(request);

    ASSERT_TRUE(outcome.sent);
    EXPECT_EQ(outcome.completions, 1);
    EXPECT_EQ(request.readyState(), HttpRequest::Complete);
    EXPECT_EQ(request.status(), 0);
    EXPECT_TRUE(request.responseBody().isEmpty());
    EXPECT_FALSE(request.errorText().isEmpty());
    // The upper bound is 1900 ms, generous for a slow machine yet well under the 5000 ms that
    // sendAndWait() would wait for a completion that never comes.
    EXPECT_LT(outcome.elapsedMs, limit + 1500);
    // Only a stalled answer has to use up the limit; the others may fail at once. The 50 ms allow
    // for a timer firing slightly early, so 350 ms is enough.
    if (failure == Failure::Stalled) {
        EXPECT_GE(outcome.elapsedMs, limit - 50);
    }
}

// Two modes times five failures give ten tests, named like SyncRefused or AsyncNotHttp.
INSTANTIATE_TEST_SUITE_P(Failures, HttpRequestTransportFailure,
    ::testing::Combine(::testing::Bool(),
        ::testing::Values(
            Failure::Refused, Failure::Stalled, Failure::Dropped, Failure::CutOff, Failure::NotHttp)),
    [](const auto &info) {
        return modeName(std::get<0>(info.param)) + failureName(std::get<1>(info.param));
    });

TEST(HttpRequestSync, BlocksTheCallingThreadAndHasCompletedWhenSendReturns)
{
    FakeServer server;
    // Atomic because the handler must run on another thread: this one is blocked in send() while
    // the server answers.
    std::atomic<bool> serverHandled = false;
    server.route("GET", "/slow", [&](const FakeRequest &) {
        serverHandled = true;
        return FakeResponse::text(200, QStringLiteral("late"));
    });
    server.setFault("GET", "/slow", FakeFault::delay(300));

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // Were events processed during the 300 ms delay, this timer could fire about 60 times, so a
    // count of 0 is clear evidence that they were not.
    ticker.start(5);
    bool postedRan = false;
    // Queued, so it runs only once this thread's event loop gets its turn, not here.
    QMetaObject::invokeMethod(
        qApp, [&] { postedRan = true; }, Qt::QueuedConnection);

    HttpRequest request;
    bool handlerRan = false;
    int ticksInHandler = -1;
    QThread *handlerThread = nullptr;
    // Connected without a context object, the lambda runs directly in whichever thread emits the
    // signal, so handlerThread records where completion was reported.
    QObject::connect(&request, &HttpRequest::completed, [&] {
        handlerRan = true;
        ticksInHandler = ticks;
        handlerThread = QThread::currentThread();
    });
    request.open(QStringLiteral("GET"), server.url("/slow"), false);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(request.send());
    const qint64 waited = clock.elapsed();

    EXPECT_TRUE(serverHandled);
    EXPECT_TRUE(handlerRan);
    EXPECT_EQ(handlerThread, QThread::currentThread());
    EXPECT_EQ(request.status(), 200);
    EXPECT_EQ(request.responseText(), QStringLiteral("late"));
    EXPECT_GE(waited, 250);
    EXPECT_EQ(ticks, 0) << "a timer of the calling thread fired during the wait";
    EXPECT_EQ(ticksInHandler, 0);
    EXPECT_FALSE(postedRan) << "a posted event ran during the wait";
    // Lets the held-back events run. This proves that the timer and the posted call were really
    // pending; otherwise the zeros above would show nothing.
    QTest::qWait(20);
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(postedRan);
}

TEST(HttpRequestAsync, AbortSuppressesTheAnswer)
{
    FakeServer server;
    server.route("GET", "/slow", FakeResponse::text(200, QStringLiteral("too late")));
    server.setFault("GET", "/slow", FakeFault::delay(150));

    HttpRequest request;
    QSignalSpy states(&request, &HttpRequest::readyStateChanged);
    QSignalSpy completed(&request, &HttpRequest::completed);
    request.open(QStringLiteral("GET"), server.url("/slow"), true);
    ASSERT_TRUE(request.send());
    // Makes sure the exchange is under way, so that abort() has a running request to give up.
    ASSERT_TRUE(server.waitForRequests(1));
    // Opening and sending may have reported states already. Only the count from here on matters:
    // abort() returns to Uninitialized without announcing it.
    const qsizetype statesBeforeAbort = states.size();
    request.abort();
    // Outlasts the 150 ms delay, so an answer that had not been suppressed would have arrived by
    // now.
    QTest::qWait(400);

    EXPECT_EQ(completed.size(), 0);
    EXPECT_EQ(states.size(), statesBeforeAbort);
    EXPECT_EQ(request.readyState(), HttpRequest::Uninitialized);
    EXPECT_EQ(request.status(), 0);
}

TEST(HttpRequestAsync, SecondOpenAndSendSuppressTheFirstAnswer)
{
    FakeServer server;
    server.route("GET", "/first", FakeResponse::text(200, QStringLiteral("first")));
    server.setFault("GET", "/first", FakeFault::delay(100));
    server.route("GET", "/second", FakeResponse::text(200, QStringLiteral("second")));
    // Longer than the first delay, so the first answer would come while the second is still
    // awaited, when a mix-up would show.
    server.setFault("GET", "/second", FakeFault::delay(250));

    HttpRequest request;
    QStringList answers;
    QObject::connect(&request, &HttpRequest::completed, [&] { answers << request.responseText(); });

    // The first exchange is on the wire (its answer would come in 100 ms) when the second replaces it.
    request.open(QStringLiteral("GET"), server.url("/first"), true);
    ASSERT_TRUE(request.send());
    ASSERT_TRUE(server.waitForRequests(1));
    request.open(QStringLiteral("GET"), server.url("/second"), true);
    ASSERT_TRUE(request.send());
    // Covers both delays, 100 and 250 ms, so a stray first answer would be in the list as well.
    QTest::qWait(600);
    EXPECT_EQ(answers, QStringList {QStringLiteral("second")});

    // send() again without open() gives up the running exchange too.
    answers.clear();
    request.open(QStringLiteral("GET"), server.url("/first"), true);
    ASSERT_TRUE(request.send());
    // The count runs over the whole test: /first and /second made two requests, and this is the
    // third.
    ASSERT_TRUE(server.waitForRequests(3));
    ASSERT_TRUE(request.send());
    QTest::qWait(400);
    // Both sends ask for the same address, so it is the single entry that shows the replaced
    // exchange stayed silent; two entries would mean both completed.
    EXPECT_EQ(answers, QStringList {QStringLiteral("first")});
}

TEST(HttpRequestObject, DeletingTheObjectInsideItsCompletionIsSafe)
{
    FakeServer server;
    server.route("GET", "/x", FakeResponse::text(200, QStringLiteral("x")));
    // Held by a plain pointer because the handler below deletes it.
    auto *request = new HttpRequest;
    bool completed = false;
    QObject::connect(request, &HttpRequest::readyStateChanged, [&] {
        // The object goes away inside its own signal, so HttpRequest must not touch its members
        // after announcing Complete, not even to emit completed.
        if (request->readyState() == HttpRequest::Complete) {
            delete request;
            completed = true;
        }
    });
    request->open(QStringLiteral("GET"), server.url("/x"), true);
    ASSERT_TRUE(request->send());
    // Waits on the local flag, since the request can no longer be asked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return completed; }, 5000));
}

TEST(HttpRequestObject, MethodsAreNormalisedLikeABrowserRequestObject)
{
    FakeServer server;
    server.routePrefix(
        {}, "/", [](const FakeRequest &) { return FakeResponse::text(200, QStringLiteral("ok")); });
    // Common names are sent in upper case, patch included. Names outside that set go out as
    // written: propfind stays in lower case, and MKCOL was in upper case already.
    const QList<QPair<QString, QByteArray>> cases = {
        {"get", "GET"},
        {"Post", "POST"},
        {"put", "PUT"},
        {"delete", "DELETE"},
        {"options", "OPTIONS"},
        {"patch", "PATCH"},
        {"propfind", "propfind"},
        {"MKCOL", "MKCOL"},
    };
    for (const auto &[given, sent] : cases) {
        HttpRequest request;
        request.open(given, server.url("/m"), false);
        // A body goes with every method, get and delete included, and must not make send() fail.
        ASSERT_TRUE(request.send("body"));
        EXPECT_EQ(request.method(), QString::fromLatin1(sent));
        EXPECT_EQ(request.status(), 200) << given.toStdString();
        const auto received = server.lastRequest();
        ASSERT_TRUE(received);
        EXPECT_EQ(received->method, sent);
    }
}

TEST(HttpRequestObject, RefusesWhatCannotBeSentSafely)
{
    HttpRequest request;
    EXPECT_FALSE(request.send()) << "not opened";
    EXPECT_FALSE(request.setRequestHeader("X-Early", "1")) << "header before open";

    // The refusal of a bad address or method is read from send(), not from open(). Each open()
    // starts afresh, so one refusal does not colour the next.
    request.open(QStringLiteral("GET"), QStringLiteral("ftp://127.0.0.1/file"), true);
    EXPECT_FALSE(request.send());
    request.open(QStringLiteral("GET"), QStringLiteral("/relative"), true);
    EXPECT_FALSE(request.send());
    // A space would split the request line, where it separates the method from the address.
    request.open(QStringLiteral("GET X"), QStringLiteral("http://127.0.0.1:1/"), true);
    EXPECT_FALSE(request.send());

    request.open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:1/"), true);
    // The CR LF would end this header's line and turn the rest of the value into a header of its
    // own.
    EXPECT_FALSE(request.setRequestHeader("X-Split", "a\r\nInjected: yes"));
    EXPECT_FALSE(request.setRequestHeader("Bad Name", "a"));
    EXPECT_TRUE(request.setRequestHeader("X-Twice", "a"));
    // The same name in another case is accepted as a repeat. Nothing is sent from here, so no
    // server is needed.
    EXPECT_TRUE(request.setRequestHeader("x-twice", "b"));
}

TEST(HttpRequestObject, RepeatedHeaderIsJoinedLikeABrowserRequestObject)
{
    FakeServer server;
    server.route("GET", "/h", FakeResponse::text(200, QString()));
    HttpRequest request;
    request.open(QStringLiteral("GET"), server.url("/h"), false);
    request.setRequestHeader("X-Twice", "a");
    request.setRequestHeader("x-twice", "b");
    ASSERT_TRUE(request.send());
    const auto received = server.lastRequest();
    ASSERT_TRUE(received);
    // The values are joined in the order of the calls under one header, although the names were
    // given in different case.
    EXPECT_EQ(received->header("X-Twice"), "a, b");
}

// One answer and the text it must decode to. contentType is the header as served, body the
// undecoded bytes, and name the test's name.
struct CharsetCase {
    const char *name;
    QByteArray contentType;
    QByteArray body;
    QString expected;
};

class HttpRequestCharset : public ::testing::TestWithParam<CharsetCase> { };

TEST_P(HttpRequestCharset, ResponseTextDecodesByTheAnswersCharset)
{
    const CharsetCase &c = GetParam();
    FakeServer server;
    server.route("GET", "/t", FakeResponse::bytes(200, c.body, c.contentType));
    HttpRequest request;
    request.open(QStringLiteral("GET"), server.url("/t"), false);
    ASSERT_TRUE(request.send());
    EXPECT_EQ(request.responseText(), c.expected);
    // Decoding leaves the bytes alone: in the byte order mark case the body keeps all four while
    // the text is the single letter A.
    EXPECT_EQ(request.responseBody(), c.body);
}

// The same é is the two bytes C3 A9 in UTF-8 but the one byte E9 in ISO-8859-1, so a wrong choice
// of charset changes the text. In the last case FF FE marks little-endian UTF-16 and overrules the
// header's utf-8, making 41 00 an A. Its length is given as 4 because the array would otherwise
// end at the zero byte.
INSTANTIATE_TEST_SUITE_P(Cases, HttpRequestCharset,
    ::testing::Values(
        CharsetCase {"NoCharsetIsUtf8", "text/xml", "caf\xc3\xa9 \xe4\xb8\xad", QStringLiteral("café 中")},
        CharsetCase {"NoContentTypeIsUtf8", "", "\xc3\xa9", QStringLiteral("é")},
        CharsetCase {"Latin1", "text/html; charset=ISO-8859-1", "caf\xe9", QStringLiteral("café")},
        CharsetCase {"QuotedCharset", "text/plain; charset=\"iso-8859-1\"", "\xe9", QStringLiteral("é")},
        CharsetCase {"UnknownCharsetFallsBackToUtf8", "text/plain; charset=x-nonsense", "\xc3\xa9",
            QStringLiteral("é")},
        CharsetCase {"Utf16ByteOrderMarkWins", "text/plain; charset=utf-8", QByteArray("\xff\xfe\x41\x00", 4),
            QStringLiteral("A")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
