// The settings window: what it shows of the stored options, what OK writes
// to the table and to the cached copies, Restore Default, the box rules,
// the menu, the links and "Update Now" against a fake Facebook client.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "FakeFacebookClient.h"
#include "ShellTestHelpers.h"
#include "foundation/modMain.h"
#include "foundation/AppState.h"
#include "foundation/ModalDialog.h"
#include "foundation/ProgressHost.h"
#include "foundation/ctlUnicodeTextBox.h"
#include "foundation/frmInternetConnection.h"
#include "platform/Database.h"
#include "platform/DefaultInstance.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "shell/frmSettings.h"
#include "support/ProgramGlobals.h"
#include "support/Screenshots.h"
#include "support/ModalDriver.h"
#include "support/TestHome.h"

namespace {

// Expected wherever the window falls back to its default title. The sign lies outside ASCII, so
// the tests that store this text also show that encoding and decoding preserve it.
const QString Trademarked = QStringLiteral("Ravo\u2122 LUMORA PRESENTS KALIDO\u2122");

// Shared ground for the tests: a test home, an open database, a fake client behind objFacebook and
// a recorder for opened links. The window under test is the default instance of frmSettings, so a
// test has to leave nothing of it behind for the next one, which TearDown enforces.
class SettingsTest : public testsupport::HomeTest {
protected:
    // A member rather than a local of SetUp, so it lives through the test body and TearDown and
    // goes only with the fixture itself.
    testsupport::ProgramGlobals globals;

    // The home is put in place before setConnection(), and both come before any test opens the
    // window, which reads its options while loading. strAppTitle is fixed here because the Restore
    // Default test compares a message box title with it.
    void SetUp() override
    {
        strAppTitle = QStringLiteral("Ravo Lumora Deru - Vare - Orvanto");
        testsupport::ProgramGlobals::useHome(home);
        setConnection();
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
        // copes because deleting a null connection does nothing.
        ASSERT_NE(objConnection, nullptr);
        // objFacebook only borrows the address of a fixture member, so TearDown has to clear it
        // before the fixture is destroyed.
        objFacebook = &fb;
        // Links are recorded instead of reaching a browser. The handler captures this fixture, so
        // it must not stay installed after the test; the previous one is kept for TearDown to put
        // back.
        m_previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }

    // The order matters. The window goes first, while the database and the client it may use still
    // exist, and flushDeletes() then carries out deletions that were only queued. After that the
    // handler and the global pointers are reset, so nothing refers to this fixture any more.
    void TearDown() override
    {
        platform::DefaultInstance<frmSettings>::unload();
        shelltest::flushDeletes();
        platform::Shell::setOpenHandler(m_previousOpen);
        objFacebook = nullptr;
        delete objConnection;
        objConnection = nullptr;
    }

    // Brings up the default instance and returns a reference that holds only until the window is
    // unloaded. Options must be set before this call, since the window takes them over while
    // loading. The load check is an EXPECT because GoogleTest's ASSERT macros need a function
    // returning void.
    frmSettings &open()
    {
        frmSettings &window = frmSettings::instance();
        EXPECT_FALSE(window.loadError()) << window.loadError().description.toStdString();
        window.show();
        // Lets the events queued by show() run, so visibility, geometry and focus can be checked
        // straight away.
        QCoreApplication::processEvents();
        return window;
    }

    // Takes the text after SET, such as "StartupBool = -1", and applies it without a WHERE clause,
    // so all rows of tblOption change. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    void setColumns(const QString &assignments)
    {
        ASSERT_TRUE(objConnection->execute(QStringLiteral("UPDATE tblOption SET ") + assignments));
    }

    // Reads the stored value afresh from the table, independent of the window and of OptionCache.
    // The name is pasted into the SQL because a column name cannot be a bound parameter. Yes/no
    // columns hold -1 for true and 0 for false.
    QVariant column(const char *name)
    {
        platform::RecordSet row
            = objConnection->query(QStringLiteral("SELECT %1 FROM tblOption").arg(QLatin1String(name)));
        return row.field(QLatin1String(name));
    }

    // Counts the friends and pages stored without a token of their own. After storeFriends() the
    // answer is 2, and a test that still finds 2 knows that these rows were not deleted.
    int tokenlessRows()
    {
        return objConnection->query(QStringLiteral("SELECT * FROM tblFacebook WHERE strAccessToken = ''"))
            .recordCount();
    }

    // One account with a token and two entries without, a user and a page, so that tokenlessRows()
    // counts two of the three rows.
    void storeFriends()
    {
        ASSERT_TRUE(objConnection->execute(QStringLiteral(
            "INSERT INTO tblFacebook (strFaceBookID, strUserName, strAccessToken, AccountType) "
            "VALUES ('1', 'Me', 'token', 'user'), ('2', 'Ann', '', 'user'), "
            "('3', 'A Page', '', 'page')")));
    }

    // isLoaded() is asked first because instance() is also what open() uses to bring the window
    // up; asking it for an unloaded window could create a new one. A window that is hidden but not
    // yet deleted counts as closed too.
    static bool closed() { return !frmSettings::isLoaded() || !frmSettings::instance().isVisible(); }

