// The theme dialog: what it shows for a stored choice, how its boxes and
// combos steer each other, and what Refresh, Cancel and Close store.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "album_browser/AlbumBrowserGlobals.h"
#include "album_browser/frmThemeSetting.h"
#include "foundation/AppState.h"
#include "platform/Database.h"
#include "support/ProgramGlobals.h"
#include "support/TestHome.h"

namespace {

// The theme columns of tblOption as the tests write and read them. It is filled from brace lists,
// so the member order must match those lists and the one stored() returns.
struct Stored {
    QString theme;
    QString font;
    bool chess;
    QString chess1;
    QString chess2;
};

// Gives each test its own open connection and a cleared theme-changed flag, and puts the shared
// globals back afterwards.
class ThemeDialogTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        strDataPath = home.dataRoot();
        setConnection();
        ASSERT_NE(objConnection, nullptr);
        blnThemeChanged = false;
    }
    void TearDown() override
    {
        // The picker is set through the class, not through one dialog, so a test's replacement
        // would otherwise outlast that test.
        frmThemeSetting::setColourPicker({});
        delete objConnection;
        // Cleared after the delete so that no later code finds a pointer to the freed connection.
        objConnection = nullptr;
        blnThemeChanged = false;
    }

    // The UPDATE has no WHERE clause and inserts nothing, so tblOption must already hold a row. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void store(const Stored &s)
    {
        ASSERT_TRUE(objConnection->execute(QStringLiteral("UPDATE tblOption SET sTheme = ?, SFontColor = ?, "
                                                          "blnChessBoard = ?, sChessColor1 = ?, sChessColor2 = ?"),
            {s.theme, s.font, s.chess, s.chess1, s.chess2}));
    }
    Stored stored()
    {
        const platform::RecordSet rs = objConnection->query(
            QStringLiteral("SELECT sTheme, SFontColor, blnChessBoard, sChessColor1, sChessColor2 FROM tblOption"));
        // value() returns defaults when there is no such row or column, so an empty table reads as
        // empty texts and an unticked chess board instead of crashing.
        const QVector<QVariant> row = rs.rows().value(0);
        return {row.value(0).toString(), row.value(1).toString(), row.value(2).toInt() != 0, row.value(3).toString(),
            row.value(4).toString()};
    }
    // Goes through the dialog's own colour formatting, so swatches compare as upper-case #RRGGBB
    // text.
    static QString swatch(const QLabel *label) { return frmThemeSetting::colourText(frmThemeSetting::swatchColour(label)); }
};

