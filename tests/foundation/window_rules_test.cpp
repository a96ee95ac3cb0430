// Which windows the task bar lists, and that nothing of the program stays
// above a message box or the fatal-error dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>

#include "foundation/AppState.h"
#include "foundation/FoundationDialogs.h"
#include "foundation/ModalDialog.h"
#include "foundation/frmError.h"
#include "foundation/frmInternetConnection.h"
#include "foundation/frmMsgAutoClose.h"
#include "foundation/frmProgress.h"
#include "foundation/frmProgressBar.h"
#include "foundation/frmSck.h"
#include "foundation/modMessages.h"
#include "platform/DefaultInstance.h"
#include "platform/WindowSystem.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/TestHome.h"

namespace {

using platform::WindowSystem::isKeptOutOfTaskBar;
using platform::WindowSystem::wantsTopmost;
using testsupport::ModalDriver;

bool onTop(const QWidget *window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

class WindowRulesTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        strAppTitle = QStringLiteral("Ravo Lumora Deru - Vare - Orvanto");
        testsupport::ProgramGlobals::useHome(home);
    }

    void TearDown() override
    {
        frmSck::Unload();
        frmProgress::Unload();
        frmProgressBar::Unload();
        platform::DefaultInstance<frmError>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows a numbered box and runs check on it while it is up.
    void withMessageBox(const QString &text, const std::function<void(QMessageBox *)> &check)
    {
        ModalDriver driver;
        driver.onModal([&](QWidget *window) {
            auto *box = qobject_cast<QMessageBox *>(window);
            ASSERT_NE(box, nullptr);
            check(box);
            box->button(QMessageBox::Ok)->click();
        });
        QString title = strAppTitle;
        funcMessageDisplay(999, 0, title, text);
        EXPECT_EQ(driver.handledCount(), 1);
    }
};

// Only the main window and the modeless progress window have an entry.
TEST_F(WindowRulesTest, OnlyTheProgressWindowOfTheseHasATaskBarEntry)
{
    frmSck::SetMessage(QStringLiteral("Busy"));
    frmSck::instance().show();
    frmProgress::setTitle(QStringLiteral("Progress"));
    frmProgress::instance().show();
    frmProgressBar::setProgressBarCaption(QStringLiteral("Updating"));
    frmProgressBar::instance().Show();
    EXPECT_TRUE(isKeptOutOfTaskBar(&frmSck::instance()));
    EXPECT_TRUE(isKeptOutOfTaskBar(&frmProgress::instance()));
    EXPECT_FALSE(isKeptOutOfTaskBar(&frmProgressBar::instance()));

    // The windows shown modally: the Internet notice, the Done! notice and a message box.
    QStringList kept;
    ModalDriver driver;
    for (const char *name : {"frmInternetConnection", "frmMsgAutoClose"}) {
        driver.onModal(
            [&kept](QWidget *window) {
                if (isKeptOutOfTaskBar(window))
                    kept << window->objectName();
                window->hide();
            },
            QString::fromLatin1(name));
    }
    ShowFormModal(frmInternetConnection::instance());
    ShowFormModal(frmMsgAutoClose::instance());
    EXPECT_EQ(kept, QStringList({"frmInternetConnection", "frmMsgAutoClose"}));
    withMessageBox(QStringLiteral("Done."), [](QMessageBox *box) { EXPECT_TRUE(isKeptOutOfTaskBar(box)); });
}

// The busy window is always on top, but never above a message box or the
// fatal-error dialog; it is on top again once they have closed.
// The collage shows the progress window owned by the collage's window: an
// owned window has no entry of its own.
TEST_F(WindowRulesTest, AnOwnedProgressWindowHasNoTaskBarEntry)
{
    QWidget owner;
    owner.show();
    frmProgressBar::instance().Show(&owner);
    EXPECT_TRUE(isKeptOutOfTaskBar(&frmProgressBar::instance()));
    frmProgressBar::Unload();
}

TEST_F(WindowRulesTest, NoWindowOfTheProgramStaysAboveAMessageBoxOrTheFatalErrorDialog)
{
    frmSck::SetMessage(QStringLiteral("Busy"));
    frmSck &busy = frmSck::instance();
    busy.show();
    frmProgressBar::instance().Show();
    ASSERT_TRUE(onTop(&busy));
    ASSERT_TRUE(onTop(&frmProgressBar::instance()));

    withMessageBox(QStringLiteral("Something to read."), [&](QMessageBox *) {
        EXPECT_FALSE(onTop(&busy));
        EXPECT_FALSE(onTop(&frmProgressBar::instance()));
        EXPECT_TRUE(busy.isVisible()) << "held down, not hidden";
        EXPECT_TRUE(wantsTopmost(&busy));
        // A window that asks to be on top meanwhile waits its turn too.
        busy.SetTopMostWindow();
        EXPECT_FALSE(onTop(&busy));
    });
    EXPECT_TRUE(onTop(&busy));
    EXPECT_TRUE(onTop(&frmProgressBar::instance()));

    bool busyOnTopUnderTheDialog = true;
    ModalDriver driver;
    driver.onModal(
        [&](QWidget *window) {
            busyOnTopUnderTheDialog = onTop(&busy);
            // Hidden, not closed: closing the dialog would end the program.
            window->hide();
        },
        QStringLiteral("frmError"));
    frmError &dialog = platform::DefaultInstance<frmError>::get();
    dialog.setErrMsg(QStringLiteral("record"));
    ShowFormModal(dialog);
    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_FALSE(busyOnTopUnderTheDialog);
    EXPECT_TRUE(isKeptOutOfTaskBar(&dialog));
    EXPECT_TRUE(onTop(&busy));
}

// A busy window that opens while a box is up stays below the box.
TEST_F(WindowRulesTest, ABusyWindowOpenedUnderAMessageBoxStaysBelowItUntilItCloses)
{
    withMessageBox(QStringLiteral("Read me."), [](QMessageBox *) {
        frmSck::SetMessage(QStringLiteral("Busy"));
        frmSck::instance().show();
        EXPECT_FALSE(onTop(&frmSck::instance()));
    });
    EXPECT_TRUE(frmSck::instance().isVisible());
    EXPECT_TRUE(onTop(&frmSck::instance()));
}

// A short message under a long title: the box is as wide as its title needs.
TEST_F(WindowRulesTest, AMessageBoxIsAtLeastAsWideAsItsTitle)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(strAppTitle);
    for (int shown = 0; shown < 2; ++shown) {
        int width = 0;
        withMessageBox(QStringLiteral("OK."), [&](QMessageBox *box) { width = box->width(); });
        EXPECT_GT(width, titleWidth + 100) << "shown " << shown + 1 << " times";
    }
}