    // Records the refresh calls and their caller. A test steers the outcome through onRefresh,
    // completeRefresh() and cancelRefresh().
    FakeFacebookClient fb;
    // Addresses handed to the open handler, in the order of the clicks.
    QStringList opened;

private:
    // The handler found at SetUp, put back by TearDown.
    platform::Shell::OpenHandler m_previousOpen;
};

// ---- Loading ------------------------------------------------------------------

TEST_F(SettingsTest, LoadShowsTheStoredOptionsAndTheirCachedCopies)
{
    // These two are set only in the table, while the remaining options below are set only in
    // OptionCache. The test thereby pins down which source the window reads for which control.
    setColumns(QStringLiteral("StartupBool = -1, blnShareDropbox = -1"));
    OptionCache.blnCustomizeKalido = true;
    OptionCache.strKLDefaultMusicFile = QStringLiteral("/music/Night Drive.mp3");
    // A theme is a single string: a leading # marks a colour, other text is a picture path. In
    // HTML order this is red 80, green 00, blue 40.
    OptionCache.strKLDefaultImageFile = QStringLiteral("#800040");
    OptionCache.blnKLDefaultIncludeCaption = true;
    OptionCache.blnIncludeMyPhoto = true;
    OptionCache.strKLDefaultCaption = QStringLiteral("  ");
    // The cache holds plain text, so the entity has to appear letter for letter; decoding it once
    // more while loading would show "Tom & Jerry".
    OptionCache.strKLDefaultCaption2 = QStringLiteral("Tom &amp; Jerry");

    frmSettings &w = open();
    EXPECT_EQ(w.chkUpdateAlbumsPrompt->Value(), 1);
    EXPECT_EQ(w.chkShareDropbox->Value(), 1);
    EXPECT_EQ(w.chkCustomize->Value(), 1);
    EXPECT_EQ(w.chkKLMusic->Value(), 1);
    EXPECT_EQ(w.musicPath(), QStringLiteral("/music/Night Drive.mp3"));
    // The box shows just the file name, while musicPath() keeps the whole path that OK will store.
    EXPECT_EQ(w.txtKLMusicFile->text(), QStringLiteral("Night Drive.mp3"));
    EXPECT_TRUE(w.btnKLBrowseMusic.Enabled());
    EXPECT_EQ(w.chkKLImage->Value(), 1);
    EXPECT_TRUE(w.rdoColor->isChecked());
    EXPECT_FALSE(w.rdoImage->isChecked());
    // The window keeps red in the lowest byte and blue in the highest, so #800040 becomes blue 40,
    // green 00, red 80, which is 0x400080.
    EXPECT_EQ(w.themeColour(), 0x400080);
    EXPECT_TRUE(w.btnColor.Enabled());
    EXPECT_FALSE(w.btnKLImageFile.Enabled());
    EXPECT_EQ(w.chkKLCaption->Value(), 1);
    EXPECT_TRUE(w.optMyPhoto->isChecked());
    EXPECT_FALSE(w.optAlbumPhoto->isChecked());
    // An empty line 1 shows the default title with the trade-mark signs.
    EXPECT_EQ(w.UCtxtDesc1->Text(), Trademarked);
    EXPECT_EQ(w.UCtxtDesc2->Text(), QStringLiteral("Tom &amp; Jerry"));

    // kWidth and kHeight are in twips and have to be converted to pixels before they can be
    // compared with the widget's size.
    EXPECT_EQ(w.size(), QSize(platform::tw(frmSettings::kWidth), platform::tw(frmSettings::kHeight)));
    const QPoint offCentre = w.frameGeometry().center() - w.screen()->geometry().center();
    // Halving odd widths and heights may round the centre by a pixel on either axis, so a total
    // distance of two is allowed.
    EXPECT_LE(offCentre.manhattanLength(), 2);
    EXPECT_EQ(w.currentTab(), frmSettings::PageUpdate);
    EXPECT_TRUE(w.fraPrompt->isVisible());
    EXPECT_FALSE(w.pbr1->isVisible());
    EXPECT_EQ(w.btnClose.ToolTip(), QStringLiteral("Close"));
    EXPECT_TRUE(w.lblVersion->text().startsWith(QStringLiteral("Version: Orvanto - Ver ")));
    EXPECT_TRUE(w.lblVersion->text().contains(QRegularExpression(QStringLiteral("Ver \\d+\\.\\d+\\.\\d+$"))));
}

// Counterpart of the colour case: a theme string without a leading # selects the picture, enables
// its browse button and leaves the colour button off.
TEST_F(SettingsTest, LoadWithAPictureThemeSelectsImageAndShowsTheFileName)
{
    OptionCache.strKLDefaultImageFile = QStringLiteral("/home/me/Pictures/beach.png");
    frmSettings &w = open();
    EXPECT_EQ(w.chkKLImage->Value(), 1);
    EXPECT_TRUE(w.rdoImage->isChecked());
    EXPECT_EQ(w.themePath(), QStringLiteral("/home/me/Pictures/beach.png"));
    EXPECT_EQ(w.txtKLImageFile->text(), QStringLiteral("beach.png"));
    EXPECT_TRUE(w.btnKLImageFile.Enabled());
    EXPECT_FALSE(w.btnColor.Enabled());
    // With no colour in the stored string the swatch is white.
    EXPECT_EQ(w.themeColour(), 0xFFFFFF);
}

// Nothing is set beforehand, so this is the state of empty options. The box governs the theme
// controls: unticked, it disables both radio buttons as well as the two buttons behind them.
TEST_F(SettingsTest, LoadWithoutMusicOrThemeLeavesTheirControlsOff)
{
    frmSettings &w = open();
    EXPECT_EQ(w.chkUpdateAlbumsPrompt->Value(), 0);
    EXPECT_EQ(w.chkKLMusic->Value(), 0);
    EXPECT_FALSE(w.btnKLBrowseMusic.Enabled());
    EXPECT_EQ(w.chkKLImage->Value(), 0);
    EXPECT_FALSE(w.rdoImage->isEnabled());
    EXPECT_FALSE(w.rdoColor->isEnabled());
    EXPECT_FALSE(w.btnKLImageFile.Enabled());
    EXPECT_FALSE(w.btnColor.Enabled());
    EXPECT_EQ(w.UCtxtDesc2->Text(), frmSettings::Line2Placeholder);
    EXPECT_EQ(w.chkCustomize->Value(), 0);
}

// ---- OK and Close ---------------------------------------------------------------

TEST_F(SettingsTest, OkWritesEveryColumnAndTheCacheThenCloses)
{
    setColumns(QStringLiteral("StartupBool = 0, blnShareDropbox = 0"));
    // No control is touched for this option. It is set in the cache only, and the save has to
    // carry it through to the column rather than reset it.
    OptionCache.blnIncludeDBTheme = true;
    OptionCache.strKLDefaultMusicFile = QStringLiteral("/music/song.mp3");
    frmSettings &w = open();
    w.chkUpdateAlbumsPrompt->setValue(1);
    w.chkShareDropbox->setValue(1);
    w.chkCustomize->setValue(1);
    w.chkKLCaption->setValue(0);
    w.optMyPhoto->setChecked(true);
    w.chkKLImage->setValue(1);
    // Red sits in the lowest byte, so the column is expected to read #800040.
    w.setThemeColour(0x400080);
    // The surrounding blanks are there to be trimmed; the blank between the words has to survive.
    w.UCtxtDesc1->setText(QStringLiteral("  Summer 2011  "));
    w.UCtxtDesc2->setText(QStringLiteral("with \"friends\" & 100% fun_[!#'-]"));

    // One press covers three effects checked below: the table row, the cached copies and the
    // closing of the window.
    shelltest::press(w.btnAction0);
    shelltest::flushDeletes();
    EXPECT_TRUE(closed());

    EXPECT_EQ(column("StartupBool").toInt(), -1);
    EXPECT_EQ(column("blnShareDropbox").toInt(), -1);
    EXPECT_EQ(column("blnCustomizeKalido").toInt(), -1);
    EXPECT_EQ(column("blnIncludeDBTheme").toInt(), -1);
    EXPECT_EQ(column("strKLDefaultMusicFile").toString(), QStringLiteral("/music/song.mp3"));
    EXPECT_EQ(column("strKLDefaultImageFile").toString(), QStringLiteral("#800040"));
    EXPECT_EQ(column("blnKLDefaultIncludeCaption").toInt(), 0);
    EXPECT_EQ(column("blnIncludeMyPhoto").toInt(), -1);
    // My Photo and Album Photo are one choice kept in two columns, so selecting the first must
    // clear the second.
    EXPECT_EQ(column("blnIncludeAlbumInfo").toInt(), 0);
    // The column holds the HTML form, in which a blank becomes &nbsp;. The cache, checked further
    // down, keeps the same title as plain text.
    EXPECT_EQ(column("strKLDefaultCaption").toString(), QStringLiteral("Summer&nbsp;2011"));
    // Blanks, double quotes, ampersands and apostrophes turn into entities, while % _ [ ! # - ]
    // pass unchanged. Those are characters with a meaning in SQL patterns or in colour strings,
    // and here they are ordinary text.
    EXPECT_EQ(column("strKLDefaultCaption2").toString(),
        QStringLiteral("with&nbsp;&quot;friends&quot;&nbsp;&amp;&nbsp;100%&nbsp;fun_[!#&apos;-]"));

    EXPECT_TRUE(OptionCache.blnShareDropbox);
    EXPECT_TRUE(OptionCache.blnCustomizeKalido);
    EXPECT_TRUE(OptionCache.blnIncludeDBTheme);
    EXPECT_EQ(OptionCache.strKLDefaultImageFile, QStringLiteral("#800040"));
    EXPECT_EQ(OptionCache.strKLDefaultMusicFile, QStringLiteral("/music/song.mp3"));
    EXPECT_FALSE(OptionCache.blnKLDefaultIncludeCaption);
    EXPECT_TRUE(OptionCache.blnIncludeMyPhoto);
    EXPECT_FALSE(OptionCache.blnIncludeAlbumInfo);
    EXPECT_EQ(OptionCache.strKLDefaultCaption, QStringLiteral("Summer 2011"));
}

// Drives the window the way a caller shows it, with ShowFormModal() blocking until it closes. The
// handler must therefore be registered beforehand, since the test cannot act again until the modal
// loop has ended.
TEST_F(SettingsTest, ShownModallyOkEndsTheModalLoopAndUnloadsTheWindow)
{
    testsupport::ModalDriver driver;
    driver.onModal(
        [](QWidget *shown) {
            auto *w = static_cast<frmSettings *>(shown);
            w->chkShareDropbox->setValue(1);
            shelltest::press(w->btnAction0);
        },
        QStringLiteral("frmSettings"));
    SetModalDialogOpen(true);
    ShowFormModal(frmSettings::instance());
    SetModalDialogOpen(false);
    // Shows that the handler really met the window, so the checks below are the result of its
    // press on OK.
    EXPECT_EQ(driver.handledCount(), 1);
    shelltest::flushDeletes();
    // Stricter than closed(): a window that is merely hidden would fail here.
    EXPECT_FALSE(frmSettings::isLoaded());
    EXPECT_EQ(column("blnShareDropbox").toInt(), -1);
}

TEST_F(SettingsTest, TheDefaultTitleKeepsItsTrademarkSigns)
{
    frmSettings &w = open();
    shelltest::press(w.btnAction0);
    EXPECT_EQ(column("strKLDefaultCaption").toString(), HtmlEncode(Trademarked));
    // The way back matters as well: decoding the column must give the same characters again, or
    // the next start would show a different title.
    EXPECT_EQ(HtmlDecodeStored(column("strKLDefaultCaption").toString()), Trademarked);
    EXPECT_EQ(column("strKLDefaultCaption2").toString(), QString());
}

// Runs the same edits through both exits, first Close and then the cross. Table and cache are both
// checked, because either one changed alone would let a discarded value come back later.
TEST_F(SettingsTest, CloseAndTheTitleBarCrossDiscardEveryChange)
{
    for (const bool viaCross : {false, true}) {
        frmSettings &w = open();
        w.chkShareDropbox->setValue(1);
        w.chkCustomize->setValue(1);
        w.UCtxtDesc1->setText(QStringLiteral("Changed"));
        shelltest::press(viaCross ? w.btnClose : w.cmdCancel);
        // The deletion has to be finished here, so that the second pass opens a new window instead
        // of finding the edited one.
        shelltest::flushDeletes();
        EXPECT_FALSE(frmSettings::isLoaded());
        EXPECT_EQ(column("blnShareDropbox").toInt(), 0);
        EXPECT_EQ(column("blnCustomizeKalido").toInt(), 0);
        EXPECT_EQ(column("strKLDefaultCaption").toString(), QString());
        EXPECT_FALSE(OptionCache.blnShareDropbox);
        EXPECT_FALSE(OptionCache.blnCustomizeKalido);
    }
}

// The title lines as typed and as stored.
struct TitleCase {
    const char *name;
    int line;
    QString typed;
    // Plain text; the test encodes it itself before comparing it with the column.
    QString stored;
    // Found by GoogleTest through argument lookup, so a failure prints the case name instead of
    // the raw bytes of the struct.
    friend void PrintTo(const TitleCase &c, std::ostream *os) { *os << c.name; }
};

// Deriving from the fixture gives each case its own SetUp and TearDown, hence a new database
// connection and a new window.
class TitleRule : public SettingsTest, public ::testing::WithParamInterface<TitleCase> { };

TEST_P(TitleRule, StoresTheLineAsTheRuleSays)
{
    const TitleCase &c = GetParam();
    frmSettings &w = open();
    (c.line == 1 ? w.UCtxtDesc1 : w.UCtxtDesc2)->setText(c.typed);
    shelltest::press(w.btnAction0);
    // The columns hold the titles HTML-encoded, as the Kalido dialog writes them too.
    EXPECT_EQ(column(c.line == 1 ? "strKLDefaultCaption" : "strKLDefaultCaption2").toString(), HtmlEncode(c.stored));
}

// Titles are limited to 50 characters, so one sample sits exactly on the limit and the next one
// just below it.
const QString Fifty = QString(50, QLatin1Char('x'));
const QString FortyNine = QString(49, QLatin1Char('y'));

INSTANTIATE_TEST_SUITE_P(Shell, TitleRule,
    ::testing::Values(
        TitleCase {"FortyNineTrimmed", 1, QStringLiteral("  ") + FortyNine + QStringLiteral(" "), FortyNine},
        TitleCase {"FiftyCutAsTyped", 1, QStringLiteral("  ") + Fifty + QStringLiteral("zz"),
            QStringLiteral("  ") + Fifty.left(48)},
        TitleCase {"ExactlyFifty", 1, Fifty + QStringLiteral("   "), Fifty},
        TitleCase {"SpecialCharactersAsTyped", 1, QStringLiteral("\"it's\" 100%_-[!]#"),
            QStringLiteral("\"it's\" 100%_-[!]#")},
        TitleCase {"Line2PlaceholderStoresEmpty", 2, QStringLiteral("Line 2"), QString()},
        TitleCase {
            "Line2PlaceholderWithABlankIsText", 2, QStringLiteral("Line 2 "), QStringLiteral("Line 2")},
        TitleCase {"Line2OtherCaseIsText", 2, QStringLiteral("line 2"), QStringLiteral("line 2")}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Theme and music ------------------------------------------------------------

struct ThemeCase {
    const char *name;
    // Whether the theme box is ticked; without the tick the other fields must not influence what
    // is stored.
    bool useTheme;
    // True selects the picture radio button, false the colour one.
    bool image;
    QString picture; // chosen picture path
    // Expected in the column and in the cache alike; empty means no theme.
    QString stored;
    friend void PrintTo(const ThemeCase &c, std::ostream *os) { *os << c.name; }
};

class ThemeRule : public SettingsTest, public ::testing::WithParamInterface<ThemeCase> { };

TEST_P(ThemeRule, StoresTheThemeAsTheControlsSay)
{
    const ThemeCase &c = GetParam();
    // A picture reaches the window through the cached option, so no file dialog is needed. An
    // empty string stands for no picture chosen.
    OptionCache.strKLDefaultImageFile = c.picture;
    frmSettings &w = open();
    w.chkKLImage->setValue(c.useTheme ? 1 : 0);
    (c.image ? w.rdoImage : w.rdoColor)->setChecked(true);
    // The colour is set in all the cases, including the picture ones, so that a stored path proves
    // the radio button decides and not the control changed last.
    w.setThemeColour(0x400080);
    shelltest::press(w.btnAction0);
    EXPECT_EQ(column("strKLDefaultImageFile").toString(), c.stored);
    EXPECT_EQ(OptionCache.strKLDefaultImageFile, c.stored);
}

// The case most easily broken is the picture choice without a picture: it stores an empty string
// and must not fall back to the colour that is also set. The unticked case keeps a picture loaded
// to show that the box overrides it.
INSTANTIATE_TEST_SUITE_P(Shell, ThemeRule,
    ::testing::Values(ThemeCase {"UntickedStoresNothing", false, true, QStringLiteral("/p/a.jpg"), QString()},
        ThemeCase {"ColourStoredAsHtml", true, false, QString(), QStringLiteral("#800040")},
        ThemeCase {"ImageWithoutPictureStoresNothing", true, true, QString(), QString()},
        ThemeCase {
            "ImageStoresThePicturePath", true, true, QStringLiteral("/p/a.jpg"), QStringLiteral("/p/a.jpg")}),
    [](const auto &info) { return std::string(info.param.name); });

// Reverse direction of the save: #800040 is read back with red in the lowest byte, so saving and
// loading agree on the byte order.
TEST_F(SettingsTest, AStoredColourPaintsTheSwatchAgain)
{
    OptionCache.strKLDefaultImageFile = QStringLiteral("#800040");
    EXPECT_EQ(open().themeColour(), 0x400080);
}

// The path stays known to the window from loading, so the save has to look at the box as well;
// otherwise the old song would return.
TEST_F(SettingsTest, UntickingUseMusicStoresNoMusicAndDisablesItsBrowseButton)
{
    OptionCache.strKLDefaultMusicFile = QStringLiteral("/music/song.mp3");
    frmSettings &w = open();
    w.chkKLMusic->setValue(0);
    EXPECT_FALSE(w.btnKLBrowseMusic.Enabled());
    shelltest::press(w.btnAction0);
    EXPECT_EQ(column("strKLDefaultMusicFile").toString(), QString());
    EXPECT_EQ(OptionCache.strKLDefaultMusicFile, QString());
}

// Walks the controls through ticking, switching and unticking. With no stored theme, ticking the
// box starts with the colour choice. The two buttons follow the radio button and are not enabled
// together.
TEST_F(SettingsTest, ThemeControlsFollowTheBoxAndTheChoice)
{
    frmSettings &w = open();
    w.chkKLImage->setValue(1);
    EXPECT_TRUE(w.rdoColor->isEnabled());
    EXPECT_TRUE(w.rdoColor->isChecked());
    EXPECT_TRUE(w.btnColor.Enabled());
    EXPECT_FALSE(w.btnKLImageFile.Enabled());
    // A real mouse click, so the switch runs through the same signals as it does for a user.
    QTest::mouseClick(w.rdoImage, Qt::LeftButton);
    EXPECT_TRUE(w.rdoImage->isChecked());
    EXPECT_TRUE(w.btnKLImageFile.Enabled());
    EXPECT_FALSE(w.btnColor.Enabled());
    w.chkKLImage->setValue(0);
    EXPECT_FALSE(w.rdoImage->isEnabled());
    EXPECT_FALSE(w.btnKLImageFile.Enabled());
    EXPECT_FALSE(w.btnColor.Enabled());
}

// The browse and colour buttons read "..." while disabled too.
TEST_F(SettingsTest, TheThemeButtonsShowTheirCaptionWhileDisabled)
{
    frmSettings &w = open();
    w.LoadTab(frmSettings::PageCustomizing);
    w.chkKLImage->setValue(1);
    // Guards the measurement: on an enabled button the contrast would say nothing about the
    // disabled look. One of the two theme buttons is disabled for either choice, so switching the
    // radio button lets both be measured.
    ASSERT_FALSE(w.btnKLImageFile.Enabled());
    EXPECT_GE(testsupport::captionContrast(w.btnKLImageFile.widget()), 2.5);
    QTest::mouseClick(w.rdoImage, Qt::LeftButton);
    ASSERT_FALSE(w.btnColor.Enabled());
    EXPECT_GE(testsupport::captionContrast(w.btnColor.widget()), 2.5);
}

TEST_F(SettingsTest, Line2ShowsItsPlaceholderOnlyWhileEmptyAndUnfocused)
{
    frmSettings &w = open();
    // Widgets receive keyboard focus only in the active window, and the placeholder depends on
    // focus changes.
    w.activateWindow();
    w.LoadTab(frmSettings::PageCustomizing);
    // The focus goes to the inner text widget, the part of the control that is typed into.
    QWidget *line2 = w.UCtxtDesc2->textWidget();
    ASSERT_NE(line2, nullptr);
    line2->setFocus();
    QCoreApplication::processEvents();
    // Text() itself has to be empty here, not just the display, because the placeholder is
    // ordinary text in the control and would otherwise be edited by the user.
    EXPECT_EQ(w.UCtxtDesc2->Text(), QString());
    w.UCtxtDesc1->textWidget()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.UCtxtDesc2->Text(), frmSettings::Line2Placeholder);
}

// ---- The start-up refresh box ---------------------------------------------------

TEST_F(SettingsTest, UntickingTheStartupBoxAsksAndNoTicksItAgain)
{
    // The box must start ticked, since only unticking it asks the question.
    setColumns(QStringLiteral("StartupBool = -1"));
    frmSettings &w = open();
    testsupport::ModalDriver driver;
    QString asked;
    // Copied inside the handler, because the message box no longer exists once the click below has
    // returned.
    driver.onModal([&](QWidget *box) {
        asked = static_cast<QMessageBox *>(box)->text();
        testsupport::ModalDriver::click(testsupport::ModalDriver::findButton(box, QStringLiteral("No")));
    });
    // The click returns only after the box is answered, so the handler has to be in place already.
    QTest::mouseClick(w.chkUpdateAlbumsPrompt, Qt::LeftButton);
    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_EQ(asked,
        QStringLiteral("Un-checking this option may not update your Friends/Pages. It is recommended to keep "
                       "this on.\nAre you sure?"));
    // Answering No puts the tick back, and the count of one above shows that doing so raised no
    // further question.
    EXPECT_EQ(w.chkUpdateAlbumsPrompt->Value(), 1);
}

TEST_F(SettingsTest, UntickingTheStartupBoxAnsweredYesStaysUntickedAndOkStoresIt)
{
    setColumns(QStringLiteral("StartupBool = -1"));
    frmSettings &w = open();
    testsupport::ModalDriver driver;
    // Registers the answer for the first box; the second one gets its own registration further
    // down.
    driver.clickButton(QStringLiteral("Yes"));
    QTest::mouseClick(w.chkUpdateAlbumsPrompt, Qt::LeftButton);
    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_EQ(w.chkUpdateAlbumsPrompt->Value(), 0);
    // Ticking asks nothing; unticking again asks again.
    QTest::mouseClick(w.chkUpdateAlbumsPrompt, Qt::LeftButton);
    EXPECT_EQ(w.chkUpdateAlbumsPrompt->Value(), 1);
    // Still one, so ticking the box again passed without a question.
    EXPECT_EQ(driver.handledCount(), 1);
    driver.clickButton(QStringLiteral("Yes"));
    QTest::mouseClick(w.chkUpdateAlbumsPrompt, Qt::LeftButton);
    EXPECT_EQ(driver.handledCount(), 2);

    shelltest::press(w.btnAction0);
    // Zero is also what an untouched table would hold elsewhere, but this row was set to -1 at the
    // start, so the value proves the save.
    EXPECT_EQ(column("StartupBool").toInt(), 0);
}

// ---- Restore Default ------------------------------------------------------------

TEST_F(SettingsTest, RestoreDefaultAnsweredNoChangesNothing)
{
    // Opens with these boxes off. Answering Yes would turn all three on, so zeros afterwards show
    // that No stopped the restore.
    frmSettings &w = open();
    testsupport::ModalDriver driver;
    driver.clickButton(QStringLiteral("No"));
    shelltest::press(w.btnUseDefault);
    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_EQ(w.chkKLMusic->Value(), 0);
    EXPECT_EQ(w.chkKLImage->Value(), 0);
    EXPECT_EQ(w.chkUpdateAlbumsPrompt->Value(), 0);
}

TEST_F(SettingsTest, RestoreDefaultPutsTheDefaultsIntoTheControlsOnly)
{
    // The starting values are chosen to differ from the defaults: share on, a picture as theme, My
    // Photo selected. Each of them has to change visibly when the defaults arrive.
    setColumns(QStringLiteral("blnShareDropbox = -1"));
    OptionCache.strKLDefaultImageFile = QStringLiteral("/p/a.jpg");
    OptionCache.blnIncludeMyPhoto = true;
    frmSettings &w = open();
    w.UCtxtDesc2->setText(QStringLiteral("Something"));
    testsupport::ModalDriver driver;
    QString title;
    driver.onModal([&](QWidget *box) {
        title = box->windowTitle();
        testsupport::ModalDriver::click(testsupport::ModalDriver::findButton(box, QStringLiteral("Yes")));
    });
    shelltest::press(w.btnUseDefault);
    ASSERT_EQ(driver.handledCount(), 1);
    EXPECT_EQ(title, strAppTitle);

    EXPECT_EQ(w.chkKLMusic->Value(), 1);
    EXPECT_EQ(w.musicPath(), strResourcePath + QStringLiteral("Music/Default Music.mp3"));
    EXPECT_EQ(w.txtKLMusicFile->text(), QStringLiteral("Default Music.mp3"));
    EXPECT_TRUE(w.btnKLBrowseMusic.Enabled());
    EXPECT_EQ(w.chkKLImage->Value(), 1);
    // The picture path is cleared, not merely passed over, so switching to the picture choice
    // later does not bring the old one back.
    EXPECT_EQ(w.themePath(), QString());
    EXPECT_EQ(w.txtKLImageFile->text(), QString());
    EXPECT_TRUE(w.rdoColor->isChecked());
    EXPECT_EQ(w.themeColour(), 0x400080);
    EXPECT_TRUE(w.btnColor.Enabled());
    EXPECT_FALSE(w.btnKLImageFile.Enabled());
    EXPECT_EQ(w.chkKLCaption->Value(), 1);
    EXPECT_TRUE(w.optAlbumPhoto->isChecked());
    EXPECT_EQ(w.UCtxtDesc1->Text(), Trademarked);
    EXPECT_EQ(w.UCtxtDesc2->Text(), frmSettings::Line2Placeholder);
    EXPECT_EQ(w.chkUpdateAlbumsPrompt->Value(), 1);
    EXPECT_EQ(w.chkCustomize->Value(), 1);
    EXPECT_EQ(w.chkShareDropbox->Value(), 0);

    // Nothing was written.
    EXPECT_EQ(column("blnShareDropbox").toInt(), -1);
    // The box is ticked by now while the column still says 0, which separates the controls from
    // what is stored.
    EXPECT_EQ(column("StartupBool").toInt(), 0);
    EXPECT_EQ(OptionCache.strKLDefaultImageFile, QStringLiteral("/p/a.jpg"));

    // OK is the step that makes the restored defaults permanent. The share option goes the other
    // way, from -1 to 0.
    shelltest::press(w.btnAction0);
    EXPECT_EQ(column("strKLDefaultImageFile").toString(), QStringLiteral("#800040"));
    EXPECT_EQ(column("strKLDefaultMusicFile").toString(),
        strResourcePath + QStringLiteral("Music/Default Music.mp3"));
    EXPECT_EQ(column("StartupBool").toInt(), -1);
    EXPECT_EQ(column("blnShareDropbox").toInt(), 0);
}

// ---- Menu and links --------------------------------------------------------------

TEST_F(SettingsTest, TheMenuShowsOnePageAndMarksOnlyItsButton)
{
    frmSettings &w = open();
    // Share stands fourth and About fifth once loaded.
    EXPECT_TRUE(w.btnMode[frmSettings::PageShare].widget()->isVisible());
    // Smaller y means higher up, so the two comparisons together give the order Music, Share,
    // About.
    EXPECT_LT(
        w.btnMode[frmSettings::PageShare].widget()->y(), w.btnMode[frmSettings::PageAbout].widget()->y());
    EXPECT_LT(
        w.btnMode[frmSettings::PageMusic].widget()->y(), w.btnMode[frmSettings::PageShare].widget()->y());

    // QMap keeps its keys sorted, so the loop below presses the buttons in ascending page order
    // and lastKey() is the page left showing at the end.
    const QMap<qint16, QWidget *> pages {{frmSettings::PageUpdate, w.fraPrompt},
        {frmSettings::PageCustomizing, w.fraKalido}, {frmSettings::PageMusic, w.fraMusic},
        {frmSettings::PageShare, w.fraShare}, {frmSettings::PageAbout, w.fraAboutHome}};
    for (const qint16 index : pages.keys()) {
        shelltest::press(w.btnMode[index]);
        // All pages are checked after every press, which also catches a page that fails to hide or
        // a button that stays marked.
        for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
            EXPECT_EQ(it.value()->isVisible(), it.key() == index) << index << " " << it.key();
            const platform::ZephButton &button = w.btnMode[it.key()];
            EXPECT_EQ(button.get("BackColor").toInt(), it.key() == index ? 0x99593B : 0xFFFFFF);
            EXPECT_EQ(button.Font().Bold(), it.key() == index);
        }
    }
    // An index that names no page changes nothing.
    const qint16 last = pages.lastKey();
    w.LoadTab(7);
    EXPECT_EQ(w.currentTab(), last);
    EXPECT_TRUE(pages[last]->isVisible());
}

TEST_F(SettingsTest, TheLinksOpenTheMakersPagesAndTheWindowStays)
{
    // Set before open(), because the labels get their text while the window loads.
    home.setSetting(QStringLiteral("Maker/HomePage"), QStringLiteral("https://maker.test/"));
    home.setSetting(QStringLiteral("Maker/MusicSite"), QStringLiteral("https://music.test/free"));
    frmSettings &w = open();
    EXPECT_EQ(w.lblWebSite->text(), QStringLiteral("https://maker.test/"));
    EXPECT_EQ(w.lblMusicSite->text(), QStringLiteral("https://music.test/free"));
    // Each link's page is brought to the front before the link is clicked, as a user would have to
    // do.
    w.LoadTab(frmSettings::PageAbout);
    QTest::mouseClick(w.lblWebSite, Qt::LeftButton);
    w.LoadTab(frmSettings::PageMusic);
    // The right button must open nothing; the expected list below holds exactly one entry for this
    // label, the one from the left click.
    QTest::mouseClick(w.lblMusicSite, Qt::RightButton);
    QTest::mouseClick(w.lblMusicSite, Qt::LeftButton);
    EXPECT_EQ(opened,
        QStringList({QStringLiteral("https://maker.test/"), QStringLiteral("https://music.test/free")}));
    EXPECT_TRUE(w.isVisible());
}

// ---- Update Now ------------------------------------------------------------------

TEST_F(SettingsTest, UpdateNowRunsBehindTheMeterAndACompletedRefreshSavesAndCloses)
{
    storeFriends();
    frmSettings &w = open();
    w.chkShareDropbox->setValue(1);
    // Stays at -1 if the callback does not run, which a real row count cannot be.
    int rowsWhenAsked = -1;
    bool lockedWhileRunning = false;
    QList<qint32> meter;
    fb.onRefresh = [&] {
        rowsWhenAsked = tokenlessRows();
        // Taken at the moment the client is asked. Buttons and menu must be locked and the meter
        // visible before the refresh starts, not some time after it.
        lockedWhileRunning = !w.btnUpdate.Enabled() && !w.btnClose.Enabled() && !w.cmdCancel.Enabled()
            && !w.btnUseDefault.Enabled() && !w.btnAction0.Enabled() && w.pbr1->isVisible()
            && !w.btnMode[frmSettings::PageUpdate].Enabled() && !w.btnMode[frmSettings::PageAbout].Enabled();
        // A zero timer fires on the next turn of the event loop, so completion arrives after the
        // refresh call has returned. With fb as its context the callback is dropped if fb is
        // destroyed first.
        QTimer::singleShot(0, &fb, [&] {
            ProgressHost *host = fb.caller;
            beginProgress(host, 2);
            stepProgress(host);
            // Read before completeRefresh(), because completion saves and closes the window that
            // owns the meter.
            meter << w.pbr1->MinValue() << w.pbr1->MaxValue() << w.pbr1->Value();
            fb.completeRefresh();
        });
    };

    shelltest::press(w.btnUpdate);
    ASSERT_EQ(fb.refreshCalls.size(), 1);
    EXPECT_TRUE(fb.refreshCalls[0].async);
    EXPECT_TRUE(fb.refreshCalls[0].replaceStored);
    // The cast converts to the ProgressHost base, whose address within the window is what the
    // client was given.
    EXPECT_EQ(fb.caller, static_cast<ProgressHost *>(&w));
    EXPECT_TRUE(lockedWhileRunning);
    // The stored friends and pages stay until the client replaces them.
    EXPECT_EQ(rowsWhenAsked, 2);

    // Keeps the event loop turning until the timer above has fired and the window has closed.
    QTRY_VERIFY(closed());
    // A run of 2 steps gives the meter the range 1 to 2, and a single step leaves it at 2.
    EXPECT_EQ(meter, QList<qint32>({1, 2, 2}));
    // The tick was set before the update and OK was not pressed, so the completed refresh itself
    // did the saving.
    EXPECT_EQ(column("blnShareDropbox").toInt(), -1);
    EXPECT_TRUE(OptionCache.blnShareDropbox);
}

// Closing mid-update would leave the refresh running unwatched.
TEST_F(SettingsTest, WhileUpdateNowRunsNoWayOutClosesTheWindow)
{
    frmSettings &w = open();
    // No onRefresh is set, so the fake leaves the refresh pending until the test ends it with
    // cancelRefresh().
    shelltest::press(w.btnUpdate);
    ASSERT_EQ(fb.refreshCalls.size(), 1);
    ASSERT_TRUE(w.isUpdating());

    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible()) << "Esc";
    // QWidget::close() returns false when the close event is refused, which is how a request from
    // the window manager is turned down.
    EXPECT_FALSE(w.close()) << "the window manager's close";
    EXPECT_TRUE(w.isVisible());
    shelltest::press(w.btnClose);
    shelltest::press(w.cmdCancel);
    // A second press during the run must not reach the client, which the unchanged count of calls
    // confirms.
    shelltest::press(w.btnUpdate);
    EXPECT_TRUE(w.isVisible()) << "the close box and Close";
    EXPECT_EQ(fb.refreshCalls.size(), 1) << "no second refresh";

