/*
 * Sends mouse events to a frame with grab handles and checks how it resizes and drags the widget
 * bound to it. The fixture shows a window holding a panel, where the frame starts, and a widget to
 * bind. Binding moves the frame into the window around that widget, so a test that expects
 * movement binds first, then drags a handle or the surface and compares both rectangles. Geometry
 * changes at once, while the Resize signal comes later from a timer and has to be waited for.
 */
#include "foundation/UserControl1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// The event is delivered before this returns, so geometry can be compared on the next line. The
// point is local to the target; after the frame moves, the same local point lies elsewhere on the
// screen.
void sendMouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

class GrabHandleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 400);
        panel = new QWidget(&window);
        panel->setGeometry(400, 300, 150, 80);
        bound = new QWidget(&window);
        bound->setGeometry(100, 80, 200, 120);
        frame = new UserControl1(panel);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The expected rectangle is the bound one, (100, 80, 200, 120), grown by 7 px on each side:
    // 100 - 7 = 93, 80 - 7 = 73, 200 + 14 = 214, 120 + 14 = 134.
    void bind()
    {
        frame->setBoundControl(bound);
        ASSERT_EQ(frame->geometry(), QRect(93, 73, 214, 134));
    }

    // Drags handle i with the given buttons held, the pointer at (x, y) from
    // the handle's top-left corner.
    void dragHandle(int index, QPoint offset, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // A move event names no button of its own, so the held ones go in the last argument. No
        // press comes before it: the handle has to resize from the move alone.
        sendMouse(frame->handle(index), QEvent::MouseMove, offset, Qt::NoButton, buttons);
    }

    QWidget window;
    QWidget *panel = nullptr;
    QWidget *bound = nullptr;
    UserControl1 *frame = nullptr;
};

TEST_F(GrabHandleTest, BindingMovesTheFrameIntoTheBoundControlsContainerAroundIt)
{
    EXPECT_EQ(frame->OffSet(), 7.0f) << "100 twips";
    QSignalSpy changed(frame, &UserControl1::PropertyChanged);
    bind();
    EXPECT_EQ(frame->parentWidget(), &window);
    EXPECT_TRUE(frame->isVisible());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("BoundControl"));
}

TEST_F(GrabHandleTest, HandlesSitAtTheCornersAndEdgeMiddles)
{
    bind();
    // Handles are numbered row by row: three on top, two at the sides, three at the bottom. The
    // halves are integer divisions: with a width of 214 the middle handle starts at 107 - 3 = 104,
    // and with a height of 134 at 67 - 3 = 64.
    const int w = 7, h = 7, W = frame->width(), H = frame->height();
    const QPoint places[8] = {{0, 0}, {W / 2 - w / 2, 0}, {W - w, 0}, {0, H / 2 - h / 2},
        {W - w, H / 2 - h / 2}, {0, H - h}, {W / 2 - w / 2, H - h}, {W - w, H - h}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(frame->handle(i)->pos(), places[i]) << i;
        EXPECT_EQ(frame->handle(i)->size(), QSize(w, h)) << i;
    }
    EXPECT_EQ(frame->shading()->geometry(), QRect(w, h, W - 2 * w, H - 2 * h));
}

// An edge handle uses one coordinate of the drag: handle 1 with (3, -5) takes the top from 73 to
// 68 and the height from 134 to 139, and the 3 has no effect. Corner handle 5 with (4, 9) takes
// the left edge from 93 to 97, so the width drops to 210, and the height grows to 143.
struct HandleCase {
    int index;
    QPoint drag;
    QRect frame; // expected, starting from (93, 73, 214, 134)
};

class GrabHandleDrag : public GrabHandleTest, public ::testing::WithParamInterface<HandleCase> { };

TEST_P(GrabHandleDrag, FrameEdgesFollowThePointerAndTheBoundControlKeepsItsMargin)
{
    bind();
    const HandleCase &c = GetParam();
    dragHandle(c.index, c.drag);
    EXPECT_EQ(frame->geometry(), c.frame);
    EXPECT_EQ(bound->geometry(), c.frame.adjusted(7, 7, -7, -7));
}

