/*
 * Sends synthetic mouse, key and hover input to a placed button and checks which events come out
 * and how the button looks afterwards. Input goes to the inner widget, while signals are watched
 * on the control's outer widget. Keys and DoClick give a click only after a left press, so tests
 * that need a click from them, or need to prove one is held back for another reason, press the
 * left button once before they attach a spy. EventLog is a Q_OBJECT class defined in a source
 * file, so the moc output has to be included after it, at the end.
 */
#include <QCursor>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include "ButtonFixture.h"

using platform::PropertyBag;
using platform::ZephButton;

namespace {

enum class Act { LeftClick, RightClick, MiddleClick, SpaceKey, EnterKey, DoClick };

// `clicks` is the total over the whole sequence, not the result of the last act. `name` becomes
// the suffix of the generated test name, so it must be unique and hold only characters that
// GoogleTest accepts there.
struct ClickCase {
    const char *name;
    std::vector<Act> acts;
    int clicks;
};

// Mouse and key acts go through the inner widget's event handling, DoClick is called on the button
// object. The same rule is thus tested for real input and for a click made by program code.
void perform(const ZephButton &button, QWidget *inner, Act act)
{
    switch (act) {
    case Act::LeftClick:
        QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
        break;
    case Act::RightClick:
        QTest::mouseClick(inner, Qt::RightButton, {}, QPoint(5, 5));
        break;
    case Act::MiddleClick:
        QTest::mouseClick(inner, Qt::MiddleButton, {}, QPoint(5, 5));
        break;
    case Act::SpaceKey:
        QTest::keyClick(inner, Qt::Key_Space);
        break;
    case Act::EnterKey:
        QTest::keyClick(inner, Qt::Key_Return);
        break;
    case Act::DoClick:
        button.DoClick();
        break;
    }
}

} // namespace

class ClickRule : public ButtonTest, public ::testing::WithParamInterface<ClickCase> { };

// A click reaches the window only while the last mouse press on the button
// was a left-button press.
TEST_P(ClickRule, ClickPassesOnlyAfterALeftPress)
{
    ZephButton button = place(PropertyBag {{"Caption", "OK"}});
    // The spy is attached before the first act, so the clicks of the left presses themselves
    // count: LeftClick, SpaceKey, DoClick gives 1 + 1 + 1 = 3.
    QSignalSpy clicks(button.widget(), SIGNAL(Click()));
    for (Act act : GetParam().acts)
        perform(button, inner(button), act);
    EXPECT_EQ(clicks.size(), GetParam().clicks);
}

// The cases trace how a later press overrides an earlier one. In RightPressStopsKeys the left
// click gives 1, the right click none, and Space none because the last press was not a left one,
// so the total stays 1. In LeftPressAgain the right click gives 0, the left click 1 and DoClick
// makes it 2.
INSTANTIATE_TEST_SUITE_P(ButtonEvents, ClickRule,
    ::testing::Values(ClickCase {"SpaceBeforeAnyPress", {Act::SpaceKey}, 0},
        ClickCase {"EnterBeforeAnyPress", {Act::EnterKey}, 0},
        ClickCase {"DoClickBeforeAnyPress", {Act::DoClick}, 0}, ClickCase {"LeftClick", {Act::LeftClick}, 1},
        ClickCase {"KeyAfterLeftClick", {Act::LeftClick, Act::SpaceKey, Act::DoClick}, 3},
        ClickCase {"RightPressStopsKeys", {Act::LeftClick, Act::RightClick, Act::SpaceKey}, 1},
        ClickCase {"MiddlePressStopsKeys", {Act::LeftClick, Act::MiddleClick, Act::EnterKey}, 1},
        ClickCase {"LeftPressAgain", {Act::RightClick, Act::LeftClick, Act::DoClick}, 2}),
    [](const auto &info) { return std::string(info.param.name); });

// Stands for a window's handlers of the events whose arguments go by reference.
class EventLog : public QObject {
    Q_OBJECT

public:
    QStringList seen;
    // While set, onKeyDown writes 0 into the key code it got by reference, which is how a handler
    // swallows a key.
    bool cancelSpace = false;

public slots:
    void onMouseDown(short &Button, short &Shift, float &X, float &Y)
    {
        // arg() prints a whole number held in a float without decimals, so 60.0f is logged as
        // "60".
        seen << QStringLiteral("MouseDown %1 %2 %3 %4").arg(Button).arg(Shift).arg(X).arg(Y);
    }
    void onMouseMove(short &Button, short &, float &, float &)
    {
        seen << QStringLiteral("MouseMove %1").arg(Button);
    }
    void onMouseUp(short &Button, short &, float &, float &)
    {
        seen << QStringLiteral("MouseUp %1").arg(Button);
    }
    void onClick() { seen << QStringLiteral("Click"); }
    void onKeyDown(short &KeyCode, short &)
    {
        // Logged before the code can be zeroed, so a cancelled Space still appears as 32.
        seen << QStringLiteral("KeyDown %1").arg(KeyCode);
        if (cancelSpace && KeyCode == 32)
            KeyCode = 0;
    }
};

