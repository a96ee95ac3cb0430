/*
 * Checks a list control that shows either a drop-down QComboBox or, with style 1, a QListWidget
 * with multiple selection, behind one set of calls. Items pair a text with a cargo string, and the
 * tests follow that pair through filling, sorting, removal and selection. UserControlInitialize
 * builds the inner list and leaves it empty, so a style has to be set before it and items added
 * after it. Signal spies separate what the user does from what the program writes, and event
 * filters on the parent show which keys travel on.
 */
#include "foundation/ctlUnicodeCombo.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "support/ControlProbes.h"

namespace {

using testsupport::KeyRecorder;

// The three texts cover a wide script, a right-to-left one and characters beyond U+FFFF. Each of
// the two emoji takes two QChars, so code that cuts or compares by unit is put to work too.
const QString chinese = QStringLiteral("相册 中文");
const QString arabic = QStringLiteral("ألبوم الصور");
const QString emoji = QStringLiteral("Party \U0001F389\U0001F600");

// The combo is a child of host and is deleted with it. The window is shown but not activated here,
// so a test that depends on focus has to activate it itself.
class UnicodeComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(400, 300);
        combo = new ctlUnicodeCombo(&host);
        combo->setGeometry(10, 10, 250, 120);
        host.show();
    }

    // Fills the list the way hosts do: text, then cargo at the returned index.
    void fill(const QList<std::pair<QString, QString>> &items)
    {
        // Emptying first makes the new indexes start at 0, so they match the positions in items
        // until the list is sorted or an item is removed.
        combo->ClearList();
        for (const auto &[text, cargo] : items)
            combo->setListCargo(combo->AddItem(text), cargo);
    }

    // The cast gives null for the other style and before initialising, so these two accessors also
    // tell which kind of list has been built.
    QComboBox *dropDown() const { return qobject_cast<QComboBox *>(combo->listWidget()); }
    QListWidget *listBox() const { return qobject_cast<QListWidget *>(combo->listWidget()); }

    QWidget host;
    ctlUnicodeCombo *combo = nullptr;
};

TEST_F(UnicodeComboTest, BeforeInitialisingReadsZeroAndDisabledAndIgnoresWrites)
{
    EXPECT_EQ(combo->listWidget(), nullptr);
    // Before initialising the index reads 0, whereas an initialised empty list reads -1.
    EXPECT_EQ(combo->ListIndex(), 0);
    EXPECT_FALSE(combo->Enabled());
    combo->setEnabled(true);
    EXPECT_FALSE(combo->Enabled());
    combo->setText(QStringLiteral("anything"));
    EXPECT_EQ(combo->Text(), QString());
    // The colour is remembered even without a list to paint, unlike the text and the enabled state
    // above.
    combo->setForeColor(0x0000FF);
    EXPECT_EQ(combo->ForeColor(), 0x0000FF);
    EXPECT_EQ(combo->ListCount(), 0);
    EXPECT_EQ(combo->ListCargo(0), QString());
}

TEST_F(UnicodeComboTest, AddItemReturnsItsIndexAndSelectsIt)
{
    combo->UserControlInitialize();
    // With no items there is no selection, which is reported as -1.
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_EQ(combo->AddItem(chinese), 0);
    EXPECT_EQ(combo->ListIndex(), 0);
    EXPECT_EQ(combo->ListCount(), 1);
    EXPECT_EQ(combo->ListCargo(0), QString()) << "a new item has no cargo until it is written";
    EXPECT_EQ(combo->AddItem(arabic), 1);
    EXPECT_EQ(combo->AddItem(emoji, QStringLiteral("special")), 2);
    EXPECT_EQ(combo->ListIndex(), 2);
    EXPECT_EQ(combo->ListCount(), 3);
    // The second argument of AddItem does not replace the shown text.
    EXPECT_EQ(combo->Text(), emoji);
}

