/*
 * Drives a live album browser control against a fake Facebook server and checks both what it sends
 * and what it shows. A test sets shared variables such as blnOnline and installs any route or
 * fault before makeControl, because set-up reads them and starts the first listing by itself. It
 * then calls the control's handlers directly, lets events run until the answer is drawn, and looks
 * at the requests recorded by the server, the page read back through scripts, and the dialogs
 * recorded in windows. Drawing goes on after an answer has come in, so page contents are polled
 * for rather than read at once.
 */
#include "AlbumBrowserFixture.h"
#include "AlbumAnswers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineView>

#include "foundation/Escape.h"
#include "foundation/ctlUnicodeCombo.h"
#include "platform/BrowserHost.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "support/fake_services/FakeFault.h"
#include "support/fake_services/FakeResponse.h"

using abtest::AlbumBrowserTest;
using abtest::CountingUploadService;
using abtest::kLimitMs;
using testsupport::FakeFault;
using testsupport::FakeResponse;

namespace {

// Routes, faults and request counts are all looked up by this path, so a test that used another
// spelling would set a fault that never strikes.
const QString Fql = QStringLiteral("/method/fql.query");

// Answers the album queries from a list, one after the other (the last
// answer again once the list is used up).
void answerWith(testsupport::FakeServer &server, const QStringList &answers)
{
    // The server keeps the handler after this function has returned, so the counter lives on the
    // heap and is shared by whatever copies are made of the lambda. A captured int could not be
    // raised in this non-mutable lambda either.
    auto next = std::make_shared<int>(0);
    server.route("GET", Fql, [answers, next](const testsupport::FakeRequest &) {
        // The index is held at the last answer: with two answers, requests one to four get entries
        // 0, 1, 1 and 1. The list must hold at least one answer, as an empty one would give the
        // index -1.
        const QString answer = answers.at(std::min(*next, int(answers.size()) - 1));
        ++*next;
        return FakeResponse::xml(200, answer.toUtf8());
    });
}

// Takes everything after " OFFSET ", which works because the offset ends the query: one that ends
// in " OFFSET 50" gives "50". A query without that clause gives an empty string, which fails the
// comparison.
QString offsetOf(const testsupport::FakeRequest &request)
{
    const QString query = request.queryValue(QStringLiteral("query"));
    return query.section(QStringLiteral(" OFFSET "), 1);
}

TEST_F(AlbumBrowserTest, OnlineSetUpWaitsThenAsksForTheAlbumsOfAllFriends)
{
    // A slow answer keeps the waiting text up to be looked at.
    server.setFault("GET", Fql, FakeFault::delay(1500));
    // With false the control is made but not set up, so the test can start the clock first and
    // call UserControlInitialize itself.
    ctlFriendAlbum &ctl = makeControl(false);
    QElapsedTimer clock;
    clock.start();
    ctl.UserControlInitialize();

    EXPECT_TRUE(ctl.IsInitialized());
    EXPECT_TRUE(ctl.lblPlsWait->isVisible());
    EXPECT_FALSE(ctl.lblNoneMsg->isVisible());
    EXPECT_EQ(ctl.lblPlsWait->text(), ctlFriendAlbum::PleaseWait);
    // The waiting text is centred across the frame, but stands 365 twips above the middle of its
    // height.
    EXPECT_EQ(ctl.lblPlsWait->x(), (ctl.fraNone->width() - ctl.lblPlsWait->width()) / 2);
    EXPECT_EQ(
        ctl.lblPlsWait->y(), (ctl.fraNone->height() - ctl.lblPlsWait->height()) / 2 - platform::tw(365));
    // Making the Dropbox client asks Dropbox for the account: not at set-up,
    // where a slow Dropbox would hold the browser off the screen.
    EXPECT_EQ(CountingUploadService::made, 0);
    // The first call of uploadService makes the client. The count going from 0 to 1 here shows
    // that set-up had not made one already.
    EXPECT_NE(ctl.uploadService(), nullptr);
    EXPECT_EQ(CountingUploadService::made, 1);
    // The owner combo's refill finds the all-friends listing already wanted.
    EXPECT_EQ(ctl.UCCboFriendsList->ListCount(), 2 + friendIds.size());
    EXPECT_EQ(ctl.UCCboFriendsList->ListCargo(0), QStringLiteral("Friends"));
    EXPECT_EQ(ctl.UCCboFriendsNotAccessed->ListCargo(4), QStringLiteral("ACCESS1"));

    // The wait ends as soon as the request is seen, while its answer is still held back by the
    // 1500 ms delay. The checks for the busy state below have to run inside that gap.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !fb().fqlRequests().isEmpty() || server.requestCount() > 0; }, kLimitMs));
    EXPECT_GE(clock.elapsed(), 180) << "the first request waits for the start timer";
    EXPECT_TRUE(blnBusy) << "the interface is held while the first list is asked for";
    EXPECT_FALSE(ctl.btnGo.Enabled());
    EXPECT_FALSE(host->buttons.first().Enabled()) << "the host's title-bar buttons too";
    const QList<testsupport::FacebookFqlRequest> sent = fb().fqlRequests();
    // Exactly one request: had the refill of the owner combo been taken for a change of owner, a
    // second listing would show up here or in the last check of this test.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().query.contains(QStringLiteral("target_type='user'")));
    EXPECT_TRUE(sent.first().query.endsWith(QStringLiteral("OFFSET 0")));

    ASSERT_TRUE(waitForAnswer());
    // The answer being in does not mean that the cells are there yet, since the page draws them in
    // its own time. This second wait has to come before the checks on the finished display.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cellsOnPage() > 0; }, kLimitMs));
    EXPECT_FALSE(ctl.fraNone->isVisible());
    EXPECT_TRUE(ctl.btnGo.Enabled());
    EXPECT_TRUE(host->buttons.first().Enabled());
    EXPECT_TRUE(ctl.lblAlbumCount->text().startsWith(QStringLiteral("Showing Albums: ")));
    EXPECT_FALSE(QFile::exists(strDataPath + QStringLiteral("HTMLText/a.html"))) << "the skeleton is deleted";
    EXPECT_EQ(fb().fqlRequests().size(), 1);
}

// The browser deleted in the first wait of its set-up (the owner list's
// change lets events run): nothing runs on the freed control after it.
TEST_F(AlbumBrowserTest, DeletedWhileItsSetUpWaitsLeavesNothingBehind)
{
    ctlFriendAlbum &ctl = makeControl(false);
    // Once the control is deleted the reference ctl dangles, so from then on only this pointer may
    // be asked. It turns null by itself when the object goes.
    QPointer<ctlFriendAlbum> alive(&ctl);
    // A timer of 0 ms fires the first time events are run, which is inside UserControlInitialize.
    // The member control is cleared as well, so that the freed object cannot be deleted a second
    // time through it.
    QTimer::singleShot(0, &ctl, [this] {
        delete control;
        control = nullptr;
    });
    ctl.UserControlInitialize();
    EXPECT_FALSE(alive);
    EXPECT_TRUE(fb().fqlRequests().isEmpty()) << "a control that is gone asks for no albums";
}

// The browser deleted while the album list's page loads (that wait lets
// events run): nothing runs on the freed control after it, and nothing is
// told to the user about a list no window shows any more.
TEST_F(AlbumBrowserTest, DeletedWhileTheAlbumPageLoadsLeavesNothingBehind)
{
    ctlFriendAlbum &ctl = makeControl(false);
    QPointer<ctlFriendAlbum> alive(&ctl);
    // The page's address turning to a.html marks the moment when the list's page is loading. The
    // deletion is put off to a timer because deleting at once would destroy the control in the
    // middle of a signal from its own browser. Should the address be reported twice, the second
    // timer deletes a null pointer, which does nothing.
    QObject::connect(ctl.vwrSocialMessages, &platform::BrowserHost::urlChanged, &ctl, [this](const QUrl &url) {
        if (url.fileName() == QLatin1String("a.html"))
            QTimer::singleShot(0, [this] {
                delete control;
                control = nullptr;
            });
    });
    ctl.UserControlInitialize();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alive; }, kLimitMs));
    // Time for anything still queued for the freed control to run.
    QTest::qWait(100);
    // The list of recorded calls is added to the failure text, so a failing run names the message
    // that was shown.
    EXPECT_EQ(windows.count(QStringLiteral("message:")), 0) << windows.calls.join(u',').toStdString();
}

