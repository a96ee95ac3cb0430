/*
 * Drives platform::Database through real files in a test home: refused opens, bound values, bulk
 * inserts, record sets and error reports. Most tests open the home's database through
 * openShipped(), write rows with execute() or a BulkStatement and read them back with query(), so
 * the writing and the reading side check each other. The row counts rely on tblFacebook starting
 * empty in every test. Failures are expected to come back as a DbError, a null pointer or a closed
 * record set.
 */
#include "platform/DataRoot.h"
#include "platform/Database.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::Database;
using platform::DbError;

namespace {

class DatabaseTest : public testsupport::HomeTest {
protected:
    // EXPECT_TRUE only records a failed open and lets the null pointer go back, so each caller has
    // to stop on it with ASSERT_TRUE(db) before using it.
    std::unique_ptr<Database> openShipped()
    {
        DbError error;
        auto db = Database::open(home.databasePath(), &error);
        EXPECT_TRUE(db) << error.description.toStdString();
        return db;
    }
};

TEST_F(DatabaseTest, MissingFileIsRefusedAndNoFileAppears)
{
    const QString missing = home.dataRoot() + "Data/Nowhere.db";
    DbError error;
    EXPECT_EQ(Database::open(missing, &error), nullptr);
    EXPECT_TRUE(error.isError());
    EXPECT_FALSE(error.description.isEmpty());
    // SQLite's default open creates a missing file, so a refusal alone would not show that nothing
    // was left behind.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(DatabaseTest, FileThatIsNotADatabaseIsRefused)
{
    const QString bogus = home.dataRoot() + "Data/bogus.db";
    QFile file(bogus);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // SQLite reads the header only on first use, so a bare open of these bytes would succeed;
    // open() has to touch the content to refuse them.
    file.write(QByteArray(4096, 'x'));
    file.close();
    DbError error;
    EXPECT_EQ(Database::open(bogus, &error), nullptr);
    EXPECT_TRUE(error.isError());
}

TEST_F(DatabaseTest, BoundParameterWithQuotesAndSqlRoundTrips)
{
    auto db = openShipped();
    ASSERT_TRUE(db);
    // Pasted into the SQL, the apostrophe would end the literal early. Bound, the whole text has
    // to stay one value, including the emoji, which takes two UTF-16 units.
    const QString hostile = QStringLiteral("O'Brien\"; DROP TABLE tblFacebook; -- 名前 😀");
    DbError error;
    ASSERT_TRUE(db->execute("INSERT INTO tblFacebook (strFaceBookID, strFullName) VALUES (?, ?)",
                            {QStringLiteral("42"), hostile}, &error))
        << error.description.toStdString();
    auto rs = db->query("SELECT strFullName FROM tblFacebook WHERE strFullName = ?", {hostile});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("strFullName"), hostile);
    // The count also proves that the table still exists.
    EXPECT_EQ(db->query("SELECT count(*) AS n FROM tblFacebook").integer("n"), 1);
}

// A bind that fails is told by its own reason when the statement runs, even
// after later binds of the same run succeeded; the run stores nothing, and
// the next run starts clean.
TEST_F(DatabaseTest, ABulkStatementTellsItsFirstFailedBind)
{
    auto db = openShipped();
    ASSERT_TRUE(db);
    Database::BulkStatement insert(*db, "INSERT INTO tblFacebook (strFaceBookID, strFullName) VALUES (?, ?)");
    ASSERT_TRUE(insert.isReady());
    const QByteArray id = "42";
    const QByteArray name = "Ann";
    DbError error;
    // Index 7 lies beyond the two placeholders, while 1 and 2 are bound properly afterwards, so
    // the failure can only come from the remembered first bind.
    EXPECT_FALSE(insert.text(7, id).text(1, id).text(2, name).run(&error));
    EXPECT_TRUE(error.isError());
    EXPECT_TRUE(error.description.contains(QStringLiteral("column index out of range")))
        << error.description.toStdString();
    EXPECT_EQ(db->query("SELECT count(*) AS n FROM tblFacebook").integer("n"), 0);
    DbError none;
    EXPECT_TRUE(insert.text(1, id).text(2, name).run(&none)) << none.description.toStdString();
    EXPECT_EQ(db->query("SELECT count(*) AS n FROM tblFacebook").integer("n"), 1);
}

TEST_F(DatabaseTest, BoolsAreStoredAsMinusOneAndZero)
{
    auto db = openShipped();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute("UPDATE tblOption SET StartupBool = ?, blnChessBoard = ?", {true, false}));
    auto rs = db->query("SELECT StartupBool, blnChessBoard FROM tblOption");
    // True reads back as -1, so SQL that compares such a column with 1 would miss it.
    EXPECT_EQ(rs.integer("StartupBool"), -1);
    EXPECT_TRUE(rs.boolean("startupbool"));
    EXPECT_EQ(rs.integer("blnChessBoard"), 0);
}

TEST_F(DatabaseTest, RecordSetWalksRowsByColumnNameIgnoringCase)
{
    auto db = openShipped();
    ASSERT_TRUE(db);
    for (int i = 0; i < 3; ++i)
        db->execute("INSERT INTO tblAccessDate (strFacebookId, DateAccessed) VALUES (?, ?)",
                    {QString::number(i), i * 10});
    auto rs = db->query("SELECT * FROM tblAccessDate ORDER BY DateAccessed");
    ASSERT_TRUE(rs.isOpen());
    QStringList ids;
    // The column is written strFacebookId in the insert and strFaceBookID here; both spellings
    // have to reach the same values.
    for (; !rs.eof(); rs.moveNext())
        ids << rs.text("strFaceBookID");
    EXPECT_EQ(ids, QStringList({"0", "1", "2"}));
    EXPECT_TRUE(rs.field("strFacebookId").isNull()) << "past the end reads null";
    // QString() compares equal to any empty string, so this asks for no text, not for a null one.
    EXPECT_EQ(rs.text("NoSuchColumn"), QString());
}

TEST_F(DatabaseTest, FailedStatementReportsAnErrorAndAClosedRecordSet)
{
    auto db = openShipped();
    ASSERT_TRUE(db);
    DbError error;
    auto rs = db->query("SELECT * FROM tblMissing", {}, &error);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(error.isError());
    EXPECT_FALSE(db->execute("DELETE FROM tblMissing"));

    // A statement that fails on a later row must not pass for a shorter answer.
    error = {};
    // The first row, abs(1), succeeds. The second takes abs() of the smallest 64-bit integer,
    // whose positive value does not fit, and SQLite raises an error in the middle of stepping
    // through the rows.
    rs = db->query(
        "WITH v(n) AS (VALUES (1), (-9223372036854775807 - 1)) SELECT abs(n) AS a FROM v", {}, &error);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_TRUE(error.isError());
}

TEST_F(DatabaseTest, LastInsertIdIsTheAssignedKey)
{
    auto db = openShipped();
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute("INSERT INTO tblAlbums (AlbumName) VALUES (?)", {QStringLiteral("a")}));
    // Read before the second insert, because that insert replaces the value.
    const qint64 first = db->lastInsertId();
    ASSERT_TRUE(db->execute("INSERT INTO tblAlbums (AlbumName) VALUES (?)", {QStringLiteral("b")}));
    EXPECT_EQ(db->lastInsertId(), first + 1);
}

} // namespace
