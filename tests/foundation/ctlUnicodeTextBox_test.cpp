/*
 * Drives a ctlUnicodeTextBox through its public setters and through real key, mouse and clipboard
 * events, then compares what the box reports with what its inner Qt editor holds. The fixture
 * builds a fresh window for each test with the box and a second field, so that focus can move in
 * and out. The box has no editor until UserControlInitialize() runs, so most tests set some
 * properties, initialise, and only then type or look inside. Which properties are set before and
 * which after that call is often the very thing tested, because some take effect only at
 * initialisation. Two parameterised suites repeat one scenario over tables of length limits and
 * keys.
 */
#include "foundation/ctlUnicodeTextBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

#include "TextBoxKeys.h"
#include "support/ControlProbes.h"

namespace {

// Shared so that the text given to setAutoDisplayText() and the text later expected from Text()
// are the same string.
const QString placeholder = QStringLiteral("Enter a Album Name");

// Types text in any script, one key event per character, as a keyboard or an
// input method delivers it.
void typeText(QWidget *widget, const QString &text)
{
    // Walks UTF-16 units, so a character outside the basic plane would arrive as two events. The
    // callers pass only characters that fit in one unit, such as É and €.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The host owns both child widgets through Qt parenting, so the raw pointers need no delete. The
// box is left uninitialised on purpose; each test calls UserControlInitialize() when its own
// scenario needs it.
class UnicodeTextBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(400, 300);
        box = new ctlUnicodeTextBox(&host);
        box->setGeometry(10, 10, 250, 60);
        elsewhere = new QLineEdit(&host);
        elsewhere->setGeometry(10, 200, 100, 24);
        host.show();
        host.activateWindow();
        // Focus events and hasFocus() depend on the window being active. Without this wait the
        // focus tests would race with the window system; a failed assertion here skips the test
        // body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    // Asks the box again on each call instead of keeping a pointer, because initialising again can
    // change the editor. Gives null before initialisation and in share-text mode, where area() is
    // the one that answers.
    QLineEdit *line() const { return qobject_cast<QLineEdit *>(box->textWidget()); }
    QPlainTextEdit *area() const { return qobject_cast<QPlainTextEdit *>(box->textWidget()); }
    // The tab reason makes QLineEdit select its own text, so tests about selection call setFocus()
    // with another reason instead. Needs an initialised box, as textWidget() is null before that.
    void focusBox() { box->textWidget()->setFocus(Qt::TabFocusReason); }
    void leaveBox() { elsewhere->setFocus(Qt::TabFocusReason); }

    QWidget host;
    ctlUnicodeTextBox *box = nullptr;
    QLineEdit *elsewhere = nullptr;
};

// Text and Enabled live in the editor, so writes to them are dropped while there is none.
// AutoCompleteList is kept by the box itself and reads back at once.
TEST_F(UnicodeTextBoxTest, BeforeInitialisingReadsEmptyAndDisabledAndIgnoresWrites)
{
    EXPECT_EQ(box->textWidget(), nullptr);
    EXPECT_EQ(box->Text(), QString());
    box->setText(QStringLiteral("lost"));
    EXPECT_EQ(box->Text(), QString());
    EXPECT_FALSE(box->Enabled());
    box->setEnabled(true);
    EXPECT_FALSE(box->Enabled());
    box->setAutoCompleteList(QStringLiteral("one,two"));
    EXPECT_EQ(box->AutoCompleteList(), QStringLiteral("one,two"));
    box->SetSuperfocus();
    QTest::qWait(150); // the focus step finds nothing to focus and ends quietly
    EXPECT_EQ(box->textWidget(), nullptr);
}

TEST_F(UnicodeTextBoxTest, TextRoundTripsInEveryScriptAsPlainText)
{
    box->UserControlInitialize();
    ASSERT_NE(line(), nullptr);
    // The samples cover Chinese, right-to-left Arabic, an emoji stored as a surrogate pair, and
    // markup that must come back literally rather than be rendered.
    for (const QString &text : {QStringLiteral("相册 2012"), QStringLiteral("ألبوم الصور"),
             QStringLiteral("Party \U0001F389"), QStringLiteral("<b>Tom & Jerry</b>")}) {
        box->setText(text);
        EXPECT_EQ(box->Text(), text);
        EXPECT_EQ(line()->text(), text);
    }
    EXPECT_EQ(line()->font().family(), QStringLiteral("Carlito"));
    EXPECT_EQ(line()->palette().color(QPalette::Text), QColor(Qt::black));
}

// The placeholder is real content, not a Qt hint: Text() returns it. A host that reads the box
// must therefore compare with the placeholder to know that nothing was entered.
TEST_F(UnicodeTextBoxTest, PlaceholderIsTheTextWhileTheBoxIsEmpty)
{
    box->setAutoDisplayText(placeholder);
    box->UserControlInitialize();
    EXPECT_EQ(box->Text(), placeholder);

    focusBox();
    EXPECT_EQ(box->Text(), QString()) << "focusing the placeholder empties the box";
    leaveBox();
    EXPECT_EQ(box->Text(), placeholder);

    // Focus removes the placeholder first, so the line holds just three spaces when the box is
    // left, and the placeholder replaces them.
    focusBox();
    QTest::keyClicks(line(), QStringLiteral("   "));
    leaveBox();
    EXPECT_EQ(box->Text(), placeholder) << "blanks only count as empty";

    focusBox();
    typeText(line(), QStringLiteral("Été 2012"));
    leaveBox();
    EXPECT_EQ(box->Text(), QStringLiteral("Été 2012"));
}

// Only initialisation writes the placeholder into the box. Set later, it is merely remembered, but
// once the host writes the same text, focusing still recognises it and clears it.
TEST_F(UnicodeTextBoxTest, PlaceholderSetAfterInitialisingIsWrittenByTheHost)
{
    box->UserControlInitialize();
    box->setAutoDisplayText(placeholder);
    EXPECT_EQ(box->Text(), QString());
    box->setText(placeholder);
    focusBox();
    EXPECT_EQ(box->Text(), QString());
}

TEST_F(UnicodeTextBoxTest, SelectOnFocusSelectsTypedTextButNotThePlaceholder)
{
    box->setAutoDisplayText(placeholder);
    box->setSelectOnFocus(true);
    box->UserControlInitialize();

    // This reason does not trigger QLineEdit's own select-all, so a selection seen after it comes
    // from the box. Here the placeholder is cleared and nothing remains to select.
    box->textWidget()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(box->Text(), QString());
    EXPECT_FALSE(line()->hasSelectedText());

    box->setText(QStringLiteral("Holiday"));
    // Placing the cursor drops any selection, so the one found after refocusing must be new.
    line()->setCursorPosition(2);
    leaveBox();
    box->textWidget()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(line()->selectedText(), QStringLiteral("Holiday"));

    box->setSelectOnFocus(false);
    // Clears the selection left by the previous step, which could otherwise be mistaken for one
    // made with the option off.
    line()->setCursorPosition(2);
    leaveBox();
    box->textWidget()->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(line()->hasSelectedText());
}

TEST_F(UnicodeTextBoxTest, SelectOnFocusHoldsWhenAClickGivesTheFocus)
{
    box->setSelectOnFocus(true);
    box->UserControlInitialize();
    box->setText(QStringLiteral("Holiday"));
    QTest::mouseClick(line(), Qt::LeftButton, {}, QPoint(5, line()->height() / 2));
    // Pressing the mouse also places the cursor, which would undo a selection made as focus
    // arrives. Polling accepts one that is made after the click has been handled.
    QTRY_COMPARE(line()->selectedText(), QStringLiteral("Holiday"));
}

// With an empty AutoDisplayText there is nothing to show instead of blanks, yet text made only of
// blanks is still removed on focus.
TEST_F(UnicodeTextBoxTest, WithoutPlaceholderFocusingBlanksEmptiesTheBox)
{
    box->UserControlInitialize();
    box->setText(QStringLiteral("   "));
    focusBox();
    EXPECT_EQ(box->Text(), QString());
}

TEST_F(UnicodeTextBoxTest, ShareTextGivesAMultiLineAreaOnceAndResets)
{
    box->setShareText(true);
    box->setAutoDisplayText(QStringLiteral("Say something"));
    box->UserControlInitialize();
    ASSERT_NE(area(), nullptr);
    // Initialising consumes the flag: it chose the multi-line editor and already reads false,
    // which is why the second initialisation below gives a single line.
    EXPECT_FALSE(box->ShareText());
    EXPECT_EQ(box->Text(), QStringLiteral("Say something"));
    box->setText(QStringLiteral("line one\nسطر ٢"));
    EXPECT_EQ(box->Text(), QStringLiteral("line one\nسطر ٢"));

    box->UserControlInitialize();
    EXPECT_NE(line(), nullptr) << "share-text mode lasts one initialisation";
}

// One row of the limit table: the editor kind and whether setMaxLength() comes before or after
// initialisation. The name becomes the test's suffix, so it must hold only letters and digits.
struct MaxLengthCase {
    const char *name;
    bool shareText;
    bool beforeInitialising;
};

class UnicodeTextBoxMaxLength : public UnicodeTextBoxTest,
                                public ::testing::WithParamInterface<MaxLengthCase> { };

// The limit of 5 must behave alike for both editor kinds and both orders of calls. It binds what
// the user enters, not what the program writes with setText().
TEST_P(UnicodeTextBoxMaxLength, LimitsWhatTheUserTypesAndPastes)
{
    const MaxLengthCase &c = GetParam();
    box->setShareText(c.shareText);
    if (c.beforeInitialising)
        box->setMaxLength(5);
    box->UserControlInitialize();
    if (!c.beforeInitialising)
        box->setMaxLength(5);
    EXPECT_EQ(box->MaxLength(), 5);

    // Held as a plain QWidget so the same key events serve either editor. Fetched after
    // initialising, since there is no editor earlier.
    QWidget *editor = box->textWidget();
    editor->setFocus();
    typeText(editor, QStringLiteral("ab€"));
    QTest::keyClicks(editor, QStringLiteral("defgh"));
    // Three characters are in, so only two of the next five fit: d and e are kept, f, g and h are
    // dropped.
    EXPECT_EQ(box->Text(), QStringLiteral("ab€de"));

    // Two deletions leave ab€, which makes room for two characters. Home then puts the cursor in
    // front, so a paste that appended or cut the old text instead would show.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Home);
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("XYab€")) << "a paste is cut to what fits, where it lands";