TEST_F(UnicodeComboTest, TextsAndCargoRoundTripInEveryScript)
{
    combo->UserControlInitialize();
    fill({{chinese, QStringLiteral("100001")}, {arabic, QStringLiteral("مالك")},
        {emoji, QStringLiteral("🎉")}});
    // Adding later items must not disturb the texts and cargo of earlier ones.
    EXPECT_EQ(combo->ListText(0), chinese);
    EXPECT_EQ(combo->ListText(1), arabic);
    EXPECT_EQ(combo->ListText(2), emoji);
    EXPECT_EQ(combo->ListCargo(1), QStringLiteral("مالك"));
    EXPECT_EQ(combo->ListCargo(2), QStringLiteral("🎉"));
    EXPECT_EQ(combo->ListCargo(-1), QString()) << "hosts pass ListIndex straight in when nothing is selected";

    // Tags are kept as plain characters and not rendered. The inner widget is asked as well, so
    // the check covers what is on screen and not just what the control returns.
    combo->setListText(0, QStringLiteral("<b>not bold</b>"));
    EXPECT_EQ(combo->ListText(0), QStringLiteral("<b>not bold</b>"));
    combo->setListIndex(0);
    EXPECT_EQ(dropDown()->currentText(), QStringLiteral("<b>not bold</b>"));
    combo->setListIndex(1);
    EXPECT_EQ(combo->ListIndex(), 1);
    EXPECT_EQ(combo->ListCargo(combo->ListIndex()), QStringLiteral("مالك"));
    EXPECT_TRUE(combo->IsSelected(1));
    EXPECT_FALSE(combo->IsSelected(0));
    // Writing -1 clears the selection, and reading the cargo at that index then gives empty text.
    combo->setListIndex(-1);
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_EQ(combo->ListCargo(combo->ListIndex()), QString());
}

TEST_F(UnicodeComboTest, SortOrdersByCharacterAndEveryItemKeepsItsCargo)
{
    combo->UserControlInitialize();
    fill({{QStringLiteral("zeta"), QStringLiteral("z")}, {chinese, QStringLiteral("zh")},
        {QStringLiteral(" --All Friends--"), QStringLiteral("all")}, {emoji, QStringLiteral("emoji")},
        {arabic, QStringLiteral("ar")}, {QStringLiteral("\U0001F642 smile"), QStringLiteral("smile")},
        {QStringLiteral("Alpha"), QStringLiteral("a")}});
    // The Chinese item is selected before sorting, so its move from index 1 to 5 can be followed.
    combo->setListIndex(1); // chinese
    combo->Sort();

    // The order follows character codes, not a language's rules: space, then A, P and z, then
    // Arabic, Chinese and the leading emoji. The emoji constant sorts under P because it starts
    // with "Party", and capitals come before small letters.
    const QStringList texts {QStringLiteral(" --All Friends--"), QStringLiteral("Alpha"), emoji,
        QStringLiteral("zeta"), arabic, chinese, QStringLiteral("\U0001F642 smile")};
    // Listed in the same order as the texts, so a sort that moved texts without their cargo would
    // fail here.
    const QStringList cargo {QStringLiteral("all"), QStringLiteral("a"), QStringLiteral("emoji"),
        QStringLiteral("z"), QStringLiteral("ar"), QStringLiteral("zh"), QStringLiteral("smile")};
    // Has to hold before the loop, which uses the list's own count to index the expected values.
    ASSERT_EQ(combo->ListCount(), int(texts.size()));
    for (int i = 0; i < combo->ListCount(); ++i) {
        EXPECT_EQ(combo->ListText(i), texts[i]) << i;
        EXPECT_EQ(combo->ListCargo(i), cargo[i]) << i;
    }
    EXPECT_EQ(combo->ListIndex(), 5) << "the selected item stays selected where it moved";
}

