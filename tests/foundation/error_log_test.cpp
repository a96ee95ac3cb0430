/*
 * Checks how a fatal error is recorded: the text of the record, the daily file it is appended to,
 * the message when it cannot be written, and the frmError window that ends the program.
 * LogFatalError takes the time, the machine facts and its windows from an ErrorLogHost, which the
 * fixture replaces with a fixed one so that records can be compared byte for byte. The data path,
 * the default locale and the host are global, so they are set before a test and reset after it.
 * Closing frmError is tested in a child process, because there success means that the process
 * exits.
 */
#include "foundation/AppState.h"
#include "foundation/ErrorLog.h"
#include "foundation/ModalDialog.h"
#include "foundation/frmError.h"
#include "platform/DefaultInstance.h"
#include "platform/Twips.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/TestHome.h"

#include <cctype>
#include <cstdio>
#include <string>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A fixed clock and machine; the windows are recorded instead of shown unless
// a test asks for the real message box.
class FixedHost : public ErrorLogHost {
public:
    // Day, month, minute and second are single digits, so wrong zero padding would show: the file
    // name has 5-3-2026, the time 2:07:09 PM.
    QDateTime now {QDate(2026, 3, 5), QTime(14, 7, 9)};
    // The record shows these as Ravo 1.0, system version 6.1 build 7601, Intel Pentium, 2.00 GB in
    // total and 512 MB available.
    ErrorLogFacts facts {1, 0, OsVersion {6, 1, 7601}, 586, 2147483647.0, 536870912.0};
    bool realMessageBox = false;
    QStringList dialogs;
    QStringList failures;

    QDateTime currentDateTime() const override { return now; }
    ErrorLogFacts systemFacts() const override { return facts; }
    // Only stores the record, so LogFatalError returns to the test without waiting for a window.
    void showFatalErrorDialog(const QString &record) override { dialogs << record; }
    // The message is stored first and then, on request, passed to the base class, whose message
    // box blocks until it is closed.
    void showLogFailure(const QString &message) override
    {
        failures << message;
        if (realMessageBox)
            ErrorLogHost::showLogFailure(message);
    }
};

class ErrorLogTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        strDataPath = home.dataRoot();
        strAppTitle = QStringLiteral("Ravo Lumora Deru - Vare - Orvanto");
        // Dates and decimal separators follow the default locale; fixing it keeps the expected
        // text the same on every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The earlier host is kept so that TearDown can put it back before this fixture's host is
        // destroyed; otherwise the global pointer would dangle.
        previous = setErrorLogHost(&host);
    }
    void TearDown() override
    {
        setErrorLogHost(previous);
        QLocale::setDefault(QLocale::system());
        strDataPath.clear();
    }

    // A file that cannot be opened gives an empty array, so a missing log fails the test's
    // comparison and needs no separate check.
    QByteArray logBytes(const QString &name) const
    {
        QFile file(strDataPath + "log/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    FixedHost host;
    ErrorLogHost *previous = nullptr;
};

TEST_F(ErrorLogTest, RecordIsWrittenQuotedAsOneBlockAndShownInTheDialog)
{
    // The arguments are option, module, procedure, number, description and source. The empty
    // module still gets its label in the record.
    LogFatalError("clsToolsOptions", "", "GetFBSignoutID", -2147467259,
        "Could not find file \"LumoraHome.db\".", "Database");

    const QString logPath = strDataPath + "log/Ravo-5-3-2026.err";
    const QString record = "-----------------Error Occured----------------\r\n"
                           "Thursday, March 5, 2026, 2:07:09 PM\r\n"
                           "--------------------------------------------------\r\n"
                           "User Name: GUEST\r\n"
                           "Product: Ravo 1.0\r\n"
                           "Destination File: "
        + logPath
        + "\r\n"
          "--------------------------------------------------\r\n"
          "Major Version: 6\r\n"
          "Minor Version: 1\r\n"
          "Build: 7601\r\n"
          "CPU: Intel Pentium\r\n"
          "\r\n"
          "Total RAM: 2.00 GB\r\n"
          "Available RAM: 512 MB\r\n"
          "\r\n"
          "Option: clsToolsOptions\r\n"
          "Module: \r\n"
          "Procedure: GetFBSignoutID\r\n"
          "Time: 3/5/2026 2:07:09 PM\r\n"
          "Error No: -2147467259\r\n"
          "Description: Could not find file \"LumoraHome.db\".\r\n"
          "Source: Database\r\n";
    // The file wraps the record in double quotes and ends it with a line break, while the quotes
    // inside the description are not doubled. The dialog gets the record without the outer quotes.
    EXPECT_EQ(QString::fromUtf8(logBytes("Ravo-5-3-2026.err")), "\"" + record + "\"\r\n");
    ASSERT_EQ(host.dialogs.size(), 1);
    EXPECT_EQ(host.dialogs.first(), record);
    EXPECT_TRUE(host.failures.isEmpty());
}

TEST_F(ErrorLogTest, SameDayAppendsAndTheNextDayStartsANewFile)
{
    host.now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    LogFatalError("Mod Main", "modGeneric", "Main", 5, "first", "x");
    LogFatalError("Mod Main", "modGeneric", "Main", 6, "second", "x");
    // Two seconds later, but in another year: the file name must be worked out from the clock at
    // each call, not kept from the first.
    host.now = QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1));
    LogFatalError("Mod Main", "modGeneric", "Main", 7, "third", "x");

    const QByteArray first = logBytes("Ravo-31-12-2026.err");
    EXPECT_EQ(first.count("Error Occured"), 2);
    EXPECT_TRUE(first.contains("Description: first\r\n"));
    // The second record stands last, so it was appended behind the first, each with its own
    // closing quote.
    EXPECT_TRUE(first.endsWith("Description: second\r\nSource: x\r\n\"\r\n"));
    const QByteArray second = logBytes("Ravo-1-1-2027.err");
    EXPECT_EQ(second.count("Error Occured"), 1);
    EXPECT_TRUE(second.contains("Description: third\r\n"));
}

TEST_F(ErrorLogTest, MissingLogFolderIsCreatedAndTheDialogStillShows)
{
    // Only the log folder goes; the data root above it stays. A missing root is an error instead,
    // as MissingDataRootIsReportedNotCreated checks.
    ASSERT_TRUE(QDir(strDataPath + "log").removeRecursively());
    LogFatalError("Mod Main", "", "CopyFile", 53, "File not found", "x");
    EXPECT_TRUE(logBytes("Ravo-5-3-2026.err").contains("Procedure: CopyFile\r\n"));
    EXPECT_EQ(host.dialogs.size(), 1);
}

TEST_F(ErrorLogTest, UnwritableLogShowsTheMessageBoxInsteadOfTheDialog)
{
    // A folder where the day's file should be: the append cannot open it.
    ASSERT_TRUE(QDir().mkpath(strDataPath + "log/Ravo-5-3-2026.err"));
    // The real box is modal, so the driver below has to press OK or LogFatalError would not
    // return.
    host.realMessageBox = true;
    testsupport::ModalDriver driver;
    QString text;
    QString title;
    // Runs while LogFatalError is still waiting in the box. The texts are copied out because the
    // box cannot be relied on once the call returns.
    driver.onModal([&](QWidget *window) {
        auto *box = qobject_cast<QMessageBox *>(window);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        testsupport::ModalDriver::click(testsupport::ModalDriver::findButton(box, "OK"));
    });

    LogFatalError("Mod Main", "modGeneric", "Main", 5, "lost", "x");

    // The box repeats the fields of the lost record, so the error can still be read although the
    // log does not have it.
    EXPECT_EQ(text, "75  Path/File access error\n\nThe error that could not be written to the log:\n"
                    "Option: Mod Main\nModule: modGeneric\nProcedure: Main\nError No: 5\nDescription: lost\n"
                    "Source: x");
    EXPECT_EQ(title, strAppTitle);
    EXPECT_TRUE(host.dialogs.isEmpty());
    EXPECT_EQ(driver.handledCount(), 1);
}

