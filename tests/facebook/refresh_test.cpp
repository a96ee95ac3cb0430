/*
 * Runs the refresh of friends and pages against the fake Facebook and checks the rows it leaves,
 * the events it raises and what its progress meters show. A refresh asks for the friends first
 * and, unless that step is cancelled or its answer is lost, for the pages.
 * GetFBUserDetailsNew(true) returns before the work is done, so those tests wait on the shared
 * events list; with false the results can be checked right after the call. The list keeps growing,
 * so tests that refresh again clear it first. The last test drives the profile store directly,
 * without a refresh.
 */
#include "FacebookFixture.h"

#include <atomic>

#include <QDateTime>

#include "facebook/FacebookClock.h"
#include "facebook/FacebookProfileStore.h"

using fbtest::FacebookTest;
using fbtest::RecordingHost;
using fbtest::RecordingMainForm;
using testsupport::FacebookAccount;
using testsupport::FakeFault;

namespace {

const QString Me = FacebookAccount::demo().id;

class RefreshTest : public FacebookTest {
protected:
    // Counts friend or page rows, told apart by AccountType; a true IsFriend is stored as -1. The
    // signed-in account's own row is not among them, so 1000 friends and 200 pages stand beside a
    // table total of 1201.
    qint64 rowsOf(const QString &type)
    {
        return count("SELECT count(*) FROM tblFacebook WHERE AccountType = ? AND IsFriend = -1", {type});
    }
    void storeFriendRow(const QString &id, const QString &name, const QString &type = "user")
    {
        ASSERT_TRUE(
            objConnection->execute("INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, "
                                   "AccountType, IsFriend) VALUES (?, ?, ?, ?, -1)",
                {id, name, name, type}));
    }

