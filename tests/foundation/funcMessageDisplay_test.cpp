// The numbered message box: the catalogue, the style passed through, the
// title by reference, the modal-dialog record around the box, and number 1000.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>

#include "foundation/AppState.h"
#include "foundation/frmMsgAutoClose.h"
#include "foundation/modMessages.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"

namespace {

using testsupport::ModalDriver;

// A copy of what the box showed, because the box is gone once funcMessageDisplay returns. The
// defaults for box, format, flagDuring and countDuring differ from what the tests expect of an
// answered box, so a callback that never ran is noticed.
struct Seen {
    bool box = false;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::TextFormat format = Qt::AutoText;
    bool flagDuring = false;
    int countDuring = 0;
};

// Records the next modal window and, when it is a message box, presses the
// button showing `press`.
void answerNextBox(ModalDriver &driver, Seen &seen, const QString &press)
{
    // The callback runs later, inside the modal loop. It holds seen by reference, so the caller's
    // Seen must outlive the call that opens the box, while press is copied because the argument
    // may be a temporary.
    driver.onModal([&seen, press](QWidget *window) {
        seen.flagDuring = blnModalDialog;
        seen.countDuring = intModalDialogCount;
        // The modal record is stored before this check, so it is also available for a window that
        // is no message box. Such a window is left unanswered and has to close by itself.
        auto *box = qobject_cast<QMessageBox *>(window);
        if (!box)
            return;
        seen.box = true;
        seen.text = box->text();
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        const auto buttons = box->buttons();
        // Button texts may carry a mnemonic mark, so "&Yes" is stored as "Yes" and compares equal
        // on styles with and without mnemonics.
        for (QAbstractButton *button : buttons)
            seen.buttons << button->text().remove(QLatin1Char('&'));
        // The click comes last because it ends the box, and everything above still reads from it.
        ModalDriver::click(ModalDriver::findButton(box, press));
    });
}

class MessageDisplayTest : public ::testing::Test {
protected:
    testsupport::ProgramGlobals globals;
};

// text is what the caller passes in and expectedMessage what the box must show. They differ where
// a catalogue number ignores the caller's text.
struct CatalogueCase {
    const char *name;
    qint16 msgNo;
    qint16 buttons;
    const char *text;
    const char *expectedMessage;
    QMessageBox::Icon icon;
    QStringList expectedButtons;
    const char *press;
    qint16 answer;
};

// Stands in for expectedMessage in the row for 602, which leaves that field empty. A change to the
// catalogue text has to be repeated here word for word.
const QString k602 = QStringLiteral("Unable to proceed. This could be due to reasons like no Facebook "
                                    "access, Privacy settings, no Photos in an "
                                    "Album, no Internet connection, or you are running Ravo on another "
                                    "computer. Please verify the reason, log "
                                    "out if needed, and try again.");

class Catalogue : public MessageDisplayTest, public ::testing::WithParamInterface<CatalogueCase> { };

TEST_P(Catalogue, ShowsTheTextWithTheCallersStyleAndReturnsThePressedButton)
{
    const CatalogueCase &c = GetParam();
    ModalDriver driver;
    Seen seen;
    answerNextBox(driver, seen, QString::fromLatin1(c.press));
    // The title is passed by reference, so it has to be a variable. A title that is not empty must
    // come back unchanged, which is checked after the call.
    QString title = QStringLiteral("Ravo Lumora Orvanto");

    const qint16 answer = funcMessageDisplay(c.msgNo, c.buttons, title, QString::fromUtf8(c.text));

    ASSERT_TRUE(seen.box);
    EXPECT_EQ(seen.text, c.msgNo == 602 ? k602 : QString::fromUtf8(c.expectedMessage));
    EXPECT_EQ(seen.title, "Ravo Lumora Orvanto");
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.buttons, c.expectedButtons);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(title, "Ravo Lumora Orvanto");
    // Raised around the box when nothing held it, and lowered afterwards.
    EXPECT_TRUE(seen.flagDuring);
    EXPECT_EQ(seen.countDuring, 1);
    EXPECT_FALSE(blnModalDialog);
    EXPECT_EQ(intModalDialogCount, 0);
}

const QStringList kOk {"OK"};
const QStringList kYesNo {"Yes", "No"};

