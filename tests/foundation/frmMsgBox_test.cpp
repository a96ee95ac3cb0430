// The Yes/No/Cancel box: its two layouts, its answers, and the state that
// outlives the window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "foundation/AppState.h"
#include "foundation/frmMsgBox.h"
#include "platform/DefaultInstance.h"
#include "platform/Twips.h"
#include "support/ModalDriver.h"

using platform::tw;

namespace {

// Looks the button up by object name below the window. ASSERT_NE returns from this helper alone
// and not from the calling test, so the null pointer is never dereferenced and the caller goes on.
void clickButton(QWidget *window, const char *name)
{
    QWidget *button = window->findChild<QWidget *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    // The click goes to the inner ctButton1 widget, because QTest delivers the mouse events to
    // exactly the widget it is given.
    QTest::mouseClick(
        button->findChild<QWidget *>(QStringLiteral("ctButton1")), Qt::LeftButton, {}, QPoint(5, 5));
}

class MsgBoxTest : public ::testing::Test {
protected:
    void SetUp() override { strAppTitle = QStringLiteral("Ravo Lumora Orvanto"); }
    // Message, flags and title belong to the process and not to a window, so they would leak into
    // the next test. The return code is not put back here, so no test may assume its starting
    // value.
    void TearDown() override
    {
        platform::DefaultInstance<frmMsgBox>::unload();
        frmMsgBox::SetMessage(QString());
        frmMsgBox::ShowYes(false);
        frmMsgBox::ShowNo(false);
        frmMsgBox::ShowCancel(false);
        strAppTitle.clear();
    }

    static void setFlags(bool yes, bool no, bool cancel)
    {
        frmMsgBox::ShowYes(yes);
        frmMsgBox::ShowNo(no);
        frmMsgBox::ShowCancel(cancel);
    }

