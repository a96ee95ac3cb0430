/*
 * Drives the window helpers against real Qt widgets and reads the outcome back from the widgets
 * themselves: position, flags, focus, style and reported clicks. Each test builds its own windows,
 * so apart from the mouse cursor and the screen they share nothing. Where a call blocks, as a
 * modal dialog or an open menu does, a timer queued beforehand acts from inside its event loop.
 * The expected positions come from the primary screen's work area, so they hold on a screen of any
 * size.
 */
#include <gtest/gtest.h>

#include "foundation/WindowHelpers.h"
#include "platform/Twips.h"
#include "platform/controls/ctDropMenu.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

TEST(CenterForm, CentresOnTheWorkArea150TwipsAboveTheMiddle)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // x() and y() include a window frame while resize() sets the size without it; with no frame
    // the two agree and the sums below come out exact.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(200, 100);
    CenterForm(&window);
    EXPECT_EQ(window.x(), work.left() + (work.width() - 200) / 2);
    EXPECT_EQ(window.y(), work.top() + (work.height() - 100) / 2 - platform::tw(150));
}

TEST(CenterForm, WindowTallerThanTheWorkAreaGetsANegativeTop)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window(nullptr, Qt::FramelessWindowHint);
    // The middle offset alone is (h - (h + 200)) / 2 = -100, so a helper that clamped the top to
    // the work area would fail here.
    window.resize(100, work.height() + 200);
    CenterForm(&window);
    EXPECT_LT(window.y(), work.top());
}

TEST(WindowFlags, TopmostAndShadowKeepTheWindowShownInPlace)
{
    // Starts without a shadow so that AddDropShadow has a flag to clear. Qt hides a shown widget
    // when its window flags are set, which is why visibility and position are checked afterwards.
    QWidget window(nullptr, Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    window.setGeometry(40, 50, 120, 80);
    window.show();
    EXPECT_TRUE(MakeWindowTopmost(&window));
    AddDropShadow(&window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.pos(), QPoint(40, 50));
}

TEST(WindowFlags, TopmostLeavesAModalWindowWaitingForItsUser)
{
    QDialog dialog(nullptr, Qt::Dialog | Qt::NoDropShadowWindowHint);
    bool stillModal = false;
    // Queued before exec(), which blocks; it fires in the dialog's own loop. Hiding a modal dialog
    // ends exec(), so a helper that hid it even briefly would lose the Accepted result.
    QTimer::singleShot(0, &dialog, [&] {
        MakeWindowTopmost(&dialog);
        AddDropShadow(&dialog);
        // The pause gives the loop time to end if the flag changes had ended it; stillModal would
        // then stay false.
        QTimer::singleShot(50, &dialog, [&] {
            stillModal = QApplication::activeModalWidget() == &dialog;
            dialog.accept();
        });
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(stillModal);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The widget's flags can change without the native window following, so both are checked.
    EXPECT_TRUE(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
}

TEST(BeginFormDrag, WindowFollowsTheMouseUntilTheButtonIsReleased)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 100, 200, 120);
    window.show();
    // BeginFormDrag is given no point, so the cursor is placed first, 50 right of and 10 below the
    // window's corner.
    QCursor::setPos(150, 110);
    BeginFormDrag(&window);

    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, window.mapFromGlobal(global), global, Qt::LeftButton, buttons, {});
        QApplication::sendEvent(&window, &event);
    };
    // From (150, 110) to (180, 130) is +30, +20, which takes the window from (100, 100) to (130,
    // 120).
    send(QEvent::MouseMove, {180, 130}, Qt::LeftButton);
    EXPECT_EQ(window.pos(), QPoint(130, 120));
    send(QEvent::MouseButtonRelease, {190, 140}, Qt::NoButton);
    // Were the drag still on, this move would put the window at (250, 290).
    send(QEvent::MouseMove, {300, 300}, Qt::NoButton);
    EXPECT_EQ(window.pos(), QPoint(130, 120));
}

