/*
 * Runs ShortenUrl() against a local fake service and checks both the request it sends and the link
 * it returns. The first test pins the query; a table of answers then covers good reports, refused
 * addresses, broken bodies and failed connections. Whatever goes wrong, the caller must get the
 * long link back unchanged. Settings and faults have to be arranged before the call, because
 * ShortenUrl() returns its result directly.
 */
#include "foundation/ShortenUrl.h"

#include <functional>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "support/fake_services/FakeServicesTest.h"
#include "support/fake_services/ShortenerRoutes.h"

using testsupport::FakeFault;
using testsupport::FakeResponse;
using testsupport::FakeServer;
using testsupport::fakeShortLink;
using testsupport::shortenerReport;

namespace {

// The blanks and the "&" are there on purpose: unescaped, the "&" would end the longUrl parameter
// in the middle of the address.
const QString LongLink = QStringLiteral("http://dl.example.com/u/7/Summer trip & more/Photo.jpg");

class ShortenUrlTest : public testsupport::FakeServicesTest { };

TEST_F(ShortenUrlTest, GivesTheServicesShortLinkForTheEncodedLongOne)
{
    home.setSetting(QStringLiteral("Shortener/Login"), QStringLiteral("quorvel"));
    home.setSetting(QStringLiteral("Shortener/ApiKey"), QStringLiteral("R_0123456789abcdef0123456789abcdef"));

    EXPECT_EQ(ShortenUrl(LongLink), fakeShortLink(LongLink));

    const auto received = server.requestsTo(QStringLiteral("/shorten"));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.constFirst().method, "GET");
    const testsupport::FakeRequest &request = received.constFirst();
    // Compared as a list of pairs, so the order of the parameters is fixed along with their
    // decoded values.
    const QList<QPair<QString, QString>> expected {
        {"version", "2.0.1"},
        {"longUrl", LongLink},
        {"login", "quorvel"},
        {"apiKey", "R_0123456789abcdef0123456789abcdef"},
        {"format", "xml"},
    };
    EXPECT_EQ(request.query, expected);
    // Form-encoded: blanks as "+", reserved characters escaped.
    EXPECT_TRUE(request.rawQuery.contains("longUrl=http%3A%2F%2Fdl")) << request.rawQuery.toStdString();
    EXPECT_TRUE(request.rawQuery.contains("Summer+trip+%26+more%2FPhoto")) << request.rawQuery.toStdString();
}

// `arrange` prepares the fake server for one case and runs in the test body, when the server
// exists; the table itself is built long before that.
struct AnswerCase {
    const char *name;
    std::function<void(FakeServer &)> arrange;
    QString expected; // empty: the long link
};

class ShortenUrlAnswers : public ShortenUrlTest, public ::testing::WithParamInterface<AnswerCase> { };

// An empty `expected` stands for the long link. Staying below ShortenUrlTimeoutMs shows that a bad
// answer is recognised as such and not just waited out.
TEST_P(ShortenUrlAnswers, GiveTheFirstNonEmptyShortUrlElseTheLongLink)
{
    const AnswerCase &answer = GetParam();
    answer.arrange(server);
    QElapsedTimer clock;
    clock.start();

    const QString result = ShortenUrl(LongLink);

    EXPECT_EQ(result, answer.expected.isEmpty() ? LongLink : answer.expected);
    EXPECT_LT(clock.elapsed(), ShortenUrlTimeoutMs);
}

// Routes "/shorten" to a fixed answer.
std::function<void(FakeServer &)> answering(int status, const QByteArray &body)
{
    // Status and body are captured by value, because the returned function runs after answering()
    // has ended and its arguments are gone.
    return [status, body](FakeServer &server) {
        server.route("GET", QStringLiteral("/shorten"), FakeResponse::xml(status, body));
    };
}

// The counterpart of answering() for faults: it disturbs the same address instead of giving it a
// fixed body.
std::function<void(FakeServer &)> failing(const FakeFault &fault)
{
    return [fault](FakeServer &server) { server.setFault("GET", QStringLiteral("/shorten"), fault); };
}