TEST_F(AlbumBrowserTest, OfflineSetUpShowsTheNoticeAndAsksNothing)
{
    // Must be set before makeControl: set-up decides between the notice and the first listing by
    // this flag.
    blnOnline = false;
    ctlFriendAlbum &ctl = makeControl();
    EXPECT_TRUE(ctl.lblNoneMsg->isVisible());
    EXPECT_FALSE(ctl.lblPlsWait->isVisible());
    EXPECT_EQ(ctl.lblNoneMsg->text(),
        QStringLiteral("No Internet Connection Found.\r\nHowever, enjoy Ravo Lumora "
                       "with Photos on a Local Drive."));
    EXPECT_EQ(ctl.oUploadService, nullptr);
    EXPECT_EQ(CountingUploadService::made, 0);
    // Waits well beyond the 180 ms that the online test expects before the first request, so a
    // listing started by mistake would have reached the server by now.
    QTest::qWait(500);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(ctl.tmrStartLoading->isActive());
}

TEST_F(AlbumBrowserTest, BusySwitchesTellToolsFromUpload)
{
    // Offline, no listing runs that could change blnBusy or the buttons between the checks.
    blnOnline = false;
    ctlFriendAlbum &ctl = makeControl();
    struct Case {
        bool disable; // which member disables
        bool more;
    };
    // Runs all four pairings of the two switching members with and without further albums, as the
    // two differ only in which of the two menu buttons they touch.
    for (const bool useEnableDisable : {true, false}) {
        for (const bool more : {false, true}) {
            ctl.blnMoreAvailable = more;
            const auto sw
                = [&](bool on) { useEnableDisable ? ctl.EnableDisable(on) : ctl.EnableDisableControls(on); };
            // Each member leaves one of these two buttons alone, so both start enabled in every
            // round. Otherwise a button that was left alone could show the state of the round
            // before.
            ctl.cmdOptionsMenu.setEnabled(true);
            ctl.cmdUpload.setEnabled(true);
            sw(false);
            EXPECT_TRUE(blnBusy);
            EXPECT_FALSE(ctl.lblShowNext->isEnabled());
            EXPECT_FALSE(ctl.btnRefresh.Enabled());
            EXPECT_FALSE(ctl.UCCboFriendsList->Enabled());
            // Asks isHidden, which tells of the label's own hiding, where isVisible would also be
            // false merely because a parent is not shown.
            EXPECT_TRUE(ctl.lblSetTheme->isHidden());
            EXPECT_EQ(ctl.cmdOptionsMenu.Enabled(), !useEnableDisable) << "Tools follows EnableDisable only";
            EXPECT_EQ(ctl.cmdUpload.Enabled(), useEnableDisable)
                << "Upload follows EnableDisableControls only";
            for (const platform::ZephButton &button : host->buttons)
                EXPECT_FALSE(button.Enabled());
            sw(true);
            EXPECT_FALSE(blnBusy);
            // Giving the interface back does not simply enable everything: "More" comes back only
            // if a further page is known to exist.
            EXPECT_EQ(ctl.lblShowNext->isEnabled(), more);
            EXPECT_TRUE(ctl.btnRefresh.Enabled());
            for (const platform::ZephButton &button : host->buttons)
                EXPECT_TRUE(button.Enabled());
        }
    }
}

