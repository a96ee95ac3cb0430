/*
 * Checks a multi-line text control built around a QPlainTextEdit: how its text reads back, how its
 * placeholder and focus behave, and which keys it passes on. The shared fixture shows the control
 * in an active window beside a second field that can take the focus away. UserControlInitialize
 * has to come first in nearly every test, because before it writes to the text and enabled state
 * are lost. Some settings, such as the hidden border, take effect at the next initialisation.
 */
#include "foundation/ctlUMultilineTxtBox.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "TextBoxKeys.h"
#include "support/ControlProbes.h"

namespace {

// Both widgets are children of host, which deletes them when the fixture is destroyed.
class MultilineTextBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(400, 300);
        box = new ctlUMultilineTxtBox(&host);
        box->setGeometry(10, 10, 300, 120);
        elsewhere = new QLineEdit(&host);
        elsewhere->setGeometry(10, 200, 100, 24);
        host.show();
        host.activateWindow();
        // Focus moves only take real effect in an active window, so the tests wait for it here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    // Asks the box at each call, so a test that initialises again works on the widget the box then
    // has.
    QPlainTextEdit *area() const { return box->textWidget(); }

    QWidget host;
    ctlUMultilineTxtBox *box = nullptr;
    QLineEdit *elsewhere = nullptr;
};

TEST_F(MultilineTextBoxTest, BeforeInitialisingReadsEmptyAndDisabled)
{
    EXPECT_EQ(box->Text(), QString());
    // There is no text area to hold the value yet, so it is dropped, not kept for later.
    box->setText(QStringLiteral("lost"));
    EXPECT_EQ(box->Text(), QString());
    EXPECT_FALSE(box->Enabled());
    box->setEnabled(true);
    EXPECT_FALSE(box->Enabled());
}

// The name becomes the test's suffix, written goes into setText and read is what Text must return.
struct MarkupCase {
    const char *name;
    const char16_t *written;
    const char16_t *read;
};

class MultilineTextBoxMarkup : public MultilineTextBoxTest,
                               public ::testing::WithParamInterface<MarkupCase> { };

TEST_P(MultilineTextBoxMarkup, TextReadsBackInMarkupForm)
{
    box->UserControlInitialize();
    const QString written = QString::fromUtf16(GetParam().written);
    box->setText(written);
    // Raw text keeps a no-break space, which toPlainText would turn into an ordinary one. It
    // separates lines with the paragraph separator, so that is changed back to a newline before
    // comparing.
    EXPECT_EQ(area()->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n'), written)
        << "the box shows the text as written, never as markup";
    EXPECT_EQ(box->Text(), QString::fromUtf16(GetParam().read));
}

// Ampersands, angle brackets and no-break spaces come back as entities, while both kinds of quote
// and non-Latin letters come back unchanged.
INSTANTIATE_TEST_SUITE_P(Texts, MultilineTextBoxMarkup,
    ::testing::Values(MarkupCase {"Plain", u"Our trip to Kyoto\n京都 2012", u"Our trip to Kyoto\n京都 2012"},
        MarkupCase {"Ampersand", u"Tom & Jerry", u"Tom &amp; Jerry"},
        MarkupCase {"Tags", u"<b>bold</b>", u"&lt;b&gt;bold&lt;/b&gt;"},
        MarkupCase {"Quotes", u"\"quoted\" 'text'", u"\"quoted\" 'text'"},
        MarkupCase {"NoBreakSpace", u"a\u00A0b", u"a&nbsp;b"},
        MarkupCase {"Arabic", u"صور العائلة", u"صور العائلة"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MultilineTextBoxTest, PlaceholderShownUntilFocusedAndRestoredWhenLeftEmpty)
{
    // Set before initialising, so the placeholder is there from the start.
    box->setAutoDisplayText(QStringLiteral("Header text"));
    box->UserControlInitialize();
    EXPECT_EQ(box->Text(), QStringLiteral("Header text"));
    area()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box->Text(), QString());
    // Two spaces count as left empty, so the placeholder returns when the focus goes.
    QTest::keyClicks(area(), QStringLiteral("  "));
    elsewhere->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box->Text(), QStringLiteral("Header text"));

    area()->setFocus(Qt::TabFocusReason);
    // Real text survives losing the focus, and the placeholder stays away.
    QTest::keyClicks(area(), QStringLiteral("Mine"));
    elsewhere->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box->Text(), QStringLiteral("Mine"));
}

TEST_F(MultilineTextBoxTest, SelectOnFocusSelectsTheWholeText)
{
    box->setSelectOnFocus(true);
    box->UserControlInitialize();
    box->setText(QStringLiteral("line one\nline two"));
    area()->setFocus(Qt::OtherFocusReason);
    // A text cursor reports line breaks as U+2029, not as a newline.
    EXPECT_EQ(area()->textCursor().selectedText(), QStringLiteral("line one\u2029line two"));
}

