/*
 * Sends real HTTP requests to FakeServer and checks both the answers and what the server recorded.
 * The first two suites take their server from a shared fixture and find its address through
 * Settings, while the rest start their own server and build URLs with server.url(). Routes,
 * faults, the Graph mode and the request log are state held by the server, so within a test each
 * expectation depends on the calls before it. A status of 0 stands for a request that got no HTTP
 * answer.
 */
#include "support/fake_services/FacebookService.h"
#include "platform/HttpRequest.h"
#include "platform/Settings.h"
#include "support/fake_services/FakeServicesTest.h"
#include "support/fake_services/Fetch.h"
#include "support/fake_services/GraphRoutes.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>

using platform::HttpRequest;
using testsupport::FakeFault;
using testsupport::FakeRequest;
using testsupport::FakeResponse;
using testsupport::FakeServer;
using testsupport::fetch;
using testsupport::GraphProbe;
using testsupport::HttpAnswer;

namespace {

class FakeServices : public testsupport::FakeServicesTest { };

TEST_F(FakeServices, EveryServiceAddressLeadsToTheServerAndNothingElseChanges)
{
    // Reads the ini file directly, bypassing Settings, so the two views can be compared key by
    // key.
    const QSettings shipped(home.resourcePath() + QStringLiteral("settings.ini"), QSettings::IniFormat);
    int bases = 0;
    for (const QString &key : shipped.allKeys()) {
        if (key.endsWith(QLatin1String("Base"))) {
            ++bases;
            EXPECT_EQ(platform::Settings::value(key), server.baseUrl()) << key.toStdString();
        } else {
            EXPECT_EQ(platform::Settings::value(key), shipped.value(key).toString()) << key.toStdString();
        }
    }
    // A missing or unreadable ini file yields no keys, and the loop would then pass without
    // checking anything. At least six redirected addresses are required.
    EXPECT_GT(bases, 5);
}

// One row of the table below. The name becomes the test's suffix, so it has to be unique and may
// hold only letters, digits and underscores.
struct ProbeCase {
    const char *name;
    GraphProbe mode;
    int status;
};

class FakeGraphProbe : public testsupport::FakeServicesTest,
                       public ::testing::WithParamInterface<ProbeCase> { };

// The program's probe: "get" on the Graph's me resource without a token, asynchronously.
TEST_P(FakeGraphProbe, MeWithoutTokenAnswersAsSwitched)
{
    setGraphProbe(server, GetParam().mode);
    HttpRequest request;
    request.open(
        QStringLiteral("get"), platform::Settings::value(QStringLiteral("Facebook/GraphBase")) + "/me", true);
    request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    // The spy must exist before send(), and wait() counts only signals that arrive while it runs.
    // Completion therefore has to come from the event loop, in Refuse mode too.
    QSignalSpy completed(&request, &HttpRequest::completed);
    ASSERT_TRUE(request.send());
    ASSERT_TRUE(completed.wait(5000));

    EXPECT_EQ(request.status(), GetParam().status);
    if (GetParam().status == 400) {
        EXPECT_EQ(request.responseBody(), testsupport::graphNoTokenError());
        EXPECT_TRUE(request.responseHeader("Content-Type").startsWith("application/json"));
    }
    // Checked in all three modes: even a refused probe has been read and logged by the server. The
    // assertion also guards the dereference that follows.
    ASSERT_TRUE(server.lastRequest());
    EXPECT_EQ(server.lastRequest()->path, QStringLiteral("/me"));
}

INSTANTIATE_TEST_SUITE_P(Modes, FakeGraphProbe,
    ::testing::Values(ProbeCase {"Online", GraphProbe::Online, 400},
        ProbeCase {"Answer200", GraphProbe::Answer200, 200}, ProbeCase {"Refuse", GraphProbe::Refuse, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FakeGraph, MeWithTokenAnswersTheUserAndOnlineModeComesBack)
{
    FakeServer server;
    // No mode has been set yet, so this shows that a new server already behaves as Online: the
    // demo token gets 200, an unknown one 400.
    EXPECT_EQ(fetch("GET", server.url("/me?access_token=" + testsupport::FacebookService::demoToken())).status, 200);
    EXPECT_EQ(fetch("GET", server.url("/me?access_token=abc")).status, 400);
    setGraphProbe(server, GraphProbe::Refuse);
    EXPECT_EQ(fetch("GET", server.url("/me")).status, 0);
    setGraphProbe(server, GraphProbe::Online);
    EXPECT_EQ(fetch("GET", server.url("/me")).status, 400);
}

TEST(FakeServer, RecordsEveryRequestAsReceived)
{
    FakeServer server;
    server.route("POST", "/any thing", FakeResponse::text(201, QStringLiteral("made")));
    // The explicit length is needed because the data starts with a null byte; without it the array
    // would be empty. The blank line and request line inside check that the body is delimited by
    // its length, not by its content.
    const QByteArray body("\x00\r\n\r\nGET / HTTP/1.1\r\n", 20);
    const HttpAnswer answer = fetch("POST", server.url("/any%20thing?b=x+y%21&a=%E4%B8%AD&flag&b=2"), body,
        {{"Content-Type", "application/octet-stream"}, {"X-Custom", "one"}});
    EXPECT_EQ(answer.status, 201);
    // A request without a route is answered 404 but still logged, which makes the count below 2.
    EXPECT_EQ(fetch("DELETE", server.url("/nowhere")).status, 404);

    const QList<FakeRequest> received = server.requests();
    ASSERT_EQ(received.size(), 2);
    const FakeRequest &post = received.at(0);
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.path, QStringLiteral("/any thing"));
    EXPECT_EQ(post.rawQuery, "b=x+y%21&a=%E4%B8%AD&flag&b=2");
    // Order and duplicates survive decoding: "x+y%21" becomes "x y!", a bare "flag" gets an empty
    // value, and b appears twice. queryValue("b") then returns the first of the two.
    const QList<QPair<QString, QString>> query
        = {{"b", "x y!"}, {"a", QStringLiteral("中")}, {"flag", ""}, {"b", "2"}};
    EXPECT_EQ(post.query, query);
    EXPECT_EQ(post.queryValue("b"), QStringLiteral("x y!"));
    EXPECT_TRUE(post.hasQueryItem("flag"));
    EXPECT_EQ(post.header("x-custom"), "one");
    EXPECT_EQ(post.body, body);
    EXPECT_EQ(received.at(1).method, "DELETE");
    EXPECT_EQ(server.requestsTo("/nowhere").size(), 1);

    server.clearRequests();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(server.lastRequest());
}

TEST(FakeServer, ExactRouteBeatsLongerPrefixBeatsShorterPrefix)
{
    FakeServer server;
    server.routePrefix("GET", "/1/", [](const FakeRequest &) { return FakeResponse::text(200, "short"); });
    server.routePrefix(
        "GET", "/1/files/", [](const FakeRequest &r) { return FakeResponse::text(200, r.path); });
    server.route("GET", "/1/files/exact", FakeResponse::text(200, QStringLiteral("exact")));
    // An empty method matches any method. Although registered last with the same prefix, it does
    // not displace the GET route: GET still echoes the path, and only the PUT below ends up here.
    server.routePrefix({}, "/1/files/", [](const FakeRequest &) { return FakeResponse::text(200, "any"); });

    EXPECT_EQ(fetch("GET", server.url("/1/other")).body, "short");
    // The path is matched and reported decoded, so %2F arrives as an ordinary slash.
    EXPECT_EQ(fetch("GET", server.url("/1/files/a%2Fb.jpg")).body, "/1/files/a/b.jpg");
    EXPECT_EQ(fetch("GET", server.url("/1/files/exact")).body, "exact");
    EXPECT_EQ(fetch("PUT", server.url("/1/files/x"), "data").body, "any");

    server.route("GET", "/1/files/exact", FakeResponse::text(200, QStringLiteral("replaced")));
    EXPECT_EQ(fetch("GET", server.url("/1/files/exact")).body, "replaced");
    // Registering the same method and path again replaced the route instead of stacking a second
    // one, so a single removal exposes the prefix route.
    server.removeRoute("GET", "/1/files/exact");
    EXPECT_EQ(fetch("GET", server.url("/1/files/exact")).body, "/1/files/exact");
}

TEST(FakeServer, FaultsOverrideTheRouteUntilCleared)
{
    FakeServer server;
    server.routePrefix("GET", "/api/", [](const FakeRequest &) { return FakeResponse::json(200, "{}"); });

    server.setFault("GET", "/api/", FakeFault::httpStatus(503, "busy"));
    HttpAnswer answer = fetch("GET", server.url("/api/deep/path"));
    EXPECT_EQ(answer.status, 503);
    EXPECT_EQ(answer.body, "busy");

    // Faults are keyed by method as well as path. Clearing the GET fault leaves this any-method
    // one in force, so the next GET gets garbage under status 200.
    server.setFault({}, "/api/", FakeFault::garbage());
    server.clearFault("GET", "/api/");
    answer = fetch("GET", server.url("/api/x"));
    EXPECT_EQ(answer.status, 200);
    EXPECT_NE(answer.body, "{}");
    // Decoding replaces invalid sequences with U+FFFD, so encoding the text again gives back the
    // same bytes only if they were valid UTF-8.
    EXPECT_FALSE(QString::fromUtf8(answer.body).toUtf8() == answer.body)
        << "garbage should not even be UTF-8";

    // A fault needs no route beneath it: this path would otherwise answer 404, as it does again
    // after clearFaults().
    server.setFault({}, "/nowhere", FakeFault::drop().after(50));
    EXPECT_EQ(fetch("GET", server.url("/nowhere")).status, 0);

    server.clearFaults();
    EXPECT_EQ(fetch("GET", server.url("/api/x")).body, "{}");
    EXPECT_EQ(fetch("GET", server.url("/nowhere")).status, 404);
}

TEST(FakeServer, RefusedConnectionsComeBackOnTheSamePort)
{
    FakeServer server;
    server.route("GET", "/ping", FakeResponse::text(200, QStringLiteral("pong")));
    EXPECT_EQ(fetch("GET", server.url("/ping")).status, 200);
    const quint16 port = server.port();

    server.setRefusingConnections(true);
    EXPECT_EQ(fetch("GET", server.url("/ping")).status, 0);
    // Accepting again must restore the same port, since addresses handed out earlier contain it.
    // The route survives as well.
    server.setRefusingConnections(false);
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(fetch("GET", server.url("/ping")).body, "pong");
}

TEST(FakeServer, HeadAnswersWithoutBodyAndKeepsTheConnectionUsable)
{
    FakeServer server;
    server.route({}, "/doc", FakeResponse::text(200, QStringLiteral("document")));
    // Over the shared manager, so that the GETs reuse the connection the HEAD left.
    const auto fetchAsync = [&](const QString &method) {
        HttpRequest request;
        QSignalSpy completed(&request, &HttpRequest::completed);
        request.open(method, server.url("/doc"), true);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
        // lambda has to return a pair.
        EXPECT_TRUE(request.send());
        EXPECT_TRUE(completed.wait(5000));
        return std::pair(request.status(), request.responseBody());
    };
    // A body sent after the HEAD headers would stay in the connection and be taken for the start
    // of the next response, spoiling the GETs that follow.
    EXPECT_EQ(fetchAsync(QStringLiteral("HEAD")), std::pair(200, QByteArray()));
    for (int round = 0; round < 5; ++round)
        EXPECT_EQ(fetchAsync(QStringLiteral("GET")), std::pair(200, QByteArray("document")));
}

} // namespace
