/*
 * Escapes text by three routes. For the page and script escapes, builders fill one Table per kind,
 * table() keeps them for the whole program, and apply() walks the text and swaps in whatever the
 * table holds. The address escapes test each character themselves and write percent escapes,
 * mostly of the character's code page 1252 byte. The XML and colour functions stand apart, except
 * that colourAttribute() falls back on attribute() for colour text it can't rewrite as
 * hexadecimal.
 */
#include "foundation/Escape.h"

#include <cstdio>

#include <QHash>
#include <QRegularExpression>

namespace Escape {

namespace {

// Code page 1252 at 0x80-0x9F; the five codes the code page leaves open
// stand for the control characters of the same value.
constexpr std::array<char16_t, 32> Cp1252High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
    0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C,
    0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The character's code in code page 1252, or that of "?" when it has none.
uchar ansiCode(char16_t ch)
{
    // Outside 0x80-0x9F the code page and Unicode agree, so the value is the code. The rest are
    // searched for: U+20AC sits at index 0 and gives 0x80, while U+0080 is not in the table and
    // gives "?".
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return uchar(ch);
    for (size_t i = 0; i < Cp1252High.size(); ++i) {
        if (Cp1252High[i] == ch)
            return uchar(0x80 + i);
    }
    return '?';
}

char16_t ansiCharacter(uchar code)
{
    return code >= 0x80 && code < 0xA0 ? Cp1252High[code - 0x80] : char16_t(code);
}

bool isAsciiLetterOrDigit(char16_t ch)
{
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
}

void appendByteEscape(QString &out, uchar code)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    out += QLatin1Char(Hex[code >> 4]);
    out += QLatin1Char(Hex[code & 0xF]);
}

bool hasSingleByteCode(char16_t ch)
{
    // ansiCode() answers "?" both for a real question mark and for a character without a code; the
    // second test tells the two apart.
    return ansiCode(ch) != '?' || ch == u'?';
}

// "\u" and four lower-case hexadecimal digits: how the script escapes write
// a character.
std::string scriptUnicode(char16_t u)
{
    // Backslash, "u", four digits and the terminator take 7 of the 8 bytes; a 16-bit value never
    // needs a fifth digit.
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", unsigned(u));
    return text;
}

Table markupTextTable()
{
    Table t;
    t.ascii['&'] = "&amp;";
    t.ascii['<'] = "&lt;";
    t.ascii['>'] = "&gt;";
    t.ascii['"'] = "&quot;";
    return t;
}

Table attributeTable()
{
    Table t = markupTextTable();
    t.ascii['\''] = "&#39;";
    return t;
}

Table entitiesTable(bool keepTrademark)
{
    Table t = markupTextTable();
    t.ascii[' '] = "&nbsp;";
    t.ascii['\''] = "&apos;";
    // When the sign is kept, `wide` stays 0, which apply() reads as "no wide replacement".
    if (!keepTrademark) {
        t.wide = 0x2122;
        t.wideText = "&trade;";
    }
    return t;
}

Table serializedTextTable()
{
    Table t;
    t.ascii['&'] = "&amp;";
    t.ascii['<'] = "&lt;";
    t.ascii['>'] = "&gt;";
    t.wide = 0x00A0;
    t.wideText = "&nbsp;";
    return t;
}

Table engineScriptTable()
{
    Table t;
    for (char16_t u = 0; u < 0x20; ++u)
        t.ascii[u] = scriptUnicode(u);
    t.ascii['\''] = "\\'";
    t.ascii['\\'] = "\\\\";
    t.lineBreaks = {scriptUnicode(0x2028), scriptUnicode(0x2029)};
    return t;
}

// The order matters: the markup entities are laid over the script escapes last. They have no entry
// for the apostrophe, so its own one survives. Starting from attributeTable() instead would
// replace it with a bare "&#39;", which the page decodes to an apostrophe that ends the script
// string; "\&#39;" decodes to "\'" and stays inside it.
Table scriptInAttributeTable()
{
    Table t = engineScriptTable();
    t.ascii[0x7F] = scriptUnicode(0x7F);
    t.ascii['\''] = "\\&#39;";
    const Table markup = markupTextTable();
    for (char16_t u = 0; u < 128; ++u) {
        if (!markup.ascii[u].empty())
            t.ascii[u] = markup.ascii[u];
    }
    return t;
}

// The text with the table's replacements: the runs between them are copied
// whole.
QString apply(const Table &t, QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    // Null means the character stays. The pointer leads into the table itself, so no string is
    // copied per character.
    const auto replacement = [&t](char16_t u) -> const std::string * {
        if (u < 128)
            return t.ascii[u].empty() ? nullptr : &t.ascii[u];
        if (t.wide != 0 && u == t.wide)
            return &t.wideText;
        // Clearing the lowest bit maps both U+2028 and U+2029 to 0x2028; that same bit then picks
        // entry 0 or 1.
        if ((u & 0xFFFE) == 0x2028 && !t.lineBreaks[u & 1].empty())
            return &t.lineBreaks[u & 1];
        return nullptr;
    };
    // `from` is the start of the text not yet copied. For "a<b" the match at 1 writes "a" and
    // "&lt;" and moves it to 2; the tail after the loop adds "b".
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::string *with = replacement(text[i].unicode());
        if (!with)
            continue;
        out += text.mid(from, i - from);
        out += QLatin1String(with->data(), qsizetype(with->size()));
        from = i + 1;
    }
    out += text.mid(from);
    return out;
}

} // namespace

