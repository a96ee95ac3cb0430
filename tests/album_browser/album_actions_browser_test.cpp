// The album page's commands and actions, the album update, Refresh and Deru,
// and the friends grid on the album browser.
#include "AlbumAnswers.h"
#include "AlbumBrowserFixture.h"

#include <QMenu>
#include <QSignalSpy>
#include <QWebEngineView>

#include "foundation/Escape.h"
#include "album_browser/AlbumActions.h"
#include "album_browser/ctlFriendsGrid.h"
#include "facebook/AlbumViewerWindow.h"
#include "facebook/FacebookClock.h"
#include "foundation/ModalDialog.h"
#include "foundation/ctlUnicodeCombo.h"
#include "platform/Shell.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"
#include "shell/CollageMaker.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/fake_services/FakeFault.h"
#include "support/fake_services/FakeResponse.h"

// Readable failures for texts and lists of texts.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using abtest::kLimitMs;
using testsupport::FakeResponse;

namespace {

const QString Fql = QStringLiteral("/method/fql.query");
const QString Owner = QStringLiteral("100000000000017");
// Built from Owner, so it must stay below it: these constants are initialised in order of
// definition. The part before the underscore names the owner.
const QString Aid = Owner + QStringLiteral("_5");
// The ampersand is written as an entity, as in an XML answer; the link that is finally opened has
// a plain one.
const QString Link = QStringLiteral("https://www.facebook.com/album.php?aid=5&amp;id=17");
// A fixed clock makes the access minutes and the borders between days the same in every run.
const QDateTime Now(QDate(2026, 12, 17), QTime(10, 30));

// What the next pop-up menu showed; it is then answered with item (0: dismissed).
struct MenuSeen {
    bool shown = false;
    QStringList items;
};

// The answering timers still waiting; a test's end stops them, so that one
// left by a failed check never answers the next test's menu.
QList<QPointer<QTimer>> &menuTimers()
{
    // A timer that has answered deletes itself, and its QPointer then turns null, so deleting what
    // is left in the list does no harm.
    static QList<QPointer<QTimer>> timers;
    return timers;
}

// A pop-up menu blocks its caller in an event loop of its own, so the answer has to be arranged
// before the click that opens it. The timer looks for the menu every 20 ms, notes its texts and
// triggers the item, counted from 1. The result is shared, so it stays valid however long the
// timer or the test keeps it.
std::shared_ptr<MenuSeen> answerNextMenu(int item)
{
    auto seen = std::make_shared<MenuSeen>();
    auto *timer = new QTimer(qApp);
    menuTimers() << timer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [seen, item, timer] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopped before the item is triggered, because the action may run events, and another
        // tick would then answer a second time.
        timer->stop();
        timer->deleteLater();
        seen->shown = true;
        for (QAction *action : menu->actions())
            seen->items << action->text();
        if (item > 0)
            menu->actions().at(item - 1)->trigger();
        // Triggering an action from code does not close the menu; this ends its event loop and
        // lets the caller go on.
        menu->close();
    });
    timer->start();
    return seen;
}

// Notes just Unload, Show and the owner's name. The other calls are dropped, so tests do not
// depend on how the viewer is filled.
class RecordingViewer : public AlbumViewerWindow {
public:
    void Unload() override { calls << QStringLiteral("Unload"); }
    void AlbumId(const QString &) override { }
    void PhotoID(const QString &) override { }
    void OwnerName(const QString &name) override { calls << QStringLiteral("OwnerName:") + name; }
    void PhotoXML(const QString &) override { }
    void AlbumXML(const QString &) override { }
    void oFacebook(clsFacebook *) override { }
    void Show() override { calls << QStringLiteral("Show"); }
    void setEnabled(bool) override { }
    QStringList calls;
};

// Writes into the fixture's own list, so that calls to the collage maker and to the replaced roads
// appear in one order.
class RecordingCollageMaker : public CollageMaker {
public:
    explicit RecordingCollageMaker(QStringList &calls)
        : m_calls(calls)
    {
    }
    void IsUploadFacebook(bool) override { }
    void IsSetWallpaper(bool) override { }
    void IsSaveToDesktop(bool) override { }
    void Caption(const QString &) override { }
    void TextColor(qint32) override { }
    void CanvasColor(qint32) override { }
    void PhotoBackColor(qint32) override { }
    void BorderColor(qint32) override { }
    void ParentForm(QWidget *form) override { m_calls << QStringLiteral("ParentForm:") + (form ? form->objectName() : QString()); }
    void AlbumId(const QString &id) override { m_calls << QStringLiteral("AlbumId:") + id; }

private:
    // A reference: the fixture declares calls ahead of collage, so the list is destroyed after the
    // object that writes to it.
    QStringList &m_calls;
};

// A grid that records what the album browser asks of it.
class RecordingGrid : public FriendsGrid {
public:
    // The widget belongs to its Qt parent and is deleted with it, which is why this class has no
    // destructor for it.
    explicit RecordingGrid(QWidget *parent)
        : m_widget(new QWidget(parent))
    {
    }
    QWidget *widget() override { return m_widget; }
    void OParent(ctlFriendAlbum *) override { calls << QStringLiteral("OParent"); }
    QString strCurrentMode() const override { return m_mode; }
    void strCurrentMode(const QString &mode) override { m_mode = mode; }
    void SetInitialValue() override { calls << QStringLiteral("SetInitialValue"); }
    void blnLoadAllFriends(bool) override { calls << QStringLiteral("blnLoadAllFriends"); }
    void LoadFriendsWithDateFilter(const QString &filter) override { calls << filter; }
    void GenerateFriendList() override { calls << QStringLiteral("GenerateFriendList"); }
    void RefreshDocument() override
    {
        // Noted before the hook runs, because the hook may delete the control that asked for the
        // reload.
        calls << QStringLiteral("RefreshDocument");
        // The real grid's reload is a wait, in which anything may happen.
        if (onRefresh)
            onRefresh();
    }
    void UserControlTerminate() override { }
    // Static because the control creates the grid through the factory and the test has no pointer
    // to it. The list outlives each grid, so a test clears it before counting.
    static inline QStringList calls;
    static inline std::function<void()> onRefresh;

private:
    QWidget *m_widget;
    QString m_mode;
};

