// Every web road of the Facebook client (and the probe and the shortener
// under it) against the faults a real service shows: a server error with a
// page or with JSON that looks like success, a list cut after its root
// element, a body cut short without a length, garbage, a stall and a drop.
// On each the stored data stays as it was, no success is reported, and the
// road ends the way it ends when it fails.
#include "FacebookFixture.h"

#include <QFile>
#include <QSignalSpy>

#include <pugixml.hpp>

#include "facebook/frmAuthBrowser.h"
#include "foundation/ShortenUrl.h"
#include "foundation/clsFBCallback.h"
#include "platform/HttpRequest.h"
#include "platform/Settings.h"
#include "support/EndProgramCatcher.h"

using fbtest::FacebookTest;
using testsupport::FakeFault;

namespace {

// What the user (or the caller) is left with after the road ran.
struct Outcome {
    // Both fields start out as "no success, no failure text", so a road that returns an empty
    // Outcome is caught by the check on the failure text.
    bool succeeded = false;
    QString failure; // the road's failure, as the user meets it
};

class WebFailure;

// One row of the road table. The test body puts the fault on `path`, calls `run` with the fixture,
// and compares the Outcome it returns with `expectedFailure`.
struct Road {
    const char *name;
    QString path; // where the fault goes
    // When set, the account is stored before the client is made, because the order in the test
    // body is storeSignedInAccount() and then makeClient().
    bool signedIn; // the road starts from a stored, signed-in account
    std::function<Outcome(WebFailure &)> run;
    QString expectedFailure; // empty: any failure text will do
};

struct Fault {
    const char *name;
    FakeFault fault;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Road. Without it a failing case would print the raw bytes of the struct instead of the road's
// name.
void PrintTo(const Road &road, std::ostream *out)
{
    *out << road.name;
}

void PrintTo(const Fault &fault, std::ostream *out)
{
    *out << fault.name;
}

const QString CannotCommunicate = QStringLiteral("Cannot communicate with Facebook.");
const QString LongLink = QStringLiteral("http://example.com/a/very/long/link?with=query");
// Far below the 5000 ms that the roads wait for their answers, so that a stalled request can end
// as a failure before the waiting road gives up.
constexpr int StallLimitMs = 400;

class WebFailure : public FacebookTest, public ::testing::WithParamInterface<std::tuple<Road, Fault>> {
protected:
    // The base fixture comes first, since the data set and the inserts below work on what it has
    // set up. The rows are inserted before any client exists and are therefore part of the
    // `before` snapshot.
    void SetUp() override
    {
        FacebookTest::SetUp();
        fb().useSmallDataSet();
        platform::HttpRequest::setTimeoutCap(StallLimitMs);
        // Friends and pages stored before, and an album with a photo: what a
        // failed road must leave alone.
        ASSERT_TRUE(objConnection->execute(QStringLiteral(
            "INSERT INTO tblFacebook (strFaceBookID, strUserName, strAccessToken, AccountType, IsFriend) "
            "VALUES ('501', 'Ann', '', 'user', -1), ('502', 'Bob', '', 'user', -1), "
            "('601', 'A Page', '', 'page', -1)")));
        // This is the album that albumOpening() asks for, so a failed opening runs against an
        // album that already has a stored row.
        ASSERT_TRUE(objConnection->execute(
            QStringLiteral("INSERT INTO tblAlbums (AlbumID, AlbumName) VALUES ('501_1', 'Kept')")));
        ASSERT_TRUE(objConnection->execute(
            QStringLiteral("INSERT INTO tblPhotos (lngAlbumID, strPhotoUrl) VALUES (1, 'x.jpg')")));
    }

    // The sign-in and probe roads write globals that outlive the fixture object. They are put back
    // here, together with the timeout cap, so that the next road and fault pair does not start
    // with an open browser flag, an old token address or a finished connection check.
    void TearDown() override
    {
        platform::HttpRequest::setTimeoutCap(0);
        blnAuthBrowserOpen = false;
        strAuthResult.clear();
        byteConnectionChecked = 0;
        FacebookTest::TearDown();
    }

public:
    // Every stored row the roads could touch, in a fixed order.
    QStringList snapshot()
    {
        // Each row becomes one string headed by its table name, so equal values in two tables stay
        // distinct. Duplicate rows remain as repeated entries, which means a row added twice or
        // lost shows up as a difference.
        QStringList rows;
        for (const char *table : {"tblFacebook", "tblAlbums", "tblPhotos", "tblAccessDate", "tblOption"}) {
            const platform::RecordSet rs
                = objConnection->query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            for (const QVector<QVariant> &row : rs.rows()) {
                QStringList values;
                for (const QVariant &value : row)
                    values << value.toString();
                rows << QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char('|'));
            }
        }
        // The queries have no ORDER BY, so sorting keeps a mere change in row order from counting
        // as a change in the data.
        rows.sort();
        return rows;
    }

