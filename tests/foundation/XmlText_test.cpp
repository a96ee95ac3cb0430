/*
 * Checks the escaping of text for XML twice: against the exact expected string, and by placing the
 * result in a small document that a strict parser must accept.
 */
#include <gtest/gtest.h>

#include "foundation/XmlText.h"
#include "support/StrictXml.h"

namespace {

struct EscapeCase {
    const char *name;
    QString value;
    QString escaped;
};

// An ampersand is escaped wherever it stands, so text that already looks like an entity is read
// back literally. Tabs and line breaks become character references because a parser turns raw ones
// in an attribute value into spaces.
TEST(XmlText, EscapesMarkupKeepsLineBreaksAndDropsWhatXmlForbids)
{
    const EscapeCase cases[] = {
        {"markup", QStringLiteral("a<b>&\"c\"'d'"),
            QStringLiteral("a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;")},
        {"an entity stays text", QStringLiteral("&nbsp;&amp;"), QStringLiteral("&amp;nbsp;&amp;amp;")},
        {"line breaks survive attributes", QStringLiteral("a\tb\r\nc"), QStringLiteral("a&#x9;b&#xD;&#xA;c")},
        {"line separators", QString(QChar(0x2028)) + QChar(0x2029) + QChar(0x85),
            QStringLiteral("&#x2028;&#x2029;&#x85;")},
        {"NUL and controls dropped",
            QStringLiteral("a") + QChar(0) + QChar(1) + QChar(0x1F) + QStringLiteral("b"),
            QStringLiteral("ab")},
        {"non-characters dropped", QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("b"),
            QStringLiteral("ab")},
        {"lone surrogates dropped", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00),
            QStringLiteral("ab")},
        {"pairs and accents kept", QString::fromUtf8("Ren\u00e9e \U0001F600 \u00a0"),
            QString::fromUtf8("Ren\u00e9e \U0001F600 \u00a0")},
        {"empty", QString(), QString()},
    };
    for (const EscapeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString escaped = XmlText::escape(c.value);
        EXPECT_EQ(escaped, c.escaped);
        // In both kinds of attribute and in content the document stays whole.
        const QString document = QStringLiteral("<r a='") + escaped + QStringLiteral("' b=\"") + escaped
            + QStringLiteral("\">") + escaped + QStringLiteral("</r>");
        // An empty error string means the document parsed. The value sits in single quotes, double
        // quotes and content, so an unescaped quote of either kind would break it.
        EXPECT_EQ(testsupport::strictXmlError(document), QString());
    }
}

} // namespace