// Replaces what the album actions reach outside the control with recorders: the shows, downloads,
// collage maker, viewer, notices, clock and link opener. A test then issues a command and compares
// the recorded texts.
class AlbumActionsTest : public abtest::AlbumBrowserTest {
protected:
    void SetUp() override
    {
        AlbumBrowserTest::SetUp();
        // These flags are globals that outlive a test, so each test starts from the same idle
        // state.
        blnProcessOn = false;
        blnAlbumLoadDone = true;
        blnEmptyListing = false;
        blnThemeChanged = false;
        blnSkipRefreshNotice = true;
        intModalDialogCount = 0;
        AlbumActions::Roads roads;
        roads.ViewKalido = [this](const QString &a, const QString &p, const QString &g) {
            calls << QStringLiteral("ViewKalido(%1,%2,%3)").arg(a, p, g);
        };
        roads.DownloadAlbum = [this](const QString &a, const QString &p) {
            calls << QStringLiteral("DownloadAlbum(%1,%2)").arg(a, p);
        };
        roads.RequestTaggedPhotosForCollage = [this](const QString &owner) {
            calls << QStringLiteral("RequestTaggedPhotosForCollage(%1)").arg(owner);
        };
        roads.TimedNotice = [this](const QString &text, const QString &, int seconds) {
            // The seconds come ahead of the text, which gives "notice:3:" and then the message.
            calls << QStringLiteral("notice:%1:").arg(seconds) + text;
        };
        roads.Clock = [] { return Now; };
        AlbumActions::install(std::move(roads));
        collage = std::make_unique<RecordingCollageMaker>(calls);
        objCollageMaker = collage.get();
        AlbumViewerWindow::install(&viewer);
        // Returning true reports the link as opened, so no browser starts. The former handler is
        // kept for TearDown to put back.
        previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        // The list is emptied before its timers are deleted, so the next test starts with none.
        for (const QPointer<QTimer> &timer : std::exchange(menuTimers(), {}))
            delete timer.data();
        // The handler and the roads below capture this fixture, so they are taken out before it is
        // destroyed.
        platform::Shell::setOpenHandler(previousOpen);
        AlbumViewerWindow::install(nullptr);
        objCollageMaker = nullptr;
        AlbumActions::install({});
        FriendsGrid::install({});
        AlbumBrowserTest::TearDown();
        blnEmptyListing = false;
    }

    void answerWith(const QString &answer)
    {
        // The answer is captured by value, so each request on this route gets the same text, even
        // after the caller's string is gone.
        server.route("GET", Fql, [answer](const testsupport::FakeRequest &) {
            return FakeResponse::xml(200, answer.toUtf8());
        });
    }

    // The control showing one owner's album (and so the tagged-photos cell).
    ctlFriendAlbum &ownerPage()
    {
        // Two listings take place. The control asks for the first by itself; choosing the owner
        // starts the second, whose page also holds the tagged-photos cell.
        answerWith(abtest::answerXml(abtest::albumXml(Aid, Owner, QStringLiteral("Trip"), QStringLiteral("3"), Link)));
        ctlFriendAlbum &ctl = makeControl();
        // Waiting for the request alone would be too early: it is counted when sent, and blnBusy
        // drops after the answer has been handled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(Fql).size() == 1 && !blnBusy; }, kLimitMs));
        // The global filter is set along with the call, as in the other tests that choose an
        // owner.
        strOwnerFilter = Owner;
        ctl.CallCboAlbumOwnerChange(Owner);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.requestsTo(Fql).size() == 2 && !blnBusy; }, kLimitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return cellsOnPage() == 1; }, kLimitMs));
        return ctl;
    }

    // The album queries sent (the route above answers them, so the fake
    // service's own record does not see them).
    QStringList queries() const
    {
        QStringList sent;
        for (const testsupport::FakeRequest &request : server.requestsTo(Fql))
            sent << request.queryValue(QStringLiteral("query"));
        return sent;
    }
    // Succeeds on n or more queries in total since the test began, not n further ones, so callers
    // add to a count they took before.
    bool waitForQueries(int n)
    {
        return QTest::qWaitFor([&] { return queries().size() >= n && !blnBusy; }, kLimitMs);
    }

    QVariant accessMinute(const QString &id)
    {
        const platform::RecordSet rs = objConnection->query(
            QStringLiteral("SELECT DateAccessed FROM tblAccessDate WHERE strFacebookId = ?"), {id});
        // An invalid value means there is no row, which a stored minute of 0 could not be mistaken
        // for.
        return rs.rows().isEmpty() ? QVariant() : rs.rows().first().value(0);
    }

    // Clicks the centre of the page element that selector finds, until the
    // page reports the click.
    // With expectCommand, a click that reached the page outside the element
    // (its pictures still settling) is tried again.
    void clickOnPage(ctlFriendAlbum &ctl, const QString &selector, Qt::MouseButton button = Qt::LeftButton,
        bool expectCommand = true)
    {
        QSignalSpy clicks(ctl.vwrSocialMessages, &platform::BrowserHost::documentClick);
        QSignalSpy menus(ctl.vwrSocialMessages, &platform::BrowserHost::contextMenu);
        // Mouse events go to the view's inner widget, which handles input for the page.
        QWidget *input = ctl.vwrSocialMessages->view()->focusProxy();
        ASSERT_NE(input, nullptr);
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Cleared on each attempt, so that a late report of an earlier click is less likely to
            // pass for this one.
            clicks.clear();
            menus.clear();
            // Scrolling comes first because the rectangle is measured against the visible part of
            // the page. Its centre is returned as two numbers.
            const QVariantList box = read(QStringLiteral("(function(){var e=document.querySelector(%1);e.scrollIntoView();"
                                                         "var r=e.getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()")
                                              .arg(Escape::scriptString(selector)))
                                         .toList();
            const QPoint at(int(box.value(0).toDouble()), int(box.value(1).toDouble()));
            QTest::mouseClick(input, button, Qt::NoModifier, at);
            // A click may be reported as a document click or as a context menu, so either ends the
            // wait. After five seconds without one the click is repeated.
            if (!QTest::qWaitFor([&] { return !clicks.isEmpty() || !menus.isEmpty(); }, 5000))
                continue;
            // The first argument is the command of the element that was hit. It is empty when the
            // click landed where there is none.
            const QString value = !clicks.isEmpty() ? clicks.last().value(0).toString() : menus.last().value(0).toString();
            if (!expectCommand || !value.isEmpty())
                return;
            QTest::qWait(300);
        }
        ADD_FAILURE() << "the page never reported the click on " << selector.toStdString();
    }

    QStringList calls;
    QStringList opened;
    RecordingViewer viewer;
    std::unique_ptr<RecordingCollageMaker> collage;
    platform::Shell::OpenHandler previousOpen;
};