    // Gives the roads the client as a reference. makeClient() must have run before, as the test
    // body does ahead of each road.
    clsFacebook &account() { return *client; }

    // The sign-in as the window leaves it with a granted token; ends the program.
    Outcome signIn()
    {
        // Shadows the fixture's pointer of the same name with a reference to the client it points
        // to.
        clsFacebook &client = *this->client;
        blnAuthBrowserOpen = true;
        // The result address has to be in place before CreateFacebookAccount() is called, because
        // nothing in this road supplies it later.
        strAuthResult = platform::Settings::value(QStringLiteral("Facebook/LoginSuccessBase"))
            + QStringLiteral("/connect/login_success.html#access_token=")
            + testsupport::FacebookService::demoToken() + QStringLiteral("&expires_in=0");
        // The catcher must be alive during the call: the failing sign-in leaves it as a
        // ProgramEnded exception, while a plain return counts as success. value(0) yields an empty
        // text if no message was shown, which then fails the comparison instead of reading past
        // the list.
        testsupport::EndProgramCatcher catcher;
        try {
            client.CreateFacebookAccount();
            return {true, {}};
        } catch (const testsupport::ProgramEnded &) {
            return {false, windows.texts.value(0)};
        }
    }

    // Success is taken from lastRefreshComplete() and failure from the recorded events, so the two
    // are judged independently. A refresh that is incomplete but raises no cancel event returns an
    // empty failure and does not match the expected name.
    Outcome refresh(RefreshStore store)
    {
        clsFacebook &client = account();
        client.GetFBUserDetailsNew(false, store);
        const bool whole = client.lastRefreshComplete();
        return {whole, events.contains(QStringLiteral("AlbumUpdateCancelled"))
                ? QStringLiteral("AlbumUpdateCancelled")
                : QString()};
    }

    // The album list hands its answer on for the album browser to judge,
    // which takes only a whole FQL document for an album page: the road
    // succeeds only when such a document reached it.
    Outcome albumList()
    {
        account().GetAlbums(QStringLiteral("Friends"));
        // Either event ends the wait, since a fault may surface as a cancelled update or as an
        // answer that is handed on. Waiting for just one of them would use up the full 5000 ms on
        // the other.
        const bool ended = QTest::qWaitFor(
            [this] {
                return events.contains(QStringLiteral("AlbumUpdateCancelled"))
                    || events.contains(QStringLiteral("AlbumInfoRecieved"));
            },
            5000);
        EXPECT_TRUE(ended);
        const QByteArray answer = answers.value(0).toUtf8();
        pugi::xml_document document;
        // A body cut after its root element fails to parse, but a well-formed error page such as
        // <html>...</html> parses without complaint. The name of the root element is what turns
        // that one down.
        const bool whole = !answer.isEmpty() && document.load_buffer(answer.constData(), size_t(answer.size()))
            && QLatin1String(document.document_element().name()) == QLatin1String("fql_query_response");
        // The event may fire here even for a bad answer, because judging it is left to the
        // receiver. It is removed so that the test body's check for success events does not count
        // it against this road.
        answers.clear();
        events.removeAll(QStringLiteral("AlbumInfoRecieved"));
        return {whole, whole ? QString() : QStringLiteral("no album page")};
    }

    // Waits for the recorded failure message and then looks for each sign of an album being shown.
    // One such sign is enough to count as success, so an album shown in part before the message
    // also fails the test.
    Outcome albumOpening()
    {
        account().LoadAlbum(QStringLiteral("501_1"), QString(), QStringLiteral("Ann"));
        EXPECT_TRUE(QTest::qWaitFor([this] { return windows.calls.contains("message:602:64"); }, 5000));
        const bool shown = viewer.calls.contains(QStringLiteral("Show"))
            || viewer.calls.contains(QStringLiteral("AlbumXML"))
            || events.contains(QStringLiteral("AlbumLoadComplete"));
        return {shown, windows.calls.contains("message:602:64") ? QStringLiteral("602") : QString()};
    }