// Esc on a dialog takes the road the dialog has for the user leaving it: the
// one its close button takes (QDialog alone would hide it without a close
// event), unless the dialog gives Esc a meaning of its own.
class EscapeDialog : public QDialog {
public:
    enum class OwnEscape { None, Closes, Ignores };
    explicit EscapeDialog(OwnEscape own) : m_own(own) {}
    int closeRoads = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closeRoads;
        QDialog::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape && m_own == OwnEscape::Closes) {
            close();
            return;
        }
        if (event->key() == Qt::Key_Escape && m_own == OwnEscape::Ignores) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    OwnEscape m_own;
};

struct EscapeCase {
    const char *name;
    EscapeDialog::OwnEscape own;
    bool modal;
    int closeRoads;
    bool staysOpen;
};

void PrintTo(const EscapeCase &c, std::ostream *os)
{
    *os << c.name;
}

class EscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeTest, EscTakesTheDialogsCloseRoadOnce)
{
    const EscapeCase &c = GetParam();
    EscapeDialog dialog(c.own);
    int roadsAfterEsc = -1;
    bool openAfterEsc = false;
    const auto pressEsc = [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        roadsAfterEsc = dialog.closeRoads;
        openAfterEsc = dialog.isVisible();
        dialog.close();
    };
    if (c.modal) {
        ModalDriver driver;
        driver.onModal([&](QWidget *) { pressEsc(); });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    } else {
        dialog.show();
        pressEsc();
    }
    EXPECT_EQ(roadsAfterEsc, c.closeRoads);
    EXPECT_EQ(openAfterEsc, c.staysOpen);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EscapeTest,
    ::testing::Values(EscapeCase {"PlainModal", EscapeDialog::OwnEscape::None, true, 1, false},
        EscapeCase {"PlainModeless", EscapeDialog::OwnEscape::None, false, 1, false},
        EscapeCase {"ClosesItselfOnEsc", EscapeDialog::OwnEscape::Closes, true, 1, false},
        EscapeCase {"ClosesItselfOnEscModeless", EscapeDialog::OwnEscape::Closes, false, 1, false},
        EscapeCase {"KeepsEscForItself", EscapeDialog::OwnEscape::Ignores, false, 0, true},
        EscapeCase {"KeepsEscForItselfModal", EscapeDialog::OwnEscape::Ignores, true, 0, true}),
    [](const ::testing::TestParamInfo<EscapeCase> &info) { return std::string(info.param.name); });

// A message box keeps its own Esc rule: its escape button answers.
TEST_F(WindowRulesTest, EscOnAMessageBoxAnswersWithItsEscapeButton)
{
    ModalDriver driver;
    driver.onModal([](QWidget *window) { QTest::keyClick(window, Qt::Key_Escape); });
    QMessageBox box(QMessageBox::Question, strAppTitle, QStringLiteral("Sure?"), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.exec(), QMessageBox::No);
}

} // namespace
