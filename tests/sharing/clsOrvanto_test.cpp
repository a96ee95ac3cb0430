// The print-service client against the fake print service.
#include "OrvantoFixture.h"

#include <QElapsedTimer>
#include <QUrl>

#include "sharing/clsOrvanto.h"

using orvantotest::CancelFlag;
using orvantotest::OrvantoTest;
using testsupport::FakeFault;
using testsupport::PrintService;

namespace {

// Runs the print-service client against a fake server and checks both sides of each exchange: the
// request texts the fake recorded, and the status texts, file counts and notices the client gave
// out. An order goes in a fixed sequence: begin a session, sign the user in, upload the files,
// turn the collected image IDs into a cart, end the session. The client carries the session and
// the image IDs from one call to the next, so the tests sign in before they upload. The
// parameterised suites first bring the client to a working state, then set a fault and check how
// the next calls end.
const QString Service = QStringLiteral("/v3/OrvantoWebService.asmx");

class OrvantoClientTest : public OrvantoTest {
protected:
    // The client is a member and so already exists when this runs; its signals are recorded from
    // here on, which is why tests can compare whole lists of statuses and counts.
    void SetUp() override
    {
        OrvantoTest::SetUp();
        QObject::connect(&client, &clsOrvanto::StatusChange, [this](const QString &s) { statuses << s; });
        QObject::connect(&client, &clsOrvanto::UploadFileCount, [this](qint16 n) { counts << n; });
    }

