/*
 * Exercises the shared database connection and the option calls built on it, both when they work
 * and when they fail. ConnectionTest points the global data path at a test home and swaps in a
 * host that captures fatal-error records, so a failure can be read back from a list as well as
 * from the day's log. ToolsOptionsTest opens the database itself and lends it to the global
 * objConnection, so its option calls run without setConnection. The death test keeps the real
 * dialog and runs in a child process, because closing that dialog ends the program.
 */
#include "foundation/AppState.h"
#include "foundation/ErrorLog.h"
#include "foundation/clsToolsOptions.h"
#include "foundation/frmError.h"
#include "platform/Database.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/TestHome.h"

#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace {

// Records the fatal-error dialog instead of showing it.
class RecordingHost : public ErrorLogHost {
public:
    QStringList dialogs;
    void showFatalErrorDialog(const QString &record) override { dialogs << record; }
};

// The data path is joined to the folder name with no separator, so strDataPath has to end in a
// slash. It is read at the call, which makes this usable only between SetUp and TearDown.
QString todaysLog()
{
    return strDataPath + "log/" + ErrorLogFileName(QDate::currentDate());
}

// A log that cannot be opened reads as empty text, so a later contains or count check fails
// normally.
QString readLog()
{
    QFile file(todaysLog());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ConnectionTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        strDataPath = home.dataRoot();
        // The earlier host is kept so that TearDown can put it back.
        previous = setErrorLogHost(&host);
    }
    void TearDown() override
    {
        // The host member dies with the fixture, so the global pointer has to let go of it here.
        setErrorLogHost(previous);
        // A connection opened by setConnection is freed here. After a failed open the pointer is
        // null, and deleting null does nothing.
        delete objConnection;
        objConnection = nullptr;
        strDataPath.clear();
    }

    RecordingHost host;
    ErrorLogHost *previous = nullptr;
};

TEST_F(ConnectionTest, SetConnectionOpensTheInstalledDatabase)
{
    setConnection();
    ASSERT_NE(objConnection, nullptr);
    // Canonical paths resolve links and relative parts, so two spellings of the same file compare
    // equal.
    EXPECT_EQ(QFileInfo(objConnection->path()).canonicalFilePath(),
        QFileInfo(home.databasePath()).canonicalFilePath());
    // The path alone would not show that the file is usable; reading the single option row does.
    EXPECT_EQ(objConnection->query("select count(*) as n from tblOption").integer("n"), 1);
    EXPECT_TRUE(host.dialogs.isEmpty());
}

TEST_F(ConnectionTest, SetConnectionWithTheDatabaseMissingLogsAndCreatesNothing)
{
    ASSERT_TRUE(QFile::remove(home.databasePath()));
    setConnection();
    EXPECT_EQ(objConnection, nullptr);
    // An open that creates absent files would leave an empty database behind and hide the loss.
    EXPECT_FALSE(QFileInfo::exists(home.databasePath()));
    // This has to stop the test on failure, since first() on an empty list is invalid.
    ASSERT_EQ(host.dialogs.size(), 1);
    EXPECT_TRUE(host.dialogs.first().contains(
        "Option: Mod Main\r\nModule: modGeneric\r\nProcedure: setConnection\r\n"));
    EXPECT_TRUE(readLog().contains("Procedure: setConnection"));
}

TEST_F(ConnectionTest, SetConnectionRejectsAFileThatIsNotADatabase)
{
    // The file still exists and can be opened, but 4096 letters are no database. This reaches a
    // failure that a check for the file's presence would not catch.
    QFile file(home.databasePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(4096, 'x'));
    // Closing flushes the buffered bytes to disk before setConnection reads them.
    file.close();
    setConnection();
    EXPECT_EQ(objConnection, nullptr);
    EXPECT_EQ(host.dialogs.size(), 1);
}

// The exit code tells the outcomes apart: 0 comes from closing the dialog, 8 from a failed check
// and 9 from setConnection returning. The driver is set up before the call because the modal
// dialog blocks inside it.
TEST(SetConnectionDeathTest, MissingDatabaseShowsTheFatalDialogWhoseClosingEndsTheProgram)
{
    EXPECT_EXIT(
        {
            testsupport::TestHome home;
            strDataPath = home.dataRoot();
            QFile::remove(home.databasePath());
            testsupport::ModalDriver driver;
            driver.onModal([&home](QWidget *window) {
                auto *dialog = qobject_cast<frmError *>(window);
                const QString log = readLog();
                // The null test on dialog stands first, so a window of another type gives false
                // before txtErrMsg is touched.
                const bool checked = dialog && blnModalDialog && intModalDialogCount == 1
                    && log.count("Error Occured") == 1 && log.contains("Procedure: setConnection\r\n")
                    && dialog->txtErrMsg->toPlainText().contains("Procedure: setConnection")
                    && !QFileInfo::exists(home.databasePath());
                std::fprintf(stderr, checked ? "record logged, dialog up, no database\n" : "check failed\n");
                // The process ends inside this scope, so the destructor of home does not run and
                // its folder is removed by hand. This comes after the checks, which still read the
                // log in it.
                QDir(home.path()).removeRecursively();
                if (!checked)
                    std::_Exit(8);
                testsupport::ModalDriver::click(testsupport::ModalDriver::findButton(window, "Close"));
            });
            setConnection();
            std::fprintf(stderr, "setConnection returned\n");
            std::_Exit(9);
        },
        ::testing::ExitedWithCode(0), "record logged, dialog up, no database");
}