// The first row has a nested shortUrl ahead of a direct one and expects /1, so document order
// counts and not depth. The 400 and 500 rows carry a perfectly good link that must still be
// refused because of the status. The file: and javascript: rows arrive with status 200 and are
// refused for their scheme.
INSTANTIATE_TEST_SUITE_P(Service, ShortenUrlAnswers,
    ::testing::Values(AnswerCase {"FirstOfSeveralInDocumentOrder",
                          answering(200,
                              shortenerReport(0, {},
                                  "<a><shortUrl>https://s.example/1</shortUrl></a>"
                                  "<shortUrl>https://s.example/2</shortUrl>")),
                          QStringLiteral("https://s.example/1")},
        AnswerCase {"WrappedInCdataAndBlanks",
            answering(
                200, shortenerReport(0, {}, "<shortUrl>\n  <![CDATA[https://s.example/c]]>\n</shortUrl>")),
            QStringLiteral("https://s.example/c")},
        AnswerCase {"ClientErrorIsNoAnswer",
            answering(400, shortenerReport(0, {}, "<shortUrl>https://s.example/4</shortUrl>")), {}},
        AnswerCase {"NotAWebAddress",
            answering(200, shortenerReport(0, {}, "<shortUrl>file:///etc/passwd</shortUrl>")), {}},
        AnswerCase {"ScriptAddress",
            answering(200, shortenerReport(0, {}, "<shortUrl>javascript:alert(1)</shortUrl>")), {}},
        AnswerCase {"ServerErrorIsNoAnswer",
            answering(500, shortenerReport(0, {}, "<shortUrl>https://s.example/5</shortUrl>")), {}},
        // Deep enough to overflow the stack of a reader that recurses.
        AnswerCase {"NestedPastAnyReport",
            answering(200,
                "<shortUrl>" + QByteArray("<a>").repeated(200000) + "https://s.example/d"
                    + QByteArray("</a>").repeated(200000) + "</shortUrl>"),
            {}},
        AnswerCase {"EmptyElement", answering(200, shortenerReport(0, {}, "<shortUrl></shortUrl>")), {}},
        AnswerCase {"BlankElement", answering(200, shortenerReport(0, {}, "<shortUrl>  </shortUrl>")), {}},
        AnswerCase {
            "ErrorReport", answering(200, shortenerReport(203, QStringLiteral("INVALID_APIKEY"), {})), {}},
        AnswerCase {"NotXml", answering(200, "shortUrl=https://s.example/x"), {}},
        AnswerCase {"Garbage", failing(FakeFault::garbage()), {}},
        AnswerCase {"ServerError", failing(FakeFault::httpStatus(503, "Service Unavailable")), {}},
        AnswerCase {"Dropped", failing(FakeFault::drop()), {}},
        AnswerCase {"CutOff", failing(FakeFault::cutOff()), {}},
        AnswerCase {"CutAfterRoot", failing(FakeFault::cutAfterRoot()), {}},
        AnswerCase {"CutWithoutLength", failing(FakeFault::cutNoLength()), {}},
        AnswerCase {"ServerErrorWithJsonId", failing(FakeFault::httpStatus(502, "{\"id\":\"https://s.example/j\"}")), {}},
        AnswerCase {"Refused", [](FakeServer &server) { server.setRefusingConnections(true); }, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// The request count of 0 shows that the long link came back without the fake server being asked.
TEST_F(ShortenUrlTest, UnreachableAddressGivesTheLongLink)
{
    home.setSetting(QStringLiteral("Shortener/Base"), QString());
    EXPECT_EQ(ShortenUrl(LongLink), LongLink);
    EXPECT_EQ(server.requestCount(), 0);
}

// Shortens the limit to 800 ms so that the test need not sit through the normal one. The first
// check makes sure that the normal limit was in force before it is changed.
TEST_F(ShortenUrlTest, SilentServiceGivesTheLongLinkAtTheTimeLimit)
{
    EXPECT_EQ(shortenUrlTimeLimit(), ShortenUrlTimeoutMs);
    server.setFault("GET", QStringLiteral("/shorten"), FakeFault::stall());
    constexpr int Limit = 800;
    setShortenUrlTimeLimit(Limit);
    QElapsedTimer clock;
    clock.start();

    EXPECT_EQ(ShortenUrl(LongLink), LongLink);
    // Put back ahead of the time checks. The EXPECT above does not leave the function when it
    // fails, so this line is reached then too and later tests keep the normal limit.
    setShortenUrlTimeLimit(ShortenUrlTimeoutMs);

    // The limit is kept by a coarse timer, which may fire up to 5% early.
    EXPECT_GE(clock.elapsed(), Limit * 9 / 10);
    // With the limit of 800 the accepted span runs from 720 ms to just under 3800 ms. The lower
    // bound proves that the call really waited, and the wide upper one leaves room for a busy
    // machine.
    EXPECT_LT(clock.elapsed(), Limit + 3000);
}

} // namespace
