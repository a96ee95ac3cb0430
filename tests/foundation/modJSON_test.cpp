/*
 * Checks how ParseJson reads JSON, including much that strict JSON forbids, and how cStringBuilder
 * grows its buffer. Most cases are rows of one table: the text is parsed, the value is turned into
 * a short notation by dump, and both that and the diagnostics are compared. An error does not
 * discard the result; what was read before it is kept and the diagnostics say what stopped the
 * reading. The later cases cover access by key and position, large input and deep nesting.
 */
#include "foundation/cStringBuilder.h"
#include "foundation/modJSON.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// A compact picture of a parsed value: ~ is the empty value, 2.5d a double,
// {k=v,...} a dictionary in member order, [a,b] a list.
QString dump(const JsonValue &value)
{
    // Dictionaries and lists call dump again for their contents, so the depth of the calls follows
    // the depth of the value.
    switch (value.kind()) {
    case JsonValue::Kind::Empty:
        return QStringLiteral("~");
    case JsonValue::Kind::Null:
        return QStringLiteral("null");
    case JsonValue::Kind::Boolean:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Kind::Integer:
        return QString::number(value.toInt());
    case JsonValue::Kind::Double:
        // 17 significant digits are enough to tell any two doubles apart, and the d separates a
        // double from an integer: 7. is shown as 7d and 7 as 7.
        return QString::number(value.toDouble(), 'g', 17) + QLatin1Char('d');
    case JsonValue::Kind::Text:
        return QLatin1Char('"') + value.toText() + QLatin1Char('"');
    case JsonValue::Kind::Dictionary: {
        QStringList members;
        for (const auto &entry : *value.dictionary())
            members << entry.key + QLatin1Char('=') + dump(entry.value);
        return QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    case JsonValue::Kind::List: {
        QStringList items;
        for (const JsonValue &item : *value.list())
            items << dump(item);
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    }
    return {};
}

struct JsonCase {
    const char *name;
    const char16_t *input;
    const char16_t *expected;
    const char16_t *diagnostics;
};

class ParseJsonCases : public ::testing::TestWithParam<JsonCase> { };

TEST_P(ParseJsonCases, ReadsTolerantly)
{
    const JsonCase &c = GetParam();
    // Filled beforehand so that the rows with empty diagnostics also show that ParseJson clears
    // the text.
    QString diagnostics = QStringLiteral("left from before");
    const JsonValue value = ParseJson(QString::fromUtf16(c.input), &diagnostics);
    EXPECT_EQ(dump(value), QString::fromUtf16(c.expected));
    EXPECT_EQ(diagnostics, QString::fromUtf16(c.diagnostics));
}

// Errors end the object or list they occur in. 12345678901 does not fit 32 bits, so {a=1} remains
// and c is never read. A repeated key keeps its first value and drops all that follows, b
// included. A bad true or null still adds an element, false or empty, before the list stops.
// Positions count from 1: in {"a" 1} the 1 is character 6. Text that simply breaks off gives no
// diagnostics, but a number cut off by the end becomes empty.
const JsonCase kCases[] = {
    {"EmptyObjectAfterBlanks", u"  {}", u"{}", u""},
    {"EmptyArrayAfterBlanks", u" \t\r\n[ ]", u"[]", u""},
    {"DigitFirstIsNoJson", u"123", u"~", u"Invalid JSON"},
    {"EmptyTextIsNoJson", u"", u"~", u"Invalid JSON"},
    {"SingleQuotes", u"{'name':'Ann'}", u"{name=\"Ann\"}", u""},
    {"UnquotedKey", u"{name:\"Ann\"}", u"{name=\"Ann\"}", u""},
    {"MissingComma", u"{\"a\":1 \"b\":2}", u"{a=1,b=2}", u""},
    {"ValueKinds", u"[1, 2.5, -3e2, true, false, null]", u"[1,2.5d,-300d,true,false,null]", u""},
    {"SignsAndExponents", u"[+5, -0, 1.5E3, .5, 7.]", u"[5,0,1500d,0.5d,7d]", u""},
    {"IntegerTooLargeEndsObject", u"{\"a\":1,\"big\":12345678901,\"c\":3}", u"{a=1}", u"Overflow: big\r\n"},
    {"DoubleTooLargeEndsObject", u"{\"a\":1e400,\"b\":2}", u"{}", u"Overflow: a\r\n"},
    {"DoubleTooSmallIsZero", u"[1e-400]", u"[0d]", u""},
    {"LoneMinusEndsArray", u"[1,-,2]", u"[1]", u"Type mismatch: ,2]\r\n"},
    {"TrailingCommaInArray", u"[1,]", u"[1]", u"Type mismatch: ]\r\n"},
    {"Escapes", u"[\"\\u00e9\\u20ac\\x\\\"\\\\\\/\\n\\t\"]", u"[\"\u00e9\u20acx\"\\/\n\t\"]", u""},
    {"SurrogatePairEscape", u"[\"\\ud83d\\ude00\"]", u"[\"\U0001F600\"]", u""},
    {"ShortUnicodeEscape", u"[\"\\u41zz!\"]", u"[\"A!\"]", u""},
    {"EscapedSingleQuote", u"['it\\'s']", u"[\"it's\"]", u""},
    {"KeyKeepsColonLosesSpace", u"{\"a:b\":1,\"c d\":2}", u"{a:b=1,cd=2}", u""},
    {"KeyKeepsBackslash", u"{\"a\\n\":1}", u"{a\\n=1}", u""},
    {"CutOffInArray", u"[1,2", u"[1,~]", u""},
    {"CutOffInObject", u"{\"a\":1", u"{a=~}", u""},
    {"CutOffInString", u"[\"open", u"[\"open\"]", u""},
    {"BlockCommentFirst", u"/* note */ {\"a\":1}", u"{a=1}", u""},
    {"LineCommentFirst", u"// note\n{\"a\":1}", u"{a=1}", u""},
    {"ParenthesesAroundArray", u"([1,2])", u"[1,2]", u""},
    {"SlashEndsLineComment", u"// note/ {\"a\":1}", u"{a=1}", u""},
    {"DoubleStarRestartsBlockComment", u"/* a **/ [1] */ [2]", u"[2]", u""},
    {"DuplicateKeyKeepsFirst", u"{\"a\":1,\"a\":2,\"b\":3}", u"{a=1}",
        u"This key is already associated with an element of this collection: a\r\n"},
    {"TextAfterValueIgnored", u"{\"a\":1} trailing", u"{a=1}", u""},
    {"KeyWithoutColon", u"{\"a\" 1}", u"{a=1}", u"Invalid Key at position 6 : a\r\n"},
    {"BadBooleanStopsArray", u"[tru]", u"[false]", u"Invalid Boolean at position 2 : tru]\r\n"},
    {"BadNullStopsArray", u"[nul, 1]", u"[~]", u"Invalid null value at position 2 : nul, 1]\r\n"},
    {"Nested", u"{\"data\":[{\"id\":\"1\"},{\"id\":\"2\"}],\"n\":null}",
        u"{data=[{id=\"1\"},{id=\"2\"}],n=null}", u""},
};

INSTANTIATE_TEST_SUITE_P(Table, ParseJsonCases, ::testing::ValuesIn(kCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ParseJson, MembersAreReadByKeyAndPosition)
{
    const JsonValue answer = ParseJson(u"{\"data\":[{\"id\":\"10\",\"x\":12.5},{\"id\":\"11\"}],\"ID\":7}");
    // Position 1 is the first element, so "10" is found there and position 0 gives the empty
    // value.
    EXPECT_EQ(answer["data"][1]["id"].toText(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(answer["data"][1]["x"].toDouble(), 12.5);
    EXPECT_EQ(answer["data"][2]["id"].toText(), QStringLiteral("11"));
    EXPECT_EQ(answer["ID"].toInt(), 7);
    // Keys are exact, positions count from 1: everything else is empty.
    EXPECT_TRUE(answer["id"].isEmpty());
    EXPECT_TRUE(answer["data"][0].isEmpty());
    EXPECT_TRUE(answer["data"][3].isEmpty());
    // Asking a list for a key gives the empty value instead of failing, so a chain of lookups can
    // be written without checking each step.
    EXPECT_TRUE(answer["data"]["id"].isEmpty());
    EXPECT_EQ(answer["missing"].toText(), QString());
    // The keys come back in the order of the text and in their own case; "ID" and "id" are
    // different keys.
    EXPECT_EQ(answer.dictionary()->keys(), (QStringList {"data", "ID"}));
}

TEST(ParseJson, LargeObjectsFindKeysAndDuplicates)
{
    QString text = QStringLiteral("{");
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("\"k%1\":%1,").arg(i);
    // The loop leaves a comma at the end, so these members follow directly. The repeated k50 ends
    // the object, which leaves the 100 members and never reaches "after".
    text += QStringLiteral("\"k50\":0,\"after\":1}");
    QString diagnostics;
    const JsonValue value = ParseJson(text, &diagnostics);
    // An ASSERT, because the checks below make sense only if the dictionary has its full size.
    ASSERT_EQ(value.dictionary()->count(), 100);
    EXPECT_EQ(value["k0"].toInt(), 0);
    EXPECT_EQ(value["k50"].toInt(), 50);
    EXPECT_EQ(value["k99"].toInt(), 99);
    EXPECT_FALSE(value.dictionary()->contains(u"after"));
    EXPECT_EQ(diagnostics,
        QStringLiteral("This key is already associated with an element of this collection: k50\r\n"));
}

TEST(ParseJson, LongStringsComeBackWhole)
{
    QString expected;
    QString json = QStringLiteral("[\"");
    // Each round adds five characters, abc, é and a slash, so the result has 100000. The two
    // escapes break every round into pieces that have to be joined in order, while the second
    // string is one long run without escapes.
    for (int i = 0; i < 20000; ++i) {
        json += QStringLiteral("abc\\u00e9\\/");
        expected += QStringLiteral("abc\u00e9/");
    }
    json += QStringLiteral("\", \"") + QString(100000, QLatin1Char('z')) + QStringLiteral("\"]");
    const JsonValue value = ParseJson(json);
    ASSERT_TRUE(value.isList());
    EXPECT_EQ(value[1].toText(), expected);
    EXPECT_EQ(value[2].toText(), QString(100000, QLatin1Char('z')));
}

TEST(ParseJson, DeepNestingEndsInsteadOfOverflowingTheStack)
{
    // 200000 open brackets would need as many nested calls. The parser must stop at a depth of its
    // own, still return the outer list and quote the rest from a bracket on.
    const QString text = QString(200000, QLatin1Char('[')) + QString(200000, QLatin1Char(']'));
    QString diagnostics;
    const JsonValue value = ParseJson(text, &diagnostics);
    ASSERT_TRUE(value.isList());
    EXPECT_TRUE(diagnostics.startsWith(QStringLiteral("Out of stack space: [")));
}

TEST(ParseJson, DiagnosticsQuoteABoundedPartOfTheRest)
{
    const QString tail(100000, QLatin1Char('x'));
    QString diagnostics;
    ParseJson(QStringLiteral("[tru") + tail, &diagnostics);
    EXPECT_TRUE(diagnostics.startsWith(QStringLiteral("Invalid Boolean at position 2 : truxx")));
    // The unread rest is about 100000 characters long, so the limit holds only if the quoted part
    // is cut.
    EXPECT_LT(diagnostics.size(), 300);
}

TEST(ParseJson, EachCallStartsFreshDiagnostics)
{
    QString diagnostics;
    ParseJson(u"[tru]", &diagnostics);
    EXPECT_FALSE(diagnostics.isEmpty());
    ParseJson(u"[true]", &diagnostics);
    EXPECT_TRUE(diagnostics.isEmpty());
}

TEST(cStringBuilder, GrowsByWholeChunks)
{
    cStringBuilder builder;
    EXPECT_EQ(builder.capacity(), 0);
    EXPECT_TRUE(builder.toString().isEmpty());

    // Capacity counts bytes and grows in steps of 16384. 8193 characters of two bytes each need
    // 16386, two more than one chunk, so there must be two chunks, 32768 bytes.
    const QString text(8193, QLatin1Char('q'));
    builder.Append(text);
    EXPECT_EQ(builder.capacity(), 32768);
    EXPECT_EQ(builder.toString(), text);

    builder.Append(QStringLiteral("\u00e9!"));
    // The two added characters bring the need to 16390 bytes, which still fits, so the buffer must
    // not grow.
    EXPECT_EQ(builder.capacity(), 32768);
    EXPECT_EQ(builder.toString(), text + QStringLiteral("\u00e9!"));
}

TEST(cStringBuilder, AppendsOnePieceAtATime)
{
    cStringBuilder builder;
    builder.Append(QStringLiteral("ab"));
    EXPECT_EQ(builder.capacity(), 16384);
    // 9002 characters need 18004 bytes, so the second chunk is added in the middle of the loop and
    // the text written before it has to survive the move.
    for (int i = 0; i < 9000; ++i)
        builder.Append(QChar(u'c'));
    EXPECT_EQ(builder.capacity(), 32768);
    EXPECT_EQ(builder.toString(), QStringLiteral("ab") + QString(9000, QLatin1Char('c')));
}

} // namespace