    Outcome upload()
    {
        const QString file = strDataPath + QStringLiteral("Temp/upload.jpg");
        // The upload takes a file path, so a real file is written, and it is closed before the
        // upload starts so that its bytes are on disk.
        QFile picture(file);
        EXPECT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write(QByteArray("\xFF\xD8\xFF\xE0 not much of a picture", 24));
        picture.close();
        clsFacebook &client = account();
        // The spy has to be connected before the upload starts, or an answer given during the call
        // itself would be lost.
        QSignalSpy answered(&client, &clsFacebook::PhotoUploadAnswered);
        client.startPhotoUpload(file, QStringLiteral("caption"), QString(), 0, QString(), QString(),
            QStringLiteral("me"), QString());
        // wait() reports just the signals that arrive while it runs. The size check accepts an
        // answer that was already there when the wait began.
        EXPECT_TRUE(answered.wait(5000) || answered.size() == 1);
        if (answered.isEmpty())
            return {};
        // The second argument of the signal carries the success flag and the third the failure
        // text.
        return {answered.first().at(1).toBool(), answered.first().at(2).toString()};
    }

    Outcome feedPost()
    {
        const bool posted = account().ShareStatusLink(QStringLiteral("http://example.com/show"),
            QStringLiteral("Look"), QString(), 0, QString(), QString(), 0);
        return {posted, posted ? QString() : QStringLiteral("not posted")};
    }

    // An empty id means failure, and the reason comes back through the pointer. The table leaves
    // the expected text open for this road, so the test merely requires that some reason was
    // given.
    Outcome albumCreation()
    {
        QString failure;
        const QString id = account().CreateAlbum(QStringLiteral("Summer"), &failure);
        return {!id.isEmpty(), failure};
    }

    // No result is read from Signout(), so `succeeded` is fixed at false. What this road really
    // checks is the first message shown and the unchanged rows.
    Outcome signOut()
    {
        account().Signout();
        return {false, windows.texts.value(0)};
    }

    Outcome probe()
    {
        // Cleared first because the wait below ends on a non-zero value; one left from an earlier
        // check would end it before this probe was answered.
        byteConnectionChecked = 0;
        FBCallbackHolder request = clsFBCallback::create();
        request->CurrentOperation(opConnectivityCheck);
        request->Post(platform::Settings::value(QStringLiteral("Facebook/GraphBase")) + QStringLiteral("/me"),
            QString(), QStringLiteral("get"), QString(), QString(), true);
        // The road lets go of its own hold on the request before the answer is in, and afterwards
        // reads the result from the globals alone.
        request.reset();
        EXPECT_TRUE(QTest::qWaitFor([] { return byteConnectionChecked != 0; }, 5000));
        return {blnOnline, blnOnline ? QString() : QStringLiteral("offline")};
    }

    // Keeps Unreachable apart from the remaining results, so a fault that is mistaken for a
    // missing permission comes back as "other" and fails the comparison.
    Outcome permissionCheck()
    {
        const PermissionCheck check = account().checkAuthorisedUser();
        return {check == PermissionCheck::Granted,
            check == PermissionCheck::Unreachable ? QStringLiteral("Unreachable") : QStringLiteral("other")};
    }