    RecordingHost host; // the settings window, say
    RecordingMainForm mainForm;
    RecordingHost &mainBrowser = mainForm.albumBrowser;
};

TEST_F(RefreshTest, StoresAThousandFriendsAndTwoHundredPages)
{
    const auto friends = fb().friends();
    const auto pages = fb().pages();
    ASSERT_EQ(friends.size(), 1000);
    ASSERT_EQ(pages.size(), 200);
    // One friend is known already: its access date stays, its name is refreshed.
    storeFriendRow(friends.at(10).id, "Old Name");
    ASSERT_TRUE(objConnection->execute(
        "INSERT INTO tblAccessDate (strFacebookId, DateAccessed) VALUES (?, 12345)", {friends.at(10).id}));

    clsFacebook &client = signedInClient();
    client.objCallerForm(&host);
    FacebookMainForm::install(&mainForm);
    // New rows get the local minutes of the moment less 86400. The clock may move on during the
    // refresh, so the stored dates are checked against a range taken before and after it.
    const qint64 before = localMinutesSince1970(QDateTime::currentDateTime()) - 86400;
    client.GetFBUserDetailsNew(true);
    ASSERT_TRUE(waitForEvent("AlbumUpdateCompleted", 30000));
    const qint64 after = localMinutesSince1970(QDateTime::currentDateTime()) - 86400;

    EXPECT_EQ(events, QStringList({"StatusChange", "StatusChange", "AlbumUpdateCompleted"}));
    const QString friendsFql = "select uid,  name FROM user where uid In (SELECT target_id FROM connection "
                               "WHERE source_id="
        + Me + " and is_following=1) ";
    const QString pagesFql
        = "select page_id,name FROM page where page_id In (SELECT target_id FROM connection "
          "WHERE source_id="
        + Me + " and is_following=1) ";
    EXPECT_EQ(fb().fqlQueries(), QStringList({friendsFql, pagesFql}));

    EXPECT_EQ(rowsOf("user"), 1000);
    EXPECT_EQ(rowsOf("page"), 200);
    EXPECT_EQ(count("SELECT count(*) FROM tblFacebook"), 1201) << "one row per id, the account's row kept";
    EXPECT_EQ(count("SELECT count(*) FROM tblFacebook WHERE strFaceBookID = ? AND strFullName = ? AND "
                    "strUserName = ? AND ImgURLOnline = '' AND BigImgURL = '' AND ProfileHTML = ''",
                  {pages.at(3).id, pages.at(3).name, pages.at(3).name}),
        1);
    EXPECT_EQ(count("SELECT count(*) FROM tblFacebook WHERE strFaceBookID = ? AND strFullName = ?",
                  {friends.at(10).id, friends.at(10).name}),
        1);
    EXPECT_EQ(
        count("SELECT DateAccessed FROM tblAccessDate WHERE strFacebookId = ?", {friends.at(10).id}), 12345);
    EXPECT_EQ(count("SELECT count(*) FROM tblAccessDate"), 1200);
    // Counts the dates outside the range, leaving out the friend whose 12345 must stay; 0 means
    // that the 1199 new dates all lie inside it.
    EXPECT_EQ(count("SELECT count(*) FROM tblAccessDate WHERE strFacebookId <> ? AND (DateAccessed < ? OR "
                    "DateAccessed > ?)",
                  {friends.at(10).id, before, after}),
        0);

    // The meter ran over each list and never past its end.
    EXPECT_EQ(host.maxima(), QList<qint32>({1000, 200}));
    EXPECT_EQ(host.meter.MinValue(), 1);
    EXPECT_EQ(host.meter.Value(), 200);
    EXPECT_FALSE(host.everPastMaximum());
    // The album browser on the main window heard of the pages step.
    EXPECT_EQ(mainBrowser.status.text(), "Retrieving Pages from Facebook...");
    EXPECT_EQ(mainBrowser.meter.MinValue(), 1);
    EXPECT_EQ(mainBrowser.meter.MaxValue(), 20);
    EXPECT_EQ(mainBrowser.meter.Value(), 2);
    EXPECT_TRUE(mainForm.calls.isEmpty());
}

TEST_F(RefreshTest, CancelKeepsTheRowsStoredSoFarAndASecondRefreshCompletes)
{
    fb().useDataSet([] {
        auto options = testsupport::FacebookDataSetOptions::small();
        options.friends = 5000;
        return options;
    }());
    clsFacebook &client = signedInClient();
    client.objCallerForm(&host);
    // The user clicks Cancel once the friends' meter is up. The store may be
    // quicker than one step of the meter, so the click cannot wait for it to move.
    bool clicked = false;
    // The maximum of 5000 picks out the friends' meter, and clicked limits the click to one. Each
    // blnPBCancel call raises an AlbumUpdateCancelled of its own, so a second click would upset
    // the count awaited below.
    host.onReach = [&client, &clicked](platform::ctMeter &meter) {
        if (meter.MaxValue() == 5000 && !clicked) {
            clicked = true;
            client.blnPBCancel(true);
        }
    };
    client.GetFBUserDetailsNew(true);
    // Two cancelled events belong to one cancel: blnPBCancel raises the first at once, and the
    // refresh raises the second when it has really stopped. The row counts are read only after the
    // second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.count("AlbumUpdateCancelled") == 2; }, 20000));
    QTest::qWait(100);

    EXPECT_EQ(events, QStringList({"StatusChange", "AlbumUpdateCancelled", "AlbumUpdateCancelled"}));
    const qint64 stored = rowsOf("user");
    // The rows are written on a worker thread; on a busy machine it may have
    // written them all before the Cancel is seen, which still cancels.
    EXPECT_GT(stored, 0);
    EXPECT_LE(stored, 5000);
    // The meter starts at 1 and moves one step for each row, up to its maximum: 1200 rows show
    // 1201, and 5000 rows show 5000, not 5001.
    EXPECT_EQ(host.meter.Value(), std::min<qint64>(1 + stored, 5000)) << "the meter shows what was stored";
    EXPECT_EQ(fb().fqlRequests().size(), 1) << "the pages are not asked for";

    host.onReach = nullptr;
    events.clear();
    client.GetFBUserDetailsNew(true);
    ASSERT_TRUE(waitForEvent("AlbumUpdateCompleted", 30000));
    EXPECT_EQ(events, QStringList({"StatusChange", "StatusChange", "AlbumUpdateCompleted"}));
    // Ids stored before the cancel are updated and not doubled, so the total is the length of the
    // list.
    EXPECT_EQ(rowsOf("user"), 5000);
    EXPECT_EQ(rowsOf("page"), 2);
}

TEST_F(RefreshTest, CancelWhileTheAnswerIsAwaitedStopsAfterTheFirstRow)
{
    fb().useSmallDataSet();
    // The delay of 200 ms keeps the answer away until blnPBCancel has been called, so the cancel
    // finds a refresh without a running list.
    server.setFault({}, "/method/fql.query", FakeFault::delay(200));
    clsFacebook &client = signedInClient();
    client.objCallerForm(&host);
    client.GetFBUserDetailsNew(true);
    client.blnPBCancel(true);
    EXPECT_EQ(events, QStringList({"StatusChange", "AlbumUpdateCancelled"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.count("AlbumUpdateCancelled") == 2; }, 10000));
    // The cancel request is kept until the list starts and is taken up after the first row is
    // written: 1 of the 3 friends.
    EXPECT_EQ(rowsOf("user"), 1);
}

// A cancel request that no running list took up (the answer never came)
// belongs to that refresh only: the next one stores everything.
TEST_F(RefreshTest, CancelThatFoundNoListDoesNotStopTheNextRefresh)
{
    fb().useSmallDataSet();
    // The connection drops after 200 ms, later than the cancel. No list starts that could take the
    // request up, and the second AlbumUpdateCancelled comes from the lost answer.
    server.setFault({}, "/method/fql.query", FakeFault::drop().after(200));
    clsFacebook &client = signedInClient();
    client.objCallerForm(&host);
    client.GetFBUserDetailsNew(true);
    client.blnPBCancel(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.count("AlbumUpdateCancelled") == 2; }, 10000));
    EXPECT_EQ(rowsOf("user"), 0);

    server.clearFaults();
    events.clear();
    // A request left over from the first refresh would stop this one after its first row; 3
    // friends and 2 pages show that it was dropped.
    client.GetFBUserDetailsNew(true);
    ASSERT_TRUE(waitForEvent("AlbumUpdateCompleted"));
    EXPECT_EQ(events, QStringList({"StatusChange", "StatusChange", "AlbumUpdateCompleted"}));
    EXPECT_EQ(rowsOf("user"), 3);
    EXPECT_EQ(rowsOf("page"), 2);
}

