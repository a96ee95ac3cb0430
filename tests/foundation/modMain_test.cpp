/*
 * Tests helpers that escape text for URLs, HTML, XML and SQL, pick file names apart, convert
 * colours and read files. Most cases are rows of one table, each pairing a function with its input
 * and expected output and run by a single parameterised test; small adapters give other functions
 * the one-argument shape the table needs. LIKE escaping also runs against a database, so that the
 * pattern and the escape clause are checked as a pair. Reading a missing file opens a modal box,
 * so the handler that answers it is registered before the call.
 */
#include "foundation/modMain.h"
#include "platform/Database.h"
#include "support/ModalDriver.h"

#include <functional>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

// One table row. The name becomes part of the test's name, so it must be unique and made of
// letters and digits. The function is held as std::function so that plain helpers and the adapters
// below fit the same field.
struct TextCase {
    const char *name;
    std::function<QString(const QString &)> function;
    const char16_t *input;
    const char16_t *expected;
};

class TextHelperCases : public ::testing::TestWithParam<TextCase> { };

TEST_P(TextHelperCases, GiveTheExpectedText)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(c.function(QString::fromUtf16(c.input)), QString::fromUtf16(c.expected));
}

// Keeps the dot and the letter case: photo.JPG gives .JPG, and a path without a dot gives empty
// text.
QString fileExtnWithDot(const QString &path)
{
    return JustFileExtn(path, true);
}
// The last dot of the whole path counts, even one in a folder name: C:\my.dir\file gives dir\file.
QString fileExtnWithoutDot(const QString &path)
{
    return JustFileExtn(path, false);
}
// For text placed inside a quoted SQL literal: apostrophes are doubled, while double quotes and
// percent signs stay as they are.
QString escapeLiteral(const QString &text)
{
    return EscapeSqlText(text, false);
}
// For a LIKE pattern: a backslash goes before %, _ and the backslash itself. Apostrophes stay
// single, which suits a bound parameter but not a quoted literal.
QString escapeLike(const QString &text)
{
    return EscapeSqlText(text, true);
}
// ToUtf8ByteString gives one character for each UTF-8 byte, and UrlEncode turns each of them back
// into its byte. So U+00E9 comes out as %C3%A9 here, but as %E9 when UrlEncode gets it directly.
QString utf8ThenUrlEncode(const QString &text)
{
    return UrlEncode(ToUtf8ByteString(text));
}

