/*
 * Tests tooltips at two levels: through a button's properties on a shown window, and on clsTooltip
 * with a plain widget as its tool. In both, a new tip window takes over the settings made so far,
 * while a change made to a live window may have to wait for the next one. The pointer is played
 * either by events sent straight to a widget or by mouse moves over the window, and the waits run
 * the event loop so that the tip's timers can fire.
 */
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include "ButtonFixture.h"
#include "button_control/TipWindow.h"
#include "button_control/clsTooltip.h"

using platform::PropertyBag;
using platform::ZephButton;

namespace {

// The pointer arriving over a widget and resting there.
void pointerEnters(QWidget *widget)
{
    // The event is delivered directly and the real cursor stays where it is.
    const QPoint local(5, 5);
    const QPoint global = widget->mapToGlobal(local);
    QEnterEvent enter(local, global, global);
    QCoreApplication::sendEvent(widget, &enter);
}

void pointerLeaves(QWidget *widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

} // namespace

TEST_F(ButtonTest, SecondToolTipReplacesTheFirstTipWindow)
{
    ZephButton button = place(PropertyBag {});
    // ASSERT_FALSE means here that the assignment reported no error.
    ASSERT_FALSE(button.setToolTip(QStringLiteral("Refresh")));
    ASSERT_EQ(tipWindows().size(), 1);
    ASSERT_FALSE(button.setToolTip(QStringLiteral("Refresh Page")));
    const QList<QWidget *> tips = tipWindows();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_EQ(tips.front()->property("text").toString(), QStringLiteral("Refresh Page"));
    EXPECT_EQ(button.ToolTip(), QStringLiteral("Refresh Page"));

    ASSERT_FALSE(button.setToolTip(QString()));
    ASSERT_EQ(tipWindows().size(), 1) << "an empty tip still replaces the window";
    EXPECT_EQ(tipWindows().front()->property("text").toString(), QString());

    // Deletes the button's widget along with its parent, so the button must not be used after
    // this.
    window.reset();
    EXPECT_TRUE(tipWindows().isEmpty()) << "the tip window ends with its button";
}

TEST_F(ButtonTest, TipStyleAndTitleTakeEffectAtTheNextToolTip)
{
    ZephButton button = place(PropertyBag {});
    ASSERT_FALSE(button.setToolTip(QStringLiteral("Refresh")));
    // Style and title are only remembered at this point. The next ToolTip assignment builds the
    // window that shows them.
    ASSERT_FALSE(button.let("TipStyle", platform::TTBalloon));
    ASSERT_FALSE(button.let("TipTitle", "Refresh Page"));
    EXPECT_FALSE(tipWindows().front()->property("balloon").toBool()) << "nothing changes until ToolTip";

    ASSERT_FALSE(button.setToolTip(QStringLiteral("Looks for new albums")));
    // Fetched anew, because the assignment replaced the window and an earlier pointer would
    // dangle.
    QWidget *tip = tipWindows().front();
    EXPECT_TRUE(tip->property("balloon").toBool());
    EXPECT_EQ(tip->property("title").toString(), QStringLiteral("Refresh Page"));
}

TEST_F(ButtonTest, TipComesUpWhenThePointerRestsOnTheButtonEvenWhenDisabled)
{
    ZephButton button = place(PropertyBag {});
    ASSERT_FALSE(button.setToolTip(QStringLiteral("Close Window")));
    QWidget *tip = tipWindows().front();
    // The button covers x 20 to 109 and y 20 to 49, so (300, 200) is well off it but still on the
    // window.
    const QPoint away(300, 200);
    const QPoint onButton = button.widget()->geometry().center();

    // Starting away from the button makes the second move a real arrival.
    QTest::mouseMove(window.get(), away);
    QTest::mouseMove(window.get(), onButton);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 2000)) << "after the 500 ms delay";
    QTest::mouseMove(window.get(), away);
    EXPECT_FALSE(tip->isVisible()) << "leaving puts the tip away";

    // Qt gives a disabled widget no mouse events, yet the tip must still come up.
    ASSERT_FALSE(button.setEnabled(false));
    QTest::mouseMove(window.get(), onButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 2000));
}

