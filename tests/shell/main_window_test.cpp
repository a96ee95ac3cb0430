// The main window: its layout and work-area fit, the options it caches,
// what it hands the album browser and the Facebook client, the user-name
// bar, the title-bar commands, and the two ways out (exit and sign-out).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTest>
#include <QUrl>

#include "FakeFacebookClient.h"
#include "ShellWorld.h"
#include "foundation/ErrorLog.h"
#include "foundation/ModalDialog.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "platform/WindowSystem.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctImage.h"
#include "shell/frmFeaturesNew.h"
#include "shell/frmSettings.h"
#include "platform/DefaultInstance.h"
#include "support/EndProgramCatcher.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/TestHome.h"

using platform::tw;
using testsupport::ProgramEnded;

namespace {

// The album browser, recorded member by member.
class FakeAlbumBrowser : public AlbumBrowserControl {
public:
    // The widget belongs to the parent it is given, so it goes away with the main window and
    // m_widget must not be used after that. It starts hidden, which lets a test see that the main
    // window is what shows it.
    explicit FakeAlbumBrowser(QWidget *parent) : m_widget(new QWidget(parent)) { m_widget->hide(); }

    QWidget *widget() override { return m_widget; }
    void SetParent(QWidget *host) override
    {
        calls << QStringLiteral("SetParent");
        parent = host;
    }
    // Answers false until UserControlInitialize has run, so the main window initialises a fresh
    // browser. A test can set the flag beforehand to see that an initialised one is left as it is.
    bool IsInitialized() override { return initialised; }
    void UserControlInitialize() override
    {
        calls << QStringLiteral("UserControlInitialize");
        initialised = true;
    }
    void SetZoom() override { calls << QStringLiteral("SetZoom"); }
    void oFacebook(FacebookClient *client) override
    {
        calls << QStringLiteral("oFacebook");
        facebook = client;
    }
    void UserControlTerminate() override { calls << QStringLiteral("UserControlTerminate"); }
    void CallCboAlbumOwnerChange(const QString &owner) override { calls << QStringLiteral("owner:") + owner; }
    // A bool is written as 0 or 1, so the entries read "enable:0" and "enable:1". The wider
    // EnableDisable has a prefix of its own, to keep the two apart in the list.
    void EnableDisableControls(bool enable) override { calls << QStringLiteral("enable:%1").arg(enable); }
    void EnableDisable(bool enable) override { calls << QStringLiteral("enableAll:%1").arg(enable); }
    // The null pointer lets a test see that the main window passes on the browser's own answer, so
    // users of its ProgressBar() must be ready for none.
    platform::ctMeter *ProgressBar() override { return nullptr; }

    QStringList calls;
    QWidget *parent = nullptr;
    FacebookClient *facebook = nullptr;
    bool initialised = false;

private:
    QWidget *m_widget;
};

// Builds a main window over a real database in the test home, with the Facebook client, the
// message boxes and the opening of addresses replaced by recorders. SetUp fills the globals but
// does not load the window. A test first stores its options, account or album browser, and then
// calls load().
class MainWindowTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        strAppTitle = QStringLiteral("Ravo Lumora Deru - Vare - Orvanto");
        testsupport::ProgramGlobals::useHome(home);
        setConnection();
        ASSERT_NE(objConnection, nullptr);
        objFacebook = &fb;
        windows.install();
        // The address is only noted, and the answer true stands for a successful opening. The
        // handler captures the fixture, so TearDown gives the former one back.
        m_previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }

    void TearDown() override
    {
        platform::Shell::setOpenHandler(m_previousOpen);
        shelltest::resetProgramState();
    }

    // The first call creates the window and runs its load, so whatever the load should see has to
    // be set before it. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    frmMain &load()
    {
        frmMain &main = frmMain::instance();
        EXPECT_FALSE(main.loadError()) << main.loadError().description.toStdString();
        return main;
    }

    // Stops the helper, but not the test, when a statement fails. Later expectations may then fail
    // only because of that.
    void execute(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(objConnection->execute(sql, params));
    }

    // Also after a sign-out, which closes the program's connection before it ends.
    qint64 count(const QString &table)
    {
        // Keeps a database opened here alive until the query is done, since db is only a bare
        // pointer to it. While the program's own connection is open, that one is used and this
        // stays empty.
        std::unique_ptr<platform::Database> own;
        platform::Database *db = objConnection;
        if (!db) {
            own = platform::Database::open(strDataPath + QStringLiteral("Data/LumoraHome.db"));
            db = own.get();
        }
        // SQL cannot bind a table name as a parameter, so it is joined to the text. Pass only
        // fixed names, as the tests here do.
        const platform::RecordSet rs = db->query(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        return rs.rows().first().first().toLongLong();
    }

    // The generated files of the exit list, one of them with the capitals an export gives it.
    QStringList writeGeneratedFiles()
    {
        // The order matters to the clean-up test, which removes entries 0 and 3, the album page
        // and memoryDB.xml. The tests also count on there being seven files, so a change to the
        // exit list has to be made here and in those numbers.
        QStringList files = {strDataPath + "HTMLText/album.html", strResourcePath + "refresh.html",
            strResourcePath + "galleryDB.xml", strResourcePath + "memoryDB.xml",
            strResourcePath + "JigsawDB.xml", strResourcePath + "SlidingDB.xml",
            strResourcePath + "index.html"};
        for (const QString &path : files) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
            file.write("x");
        }
        return files;
    }

    static int existing(const QStringList &files)
    {
        return int(
            std::count_if(files.cbegin(), files.cend(), [](const QString &f) { return QFile::exists(f); }));
    }

    // The window system grants activation some time after it is asked, hence the wait of up to two
    // seconds. Loading alone does not activate the window, so tests of what happens at activation
    // go through here.
    bool activate(frmMain &main)
    {
        main.show();
        main.activateWindow();
        return QTest::qWaitForWindowActive(&main, 2000);
    }

    FakeFacebookClient fb;
    shelltest::RecordingWindows windows {fb.calls};
    QStringList opened;