    fb.cancelRefresh();
    // Checked without waiting: the window leaves its updating state within the cancel call itself.
    EXPECT_FALSE(w.isUpdating());
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(closed()) << "Esc closes the window again once the refresh is over";
}

// The window unloaded (deleted) while one of its waits lets events run:
// Update Now's first wait, the wait after a whole refresh, and the save's
// wait before it closes. Nothing runs on the freed window and none is left.
TEST_F(SettingsTest, UnloadingWhileAWaitRunsLeavesNoWindow)
{
    enum class Wait { UpdateNowStart, AfterWholeRefresh, SaveBeforeClose };
    // Queues the unload instead of doing it at once. It therefore fires at the first point where
    // the window's own code lets events run, which is in the middle of the wait being tested.
    const auto unloadSoon = [] { QTimer::singleShot(0, [] { platform::DefaultInstance<frmSettings>::unload(); }); };
    for (const Wait wait : {Wait::UpdateNowStart, Wait::AfterWholeRefresh, Wait::SaveBeforeClose}) {
        SCOPED_TRACE(int(wait));
        // The fake is shared by the three passes, so calls and callback from the previous pass are
        // cleared first.
        fb.refreshCalls.clear();
        fb.onRefresh = nullptr;
        // This reference dangles once the unload has fired. The checks after it therefore go
        // through the static isLoaded() and the fake, not through w.
        frmSettings &w = open();
        switch (wait) {
        case Wait::UpdateNowStart:
            // Queued before the press, so the window disappears before the client would be asked.
            unloadSoon();
            shelltest::press(w.btnUpdate);
            EXPECT_TRUE(fb.refreshCalls.isEmpty()) << "no refresh for a window that is gone";
            break;
        case Wait::AfterWholeRefresh:
            fb.onRefresh = [&] {
                QTimer::singleShot(0, &fb, [&] {
                    // Queued right before completion, so the unload falls into the wait that
                    // follows a whole refresh and not into the refresh itself.
                    unloadSoon();
                    fb.completeRefresh();
                });
            };
            shelltest::press(w.btnUpdate);
            ASSERT_EQ(fb.refreshCalls.size(), 1);
            QTRY_VERIFY(!frmSettings::isLoaded());
            break;
        case Wait::SaveBeforeClose:
            unloadSoon();
            shelltest::press(w.btnAction0);
            break;
        }
        shelltest::flushDeletes();
        EXPECT_FALSE(frmSettings::isLoaded());
    }
    // The callback refers to locals of this test and must not outlive them.
    fb.onRefresh = nullptr;
}