TEST_F(AlbumBrowserTest, FiftyOneAlbumsOfferMoreWhichAppendsTheNext)
{
    // A page draws 50 albums, and the 51st in the answer only tells that more exist. It is not
    // drawn, so the second answer begins with album 51 again.
    answerWith(server,
        {abtest::ownerAnswer(QStringLiteral("100"), 1, 51),
            abtest::ownerAnswer(QStringLiteral("100"), 51, 50)});
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(Fql).size() == 1 && !blnBusy; }, kLimitMs));
    EXPECT_TRUE(ctl.blnMoreAvailable);
    EXPECT_TRUE(ctl.lblShowNext->isEnabled());
    // Two counts are kept apart: strLastAlbumCount holds the albums in the answer, 51, while the
    // label's tag holds the cells drawn, 50.
    EXPECT_EQ(ctl.strLastAlbumCount, QStringLiteral("51"));
    EXPECT_EQ(client->OffSet(), 50);
    EXPECT_EQ(ctl.lblAlbumCountTag(), QStringLiteral("50"));

    // The mouse button is handed over in MouseDown and the work is done in Click, so both must be
    // called, in this order.
    ctl.lblShowNext_MouseDown(Qt::LeftButton);
    ctl.lblShowNext_Click();
    EXPECT_TRUE(windows.calls.contains(QStringLiteral("busy:Busy")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(Fql).size() == 2 && !blnBusy; }, kLimitMs));
    EXPECT_EQ(offsetOf(server.requestsTo(Fql).at(1)), QStringLiteral("50")) << "OffSet is not reset";
    EXPECT_TRUE(QTest::qWaitFor([&] { return cellsOnPage() == 100; }, kLimitMs));
    EXPECT_FALSE(ctl.blnMoreAvailable) << "50 albums: the last page";
    EXPECT_FALSE(ctl.lblShowNext->isEnabled());
    EXPECT_EQ(ctl.lblAlbumCountTag(), QStringLiteral("100"));
    // Rows hold seven cells and are numbered from 0. The first 50 cells fill Row_0 to Row_6 with
    // 49 and put one in Row_7, so cell 51 joins that row instead of opening a new one.
    EXPECT_EQ(read(QStringLiteral("document.getElementById('AlbumCell100_51').parentNode.id")).toString(),
        QStringLiteral("Row_7"));
}

TEST_F(AlbumBrowserTest, SameOwnerAgainSendsNothingAndRightClickOnMoreDoesNothing)
{
    answerWith(server, {abtest::ownerAnswer(QStringLiteral("100"), 1, 51)});
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(Fql).size() == 1 && !blnBusy; }, kLimitMs));

    // Go with " --All Friends--" still chosen, and Enter in the combo.
    ctl.btnGo_Click();
    ctl.UCCboFriendsList_KeyUp(13);
    // Code 13 is Enter, which would start a listing if the owner had changed. Code 65 is another
    // key and must not start one at all.
    ctl.UCCboFriendsList_KeyUp(65);
    QTest::qWait(300);
    EXPECT_EQ(server.requestsTo(Fql).size(), 1);
    EXPECT_EQ(ctl.lblAlbumCountTag(), QStringLiteral("50"));

    // The right button given here makes the following Click do nothing, although more albums are
    // on offer.
    ctl.lblShowNext_MouseDown(Qt::RightButton);
    ctl.lblShowNext_Click();
    QTest::qWait(300);
    EXPECT_EQ(server.requestsTo(Fql).size(), 1);
    EXPECT_FALSE(blnBusy);
}