TEST_F(ButtonTest, LeftPressAndReleaseRaiseMouseDownMouseUpThenClick)
{
    ZephButton button = place(PropertyBag {});
    EventLog log;
    QWidget *control = button.widget();
    // A string-based connect is matched only at run time. Asserting its result makes a changed
    // signal signature fail here and not later as an event that never came.
    ASSERT_TRUE(QObject::connect(control, SIGNAL(MouseDown(short &, short &, float &, float &)), &log,
        SLOT(onMouseDown(short &, short &, float &, float &))));
    ASSERT_TRUE(QObject::connect(control, SIGNAL(MouseUp(short &, short &, float &, float &)), &log,
        SLOT(onMouseUp(short &, short &, float &, float &))));
    // Click joins the same log as the two mouse events, so that its place after MouseUp is checked
    // and not just its arrival.
    button.onClick(&log, [&log] { log.onClick(); });

    // At 15 twips to the pixel the point (4, 6) must arrive as 60 and 90.
    QTest::mouseClick(inner(button), Qt::LeftButton, Qt::ShiftModifier, QPoint(4, 6));
    // Shift is 1; the position is in twips.
    EXPECT_EQ(log.seen, (QStringList {"MouseDown 1 1 60 90", "MouseUp 1", "Click"}));
}

TEST_F(ButtonTest, PointerMovingOverTheButtonRaisesMouseMoveWithNoButton)
{
    ZephButton button = place(PropertyBag {});
    EventLog log;
    ASSERT_TRUE(QObject::connect(button.widget(), SIGNAL(MouseMove(short &, short &, float &, float &)), &log,
        SLOT(onMouseMove(short &, short &, float &, float &))));
    const QRect onWindow = button.widget()->geometry();
    QTest::mouseMove(window.get(), QPoint(300, 200));
    QTest::mouseMove(window.get(), onWindow.center());
    // Two points 5 pixels apart make sure that the position changes over the button wherever the
    // pointer stood before. How many MouseMove events come is left open, so only the last one is
    // compared.
    QTest::mouseMove(window.get(), onWindow.center() + QPoint(5, 0));
    ASSERT_FALSE(log.seen.isEmpty());
    EXPECT_EQ(log.seen.last(), QStringLiteral("MouseMove 0"));
}

TEST_F(ButtonTest, HandlerCancelsAKeyThroughItsArgument)
{
    ZephButton button = place(PropertyBag {});
    // This press allows keys to click. Without it Space would give no click anyway, and the check
    // of the cancelled key would prove nothing.
    QTest::mouseClick(inner(button), Qt::LeftButton, {}, QPoint(5, 5));
    EventLog log;
    ASSERT_TRUE(QObject::connect(
        button.widget(), SIGNAL(KeyDown(short &, short &)), &log, SLOT(onKeyDown(short &, short &))));
    QSignalSpy clicks(button.widget(), SIGNAL(Click()));

    log.cancelSpace = true;
    QTest::keyClick(inner(button), Qt::Key_Space);
    EXPECT_TRUE(clicks.isEmpty());
    log.cancelSpace = false;
    QTest::keyClick(inner(button), Qt::Key_Space);
    // The spy has been counting since before the cancelled key, so 1 means that only the second
    // Space clicked.
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(log.seen, (QStringList {"KeyDown 32", "KeyDown 32"}));
}