// Handle 7 by (+20, +10) px grows the frame and the bound control alike;
// handle 0 moves the top-left corner to the pointer and keeps the
// bottom-right corner in place.
INSTANTIATE_TEST_SUITE_P(Handles, GrabHandleDrag,
    ::testing::Values(HandleCase {0, {-10, -5}, QRect(83, 68, 224, 139)},
        HandleCase {1, {3, -5}, QRect(93, 68, 214, 139)}, HandleCase {2, {20, 8}, QRect(93, 81, 234, 126)},
        HandleCase {3, {-6, 40}, QRect(87, 73, 220, 134)}, HandleCase {4, {15, -3}, QRect(93, 73, 229, 134)},
        HandleCase {5, {4, 9}, QRect(97, 73, 210, 143)}, HandleCase {6, {30, -12}, QRect(93, 73, 214, 122)},
        HandleCase {7, {20, 10}, QRect(93, 73, 234, 144)}));

TEST_F(GrabHandleTest, DraggingPastTheOppositeEdgeLeavesTheFrameAroundTheBoundControl)
{
    bind();
    // The margins take 14 px, so a 4 px frame would leave the bound control a width of -10.
    dragHandle(4, {-210, 0}); // 4 px wide: the bound control cannot follow
    EXPECT_GE(frame->width(), bound->width());
    EXPECT_EQ(bound->size(), QSize(200, 120));
    EXPECT_EQ(frame->geometry(), QRect(93, 73, 214, 134));

    dragHandle(7, {-300, -200}); // negative sizes are refused outright
    EXPECT_EQ(frame->geometry(), QRect(93, 73, 214, 134));
    EXPECT_EQ(bound->geometry(), QRect(100, 80, 200, 120));
}

TEST_F(GrabHandleTest, ABoundControlWithAFixedHeightKeepsItAndTheFrameFitsAroundIt)
{
    bound->setFixedHeight(120);
    bind();
    // The drag asks for a frame 134 - 40 = 94 high and a bound control 80 high. The control stays
    // at 120, so the frame has to return to 120 + 14 = 134.
    dragHandle(6, {0, -40});
    EXPECT_EQ(bound->height(), 120);
    EXPECT_EQ(frame->geometry(), QRect(93, 73, 214, 134));
}

TEST_F(GrabHandleTest, OnlyTheLeftButtonAloneResizes)
{
    bind();
    dragHandle(7, {20, 10}, Qt::RightButton);
    dragHandle(7, {20, 10}, Qt::LeftButton | Qt::RightButton);
    dragHandle(7, {20, 10}, Qt::NoButton);
    EXPECT_EQ(frame->geometry(), QRect(93, 73, 214, 134));
    EXPECT_EQ(bound->geometry(), QRect(100, 80, 200, 120));
}

TEST_F(GrabHandleTest, ResizeComesOnceForSeveralMovesWithinHalfASecond)
{
    bind();
    QSignalSpy resized(frame, &UserControl1::Resize);
    dragHandle(7, {5, 5});
    dragHandle(7, {5, 5});
    dragHandle(4, {5, 0});
    EXPECT_EQ(resized.count(), 0) << "reported by the timer, not at once";
    // Longer than one half-second period, so the timer has reported the three moves as one; the
    // second wait then covers another period without a change.
    QTest::qWait(650);
    EXPECT_EQ(resized.count(), 1);
    QTest::qWait(550);
    EXPECT_EQ(resized.count(), 1) << "nothing changed since";
    dragHandle(7, {5, 5});
    QTRY_COMPARE_WITH_TIMEOUT(resized.count(), 2, 1000);
}