TEST_F(AlbumActionsTest, DispatcherRefusesAsTheFlagsSay)
{
    blnOnline = false;
    ctlFriendAlbum &ctl = makeControl();
    // The four flags are set before the command. result is what the click handler returns.
    struct Case {
        const char *command;
        bool processOn, busy, online, loadDone;
        bool result;
        QStringList expected; // windows' calls then the road's calls
    };
    const QString process = QStringLiteral(
        "message:64:Oops. It seems like a process is on. Please wait, or cancel the process.");
    const QString wait = QStringLiteral(
        "notice:3:Albums can be opened only after all the thumbnails are loaded. Please wait.");
    // The rows show which check comes first. A running process gives its message and returns
    // false, and a busy interface returns false silently. Offline gives the notice, and with the
    // page still loading the wait notice appears instead of the album. Unknown commands return
    // true and do nothing.
    const Case cases[] = {
        {"actnL||A", true, false, true, true, false, {process}},
        {"actnL||A", false, true, true, true, false, {}},
        {"prntL||A", false, false, false, true, true, {"internetNotice"}},
        {"", false, false, false, true, true, {}},
        {"prntL||A", false, false, true, false, true, {wait}},
        {"taggB||B", false, false, true, false, true, {wait}},
        {"taggB||C", false, false, true, true, true, {"ViewKalido(B,,)"}},
        {"albuA", false, false, true, true, true, {"ViewKalido(A,,)"}},
        {"olde", false, false, true, true, true, {}},
        {"gosbX", false, false, true, true, true, {}},
    };
    for (const Case &c : cases) {
        // All four flags are set anew for each row, since a command that starts something changes
        // them.
        blnProcessOn = c.processOn;
        blnOnline = c.online;
        blnAlbumLoadDone = c.loadDone;
        blnBusy = c.busy;
        windows.calls.clear();
        calls.clear();
        EXPECT_EQ(ctl.odoc_onclick(QString::fromLatin1(c.command)), c.result) << c.command;
        // The two lists are joined with the window calls in front, so an unexpected call in either
        // one fails the row.
        EXPECT_EQ(windows.calls + calls, c.expected) << c.command << " busy " << c.busy << " online " << c.online;
        EXPECT_FALSE(ctl.odoc_oncontextmenu(QString())) << "the browser's own menu never opens";
    }
    // "tagg" gives the interface back at once; "albu" leaves it to the show.
    blnBusy = false;
    ctl.odoc_onclick(QStringLiteral("taggB"));
    // The replaced road returns without touching blnBusy, so the difference between the two
    // commands comes from the control itself.
    EXPECT_FALSE(blnBusy);
    EXPECT_TRUE(ctl.blnTaggedMode);
    ctl.odoc_onclick(QStringLiteral("albuA"));
    EXPECT_TRUE(blnBusy);
    EXPECT_FALSE(ctl.blnTaggedMode);
    // Without the show maker, or outside the online views, nothing starts and the interface comes back.
    AlbumActions::Roads withoutShows = AlbumActions::roads();
    // An empty function cannot be called, so the control has to notice it and free the interface,
    // as no show will do that.
    withoutShows.ViewKalido = {};
    AlbumActions::install(std::move(withoutShows));
    blnBusy = false;
    ctl.odoc_onclick(QStringLiteral("albuA"));
    EXPECT_FALSE(blnBusy);
}

TEST_F(AlbumActionsTest, ClickRoadsOnARealPage)
{
    ctlFriendAlbum &ctl = ownerPage();
    QSignalSpy clicks(ctl.vwrSocialMessages, &platform::BrowserHost::documentClick);

    // A left click on the picture pops the album menu; dismissing it records nothing.
    auto seen = answerNextMenu(0);
    clickOnPage(ctl, QStringLiteral("td[id^=AlbumCell] img[alt]"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen->shown; }, kLimitMs));
    QStringList items;
    for (const QString &item : seen->items)
        items << item.trimmed();
    // The order matters as well as the texts: the item numbers passed to answerNextMenu are
    // positions in this list.
    EXPECT_EQ(items, QStringList({"Order Prints On Orvanto", "Create Collage", "Dancing Slide Show", "Memory Game",
                         "Jigsaw Game", "Slide Away Game", "Download Album", "Show on Facebook"}));
    // The album is remembered when the menu opens, even if nothing is then chosen.
    EXPECT_EQ(ctl.strActionID, Aid);
    EXPECT_FALSE(accessMinute(Owner).isValid());

    // A right click acts as a left one: the menu again, here answered " Jigsaw Game".
    seen = answerNextMenu(5);
    clickOnPage(ctl, QStringLiteral("td[id^=AlbumCell] img[alt]"), Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen->shown; }, kLimitMs));
    EXPECT_EQ(calls, QStringList({QStringLiteral("ViewKalido(%1,,Jigsaw)").arg(Aid)}));
    // Choosing an item stores the owner's access time in whole minutes, taken from the fixed
    // clock.
    EXPECT_EQ(accessMinute(Owner).toLongLong(), localMinutesSince1970(Now));
    EXPECT_TRUE(blnBusy) << "the show gives the interface back, not the menu";
    // The recorder stands in for the show and does not free the interface, so the test does it
    // before going on.
    ctl.EnableDisable(true);

    // A right click on the print icon does nothing.
    calls.clear();
    viewer.calls.clear();
    // The spy has also counted the earlier clicks; this start index limits the loop below to the
    // new ones.
    const int before = clicks.count();
    // No command is expected from this click, so the helper accepts the first report, even an
    // empty one.
    clickOnPage(ctl, QStringLiteral("td[id^=AlbumCell] img[title]"), Qt::RightButton, false);
    QTest::qWait(400);
    EXPECT_TRUE(viewer.calls.isEmpty());
    EXPECT_TRUE(blnAlbumLoadDone);
    for (int i = before; i < clicks.count(); ++i)
        EXPECT_TRUE(clicks.at(i).value(0).toString().isEmpty());
    EXPECT_FALSE(blnBusy);

    // The tagged-photos cell: its menu has six items, and its download is the owner's tagged photos.
    seen = answerNextMenu(6);
    // The tagged-photos cell is the picture cell without an id, which the selector uses to pass
    // over the album cells.
    clickOnPage(ctl, QStringLiteral("td.AlbumPhoto:not([id]) img"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen->shown; }, kLimitMs));
    EXPECT_EQ(seen->items.size(), 6);
    // The owner's id is passed where an album's id would stand.
    EXPECT_EQ(calls, QStringList({QStringLiteral("DownloadAlbum(%1,)").arg(Owner)}));
}

