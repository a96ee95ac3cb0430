/*
 * Checks the record of open modal windows, a global count with a global flag, and how
 * ShowFormModal keeps it. ShowFormModal returns only when the dialog has closed, so a driver's
 * handler runs while it is up, copies the globals out and closes it. The copies are compared
 * afterwards. Dialogs that can't be shown, or that throw, must leave the count as they found it.
 */
#include <gtest/gtest.h>

#include "foundation/AppState.h"
#include "foundation/ModalDialog.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"

#include <stdexcept>

#include <QDialog>
#include <QWidget>

namespace {

class ModalDialogTest : public ::testing::Test {
protected:
    // Starts each test with no modal dialog counted and puts the count back
    // after it, also when an assertion ended the test early.
    testsupport::ProgramGlobals globals;
};

TEST_F(ModalDialogTest, NestedRaisesKeepTheFlagUpUntilTheLastLowering)
{
    SetModalDialogOpen(true);
    SetModalDialogOpen(true);
    SetModalDialogOpen(false);
    // The count went 1, 2, 1, and the flag drops only with the second lowering.
    EXPECT_TRUE(IsModalDialogOpen());
    EXPECT_EQ(intModalDialogCount, 1);
    SetModalDialogOpen(false);
    EXPECT_FALSE(IsModalDialogOpen());
    EXPECT_EQ(intModalDialogCount, 0);
}

TEST_F(ModalDialogTest, UnmatchedLoweringGoesBelowZero)
{
    SetModalDialogOpen(false);
    EXPECT_EQ(intModalDialogCount, -1);
    EXPECT_FALSE(IsModalDialogOpen());
    SetModalDialogOpen(true);
    EXPECT_EQ(intModalDialogCount, 0);
    // The count is 0 here and the flag is up, though the first test ends at 0 with the flag down.
    // The flag can't be worked out from the count alone.
    EXPECT_TRUE(IsModalDialogOpen());
    SetModalDialogOpen(false);
    EXPECT_EQ(intModalDialogCount, -1);
    EXPECT_FALSE(IsModalDialogOpen());
}

TEST_F(ModalDialogTest, ShowFormModalRaisesWhileTheWindowIsUpAndLowersAfter)
{
    QDialog dialog;
    testsupport::ModalDriver driver;
    bool flagDuring = false;
    int countDuring = 0;
    driver.onModal([&](QWidget *window) {
        flagDuring = blnModalDialog;
        countDuring = intModalDialogCount;
        static_cast<QDialog *>(window)->accept();
    });
    EXPECT_EQ(ShowFormModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(flagDuring);
    EXPECT_EQ(countDuring, 1);
    EXPECT_FALSE(blnModalDialog);
    EXPECT_EQ(intModalDialogCount, 0);
}

TEST_F(ModalDialogTest, ShowFormModalUnderAnOpenModalWindowLeavesTheRecordAlone)
{
    SetModalDialogOpen(true);
    QDialog dialog;
    testsupport::ModalDriver driver;
    int countDuring = 0;
    driver.onModal([&](QWidget *window) {
        countDuring = intModalDialogCount;
        static_cast<QDialog *>(window)->reject();
    });
    ShowFormModal(dialog);
    // Still 1, not 2: a window shown under one already recorded neither raises nor lowers the
    // record.
    EXPECT_EQ(countDuring, 1);
    EXPECT_TRUE(blnModalDialog);
    EXPECT_EQ(intModalDialogCount, 1);
}

TEST_F(ModalDialogTest, WindowThatCannotBeShownLeavesTheCountsBalanced)
{
    // The window is already in its own modal loop, not through the bookkeeping:
    // showing it again fails at once.
    QDialog dialog;
    testsupport::ModalDriver driver;
    int result = 0;
    // These start values differ from the expected ones, so a handler that never ran fails the
    // test.
    bool flagAfter = true;
    int countAfter = -5;
    driver.onModal([&](QWidget *window) {
        result = ShowFormModal(dialog);
        flagAfter = blnModalDialog;
        countAfter = intModalDialogCount;
        // Ends the outer exec(), which would otherwise keep the test waiting.
        static_cast<QDialog *>(window)->reject();
    });
    dialog.exec();
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(flagAfter);
    EXPECT_EQ(countAfter, 0);
}

class FailingDialog : public QDialog {
public:
    // QDialog::exec() is virtual, so a call through a QDialog reference lands here and throws
    // before a modal loop starts.
    int exec() override { throw std::runtime_error("cannot show"); }
};

TEST_F(ModalDialogTest, ErrorWhileShowingPassesToTheCallerWithTheCountsBalanced)
{
    FailingDialog dialog;
    EXPECT_THROW(ShowFormModal(dialog), std::runtime_error);
    EXPECT_FALSE(blnModalDialog);
    EXPECT_EQ(intModalDialogCount, 0);
}

TEST_F(ModalDialogTest, AlbumViewerCountsAsOpenWhileLoadedEvenWhenHidden)
{
    EXPECT_FALSE(IsWebSlideShowOpen());
    auto *viewer = new QWidget;
    viewer->setObjectName("frmWebSlideShow");
    viewer->show();
    // Hidden but not destroyed: what counts is that the widget exists under its object name, and
    // only the delete ends that.
    viewer->hide();
    EXPECT_TRUE(IsWebSlideShowOpen());
    delete viewer;
    EXPECT_FALSE(IsWebSlideShowOpen());

    QWidget other;
    // The whole name has to match; a longer one with the same beginning doesn't count.
    other.setObjectName("frmWebSlideShow2");
    EXPECT_FALSE(IsWebSlideShowOpen());
}

} // namespace
