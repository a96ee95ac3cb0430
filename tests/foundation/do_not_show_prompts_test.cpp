// The do-not-show-again prompts: what each answer writes to the options, the
// cached option and the application-wide flags, by mode, box and button.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "foundation/AppState.h"
#include "foundation/ModalDialog.h"
#include "foundation/frmDoNotShowMeAgaingMsg.h"
#include "foundation/frmUploadDoNotShowMsg.h"
#include "platform/Database.h"
#include "platform/Twips.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctImage.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/TestHome.h"

using platform::tw;

namespace {

// Finds a button by object name and clicks it as a user would; hidden or absent buttons fail. The
// assertions leave only this helper, so the calling test goes on, and a modal window that was not
// clicked stays open.
void clickButton(QWidget *window, const char *name)
{
    QWidget *button = window->findChild<QWidget *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible()) << name;
    // The named widget is a wrapper, and QTest delivers the click to exactly the widget it is
    // given, so the inner ctButton1 has to be the target.
    QTest::mouseClick(
        button->findChild<QWidget *>(QStringLiteral("ctButton1")), Qt::LeftButton, {}, QPoint(5, 5));
}

// Shows the window modally, ticks (or clears) the box, and presses the button.
void answer(QDialog &window, bool tick, const char *button)
{
    testsupport::ModalDriver driver;
    // Registered first, as ShowFormModal() blocks until the window closes. The box is written in
    // both cases, so the result does not depend on its initial state.
    driver.onModal([tick, button](QWidget *shown) {
        shown->findChild<platform::ctCheck *>(QStringLiteral("chkDoNotShowMeAgain"))->setValue(tick ? 1 : 0);
        clickButton(shown, button);
    });
    ShowFormModal(window);
    EXPECT_EQ(driver.handledCount(), 1);
}

// Gives each test a database in a temporary home, with both prompt columns set to -1 and the
// cached option true, so a written 0 or false stands out. The connection is global; TearDown
// deletes it and clears the pointer.
class PromptTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        // The path has to be in place before setConnection(), which takes no argument and opens
        // the database from global state.
        strDataPath = home.dataRoot();
        strAppTitle = QStringLiteral("Ravo Lumora Orvanto");
        setConnection();
        ASSERT_NE(objConnection, nullptr);
        ASSERT_TRUE(
            objConnection->execute("update tblOption set blnAlbumsUpdatePrompt = -1, StartupBool = -1"));
        OptionCache.blnAlbumsUpdatePrompt = true;
    }
    void TearDown() override
    {
        // The mode survives unloading, and a window that was only built may leave its message
        // behind, so both are reset for the next test.
        frmDoNotShowMeAgaingMsg::setMode(0);
        frmDoNotShowMeAgaingMsg::SetMessage(QString());
        delete objConnection;
        objConnection = nullptr;
        strDataPath.clear();
        strAppTitle.clear();
    }

    // Reads the option back from the database itself, so a change made only to OptionCache would
    // not satisfy a column check.
    static qint64 column(const char *name)
    {
        return objConnection->query(QStringLiteral("select %1 from tblOption").arg(QLatin1String(name)))
            .integer(QString::fromLatin1(name));
    }
};

// One answer and its expected traces. Except in the two Refresh OK rows, cancelBefore is the
// opposite of cancelAfter, so an answer that left the flag untouched would fail.
struct PromptCase {
    const char *name;
    int mode;
    bool withMessage;
    bool tick;
    const char *button;
    bool cancelBefore;
    bool cancelAfter;
    qint64 promptColumn;
    qint64 startupColumn;
    bool cachedPrompt;
    bool skipRefresh;
};

class PromptAnswers : public PromptTest, public ::testing::WithParamInterface<PromptCase> { };

// A tick has three possible targets. In mode 0 with a message it clears blnAlbumsUpdatePrompt and
// its cached copy; without a message it clears StartupBool; in mode 1 it only sets
// blnSkipRefreshNotice. Yes and No both store the tick, whereas Close ignores it and counts as
// cancelling. For example, UpdateTickedNo gives cancel true and column 0, but UpdateTickedClose
// leaves the column at -1.
TEST_P(PromptAnswers, WriteTheFlagsAndColumns)
{
    const PromptCase &c = GetParam();
    frmDoNotShowMeAgaingMsg::setMode(c.mode);
    frmDoNotShowMeAgaingMsg::SetMessage(c.withMessage ? QStringLiteral("Continue?") : QString());
    // Set before the window opens, since the answer is what should change it.
    blnPromptCancel = c.cancelBefore;

    answer(frmDoNotShowMeAgaingMsg::instance(), c.tick, c.button);

    EXPECT_EQ(blnPromptCancel, c.cancelAfter);
    EXPECT_EQ(column("blnAlbumsUpdatePrompt"), c.promptColumn);
    EXPECT_EQ(column("StartupBool"), c.startupColumn);
    EXPECT_EQ(OptionCache.blnAlbumsUpdatePrompt, c.cachedPrompt);
    EXPECT_EQ(blnSkipRefreshNotice, c.skipRefresh);
    // Unloaded: the message is forgotten, the mode is kept.
    EXPECT_FALSE(frmDoNotShowMeAgaingMsg::isLoaded());
    // Called without an argument, SetMessage() returns the current message.
    EXPECT_TRUE(frmDoNotShowMeAgaingMsg::SetMessage().isEmpty());
    EXPECT_EQ(frmDoNotShowMeAgaingMsg::Mode(), c.mode);
}