TEST_F(ButtonTest, TipComesWhereThePointerRests)
{
    ZephButton button = place(PropertyBag {});
    ASSERT_FALSE(button.setToolTip(QStringLiteral("Close Window")));
    QWidget *tip = tipWindows().front();
    const QRect onWindow = button.widget()->geometry();

    QTest::mouseMove(window.get(), QPoint(300, 200));
    // Enters at x = 24 and comes to rest at x = 105. The tip must line up with the second
    // position, which shows that it follows the pointer during the delay and does not keep the
    // point of entry.
    QTest::mouseMove(window.get(), QPoint(onWindow.left() + 4, onWindow.center().y()));
    const QPoint rest(onWindow.right() - 4, onWindow.center().y());
    QTest::mouseMove(window.get(), rest);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 2000));
    EXPECT_EQ(tip->x(), window->mapToGlobal(rest).x());
}

TEST_F(ButtonTest, PressPutsTheTipAway)
{
    ZephButton button = place(PropertyBag {});
    ASSERT_FALSE(button.setToolTip(QStringLiteral("Close Window")));
    QWidget *tip = tipWindows().front();
    // The outer frame gets its enter event before the button inside it, the order in which Qt
    // reports a pointer moving inwards.
    pointerEnters(frame(button));
    pointerEnters(inner(button));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 2000));
    QTest::mouseClick(inner(button), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(ButtonTest, ToolTipAssignmentSilencesTheStoredStandardTip)
{
    // The first text arrives through the stored properties at creation, the second through the
    // property afterwards.
    ZephButton button = place(PropertyBag {{"ToolTip", "Close Window"}});
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), inner(button)->mapToGlobal(QPoint(5, 5)));
    ASSERT_FALSE(button.setToolTip(QStringLiteral("Close")));
    EXPECT_TRUE(QCoreApplication::sendEvent(inner(button), &help)) << "the tip window stands in for it";
}

// The tooltip wrapper on its own, with a plain window as its tool.
class TooltipTest : public ::testing::Test {
protected:
    TooltipTest()
    {
        tool.resize(80, 30);
        tool.show();
    }
    // Outlives the clsTooltip objects, which are locals of the test bodies.
    QWidget tool;
};

TEST_F(TooltipTest, NewObjectHasTheDefaultTimesAndNoWindow)
{
    clsTooltip tip;
    // The state already reads TTLoaded although there is no window, so state() cannot tell whether
    // one exists; window() can.
    EXPECT_EQ(tip.state(), platform::TTLoaded);
    EXPECT_EQ(tip.VisibleTime(), 5000);
    EXPECT_EQ(tip.DelayTime(), 500);
    EXPECT_EQ(tip.window(), nullptr);
}

TEST_F(TooltipTest, CreateTwiceLeavesOneWindowWithTheLatestSettings)
{
    clsTooltip tip;
    tip.setTipText(QStringLiteral("First"));
    EXPECT_FALSE(tip.Create(&tool));
    // A QPointer turns null when its object is deleted, so the check below proves that the old
    // window is gone and not merely replaced.
    QPointer<TipWindow> first = tip.window();
    tip.setStyle(platform::TTBalloon);
    tip.setCentered(true);
    tip.setVisibleTime(1200);
    tip.setDelayTime(80);
    // The style, centring and times were set while the first window was live. They are checked on
    // the second, which must have taken them all over.
    EXPECT_FALSE(tip.Create(&tool));
    EXPECT_TRUE(first.isNull()) << "the first window is destroyed";
    ASSERT_NE(tip.window(), nullptr);
    EXPECT_TRUE(tip.window()->isBalloon());
    EXPECT_TRUE(tip.window()->isCentered());
    EXPECT_EQ(tip.window()->autoPopTime(), 1200);
    EXPECT_EQ(tip.window()->initialTime(), 80);
    EXPECT_EQ(tip.state(), platform::TTLoaded);
}

// One order of calls and its outcome. beforeCreate puts the setters ahead of Create, and
// titleShown tells whether the window ends up with both the title and the icon.
struct TitleCase {
    const char *name;
    platform::ttIconType icon;
    const char *title;
    bool beforeCreate;
    bool titleShown;
};

class TooltipTitle : public TooltipTest, public ::testing::WithParamInterface<TitleCase> { };