TEST_F(AlbumActionsTest, EachItemReachesItsRoad)
{
    ctlFriendAlbum &ctl = ownerPage();
    // A command is a four-letter verb, a link, two bars and an id. For tagged photos the owner's
    // id fills both places.
    const QString actn = QStringLiteral("actn") + Link + QStringLiteral("||") + Aid;
    const QString tgac = QStringLiteral("tgac") + Owner + QStringLiteral("||") + Owner;
    // busyAfter tells whether the action keeps the interface until its own end. Showing the album
    // in the browser frees it at once.
    struct Case {
        QString command;
        int item;
        QStringList expected;
        bool busyAfter;
    };
    const Case cases[] = {
        {actn, 3, {QStringLiteral("ViewKalido(%1,gallery,)").arg(Aid)}, true},
        {actn, 4, {QStringLiteral("ViewKalido(%1,,memory)").arg(Aid)}, true},
        {actn, 6, {QStringLiteral("ViewKalido(%1,,Sliding)").arg(Aid)}, true},
        {actn, 7, {QStringLiteral("DownloadAlbum(%1,)").arg(Aid)}, true},
        {actn, 2, {QStringLiteral("ParentForm:frmMain"), QStringLiteral("AlbumId:") + Aid}, true},
        {tgac, 1, {QStringLiteral("ParentForm:frmMain"), QStringLiteral("RequestTaggedPhotosForCollage(%1)").arg(Owner)}, true},
        {tgac, 2, {QStringLiteral("ViewKalido(%1,gallery,)").arg(Owner)}, true},
        {actn, 8, {}, false},
    };
    for (const Case &c : cases) {
        calls.clear();
        // The row before may have left the interface busy, and a busy interface refuses the click.
        blnBusy = false;
        auto seen = answerNextMenu(c.item);
        ctl.odoc_onclick(c.command);
        // No wait is needed: the click handler does not return until the menu has been answered.
        EXPECT_TRUE(seen->shown);
        EXPECT_EQ(calls, c.expected) << c.command.left(4).toStdString() << " " << c.item;
        EXPECT_EQ(blnBusy, c.busyAfter) << c.item;
        EXPECT_TRUE(ctl.blnTaggedMode == c.command.startsWith(QStringLiteral("tgac")));
    }
    // Item 8 of the last row is the one action that opens a link, and the entity in it has become
    // a plain ampersand.
    EXPECT_EQ(opened, QStringList({QStringLiteral("https://www.facebook.com/album.php?aid=5&id=17")}));

    // Only web links leave the program; the access minute is written all the same.
    for (const char *link : {"javascript:alert(1)", "file:///etc/passwd"}) {
        // The earlier minute is removed, so the value read afterwards must have been written in
        // this round.
        objConnection->execute(QStringLiteral("DELETE FROM tblAccessDate"));
        auto seen = answerNextMenu(8);
        ctl.odoc_onclick(QStringLiteral("actn") + QString::fromLatin1(link) + QStringLiteral("||") + Aid);
        EXPECT_TRUE(seen->shown);
        EXPECT_EQ(accessMinute(Owner).toLongLong(), localMinutesSince1970(Now)) << link;
    }
    // Still the one link from the table above, so neither of the two schemes was passed on.
    EXPECT_EQ(opened.size(), 1);

    // A cell that names no owner records no access row.
    objConnection->execute(QStringLiteral("DELETE FROM tblAccessDate"));
    auto seen = answerNextMenu(8);
    ctl.odoc_onclick(QStringLiteral("actnhttps://x.example/||") + QStringLiteral("unknown_1"));
    EXPECT_TRUE(seen->shown);
    const platform::RecordSet rows = objConnection->query(QStringLiteral("SELECT COUNT(*) FROM tblAccessDate"));
    EXPECT_EQ(rows.rows().value(0).value(0).toInt(), 0);
}

TEST_F(AlbumActionsTest, OpenAlbumForPrintTakesTheInterfaceBeforeItsWait)
{
    ctlFriendAlbum &ctl = ownerPage();
    // The wait has to be long enough for the checks below to run while the album is still pending.
    ctl.setOpenAlbumWait(300);
    windows.calls.clear();
    const int fqlBefore = int(queries().size());
    ctl.odoc_onclick(QStringLiteral("prnt") + Link + QStringLiteral("||") + Aid);
    // All of this is checked straight after the call, while the request for photos is still held
    // back by the wait.
    EXPECT_EQ(windows.calls.value(0), QStringLiteral("busy:Please wait..."));
    EXPECT_EQ(viewer.calls.value(0), QStringLiteral("Unload"));
    EXPECT_FALSE(host->isEnabled());
    EXPECT_FALSE(blnAlbumLoadDone);
    EXPECT_TRUE(blnBusy);
    // During the wait another album is refused with the pop-up.
    blnBusy = false;
    calls.clear();
    ctl.odoc_onclick(QStringLiteral("prnt") + Link + QStringLiteral("||") + Aid);
    ctl.OpenAlbumForPrint(Aid);
    // One notice for the click and one for the direct call, so both ways in are guarded.
    EXPECT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls.value(0).startsWith(QStringLiteral("notice:3:Albums can be opened only")));
    EXPECT_EQ(int(queries().size()), fqlBefore) << "nothing asked before the wait ends";

    // The count alone would not do: the last query must also be the one for photos.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return queries().size() > fqlBefore && queries().last().contains(QStringLiteral("FROM photo"));
    }, kLimitMs));
    EXPECT_TRUE(queries().last().contains(QStringLiteral("aid='") + Aid + QLatin1Char('\'')));
}

TEST_F(AlbumActionsTest, UpdateAsksOnlyWhenItShould)
{
    blnOnline = false;
    ctlFriendAlbum &ctl = makeControl();
    blnOnline = true;

    // The album viewer open: only the album-open message.
    {
        // An open viewer is simulated by a window with its object name. The block ends its life,
        // so the later calls find none.
        QWidget viewerWindow;
        viewerWindow.setObjectName(QStringLiteral("frmWebSlideShow"));
        ctl.btnUpdate_Click();
        EXPECT_EQ(windows.calls, QStringList({QStringLiteral("message:64:") + ctlFriendAlbum::AlbumOpen}));
        EXPECT_EQ(intModalDialogCount, 0);
        EXPECT_FALSE(blnBusy);
    }

    // The prompt on, answered No: nothing starts.
    OptionCache.blnAlbumsUpdatePrompt = true;
    // The prompt blocks the click handler, so its answer is registered in advance and runs once
    // the window is up.
    testsupport::ModalDriver driver;
    driver.onModal([](QWidget *prompt) {
        QWidget *no = prompt->findChild<QWidget *>(QStringLiteral("btnNo"));
        ASSERT_NE(no, nullptr);
        // The click goes to the inner button that the btnNo control contains.
        QTest::mouseClick(no->findChild<QWidget *>(QStringLiteral("ctButton1")), Qt::LeftButton, {}, QPoint(5, 5));
    });
    ctl.btnUpdate_Click();
    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_FALSE(ctl.fraProgressBar->isVisible());
    EXPECT_FALSE(blnBusy);

    // After an empty stored listing it starts without asking; Cancel then
    // ends it and the modal count is where it began.
    blnEmptyListing = true;
    // The service takes the request and does not answer, which holds the update in its running
    // state for the checks.
    server.setFault({}, Fql, testsupport::FakeFault::stall());
    // The count is compared with its own starting value, so the test does not assume it is 0.
    const int modalBefore = intModalDialogCount;
    windows.calls.clear();
    ctl.btnUpdate_Click();
    EXPECT_EQ(driver.handledCount(), 1) << "no prompt";
    EXPECT_TRUE(ctl.fraProgressBar->isVisible());
    EXPECT_TRUE(blnBusy);
    EXPECT_FALSE(ctl.btnRefresh.Enabled());
    EXPECT_TRUE(ctl.btnHome.Enabled());
    // Cancel asks for confirmation, and this is the answer it will get.
    windows.answer = IDYES;
    ctl.btnProgressCancel_Click();
    EXPECT_FALSE(ctl.fraProgressBar->isVisible());
    EXPECT_EQ(intModalDialogCount, modalBefore);
    EXPECT_TRUE(ctl.btnRefresh.Enabled());
    // The prefix is shared with the success message, so this also shows that a cancelled update
    // does not announce one.
    EXPECT_EQ(windows.count(QStringLiteral("message:64:Updation")), 0);
}