const Table &table(Kind kind)
{
    // The order must follow the enumerators of Kind, whose value is the index. The tables are
    // built on the first call and live until the program ends, so callers may hold the reference.
    static const std::array<Table, 6> tables = {markupTextTable(), attributeTable(), entitiesTable(false),
        serializedTextTable(), engineScriptTable(), scriptInAttributeTable()};
    return tables[size_t(kind)];
}

QString markupText(QStringView text)
{
    return apply(table(Kind::MarkupText), text);
}

QString attribute(QStringView text)
{
    return apply(table(Kind::Attribute), text);
}

QString entities(QStringView text, bool keepTrademark)
{
    if (!keepTrademark)
        return apply(table(Kind::Entities), text);
    // The shared Entities table replaces the trademark sign, so the variant that keeps it needs a
    // table of its own.
    static const Table keeping = entitiesTable(true);
    return apply(keeping, text);
}

QString serializedText(QStringView text)
{
    return apply(table(Kind::SerializedText), text);
}

QString engineScriptText(QStringView text)
{
    return apply(table(Kind::EngineScript), text);
}

QString scriptInAttribute(QStringView text)
{
    return apply(table(Kind::ScriptInAttribute), text);
}

QString scriptString(QStringView text)
{
    QString literal = QStringLiteral("'");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == ' ' || u == '.' || u == ',' || u == ':' || u == '/' || u == '-' || u == '_' || u == '?'
            || u == '=' || u == '%' || u == '+' || u == '#' || u == '(' || u == ')' || u == '!' || u == '*'
            || u == '@' || u == '~' || u == '[' || u == ']' || u == '{' || u == '}' || u == '|' || u == '^'
            || u == '$' || u == ';' || u == '`' || u > 0x7F;
        // The test for characters above 0x7F lets U+2028 and U+2029 through as plain, so they are
        // taken out again here.
        if (plain && u != 0x2028 && u != 0x2029)
            literal += c;
        else
            literal += QLatin1String(scriptUnicode(u).c_str());
    }
    literal += QLatin1Char('\'');
    return literal;
}

QString formValue(QStringView text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text.at(i).unicode();
        if (isAsciiLetterOrDigit(code)) {
            out += text.at(i);
        } else if (code == u' ') {
            // A "+" in the text itself takes the next branch and becomes "%2B", so the two stay
            // distinct.
            out += QLatin1Char('+');
        } else if (hasSingleByteCode(code)) {
            // U+00E9 becomes "%E9" here; U+0416 has no code and becomes "%D0%96" below.
            appendByteEscape(out, ansiCode(code));
        } else {
            // No single-byte code: the character's UTF-8 bytes, a surrogate
            // pair taken whole, so that nothing turns into a question mark.
            const bool pair
                = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            const qsizetype length = pair ? 2 : 1;
            for (const char byte : text.mid(i, length).toUtf8())
                appendByteEscape(out, uchar(byte));
            // Steps over the low half of a pair just written; the loop's own increment covers the
            // first half.
            i += length - 1;
        }
    }
    return out;
}