TEST_F(GrabHandleTest, WithoutABoundControlNothingMovesAndResizeNeverComes)
{
    const QRect start = frame->geometry();
    QSignalSpy resized(frame, &UserControl1::Resize);
    dragHandle(7, {20, 10});
    // Move mode switches on even with nothing bound, so the left drag below takes the moving path
    // and only the lack of a bound control keeps the frame still.
    sendMouse(frame, QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton);
    sendMouse(frame, QEvent::MouseButtonRelease, {50, 50}, Qt::RightButton, Qt::NoButton);
    ASSERT_TRUE(frame->MoveMode());
    sendMouse(frame, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(frame, QEvent::MouseMove, {70, 60}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(frame->geometry(), start);
    QTest::qWait(650);
    EXPECT_EQ(resized.count(), 0);
}

TEST_F(GrabHandleTest, RightClickSwitchesMoveModeAndItsShading)
{
    bind();
    EXPECT_FALSE(frame->MoveMode());
    EXPECT_TRUE(frame->shading()->isHidden());
    sendMouse(frame, QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(frame->MoveMode());
    EXPECT_FALSE(frame->shading()->isHidden());
    sendMouse(frame->handle(3), QEvent::MouseButtonPress, {1, 1}, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(frame->MoveMode()) << "a right click on a handle switches too";
    EXPECT_TRUE(frame->shading()->isHidden());

    frame->setMoveMode(true);
    EXPECT_TRUE(frame->MoveMode());
    EXPECT_TRUE(frame->shading()->isHidden()) << "the property leaves the shading as it was";
}

TEST_F(GrabHandleTest, MoveModeDragsTheFrameAndTheBoundControlTogether)
{
    bind();
    QSignalSpy down(frame, &UserControl1::MouseDown);
    QSignalSpy moved(frame, &UserControl1::MouseMove);
    QSignalSpy up(frame, &UserControl1::MouseUp);
    sendMouse(frame, QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton);
    sendMouse(frame, QEvent::MouseButtonRelease, {50, 50}, Qt::RightButton, Qt::NoButton);

    sendMouse(frame, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    sendMouse(frame, QEvent::MouseMove, {60, 55}, Qt::NoButton, Qt::LeftButton);
    // From the press at (50, 50) the pointer went (10, 5), so 93 becomes 103 and 73 becomes 78;
    // the bound control shifts by the same amount.
    EXPECT_EQ(frame->geometry(), QRect(103, 78, 214, 134));
    EXPECT_EQ(bound->geometry(), QRect(110, 85, 200, 120));
    // The frame moved under the pointer: the same screen point is now (50, 50) again.
    sendMouse(frame, QEvent::MouseMove, {52, 50}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(frame->geometry(), QRect(103, 78, 214, 134)) << "not with both buttons";
    sendMouse(frame, QEvent::MouseButtonRelease, {53, 51}, Qt::LeftButton, Qt::NoButton);
    // The release applies the last step itself: (53, 51) against the press point (50, 50) adds (3,
    // 1) to (103, 78).
    EXPECT_EQ(frame->geometry(), QRect(106, 79, 214, 134));
    EXPECT_EQ(bound->geometry(), QRect(113, 86, 200, 120));

    ASSERT_EQ(down.count(), 2);
    // The button codes are 1 for left, 2 for right and 3 for both held. The refused two-button
    // move is still reported by MouseMove.
    EXPECT_EQ(down.at(0).at(0).value<short>(), 2);
    EXPECT_EQ(down.at(1).at(0).value<short>(), 1);
    EXPECT_EQ(down.at(1).at(1).value<short>(), 1) << "Shift";
    EXPECT_EQ(down.at(1).at(2).toFloat(), 50.0f);
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(1).at(0).value<short>(), 3);
    ASSERT_EQ(up.count(), 2);
    EXPECT_EQ(up.at(1).at(0).value<short>(), 1);
}

TEST_F(GrabHandleTest, SurfaceDragsOutsideMoveModeMoveNothing)
{
    bind();
    sendMouse(frame, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(frame, QEvent::MouseMove, {80, 70}, Qt::NoButton, Qt::LeftButton);
    sendMouse(frame, QEvent::MouseButtonRelease, {80, 70}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(frame->geometry(), QRect(93, 73, 214, 134));
}

TEST_F(GrabHandleTest, SavedPropertiesAreReadWithoutFittingTheFrame)
{
    const QRect start = frame->geometry();
    // Reading stores the values only: unlike setBoundControl, it neither moves the frame out of
    // the panel nor fits it around the control.
    frame->ReadProperties({{"BoundControl", QVariant::fromValue<QObject *>(bound)}, {"MoveMode", true}});
    EXPECT_EQ(frame->BoundControl(), bound);
    EXPECT_TRUE(frame->MoveMode());
    EXPECT_EQ(frame->geometry(), start);
    EXPECT_EQ(frame->parentWidget(), panel);

    const QVariantMap saved = frame->WriteProperties();
    EXPECT_EQ(saved.value("BoundControl").value<QObject *>(), bound);
    EXPECT_TRUE(saved.value("MoveMode").toBool());

    UserControl1 fresh;
    fresh.ReadProperties({});
    EXPECT_EQ(fresh.BoundControl(), nullptr);
    EXPECT_FALSE(fresh.MoveMode());
}

} // namespace