class MultilineTextBoxKeys : public MultilineTextBoxTest,
                             public ::testing::WithParamInterface<TextBoxKeyCase> { };

TEST_P(MultilineTextBoxKeys, HostHearsTheRealKeyAndTheBrowserKeysStop)
{
    box->UserControlInitialize();
    expectKeyRoute(box, area(), host, GetParam());
}

// Letter cases carry the capital letter's character code even with Ctrl held, so Ctrl+K is 75 and
// Ctrl+L is 76. Ctrl+M, Ctrl+F and F6 carry false, as the contrast to the keys that are stopped.
INSTANTIATE_TEST_SUITE_P(Keys, MultilineTextBoxKeys,
    ::testing::Values(TextBoxKeyCase {"F5", Qt::Key_F5, Qt::NoModifier, 116, true},
        TextBoxKeyCase {"CtrlK", Qt::Key_K, Qt::ControlModifier, 75, true},
        TextBoxKeyCase {"CtrlL", Qt::Key_L, Qt::ControlModifier, 76, true},
        TextBoxKeyCase {"CtrlN", Qt::Key_N, Qt::ControlModifier, 78, true},
        TextBoxKeyCase {"CtrlO", Qt::Key_O, Qt::ControlModifier, 79, true},
        TextBoxKeyCase {"CtrlM", Qt::Key_M, Qt::ControlModifier, 77, false},
        TextBoxKeyCase {"CtrlF", Qt::Key_F, Qt::ControlModifier, 70, false},
        TextBoxKeyCase {"F6", Qt::Key_F6, Qt::NoModifier, 117, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MultilineTextBoxTest, BackspaceEditsAndTabLeavesTheBox)
{
    box->UserControlInitialize();
    box->setText(QStringLiteral("abc"));
    area()->setFocus();
    // With the cursor at the start, Backspace would have nothing to delete.
    area()->moveCursor(QTextCursor::End);
    QTest::keyClick(area(), Qt::Key_Backspace);
    EXPECT_EQ(box->Text(), QStringLiteral("ab"));
    // A box that kept Tab for itself would now hold a tab character after "ab".
    QTest::keyClick(area(), Qt::Key_Tab);
    EXPECT_EQ(box->Text(), QStringLiteral("ab"));
}

TEST_F(MultilineTextBoxTest, EnabledHideBorderAndNoContextMenu)
{
    box->UserControlInitialize();
    EXPECT_EQ(area()->frameShape(), QFrame::StyledPanel);
    box->setEnabled(false);
    EXPECT_FALSE(box->Enabled());
    box->setEnabled(true);
    EXPECT_TRUE(box->Enabled());
    box->setHideBorder(true);
    // The border is still drawn, because the new setting waits for the next UserControlInitialize.
    EXPECT_EQ(area()->frameShape(), QFrame::StyledPanel);
    box->UserControlInitialize();
    EXPECT_EQ(area()->frameShape(), QFrame::NoFrame);

    // The viewport is the child that receives mouse events in a scroll area, so the menu is tried
    // there.
    EXPECT_FALSE(testsupport::contextMenuOpens(area()->viewport()));
}

TEST_F(MultilineTextBoxTest, SetSuperfocusSelectsTheWholeText100msLater)
{
    box->UserControlInitialize();
    box->setText(QStringLiteral("Footer"));
    // Focus starts in the other field, so the area can only gain it through SetSuperfocus.
    elsewhere->setFocus();
    box->SetSuperfocus();
    EXPECT_FALSE(area()->hasFocus());
    // Polls for up to a second, so the test passes as soon as the delayed focus arrives.
    QTRY_VERIFY_WITH_TIMEOUT(area()->hasFocus(), 1000);
    EXPECT_EQ(area()->textCursor().selectedText(), QStringLiteral("Footer"));
}

TEST_F(MultilineTextBoxTest, PropertyWritesAreAnnouncedByName)
{
    box->UserControlInitialize();
    // The spy is attached after initialising, so announcements made during that step are not
    // counted.
    QSignalSpy changed(box, &ctlUMultilineTxtBox::PropertyChanged);
    box->setAutoDisplayText(QString());
    box->setText(QString());
    box->setEnabled(true);
    box->setSelectOnFocus(false);
    // False is already the value here, which shows that a write is announced even when it changes
    // nothing.
    box->setHideBorder(false);
    EXPECT_EQ(testsupport::announcedNames(changed),
        (QStringList {"AutoDisplayText", "Text", "Enabled", "SelectOnFocus", "HideBorder"}));
}

} // namespace