TEST_F(ErrorLogTest, MissingDataRootIsReportedNotCreated)
{
    strDataPath = home.path() + "/nowhere/";
    LogFatalError("Mod Main", "modGeneric", "Main", 5, "lost", "x");
    ASSERT_EQ(host.failures.size(), 1);
    EXPECT_TRUE(host.failures.first().startsWith("76  Path not found\n\n"));
    EXPECT_TRUE(host.failures.first().contains("\nError No: 5\nDescription: lost\n"));
    // A wrong data path must not be turned into a new folder tree; only the log folder inside an
    // existing root is created.
    EXPECT_FALSE(QDir(strDataPath).exists());
    EXPECT_TRUE(host.dialogs.isEmpty());
}

TEST(ErrorHeader, WithoutSystemVersionTheCpuLineFollowsTheRuleAndUnknownProcessorsAreNamedSo)
{
    // Without a system version the three version lines are left out, and the CPU line directly
    // follows the rule. Processor number 8664 has no name here and gives "(unknown)".
    ErrorLogFacts facts {2, 3, std::nullopt, 8664, 999, 1000};
    const QString header
        = BuildErrorHeader("/x/log/a.err", QDateTime(QDate(2026, 3, 5), QTime(1, 2, 3)), facts);
    EXPECT_TRUE(header.contains("Product: Ravo 2.3\r\n"));
    // 999 still fits in three digits and stays in bytes; 1000 becomes 1000 / 1024 = 0.98 KB.
    EXPECT_TRUE(header.contains("--------------------------------------------------\r\n"
                                "CPU: (unknown)\r\n\r\n"
                                "Total RAM: 999 bytes\r\n"
                                "Available RAM: 0.98 KB\r\n\r\n"));
    EXPECT_FALSE(header.contains("Version"));
    EXPECT_TRUE(header.endsWith("\r\n\r\n"));
}

TEST(ErrorLogFileName, DayAndMonthWithoutLeadingZero)
{
    EXPECT_EQ(ErrorLogFileName(QDate(2026, 3, 5)), "Ravo-5-3-2026.err");
    EXPECT_EQ(ErrorLogFileName(QDate(2026, 12, 25)), "Ravo-25-12-2026.err");
}

struct ByteSizeCase {
    double bytes;
    const char *text;
};

// Does not use ErrorLogTest, so the test sets and resets the locale itself. EXPECT_EQ lets the
// reset run even after a mismatch.
class FormatByteSizeTest : public ::testing::TestWithParam<ByteSizeCase> { };

TEST_P(FormatByteSizeTest, ThreeSignificantFigures)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(FormatByteSize(GetParam().bytes), GetParam().text);
    QLocale::setDefault(QLocale::system());
}

