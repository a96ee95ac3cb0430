/*
 * Drives the album calls of clsFacebook against a fake Facebook service and checks three things:
 * the FQL text that reaches it, the order of the events raised and the answer text handed back. A
 * query that is sent ends in AlbumInfoRecieved or AlbumSearchRecieved once the event loop has run,
 * while one the client refuses ends in AlbumUpdateCancelled before GetAlbums returns. The
 * fixture's events, answers and statuses lists gather what the client raises, so a test that makes
 * several rounds has to clear them. The last test turns to InsertAlbum and the row it keeps in
 * tblAlbums.
 */
#include "FacebookFixture.h"

#include "platform/Settings.h"

using fbtest::FacebookTest;
using testsupport::FacebookAccount;
using testsupport::FakeFault;

namespace {

// The expected queries are compared character by character, so the uneven spacing after the commas
// and the blank before WHERE are part of the check.
const QString Select = QStringLiteral("SELECT aid, owner, name, created, cover_pid, object_id, modified, "
                                      "photo_count, link,description FROM album ");

// The label becomes part of the generated test name, where GoogleTest accepts just letters, digits
// and underscores and needs each one to be unique.
struct OwnerCase {
    const char *label;
    QString owner;
    qint32 offset;
    QString expectedFql;
    QString expectedEvent;
};

class AlbumListQuery : public FacebookTest, public ::testing::WithParamInterface<OwnerCase> { };

TEST_P(AlbumListQuery, SendsTheExactFqlAndHandsTheAnswerBack)
{
    fb().useSmallDataSet();
    clsFacebook &client = signedInClient();
    // The offset must be set before GetAlbums, which writes it into the query: 7 here becomes
    // OFFSET 7.
    client.OffSet(GetParam().offset);

    client.GetAlbums(GetParam().owner);
    ASSERT_TRUE(waitForEvent(GetParam().expectedEvent));

    // Asserted rather than expected, because the first() calls below need a non-empty list.
    ASSERT_EQ(fb().fqlRequests().size(), 1);
    EXPECT_EQ(fb().fqlRequests().first().query, GetParam().expectedFql);
    EXPECT_EQ(fb().fqlRequests().first().token, testsupport::FacebookService::demoToken());
    EXPECT_EQ(fb().fqlRequests().first().errorCode, 0) << "the service read the query";
    EXPECT_EQ(events, QStringList({"StatusChange", "AlbumInfoQueried", GetParam().expectedEvent}));
    EXPECT_EQ(statuses, QStringList {"Please wait- Checking your Token with Facebook..."});
    EXPECT_TRUE(answers.first().contains("<fql_query_response"));
    EXPECT_EQ(client.OffSet(), GetParam().offset) << "the offset belongs to the caller";
}

const QString Me = FacebookAccount::demo().id;

// The words Friends and Pages become a subselect on the signed-in user's connections, while ids go
// straight into the brackets. The number of ids also matters: one owner gets LIMIT 51 and ends in
// AlbumInfoRecieved, but "1,2" gets LIMIT 5000 and ends in AlbumSearchRecieved.
INSTANTIATE_TEST_SUITE_P(Owners, AlbumListQuery,
    ::testing::Values(
        OwnerCase {"Friends", "Friends", 0,
            Select + "WHERE owner in (SELECT target_id FROM connection WHERE source_id=" + Me
                + " and is_following=1 and target_type='user') Order by modified desc LIMIT 51 OFFSET 0",
            "AlbumInfoRecieved"},
        OwnerCase {"Pages", "Pages", 50,
            Select + "WHERE owner in (SELECT target_id FROM connection WHERE source_id=" + Me
                + " and is_following=1 and target_type='page') Order by modified desc LIMIT 51 OFFSET 50",
            "AlbumInfoRecieved"},
        OwnerCase {"OneOwner", "100000000000017", 0,
            Select + "WHERE owner in (100000000000017) Order by modified desc LIMIT 51 OFFSET 0",
            "AlbumInfoRecieved"},
        OwnerCase {"OwnerList", "1,2", 7,
            Select + "WHERE owner in (1,2) Order by modified desc LIMIT 5000 OFFSET 7",
            "AlbumSearchRecieved"}),
    [](const auto &info) { return std::string(info.param.label); });

class RefusedOwner : public FacebookTest, public ::testing::WithParamInterface<QString> { };

// Only ids go into the query text; anything else never leaves the program.
TEST_P(RefusedOwner, IsCancelledWithoutARequest)
{
    clsFacebook &client = signedInClient();
    client.GetAlbums(GetParam());
    EXPECT_EQ(events, QStringList({"StatusChange", "AlbumInfoQueried", "AlbumUpdateCancelled"}));
    // Gives a request sent by mistake time to reach the server; without the pause a count of zero
    // would prove little.
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0);
}

// Near misses of valid input: the keyword in lower case, no owner, a blank or an empty item in the
// list, quotes and brackets, and digits outside ASCII, which a Unicode digit test would let
// through.
INSTANTIATE_TEST_SUITE_P(NotIds, RefusedOwner,
    ::testing::Values("friends", "", "1, 2", "1,,2", "1) OR (1=1", "12' or '1'='1", "١٢٣"));