// Keeps ownership of the database in a smart pointer while objConnection merely borrows it.
class ToolsOptionsTest : public ConnectionTest {
protected:
    void SetUp() override
    {
        ConnectionTest::SetUp();
        database = platform::Database::open(home.databasePath());
        ASSERT_NE(database, nullptr);
        objConnection = database.get();
    }
    void TearDown() override
    {
        // The base TearDown deletes objConnection, so a pointer left set here would free the same
        // object twice.
        objConnection = nullptr;
        database.reset();
        ConnectionTest::TearDown();
    }

    // Reads the column past clsToolsOptions, so a matching mistake in a setter and its getter
    // cannot hide. The name is pasted into the SQL and must be a plain column name.
    QVariant stored(const QString &column)
    {
        return database->query("select " + column + " as v from tblOption").field("v");
    }

    std::unique_ptr<platform::Database> database;
};

TEST_F(ToolsOptionsTest, ReadsTheWholeRowByColumnName)
{
    const platform::RecordSet rs = clsToolsOptions().rsToolsOptionsDetails();
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("sTheme"), "Classic");
    EXPECT_EQ(rs.text("DefaultFolderChar"), "<Default Folder>");
    EXPECT_TRUE(rs.boolean("blnSupressZero"));
}

TEST_F(ToolsOptionsTest, MissingValueReadsAsEmptyText)
{
    // NULL has to come back as empty text without being logged as an error.
    ASSERT_TRUE(database->execute("update tblOption set strFBSignoutID = NULL, strOrvantoEmail = NULL"));
    clsToolsOptions options;
    EXPECT_EQ(options.GetFBSignoutID(), "");
    EXPECT_EQ(options.funcGetOrvantoEmail(), "");
    EXPECT_TRUE(host.dialogs.isEmpty());
}

TEST_F(ToolsOptionsTest, ValuesAreStoredAsGivenWithTheEmailTrimmedOfSpaces)
{
    clsToolsOptions options;
    // Three leading and two trailing spaces go, while the apostrophe and the double quote inside
    // stay.
    options.subUpdateOrvantoEmail("   o'brien\"x@example.com  ");
    // Pasted into a statement, this text would end the string and drop the table. Reading it back
    // whole shows that it was handled as data.
    options.subUpdateFBSignoutID("1000'; drop table tblOption; --");
    EXPECT_EQ(stored("strOrvantoEmail").toString(), "o'brien\"x@example.com");
    EXPECT_EQ(options.funcGetOrvantoEmail(), "o'brien\"x@example.com");
    EXPECT_EQ(options.GetFBSignoutID(), "1000'; drop table tblOption; --");

    options.subUpdateFBSignoutID("");
    // Empty text is stored as an empty string, which is distinct from NULL.
    EXPECT_FALSE(stored("strFBSignoutID").isNull());
    EXPECT_EQ(stored("strFBSignoutID").toString(), "");
    EXPECT_TRUE(host.dialogs.isEmpty());
}

TEST_F(ToolsOptionsTest, EmptyTableGivesEmptyTextAndUpdatesChangeNothing)
{
    ASSERT_TRUE(database->execute("delete from tblOption"));
    clsToolsOptions options;
    EXPECT_EQ(options.GetFBSignoutID(), "");
    EXPECT_EQ(options.funcGetOrvantoEmail(), "");
    // An update that matches no row neither inserts one nor counts as a failure.
    options.subUpdateFBSignoutID("42");
    options.subUpdateOrvantoEmail("a@b.c");
    EXPECT_EQ(database->query("select count(*) as n from tblOption").integer("n"), 0);
    EXPECT_EQ(options.rsToolsOptionsDetails().recordCount(), 0);
    EXPECT_TRUE(host.dialogs.isEmpty());
}

TEST_F(ToolsOptionsTest, FailuresGoToTheFatalLogUnderTheirOwnNames)
{
    // Renaming the table makes the statements fail while the connection itself stays open.
    ASSERT_TRUE(database->execute("alter table tblOption rename to tblOptionGone"));
    clsToolsOptions options;
    EXPECT_EQ(options.GetFBSignoutID(), "");
    EXPECT_FALSE(options.rsToolsOptionsDetails().isOpen());
    options.subUpdateOrvantoEmail("a@b.c");
    // Three calls fail, so three records arrive in call order, and the log must hold the same
    // number.
    ASSERT_EQ(host.dialogs.size(), 3);
    EXPECT_TRUE(
        host.dialogs.at(0).contains("Option: clsToolsOptions\r\nModule: \r\nProcedure: GetFBSignoutID\r\n"));
    EXPECT_TRUE(host.dialogs.at(1).contains("Procedure: rsToolsOptionsDetails\r\n"));
    EXPECT_TRUE(host.dialogs.at(2).contains("Procedure: subUpdateOrvantoEmail\r\n"));
    EXPECT_TRUE(host.dialogs.at(2).contains("no such table"));
    EXPECT_EQ(readLog().count("Error Occured"), 3);
}

TEST_F(ToolsOptionsTest, WithoutAConnectionTheMembersReportAClosedConnection)
{
    // The database member still owns the open file, so clearing the borrowed pointer leaks
    // nothing.
    objConnection = nullptr;
    EXPECT_EQ(clsToolsOptions().funcGetOrvantoEmail(), "");
    clsToolsOptions().subUpdateFBSignoutID("1");
    ASSERT_EQ(host.dialogs.size(), 2);
    EXPECT_TRUE(host.dialogs.at(0).contains("Error No: 3704\r\n"));
    EXPECT_TRUE(host.dialogs.at(1).contains("Procedure: subUpdateFBSignoutID\r\n"));
}

} // namespace