// Before Create any title or icon goes to the window; on a live window only a
// title together with an icon does.
TEST_P(TooltipTitle, TitleReachesTheWindowOnlyWhenItShould)
{
    const TitleCase &c = GetParam();
    clsTooltip tip;
    if (!c.beforeCreate)
        tip.Create(&tool);
    // The icon is set before the title. On a live window with both given, the title is still empty
    // at this point, so the icon has to reach the window along with setTitle.
    tip.setIcon(c.icon);
    tip.setTitle(QString::fromLatin1(c.title));
    if (c.beforeCreate)
        tip.Create(&tool);
    // The object remembers the title even when the window does not get it.
    EXPECT_EQ(tip.Title(), QString::fromLatin1(c.title));
    // Both parts must match. For an icon without a title on a live window the empty titles are
    // equal, so the icon alone makes the result false.
    const bool shown
        = tip.window()->title() == QString::fromLatin1(c.title) && tip.window()->icon() == c.icon;
    EXPECT_EQ(shown, c.titleShown);
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Tooltip, TooltipTitle,
    ::testing::Values(TitleCase {"TitleWithoutIconBeforeCreate", platform::TTNoIcon, "Refresh", true, true},
        TitleCase {"TitleWithoutIconOnLiveWindow", platform::TTNoIcon, "Refresh", false, false},
        TitleCase {"IconWithoutTitleBeforeCreate", platform::TTIconInfo, "", true, true},
        TitleCase {"IconWithoutTitleOnLiveWindow", platform::TTIconWarning, "", false, false},
        TitleCase {"IconAndTitleOnLiveWindow", platform::TTIconError, "Failed", false, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TooltipTest, ZeroTextColourMeansTheDesktopsBeforeCreateAndBlackAfter)
{
    clsTooltip tip;
    // Zero is both "not set" and the number for black, so its meaning depends on whether a window
    // exists.
    tip.setForeColor(0);
    tip.Create(&tool);
    EXPECT_EQ(tip.window()->textColor(), QToolTip::palette().color(QPalette::ToolTipText));
    // The low byte is red, so 0x00FFFF is yellow: red 0xFF, green 0xFF, blue 0.
    tip.setBackColor(0x00FFFF);
    tip.setForeColor(0);
    EXPECT_EQ(tip.window()->textColor(), QColor(Qt::black));
    EXPECT_EQ(tip.window()->backColor(), QColor(0xFF, 0xFF, 0x00));
}

TEST_F(TooltipTest, TipTextChangesTheShownTipAtOnce)
{
    clsTooltip tip;
    tip.setTipText(QStringLiteral("Refresh"));
    tip.Create(&tool);
    // Shows the tip directly, without a pointer or a delay.
    tip.window()->popUp(tool.mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(tip.window()->isVisible());
    const int narrow = tip.window()->width();
    tip.setTipText(QStringLiteral("Refresh the list of albums"));
    EXPECT_EQ(tip.window()->text(), QStringLiteral("Refresh the list of albums"));
    // The visible window must also be laid out again for the longer text, not just store it.
    EXPECT_GT(tip.window()->width(), narrow);
    EXPECT_EQ(tip.Title(), QString()) << "Title reads the title, not the text";
}

TEST_F(TooltipTest, DestroyTwiceThenCreateMakesANewWindow)
{
    clsTooltip tip;
    tip.Create(&tool);
    tip.Destroy();
    EXPECT_EQ(tip.window(), nullptr);
    EXPECT_EQ(tip.state(), platform::TTIDestoryed);
    // A second Destroy must do no harm and leave the state as it is.
    tip.Destroy();
    EXPECT_EQ(tip.state(), platform::TTIDestoryed);
    tip.Create(&tool);
    EXPECT_NE(tip.window(), nullptr);
    EXPECT_EQ(tip.state(), platform::TTLoaded);
}

TEST_F(TooltipTest, TipShowsAfterTheDelayAndGoesAfterTheVisibleTime)
{
    clsTooltip tip;
    tip.setTipText(QStringLiteral("Close"));
    tip.setDelayTime(60);
    tip.setVisibleTime(150);
    tip.Create(&tool);
    // The pointer stays valid throughout, since neither Create nor Destroy is called again.
    TipWindow *window = tip.window();

    pointerEnters(&tool);
    // The limit is far above the 60 ms delay to allow for a slow machine; the wait ends as soon as
    // the tip is seen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 1000));
    // 150 ms is more than twice the delay, so a delay that had started again would have brought
    // the tip back by now.
    QTest::qWait(150);
    EXPECT_FALSE(window->isVisible()) << "not again until the pointer leaves";

    // Leaving arms the tip again for the next arrival.
    pointerLeaves(&tool);
    pointerEnters(&tool);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 1000));
    pointerLeaves(&tool);
    // Checked without a wait, so leaving must hide the tip at once.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(TooltipTest, EmptyTipNeverShows)
{
    clsTooltip tip;
    // No text is set. Waiting 100 ms, ten times the delay, gives the tip ample time to appear if
    // it were going to.
    tip.setDelayTime(10);
    tip.Create(&tool);
    pointerEnters(&tool);
    QTest::qWait(100);
    EXPECT_FALSE(tip.window()->isVisible());
}