TEST_F(AlbumActionsTest, UpdateCompletedRestartsTheListingItShould)
{
    answerWith(abtest::ownerAnswer(Owner, 1, 3));
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForQueries(1));
    RecordingGrid::calls.clear();
    // The signals below are emitted by hand without a real update, so the client is told that its
    // last lists came whole.
    client->setLastRefreshCompleteForTesting(true);

    // All pages listed: the update returns to all friends.
    strOwnerFilter = QStringLiteral("Pages");
    ctl.CallCboAlbumOwnerChange(strOwnerFilter);
    ASSERT_TRUE(waitForQueries(2));
    emit client->AlbumUpdateCompleted();
    ASSERT_TRUE(waitForQueries(3));
    EXPECT_EQ(strOwnerFilter, QStringLiteral("Friends"));
    EXPECT_EQ(queries().size(), 3);

    // All friends listed in view 0: the listing stays, no request.
    const int before = int(queries().size());
    emit client->AlbumUpdateCompleted();
    // Waits for a request that should not come; without the pause the count would be compared too
    // soon.
    QTest::qWait(300);
    EXPECT_EQ(int(queries().size()), before);
    EXPECT_FALSE(blnBusy);

    // After an empty stored listing the success message shows once.
    windows.calls.clear();
    blnEmptyListing = true;
    // Emitted twice on purpose: the first clears blnEmptyListing, so the second has no reason to
    // show the message again.
    emit client->AlbumUpdateCompleted();
    emit client->AlbumUpdateCompleted();
    EXPECT_EQ(windows.count(QStringLiteral("message:64:Updation of Albums was successful!")), 1);
    EXPECT_FALSE(blnEmptyListing);
}

// Real updates against the fake service: one whose lists do not come whole,
// or that the user cancels, announces no success, leaves the stored owners,
// the owner list and the listing as they were, and gives the control back.
TEST_F(AlbumActionsTest, AnUpdateThatFailsOrIsCancelledChangesNothing)
{
    // The service now has more friends than are stored, and pages none are.
    fb().useDataSet([] {
        auto options = testsupport::FacebookDataSetOptions::small();
        // Five friends in the service against fewer in the store, so an update that goes through
        // changes the stored count.
        options.friends = 5;
        return options;
    }());
    // Clears the previous case's fault and passes each query to the fake service. An optional
    // change then alters the answer, and is told whether the query was for pages.
    const auto serveFql = [this](std::function<FakeResponse(FakeResponse, bool pages)> change = {}) {
        server.clearFaults();
        // The change is captured by value because the route is called long after this helper has
        // returned.
        server.route({}, Fql, [this, change](const testsupport::FakeRequest &request) {
            const bool pages = request.queryValue(QStringLiteral("query")).contains(QStringLiteral("FROM page"));
            FakeResponse answer = fb().handleFql(request);
            return change ? change(std::move(answer), pages) : answer;
        });
    };
    serveFql();
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForAnswer());
    const auto rowsOf = [](const char *type) {
        return objConnection
            ->query(QStringLiteral("SELECT count(*) FROM tblFacebook WHERE IsFriend <> 0 AND AccountType = ?"),
                {QString::fromLatin1(type)})
            .rows()
            .value(0)
            .value(0)
            .toInt();
    };
    // Counts just the listing's own queries, since the update's friend and page queries go to the
    // same address.
    const auto albumQueries = [this] {
        return int(fb().fqlQueries().filter(QStringLiteral("FROM album"), Qt::CaseInsensitive).size());
    };
    const QByteArray errorPage = "<html><body><h1>503 Service Unavailable</h1></body></html>";

    struct Case {
        // The first two cases fail on the friends list, the next two on the pages, and the last is
        // stopped by the user.
        const char *name;
        std::function<void()> arrange;
        bool friendsAsked; // the friends list comes whole, so the client keeps it
        bool userCancels;
    };
    const Case cases[] = {
        {"friends: 503 with a body", [&] { server.setFault({}, Fql, testsupport::FakeFault::httpStatus(503, errorPage)); },
            false, false},
        {"friends: cut off", [&] { server.setFault({}, Fql, testsupport::FakeFault::cutOff()); }, false, false},
        {"pages: 500 with a body",
            [&] {
                // Friends are answered normally, so the failure comes after half of the update has
                // succeeded.
                serveFql([&](FakeResponse answer, bool pages) {
                    return pages ? FakeResponse::xml(500, errorPage) : answer;
                });
            },
            true, false},
        {"pages: cut after the root",
            [&] {
                serveFql([](FakeResponse answer, bool pages) {
                    if (pages)
                        answer.body = answer.body.left(answer.body.indexOf('>', answer.body.indexOf("<fql_query_response")) + 1);
                    return answer;
                });
            },
            true, false},
        {"cancelled", [&] { server.setFault({}, Fql, testsupport::FakeFault::stall()); }, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Normal service comes first and the case's fault after it; the other way round,
        // clearFaults would remove that fault.
        serveFql();
        c.arrange();
        blnEmptyListing = true;
        windows.calls.clear();
        // The state is noted anew for each case, because a case whose friends list came whole may
        // have stored more friends.
        const int friendsBefore = rowsOf("user");
        const QString ownersBefore = ctl.friendsSelectHtml();
        const int ownerEntries = ctl.UCCboFriendsList->ListCount();
        const int albumsAsked = albumQueries();
        const int modalBefore = intModalDialogCount;

        ctl.btnUpdate_Click();
        ASSERT_TRUE(ctl.fraProgressBar->isVisible());
        if (c.userCancels) {
            // Set before the call, because the confirmation is asked and answered inside it.
            windows.answer = IDYES;
            ctl.btnProgressCancel_Click();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !blnBusy && !ctl.fraProgressBar->isVisible(); }, kLimitMs));
        // A listing restarted by mistake would send its query a little later, so it gets time to
        // appear in the counts.
        QTest::qWait(300);

        EXPECT_EQ(windows.count(QStringLiteral("message:64:Updation")), 0);
        // A failed update tells the user exactly once, and a cancelled one not at all.
        EXPECT_EQ(windows.count(QStringLiteral("message:64:") + ctlFriendAlbum::UpdateFailed), c.userCancels ? 0 : 1);
        EXPECT_TRUE(blnEmptyListing) << "the success message waits for a whole update";
        EXPECT_EQ(rowsOf("page"), 0);
        // When only the pages fail, the friends have already been received whole, so their stored
        // count may rise and is not compared.
        if (!c.friendsAsked) {
            EXPECT_EQ(rowsOf("user"), friendsBefore);
        }
        EXPECT_EQ(ctl.friendsSelectHtml(), ownersBefore);
        EXPECT_EQ(ctl.UCCboFriendsList->ListCount(), ownerEntries);
        EXPECT_EQ(albumQueries(), albumsAsked) << "the listing stays as drawn";
        EXPECT_EQ(intModalDialogCount, modalBefore);
        EXPECT_FALSE(blnBusy);
        EXPECT_TRUE(ctl.btnUpdate.Enabled());
        EXPECT_TRUE(ctl.btnRefresh.Enabled());
    }

    // A whole update after all that: the message once, and the owner list
    // follows the stored friends and pages.
    serveFql();
    // blnEmptyListing is still set by the failed cases, which is why this update starts without a
    // prompt and ends with the message.
    windows.calls.clear();
    ctl.btnUpdate_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !blnBusy && !ctl.fraProgressBar->isVisible(); }, kLimitMs));
    EXPECT_EQ(windows.count(QStringLiteral("message:64:Updation of Albums was successful!")), 1);
    EXPECT_EQ(windows.count(QStringLiteral("message:64:") + ctlFriendAlbum::UpdateFailed), 0);
    EXPECT_EQ(rowsOf("user"), 5);
    EXPECT_EQ(rowsOf("page"), 2);
    // Five friends and two pages join the two entries that are neither.
    EXPECT_EQ(ctl.UCCboFriendsList->ListCount(), 2 + 5 + 2);
}