TEST_F(UnicodeComboTest, TextSelectsTheFirstExactMatchOrLeavesTheSelection)
{
    combo->UserControlInitialize();
    fill({{QStringLiteral("Album"), QStringLiteral("1")}, {arabic, QStringLiteral("2")},
        {QStringLiteral("Album"), QStringLiteral("3")}});
    combo->setText(arabic);
    EXPECT_EQ(combo->ListIndex(), 1);
    // "Album" stands at both 0 and 2, and the first one wins.
    combo->setText(QStringLiteral("Album"));
    EXPECT_EQ(combo->ListIndex(), 0);
    // Selects the Arabic item again, so a wrong match on "album" would show as a jump to 0.
    combo->setListIndex(1);
    combo->setText(QStringLiteral("album"));
    EXPECT_EQ(combo->ListIndex(), 1) << "case counts";
    combo->setText(QStringLiteral("nowhere"));
    EXPECT_EQ(combo->ListIndex(), 1);
    EXPECT_EQ(combo->Text(), arabic);
}

TEST_F(UnicodeComboTest, ClearListAndRemoveItem)
{
    combo->UserControlInitialize();
    fill({{chinese, QStringLiteral("a")}, {arabic, QStringLiteral("b")}, {emoji, QStringLiteral("c")}});
    // The emoji item moves up from index 2 to 1 and must bring its cargo "c" along.
    combo->RemoveItem(1);
    ASSERT_EQ(combo->ListCount(), 2);
    EXPECT_EQ(combo->ListCargo(1), QStringLiteral("c"));
    combo->ClearList();
    EXPECT_EQ(combo->ListCount(), 0);
    EXPECT_EQ(combo->ListIndex(), -1);
}

TEST_F(UnicodeComboTest, EnabledFollowsWritesOnceInitialised)
{
    combo->UserControlInitialize();
    EXPECT_TRUE(combo->Enabled());
    combo->setEnabled(false);
    EXPECT_FALSE(combo->Enabled());
    // The setting reaches the inner list, while the container widget stays enabled.
    EXPECT_FALSE(combo->listWidget()->isEnabled());
    EXPECT_TRUE(combo->isEnabled()) << "the container's own state is the host's";
    combo->setEnabled(true);
    EXPECT_TRUE(combo->Enabled());
}

TEST_F(UnicodeComboTest, ChangeComesOnlyFromTheUsersPick)
{
    combo->UserControlInitialize();
    QSignalSpy change(combo, &ctlUnicodeCombo::Change);
    // Filling, sorting, selecting, removing and adding all alter the selection or the items from
    // code, and the spy has to stay silent through them.
    fill({{chinese, QStringLiteral("a")}, {arabic, QStringLiteral("b")}, {emoji, QStringLiteral("c")}});
    combo->Sort();
    combo->setListIndex(0);
    combo->setText(arabic);
    combo->RemoveItem(2);
    combo->AddItem(emoji);
    EXPECT_EQ(change.count(), 0);

    // Starting from index 0 gives the Down key a next item, so the pick lands on 1.
    combo->setListIndex(0);
    QTest::keyClick(dropDown(), Qt::Key_Down);
    ASSERT_EQ(change.count(), 1);
    // The signal carries the index of the newly picked item.
    EXPECT_EQ(change.at(0).at(0).toInt(), 1);
    EXPECT_EQ(combo->ListIndex(), 1);
}

TEST_F(UnicodeComboTest, PickingWithTheMouseRaisesChangeOnce)
{
    combo->UserControlInitialize();
    fill({{chinese, QStringLiteral("a")}, {arabic, QStringLiteral("b")}, {emoji, QStringLiteral("c")}});
    combo->setListIndex(0);
    // Attached after the setup, so the count covers the mouse pick alone.
    QSignalSpy change(combo, &ctlUnicodeCombo::Change);
    dropDown()->showPopup();
    QAbstractItemView *view = dropDown()->view();
    // The item rectangles and the click need a popup that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // The popup ignores a release that comes straight after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The rectangle is in viewport coordinates, so the click below goes to the viewport and not to
    // the view.
    const QPoint target = view->visualRect(view->model()->index(2, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, target);
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toInt(), 2);
    EXPECT_EQ(combo->ListCargo(change.at(0).at(0).toInt()), QStringLiteral("c"));
}

struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int keyCode; // as the host hears it
    // The modifier value the host hears: 0 without a modifier and -1 with Ctrl in the cases below.
    int shift;
    // False marks a key the control keeps to itself, and the host must then not see it. True is
    // not asserted for the individual case.
    bool reachesList;
};