// The Friends query needs the user's own id as source_id, so without a sign-in there is nothing to
// build it from.
TEST_F(FacebookTest, FriendsWithoutASignedInUserIsRefused)
{
    clsFacebook &client = makeClient();
    client.GetAlbums("Friends");
    EXPECT_EQ(events, QStringList({"StatusChange", "AlbumInfoQueried", "AlbumUpdateCancelled"}));
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(FacebookTest, OfflineAlbumListIsCancelledBeforeItReturns)
{
    clsFacebook &client = signedInClient();
    blnOnline = false;
    client.GetAlbums("Friends");
    EXPECT_EQ(events, QStringList({"StatusChange", "AlbumInfoQueried", "AlbumUpdateCancelled"}));
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(windows.calls.isEmpty()) << "the client itself refuses, not the request object";
}

TEST_F(FacebookTest, RefusedQueryArrivesAsTheErrorDocument)
{
    fb().useSmallDataSet();
    fb().setFqlError(18);
    clsFacebook &client = signedInClient();
    client.GetAlbums("Pages");
    // A query refused by the service raises the same event as a good one; the answer's text alone
    // tells them apart.
    ASSERT_TRUE(waitForEvent("AlbumInfoRecieved"));
    EXPECT_TRUE(answers.first().contains("<error_response"));
    EXPECT_TRUE(answers.first().contains("<error_code>18</error_code>"));
}

// A transport failure still ends the wait, with an empty answer for the browser to judge;
// a server error's page, or a refusal even when it reads as a list, takes the same
// road and never reaches the browser.
TEST_F(FacebookTest, TransportFailureEndsTheWaitWithAnEmptyAnswer)
{
    // A well-formed list, so when it comes with status 403 it can be turned down for its status
    // but not for its content.
    const QByteArray list = "<fql_query_response><album><aid>1_1</aid><owner>1</owner><name>Trip</name>"
                            "</album></fql_query_response>";
    for (const FakeFault &fault : {FakeFault::drop(),
             FakeFault::httpStatus(500, "<html><body>Internal error</body></html>"),
             FakeFault::httpStatus(403, list)}) {
        // Left in place, the previous round's event would satisfy the wait at once and its answer
        // would add a second entry.
        events.clear();
        answers.clear();
        server.setFault({}, "/method/fql.query", fault);
        clsFacebook &client = signedInClient();
        client.GetAlbums("1,2");
        ASSERT_TRUE(waitForEvent("AlbumSearchRecieved"));
        EXPECT_EQ(answers, QStringList {QString()});
        // The local reference hides the fixture's member of the same name, hence this->. It
        // dangles from here on and must not be used again in this round.
        this->client.reset();
        ASSERT_TRUE(objConnection->execute("DELETE FROM tblFacebook"));
    }
}

TEST_F(FacebookTest, AlbumListEndsAWaitingRefreshAndItsLateAnswerIsIgnored)
{
    fb().useSmallDataSet();
    // Holds the refresh's answer back for 400 ms, so that the refresh is still waiting when the
    // album query starts.
    server.setFault({}, "/method/fql.query", FakeFault::delay(400));
    clsFacebook &client = signedInClient();
    client.GetFBUserDetailsNew(true);
    // Makes sure that the refresh's request is really under way before it is displaced.
    ASSERT_TRUE(server.waitForRequests(1));

    client.GetAlbums("Friends");
    // Checked before events run again: the refresh is cancelled inside GetAlbums, ahead of the new
    // query's own events.
    EXPECT_EQ(
        events, QStringList({"StatusChange", "AlbumUpdateCancelled", "StatusChange", "AlbumInfoQueried"}));
    ASSERT_TRUE(waitForEvent("AlbumInfoRecieved"));
    // Long enough for the friends answer, sent first, to have arrived too.
    QTest::qWait(300);
    EXPECT_EQ(events,
        QStringList({"StatusChange", "AlbumUpdateCancelled", "StatusChange", "AlbumInfoQueried",
            "AlbumInfoRecieved"}));
    // The late friends answer must not be written to the table either.
    EXPECT_EQ(count("SELECT count(*) FROM tblFacebook WHERE IsFriend <> 0"), 0);
    EXPECT_EQ(fb().fqlRequests().size(), 2) << "no pages request followed";
}

TEST_F(FacebookTest, InsertAlbumStoresTheCoverWithoutTheTokenAndLaterOnlyTheSubject)
{
    clsFacebook &client = signedInClient();
    platform::DbError error;
    ASSERT_TRUE(client.InsertAlbum("1001_5", "1001", 1300000000, "ignored cover", 1300000500, "Holiday",
        "777", 12, "https://example.test/album?a=1&amp;b=2", 0, false, &error))
        << error.description.toStdString();
    // Same album id, but every other argument differs from the first call, so a column overwritten
    // by mistake shows up below. Of these values just the subject, 42, may arrive.
    ASSERT_TRUE(client.InsertAlbum("1001_5", "9999", 1, "x", 2, "Renamed", "888", 99, "other", 42, true));

    const platform::RecordSet rs = objConnection->query("SELECT * FROM tblAlbums");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("AlbumOwner"), "1001");
    EXPECT_EQ(rs.text("AlbumName"), "Holiday");
    EXPECT_EQ(rs.number("AlbumCreated"), 1300000000);
    EXPECT_EQ(rs.number("Albummodified"), 1300000500);
    EXPECT_EQ(rs.text("object_id"), "777");
    EXPECT_EQ(rs.integer("AlbumPhoto_Count"), 12);
    EXPECT_EQ(rs.text("AlbumLink"), "https://example.test/album?a=1&amp;b=2");
    EXPECT_EQ(rs.integer("subject_id"), 42);
    EXPECT_FALSE(rs.boolean("IsImported"));
    // The cover is built from the object id, 777, and not from the cover argument. WithAccessToken
    // adds the token on use, with "&" because the address already has a query.
    const QString cover = platform::Settings::value("Facebook/GraphBase") + "/777/picture?type=small";
    EXPECT_EQ(rs.text("AlbumCover"), cover);
    EXPECT_EQ(client.WithAccessToken(rs.text("AlbumCover")),
        cover + "&access_token=" + testsupport::FacebookService::demoToken());
}

} // namespace