TEST_F(AlbumBrowserTest, EnterInTheOwnerComboListsThatOwner)
{
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForAnswer());
    // Index 2 is the first friend, after the two fixed entries. Choosing the entry does not list
    // it yet; the Enter that follows does.
    ctl.UCCboFriendsList->setListIndex(2);
    ctl.UCCboFriendsList_KeyUp(13);
    // The argument is a running total since the start of the test, so 2 means the answer after the
    // one from set-up.
    ASSERT_TRUE(waitForAnswer(2));
    EXPECT_EQ(strOwnerFilter, friendIds.first());
    EXPECT_EQ(ctl.strCurrentOwner, friendIds.first());
    EXPECT_EQ(ctl.lngOwnerListIndex, 2);
    EXPECT_TRUE(fb().fqlRequests().at(1).query.contains(
        QStringLiteral("WHERE owner in (") + friendIds.first() + ")"));
    // One owner: the tagged-photos cell comes first.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Asks the page for the cell itself, since the query could be right and the
            // tagged-photos cell still be missing.
            return read(
                QStringLiteral("document.getElementById('xmlownerid%1') !== null").arg(friendIds.first()))
                .toBool();
        },
        kLimitMs));
    EXPECT_TRUE(ctl.hasCell(friendIds.first()));
    EXPECT_EQ(ctl.UCCboFriendsList->ListIndex(), 2) << "the page restores the owner combo";
}

TEST_F(AlbumBrowserTest, WatchdogTellsOfThePoorConnectionAndALateAnswerIsStillDrawn)
{
    server.setFault("GET", Fql, FakeFault::delay(1500));
    ctlFriendAlbum &ctl = makeControl(false);
    // The interval has to be in place before set-up starts the query. At 400 ms the watchdog
    // strikes long before the answer, which is delayed by 1500 ms.
    ctl.setQueryWatchdogInterval(400);
    ctl.UserControlInitialize();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.count(QStringLiteral("message:")) == 1; }, kLimitMs));
    EXPECT_EQ(windows.calls.last(), QStringLiteral("message:64:") + ctlFriendAlbum::PoorConnection);
    EXPECT_FALSE(blnBusy) << "the watchdog gives the interface back";
    // A timer still running here would bring up the message again every 400 ms while the answer is
    // outstanding.
    EXPECT_FALSE(ctl.tmrCheckQuery->isActive());
    EXPECT_TRUE(ctl.lblPlsWait->isVisible()) << "the waiting frame stays";
    EXPECT_TRUE(QTest::qWaitFor([&] { return cellsOnPage() > 0; }, kLimitMs));
    EXPECT_FALSE(ctl.fraNone->isVisible());
    // Still one message after the late answer has been drawn: neither the watchdog nor the drawing
    // adds another.
    EXPECT_EQ(windows.count(QStringLiteral("message:")), 1);
}

TEST_F(AlbumBrowserTest, OwnerChangeOfflineIsCancelledAndMoreFollowsTheLastCount)
{
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForAnswer());
    const int before = server.requestsTo(Fql).size();
    // A last answer of "0" albums means no further page, while "51" is more than the 50 that a
    // page draws, so "More" must come back.
    for (const auto &[last, moreAfter] : {std::pair {"0", false}, std::pair {"51", true}}) {
        blnOnline = false;
        ctl.strLastAlbumCount = QString::fromLatin1(last);
        // Cleared in both rounds, so that an enabled "More" in the second can come only from
        // strLastAlbumCount.
        ctl.blnMoreAvailable = false;
        // Takes a different friend in each round, because a change to the owner already listed
        // sends nothing and so would not reach the cancellation.
        strOwnerFilter = friendIds.at(ctl.strLastAlbumCount == QLatin1String("0") ? 0 : 1);
        ctl.CallCboAlbumOwnerChange(strOwnerFilter);
        EXPECT_FALSE(blnBusy) << "the cancellation gave the interface back";
        EXPECT_EQ(ctl.lblShowNext->isEnabled(), moreAfter) << last;
        EXPECT_TRUE(ctl.lblPlsWait->isVisible());
    }
    // "More" offline: the notice, nothing sent.
    ctl.lblShowNext_MouseDown(Qt::LeftButton);
    ctl.lblShowNext_Click();
    EXPECT_EQ(windows.calls.last(), QStringLiteral("internetNotice"));
    ctl.btnGo_Click();
    EXPECT_EQ(windows.calls.last(), QStringLiteral("internetNotice"));
    QTest::qWait(200);
    // Compared with the count taken before going offline, so the listing made by set-up does not
    // disturb the check.
    EXPECT_EQ(server.requestsTo(Fql).size(), before);
}