// The progress frame's close button stops the update without asking and
// lowers the modal record once, however often it is pressed.
TEST_F(AlbumActionsTest, ProgressCloseStopsWithoutAskingAndReleasesOnce)
{
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForAnswer());
    server.setFault({}, Fql, testsupport::FakeFault::stall());
    const int modalBefore = intModalDialogCount;
    // The hold is taken once ahead of the update. The modal count must still be back at its
    // starting value after one close.
    ctl.progressHold().take();
    ctl.btnUpdate_Click();
    ASSERT_TRUE(ctl.fraProgressBar->isVisible());
    // Created after the update has started, so it records just what the close button causes.
    QSignalSpy cancelled(client.get(), &clsFacebook::AlbumUpdateCancelled);
    windows.calls.clear();

    QWidget *close = ctl.fraProgressBar->findChild<QWidget *>(QStringLiteral("btnProgressClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isVisible()) << "this layout never shows it";
    // The button is hidden in this layout, and a click needs a visible widget.
    close->show();
    QWidget *face = close->findChild<QWidget *>(QStringLiteral("ctButton1"));
    // The click goes to the inner button if there is one, otherwise to the control itself.
    QTest::mouseClick(face ? face : close, Qt::LeftButton, {}, QPoint(5, 5));

    EXPECT_TRUE(windows.calls.isEmpty()) << "no question, no failure message";
    EXPECT_FALSE(ctl.fraProgressBar->isVisible());
    EXPECT_GE(cancelled.size(), 1);
    EXPECT_FALSE(blnBusy);
    EXPECT_TRUE(ctl.btnRefresh.Enabled());
    EXPECT_EQ(intModalDialogCount, modalBefore);
    // The second press finds nothing left to release. Lowering the count again would put it below
    // modalBefore.
    ctl.btnProgressClose_Click();
    EXPECT_EQ(intModalDialogCount, modalBefore);
}

TEST_F(AlbumActionsTest, RefreshGuardsViewsAndTheGrid)
{
    // The factory must be in place before the control is made, as the control creates its grid
    // through it.
    FriendsGrid::install([](QWidget *parent) { return new RecordingGrid(parent); });
    answerWith(abtest::ownerAnswer(Owner, 1, 3));
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForQueries(1));
    const int before = int(queries().size());

    // Busy: nothing happens. Offline: the notice only.
    blnBusy = true;
    ctl.btnRefresh_Click();
    blnBusy = false;
    blnOnline = false;
    windows.calls.clear();
    ctl.btnRefresh_Click();
    EXPECT_EQ(windows.calls, QStringList({QStringLiteral("internetNotice")}));
    blnOnline = true;

    // The notice closed without OK: nothing is reloaded.
    blnSkipRefreshNotice = false;
    testsupport::ModalDriver driver;
    // Sets the cancel flag and closes the window, which is how the handler learns that OK was not
    // pressed.
    driver.onModal([](QWidget *window) {
        blnPromptCancel = true;
        window->close();
    });
    ctl.btnRefresh_Click();
    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_FALSE(blnBusy);
    blnSkipRefreshNotice = true;

    // Views 3 and 5 reload nothing.
    for (const qint32 view : {3, 5}) {
        ctl.lngViewType = view;
        ctl.btnRefresh_Click();
        EXPECT_FALSE(blnBusy) << view;
    }
    // One wait serves all the refused refreshes above: busy, offline, cancelled, and views 3 and
    // 5.
    QTest::qWait(200);
    EXPECT_EQ(int(queries().size()), before);

    // View 0: the listing is asked for again.
    ctl.lngViewType = 0;
    ctl.btnRefresh_Click();
    ASSERT_TRUE(waitForQueries(before + 1));

    // The grid shown: both combos back to their first entries, the grid reloaded.
    ctl.btnFriendsPages_Click();
    // Both lists are moved off their first entry, so that finding 0 afterwards proves they were
    // reset.
    ctl.UCCboFriendsList->setListIndex(2);
    ctl.UCCboFriendsNotAccessed->setListIndex(3);
    // Showing the grid has already made calls of its own, so the list is emptied to leave the
    // refresh alone in it.
    RecordingGrid::calls.clear();
    ctl.btnRefresh_Click();
    EXPECT_EQ(ctl.UCCboFriendsList->ListIndex(), 0);
    EXPECT_EQ(ctl.UCCboFriendsNotAccessed->ListIndex(), 0);
    // The grid is given its parent again before it reloads.
    EXPECT_EQ(RecordingGrid::calls, QStringList({"OParent", "RefreshDocument"}));
    EXPECT_FALSE(blnBusy);
}