    // GetUserId needs the session that InitiateSession opens, so the && skips it when no session
    // could be begun.
    bool signIn()
    {
        QString email = PrintService::demoEmail();
        QString password = PrintService::demoPassword();
        return client.InitiateSession() && client.GetUserId(email, password);
    }

public:
    QString folder() const { return home.path() + "/photos/"; }

protected:
    // The client holds a pointer to this flag. Being declared first, it is built before the client
    // and destroyed after it.
    CancelFlag cancel;
    clsOrvanto client {&cancel};
    QStringList statuses;
    // One entry per file dealt with, left-out files included; a file whose upload fails adds none.
    QList<qint16> counts;
};

TEST_F(OrvantoClientTest, WholeOrderSendsTheServiceItsExactTexts)
{
    // The upload goes to its own (plain http) address: here another name of the fake.
    home.setSetting(QStringLiteral("PrintService/UploadBase"), server.baseUrl().replace("127.0.0.1", "localhost"));
    // The space and the ampersand in the name test its escaping in the upload envelope, and the
    // golden bytes let the received file be compared exactly.
    const QString jpeg = photo(QStringLiteral("Beach & Sun.jpg"), golden(QStringLiteral("small.jpg")));
    // The client takes its files as one string, with the paths separated by tabs.
    const QString list = jpeg + '\t' + photo(QStringLiteral("two.jpg")) + '\t' + photo(QStringLiteral("three.png"));

    ASSERT_TRUE(signIn());
    ASSERT_TRUE(client.UploadFiles({}, list));
    const QString cart = client.AddImagesToCart();
    EXPECT_TRUE(client.TerminateSession());

    // Uploads are recorded apart from form calls, so a whole order leaves four here: begin
    // session, get user, add to cart, end session.
    const QList<PrintService::FormCall> calls = service().formCalls();
    ASSERT_EQ(calls.size(), 4);
    for (const PrintService::FormCall &call : calls)
        EXPECT_TRUE(call.problem.isEmpty()) << call.operation.toStdString() << ": " << call.problem.toStdString();
    EXPECT_EQ(calls[0].body, "PartnerID=417&Password=tplw%238652");
    // In a form body @ goes out as %40, a space as + and an ampersand as %26. Unescaped, the
    // ampersand in the password would start a new field.
    EXPECT_EQ(calls[1].body, "SessionID=SESSION-1&EmailAddress=ann%40example.com&Password=prints+%26+more");
    EXPECT_EQ(calls[2].body, golden(QStringLiteral("cart_form.golden")).trimmed());
    EXPECT_EQ(calls[3].body, "SessionID=SESSION-1");

    const QList<PrintService::Upload> uploads = service().uploads();
    ASSERT_EQ(uploads.size(), 3);
    for (const PrintService::Upload &upload : uploads) {
        EXPECT_TRUE(upload.problem.isEmpty()) << upload.problem.toStdString();
        // The uploads must name localhost, the address set above, while the cart address checked
        // below keeps 127.0.0.1. That shows the upload address is used for uploads alone.
        EXPECT_EQ(upload.host, "localhost:" + QByteArray::number(server.port()));
    }
    // The golden file is trimmed because a line end at its close is not part of the request.
    EXPECT_EQ(uploads[0].body, golden(QStringLiteral("upload_envelope.golden")).trimmed());
    EXPECT_EQ(uploads[0].file, golden(QStringLiteral("small.jpg")));
    EXPECT_EQ(uploads[0].fileName, QStringLiteral("Beach & Sun.jpg"));
    EXPECT_EQ(uploads[2].fileName, QStringLiteral("three.png"));

    ASSERT_EQ(service().cartCalls().size(), 1);
    EXPECT_EQ(service().cartCalls()[0].imagesXml,
        QString::fromUtf8(golden(QStringLiteral("images_xml.golden")).trimmed()));
    EXPECT_EQ(cart, service().cartCalls()[0].autoLoginUrl);
    EXPECT_TRUE(QUrl(cart).host() == QLatin1String("127.0.0.1"));

    // The exact order matters to the window, which shows these texts; "Uploading completed." comes
    // once, after the last file.
    EXPECT_EQ(statuses,
        (QStringList {"Connecting to Orvanto...", "Authenticating the user...", "Uploading File 1 of 3 ...",
            "Uploading File 2 of 3 ...", "Uploading File 3 of 3 ...", "Uploading completed.",
            "Adding images to cart...", "Closing connection with Orvanto..."}));
    EXPECT_EQ(counts, (QList<qint16> {1, 2, 3}));
    EXPECT_TRUE(windows.calls.isEmpty()) << windows.calls.join(", ").toStdString();
    EXPECT_EQ(service().endedSessions(), QStringList {"SESSION-1"});
}

TEST_F(OrvantoClientTest, CancelDuringTheSecondFileFinishesItAndStops)
{
    // The flag goes up while the client announces file 2, before that file has been sent. The
    // client still sends it and reports count 2, then stops ahead of file 3, so the service sees
    // two uploads out of five.
    QObject::connect(&client, &clsOrvanto::StatusChange, [this](const QString &s) {
        if (s == QLatin1String("Uploading File 2 of 5 ..."))
            cancel.value = true;
    });
    ASSERT_TRUE(signIn());

    EXPECT_FALSE(client.UploadFiles({}, photos(5)));

    EXPECT_EQ(service().uploads().size(), 2);
    EXPECT_EQ(counts, (QList<qint16> {1, 2}));
    // The client lowers the flag itself when it stops, so a cancel does not carry over into the
    // next order.
    EXPECT_FALSE(cancel.value);
    // A cancelled upload returns false yet still ends with this status; an upload that fails does
    // not, as UploadFailure checks.
    EXPECT_EQ(statuses.last(), QStringLiteral("Uploading completed."));
    EXPECT_TRUE(windows.calls.isEmpty());
}

TEST_F(OrvantoClientTest, NoImagesMakeAnEmptyImageList)
{
    ASSERT_TRUE(signIn());
    // An empty list counts as a successful upload, and the cart request is still made, with an
    // Images element that has nothing in it.
    EXPECT_TRUE(client.UploadFiles({}, {}));
    EXPECT_FALSE(client.AddImagesToCart().isEmpty());
    ASSERT_EQ(service().cartCalls().size(), 1);
    EXPECT_EQ(service().cartCalls()[0].imagesXml,
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><Images></Images>"));
    EXPECT_TRUE(service().uploads().isEmpty());
}

TEST_F(OrvantoClientTest, ImageIdsAreEscapedInTheImageList)
{
    // The prefix holds the five characters XML reserves. The fake adds its running number, so the
    // first ID is a<b>&"c'1; it must be escaped in the list and read back unchanged by the
    // service.
    service().setImageIdPrefix(QStringLiteral("a<b>&\"c'"));
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(client.UploadFiles({}, photos(1)));
    EXPECT_EQ(client.imagesXml(),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><Images><ImageID>a&lt;b&gt;&amp;&quot;c&apos;1"
                       "</ImageID></Images>"));
    EXPECT_FALSE(client.AddImagesToCart().isEmpty());
    EXPECT_EQ(service().cartCalls()[0].imageIds, QStringList {"a<b>&\"c'1"});
}

struct UploadFault {
    const char *name;
    // Runs after the first file has gone through, so whatever it sets up meets the second file.
    std::function<void(OrvantoClientTest &, testsupport::FakeServer &, PrintService &)> arrange;
    const char *expected; // the notice or message shown
    bool sendsSecond; // whether the second file's request went out
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const UploadFault &c, std::ostream *out)
{
    *out << c.name;
}

class UploadFailure : public OrvantoClientTest, public ::testing::WithParamInterface<UploadFault> { };

TEST_P(UploadFailure, StopsWithItsMessageAndKeepsEarlierImages)
{
    const UploadFault c = GetParam();
    ASSERT_TRUE(signIn());
    // Short enough for the stalled case to give up well inside the time bound checked below.
    client.setTimeLimit(1500);
    ASSERT_TRUE(client.UploadFiles({}, photo(QStringLiteral("first.jpg"))));
    // Drops the count from the first file, so the empty list expected at the end speaks for the
    // failing call alone.
    counts.clear();
    // The third file is there to show that the client stops at the failure: its name must not lead
    // to another count or image ID.
    const QString list = photo(QStringLiteral("second.jpg")) + '\t' + photo(QStringLiteral("third.jpg"));
    c.arrange(*this, server, service());

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(client.UploadFiles({}, list));
    EXPECT_LT(clock.elapsed(), 10000);

    EXPECT_EQ(windows.calls, QStringList {QLatin1String(c.expected)});
    // The title is checked for messages alone; the internet notice is not expected to record one.
    if (QString::fromLatin1(c.expected).startsWith(QLatin1String("message"))) {
        EXPECT_EQ(windows.titles, QStringList {strAppTitle});
    }
    // A dropped request may be sent again by the network layer: at least once is what counts.
    if (c.sendsSecond) {
        // The first file's request is one and the second's makes two, hence at least 2.
        EXPECT_GE(server.requestsTo(Service).size(), 2);
    } else {
        EXPECT_EQ(server.requestsTo(Service).size(), 1);
    }
    EXPECT_TRUE(counts.isEmpty());
    EXPECT_NE(statuses.last(), QStringLiteral("Uploading completed."));
    // IMG-1 came from the earlier call. A later failure must neither drop it nor add an ID taken
    // from a faulty answer.
    EXPECT_EQ(client.imagesXml(),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><Images><ImageID>IMG-1</ImageID></Images>"));
}

// A photo that did not come whole (the viewer leaves its file missing) or an
// empty file is left out; the files around it are still sent.
TEST_F(OrvantoClientTest, AFileThatCannotBeReadWholeIsLeftOutAndTheOthersGoOn)
{
    const struct {
        const char *name;
        std::function<void(const QString &path)> spoil;
    } cases[] = {
        {"missing", [](const QString &path) { QFile::remove(path); }},
        {"empty", [](const QString &path) { testsupport::writeFile(path, {}); }},
    };
    // Both cases share one client and one session, so anything that adds up over calls has to be
    // measured from a starting point.
    ASSERT_TRUE(signIn());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fake keeps the uploads of the previous case; mid(before) below cuts them off.
        const qsizetype before = service().uploads().size();
        counts.clear();
        const QString list = photo(QStringLiteral("first.jpg")) + '\t' + photo(QStringLiteral("second.jpg")) + '\t'
            + photo(QStringLiteral("third.jpg"));
        // Spoiled after the list was made, so the client is handed a path it can no longer read
        // whole.
        c.spoil(folder() + "second.jpg");

        EXPECT_TRUE(client.UploadFiles({}, list));

        const QList<PrintService::Upload> uploads = service().uploads().mid(before);
        ASSERT_EQ(uploads.size(), 2);
        EXPECT_EQ(uploads[0].fileName, "first.jpg");
        EXPECT_EQ(uploads[1].fileName, "third.jpg");
        // The same numbers are expected in both rounds on one client, so these totals start afresh
        // with each UploadFiles call; running totals would give 4 and 2 in the second round.
        EXPECT_EQ(client.FilesUploaded(), 2);
        EXPECT_EQ(client.FilesLeftOut(), 1);
        EXPECT_EQ(counts, (QList<qint16> {1, 2, 3})) << "the meter still reaches its end";
        EXPECT_EQ(statuses.last(), QStringLiteral("Uploading completed."));
        EXPECT_TRUE(windows.calls.isEmpty()) << windows.calls.join(", ").toStdString();
    }
}

// Each fault hits the second file; the first has gone through in an earlier call.
void onSecond(testsupport::FakeServer &server, const FakeFault &fault)
{
    // This is the bare service path that uploads post to. Form operations add their name to it, as
    // SessionFailure does.
    server.setFault("POST", Service, fault);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Faults, UploadFailure,
    ::testing::Values(
        UploadFault {"RefusedFile",
            [](OrvantoClientTest &, testsupport::FakeServer &, PrintService &s) {
                s.refuseFile(QStringLiteral("second.jpg"));
            },
            "message:603:64", true},
        UploadFault {"AnswerWithoutUploadFile",
            [](OrvantoClientTest &, testsupport::FakeServer &server, PrintService &) {
                // Status 200 and well-formed XML are not enough: without an UploadFile element the
                // file counts as failed.
                onSecond(server, FakeFault::httpStatus(200, "<?xml version=\"1.0\"?><Fault>later</Fault>"));
            },
            "message:603:64", true},
        UploadFault {"ServerError",
            [](OrvantoClientTest &, testsupport::FakeServer &server, PrintService &) {
                // The body looks like a good answer and carries an image ID, but the 503 must win
                // and X must not reach the image list.
                onSecond(server, FakeFault::httpStatus(503, "<UploadFile><ImageID>X</ImageID></UploadFile>"));
            },
            "message:603:64", true},
        UploadFault {"CutOff",
            [](OrvantoClientTest &, testsupport::FakeServer &server, PrintService &) {
                onSecond(server, FakeFault::cutOff());
            },
            "message:603:64", true},
        UploadFault {"Garbage",
            [](OrvantoClientTest &, testsupport::FakeServer &server, PrintService &) {
                onSecond(server, FakeFault::garbage());
            },
            "message:603:64", true},
        UploadFault {"Dropped",
            [](OrvantoClientTest &, testsupport::FakeServer &server, PrintService &) {
                onSecond(server, FakeFault::drop());
            },
            "message:603:64", true},
        UploadFault {"CutAfterRoot",
            [](OrvantoClientTest &, testsupport::FakeServer &server, PrintService &) {
                onSecond(server, FakeFault::cutAfterRoot());
            },
            "message:603:64", true},
        UploadFault {"CutHalfWayWithoutLength",
            [](OrvantoClientTest &, testsupport::FakeServer &server, PrintService &) {
                onSecond(server, FakeFault::cutNoLength());
            },
            "message:603:64", true},
        UploadFault {"ServerErrorPage",
            [](OrvantoClientTest &, testsupport::FakeServer &server, PrintService &) {
                onSecond(server, FakeFault::httpStatus(503, "<html><body>Service Unavailable</body></html>"));
            },
            "message:603:64", true},
        UploadFault {"ServerErrorJsonId",
            [](OrvantoClientTest &, testsupport::FakeServer &server, PrintService &) {
                onSecond(server, FakeFault::httpStatus(500, "{\"id\":\"IMG-9\",\"ImageID\":\"IMG-9\"}"));
            },
            "message:603:64", true},
        UploadFault {"Stalled",
            [](OrvantoClientTest &, testsupport::FakeServer &server, PrintService &) {
                // Nothing but the client's own time limit ends this case.
                onSecond(server, FakeFault::stall());
            },
            "message:603:64", true},
        UploadFault {"OfflineAndUnreachable",
            [](OrvantoClientTest &, testsupport::FakeServer &server, PrintService &) {
                // The request is still expected to go out while the flag says offline. The flag
                // changes what the user is told after the failure: the internet notice in place of
                // the message.
                blnOnline = false;
                onSecond(server, FakeFault::drop());
            },
            "internetNotice", true}),
    [](const ::testing::TestParamInfo<UploadFault> &info) { return std::string(info.param.name); });

struct FormFault {
    const char *name;
    FakeFault fault;
};

void PrintTo(const FormFault &c, std::ostream *out)
{
    *out << c.name;
}

class SessionFailure : public OrvantoClientTest, public ::testing::WithParamInterface<FormFault> { };

// Unlike UploadFiles, these operations show nothing themselves; they report failure through false
// or an empty string and leave the telling to the caller.
TEST_P(SessionFailure, EveryFormOperationFailsQuietly)
{
    // A session to work in, then every operation meets the fault.
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(client.UploadFiles({}, photos(1)));
    client.setTimeLimit(1500);
    for (const char *operation : {"BeginPartnerSession", "GetUserID", "AddImagesToCart", "EndSession"})
        server.setFault("POST", Service + "/" + operation, GetParam().fault);

    QElapsedTimer clock;
    clock.start();
    QString email = PrintService::demoEmail();
    QString password = PrintService::demoPassword();
    EXPECT_FALSE(client.GetUserId(email, password));
    EXPECT_TRUE(client.AddImagesToCart().isEmpty());
    EXPECT_FALSE(client.TerminateSession());
    // Comes last so that the three calls before it work within the session opened at the start.
    EXPECT_FALSE(client.InitiateSession());
    // Four stalled calls at a limit of 1500 take about 6000, which leaves ample room on a slow
    // machine.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(windows.calls.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, SessionFailure,
    ::testing::Values(FormFault {"ServerError", FakeFault::httpStatus(500,
                                                    "<BeginPartnerSession><SessionID>S</SessionID>"
                                                    "</BeginPartnerSession>")},
        FormFault {"CutOff", FakeFault::cutOff()}, FormFault {"Garbage", FakeFault::garbage()},
        FormFault {"Dropped", FakeFault::drop()}, FormFault {"Stalled", FakeFault::stall()},
        FormFault {"NotXml", FakeFault::httpStatus(200, "Service Unavailable")},
        FormFault {"CutAfterRoot", FakeFault::cutAfterRoot()},
        FormFault {"CutHalfWayWithoutLength", FakeFault::cutNoLength()},
        FormFault {"ServerErrorPage", FakeFault::httpStatus(503, "<html><body>Service Unavailable</body></html>")},
        FormFault {"ServerErrorJsonId", FakeFault::httpStatus(500, "{\"id\":\"S\",\"SessionID\":\"S\"}")}),
    [](const ::testing::TestParamInfo<FormFault> &info) { return std::string(info.param.name); });

TEST_F(OrvantoClientTest, EndOfSessionCountsSuccessInAnyLetterCase)
{
    for (const auto &[status, expected] : {std::pair {"Success", true}, std::pair {"SUCCESS", true},
             std::pair {"success", true}, std::pair {"Failed", false}, std::pair {"", false}}) {
        // Each round needs its own session, because the round before has ended, or tried to end,
        // the last one.
        ASSERT_TRUE(client.InitiateSession());
        service().setEndStatus(QLatin1String(status));
        EXPECT_EQ(client.TerminateSession(), expected) << status;
    }
}

TEST_F(OrvantoClientTest, OfflineEndOfSessionSendsNothing)
{
    ASSERT_TRUE(client.InitiateSession());
    // The session's own request is already counted here, so the comparison below shows that ending
    // it offline adds none. The status is announced all the same.
    const int before = server.requestCount();
    blnOnline = false;
    EXPECT_FALSE(client.TerminateSession());
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_EQ(statuses.last(), QStringLiteral("Closing connection with Orvanto..."));
}

TEST_F(OrvantoClientTest, WrongPasswordOrPartnerIsRefused)
{
    ASSERT_TRUE(client.InitiateSession());
    QString email = PrintService::demoEmail();
    QString wrong = QStringLiteral("guess");
    EXPECT_FALSE(client.GetUserId(email, wrong));

    // Changes what the fake accepts, so the partner details the client sends no longer match and a
    // new session is refused.
    service().setPartner(QStringLiteral("417"), QStringLiteral("another#0000"));
    EXPECT_FALSE(client.InitiateSession());
}

} // namespace
