// The hidden host window: its load (the start-up refresh, the colour texts,
// the palettes and their shuffle), the tray icon and its menu, and the
// Internet check against the fake Graph.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QMovie>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTimer>

#include "FakeFacebookClient.h"
#include "ShellWorld.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "shell/CollagePalettes.h"
#include "support/EndProgramCatcher.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/fake_services/FakeServicesTest.h"
#include "support/fake_services/GraphRoutes.h"

using Check = FacebookClient::AccountCheck;
using platform::tw;

namespace {

// The six tables hold the colours in the order in which the load fills them, before the shuffle.
// Each has eight different texts, and the tests below count on that: eight possible leaders, and
// seven draws for each shuffle.
const QStringList Classic = {"&H00E2A11B&", "&H001793DE&", "&H00B871E6&", "&H0032B296&", "&H005E156E&",
    "&H00B95958&", "&H00344DD5&", "&H00884803&"};
const QStringList Pastel = {"&H00C1DDB4&", "&H00C2EFE6&", "&H00FAE1AB&", "&H00ECCDAD&", "&H00D8B9DE&",
    "&H00D9C2F8&", "&H00A8BEFB&", "&H00B9E4FF&"};
const QStringList Cool = {"&H00AA5F63&", "&H00BD7A57&", "&H00D19543&", "&H00E6B012&", "&H007BB944&",
    "&H0079C887&", "&H0075D9BB&", "&H0070EAEB&"};
const QStringList Warm = {"&H00AA638D&", "&H00AB6EDA&", "&H006D70F2&", "&H005270F3&", "&H005A95F7&",
    "&H0063BBFC&", "&H0069DFFF&", "&H006CF5FF&"};
const QStringList Earth = {"&H008A9358&", "&H006F68B8&", "&H0096818D&", "&H00A38ECA&", "&H0089A9B9&",
    "&H00B49F87&", "&H00885F69&", "&H0065B4E4&"};
const QStringList Vivid = {"&H00216FF3&", "&H00BC7200&", "&H0050A600&", "&H008C0BD7&", "&H00E3A000&",
    "&H002FD7BF&", "&H0000DDFF&", "&H003A1AED&"};

TEST(ArrayShuffle, EachPlaceFromTheLastDownToTheSecondTradesWithOneDrawnUpToItself)
{
    // Each pair is the range one draw was asked for. The source answers with the lowest place,
    // always 0, so a b c d turns into d b c a, then c b d a, then b c d a: the first entry ends up
    // last and the others move up by one.
    QList<QPair<qint32, qint32>> draws;
    ProgramRandom::setSource([&](qint32 lowest, qint32 highest) {
        draws.append({lowest, highest});
        return lowest;
    });
    QStringList list = {"a", "b", "c", "d"};
    ProgramRandom::ArrayShuffle(list);
    // The source refers to a local list, so it is taken out before that list goes out of scope and
    // a later draw could still call it.
    ProgramRandom::setSource({});
    EXPECT_EQ(draws, (QList<QPair<qint32, qint32>> {{0, 3}, {0, 2}, {0, 1}}));
    EXPECT_EQ(list, QStringList({"b", "c", "d", "a"}));
}

TEST(ArrayShuffle, ListsOfNoneOrOneAreLeftAsTheyAre)
{
    // The counter shows that a list without a second place asks for no draw. An empty list would
    // otherwise ask for a range that ends below its start.
    int draws = 0;
    ProgramRandom::setSource([&](qint32 lowest, qint32) {
        ++draws;
        return lowest;
    });
    QStringList none;
    QStringList one = {"x"};
    ProgramRandom::ArrayShuffle(none);
    ProgramRandom::ArrayShuffle(one);
    ProgramRandom::setSource({});
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(one, QStringList({"x"}));
}

TEST(ArrayShuffle, TheSameSeedGivesTheSameOrderAndEveryOrderIsAPermutation)
{
    QStringList first = Classic;
    QStringList second = Classic;
    // Seeding again before the second shuffle starts the same run of draws over. Without it the
    // second list would go on from where the first one stopped.
    ProgramRandom::seed(7);
    ProgramRandom::ArrayShuffle(first);
    ProgramRandom::seed(7);
    ProgramRandom::ArrayShuffle(second);
    EXPECT_EQ(first, second);
    // Comparing sorted copies shows that the shuffle only moves entries: a colour that was lost or
    // doubled would make the two lists differ.
    QStringList sorted = first;
    sorted.sort();
    QStringList expected = Classic;
    expected.sort();
    EXPECT_EQ(sorted, expected);
    // Over many shuffles every colour reaches the first place.
    QSet<QString> leaders;
    // The draws go on from the seed above, so the outcome is the same on each run. Every round
    // starts from the unshuffled table, which makes the first place depend on that round's draws
    // alone.
    for (int i = 0; i < 200; ++i) {
        QStringList list = Classic;
        ProgramRandom::ArrayShuffle(list);
        leaders.insert(list.first());
    }
    EXPECT_EQ(leaders.size(), 8);
}

// Gives each test a host window that talks to a fake server, a recording Facebook client and
// recorded message boxes. The host window reads its surroundings from global variables, so SetUp
// fills these first, and a test changes what it needs before its first call of
// frmLoad::instance(), which runs the load.
class HostWindowTest : public testsupport::FakeServicesTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        FakeServicesTest::SetUp();
        strAppTitle = QStringLiteral("Ravo Lumora Deru - Vare - Orvanto");
        testsupport::ProgramGlobals::useHome(home);
        setConnection();
        ASSERT_NE(objConnection, nullptr);
        // The global holds a bare pointer into the fixture, so the client may not be used once the
        // test is over.
        objFacebook = &fb;
        windows.install();
        // Calls before the host window's first use are none of these tests' business.
        byteConnectionChecked = 1;
    }

    void TearDown() override
    {
        // Answers still on their way must not reach the next test.
        shelltest::endServerTalk(server);
        // This comes after the server talk has ended, so that a late answer cannot write into
        // state that has just been reset.
        shelltest::resetProgramState();
    }

    // Call it before the host window is first used, because the load is what reads the option. A
    // failed ASSERT leaves only this helper, and the test itself runs on.
    void setStartupRefresh(bool on)
    {
        ASSERT_TRUE(objConnection->execute(QStringLiteral("UPDATE tblOption SET StartupBool = ?"), {on}));
    }

    FakeFacebookClient fb;
    // The window recorder writes into the client's own list, so messages and client calls can be
    // compared as one sequence. It must be declared after fb, since members are initialised in the
    // order of their declaration.
    shelltest::RecordingWindows windows {fb.calls};
};