TEST(ByteSetFocus, OnlyAVisibleEnabledWidgetTakesTheFocus)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new QLineEdit;
    auto *disabled = new QLineEdit;
    auto *hidden = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(disabled);
    layout->addWidget(hidden);
    disabled->setEnabled(false);
    hidden->hide();
    window.show();
    window.activateWindow();
    first->setFocus();

    byteSetFocus(disabled);
    byteSetFocus(hidden);
    byteSetFocus(nullptr);
    // Asks the window for its own focus child, which is known even when the window is not the
    // active one.
    EXPECT_EQ(window.focusWidget(), first);

    disabled->setEnabled(true);
    byteSetFocus(disabled);
    EXPECT_EQ(window.focusWidget(), disabled);

    // A window that is not shown is left alone instead of failing.
    QWidget unshown;
    // A plain setFocus() would be remembered by the hidden window and show up in focusWidget().
    auto *edit = new QLineEdit(&unshown);
    byteSetFocus(edit);
    EXPECT_EQ(unshown.focusWidget(), nullptr);
}

TEST(ApplyDropMenuStyle, EmptiesTheMenuAndGivesTheSameLookEveryTime)
{
    platform::ctDropMenu menu;
    menu.AddItem(" Old item");
    ApplyDropMenuStyle(menu);
    EXPECT_EQ(menu.ItemCount(), 0);
    EXPECT_EQ(menu.BackColor(), 0xFFFFFF);
    // Colours are held with blue in the high byte: 0x6E1500 is blue 110, green 21, red 0, the
    // rgb(0, 21, 110) expected in the style sheet.
    EXPECT_EQ(menu.ForeColor(), 0x6E1500);
    EXPECT_EQ(menu.HighlightBackColor(), 0xEEEEE9);
    EXPECT_EQ(menu.IconBarColor(), 0xE9DCD6);
    EXPECT_EQ(menu.HighlightBorderColor(), 0x8E5437);
    EXPECT_EQ(menu.BorderColor(), 0xC5C5C5);
    EXPECT_TRUE(menu.HighlightBorder());
    EXPECT_FALSE(menu.Shadow());
    const QString look = menu.lookStyleSheet();
    EXPECT_TRUE(look.contains("rgb(0, 21, 110)"));

    menu.AddItem(" Sort by Title");
    ApplyDropMenuStyle(menu);
    EXPECT_EQ(menu.ItemCount(), 0);
    EXPECT_EQ(menu.lookStyleSheet(), look);
}

TEST(CtDropMenu, ItemsAreNumberedFromOneAndTheChosenItemIsReported)
{
    platform::ctDropMenu menu;
    ApplyDropMenuStyle(menu);
    EXPECT_EQ(menu.AddItem(" Sort by Title"), 1);
    EXPECT_EQ(menu.AddItem(" Sort by Last Updated"), 2);
    menu.setItemData(2, 7);
    menu.setItemChecked(2, true);
    EXPECT_EQ(menu.ItemText(2), " Sort by Last Updated");
    EXPECT_EQ(menu.ItemData(2), 7);
    EXPECT_TRUE(menu.ItemChecked(2));
    EXPECT_FALSE(menu.ItemChecked(1));
    // A number past the last item gives empty text instead of failing.
    EXPECT_EQ(menu.ItemText(3), "");

    QList<int> clicked;
    QObject::connect(&menu, &platform::ctDropMenu::ItemClick, [&](int item) { clicked << item; });
    // PopupMenuAt returns once the menu has closed, so the keys are queued first: Down reaches
    // item 1, Down again item 2, and Return chooses it.
    QTimer::singleShot(50, &menu, [&] {
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    menu.PopupMenuAt(10, 10);
    EXPECT_EQ(clicked, QList<int> {2});
    EXPECT_FALSE(menu.isVisible());
}

} // namespace