class UnicodeComboKeys : public UnicodeComboTest, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(UnicodeComboKeys, HostHearsTheKeyAfterTheFilter)
{
    const KeyCase &c = GetParam();
    combo->UserControlInitialize();
    fill({{chinese, QStringLiteral("a")}, {arabic, QStringLiteral("b")}});
    KeyRecorder passedOn;
    // Qt offers a key that a widget ignores to its parent, so a filter on host sees what was let
    // through.
    host.installEventFilter(&passedOn);
    QSignalSpy down(combo, &ctlUnicodeCombo::KeyDown);
    QSignalSpy up(combo, &ctlUnicodeCombo::KeyUp);

    QTest::keyClick(dropDown(), c.key, c.modifiers);

    // With a modifier the Ctrl key itself comes first down and last up (17).
    const int events = c.modifiers == Qt::NoModifier ? 1 : 2;
    // Stops here if nothing was recorded, since first() and last() below need at least one entry.
    ASSERT_EQ(down.count(), events);
    ASSERT_EQ(up.count(), events);
    if (events == 2) {
        EXPECT_EQ(down.first().at(0).value<short>(), 17);
        EXPECT_EQ(up.last().at(0).value<short>(), 17);
    }
    // The key itself is the last one down and the first one up. For Ctrl+M the codes arrive as 17,
    // 77 going down and 77, 17 going up.
    EXPECT_EQ(down.last().at(0).value<short>(), c.keyCode);
    EXPECT_EQ(down.last().at(1).value<short>(), c.shift);
    EXPECT_EQ(up.first().at(0).value<short>(), c.keyCode);
    EXPECT_EQ(up.first().at(1).value<short>(), c.shift);
    if (!c.reachesList) {
        EXPECT_FALSE(passedOn.keys.contains(c.key)) << "a filtered key goes no further than the filter";
    }
}