// UrlEncode writes a character of code page 1252 as its one byte and others as UTF-8: U+20AC gives
// %80, U+0100 gives %C4%80. HtmlDecode takes one level off &amp;lt; but turns &amp;trade; into the
// sign itself, as happens when the trade mark is replaced after &amp;; HtmlDecodeStored leaves
// &trade; there. HtmlToColorHex takes pairs by position and writes them in reverse: 00156E splits
// into 00, 15, 6E, while ABC splits into AB, C and nothing, giving &HCAB.
const TextCase kTextCases[] = {
    {"UrlKeepsLettersAndDigits", UrlEncode, u"AZaz09", u"AZaz09"},
    {"UrlBlankIsPlusAmpersandEscaped", UrlEncode, u"a b&c=d", u"a+b%26c%3Dd"},
    {"UrlControlsTakeTwoDigits", UrlEncode, u"\t\n", u"%09%0A"},
    {"UrlPunctuationEscaped", UrlEncode, u"-._~", u"%2D%2E%5F%7E"},
    {"UrlCodePage1252", UrlEncode, u"\u00e9\u20ac\u2122", u"%E9%80%99"},
    {"UrlOutsideCodePageIsUtf8", UrlEncode, u"\u0100\u4e2d\U0001F600?", u"%C4%80%E4%B8%AD%F0%9F%98%80%3F"},
    {"UrlLinkWithCyrillic", UrlEncode, u"https://x.io/a?q=\u041c\u0438\u0440",
        u"https%3A%2F%2Fx%2Eio%2Fa%3Fq%3D%D0%9C%D0%B8%D1%80"},
    {"UrlOfUtf8ByteString", utf8ThenUrlEncode, u"\u00e9", u"%C3%A9"},
    {"UrlOfUtf8ByteStringEveryByte", utf8ThenUrlEncode, u"\u20ac x\U0001F600\u0081",
        u"%E2%82%AC+x%F0%9F%98%80%C2%81"},
    {"OAuthBlankAndTilde", OAuthUrlEncode, u"a b~", u"a%20b%7E"},
    {"OAuthKeepsDotHyphenUnderscore", OAuthUrlEncode, u"a.b-c_d", u"a.b-c_d"},
    {"OAuthReserved", OAuthUrlEncode, u"&=+/?%", u"%26%3D%2B%2F%3F%25"},
    {"OAuthCodePage1252", OAuthUrlEncode, u"\u00e9", u"%E9"},
    {"Utf8ByteStringEmpty", ToUtf8ByteString, u"", u""},
    {"Utf8ByteStringTwoBytes", ToUtf8ByteString, u"\u00e9", u"\u00c3\u00a9"},
    {"Utf8ByteStringCodePageCharacters", ToUtf8ByteString, u"\u20ac", u"\u00e2\u201a\u00ac"},
    {"HtmlEncodeAll", HtmlEncode, u"a & <b> \"c\" 'd'\u2122",
        u"a&nbsp;&amp;&nbsp;&lt;b&gt;&nbsp;&quot;c&quot;&nbsp;&apos;d&apos;&trade;"},
    {"HtmlDecodeAll", HtmlDecode, u"a&nbsp;&amp;&nbsp;&lt;b&gt;&quot;c&quot;&apos;d&apos;&trade;",
        u"a & <b>\"c\"'d'\u2122"},
    {"HtmlDecodeOneLevel", HtmlDecode, u"&amp;lt;", u"&lt;"},
    {"HtmlDecodeTradeAfterAmpersand", HtmlDecode, u"&amp;trade;", u"\u2122"},
    {"HtmlDecodeLeavesOthers", HtmlDecode, u"&eacute;&#39;", u"&eacute;&#39;"},
    {"HtmlDecodeStoredUndoesEncodeExactly", HtmlDecodeStored, u"&amp;trade;&nbsp;&amp;amp;lt;&lt;b&gt;&trade;",
        u"&trade; &amp;lt;<b>\u2122"},
    {"XmlEncodeKeepsBlanksAndTrade", XmlEncode, u"<a b='1'>\"&\" \u2122</a>",
        u"&lt;a b=&apos;1&apos;&gt;&quot;&amp;&quot; \u2122&lt;/a&gt;"},
    {"FileNameBackslash", JustFileName, u"C:\\Photos\\beach.jpg", u"beach.jpg"},
    {"FileNameSlash", JustFileName, u"/home/ann/Photos/beach.jpg", u"beach.jpg"},
    {"FileNameTrailingSeparator", JustFileName, u"C:\\Photos\\", u""},
    {"FileNameNoSeparator", JustFileName, u"beach.jpg", u"beach.jpg"},
    {"UrlFileName", JustUrlFileName, u"https://host/a/b/photo_n.jpg", u"photo_n.jpg"},
    {"UrlFileNameTrailingSlash", JustUrlFileName, u"https://host/a/", u""},
    {"UrlFileNameNoSlash", JustUrlFileName, u"photo.jpg", u"photo.jpg"},
    {"UrlFileNameIgnoresBackslash", JustUrlFileName, u"a\\b", u"a\\b"},
    {"WithoutExtnCutsTwoOrMore", JustFileNameWithoutExtn, u"C:\\p\\photo.jpg", u"photo"},
    {"WithoutExtnKeepsOneLetter", JustFileNameWithoutExtn, u"/p/notes.c", u"notes.c"},
    {"WithoutExtnOnlyLastDot", JustFileNameWithoutExtn, u"a.b.cd", u"a.b"},
    {"WithoutExtnTrailingDot", JustFileNameWithoutExtn, u"name.", u"name."},
    {"WithoutExtnNoDot", JustFileNameWithoutExtn, u"C:\\my.dir\\name", u"name"},
    {"WithoutExtnDotName", JustFileNameWithoutExtn, u"C:\\p\\.ab", u""},
    {"ExtnWithDot", fileExtnWithDot, u"C:\\p\\photo.JPG", u".JPG"},
    {"ExtnWithoutDot", fileExtnWithoutDot, u"C:\\p\\photo.JPG", u"JPG"},
    {"ExtnNone", fileExtnWithDot, u"C:\\p\\photo", u""},
    {"ExtnFromFolderDot", fileExtnWithoutDot, u"C:\\my.dir\\file", u"dir\\file"},
    {"TrimNullCutsAtNul", TrimNullString, u"C:\\Users\0garbage\0", u"C:\\Users"},
    {"TrimNullRemovesCrLfPairsOnly", TrimNullString, u"a\r\nb\rc\nd", u"ab\rc\nd"},
    {"HtmlToColorHex", HtmlToColorHex, u"00156E", u"&H6E1500"},
    {"HtmlToColorHexShort", HtmlToColorHex, u"ABC", u"&HCAB"},
    {"SqlLiteralDoublesApostrophes", escapeLiteral, u"O'Brien's \"50%\"", u"O''Brien''s \"50%\""},
    {"SqlLikeEscapesWildcards", escapeLike, u"[%]_\\x*?'", u"[\\%]\\_\\\\x*?'"},
};