TEST_F(SettingsTest, ACancelledRefreshGivesTheWindowBackAndLosesNothing)
{
    storeFriends();
    frmSettings &w = open();
    // Cancels from the event loop, after the refresh call has returned; the next test covers a
    // cancel within the call.
    fb.onRefresh = [&] { QTimer::singleShot(0, &fb, [&] { fb.cancelRefresh(); }); };
    shelltest::press(w.btnUpdate);
    ASSERT_EQ(fb.refreshCalls.size(), 1);
    // The button becoming usable again is the sign that the window has handled the cancel, so the
    // remaining state is checked only afterwards.
    QTRY_VERIFY(w.btnUpdate.Enabled());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.pbr1->isVisible());
    for (const platform::ZephButton &button : {w.btnClose, w.cmdCancel, w.btnUseDefault, w.btnAction0})
        EXPECT_TRUE(button.Enabled());
    for (const platform::ZephButton &button : std::as_const(w.btnMode))
        EXPECT_TRUE(button.Enabled());
    EXPECT_EQ(tokenlessRows(), 2);
    EXPECT_EQ(column("blnShareDropbox").toInt(), 0);
}

// Here the end is reported before the refresh call has even returned. The window must not stay
// locked as though a refresh were still to come, and since everything happens inside the press no
// waiting is needed.
TEST_F(SettingsTest, ARefreshCancelledInsideTheCallAlsoGivesTheWindowBack)
{
    frmSettings &w = open();
    fb.onRefresh = [&] { fb.cancelRefresh(); };
    shelltest::press(w.btnUpdate);
    EXPECT_TRUE(w.btnUpdate.Enabled());
    EXPECT_TRUE(w.btnMode[frmSettings::PageMusic].Enabled());
    EXPECT_FALSE(w.pbr1->isVisible());
}