TEST_F(ThemeDialogTest, ShowsTheStoredChoice)
{
    struct Case {
        // The input for one case; the fields after it are what the dialog must then show.
        Stored stored;
        QString theme;
        QString font;
        QString fontSwatch;
        bool chessTicked;
        QString chessTheme;
        QString chess1;
        QString chess2;
        bool chessButtons;
        bool fontControls; // the font combo
        bool textButton;
    };
    // An empty theme shows as Vivid, but lower-case "vivid" shows as Classic. Lower-case "#ffffff"
    // counts as Custom rather than White, though its swatch reads #FFFFFF. With the chess board
    // off, stored chess colours such as #FF0000 and #00FF00 are shown as black and white.
    const Case cases[] = {
        {{"", "#000000", false, "#000000", "#FFFFFF"}, "Vivid", "Black", "#000000", false, "Black/White", "#000000",
            "#FFFFFF", false, true, false},
        {{"Earth", "#FFFFFF", false, "#FF0000", "#00FF00"}, "Earth", "White", "#FFFFFF", false, "Black/White",
            "#000000", "#FFFFFF", false, true, false},
        {{"Pastel", "#ffffff", true, "#000000", "#FFFFFF"}, "Pastel", "Custom", "#FFFFFF", true, "Black/White",
            "#000000", "#FFFFFF", false, true, true},
        {{"vivid", "", true, "#000000", "#EEEEEE"}, "Classic", "Custom", "#FFFFFF", true, "Custom", "#000000",
            "#EEEEEE", true, true, true},
        // Classic cells take no font colour: ticking Multicolor on Classic
        // gives black text with the font controls off, at opening as later.
        {{"Classic", "#FFFFFF", false, "#000000", "#FFFFFF"}, "Classic", "Black", "#000000", false, "Black/White",
            "#000000", "#FFFFFF", false, false, false},
        {{"Classic", "#123456", false, "#000000", "#FFFFFF"}, "Classic", "Black", "#000000", false, "Black/White",
            "#000000", "#FFFFFF", false, false, false},
        {{"Vivid", "#123456", false, "#000000", "#FFFFFF"}, "Vivid", "Custom", "#123456", false, "Black/White",
            "#000000", "#FFFFFF", false, true, true},
    };
    for (const Case &c : cases) {
        store(c.stored);
        // Built after store() and anew for each case, because the test looks at what the dialog
        // shows on opening.
        frmThemeSetting dialog;
        EXPECT_EQ(dialog.cboMulticolor->currentText(), c.theme) << c.stored.theme.toStdString();
        EXPECT_EQ(dialog.cboFontColor->currentText(), c.font) << c.stored.font.toStdString();
        EXPECT_EQ(swatch(dialog.lblFontColor), c.fontSwatch);
        EXPECT_EQ(dialog.chkChessBoard->isChecked(), c.chessTicked);
        EXPECT_EQ(dialog.chkMultiColor->isChecked(), !c.chessTicked);
        EXPECT_EQ(dialog.cboMulticolor->isEnabled(), !c.chessTicked);
        EXPECT_EQ(dialog.cboChessBoardTheme->currentText(), c.chessTheme);
        EXPECT_EQ(swatch(dialog.lblChessBoard1), c.chess1);
        EXPECT_EQ(swatch(dialog.lblChessBoard2), c.chess2);
        // The chess colour buttons are on only when the chess theme is Custom.
        EXPECT_EQ(dialog.btnChessColor1->isEnabled(), c.chessButtons);
        EXPECT_EQ(dialog.btnChessColor2->isEnabled(), c.chessButtons);
        // The font combo is off only for Classic with Multicolor ticked; the Classic case with the
        // chess board ticked keeps it on. The text colour button also needs the font to be Custom.
        EXPECT_EQ(dialog.cboFontColor->isEnabled(), c.fontControls) << c.stored.theme.toStdString();
        EXPECT_EQ(dialog.btnTextColor->isEnabled(), c.textButton) << c.stored.theme.toStdString();
    }
}

TEST_F(ThemeDialogTest, TheBoxesActAsAPairAndClassicBlackensTheFont)
{
    store({"Vivid", "#FFFFFF", false, "#000000", "#FFFFFF"});
    frmThemeSetting dialog;
    // Changing either box flips the other, so exactly one is ticked, and each combo is enabled
    // along with its own box.
    dialog.chkChessBoard->setChecked(true);
    EXPECT_FALSE(dialog.chkMultiColor->isChecked());
    EXPECT_FALSE(dialog.cboMulticolor->isEnabled());
    EXPECT_TRUE(dialog.cboChessBoardTheme->isEnabled());
    dialog.chkChessBoard->setChecked(false);
    EXPECT_TRUE(dialog.chkMultiColor->isChecked());
    EXPECT_TRUE(dialog.cboMulticolor->isEnabled());

    // Custom chess colours, then Black/White again.
    dialog.chkMultiColor->setChecked(false);
    EXPECT_TRUE(dialog.chkChessBoard->isChecked());
    dialog.cboChessBoardTheme->setCurrentIndex(1);
    EXPECT_TRUE(dialog.btnChessColor1->isEnabled());
    // Stands in for the colour dialog and answers at once, so the click handler runs without a
    // window waiting for a user.
    frmThemeSetting::setColourPicker([](QWidget *, const QColor &) { return QColor(0x12, 0x34, 0x56); });
    dialog.btnChessColor1_Click();
    EXPECT_EQ(swatch(dialog.lblChessBoard1), QStringLiteral("#123456"));
    // A default QColor is invalid, which is how a cancelled choice is reported. The second swatch
    // therefore keeps its white.
    frmThemeSetting::setColourPicker([](QWidget *, const QColor &) { return QColor(); });
    dialog.btnChessColor2_Click();
    EXPECT_EQ(swatch(dialog.lblChessBoard2), QStringLiteral("#FFFFFF")) << "a cancelled colour dialog changes nothing";
    // Going back to Black/White drops the picked #123456 and turns the colour buttons off again.
    dialog.cboChessBoardTheme->setCurrentIndex(0);
    EXPECT_EQ(swatch(dialog.lblChessBoard1), QStringLiteral("#000000"));
    EXPECT_FALSE(dialog.btnChessColor1->isEnabled());

    // Multicolour with Classic: black text, font controls off.
    dialog.cboMulticolor->setCurrentIndex(0);
    // Classic was chosen while the chess board was still ticked. Ticking Multicolor is the step
    // that turns the stored white font black.
    dialog.chkMultiColor->setChecked(true);
    EXPECT_EQ(dialog.cboFontColor->currentText(), QStringLiteral("Black"));
    EXPECT_EQ(swatch(dialog.lblFontColor), QStringLiteral("#000000"));
    EXPECT_FALSE(dialog.cboFontColor->isEnabled());
    EXPECT_FALSE(dialog.btnTextColor->isEnabled());
}