// name, mode, message, tick, button, cancel before, cancel after, blnAlbumsUpdatePrompt, StartupBool,
// cached prompt, skip refresh
INSTANTIATE_TEST_SUITE_P(DoNotShowMeAgain, PromptAnswers,
    ::testing::Values(
        PromptCase {"UpdateTickedYes", 0, true, true, "btnYes", true, false, 0, -1, false, false},
        PromptCase {"UpdateClearYes", 0, true, false, "btnYes", true, false, -1, -1, true, false},
        PromptCase {"UpdateTickedNo", 0, true, true, "btnNo", false, true, 0, -1, false, false},
        PromptCase {"UpdateClearNo", 0, true, false, "btnNo", false, true, -1, -1, true, false},
        PromptCase {"UpdateTickedClose", 0, true, true, "btnClose", false, true, -1, -1, true, false},
        PromptCase {"NoMessageTickedYes", 0, false, true, "btnYes", true, false, -1, 0, true, false},
        PromptCase {"NoMessageTickedNo", 0, false, true, "btnNo", false, true, -1, 0, true, false},
        PromptCase {"NoMessageClearNo", 0, false, false, "btnNo", false, true, -1, -1, true, false},
        PromptCase {"RefreshTickedOk", 1, false, true, "btnNo", false, false, -1, -1, true, true},
        PromptCase {"RefreshClearOk", 1, false, false, "btnNo", false, false, -1, -1, true, false},
        PromptCase {"RefreshTickedClose", 1, false, true, "btnClose", false, true, -1, -1, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Builds the prompt without showing it, so no modal driver is needed and the test deletes the
// window itself. The markup in the question must stay literal.
TEST_F(PromptTest, UpdatePromptShowsTheCallersQuestionAsPlainText)
{
    frmDoNotShowMeAgaingMsg::setMode(0);
    frmDoNotShowMeAgaingMsg::SetMessage(QStringLiteral("Update <b>all</b> albums?"));
    frmDoNotShowMeAgaingMsg &prompt = frmDoNotShowMeAgaingMsg::instance();
    EXPECT_EQ(prompt.lblmsg1->text(), "Update <b>all</b> albums?");
    EXPECT_EQ(prompt.lblmsg1->textFormat(), Qt::PlainText);
    EXPECT_EQ(prompt.lblFormTitle->text(), "Album Update");
    EXPECT_EQ(prompt.btnYes.Caption(), "Yes");
    EXPECT_EQ(prompt.btnNo.Caption(), "No");
    EXPECT_EQ(prompt.btnClose.ToolTip(), "Close");
    EXPECT_EQ(prompt.btnClose.widget()->geometry(), QRect(tw(5505), tw(15), tw(405), tw(345)));
    EXPECT_EQ(prompt.btnYes.widget()->geometry(), QRect(tw(3660), tw(165), tw(1035), tw(315)));
    EXPECT_EQ(prompt.btnNo.widget()->geometry(), QRect(tw(4830), tw(165), tw(1035), tw(315)));
    EXPECT_EQ(prompt.chkDoNotShowMeAgain->geometry(), QRect(tw(210), tw(1350), tw(5655), tw(270)));
    EXPECT_EQ(prompt.chkDoNotShowMeAgain->Caption(), "Don't show this message again");
    // isVisibleTo() tells whether the picture would appear if the prompt were shown. Plain
    // isVisible() would be false for every child here and prove nothing.
    EXPECT_FALSE(prompt.imgQuestion->isVisibleTo(&prompt));
    delete &prompt;
}

// Neither mode nor message is set, so this relies on mode 0 and an empty message, the state
// TearDown restores.
TEST_F(PromptTest, WithoutAQuestionTheDesignedOneStays)
{
    frmDoNotShowMeAgaingMsg &prompt = frmDoNotShowMeAgaingMsg::instance();
    EXPECT_EQ(prompt.lblmsg1->text(),
        "Depending on the Internet Speed, and the number of Albums, this can be a time consuming activity. "
        "Please "
        "do be patient. Do you want to update the Albums? ");
    delete &prompt;
}

// Mode 1 has its own wording and drops the caller's message. Its single OK button is btnNo with
// another caption, which is why the Refresh OK rows above press btnNo.
TEST_F(PromptTest, RefreshNoticeHasOneOkButton)
{
    frmDoNotShowMeAgaingMsg::setMode(1);
    frmDoNotShowMeAgaingMsg::SetMessage(QStringLiteral("ignored in this mode"));
    frmDoNotShowMeAgaingMsg &prompt = frmDoNotShowMeAgaingMsg::instance();
    EXPECT_EQ(prompt.lblFormTitle->text(), "Refresh");
    EXPECT_EQ(prompt.lblmsg1->text(), "Refreshing will re-load the page. Continue?");
    EXPECT_EQ(
        prompt.chkDoNotShowMeAgain->Caption(), "Don't show this message again until I exit the program");
    EXPECT_FALSE(prompt.btnYes.widget()->isVisibleTo(&prompt));
    EXPECT_EQ(prompt.btnNo.Caption(), "OK");
    delete &prompt;
}

TEST_F(PromptTest, AFailedWriteIsReportedAndTheAnswerStillCounts)
{
    // Removing the connection makes the write fail. The pointer must be nulled too, because
    // TearDown deletes it again and deleting null does nothing.
    delete objConnection;
    objConnection = nullptr;
    frmDoNotShowMeAgaingMsg::setMode(0);
    frmDoNotShowMeAgaingMsg::SetMessage(QStringLiteral("Continue?"));
    // Starts as cancelled, so the false expected at the end can only come from the Yes answer.
    blnPromptCancel = true;

    testsupport::ModalDriver driver;
    driver.onModal([](QWidget *shown) {
        shown->findChild<platform::ctCheck *>(QStringLiteral("chkDoNotShowMeAgain"))->setValue(1);
        // Pressed after the driver's turn, so that it can answer the box that follows.
        QTimer::singleShot(0, shown, [shown] { clickButton(shown, "btnYes"); });
    });
    QString report;
    // The second handler serves the second modal window, the error box raised while the prompt is
    // handling Yes. It must close that box, or ShowFormModal() would never return.
    driver.onModal([&report](QWidget *box) {
        report = static_cast<QMessageBox *>(box)->text();
        static_cast<QMessageBox *>(box)->accept();
    });
    ShowFormModal(frmDoNotShowMeAgaingMsg::instance());

    EXPECT_TRUE(report.startsWith("Your choice could not be saved."));
    EXPECT_FALSE(blnPromptCancel);
    // The cached option changes although nothing was stored, so the prompt stays off for the
    // running program.
    EXPECT_FALSE(OptionCache.blnAlbumsUpdatePrompt);
}

// The expected flag follows the tick alone. The table pairs both box states with both buttons to
// show that the button does not matter.
struct AdviceCase {
    const char *name;
    bool tick;
    const char *button;
    bool showAdvice;
};

class UploadAdvice : public PromptTest, public ::testing::WithParamInterface<AdviceCase> { };

TEST_P(UploadAdvice, LeavesTheAdviceOnUnlessTheBoxIsTicked)
{
    // Starts from the opposite of the expected value, so the window has to write the flag in each
    // case, also when the advice stays on.
    blnShowUploadAdvice = !GetParam().showAdvice;
    answer(frmUploadDoNotShowMsg::instance(), GetParam().tick, GetParam().button);
    EXPECT_EQ(blnShowUploadAdvice, GetParam().showAdvice);
    EXPECT_FALSE(frmUploadDoNotShowMsg::isLoaded());
    // This advice lives only in the global flag; both option columns must keep the -1 from SetUp.
    EXPECT_EQ(column("blnAlbumsUpdatePrompt"), -1);
    EXPECT_EQ(column("StartupBool"), -1);
}

INSTANTIATE_TEST_SUITE_P(DoNotShowMeAgain, UploadAdvice,
    ::testing::Values(AdviceCase {"TickedOk", true, "btnYes", false},
        AdviceCase {"TickedClose", true, "btnClose", false}, AdviceCase {"ClearOk", false, "btnYes", true},
        AdviceCase {"ClearClose", false, "btnClose", true}),
    [](const auto &info) { return std::string(info.param.name); });

// Checks an advice window that is built but not shown. The lookup for btnNo must find nothing: the
// button does not exist here, whereas the refresh notice merely hides its spare one.
TEST_F(PromptTest, UploadAdviceIsTopmostWithOneOkButton)
{
    frmUploadDoNotShowMsg &advice = frmUploadDoNotShowMsg::instance();
    EXPECT_TRUE(advice.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(advice.lblFormTitle->text(), "Photo Upload");
    EXPECT_EQ(advice.btnYes.Caption(), "OK");
    EXPECT_EQ(advice.btnYes.widget()->geometry(), QRect(tw(4785), tw(165), tw(1035), tw(315)));
    EXPECT_EQ(advice.findChild<QWidget *>(QStringLiteral("btnNo")), nullptr);
    EXPECT_EQ(advice.chkDoNotShowMeAgain->width(), tw(4560));
    delete &advice;
}

} // namespace