// The control deleted while the refresh notice is up, or while the grid's
// page reloads (both let events run): nothing runs on the freed control after
// it, and the program is not left busy.
TEST_F(AlbumActionsTest, DeletedWhileARefreshWaitsLeavesNothingBehind)
{
    FriendsGrid::install([](QWidget *parent) { return new RecordingGrid(parent); });
    answerWith(abtest::ownerAnswer(Owner, 1, 3));
    // Deletes the control the way the fixture holds it and clears the pointer, so that nothing
    // deletes it a second time.
    const auto gone = [this] {
        delete control;
        control = nullptr;
    };
    for (const bool inTheGrid : {false, true}) {
        SCOPED_TRACE(inTheGrid ? "the grid's reload" : "the notice");
        ctlFriendAlbum &ctl = makeControl();
        ASSERT_TRUE(QTest::qWaitFor([] { return !blnBusy; }, kLimitMs));
        // ctl refers to a deleted object after the refresh, so this pointer, which turns null by
        // itself, is what gets checked.
        const QPointer<ctlFriendAlbum> alive(&ctl);
        testsupport::ModalDriver driver;
        if (inTheGrid) {
            ctl.btnFriendsPages_Click();
            // The recording grid runs this inside RefreshDocument, with the control's refresh
            // still on the stack.
            RecordingGrid::onRefresh = gone;
        } else {
            blnSkipRefreshNotice = false;
            driver.onModal([&gone](QWidget *window) {
                gone();
                // Closing the window ends the notice's wait, and the refresh then returns into
                // code whose control is gone.
                window->close();
            });
        }
        ctl.btnRefresh_Click();
        // The hook is static and refers to a local function, so it must not outlive this round.
        RecordingGrid::onRefresh = nullptr;
        blnSkipRefreshNotice = true;
        EXPECT_FALSE(alive);
        EXPECT_FALSE(blnBusy);
        // Each round makes a new control, so the old host is removed and its pointer cleared
        // first.
        delete host;
        host = nullptr;
    }
}

TEST_F(AlbumActionsTest, DeruWithTheViewerOpenKeepsTheListing)
{
    answerWith(abtest::ownerAnswer(Owner, 1, 3));
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForQueries(1));
    strOwnerFilter = Owner;
    ctl.CallCboAlbumOwnerChange(Owner);
    ASSERT_TRUE(waitForQueries(2));
    const int before = int(queries().size());
    {
        // The window's name is what marks the viewer as open, and it is gone again at the end of
        // the block.
        QWidget viewerWindow;
        viewerWindow.setObjectName(QStringLiteral("frmWebSlideShow"));
        windows.calls.clear();
        ctl.btnHome_Click();
        EXPECT_EQ(windows.count(QStringLiteral("message:64:") + ctlFriendAlbum::AlbumOpen), 1);
        EXPECT_EQ(strOwnerFilter, Owner);
    }
    // Time for a listing that should not have been started while the viewer was open.
    QTest::qWait(200);
    EXPECT_EQ(int(queries().size()), before);
    // Without the viewer Deru lists all friends again.
    ctl.btnHome_Click();
    // One query more than before shows that the earlier refusal left nothing that blocks the
    // button.
    ASSERT_TRUE(waitForQueries(before + 1));
    EXPECT_EQ(strOwnerFilter, QStringLiteral("Friends"));
}

class FriendsGridTest : public AlbumActionsTest {
protected:
    // Installs a factory for the real grid before the control is built. The cast below relies on
    // it: the factory makes no other type. As the control is created offline, no album listing
    // runs beside the grid.
    ctlFriendsGrid &grid()
    {
        FriendsGrid::install([](QWidget *parent) {
            auto *made = new ctlFriendsGrid(parent);
            made->setPageWaitLimit(kLimitMs);
            return made;
        });
        blnOnline = false;
        ctlFriendAlbum &ctl = makeControl();
        blnOnline = true;
        return *static_cast<ctlFriendsGrid *>(ctl.ctlFriends1);
    }
    int tilesOnGrid(ctlFriendsGrid &g)
    {
        // Gives -1 when the page returns no result within the limit, so a failed evaluation cannot
        // pass for an empty grid.
        return g.wbFriends->evaluate(QStringLiteral("document.querySelectorAll('td[id^=AlbumCell]').length"), kLimitMs)
            .value_or(-1)
            .toInt();
    }
};

TEST_F(FriendsGridTest, TodayKeepsMidnightAndDropsTomorrow)
{
    ctlFriendsGrid &g = grid();
    const QDateTime today(Now.date(), QTime(0, 0));
    const QStringList ids = friendIds;
    ASSERT_GE(ids.size(), 3);
    objConnection->execute(QStringLiteral("DELETE FROM tblAccessDate"));
    const auto stamp = [&](const QString &id, const QDateTime &at) {
        objConnection->execute(QStringLiteral("INSERT INTO tblAccessDate (strFacebookId, DateAccessed) VALUES (?, ?)"),
            {id, localMinutesSince1970(at)});
    };
    // The three stamps are today's midnight, tomorrow's midnight and forty days ago. ACCESS1 must
    // take in the first and leave out the second, though it lies just one day later.
    stamp(ids.at(0), today);
    stamp(ids.at(1), today.addDays(1));
    stamp(ids.at(2), today.addDays(-40));

    g.OParent(control);
    g.widget()->show();
    g.blnLoadAllFriends(true);
    // Called before each new filter here, so that the grid starts counting afresh.
    g.SetInitialValue();
    g.LoadFriendsWithDateFilter(QStringLiteral("ACCESS1"));
    EXPECT_EQ(g.rowCount(), 1);
    // The rows are known as soon as the call returns, but the page draws them later, so the tiles
    // are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tilesOnGrid(g) == 1; }, kLimitMs));
    // The cell's id ends in the friend's id, which shows that the tile is the one stamped at
    // midnight.
    EXPECT_EQ(g.wbFriends->evaluate(QStringLiteral("document.querySelector('td[id^=AlbumCell]').id")).value_or(QVariant()).toString(),
        QStringLiteral("AlbumCell") + ids.at(0));

    g.SetInitialValue();
    // The first two friends were stamped within the last thirty days; the third, forty days back,
    // was not.
    g.LoadFriendsWithDateFilter(QStringLiteral("NOT30"));
    EXPECT_EQ(g.rowCount(), 1);

    // Nothing kept: the empty message and a count of 0.
    objConnection->execute(QStringLiteral("DELETE FROM tblAccessDate"));
    g.SetInitialValue();
    g.LoadFriendsWithDateFilter(QStringLiteral("ACCESS7"));
    EXPECT_EQ(g.tileCount(), 0);
    // Read as visible text, since the message has no tile that could be counted.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return g.wbFriends->evaluate(QStringLiteral("document.body.innerText")).value_or(QVariant()).toString().contains(
            QStringLiteral("No Friends/Pages Found"));
    }, kLimitMs));
    EXPECT_FALSE(control->lblShowNext->isEnabled());
}