// The buttons number is a sum of Windows message box flags: 36 is 32 for the question icon plus 4
// for Yes and No, while 4 alone gives the same buttons with no icon. Only number 999 shows the
// caller's text. A number without an entry, such as 0, -3 or 5000, still opens a box, with empty
// text, and still returns the pressed button.
INSTANTIATE_TEST_SUITE_P(MessageDisplay, Catalogue,
    ::testing::Values(CatalogueCase {"InvalidFileFormat", 114, 64, "", "Invalid File format.",
                          QMessageBox::Information, kOk, "OK", IDOK},
        CatalogueCase {"AuthorizationFailed", 570, 16, "", "Authorization failed.", QMessageBox::Critical,
            kOk, "OK", IDOK},
        CatalogueCase {"UnableToProceed", 602, 64, "", "", QMessageBox::Information, kOk, "OK", IDOK},
        CatalogueCase {"CannotReachPrintService", 603, 64, "", "Cannot communicate with Orvanto.",
            QMessageBox::Information, kOk, "OK", IDOK},
        CatalogueCase {"CustomTextAnsweredNo", 999, 36,
            "Un-checking this option may not update your Friends/Pages. It is recommended to keep this "
            "on.\nAre "
            "you sure?",
            "Un-checking this option may not update your Friends/Pages. It is recommended to keep this "
            "on.\nAre "
            "you sure?",
            QMessageBox::Question, kYesNo, "No", IDNO},
        CatalogueCase {"CustomTextAnsweredYes", 999, 36, "Go on?", "Go on?", QMessageBox::Question, kYesNo,
            "Yes", IDYES},
        CatalogueCase {"CustomTextEmpty", 999, 0, "", "", QMessageBox::NoIcon, kOk, "OK", IDOK},
        CatalogueCase {"CustomTextIsNeverMarkup", 999, 0, "<b>Album & Co</b>", "<b>Album & Co</b>",
            QMessageBox::NoIcon, kOk, "OK", IDOK},
        CatalogueCase {"TextIgnoredForCatalogueNumbers", 114, 64, "something else", "Invalid File format.",
            QMessageBox::Information, kOk, "OK", IDOK},
        CatalogueCase {"UnknownZero", 0, 36, "ignored", "", QMessageBox::Question, kYesNo, "Yes", IDYES},
        CatalogueCase {"UnknownNegative", -3, 64, "", "", QMessageBox::Information, kOk, "OK", IDOK},
        CatalogueCase {"Unknown5000", 5000, 4, "", "", QMessageBox::NoIcon, kYesNo, "No", IDNO},
        CatalogueCase {"OkCancelAnsweredCancel", 114, 1, "", "Invalid File format.", QMessageBox::NoIcon,
            QStringList {"OK", "Cancel"}, "Cancel", IDCANCEL}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MessageDisplayTest, AnEmptyTitleBecomesRavoInTheCallersVariable)
{
    ModalDriver driver;
    Seen seen;
    answerNextBox(driver, seen, QStringLiteral("OK"));
    QString title;
    // The text argument is left out and takes its default. The title is replaced in the caller's
    // variable as well as in the box.
    funcMessageDisplay(603, 64, title);
    EXPECT_EQ(seen.title, "Ravo");
    EXPECT_EQ(title, "Ravo");
}

TEST_F(MessageDisplayTest, OverAnotherModalWindowTheRecordIsLeftAlone)
{
    // Imitates a modal window that is already open. The count must then stay at 1 both during and
    // after the box: raising it would give 2, and lowering it afterwards would clear a record that
    // the outer window still holds.
    blnModalDialog = true;
    intModalDialogCount = 1;
    ModalDriver driver;
    Seen seen;
    answerNextBox(driver, seen, QStringLiteral("OK"));
    QString title = QStringLiteral("Ravo Lumora Orvanto");
    funcMessageDisplay(114, 64, title);
    EXPECT_TRUE(seen.flagDuring);
    EXPECT_EQ(seen.countDuring, 1);
    EXPECT_TRUE(blnModalDialog);
    EXPECT_EQ(intModalDialogCount, 1);
}

TEST_F(MessageDisplayTest, Number1000ShowsTheDoneNoticeUntilItClosesItselfAndReturnsZero)
{
    ModalDriver driver;
    Seen seen;
    // "OK" is never pressed here: the notice is no QMessageBox, so the callback only stores the
    // flag and the count and then returns.
    answerNextBox(driver, seen, QStringLiteral("OK"));
    QString title = QStringLiteral("Ravo Lumora Orvanto");
    QElapsedTimer clock;
    clock.start();

    const qint16 answer = funcMessageDisplay(1000, 64, title, QStringLiteral("ignored"));

    const qint64 waited = clock.elapsed();
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(seen.box);
    // Exactly one modal window may have appeared, and it must be the notice.
    EXPECT_EQ(driver.seen(), QStringList {"frmMsgAutoClose"});
    // The lower bound shows that the call waits for the notice instead of returning at once. The
    // upper bound shows that the notice goes away without a click.
    EXPECT_GE(waited, 950);
    EXPECT_LT(waited, 2500);
    EXPECT_TRUE(seen.flagDuring);
    EXPECT_FALSE(blnModalDialog);
    EXPECT_FALSE(frmMsgAutoClose::isLoaded());
}

} // namespace