TEST_F(SettingsTest, ARefreshWhoseSaveFailsLeavesTheWindowOpenAndUsable)
{
    // The trigger makes any UPDATE of tblOption fail with a known message. Reading still works, so
    // the window loads normally and the failure appears only when the completed refresh tries to
    // save.
    ASSERT_TRUE(
        objConnection->execute(QStringLiteral("CREATE TRIGGER refuseOptions BEFORE UPDATE ON tblOption BEGIN "
                                              "SELECT RAISE(ABORT, 'disk full'); END")));
    frmSettings &w = open();
    fb.onRefresh = [&] { QTimer::singleShot(0, &fb, [&] { fb.completeRefresh(); }); };
    QString shown;
    testsupport::ModalDriver driver;
    driver.onModal([&](QWidget *box) {
        shown = static_cast<QMessageBox *>(box)->text();
        static_cast<QMessageBox *>(box)->accept();
    });
    shelltest::press(w.btnUpdate);
    QTRY_COMPARE(driver.handledCount(), 1);
    // The text raised in the trigger has to reach the user through the message box.
    EXPECT_TRUE(shown.contains(QStringLiteral("disk full")));
    EXPECT_TRUE(w.isVisible());
    for (const platform::ZephButton &button : {w.btnUpdate, w.btnClose, w.cmdCancel, w.btnAction0})
        EXPECT_TRUE(button.Enabled());
    for (const platform::ZephButton &button : std::as_const(w.btnMode))
        EXPECT_TRUE(button.Enabled());
}