// Each theme's picture starts with the first cell colour it draws; Classic
// draws plain cells, so its picture has none.
TEST_F(ThemeDialogTest, EachThemeShowsItsOwnColours)
{
    frmThemeSetting dialog;
    // Listed in the combo's order, since the index is used for both. Other tests here rely on the
    // same positions: 0 is Classic and 3 is Vivid.
    const struct {
        const char *theme;
        QColor first;
    } themes[] = {{"Classic", Qt::white}, {"Pastel", QColor(181, 221, 194)}, {"Earth", QColor(87, 147, 139)},
        {"Vivid", QColor(243, 110, 33)}};
    ASSERT_EQ(dialog.cboMulticolor->count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(themes[i].theme);
        EXPECT_EQ(dialog.cboMulticolor->itemText(i), QLatin1String(themes[i].theme));
        const QImage picture = dialog.cboMulticolor->itemIcon(i).pixmap(dialog.cboMulticolor->iconSize()).toImage();
        ASSERT_FALSE(picture.isNull());
        // The point (3, 5) has to lie inside the first cell, clear of any edge, for its colour to
        // be the theme's first.
        EXPECT_EQ(picture.pixelColor(3, 5), themes[i].first);
    }
}

TEST_F(ThemeDialogTest, RefreshStoresAndCancelOrCloseStoreNothing)
{
    // Lower-case font colour and chess colours other than black and white, so that both changes
    // made on storing can be seen.
    const Stored before {"Pastel", "#ffffff", false, "#FF0000", "#00FF00"};
    for (const char *button : {"btnNo", "btnClose"}) {
        store(before);
        frmThemeSetting dialog;
        // Starts at -1 so that a callback that never ran differs from one called with false (0) or
        // true (1).
        int cancel = -1;
        dialog.SetParent([&](bool value) { cancel = value; });
        // Moves from Pastel to Vivid, so there is a pending change that the button must throw
        // away.
        dialog.cboMulticolor->setCurrentIndex(3);
        dialog.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        EXPECT_EQ(cancel, 1) << button;
        const Stored after = stored();
        EXPECT_EQ(after.theme, before.theme) << button;
        EXPECT_EQ(after.font, before.font) << button;
        EXPECT_TRUE(OptionCache.sTheme.isEmpty());
        EXPECT_FALSE(blnThemeChanged);
    }

    store(before);
    frmThemeSetting dialog;
    int cancel = -1;
    dialog.SetParent([&](bool value) { cancel = value; });
    // Nothing was edited, yet storing still rewrites the values: the font becomes upper-case and
    // the chess colours are reset. The callback gets false, meaning not cancelled.
    dialog.btnYes->click();
    EXPECT_EQ(cancel, 0);
    const Stored after = stored();
    EXPECT_EQ(after.theme, QStringLiteral("Pastel"));
    EXPECT_EQ(after.font, QStringLiteral("#FFFFFF")) << "the lower-case colour is stored upper-case";
    EXPECT_FALSE(after.chess);
    EXPECT_EQ(after.chess1, QStringLiteral("#000000")) << "the unshown chess colours become black and white";
    EXPECT_EQ(after.chess2, QStringLiteral("#FFFFFF"));
    // The cached options must follow the table, and the flag must be raised as well; after Cancel
    // or Close both stay untouched.
    EXPECT_EQ(OptionCache.sTheme, QStringLiteral("Pastel"));
    EXPECT_EQ(OptionCache.SFontColor, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(OptionCache.sChessColor2, QStringLiteral("#FFFFFF"));
    EXPECT_TRUE(blnThemeChanged);
}

} // namespace