TEST_F(AlbumBrowserTest, AnOwnerListIsViewFiveAndMoreSkipsItsPage)
{
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForAnswer());
    // Two ids joined by a comma are what makes this an owner list rather than a single owner.
    const QString list = friendIds.at(0) + QLatin1Char(',') + friendIds.at(1);
    strOwnerFilter = list;
    ctl.CallCboAlbumOwnerChange(list);
    ASSERT_TRUE(waitForAnswer(2));
    EXPECT_EQ(ctl.lngViewType, 5);
    EXPECT_TRUE(ctl.blnMoreAvailable);
    EXPECT_TRUE(fb().fqlRequests().at(1).query.contains(QStringLiteral("LIMIT 5000 OFFSET 0")));
    // As OffSet stays at 0 in this view, the 4999 asked for below cannot come from counted cells.
    // It is the page limit of 5000 less one.
    EXPECT_EQ(client->OffSet(), 0) << "view 5 does not count the cells into OffSet";
    ctl.lblShowNext_MouseDown(Qt::LeftButton);
    ctl.lblShowNext_Click();
    ASSERT_TRUE(waitForAnswer(3));
    EXPECT_TRUE(fb().fqlRequests().at(2).query.contains(QStringLiteral("LIMIT 5000 OFFSET 4999")));
}

TEST_F(AlbumBrowserTest, ResourceLimitAndEmptyAnswers)
{
    // Set before the control is made, so the very first listing is the one that is answered with
    // the error.
    fb().setFqlError(18);
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForAnswer());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return read(QStringLiteral("document.getElementById('blankmsg') !== null")).toBool(); },
        kLimitMs));
    EXPECT_TRUE(read(QStringLiteral("document.body.innerText"))
                    .toString()
                    .contains(QStringLiteral("exceeds the capabilities")));
    EXPECT_EQ(ctl.lblAlbumCountTag(), QStringLiteral("0"));
    EXPECT_FALSE(ctl.lblAlbumCount->isVisible()) << "a count of 0 hides the label";
    EXPECT_FALSE(ctl.lblShowNext->isVisible());
    EXPECT_EQ(ctl.strLastAlbumCount, QStringLiteral("0"));

    // A transport failure: the page stays, the user is told, the interface comes back.
    const QString pageBefore = read(QStringLiteral("document.body.innerHTML")).toString();
    server.setFault("GET", Fql, FakeFault::drop());
    // Starting this timer again repeats the listing for the same owner, which the Go button would
    // refuse as unchanged.
    ctl.tmrStartLoading->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.count(QStringLiteral("message:")) == 1; }, kLimitMs));
    EXPECT_EQ(windows.calls.last(), QStringLiteral("message:64:") + ctlFriendAlbum::PoorConnection);
    EXPECT_FALSE(blnBusy);
    EXPECT_EQ(ctl.strLastAlbumCount, QStringLiteral("0"));
    EXPECT_EQ(read(QStringLiteral("document.body.innerHTML")).toString(), pageBefore);
}

// One way for the list to go wrong. The label becomes part of the test's name, and PrintTo makes
// the test framework print it instead of the raw bytes of the struct.
struct FaultCase {
    const char *label;
    FakeFault fault;
    friend void PrintTo(const FaultCase &c, std::ostream *out) { *out << c.label; }
};

// The fixture is a test class already, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class FailedAlbumList : public AlbumBrowserTest, public ::testing::WithParamInterface<FaultCase> { };

// A list that does not come whole leaves the page as it was, says so once
// and gives the interface back.
TEST_P(FailedAlbumList, LeavesThePageAndTellsTheUser)
{
    // Starts with 51 albums, as "More" is offered only when the answer holds more than one page.
    answerWith(server, {abtest::ownerAnswer(QStringLiteral("100"), 1, 51)});
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(Fql).size() == 1 && !blnBusy; }, kLimitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cellsOnPage() == 50; }, kLimitMs));

    // Set only after the first page is drawn, so the fault strikes the request for the second page
    // and there is something on the page to lose.
    server.setFault("GET", Fql, GetParam().fault);
    ctl.lblShowNext_MouseDown(Qt::LeftButton);
    ctl.lblShowNext_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.count(QStringLiteral("message:")) == 1; }, kLimitMs));
    EXPECT_EQ(windows.calls.last(), QStringLiteral("message:64:") + ctlFriendAlbum::PoorConnection);
    EXPECT_FALSE(blnBusy);
    EXPECT_EQ(cellsOnPage(), 50);
    EXPECT_EQ(ctl.strLastAlbumCount, QStringLiteral("51"));
    EXPECT_EQ(client->OffSet(), 50) << "the next More asks for the same albums again";
    // "More" must stay usable, as pressing it again is how the user repeats the request that
    // failed.
    EXPECT_TRUE(ctl.lblShowNext->isEnabled());
}