// No objCallerForm call is made here, and that changes what a cancel does: the event is raised,
// but both lists are still stored and the refresh ends as completed. With a host the same call
// stops the friends' list.
TEST_F(RefreshTest, WithoutAHostTheCancelRequestOnlyRaisesTheEvent)
{
    fb().useSmallDataSet();
    server.setFault({}, "/method/fql.query", FakeFault::delay(200));
    clsFacebook &client = signedInClient();
    client.GetFBUserDetailsNew(true);
    client.blnPBCancel(true);
    ASSERT_TRUE(waitForEvent("AlbumUpdateCompleted"));
    EXPECT_EQ(events,
        QStringList({"StatusChange", "AlbumUpdateCancelled", "StatusChange", "AlbumUpdateCompleted"}));
    EXPECT_EQ(rowsOf("user"), 3);
    EXPECT_EQ(rowsOf("page"), 2);
}

TEST_F(RefreshTest, StartUpModeRunsWholeBeforeItReturns)
{
    fb().useSmallDataSet();
    clsFacebook &client = signedInClient();
    client.objCallerForm(&host);
    FacebookMainForm::install(&mainForm);
    client.GetFBUserDetailsNew(false);

    EXPECT_EQ(events, QStringList({"StatusChange", "StatusChange", "AlbumUpdateCompleted"}));
    EXPECT_TRUE(client.lastRefreshComplete());
    EXPECT_EQ(rowsOf("user"), 3);
    EXPECT_EQ(rowsOf("page"), 2);
    EXPECT_EQ(windows.calls, QStringList {"closeBusy"});
    EXPECT_EQ(mainBrowser.status.text(), QString()) << "the main window's browser is left alone at start-up";
    EXPECT_TRUE(mainBrowser.seen.isEmpty());
}

TEST_F(RefreshTest, OfflineOrWithoutAUserItIsCancelledAtOnce)
{
    clsFacebook &client = signedInClient();
    blnOnline = false;
    client.GetFBUserDetailsNew(true);
    EXPECT_EQ(events, QStringList({"StatusChange", "AlbumUpdateCancelled"}));

    blnOnline = true;
    // The this-> is needed because the local reference hides the member. After the reset that
    // reference must not be used again. Deleting the account's row then leaves the new client
    // without a user to refresh for.
    this->client.reset();
    ASSERT_TRUE(objConnection->execute("DELETE FROM tblFacebook"));
    clsFacebook &anonymous = makeClient();
    anonymous.GetFBUserDetailsNew(true);
    EXPECT_EQ(events, QStringList({"StatusChange", "AlbumUpdateCancelled"}));
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(), 0);
}