    // ShortenUrl() has no separate error result: getting the same link back is the failure.
    Outcome shortener()
    {
        const QString link = ShortenUrl(LongLink);
        return {link != LongLink, link == LongLink ? QStringLiteral("long link") : QString()};
    }
};

const QString Fql = QStringLiteral("/method/fql.query");

// TokenCheck and ProfileQuery run the same sign-in and differ in the path that is struck, /me or
// the query. An empty last field accepts any non-empty failure text. The table copies Fql and
// CannotCommunicate while it is being initialised, so both must stay defined above it in this
// file.
const Road Roads[] = {
    {"Probe", QStringLiteral("/me"), false, [](WebFailure &t) { return t.probe(); }, QStringLiteral("offline")},
    {"PermissionCheck", Fql, true, [](WebFailure &t) { return t.permissionCheck(); },
        QStringLiteral("Unreachable")},
    {"TokenCheck", QStringLiteral("/me"), false, [](WebFailure &t) { return t.signIn(); }, CannotCommunicate},
    {"ProfileQuery", Fql, false, [](WebFailure &t) { return t.signIn(); }, CannotCommunicate},
    {"RefreshAddOnly", Fql, true, [](WebFailure &t) { return t.refresh(RefreshStore::AddOnly); },
        QStringLiteral("AlbumUpdateCancelled")},
    {"RefreshReplaceStored", Fql, true, [](WebFailure &t) { return t.refresh(RefreshStore::ReplaceStored); },
        QStringLiteral("AlbumUpdateCancelled")},
    {"AlbumList", Fql, true, [](WebFailure &t) { return t.albumList(); }, QStringLiteral("no album page")},
    {"AlbumOpening", Fql, true, [](WebFailure &t) { return t.albumOpening(); }, QStringLiteral("602")},
    {"Upload", QStringLiteral("/me/photos"), true, [](WebFailure &t) { return t.upload(); }, {}},
    {"FeedPost", QStringLiteral("/me/feed"), true, [](WebFailure &t) { return t.feedPost(); },
        QStringLiteral("not posted")},
    {"AlbumCreation", QStringLiteral("/me/albums"), true, [](WebFailure &t) { return t.albumCreation(); }, {}},
    {"SignOut", QStringLiteral("/me/permissions"), true, [](WebFailure &t) { return t.signOut(); },
        QStringLiteral("The permissions of Ravo could not be withdrawn at Facebook. You are signed out of "
                       "Ravo; you can remove Ravo from the applications in your Facebook settings.")},
    {"Shortener", QStringLiteral("/shorten"), false, [](WebFailure &t) { return t.shortener(); },
        QStringLiteral("long link")},
};

// Json500WithId carries an id as a successful creation would, so a road that looks for the id
// without regard to the status would wrongly report success.
const Fault Faults[] = {
    {"Html500", FakeFault::httpStatus(500, "<html><body><h1>Internal Server Error</h1></body></html>")},
    {"Json500WithId", FakeFault::httpStatus(500, R"({"id":"10150000000000001"})")},
    {"CutAfterRoot", FakeFault::cutAfterRoot()},
    {"CutWithoutLength", FakeFault::cutNoLength()},
    {"Garbage", FakeFault::garbage()},
    {"Stall", FakeFault::stall()},
    {"Drop", FakeFault::drop()},
};

// Runs one road against one fault. With 13 roads and 7 faults this makes 91 cases, of which the
// probe with CutWithoutLength is skipped.
TEST_P(WebFailure, StoresNothingReportsNoSuccessAndTakesItsFailureRoad)
{
    const auto &[road, fault] = GetParam();
    if (QLatin1String(road.name) == QLatin1String("Probe")
        && fault.fault.kind == FakeFault::Kind::CutNoLength) {
        GTEST_SKIP() << "the probe reads only the status line, which this fault leaves whole";
    }
    if (road.signedIn)
        storeSignedInAccount();
    makeClient();
    // The fault is set after the account is stored and the client made, so that it strikes the
    // road and not the preparation. The snapshot follows for the same reason: rows written while
    // preparing belong to the state to be kept.
    server.setFault({}, road.path, fault.fault);
    const QStringList before = snapshot();

    const Outcome outcome = road.run(*this);

    EXPECT_FALSE(outcome.succeeded);
    if (road.expectedFailure.isEmpty())
        EXPECT_FALSE(outcome.failure.isEmpty());
    else
        EXPECT_EQ(outcome.failure.toStdString(), road.expectedFailure.toStdString());
    // Joined into one text with a row to a line, so that a failure shows which rows differ.
    EXPECT_EQ(snapshot().join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
    for (const char *success : {"AlbumInfoRecieved", "AlbumSearchRecieved", "AlbumLoadComplete"})
        EXPECT_FALSE(events.contains(QLatin1String(success))) << success;
    // Holds for each road, not just the two refreshes: a road that failed must not leave the
    // client claiming a complete refresh.
    EXPECT_FALSE(client->lastRefreshComplete());
}

// Names each case after its road and fault, for example TokenCheck_Html500. googletest accepts
// only letters, digits and underscores here and needs each name to be unique, which also binds the
// names in both tables.
INSTANTIATE_TEST_SUITE_P(RoadsAndFaults, WebFailure,
    ::testing::Combine(::testing::ValuesIn(Roads), ::testing::ValuesIn(Faults)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace
