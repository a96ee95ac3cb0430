/*
 * Runs the dialog that asks where to save a slideshow page and what to include, then checks the
 * values it leaves with its exporter. The dialog is modal, so a test passes its steps to runWith,
 * which has the modal driver start them once the dialog is up. The steps must close the dialog,
 * because run() returns only then and the test reads parent.values afterwards. A fixed clock makes
 * the proposed file name predictable.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTimer>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>

#include "WebAlbumReadBack.h"
#include "album_browser/HeaderFooterMemory.h"
#include "album_browser/WebAlbumExporter.h"
#include "album_viewer/frmShareSlideshow.h"
#include "foundation/AppState.h"
#include "foundation/TimeStamp.h"
#include "platform/controls/ctButton.h"
#include "platform/controls/ctCheck.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/Screenshots.h"
#include "support/TestHome.h"

namespace {

// The dialog gets a reference to values, so what it writes lands directly where the tests read it.
// Exporting does nothing here.
class RecordingExporter : public WebAlbumExporter {
public:
    WebAlbumExportProperties &properties() override { return values; }
    void HeaderFooter() override { ++headerFooterCalls; }
    void ExportHTMLAlbum(const QString &, const QString &) override {}
    WebAlbumExportProperties values;
    int headerFooterCalls = 0;
};

class ShareSlideshowTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        strAppTitle = "Ravo Lumora";
        setTimeStampClock([] { return QDateTime(QDate(2013, 12, 16), QTime(10, 45, 12)); });
        blnHeaderFooterDialogOpen = false;
        // "kept" is a marker: finding it unchanged later shows that the dialog wrote no location.
        parent.values.SaveLocation = "kept";
    }
    void TearDown() override
    {
        setTimeStampClock({});
        blnHeaderFooterDialogOpen = false;
    }

    // Shows the dialog and runs `act` on it once it is up.
    void runWith(std::function<void(frmShareSlideshow &)> act)
    {
        // The act runs from its own event, so that the driver can answer the
        // message boxes it opens.
        driver.onModal(
            [act](QWidget *window) {
                QTimer::singleShot(0, window, [act, window] { act(*qobject_cast<frmShareSlideshow *>(window)); });
            }, "frmShareSlideshow");
        frmShareSlideshow::run(parent, nullptr);
        // Checked after every run, so a dialog that survives its own closing fails whichever test
        // caused it.
        EXPECT_FALSE(frmShareSlideshow::isLoaded());
    }

    RecordingExporter parent;
    testsupport::ModalDriver driver;
};

TEST_F(ShareSlideshowTest, CreateUntouchedSavesOnTheDesktopWithEverythingIncluded)
{
    QString shownPath;
    runWith([&](frmShareSlideshow &dialog) {
        shownPath = dialog.txtPath->text();
        EXPECT_EQ(dialog.txtPath->toolTip(), shownPath);
        EXPECT_TRUE(dialog.chkComment->isHidden());
        testsupport::shoot(&dialog, "frmShareSlideshow.png");
        dialog.cmdSend_Click();
    });
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The expected name goes through TimeStamp with the same moment as the fixed clock, so the
    // test does not depend on how the stamp is written.
    EXPECT_EQ(shownPath, desktop + "/Ravo-" + TimeStamp(QDateTime(QDate(2013, 12, 16), QTime(10, 45, 12))) + ".html");
    EXPECT_FALSE(parent.values.CancelShare);
    EXPECT_EQ(parent.values.SaveLocation, shownPath);
    EXPECT_TRUE(parent.values.IncludeCaption);
    EXPECT_TRUE(parent.values.IncludeUserProfile);
    EXPECT_TRUE(parent.values.IncludeColorTheme);
    EXPECT_FALSE(parent.values.IncludeComment);
}

TEST_F(ShareSlideshowTest, UntickedBoxesAreLeftOut)
{
    runWith([](frmShareSlideshow &dialog) {
        dialog.chkCaption->setValue(0);
        dialog.chkColorTheme->setValue(0);
        dialog.cmdSend_Click();
    });
    EXPECT_FALSE(parent.values.IncludeCaption);
    EXPECT_FALSE(parent.values.IncludeColorTheme);
    // The user profile box was not touched, so it shows that unticking two boxes leaves the others
    // alone.
    EXPECT_TRUE(parent.values.IncludeUserProfile);
}

TEST_F(ShareSlideshowTest, EmptyPathIsRefusedAndTheDialogStays)
{
    bool stillOpen = false;
    QString message;
    runWith([&](frmShareSlideshow &dialog) {
        dialog.txtPath->clear();
        // Registered before the click, because the message box blocks cmdSend_Click until this
        // handler accepts it. Visibility is read after that and before the exit, the one moment
        // that shows whether the refusal kept the dialog open.
        driver.onModal([&](QWidget *box) {
            message = qobject_cast<QMessageBox *>(box)->text() + "|" + box->windowTitle();
            qobject_cast<QMessageBox *>(box)->accept();
        });
        dialog.cmdSend_Click();
        stillOpen = dialog.isVisible();
        dialog.cmdExit_Click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(message, "Please select the location where you want to save the file.|Ravo Lumora");
    EXPECT_EQ(parent.values.SaveLocation, "kept");
}

TEST_F(ShareSlideshowTest, CancelCloseAndEscSetOnlyCancelShare)
{
    enum class Leave { Cancel, Close, Esc };
    for (const Leave leave : {Leave::Cancel, Leave::Close, Leave::Esc}) {
        // An earlier Create leaves CancelShare off: leaving must set it again.
        parent.values = WebAlbumExportProperties();
        parent.values.CancelShare = false;
        parent.values.SaveLocation = "kept";
        // The dialog opens with the caption box ticked, so a false value that survives shows that
        // leaving did not copy the boxes.
        parent.values.IncludeCaption = false;
        runWith([leave](frmShareSlideshow &dialog) {
            if (leave == Leave::Close)
                dialog.close();
            else if (leave == Leave::Esc)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.cmdExit_Click();
        });
        EXPECT_TRUE(parent.values.CancelShare) << "leaving by " << int(leave);
        EXPECT_EQ(parent.values.SaveLocation, "kept");
        EXPECT_FALSE(parent.values.IncludeCaption);
    }
}

TEST_F(ShareSlideshowTest, OptionsOpensTheHeaderDialogOnlyWhenItIsNotOpen)
{
    runWith([&](frmShareSlideshow &dialog) {
        // The recording exporter never raises the open flag, so the test raises it by hand between
        // the clicks. The first click is counted and the second must not be, giving one call.
        dialog.btnSequence->DoClick();
        blnHeaderFooterDialogOpen = true;
        dialog.btnSequence->DoClick();
        dialog.cmdExit_Click();
    });
    EXPECT_EQ(parent.headerFooterCalls, 1);
}

} // namespace