// Covers three ways to lose a list. A lost friends answer ends the refresh; a refused one lets the
// pages step run; an empty pages answer raises cancelled and then completed. In the last two,
// completed does not mean whole, so callers have to ask lastRefreshComplete().
TEST_F(RefreshTest, NoFriendsAnswerCancelsAndNoPagesAnswerStillCompletes)
{
    fb().useSmallDataSet();
    server.setFault({}, "/method/fql.query", FakeFault::drop());
    clsFacebook &client = signedInClient();
    client.GetFBUserDetailsNew(true);
    ASSERT_TRUE(waitForEvent("AlbumUpdateCancelled"));
    QTest::qWait(100);
    EXPECT_EQ(events, QStringList({"StatusChange", "AlbumUpdateCancelled"}));
    // (The network layer may send the dropped request once more.)
    for (const auto &request : server.requests())
        EXPECT_FALSE(request.queryValue("query").contains("FROM page")) << "the pages are not asked for";

    // Friends refused by the service: nothing stored, the pages step runs;
    // the pages lost on the way end as cancelled, then completed.
    server.clearFaults();
    fb().setFqlError(1, "user");
    events.clear();
    client.GetFBUserDetailsNew(true);
    ASSERT_TRUE(waitForEvent("AlbumUpdateCompleted"));
    EXPECT_EQ(events, QStringList({"StatusChange", "StatusChange", "AlbumUpdateCompleted"}));
    EXPECT_FALSE(client.lastRefreshComplete()) << "completed, but not whole";
    EXPECT_EQ(rowsOf("user"), 0);
    EXPECT_EQ(rowsOf("page"), 2);

    fb().clearFqlError();
    events.clear();
    // The second request (the pages) comes back empty.
    auto seen = std::make_shared<std::atomic<int>>(0);
    // The counter sits in a shared_ptr so that copies of the handler count together. Request 1,
    // the friends, is passed on to the fake as usual; request 2 gets status 200 with an empty
    // body.
    server.route({}, "/method/fql.query", [this, seen](const testsupport::FakeRequest &request) {
        if (++*seen == 2)
            return testsupport::FakeResponse::text(200, QString());
        return fb().handleFql(request);
    });
    client.GetFBUserDetailsNew(true);
    ASSERT_TRUE(waitForEvent("AlbumUpdateCompleted"));
    EXPECT_EQ(events,
        QStringList({"StatusChange", "StatusChange", "AlbumUpdateCancelled", "AlbumUpdateCompleted"}));
    EXPECT_FALSE(client.lastRefreshComplete());
}

// A pages list that broke off after its root element is no list: the stored
// pages stay, and the refresh is not whole, though "completed" follows.
TEST_F(RefreshTest, APagesListCutShortReplacesNoPage)
{
    fb().useSmallDataSet();
    storeFriendRow("222", "Former Page", "page");
    clsFacebook &client = signedInClient();
    auto seen = std::make_shared<std::atomic<int>>(0);
    server.route({}, "/method/fql.query", [this, seen](const testsupport::FakeRequest &request) {
        testsupport::FakeResponse answer = fb().handleFql(request);
        // Keeps the text up to the end of the root element's opening tag and drops the rest. What
        // is left looks like a list without entries, which a replace must not take for an empty
        // list.
        if (++*seen == 2)
            answer.body = answer.body.left(answer.body.indexOf('>', answer.body.indexOf("<fql_query_response")) + 1);
        return answer;
    });
    // ReplaceStored deletes the rows that a new list lacks, so taking the cut answer for an empty
    // list would remove page 222.
    client.GetFBUserDetailsNew(false, RefreshStore::ReplaceStored);
    EXPECT_EQ(events.last(), QStringLiteral("AlbumUpdateCompleted"));
    EXPECT_TRUE(events.contains(QStringLiteral("AlbumUpdateCancelled")));
    EXPECT_FALSE(client.lastRefreshComplete());
    EXPECT_EQ(count("SELECT count(*) FROM tblFacebook WHERE strFaceBookID = '222'"), 1);
    EXPECT_EQ(rowsOf("user"), 3) << "the whole friends list was stored";
}