// The lambda at the end names each instance after its label. The test framework accepts only
// letters, digits and underscores there, so a new label must keep to them.
INSTANTIATE_TEST_SUITE_P(Faults, FailedAlbumList,
    ::testing::Values(
        FaultCase {"ServerError", FakeFault::httpStatus(500, "<html><body>Internal error</body></html>")},
        // A refusal is no album list, even one that reads as a list.
        FaultCase {"RefusedWithAList",
            FakeFault::httpStatus(403,
                abtest::ownerAnswer(QStringLiteral("100000000000017"), 1, 3).toUtf8())},
        FaultCase {"CutShort", FakeFault::cutOff()}, FaultCase {"Garbage", FakeFault::garbage()},
        FaultCase {"Dropped", FakeFault::drop()}, FaultCase {"Malformed", FakeFault::malformed()}),
    [](const auto &info) { return std::string(info.param.label); });

// The page's cells hand the exact commands over, whatever the values hold.
TEST_F(AlbumBrowserTest, CellsDeliverTheirCommandsUnchanged)
{
    // Holds a tag, both kinds of quote and a written-out entity. The entity would turn into a real
    // quote if it were decoded once too often on its way to the page.
    const QString hostile = QStringLiteral("<script>x()</script>'\"&apos;");
    const QString owner = QStringLiteral("100000000000017");
    const QString aid = owner + QStringLiteral("_5") + hostile;
    const QString link = QStringLiteral("https://www.facebook.com/a?x=1&y='2'&apos;") + hostile;
    answerWith(server,
        {abtest::answerXml(
            abtest::albumXml(aid, owner, QStringLiteral("<b>Name</b>"), QStringLiteral("3"), link))});
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(Fql).size() == 1 && !blnBusy; }, kLimitMs));
    // The same answer as one owner's listing, to get the tagged-photos cell too.
    strOwnerFilter = owner;
    ctl.CallCboAlbumOwnerChange(owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(Fql).size() == 2 && !blnBusy; }, kLimitMs));
    // The tagged-photos cell does not add to this count: it carries no id, and so is looked up
    // further down as an AlbumPhoto cell without one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cellsOnPage() == 1; }, kLimitMs));
    EXPECT_EQ(read(QStringLiteral("document.querySelector('td[id^=AlbumCell]').innerText"))
                  .toString()
                  .contains(QStringLiteral("<b>Name</b>")),
        true);
    // If a value had been read as markup, its script tag would now be an element of the page.
    EXPECT_EQ(read(QStringLiteral("document.querySelectorAll('script').length")).toInt(), 0);

    // Pictures that arrive later move what is below them: click once all are in.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A picture that failed to load counts as complete too, so a missing one does not hold
            // up the wait.
            return read(QStringLiteral(
                            "Array.prototype.every.call(document.images, function(i){return i.complete;})"))
                .toBool();
        },
        kLimitMs));
    // Only the delivery is looked at here: the control's own handling (menus,
    // opening an album) is left out of it.
    QObject::disconnect(ctl.vwrSocialMessages, &platform::BrowserHost::documentClick, &ctl, nullptr);
    QSignalSpy clicks(ctl.vwrSocialMessages, &platform::BrowserHost::documentClick);
    // The web view hands its input to an inner widget, which it names as its focus proxy. Events
    // sent to the view itself would not reach the page.
    QWidget *input = ctl.vwrSocialMessages->view()->focusProxy();
    ASSERT_NE(input, nullptr);
    const auto clickAt = [&](const QString &selector) {
        // Scrolls first and measures afterwards, since the rectangle is relative to the visible
        // part of the page. The selector goes in without quotes here because scriptString supplies
        // the literal with its own.
        const QVariantList box = read(
            QStringLiteral("(function(){var e=document.querySelector(%1);e.scrollIntoView();"
                           "var r=e.getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()")
                .arg(Escape::scriptString(selector)))
                                     .toList();
        // The script measures in page pixels and the click needs widget pixels. At a zoom of 200,
        // a point at (50, 30) on the page is clicked at (100, 60); at 100 the two agree.
        const double zoom = ctl.vwrSocialMessages->zoom() / 100.0;
        const QPoint at(int(box.value(0).toDouble() * zoom), int(box.value(1).toDouble() * zoom));
        // The count is taken before the click, so that a delivery left from an earlier click
        // cannot end the wait.
        const int before = clicks.count();
        QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() > before; }, kLimitMs))
            << selector.toStdString();
        return clicks.isEmpty() ? QString() : clicks.last().at(0).toString();
    };
    // A command is a four-letter word, then the first value, then "||" and the second value. Both
    // must arrive exactly as they were in the answer, with none of the escaping left in them.
    EXPECT_EQ(clickAt(QStringLiteral("td[id^=AlbumCell] img[alt]")),
        QStringLiteral("actn") + link + QStringLiteral("||") + aid);
    EXPECT_EQ(clickAt(QStringLiteral("td[id^=AlbumCell] img[title]")),
        QStringLiteral("prnt") + link + QStringLiteral("||") + aid);
    EXPECT_EQ(clickAt(QStringLiteral("td.AlbumPhoto:not([id]) img")),
        QStringLiteral("tgac") + owner + QStringLiteral("||") + owner);
    // The values the page keeps for the album actions.
    EXPECT_EQ(ctl.cellValues(aid).ownerId, owner);
    EXPECT_EQ(ctl.cellValues(aid).albumName, QStringLiteral("<b>Name</b>"));
}

