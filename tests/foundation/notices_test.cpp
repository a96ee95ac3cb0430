// The busy window and the two auto-closing notices: their forms, their
// lifetimes, and what outlives their unloading.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "foundation/AppState.h"
#include "foundation/ModalDialog.h"
#include "foundation/WindowHelpers.h"
#include "foundation/frmEditMsgAutoClose.h"
#include "foundation/frmMsgAutoClose.h"
#include "foundation/frmSck.h"
#include "platform/DefaultInstance.h"
#include "platform/Twips.h"
#include "platform/controls/ctImage.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"

using platform::tw;

namespace {

// Gives the top left corner of a window centred on the full screen. It uses geometry(), not
// availableGeometry(), so panels and task bars don't shift the result.
QPoint screenCentred(QSize size)
{
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(QGuiApplication::primaryScreen()->geometry().center());
    return frame.topLeft();
}

// Lets CenterForm place an empty window of the same size and reads back where it went, so the
// expected place follows that helper's own rule. The probe is frameless so that no window border
// enters into pos().
QPoint centerFormPlace(QSize size)
{
    QWidget probe(nullptr, Qt::FramelessWindowHint);
    probe.resize(size);
    CenterForm(&probe);
    return probe.pos();
}

class BusyWindowTest : public ::testing::Test {
protected:
    // The window and its key are shared by the whole process. Clearing both keeps a test that
    // stopped early from deciding the form of the next test's window.
    void TearDown() override
    {
        frmSck::Unload();
        frmSck::SetMessage(QString());
    }
};

class ShortKey : public BusyWindowTest, public ::testing::WithParamInterface<const char *> { };

TEST_P(ShortKey, GivesTheSmallWindowWithThePictureAndCentredText)
{
    // The key has to be stored before instance(), which creates the window and reads the key at
    // that moment.
    frmSck::SetMessage(QString::fromLatin1(GetParam()));
    frmSck &busy = frmSck::instance();
    busy.show();
    // Delivers the pending show and resize events, so that the sizes and places read below are
    // settled.
    QCoreApplication::processEvents();

    EXPECT_EQ(busy.size(), QSize(tw(2520), tw(885)));
    EXPECT_TRUE(busy.Image1->isVisible());
    EXPECT_EQ(busy.Image1->geometry(), busy.rect());
    EXPECT_EQ(busy.Label1->text(), "Please wait...");
    // One pixel of play, as the centres of odd and even sizes round differently in whole pixels.
    EXPECT_NEAR(busy.Label1->geometry().center().x(), busy.rect().center().x(), 1);
    EXPECT_NEAR(busy.Label1->geometry().center().y(), busy.rect().center().y(), 1);
    EXPECT_TRUE(busy.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(busy.windowFlags().testFlag(Qt::FramelessWindowHint));
}

INSTANTIATE_TEST_SUITE_P(BusyWindow, ShortKey, ::testing::Values("Busy", "Please wait..."));

TEST_F(BusyWindowTest, AnEmptyKeyGivesTheLongTextInTheDesignedWindow)
{
    // No key is set here; the tear-down of earlier tests leaves it empty.
    frmSck &busy = frmSck::instance();
    busy.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(busy.size(), QSize(tw(4500), tw(750)));
    EXPECT_FALSE(busy.Image1->isVisible());
    EXPECT_EQ(busy.Label1->text(),
        "Ravo is processing your query and will display the results in the 'Results Grid'. Please wait...");
    EXPECT_EQ(busy.Label1->pos(), QPoint(tw(120), tw(135)));
    // The whole sentence stays inside the window.
    EXPECT_LE(busy.Label1->geometry().right(), busy.width());
    EXPECT_LE(busy.Label1->geometry().bottom(), busy.height());

    // A resize does not re-centre the long text.
    busy.setFixedSize(tw(6000), tw(900));
    QCoreApplication::processEvents();
    EXPECT_EQ(busy.Label1->pos(), QPoint(tw(120), tw(135)));
    // The picture follows the new size even while hidden, unlike the label.
    EXPECT_EQ(busy.Image1->geometry(), busy.rect());
}

TEST_F(BusyWindowTest, TheKeyCountsAtLoadOnlyAndEachUnloadEmptiesIt)
{
    frmSck::SetMessage(QStringLiteral("Busy"));
    frmSck::instance().show();
    EXPECT_EQ(frmSck::instance().Label1->text(), "Please wait...");

    // Set while up: nothing changes now, and the unload forgets it.
    frmSck::SetMessage(QStringLiteral("Please wait..."));
    // The key just stored is one that also gives the small form, so the size alone can't show
    // whether it was read. The next window tells.
    EXPECT_EQ(frmSck::instance().size(), QSize(tw(2520), tw(885)));
    frmSck::Unload();
    EXPECT_FALSE(frmSck::isLoaded());

    frmSck::instance().show();
    // The designed size proves that the key was empty at this load: "Please wait..." would have
    // given 2520 by 885.
    EXPECT_EQ(frmSck::instance().size(), QSize(tw(4500), tw(750)));
    EXPECT_TRUE(frmSck::instance().Label1->text().startsWith("Ravo is processing"));
}

TEST_F(BusyWindowTest, AnotherKeyLeavesTheDesignedWindow)
{
    frmSck::SetMessage(QStringLiteral("Loading"));
    frmSck &busy = frmSck::instance();
    EXPECT_EQ(busy.size(), QSize(tw(4500), tw(750)));
    // The window itself isn't shown in this test, so isVisible() would be false for any child.
    // isVisibleTo() tells whether the picture would appear together with its window.
    EXPECT_FALSE(busy.Image1->isVisibleTo(&busy));
    // A third form: the short text of the small window in the size of the long one, without the
    // picture.
    EXPECT_EQ(busy.Label1->text(), "Please wait...");
}

TEST_F(BusyWindowTest, IsModelessSoTheCallerGoesOn)
{
    frmSck::SetMessage(QStringLiteral("Busy"));
    frmSck::instance().show();
    QCoreApplication::processEvents();
    // Reaching this line with the window still up shows that show() came back at once.
    EXPECT_TRUE(frmSck::instance().isVisible());
    EXPECT_FALSE(frmSck::instance().isModal());
    EXPECT_EQ(frmSck::instance().pos(), screenCentred(frmSck::instance().size()));
}

class AutoCloseTest : public ::testing::Test {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        // The notices take their window title from this global, so it has to be set before a test
        // creates one.
        strAppTitle = QStringLiteral("Ravo Lumora Orvanto");
    }
    void TearDown() override
    {
        // Unloads both notices before resetting what they read. The message type is kept outside
        // the window, so without the reset it would choose the form of the next test's notice.
        platform::DefaultInstance<frmEditMsgAutoClose>::unload();
        platform::DefaultInstance<frmMsgAutoClose>::unload();
        frmEditMsgAutoClose::setMsgType(0);
        strAppTitle.clear();
    }
};

TEST_F(AutoCloseTest, DoneNoticeClosesItselfAfterASecondAndTheModalCallerWaits)
{
    testsupport::ModalDriver driver;
    QSize size;
    QString caption, text;
    bool topmost = false;
    // Only reads the notice and clicks on it. Since the click must not close it, the modal show
    // can end only through the notice's own timer.
    driver.onModal([&](QWidget *window) {
        auto *notice = static_cast<frmMsgAutoClose *>(window);
        size = notice->size();
        caption = notice->windowTitle();
        text = notice->lblLoading->text();
        topmost = notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Clicks do nothing.
        testsupport::ModalDriver::click(notice);
    });
    QElapsedTimer clock;
    clock.start();
    // Blocks until the notice has closed, so the elapsed time covers its whole life.
    ShowFormModal(frmMsgAutoClose::instance());
    const qint64 waited = clock.elapsed();

    // The lower limit leaves 50 ms for a timer that fires a little early, the upper one leaves
    // room for a slow machine.
    EXPECT_GE(waited, 950);
    EXPECT_LT(waited, 2500);
    EXPECT_EQ(size, QSize(tw(1710), tw(885)));
    EXPECT_EQ(caption, "Ravo Lumora Orvanto");
    EXPECT_EQ(text, "Done!");
    EXPECT_TRUE(topmost);
    // Closing by timer also unloads the shared instance, so the next use builds a new notice.
    EXPECT_FALSE(frmMsgAutoClose::isLoaded());
}

TEST_F(AutoCloseTest, CompletionNoticeClosesItselfAfterThreeAndAHalfSeconds)
{
    // Must come before instance(), as the type chooses the text and sizes when the notice is
    // built.
    frmEditMsgAutoClose::setMsgType(1);
    testsupport::ModalDriver driver;
    // No handler is given, so nothing but the notice's own timer ends the modal show below.
    driver.observe();
    QElapsedTimer clock;
    clock.start();
    ShowFormModal(frmEditMsgAutoClose::instance());
    const qint64 waited = clock.elapsed();

    EXPECT_EQ(driver.seen(), QStringList {"frmEditMsgAutoClose"});
    EXPECT_GE(waited, 3450);
    EXPECT_LT(waited, 5000);
    EXPECT_FALSE(frmEditMsgAutoClose::isLoaded());
    // MsgType outlives the window.
    EXPECT_EQ(frmEditMsgAutoClose::instance().lblLoading->text(), "Activity completed, but with errors.");
}

// One form of the completion notice, with sizes in twips that the test turns into pixels through
// tw(). At 96 dots to the inch a pixel is 15 twips, so 3465 by 825 makes 231 by 55.
struct CompletionForm {
    int msgType;
    const char *text;
    QSize window;
    QRect picture;
    QRect label; // height is the starting height
    // Chooses the expected place: true for types 1 to 5, put where CenterForm puts them; false for
    // 0 and 6, centred on the full screen.
    bool centredByCenterForm;
};

class CompletionForms : public AutoCloseTest, public ::testing::WithParamInterface<CompletionForm> { };

TEST_P(CompletionForms, FollowTheMessageType)
{
    const CompletionForm &f = GetParam();
    frmEditMsgAutoClose::setMsgType(quint8(f.msgType));
    frmEditMsgAutoClose &notice = frmEditMsgAutoClose::instance();

    EXPECT_EQ(notice.size(), QSize(tw(f.window.width()), tw(f.window.height())));
    EXPECT_EQ(notice.lblLoading->text(), f.text);
    // Position and width are compared exactly, the height isn't: the label may grow from its
    // starting height, which is 0 for types 0 and 6, until the wrapped text fits.
    EXPECT_EQ(notice.lblLoading->pos(), QPoint(tw(f.label.left()), tw(f.label.top())));
    EXPECT_EQ(notice.lblLoading->width(), tw(f.label.width()));
    // The wrapped text fits its label.
    EXPECT_GE(notice.lblLoading->height(), notice.lblLoading->heightForWidth(notice.lblLoading->width()));
    // The picture's left edge is at -15 twips, just outside the window, so its width is wider than
    // what shows.
    EXPECT_EQ(notice.Image1->geometry(),
        QRect(tw(f.picture.left()), tw(f.picture.top()), tw(f.picture.width()), tw(f.picture.height())));
    EXPECT_EQ(notice.windowTitle(), "Ravo Lumora Orvanto");
    EXPECT_FALSE(notice.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(
        notice.pos(), f.centredByCenterForm ? centerFormPlace(notice.size()) : screenCentred(notice.size()));
}

// Shared by type 5 and by 0 and 6, which lie outside the range 1 to 5 and differ from it in label
// height and placement.
const char *const kRefresh = "Done. Please click Refresh to re-load the Page.";

INSTANTIATE_TEST_SUITE_P(CompletionNotice, CompletionForms,
    ::testing::Values(CompletionForm {1, "Activity completed, but with errors.", {3465, 825},
                          {-15, 0, 3465, 810}, {225, 285, 2985, 210}, true},
        CompletionForm {2,
            "Done. Your Photo Collage is being uploaded to Facebook. Please give it a few moments before you "
            "look "
            "for it on Facebook.",
            {4965, 975}, {-15, 0, 4995, 975}, {165, 180, 4770, 630}, true},
        CompletionForm {3,
            "Done. This item will not be visible from your Favorites, the next time you load this page.",
            {4965, 975}, {-15, 0, 4995, 975}, {225, 240, 4515, 420}, true},
        CompletionForm {4,
            "Done. The Photo(s) will not be visible from your Favorites, the next time you load this "
            "Subject.",
            {4965, 975}, {-15, 0, 4995, 975}, {225, 240, 4515, 420}, true},
        CompletionForm {5, kRefresh, {4245, 720}, {-15, 0, 4260, 705}, {225, 240, 3915, 420}, true},
        CompletionForm {0, kRefresh, {4245, 720}, {-15, 0, 4260, 705}, {225, 240, 3915, 0}, false},
        CompletionForm {6, kRefresh, {4245, 720}, {-15, 0, 4260, 705}, {225, 240, 3915, 0}, false}),
    [](const auto &info) { return "Type" + std::to_string(info.param.msgType); });

} // namespace