private:
    platform::Shell::OpenHandler m_previousOpen;
};

// ---- Work area --------------------------------------------------------------------------

// Panels anywhere on the screen, as the desktop reports its work area.
TEST_F(MainWindowTest, ItFillsTheWorkAreaLeftByPanelsOnAnyEdgesAndADoubleClickFitsItAgain)
{
    struct Desktop {
        const char *name;
        QRect workArea;
    };
    const Desktop desktops[] = {
        {"a panel at the bottom", {0, 0, 1280, 984}},
        {"panels at the top and the bottom", {0, 28, 1280, 952}},
        {"panels at the left and the right", {48, 0, 1184, 1024}},
        {"panels on all four edges", {40, 24, 1200, 960}},
        {"an auto-hidden panel", {0, 0, 1280, 1024}},
    };
    QRect area = desktops[0].workArea;
    // The source refers to the local variable, so giving area a new value is enough to change the
    // desktop. Nothing tells the window about it: it fits itself again only at the double click.
    frmMain::setWorkAreaSource([&area](const QScreen *) { return area; });
    frmMain &main = load();
    EXPECT_EQ(main.geometry(), area) << "at load";
    for (const Desktop &desktop : desktops) {
        SCOPED_TRACE(desktop.name);
        area = desktop.workArea;
        QTest::mouseDClick(main.fraTitleBar, Qt::LeftButton, {}, QPoint(400, 20));
        EXPECT_EQ(main.geometry(), area);
    }
    // An empty source brings back the screen's own work area. It also has to happen before area
    // goes out of scope, as the source refers to it.
    frmMain::setWorkAreaSource({});
    QTest::mouseDClick(main.fraTitleBar, Qt::LeftButton, {}, QPoint(400, 20));
    EXPECT_EQ(main.geometry(), main.screen()->availableGeometry()) << "the desktop's own work area";
}

// ---- Layout and look -------------------------------------------------------------------

TEST_F(MainWindowTest, TheTitleBarButtonsStandFromTheRightEdgeLeftwardsAndTheBarsFollowTheSize)
{
    frmMain &main = load();
    main.resize(1000, 700);
    main.UpdateLayout();
    // Positions are worked out in twips, 15 to a pixel, so a width of 1000 pixels is 15000.
    const int width = 1000 * 15;
    EXPECT_EQ(main.fraTitleBar->geometry(), QRect(0, 0, 1000, tw(930)));

    // Each button stands 100 twips left of the one before it.
    int expectedLeft = width;
    for (const platform::ZephButton *button : {&main.btnExit, &main.btnMinimize, &main.btnSignOut,
             &main.btnSearchSetting, &main.btnHelp, &main.btnMoreInfo}) {
        QWidget *w = button->widget();
        ASSERT_NE(w, nullptr);
        // The Exit button is 27 pixels wide, which is 405 twips: 15000 - 405 - 100 = 14495 gives
        // pixel 966. The next button starts from 966 * 15 = 14490 and comes to 13985, pixel 932.
        expectedLeft = expectedLeft - w->width() * 15 - 100;
        EXPECT_EQ(w->x(), tw(expectedLeft)) << w->objectName().toStdString();
        // Goes on from the pixel the button really stands on and not from the exact twips. The
        // layout does the same, and keeping the fractions instead could put a later button one
        // pixel off.
        expectedLeft = w->x() * 15;
        EXPECT_EQ(w->size(), QSize(tw(405), tw(405)));
    }
    EXPECT_EQ(main.imgSep[0]->x(), tw(main.btnMinimize.widget()->x() * 15 - 275));

    const int top = tw(930);
    const int bottomBarTop = 700 - main.fraBottomBar->height();
    EXPECT_EQ(main.fraBottomBar->geometry(), QRect(0, bottomBarTop, 1000, main.fraBottomBar->height()));
    EXPECT_EQ(main.fraLeftBorder->geometry().top(), top);
    // QRect::bottom() and right() name the last pixel inside the rectangle. An edge that touches
    // the bottom bar is therefore one less than the bar's top, and the right edge of a window 1000
    // wide is 999.
    EXPECT_EQ(main.fraLeftBorder->geometry().bottom(), bottomBarTop - 1);
    EXPECT_EQ(main.fraRightBorder->geometry().right(), 999);
    EXPECT_EQ(main.picToolTip->geometry().bottom(), bottomBarTop - 1);
    EXPECT_EQ(main.picToolTip->x(), tw(width - main.picToolTip->width() * 15 - 165));
    QWidget *internet = main.btnInternet.widget();
    EXPECT_EQ(internet->x(), tw(width - internet->width() * 15 - 165));
    EXPECT_EQ(main.wbUser->x(), tw(internet->x() * 15 - (main.wbUser->width() * 15 + 150)));
    EXPECT_EQ(main.wbUser->size(), QSize(tw(4935), tw(240)));
    const int messageMiddle = main.fraBottomBarMsg->geometry().center().x();
    // Centring a width that does not divide evenly can land one pixel to either side, so a
    // difference of 1 is allowed.
    EXPECT_LE(std::abs(messageMiddle - 500), 1);
    EXPECT_EQ(main.lblHC->x(), tw(main.fraLeftBorder->width() * 15 + 90));
    EXPECT_EQ(main.lblHC->y(), tw(930 + 90));
    EXPECT_EQ(main.lblHC->width(), tw(width - (main.fraLeftBorder->width() * 15 + 245)));

    // A minimised window keeps its layout.
    const QRect exitBefore = main.btnExit.widget()->geometry();
    main.showMinimized();
    // The size is changed while the window is minimised, and UpdateLayout is called outright. Only
    // its own test for the minimised state can then keep the Exit button where it was.
    main.resize(600, 500);
    main.UpdateLayout();
    EXPECT_EQ(main.btnExit.widget()->geometry(), exitBefore);
}

