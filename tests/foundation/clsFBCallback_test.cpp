/*
 * Runs a callback object against a fake server and checks what it sends, what it reports and how
 * long it lives. A holder owns the object; Post starts a request and its outcome comes back
 * through the Response signal, or through Error when the global blnOnline is false and nothing may
 * be sent. Only the connectivity probe changes blnOnline, and it goes out even then. The fixture
 * resets that shared state, installs a recorder for the two windows and collects answers through
 * makeHolder; asynchronous tests must then run the event loop.
 */
#include "foundation/clsFBCallback.h"

#include <functional>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "platform/HttpRequest.h"
#include "platform/Settings.h"
#include "support/TestFiles.h"
#include "support/fake_services/FakeServicesTest.h"
#include "support/fake_services/GraphRoutes.h"

using testsupport::FakeFault;
using testsupport::FakeResponse;
using testsupport::GraphProbe;

namespace {

// Stands in for the busy window and the Internet-connection notice.
class RecordingWindows : public FoundationWindows {
public:
    void closeBusyWindow() override { calls << QStringLiteral("closeBusyWindow"); }
    void showInternetNotice() override
    {
        // Recorded before the hook runs, so the call counts even if the hook ends up in a nested
        // event loop. Tests without a hook leave the function empty, and calling an empty
        // std::function would throw.
        calls << QStringLiteral("showInternetNotice");
        if (whileNoticeIsUp)
            whileNoticeIsUp();
    }