TEST_F(RefreshTest, ReplaceRemovesOnlyWhatAWholeNewListNoLongerHolds)
{
    fb().useSmallDataSet();
    storeFriendRow("111", "Former Friend");
    storeFriendRow("222", "Former Page", "page");
    clsFacebook &client = signedInClient();

    client.GetFBUserDetailsNew(true);
    ASSERT_TRUE(waitForEvent("AlbumUpdateCompleted"));
    // The data set's 3 friends and the former one make 4; likewise 2 pages and one make 3. Without
    // a second argument rows are only added or updated.
    EXPECT_EQ(rowsOf("user"), 4) << "adding leaves former friends";
    EXPECT_EQ(rowsOf("page"), 3);

    // A refused friends list replaces nothing; the pages list still does.
    fb().setFqlError(1, "user");
    events.clear();
    client.GetFBUserDetailsNew(true, RefreshStore::ReplaceStored);
    ASSERT_TRUE(waitForEvent("AlbumUpdateCompleted"));
    // The refused friends list leaves all 4 rows, while the pages list arrived whole and removes
    // page 222, so 3 becomes 2. Each list is judged alone.
    EXPECT_EQ(rowsOf("user"), 4);
    EXPECT_EQ(rowsOf("page"), 2);

    fb().clearFqlError();
    events.clear();
    client.GetFBUserDetailsNew(true, RefreshStore::ReplaceStored);
    ASSERT_TRUE(waitForEvent("AlbumUpdateCompleted"));
    EXPECT_EQ(rowsOf("user"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM tblFacebook WHERE strFaceBookID = '111'"), 0);
    // The account is not on its own friends list, so a replace that deleted every row missing from
    // the new list would take this one too.
    EXPECT_EQ(count("SELECT count(*) FROM tblFacebook WHERE strFaceBookID = ?", {Me}), 1)
        << "the signed-in account stays";
    EXPECT_TRUE(client.lastRefreshComplete());
    EXPECT_EQ(client.AccessToken(), testsupport::FacebookService::demoToken());
}

} // namespace

namespace {

// A list long enough to be read on a thread of its own is stored whole, in order.
TEST_F(RefreshTest, ALongListReadAsideIsStoredWhole)
{
    auto options = testsupport::FacebookDataSetOptions::full();
    options.friends = 4000;
    options.pages = 0;
    options.albums = 10;
    fb().useDataSet(options);
    clsFacebook &client = signedInClient();
    client.objCallerForm(&host);
    client.GetFBUserDetailsNew(true);
    ASSERT_TRUE(waitForEvent("AlbumUpdateCompleted", 60000));
    // With no pages at all the refresh still counts as whole: an empty list that arrived complete
    // is not the same as a lost one.
    EXPECT_TRUE(client.lastRefreshComplete());
    EXPECT_EQ(rowsOf("user"), 4000);
    const auto friends = fb().friends();
    EXPECT_EQ(count("SELECT count(*) FROM tblFacebook WHERE strFaceBookID = ? AND strFullName = ?",
                  {friends.last().id, friends.last().name}),
        1);
}

// The bulk store runs its statements on SQLite's own handle: what it stores
// and how it reports a refused write match the connection's other statements.
TEST_F(RefreshTest, ProfileStoreWritesAndFailsAsTheConnectionDoes)
{
    FacebookProfileStore store(*objConnection);
    platform::DbError error;
    ASSERT_TRUE(store.isReady(&error));
    // The apostrophe would end a string in a statement put together as text, and the ë tests the
    // encoding. The full name fills both name columns, null strings are stored as empty text and
    // not as NULL, and true becomes the integer -1.
    const FacebookProfileRow row {"4242", "Zoë O'Hara", QString(), "p.jpg", QString(), "user", true};
    ASSERT_TRUE(store.store(row, nullptr, &error)) << error.description.toStdString();
    const platform::RecordSet rs = objConnection->query(
        "SELECT strFullName, strUserName, ProfileHTML, BigImgURL, ImgURLOnline, typeof(ImgURLOnline), "
        "AccountType, IsFriend, typeof(IsFriend) FROM tblFacebook WHERE strFaceBookID = '4242'");
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.rows().first(), QVector<QVariant>({"Zoë O'Hara", "Zoë O'Hara", "", "p.jpg", "", "text", "user",
                                     -1, "integer"}));
    EXPECT_EQ(count("SELECT count(*) FROM tblAccessDate WHERE strFacebookId = '4242'"), 1);

    // A second store of the id updates the row and keeps its access date.
    FacebookProfileRow renamed = row;
    renamed.strFullName = "Zoe";
    ASSERT_TRUE(store.store(renamed, nullptr, &error));
    EXPECT_EQ(count("SELECT count(*) FROM tblFacebook WHERE strFaceBookID = '4242' AND strFullName = 'Zoe'"), 1);

    ASSERT_TRUE(objConnection->execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON tblFacebook BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    platform::DbError viaQt;
    EXPECT_FALSE(objConnection->execute("INSERT INTO tblFacebook (strFaceBookID) VALUES ('1')", {}, &viaQt));
    // 4343 is not stored yet, so the store has to insert and meets the trigger. Its error must
    // carry the same number and text as the connection's own refused insert, so that callers can
    // treat both alike.
    EXPECT_FALSE(store.store({"4343", "A", {}, {}, {}, "user", true}, nullptr, &error));
    EXPECT_EQ(error.number, viaQt.number);
    EXPECT_EQ(error.description, viaQt.description);
    EXPECT_TRUE(error.description.contains("refused"));
}

} // namespace
