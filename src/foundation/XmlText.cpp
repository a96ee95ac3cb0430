/*
 * Works through UTF-16 text once, pairing surrogates first, then replacing markup and
 * line-breaking characters, and finally dropping whatever isXmlChar refuses.
 */
#include "foundation/XmlText.h"

namespace XmlText {

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

QString escape(QStringView text)
{
    QString result;
    // Leaves room for one eighth growth, so 80 characters reserve 90; text with more escapes than
    // that still grows by itself.
    result.reserve(text.size() + text.size() / 8);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            // A proper pair always encodes U+10000 to U+10FFFF, which XML allows in full, so both
            // halves are copied unchecked and ++i consumes the second.
            if (i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                result += c;
                result += text.at(++i);
            }
            continue; // a lone half of a pair is no character
        }
        if (c.isLowSurrogate())
            continue;
        const char16_t u = c.unicode();
        switch (u) {
        case u'&':
            result += QLatin1String("&amp;");
            continue;
        case u'<':
            result += QLatin1String("&lt;");
            continue;
        case u'>':
            result += QLatin1String("&gt;");
            continue;
        case u'"':
            result += QLatin1String("&quot;");
            continue;
        case u'\'':
            result += QLatin1String("&apos;");
            continue;
        case 0x9:
        case 0xA:
        case 0xD:
        case 0x85:
        case 0x2028:
        case 0x2029:
            // A line feed becomes "&#xA;".
            result += QLatin1String("&#x") + QString::number(uint(u), 16).toUpper() + QLatin1Char(';');
            continue;
        default:
            break;
        }
        // Tab, line feed and carriage return have already left through the switch.
        if (!isXmlChar(u))
            continue;
        result += c;
    }
    return result;
}

} // namespace XmlText