    QStringList calls;
    // Runs inside showInternetNotice, that is, while Post is still on the stack.
    std::function<void()> whileNoticeIsUp;
};

// One answer as a holder's Response handler saw it.
struct Answer {
    QString text;
    QString lastAction;
    FBOperation operation = FBOperation(0);
    QString extraData;
};

class FBCallbackTest : public testsupport::FakeServicesTest {
protected:
    void SetUp() override
    {
        FakeServicesTest::SetUp();
        // These are globals that outlast a test: blnOnline must be true or Post would refuse
        // ordinary requests, and 0 in byteConnectionChecked means no probe has finished yet.
        blnOnline = true;
        byteConnectionChecked = 0;
        FoundationWindows::install(&windows);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture, so the installed pointer has to be cleared
        // before it is destroyed.
        FoundationWindows::install(nullptr);
        blnOnline = true;
        byteConnectionChecked = 0;
        // Released objects go through the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString graphUrl(const QString &path) const
    {
        return platform::Settings::value(QStringLiteral("Facebook/GraphBase")) + path;
    }

    // Makes a holder whose answers land in `answers`.
    FBCallbackHolder makeHolder(FBOperation operation)
    {
        // The object is both sender and context of the connections, so they end with it. The
        // lambdas write to the fixture, which outlives the holders made in a test body.
        FBCallbackHolder holder = clsFBCallback::create();
        holder->CurrentOperation(operation);
        QObject::connect(holder.get(), &clsFBCallback::Response, holder.get(),
            [this](const QString &text, const QString &action, FBOperation op, const QString &extra) {
                answers.append({text, action, op, extra});
            });
        QObject::connect(holder.get(), &clsFBCallback::Error, holder.get(), [this] { ++errors; });
        return holder;
    }

    bool waitForAnswers(int count, int timeoutMs = 5000)
    {
        // Waiting runs the event loop, which the request needs to progress. It returns as soon as
        // the count is reached, or false after the time limit; more answers than asked for also
        // pass, so tests that care compare the size again.
        return QTest::qWaitFor([&] { return answers.size() >= count; }, timeoutMs);
    }

    RecordingWindows windows;
    QList<Answer> answers;
    int errors = 0;
};

// --- the connection probe ---

struct ProbeCase {
    // Goes unchanged into the test name, so it may hold only letters, digits or underscores.
    const char *name;
    std::function<void(testsupport::FakeServer &)> arrange;
    bool online;
};

class FBCallbackProbe : public FBCallbackTest, public ::testing::WithParamInterface<ProbeCase> { };

// Only the Graph's 400 to a request without a token proves the service is
// reachable; every other answer, and no answer at all, means offline.
TEST_P(FBCallbackProbe, OnlyA400AnswerCountsAsOnline)
{
    const ProbeCase &probeCase = GetParam();
    probeCase.arrange(server);
    // Starts from the opposite of the expected state, so the test passes only if the answer
    // changed it. With the 400 case this is offline, which also shows that the probe is not
    // refused as other requests are.
    blnOnline = !probeCase.online;

    FBCallbackHolder probe = makeHolder(opConnectivityCheck);
    probe->Post(
        graphUrl(QStringLiteral("/me")), QString(), QStringLiteral("get"), QString(), QString(), true);
    // The probe is asynchronous; its outcome sets this flag to 1 whichever way it turned out.
    ASSERT_TRUE(QTest::qWaitFor([] { return byteConnectionChecked != 0; }, 5000));

    EXPECT_EQ(byteConnectionChecked, 1);
    EXPECT_EQ(blnOnline, probeCase.online);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answers.constFirst().operation, opConnectivityCheck);
    // An offline result is not an error: it changes the state silently.
    EXPECT_TRUE(windows.calls.isEmpty());
    EXPECT_EQ(errors, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, FBCallbackProbe,
    ::testing::Values(ProbeCase {"Answer400WhileOffline",
                          [](auto &server) { setGraphProbe(server, GraphProbe::Online); }, true},
        ProbeCase {"Answer200", [](auto &server) { setGraphProbe(server, GraphProbe::Answer200); }, false},
        ProbeCase {"Answer401",
            [](auto &server) { server.setFault("GET", "/me", FakeFault::httpStatus(401, "{}")); }, false},
        ProbeCase {"Answer500",
            [](auto &server) { server.setFault("GET", "/me", FakeFault::httpStatus(500, "down")); }, false},
        ProbeCase {"Dropped", [](auto &server) { setGraphProbe(server, GraphProbe::Refuse); }, false},
        ProbeCase {"Refused", [](auto &server) { server.setRefusingConnections(true); }, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The periodic check makes its probe object, posts and returns at once; the
// late answer must still set the state, and the object must not outlive it.
TEST_F(FBCallbackTest, ProbeDroppedByItsCreatorStillSetsTheStateAndThenGoes)
{
    blnOnline = false;
    // A QPointer watches the object without keeping it alive and turns null when it is deleted.
    QPointer<clsFBCallback> object;
    {
        FBCallbackHolder probe = makeHolder(opConnectivityCheck);
        object = probe.get();
        probe->Post(
            graphUrl(QStringLiteral("/me")), QString(), QStringLiteral("get"), QString(), QString(), true);
        ASSERT_TRUE(probe->isRunning());
    }
    // The holder is gone but the request is still running, so the object must keep itself alive
    // until the answer.
    ASSERT_TRUE(object);

    ASSERT_TRUE(QTest::qWaitFor([] { return byteConnectionChecked != 0; }, 5000));
    EXPECT_TRUE(blnOnline);
    EXPECT_TRUE(QTest::qWaitFor([&] { return object.isNull(); }, 2000));
    // A holder that let go of its object no longer hears its answer.
    EXPECT_TRUE(answers.isEmpty());
}

TEST_F(FBCallbackTest, IdleObjectGoesWhenReleased)
{
    QPointer<clsFBCallback> object;
    {
        FBCallbackHolder holder = makeHolder(opOwnerAlbums);
        object = holder.get();
    }
    // Deletion goes through the event loop, so even an idle object needs the loop to run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return object.isNull(); }, 2000));
}

// --- refusal while offline ---

struct RefusalCase {
    FBOperation operation;
    bool async;
};

class FBCallbackOffline : public FBCallbackTest, public ::testing::WithParamInterface<RefusalCase> { };

TEST_P(FBCallbackOffline, SendsNothingShowsTheNoticeThenRaisesError)
{
    const RefusalCase refusal = GetParam();
    blnOnline = false;
    // Stays -1 if the notice is never shown; the expected 0 proves that it came up before Error
    // was raised.
    int errorsWhileNoticeWasUp = -1;
    windows.whileNoticeIsUp = [&] { errorsWhileNoticeWasUp = errors; };

    FBCallbackHolder request = makeHolder(refusal.operation);
    request->Post(graphUrl(QStringLiteral("/method/fql.query?query=x")), QStringLiteral("body"),
        QStringLiteral("GET"), QString(), QStringLiteral("extra"), refusal.async);

    EXPECT_EQ(windows.calls, QStringList({"closeBusyWindow", "showInternetNotice"}));
    EXPECT_EQ(errorsWhileNoticeWasUp, 0);
    EXPECT_EQ(errors, 1);
    // Gives a request sent by mistake time to reach the server before the count is read.
    QTest::qWait(200);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_FALSE(blnOnline);
}

// Synchronous and asynchronous posts are mixed because the refusal comes inside Post for both: the
// checks above read its effects before any waiting.
INSTANTIATE_TEST_SUITE_P(EveryOperationButTheProbe, FBCallbackOffline,
    ::testing::Values(RefusalCase {opOwnerAlbums, true}, RefusalCase {opFriends, false},
        RefusalCase {opPages, true}, RefusalCase {opAlbumPhotos, false}, RefusalCase {opAlbumDetails, true},
        RefusalCase {opPhotoUpload, true}, RefusalCase {opIsAppUser, false},
        RefusalCase {opOwnerListAlbums, true}));

// The notice is modal: timers run meanwhile, and one of them may replace the
// holder's object. The object must survive until Post is done with it.
TEST_F(FBCallbackTest, HolderLettingGoWhileTheNoticeIsUpIsSafe)
{
    blnOnline = false;
    FBCallbackHolder request = makeHolder(opAlbumPhotos);
    QPointer<clsFBCallback> object = request.get();
    bool aliveDuringNotice = false;
    windows.whileNoticeIsUp = [&] {
        // Lets go of the only holder in the middle of Post, then runs a nested loop for 50 ms, in
        // which a deletion already posted could take effect.
        request.reset();
        QEventLoop modal;
        QTimer::singleShot(50, &modal, &QEventLoop::quit);
        modal.exec();
        aliveDuringNotice = !object.isNull();
    };

    // Posted through the QPointer, since request is emptied during the call.
    object->Post(
        graphUrl(QStringLiteral("/me/photos")), QString(), QStringLiteral("get"), QString(), QString(), true);

    EXPECT_TRUE(aliveDuringNotice);
    EXPECT_EQ(errors, 0); // its holder no longer listens
    EXPECT_TRUE(QTest::qWaitFor([&] { return object.isNull(); }, 2000));
}

// --- what goes on the wire ---

struct ContentTypeCase {
    const char *name;
    const char *method;
    const char *contentType;
    const char *sent;
};

class FBCallbackContentType : public FBCallbackTest,
                              public ::testing::WithParamInterface<ContentTypeCase> { };

TEST_P(FBCallbackContentType, EmptySelectsTheFormTypeOtherwiseSentAsPassed)
{
    const ContentTypeCase &typeCase = GetParam();
    // The empty method lets one route answer both get and post.
    server.route("", "/echo", FakeResponse::text(200, QStringLiteral("ok")));

    FBCallbackHolder request = makeHolder(opAlbumPhotos);
    request->Post(graphUrl(QStringLiteral("/echo")), QString(), QString::fromLatin1(typeCase.method),
        QString::fromLatin1(typeCase.contentType), QString(), true);
    ASSERT_TRUE(waitForAnswers(1));

    const auto received = server.lastRequest();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->header("Content-Type"), QByteArray(typeCase.sent));
    // The method goes out in upper case, while the answer hands back the caller's spelling: get is
    // sent as GET and reported as get.
    EXPECT_EQ(received->method, QByteArray(typeCase.method).toUpper());
    EXPECT_EQ(answers.constFirst().lastAction, QString::fromLatin1(typeCase.method));
}

INSTANTIATE_TEST_SUITE_P(Requests, FBCallbackContentType,
    ::testing::Values(ContentTypeCase {"EmptyOnGet", "get", "", "application/x-www-form-urlencoded"},
        ContentTypeCase {"EmptyOnPost", "post", "", "application/x-www-form-urlencoded"},
        ContentTypeCase {"GivenOnGet", "GET", "text/plain; charset=utf-8", "text/plain; charset=utf-8"},
        ContentTypeCase {"MultipartOnPost", "post", "multipart/form-data; boundary=AMMTuKU7d44e178b0434",
            "multipart/form-data; boundary=AMMTuKU7d44e178b0434"}),
    [](const auto &info) { return std::string(info.param.name); });

// The uploader's multipart body with a file part holding every byte value.
QByteArray uploadBody()
{
    const QByteArray file = testsupport::everyByte(1);
    // A part starts with two dashes and the boundary, and the last line adds two dashes at the
    // end; the content type passed to Post names the boundary without them.
    return "--AMMTuKU7d44e178b0434\r\nContent-Disposition: form-data; filename=\"a.jpg\"\r\n"
           "Content-Type: image/jpeg\r\n\r\n"
        + file + file + "\r\n--AMMTuKU7d44e178b0434--\r\n";
}

TEST_F(FBCallbackTest, UploadBodyReachesTheServerByteForByte)
{
    server.route("POST", "/me/photos", FakeResponse::json(200, R"({"id":"1"})"));
    const QByteArray body = uploadBody();

    FBCallbackHolder asText = makeHolder(opPhotoUpload);
    // Latin-1 maps the bytes 0 to 255 to the code points of the same number, so the text form
    // keeps the body. The upload has to be encoded back the same way: as UTF-8, each byte from
    // 0x80 up would become two.
    asText->Post(graphUrl(QStringLiteral("/me/photos")), QString::fromLatin1(body), QStringLiteral("post"),
        QStringLiteral("multipart/form-data; boundary=AMMTuKU7d44e178b0434"), QStringLiteral("42"), true);
    ASSERT_TRUE(waitForAnswers(1));
    FBCallbackHolder asBytes = makeHolder(opPhotoUpload);
    asBytes->PostBytes(graphUrl(QStringLiteral("/me/photos")), body, QStringLiteral("post"),
        QStringLiteral("multipart/form-data; boundary=AMMTuKU7d44e178b0434"), QStringLiteral("42"), true);
    ASSERT_TRUE(waitForAnswers(2));

    const auto received = server.requestsTo(QStringLiteral("/me/photos"));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received.at(0).body, body);
    EXPECT_EQ(received.at(1).body, body);
    EXPECT_EQ(answers.at(0).extraData, QStringLiteral("42"));
}

TEST_F(FBCallbackTest, OtherOperationsSendTheirBodyAsUtf8)
{
    server.route("POST", "/echo", FakeResponse::text(200, QStringLiteral("ok")));
    FBCallbackHolder request = makeHolder(opOwnerAlbums);
    request->Post(graphUrl(QStringLiteral("/echo")), QStringLiteral("name=Zo\u00eb \u20ac"),
        QStringLiteral("post"), QString(), QString(), true);
    ASSERT_TRUE(waitForAnswers(1));
    // The euro sign has no Latin-1 code and takes the bytes E2 82 AC in UTF-8, so this fails if
    // the upload's encoding is used here.
    EXPECT_EQ(server.lastRequest()->body, QStringLiteral("name=Zo\u00eb \u20ac").toUtf8());
}

// --- answers ---

// The first request would answer first, but a second Post has given it up.
TEST_F(FBCallbackTest, SecondPostOnOneObjectIsTheOnlyOneReported)
{
    server.route("GET", "/first", FakeResponse::text(200, QStringLiteral("first")));
    server.route("GET", "/second", FakeResponse::text(200, QStringLiteral("second")));
    server.setFault("GET", "/second", FakeFault::delay(300));

    FBCallbackHolder request = makeHolder(opAlbumPhotos);
    // The test runs no event loop between the two calls, so the first request is still open when
    // the second replaces it.
    request->Post(graphUrl(QStringLiteral("/first")), QString(), QStringLiteral("get"), QString(),
        QStringLiteral("one"), true);
    request->Post(graphUrl(QStringLiteral("/second")), QString(), QStringLiteral("get"), QString(),
        QStringLiteral("two"), true);
    ASSERT_TRUE(waitForAnswers(1));
    // Leaves time for a late first answer to turn up.
    QTest::qWait(300);

    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers.constFirst().text, QStringLiteral("second"));
    EXPECT_EQ(answers.constFirst().extraData, QStringLiteral("two"));
}

class FBCallbackBothModes : public FBCallbackTest, public ::testing::WithParamInterface<bool> {
protected:
    bool async() const { return GetParam(); }
    // Posts and, for an asynchronous request, waits for its answer.
    void postAndWait(clsFBCallback &request, const QString &url, const QString &extra)
    {
        // A synchronous Post has delivered its answer by the time it returns, so only the
        // asynchronous one is waited for.
        request.Post(url, QString(), QStringLiteral("get"), QString(), extra, async());
        if (async()) {
            ASSERT_TRUE(waitForAnswers(1));
        }
    }
};

// A server error is no answer to read: it takes the transport failure's road.
// A 4xx answer stays an answer, with its status, as the service's error
// documents come that way.
TEST_P(FBCallbackBothModes, ServerErrorIsNoAnswerButClientErrorIs)
{
    struct Case {
        int status;
        QString expectedText;
        int expectedStatus;
    };
    for (const Case &c : {Case {500, QString(), 0}, Case {503, QString(), 0},
             Case {400, QStringLiteral("refused"), 400}, Case {200, QStringLiteral("fine"), 200}}) {
        answers.clear();
        // A server error gets a body on purpose: the empty text expected below then shows that the
        // body was dropped, not that none came.
        const QString body = c.status >= 500 ? QStringLiteral("internal failure") : c.expectedText;
        server.route("GET", "/method/fql.query", FakeResponse::text(c.status, body));
        FBCallbackHolder request = makeHolder(opIsAppUser);
        postAndWait(*request, graphUrl(QStringLiteral("/method/fql.query?query=q")), QStringLiteral("ctx"));

        ASSERT_EQ(answers.size(), 1) << c.status;
        EXPECT_EQ(answers.constFirst().text, c.expectedText) << c.status;
        // Status 0 marks that there is no answer to read; 400 keeps its own number.
        EXPECT_EQ(request->status(), c.expectedStatus);
        EXPECT_EQ(answers.constFirst().lastAction, QStringLiteral("get"));
        EXPECT_EQ(answers.constFirst().operation, opIsAppUser);
        EXPECT_EQ(answers.constFirst().extraData, QStringLiteral("ctx"));
    }
}

// A request that fails on the way still completes, so nobody waits forever.
TEST_P(FBCallbackBothModes, TransportFailureAnswersWithEmptyText)
{
    for (const bool badAddress : {false, true}) {
        answers.clear();
        server.setRefusingConnections(true);
        FBCallbackHolder request = makeHolder(opFriends);
        // The text without a host fails before a connection can be tried, the other address at the
        // refused connection; both must report the same way.
        const QString url
            = badAddress ? QStringLiteral("no address") : graphUrl(QStringLiteral("/me/friends"));
        postAndWait(*request, url, QStringLiteral("True"));

        ASSERT_EQ(answers.size(), 1) << "bad address: " << badAddress;
        EXPECT_TRUE(answers.constFirst().text.isEmpty());
        EXPECT_EQ(answers.constFirst().extraData, QStringLiteral("True"));
        EXPECT_TRUE(blnOnline); // only the probe changes the state
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, FBCallbackBothModes, ::testing::Bool(),
    [](const auto &info) { return info.param ? "Async" : "Sync"; });

// Each request carries its own time limit: a minute for a query, ten for a
// photo upload, run here two hundred times faster (0.3 s and 3 s). Only the
// order is asserted, and waits that a slow machine can only lengthen.
TEST_F(FBCallbackTest, AStalledQueryGivesUpAtItsLimitWhileAnUploadWaitsForItsLongerOne)
{
    // The divisor is static, so it is set before the requests start and put back to 1 at the end.
    platform::HttpRequest::setTimeLimitDivisorForTesting(200);
    server.setFault("GET", "/me/friends", FakeFault::stall());
    server.setFault("POST", "/me/photos", FakeFault::stall());
    // The upload starts first and still answers last, so the order comes from the limits and not
    // from the order of posting.
    FBCallbackHolder upload = makeHolder(opPhotoUpload);
    upload->Post(graphUrl(QStringLiteral("/me/photos")), QStringLiteral("photo"), QStringLiteral("POST"),
        QString(), QStringLiteral("upload"), true);
    FBCallbackHolder query = makeHolder(opFriends);
    query->Post(graphUrl(QStringLiteral("/me/friends")), QString(), QStringLiteral("GET"), QString(),
        QStringLiteral("query"), true);

    ASSERT_TRUE(waitForAnswers(1, 30000)) << "the query's limit applies";
    EXPECT_EQ(answers.constFirst().extraData, QStringLiteral("query"));
    EXPECT_TRUE(answers.constFirst().text.isEmpty());
    // Five query limits later the upload still waits: its limit is its own.
    QTest::qWait(1500);
    // The 1.5 s just waited are half of the upload's 3 s.
    EXPECT_TRUE(upload->isRunning());
    EXPECT_EQ(answers.size(), 1);

    ASSERT_TRUE(waitForAnswers(2, 30000)) << "the upload's limit applies";
    EXPECT_EQ(answers.at(1).extraData, QStringLiteral("upload"));
    EXPECT_TRUE(answers.at(1).text.isEmpty());
    platform::HttpRequest::setTimeLimitDivisorForTesting(1);
}

// Synchronous callers read what their handler stored right after Post; the
// friends handler sends the pages request through the same holder.
TEST_F(FBCallbackTest, SynchronousChainHasBeenHandledWhenPostReturns)
{
    server.route("GET", "/friends", FakeResponse::json(200, R"({"data":["friend"]})"));
    server.route("GET", "/pages", FakeResponse::json(200, R"({"data":["page"]})"));
    FBCallbackHolder holder;
    QStringList handled;
    // A lambda cannot call itself by name; through the std::function, captured by reference, the
    // handler can start the next request.
    std::function<void(FBOperation, const QString &)> post;
    post = [&](FBOperation operation, const QString &path) {
        // In the second round this replaces the holder while the friends object is still emitting
        // Response, so that object must survive until its handler returns.
        holder = clsFBCallback::create();
        holder->CurrentOperation(operation);
        QObject::connect(holder.get(), &clsFBCallback::Response, holder.get(),
            [&](const QString &text, const QString &, FBOperation op, const QString &) {
                handled << text;
                // The pages request runs whole inside this handler, nested in the first Post, so
                // both texts are listed in order when the outer call returns.
                if (op == opFriends)
                    post(opPages, QStringLiteral("/pages"));
            });
        holder->Post(
            graphUrl(path), QString(), QStringLiteral("GET"), QString(), QStringLiteral("False"), false);
    };
    post(opFriends, QStringLiteral("/friends"));

    EXPECT_EQ(handled, QStringList({R"({"data":["friend"]})", R"({"data":["page"]})"}));
    EXPECT_EQ(server.requestCount(), 2);
}

} // namespace