TEST_F(MainWindowTest, ItsTextsButtonsAndTipsAreThoseOfTheWindow)
{
    frmMain &main = load();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Ravo Lumora Deru - Vare - Orvanto"));
    EXPECT_EQ(main.lblBottomMsg->text(), QStringLiteral("Ravo Lumora Deru - Vare - Orvanto"));
    EXPECT_TRUE(main.lblHC->text().startsWith(QStringLiteral("Ravo conveniently displays Photo Albums")));
    EXPECT_TRUE(main.lblHC->wordWrap());
    EXPECT_TRUE(main.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(main.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(main.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(main.lblTooltip->text(), QStringLiteral("Internet Status..."));
    EXPECT_FALSE(main.picToolTip->isVisible());

    const std::pair<const platform::ZephButton *, QString> tips[] = {
        {&main.btnLogo, "Like us on Facebook"},
        {&main.btnMinimize, "Minimize"},
        {&main.btnMoreInfo, "Snapshot of Features and Benefits"},
        {&main.btnExit, "Exit"},
        {&main.btnSearch, "Click here or hit Enter"},
        {&main.btnSignOut, "Log Out from Facebook"},
        {&main.btnSearchSetting, "Settings and More"},
        {&main.btnHelp, "Online Help"},
        {&main.btnHome, "Deru Page"},
    };
    for (const auto &[button, tip] : tips)
        EXPECT_EQ(button->ToolTip(), tip) << button->widget()->objectName().toStdString();

    // Hidden for the whole run, and there by name for the album browser.
    for (const char *name : {"btnHome", "btnClose", "btnSearch", "btnMaximize"}) {
        QWidget *button = main.findChild<QWidget *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // The window itself has not been shown, so isVisible() would be false for every child and
        // prove nothing. isHidden() tells whether this button was hidden by itself.
        EXPECT_TRUE(button->isHidden()) << name;
    }
    for (const char *name :
        {"btnExit", "btnSignOut", "btnMinimize", "btnSearchSetting", "btnMoreInfo", "btnHelp"})
        EXPECT_NE(main.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    // Asks whether the separator would be seen if the main window were shown, which gives an
    // answer although it is not on the screen yet.
    EXPECT_TRUE(main.imgSep[4]->isVisibleTo(&main));
    EXPECT_FALSE(main.imgSep[0]->isVisibleTo(&main));
    EXPECT_FALSE(main.imgSep[2]->isVisibleTo(&main));
    EXPECT_EQ(main.btnLogo.widget()->size(), QSize(tw(1170), tw(885)));
    EXPECT_EQ(main.btnExit.get("PicOnly").toBool(), true);
    EXPECT_EQ(main.btnHelp.get("MaskColor").toInt(), 65280);
    EXPECT_EQ(main.btnExit.get("BackColor").toInt(), 11700340);
}

TEST_F(MainWindowTest, WithoutAnAlbumBrowserTheMiddleStaysEmpty)
{
    frmMain &main = load();
    // No browser factory was installed, so the pointer stays null. The two calls after it must
    // cope with that and leave the window enabled.
    EXPECT_EQ(main.ctlFriendAlbum, nullptr);
    main.FRMMainEnableDisableControls(false);
    main.btnFilterClear_Click();
    EXPECT_TRUE(main.isEnabled());
}

// ---- Options and activation -------------------------------------------------------------

TEST_F(MainWindowTest, ItsLoadCachesTheOptionsAndTheFirstActivationTheUpdatePrompt)
{
    // The row is written before the window is loaded, because the load is what copies it into the
    // cache. Flags are stored as 0 for false and -1 for true, and a NULL text arrives as an empty
    // string.
    execute(QStringLiteral(
        "UPDATE tblOption SET blnSaveAHTMLCopy = -1, blnCustomizeKalido = -1, blnShareDropbox = -1, "
        "blnIncludeDBTheme = 0, strKLDefaultImageFile = NULL, strKLDefaultMusicFile = '/m.mp3', "
        "blnKLDefaultIncludeCaption = 0, blnIncludeMyPhoto = -1, blnIncludeAlbumInfo = 0, "
        "strKLDefaultCaption = 'Ann &amp; Bob', strKLDefaultCaption2 = '&lt;2&gt;', sTheme = '#800040', "
        "SFontColor = '#FFFFFF', blnChessBoard = -1, sChessColor1 = '#111111', sChessColor2 = '#222222', "
        "blnAlbumsUpdatePrompt = 0"));
    frmMain &main = load();
    EXPECT_TRUE(OptionCache.blnSaveAHTMLCopy);
    EXPECT_TRUE(OptionCache.blnCustomizeKalido);
    EXPECT_TRUE(OptionCache.blnShareDropbox);
    EXPECT_FALSE(OptionCache.blnIncludeDBTheme);
    EXPECT_EQ(OptionCache.strKLDefaultImageFile, QString());
    EXPECT_EQ(OptionCache.strKLDefaultMusicFile, QStringLiteral("/m.mp3"));
    EXPECT_FALSE(OptionCache.blnKLDefaultIncludeCaption);
    EXPECT_TRUE(OptionCache.blnIncludeMyPhoto);
    EXPECT_FALSE(OptionCache.blnIncludeAlbumInfo);
    // Titles are stored HTML-encoded and held as typed.
    EXPECT_EQ(OptionCache.strKLDefaultCaption, QStringLiteral("Ann & Bob"));
    EXPECT_EQ(OptionCache.strKLDefaultCaption2, QStringLiteral("<2>"));
    EXPECT_EQ(OptionCache.sTheme, QStringLiteral("#800040"));
    EXPECT_EQ(OptionCache.SFontColor, QStringLiteral("#FFFFFF"));
    EXPECT_TRUE(OptionCache.blnChessBoard);
    EXPECT_EQ(OptionCache.sChessColor1, QStringLiteral("#111111"));
    EXPECT_EQ(OptionCache.sChessColor2, QStringLiteral("#222222"));

    // The prompt is read at the first activation, from the row as it was at load.
    OptionCache.blnAlbumsUpdatePrompt = true;
    // Three values are kept apart here: the cache says true, the table now says -1, and only the
    // row read during the load said 0. The false expected after the activation can therefore have
    // come from that row alone.
    execute(QStringLiteral("UPDATE tblOption SET blnAlbumsUpdatePrompt = -1"));
    ASSERT_TRUE(activate(main));
    EXPECT_FALSE(OptionCache.blnAlbumsUpdatePrompt);
    // Later activations leave it to the dialogs that edit it.
    OptionCache.blnAlbumsUpdatePrompt = true;
    main.clearFocus();
    // The focus has to move to another window first, otherwise the main window would stay active
    // and the second activation would not take place.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 2000));
    ASSERT_TRUE(activate(main));
    EXPECT_TRUE(OptionCache.blnAlbumsUpdatePrompt);
}

TEST_F(MainWindowTest, EachActivationMakesItTheClientsCallerAndHandsTheClientToTheAlbumBrowser)
{
    FakeAlbumBrowser *browser = nullptr;
    // The factory is called during the load and keeps the pointer for the test. It has to be
    // installed before load(), since the main window asks for its album browser only then.
    AlbumBrowserControl::install([&](QWidget *parent) { return browser = new FakeAlbumBrowser(parent); });
    frmMain &main = load();
    ASSERT_EQ(main.ctlFriendAlbum, browser);
    // The order is part of what is checked: the browser gets its host before it is initialised,
    // and its zoom is set after that.
    EXPECT_EQ(browser->calls, QStringList({"SetParent", "UserControlInitialize", "SetZoom"}));
    EXPECT_EQ(browser->parent, &main);
    EXPECT_TRUE(browser->widget()->isVisibleTo(&main));

    browser->calls.clear();
    fb.calls.clear();
    ASSERT_TRUE(activate(main));
    // The caller is kept as a ProgressHost, so the window is cast to that base before the
    // addresses are compared.
    EXPECT_EQ(fb.caller, static_cast<ProgressHost *>(&main));
    EXPECT_TRUE(fb.calls.contains(QStringLiteral("accountRow")));
    EXPECT_TRUE(browser->calls.contains(QStringLiteral("oFacebook")));
    EXPECT_EQ(browser->facebook, &fb);
    EXPECT_EQ(main.ProgressBar(), nullptr);
}

TEST_F(MainWindowTest, WhileALongOperationHoldsTheInterfaceAnActivationChangesNothing)
{
    frmMain &main = load();
    // Set after the load, so that it is only the activation that meets a busy program. The caller
    // must stay null, because changing it in the middle of an operation would turn that
    // operation's progress to another window.
    blnBusy = true;
    fb.calls.clear();
    ASSERT_TRUE(activate(main));
    EXPECT_EQ(fb.caller, nullptr);
    EXPECT_TRUE(fb.calls.isEmpty());
}

TEST_F(MainWindowTest, TheAlbumBrowserFillsTheMiddleAndTakesTheMainWindowsCommands)
{
    FakeAlbumBrowser *browser = nullptr;
    AlbumBrowserControl::install([&](QWidget *parent) {
        browser = new FakeAlbumBrowser(parent);
        // Marked as initialised before the main window sees it, so a second initialisation would
        // show up in the calls.
        browser->initialised = true;
        return browser;
    });
    frmMain &main = load();
    EXPECT_FALSE(browser->calls.contains(QStringLiteral("UserControlInitialize")));
    main.resize(1000, 700);
    main.UpdateLayout();
    const QRect middle = browser->widget()->geometry();
    // The browser takes the room between the two side borders without a gap or an overlap: its
    // first column follows the left border's last, and its last one comes just before the right
    // border's first.
    EXPECT_EQ(middle.left(), main.fraLeftBorder->geometry().right() + 1);
    EXPECT_EQ(middle.right(), main.fraRightBorder->geometry().left() - 1);
    // The top is the height of the title bar, 930 twips, plus the height of the hint label turned
    // from pixels into twips, plus a gap of 60.
    EXPECT_EQ(middle.top(), tw(930 + main.lblHC->height() * 15 + 60));
    EXPECT_LT(middle.bottom(), main.fraBottomBar->y());
    EXPECT_TRUE(browser->calls.contains(QStringLiteral("SetZoom")));

    browser->calls.clear();
    main.FRMMainEnableDisableControls(false);
    main.FRMMainEnableDisableControls(true);
    EXPECT_EQ(browser->calls, QStringList({"enable:0", "enable:1"}));
}

struct FilterCase {
    const char *name;
    QString filter;
    // Tells whether the click should ask the browser for the friends again. Where it is false, the
    // filter must also keep its value.
    bool asks;
};

class FilterClear : public MainWindowTest, public ::testing::WithParamInterface<FilterCase> { };

TEST_P(FilterClear, ShowsAllFriendsAgainOnlyWhenAnotherOwnerIsShown)
{
    FakeAlbumBrowser *browser = nullptr;
    AlbumBrowserControl::install([&](QWidget *parent) { return browser = new FakeAlbumBrowser(parent); });
    frmMain &main = load();
    browser->calls.clear();
    strOwnerFilter = GetParam().filter;
    // An empty filter and "Friends" both mean that the friends are already shown, so nothing is
    // asked for. Any other value, such as "Pages" or the id "100001", leads to one owner change
    // and is replaced by "Friends".
    main.btnFilterClear_Click();
    EXPECT_EQ(browser->calls, GetParam().asks ? QStringList({"owner:Friends"}) : QStringList());
    EXPECT_EQ(strOwnerFilter, GetParam().asks ? QStringLiteral("Friends") : GetParam().filter);
    EXPECT_TRUE(main.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Shell, FilterClear,
    ::testing::Values(FilterCase {"Empty", QString(), false}, FilterCase {"Friends", "Friends", false},
        FilterCase {"Pages", "Pages", true}, FilterCase {"OneOwner", "100001", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, WithAnAlbumOpenTheFilterAndTheSettingsOnlySayAnAlbumIsOpen)
{
    frmMain &main = load();
    QWidget viewer;
    // The object name alone marks an album as open. This plain widget is never shown and is no
    // slide show, yet both commands stop at it, so renaming that window would silently lift the
    // block.
    viewer.setObjectName(QStringLiteral("frmWebSlideShow"));
    strOwnerFilter = QStringLiteral("Pages");
    fb.calls.clear();
    main.btnFilterClear_Click();
    main.btnSearchSetting_Click();
    EXPECT_EQ(fb.calls, QStringList({"message:999:64", "message:999:64"}));
    EXPECT_EQ(windows.texts,
        QStringList(2,
            QStringLiteral("Oops. It seems like an Album is open. Please close it first, and come back to "
                           "carry on.")));
    EXPECT_EQ(strOwnerFilter, QStringLiteral("Pages"));
    EXPECT_FALSE(frmSettings::isLoaded());
}

// ---- User-name bar ----------------------------------------------------------------------

TEST_F(MainWindowTest, TheUserNameIsShownAsPlainText)
{
    // The name holds both tags and an entity. Rich text would draw "Ann" in bold and look for a
    // picture, whereas plain text shows each character as it came.
    fb.accountName = QStringLiteral("<b>Ann</b> &amp; <img src=x>");
    frmMain &main = load();
    EXPECT_EQ(main.wbUser->textFormat(), Qt::PlainText);
    EXPECT_EQ(main.wbUser->text(), QStringLiteral("<b>Ann</b> &amp; <img src=x>"));
    EXPECT_TRUE(main.wbUser->alignment().testFlag(Qt::AlignRight));
    EXPECT_EQ(main.wbUser->palette().color(QPalette::Window), QColor(0x20, 0x37, 0x6B));
}

TEST_F(MainWindowTest, TheUserNameStaysOnOneLine)
{
    // The name holds four kinds of line break. The pair \r\n has to become one space and not two,
    // and \n, \r and the Unicode line separator become one each.
    fb.accountName = QStringLiteral("Ann\r\nMarie\nLee\rSmith\u2028Jr");
    frmMain &main = load();
    EXPECT_EQ(main.wbUser->text(), QStringLiteral("Ann Marie Lee Smith Jr"));
}

struct ProfileCase {
    const char *name;
    QString id;
    bool opens;
};

class UserBarClick : public MainWindowTest, public ::testing::WithParamInterface<ProfileCase> { };

TEST_P(UserBarClick, OpensTheProfileOfADigitsOnlyId)
{
    fb.accountId = GetParam().id;
    frmMain &main = load();
    main.show();
    // The profile address is the web base, "/profile.php?id=" and the id. The id is joined in as
    // it stands, so only digits may pass: "1&id=2" would add a second parameter to the address.
    QTest::mouseClick(main.wbUser, Qt::LeftButton);
    if (GetParam().opens) {
        EXPECT_EQ(opened,
            QStringList(
                {platform::Settings::value("Facebook/WebBase") + "/profile.php?id=" + GetParam().id}));
    } else {
        EXPECT_TRUE(opened.isEmpty());
    }
    // The bar has no menu and ignores double-clicks.
    opened.clear();
    QTest::mouseDClick(main.wbUser, Qt::LeftButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), main.wbUser->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(main.wbUser, &menu);
    // A double click contains an ordinary click, so the page may open once. The limit of one shows
    // that the second half of the double click adds no further opening.
    EXPECT_LE(opened.size(), 1);
    EXPECT_FALSE(main.odocUser_oncontextmenu());
    EXPECT_FALSE(main.odocUser_ondblclick());
}

INSTANTIATE_TEST_SUITE_P(Shell, UserBarClick,
    ::testing::Values(ProfileCase {"FacebookId", "100001", true}, ProfileCase {"NoAccount", QString(), false},
        ProfileCase {"NotDigits", "1&id=2", false}, ProfileCase {"Script", "javascript:alert(1)", false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Title-bar commands -----------------------------------------------------------------

TEST_F(MainWindowTest, HelpOpensTheHelpPageOnlineAndTheNoticeOffline)
{
    frmMain &main = load();
    fb.calls.clear();
    main.btnHelp_Click();
    EXPECT_EQ(opened, QStringList({platform::Settings::value("Maker/HelpPage")}));
    blnOnline = false;
    main.btnHelp_Click();
    // The count is still 1 from the online click, so being offline opened nothing and brought up
    // the notice instead.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(fb.calls, QStringList({"internetNotice"}));
    // The logo needs no connection.
    main.btnLogo_Click();
    EXPECT_EQ(opened.last(), platform::Settings::value("Maker/FacebookPage"));
}

TEST_F(MainWindowTest, MinimiseMinimisesAndTheStatusBoxOpensAndCloses)
{
    frmMain &main = load();
    main.show();
    shelltest::press(main.btnInternet);
    EXPECT_TRUE(main.picToolTip->isVisible());
    QTest::mouseClick(main.lblToolTipClose, Qt::LeftButton);
    EXPECT_FALSE(main.picToolTip->isVisible());
    shelltest::press(main.btnMinimize);
    EXPECT_TRUE(main.isMinimized());
}

TEST_F(MainWindowTest, SettingsOpensModallyWithItsOwnButtonDisabledMeanwhile)
{
    frmMain &main = load();
    main.show();
    bool disabledWhileOpen = false;
    bool flagUp = false;
    bool outOfTaskBar = false;
    testsupport::ModalDriver driver;
    // The callback is registered before the click, because btnSearchSetting_Click returns only
    // when the settings window has closed. What holds just while the window is open is noted
    // inside and checked afterwards.
    driver.onModal(
        [&](QWidget *window) {
            disabledWhileOpen = !main.btnSearchSetting.Enabled();
            flagUp = IsModalDialogOpen();
            outOfTaskBar = platform::WindowSystem::isKeptOutOfTaskBar(window);
            window->close();
        },
        QStringLiteral("frmSettings"));
    main.btnSearchSetting_Click();
    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_TRUE(disabledWhileOpen);
    EXPECT_TRUE(flagUp);
    EXPECT_TRUE(outOfTaskBar) << "only the main window has a task-bar entry";
    EXPECT_FALSE(platform::WindowSystem::isKeptOutOfTaskBar(&main));
    // The button and the modal flag must both be set back after the window closes. If either
    // stayed as it was, the settings or other commands would remain blocked.
    EXPECT_TRUE(main.btnSearchSetting.Enabled());
    EXPECT_FALSE(IsModalDialogOpen());
}

TEST_F(MainWindowTest, SettingsWhileItsRefreshRunsStartsNoSecondOne)
{
    frmMain &main = load();
    main.show();
    // The settings window is opened here without a modal run, and its refresh is left hanging in
    // the fake client. This is the state in which a click on the settings button must not run the
    // window again.
    frmSettings &settings = frmSettings::instance();
    settings.show();
    shelltest::press(settings.btnUpdate);
    ASSERT_TRUE(settings.isUpdating());
    testsupport::ModalDriver driver;
    // Expected not to run at all. Should the window be run modally after all, this cancels the
    // refresh and closes it, so the test fails on the count below instead of waiting for ever.
    driver.onModal(
        [&](QWidget *window) {
            fb.cancelRefresh();
            window->close();
        },
        QStringLiteral("frmSettings"));
    main.btnSearchSetting_Click();
    // Gives a modal run that was only queued the time to begin, so that the count of 0 means
    // something.
    QTest::qWait(50);
    EXPECT_EQ(driver.handledCount(), 0) << "the settings window is not run a second time";
    EXPECT_EQ(fb.refreshCalls.size(), 1);
    EXPECT_TRUE(main.btnSearchSetting.Enabled());
    // The fake client keeps the refresh open until it is told to stop, so it is cancelled before
    // the window that waits for it is unloaded.
    fb.cancelRefresh();
    platform::DefaultInstance<frmSettings>::unload();
}

TEST_F(MainWindowTest, MoreInformationShowsTheFeaturesWindowInsideTheModalFlag)
{
    frmMain &main = load();
    main.show();
    bool flagUp = false;
    bool outOfTaskBar = false;
    testsupport::ModalDriver driver;
    // The window has to close itself from within the callback, since the command waits for it. The
    // flag is read there too, as it is down again once the command has returned.
    driver.onModal(
        [&](QWidget *window) {
            flagUp = IsModalDialogOpen();
            outOfTaskBar = platform::WindowSystem::isKeptOutOfTaskBar(window);
            window->close();
        },
        QStringLiteral("frmFeaturesNew"));
    main.btnMoreInfo_Click();
    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_TRUE(flagUp);
    EXPECT_TRUE(outOfTaskBar);
    EXPECT_FALSE(IsModalDialogOpen());
}

TEST_F(MainWindowTest, TheMainWindowRoleActsOnlyOnALoadedWindow)
{
    // Called with no main window loaded, the role has nothing to act on and must simply return.
    // The same call after the load disables the window.
    frmMain::mainWindowRole().setFormEnabled(false);
    frmMain &main = load();
    frmMain::mainWindowRole().setFormEnabled(false);
    EXPECT_FALSE(main.isEnabled());
    frmMain::mainWindowRole().setFormEnabled(true);
    EXPECT_TRUE(main.isEnabled());
}

// ---- Exit and sign-out ------------------------------------------------------------------

TEST_F(MainWindowTest, ExitAnsweredNoLeavesEverythingAndYesDeletesTheSevenFilesAndEnds)
{
    FakeAlbumBrowser *browser = nullptr;
    AlbumBrowserControl::install([&](QWidget *parent) { return browser = new FakeAlbumBrowser(parent); });
    frmMain &main = load();
    const QStringList files = writeGeneratedFiles();
    // A file in the same folder that is not on the list. It has to survive, which shows that the
    // clean-up goes by names and does not empty the folder.
    QFile other(strResourcePath + "kept.html");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    fb.calls.clear();
    windows.answer = IDNO;
    main.btnExit_Click();
    EXPECT_EQ(existing(files), 7);
    EXPECT_EQ(fb.calls, QStringList({"message:999:36"}));
    EXPECT_EQ(windows.texts.first(),
        QStringLiteral("Don't you want to continue to enjoy Ravo Lumora? Sure you want to Exit?"));

    windows.answer = IDYES;
    testsupport::EndProgramCatcher ending;
    // The files are deleted and the album browser is terminated before the program ends. Nothing
    // placed after the end would run, so new clean-up steps belong in front of it.
    EXPECT_THROW(main.btnExit_Click(), ProgramEnded);
    EXPECT_EQ(existing(files), 0);
    EXPECT_TRUE(other.exists());
    EXPECT_TRUE(browser->calls.contains(QStringLiteral("UserControlTerminate")));
}

// Alt+F4 or the task bar's Close: the Exit button's question, not a silent end.
TEST_F(MainWindowTest, AWindowManagerCloseAsksAsExitDoesAndNoKeepsTheProgram)
{
    frmMain &main = load();
    main.show();
    const QStringList files = writeGeneratedFiles();
    fb.calls.clear();
    windows.answer = IDNO;
    // close() returns false when the window refuses the close event, which is how the answer No
    // keeps the program running.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(fb.calls, QStringList({"message:999:36"}));
    EXPECT_EQ(windows.texts.last(),
        QStringLiteral("Don't you want to continue to enjoy Ravo Lumora? Sure you want to Exit?"));
    EXPECT_EQ(existing(files), 7);

    // While the album browser holds the Exit button off, so is the close.
    fb.calls.clear();
    // With its button disabled, Exit may not even ask. The close is refused silently, so the list
    // of calls stays empty.
    main.btnExit.setEnabled(false);
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(fb.calls.isEmpty());
    EXPECT_TRUE(main.isVisible());

    main.btnExit.setEnabled(true);
    windows.answer = IDYES;
    // Closing goes through a Qt event handler, and an exception should not be thrown through Qt's
    // event delivery. The real exit is therefore run as a death test in a child process, which
    // must end with code 0.
    EXPECT_EXIT(main.close(), ::testing::ExitedWithCode(0), "");
}

TEST_F(MainWindowTest, TheExitCleanUpGoesOnPastAFileThatIsMissing)
{
    const QStringList files = writeGeneratedFiles();
    // One file is missing at the start of the list and one in the middle, so the deletion has to
    // go on after each failure for the count to reach 0. The function is static and needs no
    // loaded window.
    QFile::remove(files.at(0));
    QFile::remove(files.at(3));
    frmMain::deleteExitCleanupFiles();
    EXPECT_EQ(existing(files), 0);
}

struct SignOutCase {
    const char *name;
    bool online;
    QString accountId;
    qint16 answer;
    // The calls expected in order, with the question to the user among them, since the message
    // boxes are recorded in the same list.
    QStringList calls;
    bool ends;
};

class SignOut : public MainWindowTest, public ::testing::WithParamInterface<SignOutCase> { };

TEST_P(SignOut, ForgetsTheAccountOnlyWhenOnlineSignedInAndConfirmed)
{
    const SignOutCase &c = GetParam();
    // Two Facebook rows and one each for the other two services are stored. The row counts at the
    // end then tell a full sign-out, with 0 everywhere, from one that stopped early, with 2, 1 and
    // 1.
    execute(QStringLiteral(
        "INSERT INTO tblFacebook (strFaceBookID, strAccessToken) VALUES ('100001', 't'), ('2', '')"));
    execute(QStringLiteral(
        "INSERT INTO tblDropBox (oauth_token, uid, oauth_token_secret) VALUES ('a', 'b', 'c')"));
    execute(QStringLiteral("INSERT INTO tblGoogle (strGoogleID, AccessToken, RefreshToken) VALUES ('g', 'googleaccess-7c1e', 'googlerefresh-9f3a')"));
    frmMain &main = load();
    const QStringList files = writeGeneratedFiles();
    // Set after the load, so the load runs under the same conditions in every case and only the
    // sign-out meets the difference.
    blnOnline = c.online;
    fb.accountId = c.accountId;
    windows.answer = c.answer;
    fb.calls.clear();

    testsupport::EndProgramCatcher ending;
    bool ended = false;
    // Only one of the cases ends the program, so the exception is caught and noted instead of
    // being demanded with EXPECT_THROW.
    try {
        main.btnSignOut_Click();
    } catch (const ProgramEnded &) {
        ended = true;
    }
    EXPECT_EQ(ended, c.ends);
    if (c.ends) {
        // Gone from the file itself, not only from the table's view of it.
        QByteArray bytes;
        // SQLite can leave the bytes of deleted rows in free pages, and recent changes may stand
        // in the -wal file beside the database. Both files are therefore searched as raw bytes. A
        // -wal file that does not exist fails to open and is skipped.
        for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
            QFile file(strDataPath + QStringLiteral("Data/LumoraHome.db") + suffix);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        EXPECT_FALSE(bytes.contains("googlerefresh-9f3a"));
        EXPECT_FALSE(bytes.contains("googleaccess-7c1e"));
    }
    EXPECT_EQ(fb.calls, c.calls);
    EXPECT_EQ(existing(files), c.ends ? 0 : 7);
    EXPECT_EQ(count("tblFacebook"), c.ends ? 0 : 2);
    EXPECT_EQ(count("tblDropBox"), c.ends ? 0 : 1);
    EXPECT_EQ(count("tblGoogle"), c.ends ? 0 : 1);
    // Offline and without an account no question is asked, so there may be no text to compare.
    if (!windows.texts.isEmpty()) {
        EXPECT_EQ(windows.texts.first(), QStringLiteral("Are you sure you want to Log Out?"));
    }
}

// The conditions are tested in this order: offline gives the notice, a missing account ends the
// command without a word, and only then comes the question. After a Yes the user is deleted at the
// client before the sign-out, while the account id is still at hand.
INSTANTIATE_TEST_SUITE_P(Shell, SignOut,
    ::testing::Values(SignOutCase {"Offline", false, "100001", IDYES, {"internetNotice"}, false},
        SignOutCase {"NoAccount", true, QString(), IDYES, {}, false},
        SignOutCase {"AnsweredNo", true, "100001", IDNO, {"message:999:36"}, false},
        SignOutCase {"AnsweredYes", true, "100001", IDYES,
            {"message:999:36", "DeleteFacebookUser:100001", "Signout"}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Records the fatal-error dialog instead of showing it.
class RecordingLogHost : public ErrorLogHost {
public:
    void showFatalErrorDialog(const QString &record) override { dialogs << record; }
    QStringList dialogs;
};

TEST_F(MainWindowTest, ASignOutWhoseTokensCannotBeDeletedSaysSoBeforeItEnds)
{
    execute(QStringLiteral("INSERT INTO tblDropBox (oauth_token, uid, oauth_token_secret) VALUES ('a', 'b', 'c')"));
    // The trigger refuses every deletion from this table. It fires once for each row, so the row
    // inserted above is needed: deleting from an empty table would succeed.
    execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON tblDropBox BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    frmMain &main = load();
    blnOnline = true;
    fb.accountId = QStringLiteral("100001");
    windows.answer = IDYES;
    RecordingLogHost logHost;
    // The log host is a local object, so the former one is put back as soon as the sign-out is
    // over. It is installed after the load and records only what the sign-out reports.
    ErrorLogHost *previous = setErrorLogHost(&logHost);

    testsupport::EndProgramCatcher ending;
    // The failed deletion does not keep the program alive: it is reported in exactly one dialog,
    // and then the program ends as usual.
    EXPECT_THROW(main.btnSignOut_Click(), ProgramEnded);
    setErrorLogHost(previous);
    ASSERT_EQ(logHost.dialogs.size(), 1);
    EXPECT_TRUE(logHost.dialogs.first().contains(QStringLiteral("Procedure: btnSignOut_Click")));
    // The refused statement is undone as a whole, so the row is still in the table, and that is
    // what the user has to be told.
    EXPECT_EQ(count("tblDropBox"), 1);
}

} // namespace