TEST_F(AlbumBrowserTest, PageAndBannerRefuseTheBrowsersKeysAndTheBannerGoesNowhere)
{
    ctlFriendAlbum &ctl = makeControl();
    // Each entry is a key code and whether Ctrl goes with it. The comparison is by order too, so a
    // key added to the control has to be added here at the same place.
    const QList<platform::BrowserHost::KeyChord> refused
        = {{75, true}, {76, true}, {78, true}, {79, true}, {116, false}, {8, false}};
    EXPECT_EQ(ctl.vwrSocialMessages->cancelledKeys(), refused);
    EXPECT_EQ(ctl.WbAd->cancelledKeys(), refused);
    ASSERT_TRUE(ctl.WbAd->url().toLocalFile().endsWith(QStringLiteral("Resources/BANNER.html")));
    // A link in the banner, a script's navigation and a reload lead nowhere.
    ctl.WbAd->runScript(QStringLiteral("location.href = 'https://example.com/elsewhere';"));
    ctl.WbAd->navigate(QUrl(QStringLiteral("https://example.com/")));
    QTest::qWait(500);
    EXPECT_TRUE(ctl.WbAd->url().toLocalFile().endsWith(QStringLiteral("Resources/BANNER.html")));
    // F5 and Backspace in the album page leave it where it is.
    ASSERT_TRUE(waitForAnswer());
    // Keys go to the focus proxy for the same reason as clicks do: the view itself does not pass
    // them on to the page.
    QWidget *input = ctl.vwrSocialMessages->view()->focusProxy();
    ASSERT_NE(input, nullptr);
    const QUrl before = ctl.vwrSocialMessages->url();
    QTest::keyClick(input, Qt::Key_F5);
    QTest::keyClick(input, Qt::Key_Backspace);
    QTest::keyClick(input, Qt::Key_N, Qt::ControlModifier);
    QTest::qWait(300);
    EXPECT_EQ(ctl.vwrSocialMessages->url(), before);
    EXPECT_GT(cellsOnPage(), 0) << "the drawn page was not reloaded";
}

TEST_F(AlbumBrowserTest, ZoomToolsAndSortMenus)
{
    blnOnline = false;
    ctlFriendAlbum &ctl = makeControl();
    // Gives the menu's texts in order, with "*" after a checked item. Menu items are numbered from
    // 1, not from 0.
    const auto items = [](platform::ctDropMenu *menu) {
        QStringList texts;
        for (int i = 1; i <= menu->ItemCount(); ++i)
            texts << menu->ItemText(i) + (menu->ItemChecked(i) ? QStringLiteral("*") : QString());
        return texts;
    };
    ctl.FillToolsMenu();
    EXPECT_EQ(items(ctl.ctOptionsDropMenu), QStringList({" Zoom In", " Find..."}));
    ctl.ctOptionsDropMenu_ItemClick(1);
    EXPECT_EQ(lngZoomPercent, 200);
    EXPECT_EQ(ctl.vwrSocialMessages->zoom(), 200);
    ctl.FillToolsMenu();
    EXPECT_EQ(items(ctl.ctOptionsDropMenu), QStringList({" Zoom Out", " Find..."}));
    ctl.ctOptionsDropMenu_ItemClick(1);
    EXPECT_EQ(lngZoomPercent, 100);
    // The menu was not filled again after the last click, so item 1 is still " Zoom Out" although
    // the zoom is already back at 100.
    ctl.ctOptionsDropMenu_ItemClick(1); // Zoom Out never goes below 100
    EXPECT_EQ(lngZoomPercent, 100);
    lngZoomPercent = 400;
    ctl.FillToolsMenu();
    // As seen at 200, a zoomed page is offered " Zoom Out". To reach Zoom In at 400 the item is
    // put in by hand, which works because the click goes by the item's text.
    ctl.ctOptionsDropMenu->Clear();
    ctl.ctOptionsDropMenu->AddItem(QStringLiteral(" Zoom In"));
    ctl.ctOptionsDropMenu_ItemClick(1);
    EXPECT_EQ(lngZoomPercent, 100) << "Zoom In at 400 starts again at 100";

    ctl.FillSortMenu();
    EXPECT_EQ(items(ctl.ctDropMenu2), QStringList({" Sort by Title", " Sort by Last Updated*"}));
    // Gives the sort choice something to change: it must make this filter the current owner and
    // drop the page key left from before.
    strOwnerFilter = QStringLiteral("Pages");
    ctl.strPageKey = QStringLiteral("7");
    ctl.ctDropMenu2_ItemClick(1);
    ctl.FillSortMenu();
    EXPECT_EQ(items(ctl.ctDropMenu2), QStringList({" Sort by Title*", " Sort by Last Updated"}));
    EXPECT_EQ(ctl.strCurrentOwner, QStringLiteral("Pages"));
    EXPECT_TRUE(ctl.strPageKey.isEmpty());
    EXPECT_EQ(server.requestCount(), 0) << "a sort choice redraws nothing";
}

