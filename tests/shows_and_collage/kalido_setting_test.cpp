/*
 * Drives the Kalido settings window through its modal Load and checks what comes back. The
 * fixture's load queues an action on a ModalDriver, which runs it while Load is blocking, so
 * expectations about the open window sit in the lambda and those about the outcome follow the
 * call. Outcomes show in the KalidoOptions passed by reference, in parentCancel, in OptionCache
 * and in the tblOption row. Each action ends with OK or close, because that is what lets Load
 * return.
 */
#include "KalidoFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/modMessages.h"
#include "platform/Twips.h"
#include "shows_and_collage/frmKalidoSetting.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"

namespace {

class KalidoSettingTest : public kalidotest::KalidoTest {
protected:
    // Runs Load with these values; action acts on the open window.
    void load(KalidoOptions &values, bool expand, std::function<void(frmKalidoSetting &)> action)
    {
        testsupport::ModalDriver driver;
        driver.onModal([&](QWidget *) { action(*frmKalidoSetting::current()); }, "frmKalidoSetting");
        frmKalidoSetting::ParentObject([this](bool value) { parentCancel = value; });
        frmKalidoSetting::Load(values, expand);
        // Without this count, a window that never opened would skip the expectations inside action
        // and the test could still pass.
        EXPECT_EQ(driver.handledCount(), 1);
    }

    // Reads the first row of tblOption in the order of the SELECT, so index 3 is the first
    // caption. With no row, value(0) yields an empty list.
    QVariantList storedRow()
    {
        const platform::RecordSet rs = objConnection->query(
            "SELECT strKLDefaultImageFile, strKLDefaultMusicFile, blnKLDefaultIncludeCaption, strKLDefaultCaption, "
            "strKLDefaultCaption2, blnIncludeMyPhoto, blnIncludeAlbumInfo FROM tblOption");
        return rs.rows().value(0);
    }