TEST_F(HostWindowTest, ItStandsOffTheScreenDisabledAndOutOfTheTaskBar)
{
    frmLoad &host = frmLoad::instance();
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(host.size(), QSize(tw(frmLoad::kWidth), tw(frmLoad::kHeight)));
    EXPECT_EQ(host.x(), tw(-17000));
    EXPECT_TRUE(host.isVisible());
    EXPECT_FALSE(host.isEnabled());
    EXPECT_TRUE(host.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(host.Icon().isNull());
    EXPECT_EQ(host.Picture1->pixmap().size(), QSize(64, 64));
    ASSERT_NE(host.picLoading->movie(), nullptr);
    EXPECT_TRUE(host.picLoading->movie()->isValid());
    EXPECT_GT(host.picLoading->movie()->frameCount(), 1);
    // The load leaves the timer stopped. It is CheckInternetConnection that sets it running, as
    // the tests of the Internet check show.
    EXPECT_FALSE(host.Timer1->isActive());
    EXPECT_EQ(host.Timer1->interval(), 5000);
    // The numbered pictures the album browser and the album viewer borrow.
    for (int number : {1, 2, 3, 6, 7, 8})
        EXPECT_EQ(host.imgDetails1(number).size(), QSize(20, 20)) << number;
    for (int number : {1, 2, 5, 6, 7})
        EXPECT_EQ(host.imgBottomBar1(number).size(), QSize(20, 20)) << number;
    // The numbers have gaps. Asking for one without a picture gives a null pixmap and no error.
    EXPECT_TRUE(host.imgDetails1(4).isNull());
    // Only the offscreen desktop has no notification area; the program carries on without one.
    EXPECT_EQ(host.ctTray1->isVisible(), QSystemTrayIcon::isSystemTrayAvailable());
}

TEST_F(HostWindowTest, ItsLoadSetsTheColourTextsAndFillsEachPaletteThenShufflesIt)
{
    // The globals start with values the load must replace: an empty colour text here, an index of
    // 5 that has to become 0, and a current image of 3 that has to become -1.
    strBtnBackColor.clear();
    intCollageColorIndex = 5;
    struct Collage : HostCollage {
        void CurrentImage(qint32 index) override { current = index; }
        void GetLocalPhotos(QFileDialog &) override { }
        qint32 current = 3;
    } collage;
    // The collage part is installed before the host window is first used, because the load itself
    // calls CurrentImage on it.
    HostCollage::install(&collage);
    // Each draw picks the place itself: the shuffle then keeps the table's order.
    ProgramRandom::setSource([](qint32, qint32 highest) { return highest; });
    frmLoad::instance();

    EXPECT_EQ(strBtnBackColor, QStringLiteral("16777215"));
    EXPECT_EQ(strBtnBackColorTo, QStringLiteral("16777215"));
    EXPECT_EQ(strBtnMaskColor, QStringLiteral("16777215"));
    EXPECT_EQ(intCollageColorIndex, 0);
    EXPECT_EQ(collage.current, -1);
    EXPECT_EQ(CollagePalettes.strClassicColors, Classic);
    EXPECT_EQ(CollagePalettes.strPastelColors, Pastel);
    EXPECT_EQ(CollagePalettes.strCoolColors, Cool);
    EXPECT_EQ(CollagePalettes.strWarmColors, Warm);
    EXPECT_EQ(CollagePalettes.strEarthColors, Earth);
    EXPECT_EQ(CollagePalettes.strVividColors, Vivid);
    // The lookup gives the address of the live list and not a copy, and it minds capitals: "Earth"
    // finds the list, "earth" gives a null pointer that a caller has to check for.
    EXPECT_EQ(CollagePalettes.byTheme(QStringLiteral("Earth")), &CollagePalettes.strEarthColors);
    EXPECT_EQ(CollagePalettes.byTheme(QStringLiteral("earth")), nullptr);
}

TEST_F(HostWindowTest, EachPaletteIsShuffledRightAfterItIsFilled)
{
    int draws = 0;
    ProgramRandom::setSource([&](qint32 lowest, qint32) {
        ++draws;
        return lowest;
    });
    frmLoad::instance();
    // Six palettes of eight colours take seven draws each, 42 in all. A palette shuffled while
    // still empty would take none, so the count shows that filling comes before shuffling.
    EXPECT_EQ(draws, 6 * 7);
    // With 0 drawn each time, a shuffle moves the first entry to the end, as in the a b c d
    // example above. The expected list is therefore the table turned by one place.
    QStringList rotated = Warm;
    rotated.append(rotated.takeFirst());
    EXPECT_EQ(CollagePalettes.strWarmColors, rotated);
}

// The start-up refresh of the host window's load: only online, with an
// account that passes the check, and with StartupBool on.
struct RefreshCase {
    const char *name;
    bool online;
    Check check;
    bool startupBool;
    // The client calls expected, in order. The list gets shorter the earlier one of the conditions
    // stops the load.
    QStringList calls;
    // GoogleTest finds this function by its name and prints the case's name in a failure message,
    // where it would otherwise print the raw bytes of the struct.
    friend void PrintTo(const RefreshCase &c, std::ostream *os) { *os << c.name; }
};

class HostRefreshTest : public HostWindowTest, public ::testing::WithParamInterface<RefreshCase> { };

TEST_P(HostRefreshTest, RunsOnlyWhenAskedForAndReplacesTheStoredListsOnceTheNewOnesArrive)
{
    const RefreshCase &c = GetParam();
    blnOnline = c.online;
    fb.check = c.check;
    setStartupRefresh(c.startupBool);
    // Both globals get values that the refresh changes, to "Friends" and false. In the cases
    // without a refresh the filter must still read "123" at the end.
    strOwnerFilter = QStringLiteral("123");
    blnPromptCancel = true;
    // Two rows are stored beforehand, so the count of 2 taken during the refresh shows that the
    // old lists are still there while the new ones are fetched.
    ASSERT_TRUE(objConnection->execute(QStringLiteral(
        "INSERT INTO tblFacebook (strFaceBookID, strAccessToken) VALUES ('1', 'token'), ('2', '')")));
    QStringList seen;
    // This runs inside the client's refresh, while frmLoad::instance() has not yet returned. Only
    // here can the progress window be looked at, since it is unloaded again by the time the load
    // is over.
    fb.onRefresh = [&] {
        frmProgressBar &progress = frmProgressBar::instance();
        seen << progress.lblPbrCaption->text() << frmProgressBar::ProgressBarCaption()
             << QStringLiteral("%1..%2:%3")
                    .arg(progress.pbr1->MinValue())
                    .arg(progress.pbr1->MaxValue())
                    .arg(progress.pbr1->Value());
        EXPECT_EQ(fb.caller, static_cast<ProgressHost *>(&progress));
        EXPECT_TRUE(progress.isVisible());
        // Nothing stored was deleted before the new lists came.
        const platform::RecordSet rows
            = objConnection->query(QStringLiteral("SELECT COUNT(*) FROM tblFacebook"));
        seen << rows.rows().first().first().toString();
    };
    frmLoad::instance();

    EXPECT_EQ(fb.calls, c.calls);
    if (c.calls.contains(QStringLiteral("refresh"))) {
        ASSERT_EQ(fb.refreshCalls.size(), 1);
        EXPECT_FALSE(fb.refreshCalls.first().async);
        EXPECT_TRUE(fb.refreshCalls.first().replaceStored);
        EXPECT_EQ(seen,
            QStringList({"Updating Friends/Pages...", "Updating Friends/Pages - Please do be patient.",
                "0..100:5", "2"}));
        EXPECT_FALSE(frmProgressBar::isLoaded());
        EXPECT_EQ(strOwnerFilter, QStringLiteral("Friends"));
        EXPECT_FALSE(blnPromptCancel);
    } else {
        EXPECT_EQ(strOwnerFilter, QStringLiteral("123"));
    }
}

// The cases show the order of the conditions. Offline stops before the account check; a refused or
// missing account stops right after it; with the option off, the busy notice is still closed but
// no refresh follows. The names become part of the test names, so they may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Shell, HostRefreshTest,
    ::testing::Values(RefreshCase {"OnlineValidAccountAskedFor", true, Check::Granted, true,
                          {"check", "closeBusy", "refresh"}},
        RefreshCase {"NotAskedFor", true, Check::Granted, false, {"check", "closeBusy"}},
        RefreshCase {"AccountRefused", true, Check::Refused, true, {"check"}},
        RefreshCase {"NoAccount", true, Check::NoAccount, true, {"check"}},
        RefreshCase {"Offline", false, Check::Granted, true, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Tray -------------------------------------------------------------------------------

TEST_F(HostWindowTest, TheTrayMenuHasItsThreeItemsInTheProgramsLook)
{
    frmLoad &host = frmLoad::instance();
    // The extra item shows that building the menu empties it first. If it only added items, the
    // count below would be 4, and opening the menu again and again would make it longer each time.
    host.mnuSystrayMenu->AddItem(QStringLiteral("left over"));
    host.BuildTrayMenu();
    platform::ctDropMenu &menu = *host.mnuSystrayMenu;
    ASSERT_EQ(menu.ItemCount(), 3);
    EXPECT_EQ(menu.ItemText(1), QStringLiteral(" Launch Deru Page"));
    EXPECT_EQ(menu.ItemText(2), QStringLiteral(" Use Local Photos"));
    EXPECT_EQ(menu.ItemText(3), QStringLiteral(" Exit Program"));
    // The data of an item is the number that the item-click handler acts on: 1 launches, 2 takes
    // local photos and 3 exits. Texts and numbers have to be changed together.
    EXPECT_EQ(menu.ItemData(1), 1);
    EXPECT_EQ(menu.ItemData(2), 2);
    EXPECT_EQ(menu.ItemData(3), 3);
    EXPECT_EQ(menu.font().family(), platform::Fonts::family(QStringLiteral("Calibri")));
    EXPECT_EQ(menu.font().pointSizeF(), 10);
    EXPECT_EQ(menu.ForeColor(), platform::Colors::rgb(0, 21, 110));
    EXPECT_EQ(menu.HighlightBackColor(), platform::Colors::rgb(233, 238, 238));
    EXPECT_EQ(menu.BorderColor(), platform::Colors::rgb(197, 197, 197));
}

TEST_F(HostWindowTest, OnlyARightClickWhileNothingHoldsTheInterfacePopsTheMenuUp)
{
    frmLoad &host = frmLoad::instance();
    // Button 1 is the left one and 2 the right. The menu is filled only when it is about to pop
    // up, so a count of 0 tells that the click was turned away.
    host.ctTray1_Click(1);
    EXPECT_EQ(host.mnuSystrayMenu->ItemCount(), 0);
    blnModalDialog = true;
    host.ctTray1_Click(2);
    EXPECT_EQ(host.mnuSystrayMenu->ItemCount(), 0);
    blnModalDialog = false;
    blnBusy = true;
    host.ctTray1_Click(2);
    EXPECT_EQ(host.mnuSystrayMenu->ItemCount(), 0);
    blnBusy = false;

    bool shown = false;
    // The click handler does not return while the menu is open, so the timer has to be started
    // before the call. It fires from within the open menu, notes that it is visible and closes it;
    // without that the call below would wait for a user.
    QTimer::singleShot(100, [&] {
        shown = host.mnuSystrayMenu->isVisible();
        host.mnuSystrayMenu->close();
    });
    host.ctTray1_Click(2);
    EXPECT_TRUE(shown);
    EXPECT_EQ(host.mnuSystrayMenu->ItemCount(), 3);
}

TEST_F(HostWindowTest, LaunchAndTheDoubleClickRestoreAMinimisedMainWindow)
{
    frmLoad &host = frmLoad::instance();
    frmMain &main = frmMain::instance();
    ASSERT_FALSE(main.loadError());
    // The first round goes through the menu item and the second through the double click. Clearing
    // the calls in each round lets the same expectation hold for both: the busy notice goes up and
    // is closed again.
    for (int road = 0; road < 2; ++road) {
        main.showMinimized();
        fb.calls.clear();
        if (road == 0) {
            host.BuildTrayMenu();
            host.mnuSystrayMenu_ItemClick(1);
        } else {
            host.ctTray1_DblClick();
        }
        EXPECT_FALSE(main.isMinimized()) << road;
        EXPECT_TRUE(main.isVisible()) << road;
        EXPECT_EQ(fb.calls, QStringList({"busy:Busy", "closeBusy"})) << road;
    }
    // Not while a long operation holds the interface.
    main.showMinimized();
    blnBusy = true;
    host.ctTray1_DblClick();
    EXPECT_TRUE(main.isMinimized());
}

TEST_F(HostWindowTest, LaunchLoadsTheMainWindowWhenItIsNotLoaded)
{
    frmLoad &host = frmLoad::instance();
    ASSERT_FALSE(frmMain::isLoaded());
    host.BuildTrayMenu();
    host.mnuSystrayMenu_ItemClick(1);
    // The static question comes first on purpose. instance() would create the window itself, so
    // asking it first would hide a launch that loaded nothing.
    ASSERT_TRUE(frmMain::isLoaded());
    EXPECT_TRUE(frmMain::instance().IsLoaded());
    EXPECT_TRUE(frmMain::instance().isVisible());
}

TEST_F(HostWindowTest, ExitProgramAsksAndOnYesEndsAtOnceLeavingTheGeneratedFiles)
{
    frmLoad &host = frmLoad::instance();
    host.BuildTrayMenu();
    fb.calls.clear();
    QFile page(strDataPath + QStringLiteral("HTMLText/album.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    windows.answer = IDNO;
    host.mnuSystrayMenu_ItemClick(3);
    ASSERT_EQ(windows.texts.size(), 1);
    EXPECT_EQ(windows.texts.first(),
        QStringLiteral("Don't you want to continue to Dance with Photos? Sure you want to Exit? "));
    EXPECT_EQ(windows.titles.first(), strAppTitle);
    EXPECT_EQ(fb.calls, QStringList({"message:999:36"}));

    windows.answer = IDYES;
    // While this object lives, ending the program throws ProgramEnded instead of stopping the test
    // run, so the file can still be checked afterwards.
    testsupport::EndProgramCatcher ending;
    EXPECT_THROW(host.mnuSystrayMenu_ItemClick(3), testsupport::ProgramEnded);
    EXPECT_TRUE(QFile::exists(page.fileName()));
}

TEST_F(HostWindowTest, UseLocalPhotosHandsTheMainWindowsFileDialogToTheCollagePart)
{
    frmLoad &host = frmLoad::instance();
    frmMain &main = frmMain::instance();
    host.BuildTrayMenu();
    // Without a collage part the item does nothing.
    host.mnuSystrayMenu_ItemClick(2);
    struct Collage : HostCollage {
        void CurrentImage(qint32) override { }
        void GetLocalPhotos(QFileDialog &dialog) override { asked = &dialog; }
        QFileDialog *asked = nullptr;
    } collage;
    HostCollage::install(&collage);
    host.mnuSystrayMenu_ItemClick(2);
    EXPECT_EQ(collage.asked, main.CommonDialog1);
    // Cleared so that the next check can be met only by LocalKalido itself and not by what the
    // menu item left behind.
    collage.asked = nullptr;
    main.LocalKalido();
    EXPECT_EQ(collage.asked, main.CommonDialog1);
}

// ---- Internet check ---------------------------------------------------------------------

TEST_F(HostWindowTest, TheInternetCheckFollowsTheServiceAndShowsEachChangeOnce)
{
    frmLoad &host = frmLoad::instance();
    frmMain &main = frmMain::instance();
    // The check passes over a main window that is not loaded, so the window has to be there before
    // the first one.
    ASSERT_TRUE(main.IsLoaded());
    main.show();
    // Counts the probes sent so far, because the server waits for a total and not for one more
    // request. Waiting for the answer as well makes each step start with blnOnline settled, so
    // that it shows in the next check.
    int probes = 0;
    // A check, then the answer of the probe it sent.
    auto check = [&] {
        host.CheckInternetConnection();
        ++probes;
        EXPECT_TRUE(server.waitForRequests(probes, 5000));
        shelltest::waitForPendingRequests();
    };

    // The first check shows the state whatever it is.
    check();
    EXPECT_TRUE(main.btnInternet.Enabled());
    EXPECT_TRUE(main.picToolTip->isVisible());
    EXPECT_EQ(main.lblTooltip->text(), QStringLiteral("Internet On"));
    EXPECT_EQ(main.lblTooltip->palette().color(QPalette::WindowText), QColor(0x3B, 0x59, 0x99));
    EXPECT_EQ(host.strInternetState(), QStringLiteral("CONNECTED"));
    EXPECT_TRUE(host.Timer1->isActive());
    EXPECT_EQ(host.Timer1->interval(), 5000);

    // The same state again leaves the box as the user left it.
    main.picToolTip->hide();
    check();
    EXPECT_FALSE(main.picToolTip->isVisible());

    // The service goes away: the check that sends the probe still shows the
    // earlier answer, the next one shows the change.
    testsupport::setGraphProbe(server, testsupport::GraphProbe::Refuse);
    check();
    EXPECT_FALSE(blnOnline);
    EXPECT_FALSE(main.picToolTip->isVisible());
    check();
    // The second check after the change works with the answer to the first one's probe. The button
    // and the status box follow together, and a further check in the same state leaves the hidden
    // box hidden.
    EXPECT_FALSE(main.btnInternet.Enabled());
    EXPECT_TRUE(main.picToolTip->isVisible());
    EXPECT_EQ(main.lblTooltip->text(), QStringLiteral("Internet Off"));
    main.picToolTip->hide();
    check();
    EXPECT_FALSE(main.picToolTip->isVisible());

    // And back.
    testsupport::setGraphProbe(server, testsupport::GraphProbe::Online);
    // The way back has the same delay of one check: the first brings the answer into blnOnline,
    // the second puts it on the screen.
    check();
    EXPECT_TRUE(blnOnline);
    check();
    EXPECT_TRUE(main.btnInternet.Enabled());
    EXPECT_TRUE(main.picToolTip->isVisible());
    EXPECT_EQ(main.lblTooltip->text(), QStringLiteral("Internet On"));
}

TEST_F(HostWindowTest, TheCheckLeavesAMainWindowThatIsNotLoadedAlone)
{
    frmLoad &host = frmLoad::instance();
    host.CheckInternetConnection();
    EXPECT_FALSE(frmMain::isLoaded());
    // The state text stays empty because nothing has been shown, but the timer is started all the
    // same, so the checking goes on until there is a main window to show it in.
    EXPECT_TRUE(host.strInternetState().isEmpty());
    EXPECT_TRUE(host.Timer1->isActive());
}

} // namespace