    // Moves to position 2 and selects two characters, the "ab" in XYab€. Replacing them leaves
    // three others, so two of the four pasted characters fit and 12 goes in.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Right);
    QTest::keyClick(editor, Qt::Key_Right);
    QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::clipboard()->setText(QStringLiteral("1234"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("XY12€")) << "a paste over a selection keeps its beginning";

    // At 41 characters this is far beyond the limit and still has to come back whole.
    box->setText(QStringLiteral("a text the program wrote, longer than five"));
    EXPECT_EQ(box->Text(), QStringLiteral("a text the program wrote, longer than five"));
}

INSTANTIATE_TEST_SUITE_P(Modes, UnicodeTextBoxMaxLength,
    ::testing::Values(MaxLengthCase {"InputAfterInitialising", false, false},
        MaxLengthCase {"InputBeforeInitialising", false, true},
        MaxLengthCase {"ShareTextAfterInitialising", true, false},
        MaxLengthCase {"ShareTextBeforeInitialising", true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UnicodeTextBoxTest, WithoutMaxLengthTheBoxTakesLongTexts)
{
    box->UserControlInitialize();
    // Zero means no limit, not a box that takes nothing; the 300 typed characters all stay.
    EXPECT_EQ(box->MaxLength(), 0);
    const QString typed(300, u'x');
    line()->setFocus();
    QTest::keyClicks(line(), typed);
    EXPECT_EQ(box->Text(), typed);
}

class UnicodeTextBoxKeys : public UnicodeTextBoxTest,
                           public ::testing::WithParamInterface<TextBoxKeyCase> { };

TEST_P(UnicodeTextBoxKeys, HostHearsTheRealKeyAndTheBrowserKeysStop)
{
    box->UserControlInitialize();
    expectKeyRoute(box, line(), host, GetParam());
}

// The last field differs between F5 and F6 and between Ctrl+K and the other Ctrl letters, so both
// outcomes are covered for function keys and for Ctrl combinations.
INSTANTIATE_TEST_SUITE_P(Keys, UnicodeTextBoxKeys,
    ::testing::Values(TextBoxKeyCase {"F5", Qt::Key_F5, Qt::NoModifier, 116, true},
        TextBoxKeyCase {"CtrlM", Qt::Key_M, Qt::ControlModifier, 77, true},
        TextBoxKeyCase {"CtrlN", Qt::Key_N, Qt::ControlModifier, 78, true},
        TextBoxKeyCase {"CtrlO", Qt::Key_O, Qt::ControlModifier, 79, true},
        TextBoxKeyCase {"CtrlL", Qt::Key_L, Qt::ControlModifier, 76, true},
        TextBoxKeyCase {"CtrlK", Qt::Key_K, Qt::ControlModifier, 75, false},
        TextBoxKeyCase {"F6", Qt::Key_F6, Qt::NoModifier, 117, false},
        TextBoxKeyCase {"Enter", Qt::Key_Return, Qt::NoModifier, 13, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UnicodeTextBoxTest, BackspaceEditsTheText)
{
    box->UserControlInitialize();
    box->setText(QStringLiteral("abc"));
    line()->setFocus();
    // Puts the cursor behind the c without selecting, so Backspace removes that one letter and not
    // the whole text.
    line()->end(false);
    QSignalSpy down(box, &ctlUnicodeTextBox::KeyDown);
    QTest::keyClick(line(), Qt::Key_Backspace);
    EXPECT_EQ(box->Text(), QStringLiteral("ab"));
    // The key must both edit the text and be announced exactly once, with 8 as the signal's first
    // argument. The count is asserted first because at(0) needs an entry.
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 8);
}

TEST_F(UnicodeTextBoxTest, EnabledFollowsWritesOnceInitialised)
{
    box->UserControlInitialize();
    EXPECT_TRUE(box->Enabled());
    box->setEnabled(false);
    EXPECT_FALSE(box->Enabled());
    EXPECT_FALSE(line()->isEnabled());
    box->setEnabled(true);
    EXPECT_TRUE(box->Enabled());
}

// These two properties are only stored when written. The first editor keeps its frame and has no
// completer until a second initialisation applies both.
TEST_F(UnicodeTextBoxTest, HideBorderAndAutoCompleteTakeEffectAtInitialisation)
{
    box->UserControlInitialize();
    box->setHideBorder(true);
    box->setAutoComplete(true);
    EXPECT_TRUE(line()->hasFrame());
    EXPECT_EQ(line()->completer(), nullptr);
    box->UserControlInitialize();
    EXPECT_FALSE(line()->hasFrame());
    ASSERT_NE(line()->completer(), nullptr);
    // The editor takes nine tenths of the box height in integer arithmetic: 60 * 9 / 10 gives 54.
    EXPECT_EQ(line()->height(), box->height() * 9 / 10);
}

TEST_F(UnicodeTextBoxTest, AutoCompleteListFeedsTheSuggestionsUnlessEmpty)
{
    box->setAutoComplete(true);
    box->UserControlInitialize();
    auto *suggestions = qobject_cast<QStringListModel *>(line()->completer()->model());
    ASSERT_NE(suggestions, nullptr);
    box->setAutoCompleteList(QStringLiteral("Paris, 北京,القاهرة"));
    // The list is split at commas and the blank after a comma is dropped, so the second entry has
    // no leading space.
    EXPECT_EQ(suggestions->stringList(), (QStringList {"Paris", "北京", "القاهرة"}));
    box->setAutoCompleteList(QString());
    EXPECT_EQ(suggestions->stringList().size(), 3) << "an empty list changes nothing";
    // After an empty write the property and the suggestions differ: the property reads empty while
    // the three earlier entries are still offered.
    EXPECT_EQ(box->AutoCompleteList(), QString());
}

TEST_F(UnicodeTextBoxTest, SetSuperfocusSelectsTheWholeText100msLater)
{
    box->UserControlInitialize();
    box->setText(QStringLiteral("Holiday"));
    leaveBox();
    // Called twice to show that a repeated request does no harm. Focus has not moved right after
    // the calls, as the step is deferred.
    box->SetSuperfocus();
    box->SetSuperfocus();
    EXPECT_FALSE(line()->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(line()->hasFocus(), 1000);
    // Read as soon as focus is seen, so the selection has to arrive together with the focus.
    EXPECT_EQ(line()->selectedText(), QStringLiteral("Holiday"));
}

TEST_F(UnicodeTextBoxTest, NoContextMenu)
{
    box->UserControlInitialize();
    box->setText(QStringLiteral("text"));
    EXPECT_FALSE(testsupport::contextMenuOpens(line()));
}

TEST_F(UnicodeTextBoxTest, PropertyWritesAreAnnouncedByNameExceptShareText)
{
    box->UserControlInitialize();
    // The spy starts after initialisation, so only the writes below are recorded.
    QSignalSpy changed(box, &ctlUnicodeTextBox::PropertyChanged);
    box->setAutoDisplayText(QString());
    box->setText(QString());
    box->setEnabled(true);
    box->setMaxLength(10);
    box->setShareText(true);
    box->setSelectOnFocus(true);
    box->setAutoCompleteList(QString());
    box->setHideBorder(false);
    box->setAutoComplete(false);
    // Nine writes give eight names, in the order written, because ShareText stays silent. Writing
    // a value that is already set, such as Enabled here, is announced as well.
    EXPECT_EQ(testsupport::announcedNames(changed),
        (QStringList {"AutoDisplayText", "Text", "Enabled", "MaxLength", "SelectOnFocus", "AutoCompleteList",
            "HideBorder", "AutoComplete"}));
}

} // namespace