    bool parentCancel = false;
};

TEST_F(KalidoSettingTest, OkCutsTitlesAndStoresTheSevenDefaultsEncoded)
{
    // Sixty characters ending in b: the cut at 50 leaves only a's, and the trademark sign appended
    // in the window falls away too.
    const QString sixty = QString("a").repeated(59) + "b";
    KalidoOptions values;
    values.title1 = sixty;
    values.background = "#102030";
    // Starts as true so that the false expected afterwards must come from the callback.
    parentCancel = true;
    load(values, true, [](frmKalidoSetting &window) {
        EXPECT_TRUE(window.rdoColor->isChecked());
        EXPECT_EQ(window.themeColor(), QColor(0x10, 0x20, 0x30));
        EXPECT_EQ(window.UCtxtDesc2->text(), "Line 2");
        window.UCtxtDesc1->setText(window.UCtxtDesc1->text() + " \u2122");
        window.optMyPhoto->setChecked(true);
        window.chkSetAsDefault->setChecked(true);
        window.cmdOK_Click();
    });
    EXPECT_FALSE(parentCancel);
    EXPECT_EQ(values.title1, sixty.left(50));
    EXPECT_EQ(values.title2, QString());
    EXPECT_EQ(values.background, "#102030");
    EXPECT_TRUE(values.includeMyPhoto);
    EXPECT_EQ(OptionCache.strKLDefaultCaption, sixty.left(50));
    // Flags are stored as -1 for true and 0 for false, and the image column holds the colour when
    // no picture is used.
    EXPECT_EQ(storedRow(), QVariantList({"#102030", "", 0, sixty.left(50), "", -1, 0}));

    // 4 + 41 + 4 characters make 49, under the limit of 50. Encoded, the text grows to 70, so
    // finding it whole in the row shows that the limit counts plain characters, not entities.
    const QString fortyNine = "Sun " + QString("x").repeated(41) + " \u2122 z";
    values.title1 = fortyNine;
    load(values, true, [](frmKalidoSetting &window) {
        window.chkSetAsDefault->setChecked(true);
        window.cmdOK_Click();
    });
    EXPECT_EQ(values.title1, fortyNine);
    EXPECT_EQ(OptionCache.strKLDefaultCaption, fortyNine);
    EXPECT_EQ(storedRow().at(3).toString(),
        "Sun&nbsp;" + QString("x").repeated(41) + "&nbsp;&trade;&nbsp;z");
}

TEST_F(KalidoSettingTest, ThemeFollowsItsBoxAndMode)
{
    KalidoOptions values;
    // The same field holds either a picture path or a # colour; a path opens the window in picture
    // mode, with only the file name shown.
    values.background = home.resourcePath() + "Default Theme.jpg";
    load(values, true, [](frmKalidoSetting &window) {
        // The instructions stay within their label, clear of the rows below.
        QLabel *instructions = window.lblCustomizecaption;
        EXPECT_LE(instructions->heightForWidth(instructions->width()), instructions->height());
        testsupport::shoot(&window, "kalido_customize.png");
        EXPECT_TRUE(window.rdoImage->isChecked());
        EXPECT_EQ(window.txtImageFile->text(), "Default Theme.jpg");
        EXPECT_TRUE(window.btnImageFile.Enabled());
        EXPECT_FALSE(window.btnColor.Enabled());
        // Clearing the box switches the theme off, so OK empties background although a picture was
        // loaded.
        window.chkImage->setChecked(false);
        EXPECT_FALSE(window.rdoColor->isEnabled());
        window.cmdOK_Click();
    });
    EXPECT_EQ(values.background, QString());

    // Picture mode without a picture is refused and the window stays open.
    load(values, true, [this](frmKalidoSetting &window) {
        window.chkImage->setChecked(true);
        window.rdoImage->setChecked(true);
        window.cmdOK_Click();
        EXPECT_EQ(notices.texts, QStringList {frmKalidoSetting::NoFileMessage});
        EXPECT_TRUE(window.isVisible());
        // The refused OK leaves the modal loop running, so the action has to close the window
        // itself.
        window.btnClose_Click();
    });
    EXPECT_TRUE(parentCancel);
}

TEST_F(KalidoSettingTest, RestoreDefaultFillsWithoutStoring)
{
    KalidoOptions values;
    values.title1 = "Mine";
    values.title2 = "Also";
    notices.answer = IDYES;
    load(values, true, [](frmKalidoSetting &window) {
        window.btnUseDefault_Click();
        EXPECT_EQ(window.txtMusicFile->text(), "Default Music.mp3");
        EXPECT_EQ(window.themeColor(), QColor(0x80, 0x00, 0x40));
        EXPECT_TRUE(window.optAlbumPhoto->isChecked());
        EXPECT_EQ(window.UCtxtDesc2->text(), "Line 2");
        window.cmdOK_Click();
    });
    EXPECT_EQ(values.title1, QString("Ravo\u2122 LUMORA PRESENTS KALIDO\u2122"));
    EXPECT_EQ(values.title2, QString());
    EXPECT_EQ(values.music, home.resourcePath() + "Music/Default Music.mp3");
    EXPECT_EQ(values.background, "#800040");
    EXPECT_TRUE(values.includeCaption);
    EXPECT_EQ(storedRow().at(3).toString(), QString()) << "nothing stored without the defaults box";
}

TEST_F(KalidoSettingTest, CloseCancelsAndStoresNothing)
{
    KalidoOptions values;
    values.title1 = "Kept";
    load(values, true, [](frmKalidoSetting &window) {
        // Ticked so that only the close, not an unticked box, can explain why nothing is stored.
        window.chkSetAsDefault->setChecked(true);
        window.btnClose_Click();
    });
    EXPECT_TRUE(parentCancel);
    EXPECT_EQ(OptionCache.strKLDefaultCaption, "My Show");
    EXPECT_EQ(storedRow().at(3).toString(), QString());
}

TEST_F(KalidoSettingTest, CompactFormOffersMusicAlone)
{
    KalidoOptions values;
    values.title1 = QString("t").repeated(60);
    values.title2 = "Line 2";
    values.background = "#010203";
    values.includeAlbumInfo = true;
    load(values, false, [](frmKalidoSetting &window) {
        EXPECT_FALSE(window.chkImage->isVisibleTo(&window));
        EXPECT_FALSE(window.UCtxtDesc1->isVisibleTo(&window));
        EXPECT_TRUE(window.chkMusic->isVisibleTo(&window));
        EXPECT_EQ(window.height(), platform::tw(frmKalidoSetting::kCompactHeight));
        window.cmdOK_Click();
    });
    // The hidden fields still pass through OK: 60 characters become 50, the prompt text becomes
    // empty, and the colour and album flag survive.
    EXPECT_EQ(values.title1, QString("t").repeated(50));
    EXPECT_EQ(values.title2, QString());
    EXPECT_EQ(values.background, "#010203");
    EXPECT_TRUE(values.includeAlbumInfo);
}

// The window looks like the others: its texts in Calibri 9 in the title blue,
// its buttons the program's own command buttons rather than native grey ones.
TEST_F(KalidoSettingTest, ItsTextsAndButtonsLookLikeTheOtherWindows)
{
    KalidoOptions values;
    load(values, true, [](frmKalidoSetting &window) {
        testsupport::shoot(&window, "frmKalidoSetting.png");
        EXPECT_TRUE(window.findChildren<QPushButton *>().isEmpty());
        for (QWidget *text : std::initializer_list<QWidget *> {window.lblCustomizecaption, window.chkMusic,
                 window.rdoImage, window.chkCaption, window.Label1, window.optMyPhoto, window.Label60,
                 window.lblTitle, window.chkSetAsDefault}) {
            SCOPED_TRACE(text->metaObject()->className() + (" " + text->objectName()).toStdString());
            // Carlito is the free font that shares Calibri's metrics and stands in for it here.
            EXPECT_EQ(text->font().family(), QStringLiteral("Carlito"));
            // OLE colours keep red in the low byte, so 0x99593B is red 0x3B, green 0x59, blue
            // 0x99.
            EXPECT_EQ(text->palette().color(QPalette::WindowText), testsupport::ole(0x99593B));
        }
        for (const platform::ZephButton &button :
            {window.btnBrowseMusic, window.btnImageFile, window.btnColor, window.cmdOK, window.btnUseDefault}) {
            ASSERT_FALSE(button.isNull());
            EXPECT_GE(testsupport::captionContrast(button.widget()), 2.5) << button.Caption().toStdString();
        }
        EXPECT_EQ(window.cmdOK.Caption(), "OK");
        EXPECT_EQ(window.btnUseDefault.Caption(), "Restore Default");
        window.btnClose_Click();
    });
}

} // namespace
