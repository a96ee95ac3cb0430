/*
 * Drives the client's imported-album methods and its banned-keyword check, then reads the rows
 * back through objConnection. The number that an insert hands back ties the album tests together:
 * inserting the same name again, or looking it up, must lead to that number, while 0 stands for no
 * such import or a database error. The row counts rely on tblAlbums being empty when a test
 * starts. The keyword cases reuse the same fixture, filling tblBanKeyword before they ask about a
 * text.
 */
#include "FacebookFixture.h"

#include <QDateTime>

#include "facebook/FacebookClock.h"

using fbtest::FacebookTest;

namespace {

class ImportsTest : public FacebookTest {
protected:
    void SetUp() override
    {
        FacebookTest::SetUp();
        storeSignedInAccount();
        makeClient();
    }
};

TEST_F(ImportsTest, RegistersAnImportedAlbumUnderItsOwnNumber)
{
    // Reading the local clock on both sides of the call gives a range for the stored time, so a
    // second that passes during the insert does no harm.
    const qint64 before = localSecondsSince1970(QDateTime::currentDateTime());
    // The apostrophe must survive both the insert and the lookup below; pasted into a quoted SQL
    // string it would end the string early.
    const qint32 id = client->InsertImportedFile("Summer at O'Hara's", "file:///cover.jpg", 37);
    const qint64 after = localSecondsSince1970(QDateTime::currentDateTime());
    ASSERT_GT(id, 0);

    const platform::RecordSet row
        = objConnection->query("SELECT * FROM tblAlbums WHERE lngAlbumID = ?", {id});
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text("AlbumID"), QString::number(id));
    EXPECT_EQ(row.text("AlbumOwner"), testsupport::FacebookAccount::demo().id);
    EXPECT_EQ(row.text("AlbumName"), "Summer at O'Hara's");
    EXPECT_EQ(row.text("AlbumCover"), "file:///cover.jpg");
    EXPECT_EQ(row.integer("AlbumPhoto_Count"), 37);
    EXPECT_EQ(row.number("AlbumCreated"), 0);
    EXPECT_GE(row.number("Albummodified"), before) << "the local clock, not UTC";
    EXPECT_LE(row.number("Albummodified"), after);
    EXPECT_EQ(row.text("object_id"), "");
    EXPECT_EQ(row.text("AlbumLink"), "");
    EXPECT_TRUE(row.boolean("IsImported"));
    EXPECT_FALSE(row.boolean("IsUserCreated"));
    EXPECT_EQ(row.integer("subject_id"), 0);

    EXPECT_EQ(client->GetIDofImportFileWithName("summer at o'hara's"), id);
}

TEST_F(ImportsTest, SameNameInAnotherCaseIsTheSameAlbum)
{
    const qint32 id = client->InsertImportedFile(QString::fromUtf8("Ärzte Ölfest"), "", 1);
    // The umlauts lie outside ASCII, so a comparison that folds just A to Z would add a second row
    // here.
    EXPECT_EQ(client->InsertImportedFile(QString::fromUtf8("ärzte ÖLFEST"), "other", 9), id);
    EXPECT_EQ(count("SELECT count(*) FROM tblAlbums"), 1);
}

TEST_F(ImportsTest, NameWithADotIsLookedUpAndStoredWhole)
{
    const qint32 smith = client->InsertImportedFile("Photos from Mr. Smith", "", 3);
    ASSERT_GT(smith, 0);
    EXPECT_EQ(client->InsertImportedFile("Photos from Mr. Smith", "", 3), smith) << "found again, not a second row";
    // This is what remains of the first name when it is cut at the dot, so code that cut names
    // there would hand back smith's number.
    const qint32 cut = client->InsertImportedFile("Photos from Mr", "", 1);
    EXPECT_NE(cut, smith) << "the shorter name is another album";
    EXPECT_GT(cut, 0);
    EXPECT_EQ(count("SELECT count(*) FROM tblAlbums WHERE AlbumName = 'Photos from Mr. Smith'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM tblAlbums"), 2);
}

TEST_F(ImportsTest, FacebookAlbumOfTheSameNameIsAnotherAlbum)
{
    ASSERT_TRUE(client->InsertAlbum("1_2", "1", 0, "", 0, "Holiday", "3", 4, "", 0, false));
    EXPECT_EQ(client->GetIDofImportFileWithName("Holiday"), 0);
    const qint32 id = client->InsertImportedFile("Holiday", "", 4);
    EXPECT_GT(id, 0);
    EXPECT_EQ(count("SELECT count(*) FROM tblAlbums"), 2);
    EXPECT_EQ(client->GetIDofImportFileWithName("HOLIDAY"), id);
}

TEST_F(ImportsTest, DatabaseErrorsShowTheBoxAndGiveZero)
{
    // With the table gone both calls fail, and each adds one box text in call order: at(0) is from
    // the insert, at(1) from the lookup.
    ASSERT_TRUE(objConnection->execute("DROP TABLE tblAlbums"));
    EXPECT_EQ(client->InsertImportedFile("x", "", 1), 0);
    EXPECT_EQ(client->GetIDofImportFileWithName("x"), 0);
    ASSERT_EQ(windows.texts.size(), 2);
    EXPECT_TRUE(windows.texts.at(0).startsWith("Error "));
    EXPECT_TRUE(
        windows.texts.at(0).endsWith(") in procedure InsertImportedFile of Class Module clsFacebook"));
    EXPECT_TRUE(
        windows.texts.at(1).endsWith(") in procedure GetIDofImportFileWithName of Class Module clsFacebook"));
}

struct KeywordCase {
    const char *label;
    QStringList keywords;
    QString text;
    bool banned;
};

class BannedKeyword : public ImportsTest, public ::testing::WithParamInterface<KeywordCase> { };

TEST_P(BannedKeyword, MatchesAWordThatContainsAKeyword)
{
    for (const QString &keyword : GetParam().keywords)
        ASSERT_TRUE(objConnection->execute("INSERT INTO tblBanKeyword (sKeywordText) VALUES (?)", {keyword}));
    EXPECT_EQ(client->ContainsBannedKeyword(GetParam().text), GetParam().banned);
}

// Words are matched one by one, ignoring case, and a keyword may sit anywhere inside a word: x#
// finds the x7 in box7, and b[aeiou]t finds the bot in robot, which b[!aeiou]t refuses because o
// is listed. "y d" would have to span two words. The labels become test names, so they must be
// unique and hold letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, BannedKeyword,
    ::testing::Values(KeywordCase {"InsideAWord", {"cat"}, "my Catalogue", true},
        KeywordCase {"NoWordHoldsIt", {"cat"}, "my dog", false},
        KeywordCase {"AcrossWordsIsNoMatch", {"y d"}, "my dog", false},
        KeywordCase {"EmptyKeywordBansAll", {""}, "anything", true},
        KeywordCase {"EmptyTextAgainstEmptyKeyword", {""}, "", true},
        KeywordCase {"NoKeywords", {}, "anything", false},
        KeywordCase {"QuestionMarkIsOneCharacter", {"c?t"}, "Cut", true},
        KeywordCase {"HashIsADigit", {"x#"}, "box7", true},
        KeywordCase {"HashIsNoLetter", {"x#"}, "boxy", false},
        KeywordCase {"CharacterList", {"b[aeiou]t"}, "robot", true},
        KeywordCase {"NegatedList", {"b[!aeiou]t"}, "robot", false},
        KeywordCase {"UnicodeCase", {QString::fromUtf8("ärg")}, QString::fromUtf8("VERÄRGERT"), true},
        KeywordCase {"PercentIsPlain", {"50%"}, "50 percent", false}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