// "Completed" follows the pages step also after a failed or cancelled step:
// only a whole refresh saves and closes; any other says so and gives the
// window back.
TEST_F(SettingsTest, ARefreshThatIsNotWholeSaysSoAndKeepsTheWindowOpen)
{
    storeFriends();
    frmSettings &w = open();
    // Ticked so that a save would leave a trace: the column still reading 0 at the end proves that
    // none took place.
    w.chkShareDropbox->setValue(1);
    // The argument false reports completion of a refresh that was not whole.
    fb.onRefresh = [&] { QTimer::singleShot(0, &fb, [&] { fb.completeRefresh(false); }); };
    QString shown;
    testsupport::ModalDriver driver;
    driver.onModal([&](QWidget *box) {
        shown = static_cast<QMessageBox *>(box)->text();
        static_cast<QMessageBox *>(box)->accept();
    });
    shelltest::press(w.btnUpdate);
    QTRY_COMPARE(driver.handledCount(), 1);
    EXPECT_EQ(shown,
        QStringLiteral("Your Friends/Pages could not be updated from Facebook. The ones stored before are "
                       "kept. Please try again later."));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.pbr1->isVisible());
    for (const platform::ZephButton &button : {w.btnUpdate, w.btnClose, w.cmdCancel, w.btnAction0})
        EXPECT_TRUE(button.Enabled());
    for (const platform::ZephButton &button : std::as_const(w.btnMode))
        EXPECT_TRUE(button.Enabled());
    EXPECT_EQ(column("blnShareDropbox").toInt(), 0) << "nothing saved";
    EXPECT_EQ(tokenlessRows(), 2);
}

