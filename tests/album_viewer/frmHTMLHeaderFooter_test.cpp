/*
 * Drives the header and footer dialog through its real modal run and checks what it hands to its
 * parent. runWith opens the dialog, lets the test act on its controls, and returns once the dialog
 * has closed; the parent records each set of values it receives. An accepted OK delivers one set
 * and a plain close delivers none. The remembered values and the colour chooser live outside the
 * dialog, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QPlainTextEdit>

#include "WebAlbumReadBack.h"
#include "album_browser/HeaderFooterMemory.h"
#include "album_viewer/frmHTMLHeaderFooter.h"
#include "foundation/AppState.h"
#include "platform/Settings.h"
#include "platform/controls/ctButton.h"
#include "platform/controls/ctCheck.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/Screenshots.h"
#include "support/TestHome.h"

namespace {

// Keeps each set it receives, so a test can tell no delivery from one or several.
class RecordingParent : public HeaderFooterParent {
public:
    void applyHeaderFooter(const HeaderFooterSettings &settings) override { received.append(settings); }
    QList<HeaderFooterSettings> received;
};

class HeaderFooterTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        // The title ends up in the credit line that OK passes on.
        strAppTitle = "Ravo Lumora";
        strDataPath = home.dataRoot();
        platform::Settings::reload();
        blnRememberHeaderFooter = false;
        RememberedHeaderFooter = HeaderFooterSettings();
        // The first header line that Reset is expected to bring back.
        strPageHeaderTitle = "Ann's Photos - Summer";
    }
    void TearDown() override
    {
        // The chooser a test installs refers to that test's local variables, so it must not
        // outlive the test.
        frmHTMLHeaderFooter::setColourChooser({});
        blnRememberHeaderFooter = false;
    }

    void runWith(const HeaderFooterSettings &initial, std::function<void(frmHTMLHeaderFooter &)> act)
    {
        // The act runs from its own event, so that the driver can answer the
        // message boxes it opens.
        driver.onModal(
            [act](QWidget *window) {
                QTimer::singleShot(0, window, [act, window] { act(*qobject_cast<frmHTMLHeaderFooter *>(window)); });
            },
            "frmHTMLHeaderFooter");
        // Blocks until the dialog closes, so each act has to end in close() or in an OK that is
        // accepted; otherwise the run would not return.
        frmHTMLHeaderFooter::run(parent, initial);
        EXPECT_FALSE(frmHTMLHeaderFooter::isLoaded());
        EXPECT_FALSE(blnHeaderFooterDialogOpen);
    }

    RecordingParent parent;
    testsupport::ModalDriver driver;
};

TEST_F(HeaderFooterTest, OpensOnItsDefaultsWhenNothingIsHandedIn)
{
    // Empty settings mean "use the defaults", so each control must show its own default and not a
    // blank.
    runWith({}, [](frmHTMLHeaderFooter &dialog) {
        EXPECT_TRUE(blnHeaderFooterDialogOpen);
        EXPECT_EQ(dialog.cboLine1Font->currentText(), "18px");
        EXPECT_EQ(dialog.cboLine2Font->currentText(), "10px");
        EXPECT_EQ(dialog.cboHeaderAlign->currentText(), "Left");
        EXPECT_EQ(dialog.cboFooterAlign->currentText(), "Left");
        EXPECT_EQ(dialog.cboLogo->currentText(), "None");
        EXPECT_EQ(dialog.chkRemember->Value(), 0);
        testsupport::shoot(&dialog, "frmHTMLHeaderFooter.png");
        dialog.close();
    });
    EXPECT_TRUE(parent.received.isEmpty());
}

TEST_F(HeaderFooterTest, HeaderColourIsCopiedToTheFooterAndFooterColourStaysThere)
{
    // Handed out one per click in this order; a further click would find the list empty.
    QList<QColor> answers {QColor(0x12, 0x34, 0x56), QColor(0xAB, 0xCD, 0xEF)};
    frmHTMLHeaderFooter::setColourChooser([&](const QColor &, QWidget *) { return answers.takeFirst(); });
    runWith({}, [](frmHTMLHeaderFooter &dialog) {
        dialog.btnHeaderBackColorDD->DoClick();
        // Colours are stored with red in the lowest byte: red 0x12, green 0x34, blue 0x56 become
        // 0x56 << 16 | 0x34 << 8 | 0x12 = 0x563412.
        EXPECT_EQ(dialog.swatch(0), 0x563412);
        EXPECT_EQ(dialog.swatch(2), 0x563412);
        // The copying goes one way only, so swatch 0 keeps its colour when the footer gets its
        // own.
        dialog.btnFooterBackColorDD->DoClick();
        EXPECT_EQ(dialog.swatch(0), 0x563412);
        EXPECT_EQ(dialog.swatch(2), 0xEFCDAB);
        dialog.cmdOK_Click();
    });
    ASSERT_EQ(parent.received.size(), 1);
    EXPECT_EQ(parent.received.first().lngHeaderBackColor, 0x563412);
    EXPECT_EQ(parent.received.first().lngFooterBackColor, 0xEFCDAB);
}

// OK does not return the input unchanged: a footer of 120 characters comes back as its first 100,
// and the second header line is replaced by the credit line whatever was handed in. Font and
// colour pass through as given.
TEST_F(HeaderFooterTest, BackCutsLongTextsAndAlwaysPassesTheCreditLine)
{
    HeaderFooterSettings initial;
    initial.StrHeaderLine1 = "Title";
    initial.StrHeaderLine2 = "Something else";
    initial.strHeaderFont1 = "14px";
    initial.lngHeaderForeColor = 0x112233;
    runWith(initial, [](frmHTMLHeaderFooter &dialog) {
        EXPECT_EQ(dialog.StrHeaderText(), "Title");
        EXPECT_EQ(dialog.cboLine1Font->currentText(), "14px");
        dialog.WBFooterText->setPlainText(QString(120, QChar('f')));
        dialog.cmdOK_Click();
    });
    ASSERT_EQ(parent.received.size(), 1);
    const HeaderFooterSettings &got = parent.received.first();
    EXPECT_EQ(got.StrFooterText, QString(100, QChar('f')));
    EXPECT_EQ(got.StrHeaderLine1, "Title");
    EXPECT_EQ(got.StrHeaderLine2, "This page was created using Ravo Lumora");
    EXPECT_EQ(got.strHeaderFont1, "14px");
    EXPECT_EQ(got.lngHeaderForeColor, 0x112233);
    EXPECT_EQ(got.StrHeaderAlign, "Left");
    EXPECT_EQ(got.strLogo, "None");
}

// The second run is handed empty settings, so its ticked box can only come from the remembered
// state. Unticking clears the flag but leaves the stored values in place.
TEST_F(HeaderFooterTest, RememberKeepsTheValuesForTheRun)
{
    runWith({}, [](frmHTMLHeaderFooter &dialog) {
        dialog.WBHeaderText->setPlainText("Kept title");
        dialog.chkRemember->setValue(1);
        dialog.cmdOK_Click();
    });
    EXPECT_TRUE(blnRememberHeaderFooter);
    EXPECT_EQ(RememberedHeaderFooter.StrHeaderLine1, "Kept title");
    runWith({}, [](frmHTMLHeaderFooter &dialog) {
        EXPECT_EQ(dialog.chkRemember->Value(), 1);
        dialog.chkRemember->setValue(0);
        dialog.cmdOK_Click();
    });
    EXPECT_FALSE(blnRememberHeaderFooter);
    EXPECT_EQ(RememberedHeaderFooter.StrHeaderLine1, "Kept title");
}

// Reset changes only the controls. Closing afterwards without OK must still deliver nothing to the
// parent.
TEST_F(HeaderFooterTest, ResetAfterYesGoesBackToTheDefaults)
{
    HeaderFooterSettings initial;
    initial.StrHeaderLine1 = "Edited";
    initial.lngHeaderBackColor = 0x010203;
    initial.strHeaderFont2 = "14px";
    runWith(initial, [this](frmHTMLHeaderFooter &dialog) {
        // Arranged before the click, because the confirmation box blocks inside cmdReset_Click
        // until it is answered.
        driver.clickButton("Yes");
        dialog.cmdReset_Click();
        EXPECT_EQ(dialog.WBHeaderText->toPlainText(), "Ann's Photos - Summer");
        EXPECT_EQ(dialog.cboLine2Font->currentText(), "10px");
        EXPECT_EQ(dialog.swatch(0), 0xFFFFFF);
        EXPECT_EQ(dialog.swatch(1), 0x808080);
        // The default footer is read from the settings and not fixed in the dialog, so the test
        // looks it up the same way.
        EXPECT_EQ(dialog.WBFooterText->toPlainText(), platform::Settings::value("Maker/ProductSite"));
        dialog.close();
    });
    EXPECT_TRUE(parent.received.isEmpty());
}

TEST_F(HeaderFooterTest, CustomLogoWithoutAPathKeepsTheDialogOpen)
{
    runWith({}, [this](frmHTMLHeaderFooter &dialog) {
        // Choosing Custom enables the path box, which is left empty here so that OK has something
        // to refuse.
        dialog.cboLogo->setCurrentText("Custom");
        EXPECT_TRUE(dialog.txtLogoPath->isEnabled());
        driver.clickButton("OK");
        dialog.cmdOK_Click();
        // The refusal shows a message and returns to the open dialog, so the act must close it
        // itself to end the run.
        EXPECT_TRUE(dialog.isVisible());
        dialog.close();
    });
    EXPECT_TRUE(parent.received.isEmpty());
}

} // namespace