TEST_F(AlbumBrowserTest, CountLabelProgressCaptionAndCancel)
{
    blnOnline = false;
    ctlFriendAlbum &ctl = makeControl();
    // The caption is the same in all three rounds, so it is the tag alone that decides whether the
    // label, its line and "More" are shown. An empty tag counts as 0.
    for (const auto &[tag, shown] : {std::pair {"0", false}, std::pair {"", false}, std::pair {"12", true}}) {
        ctl.setAlbumCountTag(QString::fromLatin1(tag));
        ctl.setAlbumCountCaption(QStringLiteral("Showing Albums: 12"));
        EXPECT_EQ(ctl.lblAlbumCount->isVisible(), shown) << tag;
        EXPECT_EQ(ctl.lnCount->isVisible(), shown) << tag;
        EXPECT_EQ(ctl.lblShowNext->isVisible(), shown) << tag;
    }
    // The label sits right-aligned against its line.
    EXPECT_EQ(ctl.lblAlbumCount->x() + ctl.lblAlbumCount->width(), ctl.lnCount->x() - platform::tw(165));

    // This caption does not start the timer, while "Downloading..." below does and also sets the
    // update caption back to "Progress".
    ctl.lblPbrCaption->setText(QStringLiteral("Please wait..."));
    ctl.CheckProgressCaption();
    EXPECT_FALSE(ctl.Timer1->isActive());
    ctl.lblPbrCaption->setText(QStringLiteral("Downloading..."));
    ctl.lblUpdateCaption->setText(QStringLiteral("Third stage"));
    ctl.CheckProgressCaption();
    EXPECT_TRUE(ctl.Timer1->isActive());
    EXPECT_EQ(ctl.lblUpdateCaption->text(), QStringLiteral("Progress"));
    ctl.DisableTimer();
    EXPECT_FALSE(ctl.Timer1->isActive());

    // Cancel: No leaves the frame, Yes stops the activity and releases its hold once.
    ctl.fraProgressBar->show();
    // Read before the hold is taken, so that the last comparison proves the hold was given back
    // exactly once: a missing release would leave the count too high, a second one too low.
    const int modalBefore = intModalDialogCount;
    ctl.progressHold().take();
    windows.answer = IDNO;
    ctl.btnProgressCancel_Click();
    EXPECT_TRUE(ctl.fraProgressBar->isVisible());
    EXPECT_FALSE(ctl.blnCancelActivity);
    windows.answer = IDYES;
    ctl.btnProgressCancel_Click();
    EXPECT_FALSE(ctl.fraProgressBar->isVisible());
    EXPECT_TRUE(ctl.blnCancelActivity);
    EXPECT_EQ(intModalDialogCount, modalBefore);
    EXPECT_EQ(ctl.ProgressBar(), ctl.pbr1);
    EXPECT_EQ(ctl.ProgressStatus(), ctl.lblPbrCaption);
}

TEST_F(AlbumBrowserTest, SavedSessionHoldsNoToken)
{
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForAnswer());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cellsOnPage() > 0; }, kLimitMs));
    // The live page must hold the token first, or its absence from the saved file would prove
    // nothing.
    ASSERT_TRUE(read(QStringLiteral("document.body.innerHTML"))
                    .toString()
                    .contains(testsupport::FacebookService::demoToken()));
    ASSERT_TRUE(ctl.SaveSession());
    const std::optional<QString> saved
        = platform::TextFile::read(strResourcePath + QStringLiteral("LastSession.html"));
    ASSERT_TRUE(saved.has_value());
    // The parameter's name stays in the saved addresses; just its value is gone.
    EXPECT_TRUE(saved->contains(QStringLiteral("access_token=")));
    EXPECT_FALSE(saved->contains(testsupport::FacebookService::demoToken()));
    EXPECT_TRUE(saved->contains(QStringLiteral("MainTableCont")));
}

TEST_F(AlbumBrowserTest, AFileThatCannotBeWrittenIsReported)
{
    blnOnline = false;
    ctlFriendAlbum &ctl = makeControl();
    // The folder does not exist, so the file cannot be opened. The failure must come back as false
    // and also be shown to the user.
    EXPECT_FALSE(
        ctl.WriteUnicodeTextFile(strDataPath + QStringLiteral("no/such/folder/x.html"), QStringLiteral("x")));
    EXPECT_EQ(windows.calls.last(), QStringLiteral("message:16:") + ctlFriendAlbum::CannotWrite);
    EXPECT_TRUE(ctl.WriteUnicodeTextFile(strDataPath + QStringLiteral("Temp/x.html"), QStringLiteral("x")));
}

} // namespace