TEST_F(ButtonTest, ClickOnAnIndexedGroupCarriesTheIndex)
{
    QList<int> clicked;
    ZephButton group[3];
    for (int index = 0; index < 3; ++index) {
        group[index] = place(PropertyBag {});
        // The buttons stand at x = 10, 110 and 210, so they do not share one position.
        group[index].widget()->move(10 + index * 100, 10);
        // `index` is captured by value; a reference would point to a loop variable that is gone by
        // the time the button is clicked.
        group[index].onClick(window.get(), [&clicked, index] { clicked << index; });
    }
    // Clicked in another order than they were made, so handlers that merely counted up would be
    // found out.
    QTest::mouseClick(inner(group[2]), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(inner(group[0]), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked, (QList<int> {2, 0}));
}

TEST_F(ButtonTest, DisabledButtonGivesNoClickAndItsFrameStaysEnabled)
{
    ZephButton button = place(PropertyBag {});
    // The press comes while the button is still enabled. DoClick below is then held back by the
    // disabled state and not for want of a left press.
    QTest::mouseClick(inner(button), Qt::LeftButton, {}, QPoint(5, 5));
    QSignalSpy clicks(button.widget(), SIGNAL(Click()));
    // Setters return an error object that tests as true on failure, so ASSERT_FALSE means the
    // value was accepted.
    ASSERT_FALSE(button.setEnabled(false));
    QTest::mouseClick(inner(button), Qt::LeftButton, {}, QPoint(5, 5));
    button.DoClick();
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_FALSE(button.Enabled());
    EXPECT_TRUE(frame(button)->isEnabled());
    EXPECT_TRUE(button.widget()->isEnabled());
}

// The toolbar greys while an album loads only where its buttons were switched off.
TEST_F(ButtonTest, AButtonInADisabledWindowKeepsItsOwnEnabledAndLookButTakesNoInput)
{
    ZephButton button = place(PropertyBag {{"Caption", "Refresh"}, {"DisableColor", 0x0000FF}});
    QTest::mouseClick(inner(button), Qt::LeftButton, {}, QPoint(5, 5));
    QSignalSpy clicks(button.widget(), SIGNAL(Click()));
    // Taken after the click, so that this picture and the later ones show the button in the same
    // state after a press.
    const QImage enabledLook = inner(button)->grab().toImage();

    // Qt reports a child of a disabled window as disabled too. The button therefore has to answer
    // from its own setting, or a save made at this moment would store Enabled as false.
    window->setEnabled(false);
    EXPECT_TRUE(button.Enabled());
    EXPECT_FALSE(save(button).contains("Enabled")) << "saved as enabled (the default)";
    EXPECT_EQ(inner(button)->grab().toImage(), enabledLook);
    QTest::mouseClick(inner(button), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(clicks.isEmpty()) << "the disabled window keeps input away";

    // Its own setting still gives the disabled look, inside the disabled window too.
    ASSERT_FALSE(button.setEnabled(false));
    EXPECT_FALSE(button.Enabled());
    EXPECT_EQ(save(button).read("Enabled"), QVariant(false));
    const QImage disabledLook = inner(button)->grab().toImage();
    EXPECT_NE(disabledLook, enabledLook);
    // Enabling the window must not bring the button back, as its own setting was switched off in
    // the meantime.
    window->setEnabled(true);
    EXPECT_FALSE(button.Enabled());
    EXPECT_EQ(inner(button)->grab().toImage(), disabledLook);
}

TEST_F(ButtonTest, ToggleButtonChangesItsStateOnEachClick)
{
    ZephButton button = place(PropertyBag {{"Toggle", true}});
    QTest::mouseClick(inner(button), Qt::LeftButton, {}, QPoint(5, 5));
    // The state starts as true when none is stored, so the first click turns it to false and the
    // second back to true.
    EXPECT_FALSE(button.get("state").toBool());
    QTest::mouseClick(inner(button), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(button.get("state").toBool());
}

TEST_F(ButtonTest, CheckStatusDropsAHoverThePointerHasLeft)
{
    QFont plain(QStringLiteral("Carlito"));
    plain.setPointSizeF(9.75);
    QFont bold = plain;
    bold.setBold(true);
    ZephButton button = place(PropertyBag {
        {"Caption", "Refresh"}, {"Font", plain}, {"FontOver", bold}, {"BackColorOver", 0x0000FF}});
    const QImage normal = inner(button)->grab().toImage();
    // The enter event is sent by hand and the real pointer is not placed first, so the button
    // takes on its hover look from the event alone.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(inner(button), &enter);
    ASSERT_NE(inner(button)->grab().toImage(), normal) << "the hover look";

    // The pointer is put elsewhere in the window and the test sends no leave event. CheckStatus
    // has to compare the pointer's true position with the button to notice that the hover is over.
    QCursor::setPos(window->mapToGlobal(QPoint(390, 290)));
    button.CheckStatus();
    EXPECT_EQ(inner(button)->grab().toImage(), normal);
}

#include "zephbutton_events_test.moc"