    // The left edges (twips) of the visible buttons; -1 for a hidden one.
    static std::array<int, 3> lefts(frmMsgBox &box)
    {
        // isVisibleTo asks whether the button would show if the box were shown. isVisible would be
        // false for every button here, since these boxes are measured without being opened.
        auto left = [&box](const platform::ZephButton &b) {
            return b.widget()->isVisibleTo(&box) ? platform::pixelsToTwips(b.widget()->x()) : -1;
        };
        return {left(box.btnYes), left(box.btnNo), left(box.btnCancel)};
    }
};

// The expected edges stand in the order Yes, No, Cancel, in twips, with -1 for a hidden button.
struct LayoutCase {
    const char *name;
    bool yes, no, cancel;
    std::array<int, 3> lefts;
};

class Layouts : public MsgBoxTest, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(Layouts, FollowTheFlagsAtCreation)
{
    const LayoutCase &c = GetParam();
    // The flags must be set before instance() is called, because the layout is taken from them
    // when the box is created.
    setFlags(c.yes, c.no, c.cancel);
    frmMsgBox &box = frmMsgBox::instance();
    EXPECT_EQ(lefts(box), c.lefts);
}

// The AllThree row gives the designed places 195, 1350 and 2505. Without Cancel, Yes moves to No's
// place at 1350 and No to Cancel's at 2505, one step of 1155 twips each.
INSTANTIATE_TEST_SUITE_P(MsgBox, Layouts,
    ::testing::Values(
        // Without Cancel, Yes and No stand at the right whatever their flags say.
        LayoutCase {"NoFlags", false, false, false, {1350, 2505, -1}},
        LayoutCase {"YesNoFlags", true, true, false, {1350, 2505, -1}},
        LayoutCase {"OnlyYesFlag", true, false, false, {1350, 2505, -1}},
        // With Cancel, each keeps its designed place and a hidden one leaves a gap.
        LayoutCase {"CancelOnly", false, false, true, {-1, -1, 2505}},
        LayoutCase {"YesAndCancel", true, false, true, {195, -1, 2505}},
        LayoutCase {"NoAndCancel", false, true, true, {-1, 1350, 2505}},
        LayoutCase {"AllThree", true, true, true, {195, 1350, 2505}}),
    [](const auto &info) { return std::string(info.param.name); });

struct AnswerCase {
    const char *name;
    const char *button; // nullptr: closed another way
    int code;
};

class Answers : public MsgBoxTest, public ::testing::WithParamInterface<AnswerCase> { };

TEST_P(Answers, AreLeftInReturnCode)
{
    setFlags(true, true, true);
    frmMsgBox::SetMessage(QStringLiteral("Are you sure?"));
    testsupport::ModalDriver driver;
    // A different answer first, so that the one under test must be written.
    driver.onModal(
        [](QWidget *window) { clickButton(window, GetParam().code == 2 ? "btnYes" : "btnCancel"); });
    frmMsgBox::instance().exec();
    // Guards the set-up: a case expecting 2 is preceded by Yes, which leaves 0, and a case
    // expecting 0 or 1 by Cancel, which leaves 2. A stale code can therefore not pass as the new
    // answer.
    ASSERT_NE(frmMsgBox::ReturnCode(), GetParam().code);

    // Starts as true so that the final EXPECT_FALSE also fails if the callback never ran.
    bool flagDuring = true;
    const char *button = GetParam().button;
    driver.onModal([&flagDuring, button](QWidget *window) {
        flagDuring = blnModalDialog;
        if (button)
            clickButton(window, button);
        else
            window->close();
    });
    // exec() blocks until the box is closed, so the callback has to be registered beforehand. The
    // first showing unloaded its window, and instance() makes a new one here.
    frmMsgBox::instance().exec();

    EXPECT_EQ(frmMsgBox::ReturnCode(), GetParam().code);
    EXPECT_FALSE(frmMsgBox::isLoaded());
    // The box leaves the modal-dialog record alone.
    EXPECT_FALSE(flagDuring);
}

INSTANTIATE_TEST_SUITE_P(MsgBox, Answers,
    ::testing::Values(AnswerCase {"Yes", "btnYes", 0}, AnswerCase {"No", "btnNo", 1},
        AnswerCase {"Cancel", "btnCancel", 2}, AnswerCase {"CloseButton", "btnClose", 2},
        AnswerCase {"ClosedOtherwise", nullptr, 2}),
    [](const auto &info) { return std::string(info.param.name); });

// The comparison runs in a child process and comes back as its exit status, 0 for a match and 1
// otherwise. _Exit ends the child without running static destructors.
TEST_F(MsgBoxTest, ReturnCodeIsZeroBeforeTheBoxWasEverShown)
{
    // A fresh process: nothing has shown the box yet.
    EXPECT_EXIT(std::_Exit(frmMsgBox::ReturnCode() == 0 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(MsgBoxTest, ShowsTheMessageAsPlainTextAndTheTitle)
{
    // The tags must reach the label unchanged and be shown literally, which is why the text format
    // is checked along with the text.
    frmMsgBox::SetMessage(QStringLiteral("Stop <i>sending</i> the order?"));
    frmMsgBox &box = frmMsgBox::instance();
    EXPECT_EQ(box.size(), QSize(tw(3735), tw(2280)));
    EXPECT_EQ(box.lblMessage->text(), "Stop <i>sending</i> the order?");
    EXPECT_EQ(box.lblMessage->textFormat(), Qt::PlainText);
    EXPECT_EQ(box.lblMessage->pos(), QPoint(tw(105), tw(225)));
    EXPECT_EQ(box.lblCaption->text(), "Ravo Lumora Orvanto");
    EXPECT_EQ(box.btnClose.ToolTip(), "Close Window");
    EXPECT_EQ(box.btnYes.Caption(), "Yes");
    EXPECT_EQ(box.btnNo.Caption(), "No");
    EXPECT_EQ(box.btnCancel.Caption(), "Cancel");
}

TEST_F(MsgBoxTest, AMessageNeverSetLeavesTheBandEmpty)
{
    EXPECT_TRUE(frmMsgBox::instance().lblMessage->text().isEmpty());
}

TEST_F(MsgBoxTest, CaptionsLastForOneShowingAndTheFlagsForTheRun)
{
    setFlags(true, false, true);
    // Setting a caption already creates the box, as the next line asserts, so the flags have to be
    // in place before this call.
    frmMsgBox::SetYesCaption(QStringLiteral("Stop"));
    ASSERT_TRUE(frmMsgBox::isLoaded());
    EXPECT_EQ(frmMsgBox::instance().btnYes.Caption(), "Stop");

    testsupport::ModalDriver driver;
    driver.onModal([](QWidget *window) { clickButton(window, "btnCancel"); });
    frmMsgBox::instance().exec();

    // The next caller sets no flags and gets the layout left behind, with the designed captions.
    frmMsgBox &again = frmMsgBox::instance();
    EXPECT_EQ(again.btnYes.Caption(), "Yes");
    // Yes and Cancel were the flags set at the start, so the second box shows them at 195 and 2505
    // and leaves No hidden.
    EXPECT_EQ(lefts(again), (std::array<int, 3> {195, -1, 2505}));
}

} // namespace