// A filtered key is still announced, but with code 0. Ctrl+N is heard as 0 while a plain N is
// heard as 78, and Ctrl+M, which is not filtered, keeps its 77.
INSTANTIATE_TEST_SUITE_P(Keys, UnicodeComboKeys,
    ::testing::Values(KeyCase {"Enter", Qt::Key_Return, Qt::NoModifier, 13, 0, true},
        KeyCase {"CtrlN", Qt::Key_N, Qt::ControlModifier, 0, -1, false},
        KeyCase {"CtrlO", Qt::Key_O, Qt::ControlModifier, 0, -1, false},
        KeyCase {"CtrlL", Qt::Key_L, Qt::ControlModifier, 0, -1, false},
        KeyCase {"CtrlF", Qt::Key_F, Qt::ControlModifier, 0, -1, false},
        KeyCase {"CtrlM", Qt::Key_M, Qt::ControlModifier, 77, -1, true},
        KeyCase {"F5", Qt::Key_F5, Qt::NoModifier, 0, 0, false},
        KeyCase {"Backspace", Qt::Key_Backspace, Qt::NoModifier, 0, 0, false},
        KeyCase {"F6", Qt::Key_F6, Qt::NoModifier, 117, 0, true},
        KeyCase {"LetterN", Qt::Key_N, Qt::NoModifier, 78, 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UnicodeComboTest, UnfilteredKeysTheListIgnoresTravelOn)
{
    combo->UserControlInitialize();
    KeyRecorder passedOn;
    host.installEventFilter(&passedOn);
    // A combo box has no use for F6, so the key is ignored there and handed to the parent.
    QTest::keyClick(dropDown(), Qt::Key_F6);
    EXPECT_TRUE(passedOn.keys.contains(Qt::Key_F6))
        << "without this the filter test above would prove nothing";
}

TEST_F(UnicodeComboTest, MouseMoveDoubleClickAndNoContextMenu)
{
    // The style has to be set before initialising, or listBox() would return null below.
    combo->setStyle(1);
    combo->UserControlInitialize();
    fill({{chinese, QStringLiteral("a")}});
    QSignalSpy moved(combo, &ctlUnicodeCombo::MouseMove);
    QSignalSpy doubleClicked(combo, &ctlUnicodeCombo::DoubleClick);
    // Item views receive mouse events on their viewport, so the events are sent there.
    QWidget *surface = listBox()->viewport();

    // Built by hand and sent directly, so exactly one move arrives whatever the real pointer does.
    // No button is held, which makes it a plain hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), surface->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    EXPECT_EQ(moved.count(), 1);
    QTest::mouseDClick(surface, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(doubleClicked.count(), 1);

    EXPECT_FALSE(testsupport::contextMenuOpens(surface));
}

TEST_F(UnicodeComboTest, ListStyleIsAMultipleSelectionListBox)
{
    combo->setStyle(1);
    // Like the style, the row count is set before the list is built.
    combo->setNoOfRows(4);
    combo->UserControlInitialize();
    ASSERT_NE(listBox(), nullptr);
    fill({{chinese, QStringLiteral("echo123")}, {arabic, QStringLiteral("bob")},
        {emoji, QStringLiteral("eve")}});
    EXPECT_EQ(combo->ListIndex(), 2) << "AddItem selects the new item alone";
    EXPECT_FALSE(combo->IsSelected(0));

    // Selects item 0 alone; the Ctrl+click then adds item 2 without dropping it. A plain click
    // would have replaced the selection.
    combo->setListIndex(0);
    QTest::mouseClick(listBox()->viewport(), Qt::LeftButton, Qt::ControlModifier,
        listBox()->visualItemRect(listBox()->item(2)).center());
    // Collects the cargo of the selected items by asking for each index in turn, since ListIndex
    // reports one item only.
    QStringList chosen;
    for (int i = 0; i < combo->ListCount(); ++i) {
        if (combo->IsSelected(i))
            chosen.append(combo->ListCargo(i));
    }
    EXPECT_EQ(chosen, (QStringList {QStringLiteral("echo123"), QStringLiteral("eve")}));
    EXPECT_EQ(combo->ListIndex(), 0) << "the first selected item";
    // The height may not exceed four rows plus the frame at top and bottom. With rows of 20 pixels
    // and a frame of 1, the limit would be 82.
    EXPECT_LE(listBox()->height(), 4 * listBox()->sizeHintForRow(0) + 2 * listBox()->frameWidth());
}

TEST_F(UnicodeComboTest, StyleAndNoOfRowsWaitForTheNextInitialisation)
{
    combo->UserControlInitialize();
    fill({{chinese, QStringLiteral("a")}});
    combo->setStyle(1);
    // The drop-down and its item stay in use, because the new style is only noted at this point.
    EXPECT_NE(dropDown(), nullptr);
    EXPECT_EQ(combo->ListCount(), 1);
    combo->UserControlInitialize();
    EXPECT_NE(listBox(), nullptr);
    EXPECT_EQ(combo->ListCount(), 0) << "initialising again starts the list empty";
}

TEST_F(UnicodeComboTest, ForeColorColoursTheListOnlyOnceInitialised)
{
    // A fresh combo box supplies the default colour, so the test does not depend on the platform's
    // theme.
    const QColor defaultText = QComboBox().palette().color(QPalette::Text);
    // The lowest byte is red: 0x332211 splits into blue 0x33, green 0x22 and red 0x11, which is
    // QColor(0x11, 0x22, 0x33).
    combo->setForeColor(0x332211); // &HBBGGRR
    combo->UserControlInitialize();
    // A colour written before initialising is not painted afterwards; it has to be written again.
    EXPECT_EQ(dropDown()->palette().color(QPalette::Text), defaultText);
    combo->setForeColor(0x332211);
    // The closed box and the popup draw with different palette entries, so the two text roles and
    // the popup's view are checked separately.
    EXPECT_EQ(dropDown()->palette().color(QPalette::Text), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(dropDown()->palette().color(QPalette::ButtonText), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(dropDown()->view()->palette().color(QPalette::Text), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(dropDown()->font().family(), QStringLiteral("Carlito"));
}

TEST_F(UnicodeComboTest, SetSuperfocusFocusesTheListOnce100msLater)
{
    QLineEdit elsewhere(&host);
    elsewhere.move(0, 200);
    elsewhere.show();
    host.activateWindow();
    // Without an active window the focus checks below would not be reliable.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    combo->UserControlInitialize();
    elsewhere.setFocus();

    // Counts how often the list gains focus, which the final state alone could not tell.
    int focusSteps = 0;
    struct Counter : QObject {
        int *steps;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::FocusIn)
                ++*steps;
            // Returning false lets the event carry on, so counting does not alter how the list
            // behaves.
            return false;
        }
    } filter;
    filter.steps = &focusSteps;
    combo->listWidget()->installEventFilter(&filter);

    QElapsedTimer clock;
    clock.start();
    combo->SetSuperfocus();
    QTest::qWait(40);
    // The second request comes while the first is still pending, and the two together must give a
    // single focus change.
    combo->SetSuperfocus();
    EXPECT_FALSE(combo->listWidget()->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(combo->listWidget()->hasFocus(), 1000);
    // Measured from the first request. The limit sits a little under 100 ms because Qt's default
    // timers may fire up to five percent early.
    EXPECT_GE(clock.elapsed(), 95);
    // Moves the focus away and waits longer than the delay. A second timer still pending would
    // take the focus back and raise the count to 2.
    elsewhere.setFocus();
    QTest::qWait(200);
    EXPECT_EQ(focusSteps, 1);
    EXPECT_TRUE(elsewhere.hasFocus());
}

TEST_F(UnicodeComboTest, PropertyWritesAreAnnouncedByName)
{
    combo->UserControlInitialize();
    combo->AddItem(chinese);
    // Attached after AddItem, so nothing announced while adding is counted.
    QSignalSpy changed(combo, &ctlUnicodeCombo::PropertyChanged);
    // The added item is already selected, yet writing the same index is still announced.
    combo->setListIndex(0);
    combo->setListCargo(0, QStringLiteral("x"));
    combo->setListText(0, QStringLiteral("y"));
    combo->setEnabled(true);
    combo->setStyle(0);
    combo->setForeColor(0);
    // This matches the text written to item 0 just above.
    combo->setText(QStringLiteral("y"));
    combo->setNoOfRows(3);
    // The eight writes give eight names in the order they were made, with no extra announcement
    // from one write causing another.
    EXPECT_EQ(testsupport::announcedNames(changed),
        (QStringList {
            "ListIndex", "ListCargo", "ListText", "Enabled", "Style", "ForeColor", "Text", "NoOfRows"}));
}

// How long this takes is measured in bench/widgets_bench.cpp; here, that a
// thousand mixed-script items come out whole, sorted and selected.
TEST_F(UnicodeComboTest, AThousandItemsFillSortAndSelectInBothStyles)
{
    // The numbers run down from 999 to 0, so the items go in nearly opposite to their sorted order
    // and the sort has real work to do.
    QStringList texts;
    for (int i = 0; i < 1000; ++i)
        texts.append(QStringLiteral("朋友 %1 صديق 🙂").arg(999 - i));

    // The same combo is used for both styles, and initialising inside the loop is what makes the
    // new style take effect.
    for (const int style : {0, 1}) {
        combo->setStyle(style);
        combo->UserControlInitialize();
        combo->ClearList();
        for (int i = 0; i < texts.size(); ++i)
            combo->setListCargo(combo->AddItem(texts[i]), QString::number(100000 + i));
        combo->Sort();
        combo->setListIndex(0);
        QApplication::processEvents(); // the list lays itself out and paints

        // Stops the test if items were lost, before the first one is read.
        ASSERT_EQ(combo->ListCount(), 1000) << "style " << style;
        // The text with number 0 sorts first, as its digit is the lowest at the point where the
        // texts differ. It was added last, at i = 999, so its cargo is 100000 + 999 = 100999.
        EXPECT_EQ(combo->ListText(0), texts.last());
        EXPECT_EQ(combo->ListCargo(0), QStringLiteral("100999"));
    }
}

} // namespace