INSTANTIATE_TEST_SUITE_P(Table, TextHelperCases, ::testing::ValuesIn(kTextCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextHelpers, TextFitsInATrailingNulFreeBuffer)
{
    // A NUL inside a QString literal above ends it early; build it whole here.
    EXPECT_EQ(TrimNullString(QString::fromUtf16(u"abc\0def", 7)), QStringLiteral("abc"));
    // Text with neither a NUL nor a line break comes back unchanged.
    EXPECT_EQ(TrimNullString(QStringLiteral("no nul")), QStringLiteral("no nul"));
}

TEST(TextHelpers, HtmlEncodeAndDecodeRoundTrip)
{
    // The text already holds &amp;, which encodes to &amp;amp;, so decoding has to take off
    // exactly one level to give it back.
    const QString text = QStringLiteral("Tom & Jerry's <\"best\"> \u2122 &amp;");
    EXPECT_EQ(HtmlDecode(HtmlEncode(text)), text);
}

TEST(TextHelpers, ColorToHtml)
{
    // Puts red in the lowest byte: 0, 21, 110 packs to 0x6E1500, and the HTML form reads the bytes
    // from the low end up, giving #00156E.
    const auto rgb = [](quint32 r, quint32 g, quint32 b) { return r | g << 8 | b << 16; };
    EXPECT_EQ(ColorToHtml(rgb(0, 21, 110)), QStringLiteral("#00156E"));
    EXPECT_EQ(ColorToHtml(0), QStringLiteral("#000000"));
    EXPECT_EQ(ColorToHtml(rgb(255, 255, 255)), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(ColorToHtml(rgb(0x12, 0x34, 0x56)), QStringLiteral("#123456"));
    // A system colour keeps all eight digits: last, third-and-fourth and first pairs.
    EXPECT_EQ(ColorToHtml(0x8000000F), QStringLiteral("#0F0080"));
    for (const quint32 colour : {0x000000u, 0x6E1500u, 0xFFFFFFu, 0x0A0B0Cu, 0x123456u}) {
        // mid(1) drops the # that HtmlToColorHex doesn't expect. The padding restores leading
        // zeros that QString::number leaves out: 0x0A0B0C prints as a0b0c and must compare as
        // 0A0B0C.
        EXPECT_EQ(HtmlToColorHex(ColorToHtml(colour).mid(1)),
            QStringLiteral("&H") + QString::number(colour, 16).toUpper().rightJustified(6, u'0'));
    }
}

TEST(TextHelpers, CaseInsensitiveComparisonsCoverUnicode)
{
    EXPECT_TRUE(sameTextNoCase(u"\u00c9COLE", u"\u00e9cole"));
    EXPECT_TRUE(sameTextNoCase(u"\u03a3\u039f\u03a6\u0399\u0391", u"\u03c3\u03bf\u03c6\u03b9\u03b1"));
    // Case is folded but accents count, so e and U+00E9 stay different letters.
    EXPECT_FALSE(sameTextNoCase(u"cafe", u"caf\u00e9"));
    EXPECT_TRUE(containsTextNoCase(u"Caf\u00e9 au lait", u"CAF\u00c9"));
    EXPECT_FALSE(containsTextNoCase(u"Caf\u00e9 au lait", u"CAFE"));
}

// The LIKE form finds exactly the rows holding the user's text, with the
// wildcards and the escape character taken literally.
TEST(EscapeSqlText, LikePatternMatchesTheTextLiterallyInTheDatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("like.db"));
    {
        // The inner block closes the new, empty file before the database opens the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    platform::DbError error;
    auto db = platform::Database::open(path, &error);
    ASSERT_TRUE(db) << error.description.toStdString();
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE tblNames (sName TEXT)")));
    // Most names have a near twin, such as a_b and axb or back\slash and backslash. A wildcard
    // left unescaped, or an escape character misread, would bring in the twin or lose the wanted
    // row.
    const QStringList names = {"50% off", "50 percent off", "a_b", "axb", "back\\slash", "backslash", "[x]",
        "x", "O'Brien", "OBrien", "Say \"hi\"", "100%_\\"};
    for (const QString &name : names)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO tblNames (sName) VALUES (?)"), {name}));

    // Adds the outer % signs after escaping, so that they alone act as wildcards and the text may
    // stand anywhere in the name: 50% becomes the pattern %50\%%. The escape clause has to follow
    // the placeholder directly, as it belongs to the LIKE. Sorting gives the lists a fixed order
    // to compare.
    const auto find = [&](const QString &userText) {
        const QString sql = QStringLiteral("SELECT sName FROM tblNames WHERE sName LIKE ?") + LikeEscapeClause
            + QStringLiteral(" ORDER BY sName");
        platform::RecordSet rows = db->query(
            sql, {QStringLiteral("%") + EscapeSqlText(userText, true) + QStringLiteral("%")}, &error);
        EXPECT_FALSE(error.isError()) << error.description.toStdString();
        QStringList found;
        while (!rows.eof()) {
            found << rows.text(QStringLiteral("sName"));
            rows.moveNext();
        }
        return found;
    };
    EXPECT_EQ(find(QStringLiteral("50%")), QStringList {"50% off"});
    EXPECT_EQ(find(QStringLiteral("a_b")), QStringList {"a_b"});
    // Letter case is ignored by this LIKE, while the escaped underscore still keeps axb out.
    EXPECT_EQ(find(QStringLiteral("A_B")), QStringList {"a_b"});
    EXPECT_EQ(find(QStringLiteral("\\")), (QStringList {"100%_\\", "back\\slash"}));
    EXPECT_EQ(find(QStringLiteral("%_\\")), QStringList {"100%_\\"});
    EXPECT_EQ(find(QStringLiteral("[x]")), QStringList {"[x]"});
    EXPECT_EQ(find(QStringLiteral("'")), QStringList {"O'Brien"});
    EXPECT_EQ(find(QStringLiteral("\"hi\"")), QStringList {"Say \"hi\""});
    // Empty text leaves the pattern %%, which matches each row.
    EXPECT_EQ(find(QString()).size(), names.size());
}

TEST(FileToString, ReadsUtf16WithoutItsByteOrderMark)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("<html>caf\u00e9 \U0001F600</html>\r\n");
    const QString withMark = dir.filePath(QStringLiteral("bom.html"));
    const QString withoutMark = dir.filePath(QStringLiteral("plain.html"));
    // size() counts UTF-16 units, not characters: the emoji counts as two, so twice the size is
    // the full byte length. The bytes are in the machine's own order, which agrees with the FF FE
    // mark on little-endian machines.
    QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    for (const auto &[path, content] :
        {std::pair {withMark, QByteArray("\xff\xfe", 2) + bytes}, std::pair {withoutMark, bytes}}) {
        // Local to each round, so its destructor writes out and closes the file before
        // FileToString reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    EXPECT_EQ(FileToString(withMark), text);
    EXPECT_EQ(FileToString(withoutMark), text);
}

TEST(FileToString, MissingFileShowsTheErrorAndGivesEmptyText)
{
    QTemporaryDir dir;
    testsupport::ModalDriver driver;
    QString shown;
    QString title;
    int buttons = 0;
    // Starts at a value other than the expected NoIcon, so the last check fails if the handler
    // never ran.
    QMessageBox::Icon icon = QMessageBox::Critical;
    driver.onModal([&](QWidget *window) {
        auto *box = qobject_cast<QMessageBox *>(window);
        // A failing ASSERT leaves only this handler, not the test. The box would then stay
        // unanswered.
        ASSERT_TRUE(box);
        shown = box->text();
        title = box->windowTitle();
        buttons = int(box->standardButtons());
        icon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(FileToString(dir.filePath(QStringLiteral("missing.html"))), QString());
    EXPECT_EQ(driver.handledCount(), 1);
    // Only the start and end of the message are fixed; the error description between the brackets
    // is left open.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Error -2146825286 ("))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(") in procedure FileToString of Module modMain")));
    EXPECT_EQ(title, QStringLiteral("Ravo Lumora Orvanto"));
    EXPECT_EQ(buttons, int(QMessageBox::Ok));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
}

} // namespace