// What is typed is what is stored and shown again, through any number of
// saves and starts (the start reads the columns as the main window does).
TEST_F(SettingsTest, TitlesRoundTripExactly)
{
    // Text that already looks encoded. One decoding too many would turn &amp;amp; into &amp; and
    // show a different title. Both lines stay well below 50 characters, so the length limit plays
    // no part.
    const QString line1 = QStringLiteral("Tom &amp;amp; Jerry <3");
    const QString line2 = QStringLiteral("&trade; &lt;b&gt; \"quoted\"");
    // Only the first round types. The later ones save what was loaded, so an error in encoding or
    // decoding would add up from round to round and show.
    for (int round = 0; round < 3; ++round) {
        frmSettings &w = open();
        if (round == 0) {
            w.UCtxtDesc1->setText(line1);
            w.UCtxtDesc2->setText(line2);
        }
        EXPECT_EQ(w.UCtxtDesc1->Text(), line1) << round;
        shelltest::press(w.btnAction0);
        // Completes the deletion, so the next round loads a new window from the cache instead of
        // reusing this one.
        shelltest::flushDeletes();
        EXPECT_EQ(column("strKLDefaultCaption").toString(), HtmlEncode(line1));
        EXPECT_EQ(column("strKLDefaultCaption2").toString(), HtmlEncode(line2));
        // A new start: the cache is read back from the row as the main window does.
        OptionCache.strKLDefaultCaption = HtmlDecodeStored(column("strKLDefaultCaption").toString());
        OptionCache.strKLDefaultCaption2 = HtmlDecodeStored(column("strKLDefaultCaption2").toString());
    }
    frmSettings &w = open();
    EXPECT_EQ(w.UCtxtDesc1->Text(), line1);
    EXPECT_EQ(w.UCtxtDesc2->Text(), line2);
}