TEST_F(FriendsGridTest, ATileHandsItsStoredIdBackAndOfflineOnlyTellsSo)
{
    ctlFriendsGrid &g = grid();
    // Holds both kinds of quotes, a tag and an entity, so a mistake at any step from store to page
    // to click would alter the id.
    const QString hostile = QStringLiteral("9'<script>x()</script>\"&apos;");
    // With the other friends removed the page holds two tiles, this friend's being one.
    objConnection->execute(QStringLiteral("DELETE FROM tblFacebook WHERE IsFriend <> 0"));
    objConnection->execute(QStringLiteral("INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, "
                                          "AccountType, IsFriend) VALUES (?, ?, ?, 'user', -1)"),
        {hostile, QStringLiteral("<b>Zoë</b> &apos;"), QStringLiteral("Z")});
    control->btnFriendsPages_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tilesOnGrid(g) == 2; }, kLimitMs));
    // No script or bold element exists in the page, so the id and the name were written as text.
    EXPECT_EQ(g.wbFriends->evaluate(QStringLiteral("document.querySelectorAll('script, b').length")).value_or(-1).toInt(), 0);
    // The pictures settle first, so that a tile stays where it was measured.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return g.wbFriends
            ->evaluate(QStringLiteral("Array.prototype.every.call(document.images,function(i){return i.complete;})"))
            .value_or(false)
            .toBool();
    }, kLimitMs));

    QSignalSpy clicks(g.wbFriends, &platform::BrowserHost::documentClick);
    // The id is turned into a script literal before it goes into the lookup, because its quotes
    // would otherwise end the string.
    const auto clickTile = [&](const QString &id) {
        const QVariantList box = g.wbFriends
                                     ->evaluate(QStringLiteral("(function(){var e=document.getElementById(%1)"
                                                               ".querySelector('img');var r=e.getBoundingClientRect();"
                                                               "return [r.left+r.width/2,r.top+r.height/2];})()")
                                                    .arg(Escape::scriptString(QStringLiteral("AlbumCell") + id)))
                                     .value_or(QVariant())
                                     .toList();
        // The clicks are counted from here, since the spy keeps those of earlier calls.
        const int before = clicks.count();
        QTest::mouseClick(g.wbFriends->view()->focusProxy(), Qt::LeftButton, Qt::NoModifier,
            QPoint(int(box.value(0).toDouble()), int(box.value(1).toDouble())));
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() > before; }, kLimitMs));
    };

    blnOnline = false;
    windows.calls.clear();
    clickTile(hostile);
    EXPECT_EQ(windows.calls, QStringList({QStringLiteral("internetNotice")}));
    // Offline the click stops at the notice, and the owner filter must not have taken the id.
    EXPECT_NE(strOwnerFilter, hostile);

    blnOnline = true;
    clickTile(hostile);
    EXPECT_EQ(strOwnerFilter, hostile) << "the stored id comes back unchanged";
}

// The grid is a local page; its tile pictures come from the service.
TEST_F(FriendsGridTest, TilePicturesLoadFromTheService)
{
    ctlFriendsGrid &g = grid();
    control->btnFriendsPages_Click();
    // The tiles come first, because a test for every picture is also true when there are none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tilesOnGrid(g) > 1; }, kLimitMs));
    // complete is also true for a picture that failed to load; a width above 0 shows that it was
    // decoded.
    const QString loaded = QStringLiteral(
        "Array.prototype.every.call(document.querySelectorAll('td[id^=AlbumCell] img'),"
        "function(i){return i.complete && i.naturalWidth > 0;})");
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.wbFriends->evaluate(loaded).value_or(false).toBool(); }, kLimitMs));
}

// The tiles of a multicolour theme are painted in the theme's own colours,
// and the grid's waiting label is its own.
TEST_F(FriendsGridTest, VividTilesShowThePaletteColours)
{
    // The theme is set before the grid is made, so that both the control and the tiles are drawn
    // with it.
    OptionCache.sTheme = QStringLiteral("Vivid");
    OptionCache.blnChessBoard = false;
    OptionCache.SFontColor = QStringLiteral("#FFFFFF");
    ctlFriendsGrid &g = grid();
    EXPECT_EQ(g.lblPlsWait->text(), QStringLiteral("Please wait..."));
    EXPECT_EQ(g.lblPlsWait->font().family(), QStringLiteral("Carlito"));
    EXPECT_DOUBLE_EQ(g.lblPlsWait->font().pointSizeF(), 14.25);

    control->btnFriendsPages_Click();
    // The loop below reads three tiles of the first row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tilesOnGrid(g) >= 3; }, kLimitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return g.wbFriends
            ->evaluate(QStringLiteral("Array.prototype.every.call(document.images,function(i){return i.complete;})"))
            .value_or(false)
            .toBool();
    }, kLimitMs));
    QTest::qWait(300); // the last pictures reach the screen a frame later

    // Each tile's table fills its cell with its colour; its top left corner
    // holds neither the picture nor the name.
    const QImage shown = g.wbFriends->view()->grab().toImage();
    // The first three colours of the theme, in tile order from the left.
    const QColor palette[] = {QColor(243, 110, 33), QColor(0, 114, 187), QColor(0, 166, 80)};
    for (int tile = 0; tile < 3; ++tile) {
        // Takes a point three pixels inside the tile's table, clear of its edge. Row and cell are
        // counted from 0.
        const QVariantList corner
            = g.wbFriends
                  ->evaluate(QStringLiteral("(function(){var t=document.getElementById('Row_0').cells[%1]"
                                            ".querySelector('table').getBoundingClientRect();"
                                            "return [t.left+3,t.top+3];})()")
                                 .arg(tile))
                  .value_or(QVariant())
                  .toList();
        // An empty result would put the point at no valid place, so the test stops before reading
        // a pixel.
        ASSERT_EQ(corner.size(), 2) << tile;
        // The page's coordinates are used directly as image pixels, which fits a zoom and a pixel
        // ratio of one.
        const QColor seen = shown.pixelColor(int(corner.at(0).toDouble()), int(corner.at(1).toDouble()));
        // Compared with a tolerance, as a colour read from a rendered image may differ slightly
        // from the one asked for.
        EXPECT_TRUE(testsupport::near(seen, palette[tile]))
            << "tile " << tile << " shows " << seen.name().toStdString() << ", wants "
            << palette[tile].name().toStdString();
    }
}

} // namespace