// The unit goes up as soon as more than 999 of the smaller one would be needed: 1022976 is exactly
// 999 * 1024 and gives 999 KB, one byte more gives 0.98 MB. Decimals fill up to three figures, as
// in 0.98, 10.0 and 100.
INSTANTIATE_TEST_SUITE_P(Sizes, FormatByteSizeTest,
    ::testing::Values(ByteSizeCase {0, "0 bytes"}, ByteSizeCase {999, "999 bytes"},
        ByteSizeCase {1000, "0.98 KB"}, ByteSizeCase {10240, "10.0 KB"}, ByteSizeCase {102400, "100 KB"},
        ByteSizeCase {1022976, "999 KB"}, ByteSizeCase {1022977, "0.98 MB"},
        ByteSizeCase {536870912, "512 MB"}, ByteSizeCase {2147483647, "2.00 GB"},
        ByteSizeCase {5.0 * 1208925819614629174706176.0, "5.00 YB"}),
    [](const auto &info) {
        // Test names allow only letters, digits and underscores, so "0.98 KB" becomes "0_98_KB".
        // The texts must differ from each other, since test names have to be unique.
        std::string name = info.param.text;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(FormatByteSize, UsesTheLocaleDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatByteSize(1000), "0,98 KB");
    QLocale::setDefault(QLocale::system());
}

class FrmErrorTest : public ::testing::Test {
protected:
    // The dialog is a shared default instance; unloading it keeps its text and expanded height out
    // of the next test.
    void TearDown() override { platform::DefaultInstance<frmError>::unload(); }
};

TEST_F(FrmErrorTest, ShowsItsTextsAndDetailsTwiceReturnsToTheDesignedSize)
{
    frmError &dialog = platform::DefaultInstance<frmError>::get();
    dialog.setErrMsg("line one\r\nline two\r\n");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Ravo Lumora");
    EXPECT_TRUE(dialog.lblMsg->text().startsWith("An unexpected error has occurred"));
    // The text box turns each CR LF pair into a single line feed.
    EXPECT_EQ(dialog.txtErrMsg->toPlainText(), "line one\nline two\n");
    EXPECT_EQ(dialog.width(), platform::tw(6780));
    // The details box starts below the visible area.
    EXPECT_GE(dialog.txtErrMsg->geometry().top(), dialog.height());
    EXPECT_LE(dialog.cmdClose->geometry().bottom(), dialog.height());

    // The details box is not hidden and shown: the window grows until the box lies inside it, and
    // the second click shrinks it again.
    testsupport::ModalDriver::click(dialog.cmdDetails);
    EXPECT_EQ(dialog.cmdDetails->text(), "<< &Details");
    EXPECT_EQ(dialog.heightTwips(), frmError::kExpandedHeight);
    EXPECT_LE(dialog.txtErrMsg->geometry().bottom(), dialog.height());

    testsupport::ModalDriver::click(dialog.cmdDetails);
    EXPECT_EQ(dialog.cmdDetails->text(), "&Details >>");
    EXPECT_EQ(dialog.heightTwips(), frmError::kCollapsedHeight);
    EXPECT_GE(dialog.txtErrMsg->geometry().top(), dialog.height());
}

enum class CloseWay { CloseButton, Escape, TitleBar };

// googletest runs suites whose names end in DeathTest before the others, which suits tests that
// start child processes.
class FrmErrorDeathTest : public ::testing::TestWithParam<CloseWay> { };

TEST_P(FrmErrorDeathTest, EveryWayOfClosingEndsTheProgram)
{
    const CloseWay way = GetParam();
    // The block runs in a child process. It passes only with exit code 0 and the expected line on
    // stderr; if ShowFormModal returns, the code is 9 and the test fails.
    EXPECT_EXIT(
        {
            testsupport::ModalDriver driver;
            driver.onModal([way](QWidget *window) {
                auto *dialog = static_cast<frmError *>(window);
                // Proves that the dialog was really up and counted as one modal window, so an
                // early exit with code 0 cannot pass.
                std::fprintf(stderr, "dialog up, modal count %d\n", intModalDialogCount);
                if (way == CloseWay::CloseButton)
                    testsupport::ModalDriver::click(dialog->cmdClose);
                else if (way == CloseWay::Escape)
                    QTest::keyClick(dialog, Qt::Key_Escape);
                else
                    dialog->close();
            });
            ShowFormModal(platform::DefaultInstance<frmError>::get());
            std::fprintf(stderr, "the dialog closed without ending the program\n");
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(0), "dialog up, modal count 1");
}

INSTANTIATE_TEST_SUITE_P(Ways, FrmErrorDeathTest,
    ::testing::Values(CloseWay::CloseButton, CloseWay::Escape, CloseWay::TitleBar), [](const auto &info) {
        switch (info.param) {
        case CloseWay::CloseButton:
            return std::string("CloseButton");
        case CloseWay::Escape:
            return std::string("Escape");
        case CloseWay::TitleBar:
            // Leaves the switch for the return below it, so that each path through the function
            // returns a name.
            break;
        }
        return std::string("TitleBar");
    });

} // namespace
