/*
 * Feeds hostile text to the Escape functions and compares the result with the exact text expected
 * for each place: markup, attributes, scripts, form and OAuth values, addresses and XML. The first
 * test is a table in which each row pairs one function with one value, so a new case needs just a
 * new row. The second puts one escaped value into a whole XML document and has a strict reader
 * judge it. The last covers colours, which are converted as well as escaped.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/Escape.h"
#include "support/StrictXml.h"

namespace {

// Built from a QChar because a QString made from a C string literal stops at the first NUL, so the
// character would be missing from the test values.
const QString Nul = QString(QChar(0));
const QString LineSeparator = QString(QChar(0x2028));

// `escape` is a std::function, so functions with different parameter lists fit the same table once
// a lambda has reduced them to one argument.
struct EscapeCase {
    const char *name;
    std::function<QString(const QString &)> escape;
    QString value;
    QString escaped;
};

// Every kind of escape against the values that break pages, scripts,
// addresses and XML files when written unescaped.
TEST(Escape, EachKindWritesHostileValuesForItsPlace)
{
    // Each lambda fixes the call to a single argument. entities() is also called with a second
    // argument below, and that row brings its own lambda.
    const auto markup = [](const QString &v) { return Escape::markupText(v); };
    const auto attribute = [](const QString &v) { return Escape::attribute(v); };
    const auto entities = [](const QString &v) { return Escape::entities(v); };
    const auto serialized = [](const QString &v) { return Escape::serializedText(v); };
    const auto script = [](const QString &v) { return Escape::scriptString(v); };
    const auto engine = [](const QString &v) { return Escape::engineScriptText(v); };
    const auto inAttribute = [](const QString &v) { return Escape::scriptInAttribute(v); };
    const auto form = [](const QString &v) { return Escape::formValue(v); };
    const auto oauth = [](const QString &v) { return Escape::oauthValue(v); };
    const auto inPage = [](const QString &v) { return Escape::urlInPage(v); };
    const auto link = [](const QString &v) { return Escape::webLink(v); };
    const auto xml = [](const QString &v) { return Escape::xml(v); };

    const EscapeCase cases[] = {
        {"markup: quotes and tags", markup, "<b a=\"x\">'&'", "&lt;b a=&quot;x&quot;&gt;'&amp;'"},
        {"markup: an entity stays text", markup, "&amp;", "&amp;amp;"},
        {"markup: NUL and U+2028 pass", markup, "a" + Nul + LineSeparator, "a" + Nul + LineSeparator},
        {"attribute: both quotes", attribute, "\"x' onclick='y", "&quot;x&#39; onclick=&#39;y"},
        {"attribute: </script>", attribute, "</script>", "&lt;/script&gt;"},
        {"entities: blanks, quotes, trademark", entities, QString::fromUtf8("a 'b' \"c\" <\u2122>"),
            "a&nbsp;&apos;b&apos;&nbsp;&quot;c&quot;&nbsp;&lt;&trade;&gt;"},
        {"entities kept trademark", [](const QString &v) { return Escape::entities(v, true); },
            QString::fromUtf8("\u2122 &"), QString::fromUtf8("\u2122&nbsp;&amp;")},
        {"serialized: no-break space, quotes stay", serialized, QString::fromUtf8("a\u00a0\"<&>'"),
            "a&nbsp;\"&lt;&amp;&gt;'"},
        {"script: </script> and quotes", script, "</script>'\"&",
            "'\\u003c/script\\u003e\\u0027\\u0022\\u0026'"},
        {"script: NUL, line separator, backslash", script, Nul + LineSeparator + "\\",
            "'\\u0000\\u2028\\u005c'"},
        {"script: plain address stays", script, "http://a.example/x?y=1#z", "'http://a.example/x?y=1#z'"},
        {"engine script: quote, backslash, controls", engine, "a'b\\c\n" + Nul + LineSeparator,
            "a\\'b\\\\c\\u000a\\u0000\\u2028"},
        {"engine script: markup passes", engine, "</script><b class=\"x\">", "</script><b class=\"x\">"},
        {"script in attribute: ends neither", inAttribute, "x');alert(\"1\")//\\" + QString(QChar(0x7F)),
            "x\\&#39;);alert(&quot;1&quot;)//\\\\\\u007f"},
        {"script in attribute: line separator", inAttribute, "<" + LineSeparator + "&", "&lt;\\u2028&amp;"},
        {"form value: code page and UTF-8", form, QString::fromUtf8("a b&\u00e9\u20ac\u4e2d"),
            "a+b%26%E9%80%E4%B8%AD"},
        {"form value: NUL", form, "a" + Nul, "a%00"},
        {"oauth value: blank, tilde, no code page", oauth, QString::fromUtf8("a b~.-_\u4e2d"),
            "a%20b%7E.-_%3F"},
        {"url in page: what ends a value or line", inPage, "a\"b'c\\d<e>f,g\r\nh",
            "a%22b%27c%5Cd%3Ce%3Ef%2Cg%0D%0Ah"},
        {"web link: javascript refused", link, "javascript:alert(1)", ""},
        {"web link: javascript with blanks refused", link, "  JavaScript:alert(1)", ""},
        {"web link: data refused", link, "data:text/html,<script>", ""},
        {"web link: ftp refused", link, "ftp://x", ""},
        {"web link: http kept, made safe", link, " HTTPS://x/a,b'\" ", "HTTPS://x/a%2Cb%27%22"},
        {"xml: markup", xml, "a<b>&\"c\"'d'", "a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;"},
        {"xml: an entity stays text", xml, "&nbsp;&amp;", "&amp;nbsp;&amp;amp;"},
        {"xml: line breaks survive attributes", xml, "a\tb\r\nc", "a&#x9;b&#xD;&#xA;c"},
        {"xml: line separators", xml, LineSeparator + QChar(0x2029) + QChar(0x85), "&#x2028;&#x2029;&#x85;"},
        {"xml: NUL and controls dropped", xml, "a" + Nul + QChar(1) + QChar(0x1F) + "b", "ab"},
        {"xml: non-characters dropped", xml, "a" + QString(QChar(0xFFFE)) + QChar(0xFFFF) + "b", "ab"},
        {"xml: lone surrogates dropped", xml, "a" + QString(QChar(0xD800)) + "b" + QChar(0xDC00), "ab"},
        {"xml: pairs and accents kept", xml, QString::fromUtf8("Ren\u00e9e \U0001F600 \u00a0"),
            QString::fromUtf8("Ren\u00e9e \U0001F600 \u00a0")},
        {"empty", attribute, QString(), QString()},
    };
    for (const EscapeCase &c : cases) {
        // Adds the row's name to a failure message, since all rows share the one assertion below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.escape(c.value), c.escaped);
    }
}

TEST(Escape, XmlKeepsTheDocumentWholeInContentAndBothAttributeQuotes)
{
    // The tail "]]></r><x/>" would close the root element and open a second one if it got through
    // unescaped. The NUL and the lone surrogate are characters that XML does not allow in any
    // form, so they have to be dropped.
    const QString hostile = "a<b>&\"c\"'d'\t" + Nul + LineSeparator + QChar(0xD800) + "]]></r><x/>";
    const QString escaped = Escape::xml(hostile);
    const QString document = QStringLiteral("<r a='") + escaped + QStringLiteral("' b=\"") + escaped
        + QStringLiteral("\">") + escaped + QStringLiteral("</r>");
    // The same escaped text stands in a single-quoted attribute, a double-quoted attribute and the
    // content. An empty error text means that the reader accepted all three.
    EXPECT_EQ(testsupport::strictXmlError(document), QString());
}

// An rgb() value becomes hexadecimal: 203, 198 and 160 give CB, C6 and A0. Blanks are ignored and
// a part above 255 is held at 255, so 300 gives FF. Other text is passed on with attribute
// escaping, which leaves "red" as it is and disarms the quote and brackets of the script row.
TEST(Escape, ColoursForBgcolor)
{
    struct Case {
        QString colour;
        QString attribute;
    };
    const Case cases[] = {
        {"rgb(203,198,160)", "#CBC6A0"},
        {" rgb( 1 , 2 , 300 ) ", "#0102FF"},
        {"#eeeeee", "#eeeeee"},
        {"red", "red"},
        {"\"><script>", "&quot;&gt;&lt;script&gt;"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.colour.toStdString());
        EXPECT_EQ(Escape::colourAttribute(c.colour), c.attribute);
        // Asked twice, as every cell of a page asks.
        EXPECT_EQ(Escape::colourAttribute(c.colour), c.attribute);
    }
}

} // namespace