// Unlike formValue(), the blank becomes "%20", and there is no UTF-8 fallback. Text passed through
// utf8AsCodePage() first has a code for every character, so its UTF-8 bytes are what gets escaped.
QString oauthValue(QStringView text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (isAsciiLetterOrDigit(code) || code == u'.' || code == u'-' || code == u'_')
            out += ch;
        else
            appendByteEscape(out, ansiCode(code));
    }
    return out;
}

// ansiCode() maps each character produced here back to its byte. U+20AC has the bytes E2 82 AC,
// which become U+00E2, U+201A and U+00AC, and formValue() then writes "%E2%82%AC" instead of
// "%80".
QString utf8AsCodePage(QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *write = out.data();
    for (const char byte : bytes)
        *write++ = QChar(ansiCharacter(uchar(byte)));
    return out;
}

// "%" is left alone, so escapes already in the address are not encoded twice.
QString urlInPage(QStringView url)
{
    QString safe;
    safe.reserve(url.size());
    for (const QChar c : url) {
        switch (c.unicode()) {
        case '"':
            safe += QLatin1String("%22");
            break;
        case '\'':
            safe += QLatin1String("%27");
            break;
        case '\\':
            safe += QLatin1String("%5C");
            break;
        case '<':
            safe += QLatin1String("%3C");
            break;
        case '>':
            safe += QLatin1String("%3E");
            break;
        case ',':
            safe += QLatin1String("%2C");
            break;
        case '\r':
            safe += QLatin1String("%0D");
            break;
        case '\n':
            safe += QLatin1String("%0A");
            break;
        default:
            safe += c;
        }
    }
    return safe;
}

QString webLink(QStringView url)
{
    const QStringView trimmed = url.trimmed();
    if (!trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return {};
    return urlInPage(trimmed);
}

namespace {

// Whether a code point may appear in an XML 1.0 document at all.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString xml(QStringView text)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                result += c;
                result += text.at(++i);
            }
            continue; // a lone half of a pair is no character
        }
        // Pairs were consumed whole above, so a low half met here has no partner and is dropped.
        if (c.isLowSurrogate())
            continue;
        const char16_t u = c.unicode();
        switch (u) {
        // `continue` inside the switch moves on to the next character; only the default case
        // reaches the validity test below.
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
            result += QLatin1String("&#x") + QString::number(uint(u), 16).toUpper() + QLatin1Char(';');
            continue;
        default:
            break;
        }
        if (!isXmlChar(u))
            continue;
        result += c;
    }
    return result;
}

QString colourHex(const QString &colour)
{
    // The engine reads a bgcolor attribute by HTML's legacy colour rules,
    // which know no rgb() notation.
    static const QRegularExpression rgb(
        QStringLiteral("^\\s*rgb\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*\\)\\s*$"));
    const QRegularExpressionMatch match = rgb.match(colour);
    if (!match.hasMatch())
        return colour;
    QString hex = QStringLiteral("#");
    // Three digits allow up to 999, hence the cap at 255; two padded digits per channel keep the
    // length fixed. "rgb(300, 0, 10)" gives "#FF000A".
    for (int i = 1; i <= 3; ++i)
        hex += QStringLiteral("%1")
                   .arg(std::min(match.captured(i).toInt(), 255), 2, 16, QLatin1Char('0'))
                   .toUpper();
    return hex;
}

QString colourAttribute(const QString &colour)
{
    // A page has 14 colours at most: each is read once, not once a cell.
    thread_local QHash<QString, QString> known;
    const auto found = known.constFind(colour);
    if (found != known.constEnd())
        return *found;
    // Keeps the cache small when colour texts keep changing. Results are returned by value, so
    // clearing it cannot invalidate one handed out earlier.
    if (known.size() > 64)
        known.clear();
    const QString hex = colourHex(colour);
    // Equal texts mean colourHex() recognised no rgb() form, so the unknown text must be escaped;
    // "#" and hexadecimal digits need no escaping.
    return known[colour] = hex == colour ? attribute(colour) : hex;
}

} // namespace Escape