TEST_F(SettingsTest, UpdateNowOfflineShowsTheNoticeAndDeletesNothing)
{
    storeFriends();
    // Set before the press, so Update Now is stopped by the offline notice and the client is not
    // called.
    blnOnline = false;
    frmSettings &w = open();
    testsupport::ModalDriver driver;
    driver.onModal(
        [](QWidget *notice) { shelltest::press(static_cast<frmInternetConnection *>(notice)->btnNo); },
        QStringLiteral("frmInternetConnection"));
    shelltest::press(w.btnUpdate);
    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_TRUE(fb.refreshCalls.isEmpty());
    // No caller was registered either, so the window did not get as far as handing itself to the
    // client.
    EXPECT_EQ(fb.caller, nullptr);
    EXPECT_EQ(tokenlessRows(), 2);
    EXPECT_TRUE(w.btnUpdate.Enabled());
    EXPECT_TRUE(w.isVisible());
}

} // namespace

// ---- The three dialogs -----------------------------------------------------------

namespace {

TEST_F(SettingsTest, TheMusicDialogStartsInTheShippedMusicAndKeepsTheChosenPath)
{
    // The folder has to exist for the dialog to start in it.
    ASSERT_TRUE(QDir().mkpath(strResourcePath + QStringLiteral("Music")));
    const QString song = strResourcePath + QStringLiteral("Music/Evening Walk.mp3");
    // The temporary object creates an empty file and closes it at the end of the statement; the
    // name alone matters, since the song is not played.
    QFile(song).open(QIODevice::WriteOnly);
    OptionCache.strKLDefaultMusicFile = QStringLiteral("/music/old.mp3");
    frmSettings &w = open();
    w.LoadTab(frmSettings::PageCustomizing);

    testsupport::ModalDriver driver;
    // First pass: dismissing the dialog must leave both the path and the displayed name as they
    // were.
    driver.onModal(
        [](QWidget *shown) { static_cast<QFileDialog *>(shown)->reject(); }, QStringLiteral("QFileDialog"));
    shelltest::press(w.btnKLBrowseMusic);
    ASSERT_EQ(driver.handledCount(), 1);
    EXPECT_EQ(w.musicPath(), QStringLiteral("/music/old.mp3"));
    EXPECT_EQ(w.txtKLMusicFile->text(), QStringLiteral("old.mp3"));

    QString title;
    QString folder;
    driver.onModal(
        [&](QWidget *shown) {
            auto *dialog = static_cast<QFileDialog *>(shown);
            title = dialog->windowTitle();
            // Title and folder are copied while the dialog exists and compared after it has
            // closed.
            folder = dialog->directory().absolutePath();
            // Typed into the name box: a selection made through the view can
            // be reset by the dialog's background listing, and the dialog then
            // refuses to accept.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(song);
            // QFileDialog::accept() is protected, so it is called by name through the meta-object
            // system.
            QMetaObject::invokeMethod(dialog, "accept");
        },
        QStringLiteral("QFileDialog"));
    shelltest::press(w.btnKLBrowseMusic);
    ASSERT_EQ(driver.handledCount(), 2);
    EXPECT_EQ(title, QStringLiteral("Music"));
    // Both sides go through absolutePath(), so differences such as a trailing slash in the
    // resource path do not matter.
    EXPECT_EQ(folder + QLatin1Char('/'),
        QDir(strResourcePath + QStringLiteral("Music")).absolutePath() + QLatin1Char('/'));
    EXPECT_EQ(w.musicPath(), song);
    EXPECT_EQ(w.txtKLMusicFile->text(), QStringLiteral("Evening Walk.mp3"));
}

// Checks the conversion between the window's number and QColor in both directions: the dialog
// opens on the current swatch, and its answer comes back in the window's byte order.
TEST_F(SettingsTest, TheColourDialogPaintsTheSwatchAndCancellingKeepsIt)
{
    OptionCache.strKLDefaultImageFile = QStringLiteral("#800040");
    frmSettings &w = open();
    w.LoadTab(frmSettings::PageCustomizing);
    testsupport::ModalDriver driver;
    QColor offered;
    driver.onModal(
        [&](QWidget *shown) {
            auto *dialog = static_cast<QColorDialog *>(shown);
            offered = dialog->currentColor();
            dialog->reject();
        },
        QStringLiteral("QColorDialog"));
    shelltest::press(w.btnColor);
    ASSERT_EQ(driver.handledCount(), 1);
    // 0x400080 split from the lowest byte up gives red 80, green 00, blue 40.
    EXPECT_EQ(offered, QColor(0x80, 0x00, 0x40));
    EXPECT_EQ(w.themeColour(), 0x400080);

    driver.onModal(
        [](QWidget *shown) {
            auto *dialog = static_cast<QColorDialog *>(shown);
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
            dialog->accept();
        },
        QStringLiteral("QColorDialog"));
    shelltest::press(w.btnColor);
    ASSERT_EQ(driver.handledCount(), 2);
    // Red 12 goes to the lowest byte, green 34 to the middle and blue 56 to the top, giving
    // 0x563412. Saving turns it round again into #123456.
    EXPECT_EQ(w.themeColour(), 0x563412);
    shelltest::press(w.btnAction0);
    EXPECT_EQ(column("strKLDefaultImageFile").toString(), QStringLiteral("#123456"));
}

} // namespace
