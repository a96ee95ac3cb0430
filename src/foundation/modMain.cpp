#include "foundation/modMain.h"

#include <array>

#include <QFile>
#include <QMessageBox>

namespace {

// Code page 1252 at 0x80-0x9F; the five codes the code page leaves open
// stand for the control characters of the same value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// The character's code in code page 1252, or that of "?" when it has none.
uchar ansiCode(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return uchar(ch);
    for (size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == ch)
            return uchar(0x80 + i);
    }
    return '?';
}

char16_t ansiCharacter(uchar code)
{
    return code >= 0x80 && code < 0xA0 ? kCp1252High[code - 0x80] : char16_t(code);
}

bool isAsciiLetterOrDigit(char16_t ch)
{
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
}

void appendByteEscape(QString &out, uchar code)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    out += QLatin1Char(kHex[code >> 4]);
    out += QLatin1Char(kHex[code & 0xF]);
}

void appendEscape(QString &out, char16_t ch)
{
    appendByteEscape(out, ansiCode(ch));
}

bool hasSingleByteCode(char16_t ch)
{
    return ansiCode(ch) != '?' || ch == u'?';
}

QString afterLastOf(const QString &text, qsizetype separator)
{
    return separator < 0 ? text : text.mid(separator + 1);
}

} // namespace

QString EscapeSqlText(const QString &text, bool forLike)
{
    if (!forLike) {
        QString result = text;
        return result.replace(QLatin1Char('\''), QLatin1String("''"));
    }
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar ch : text) {
        if (ch == u'\\' || ch == u'%' || ch == u'_')
            result += QLatin1Char('\\');
        result += ch;
    }
    return result;
}

bool sameTextNoCase(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool containsTextNoCase(QStringView text, QStringView part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

QString UrlEncode(const QString &text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text.at(i).unicode();
        if (isAsciiLetterOrDigit(code)) {
            out += text.at(i);
        } else if (code == u' ') {
            out += QLatin1Char('+');
        } else if (hasSingleByteCode(code)) {
            appendEscape(out, code);
        } else {
            // No single-byte code: the character's UTF-8 bytes, a surrogate
            // pair taken whole, so that nothing turns into a question mark.
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size()
                    && text.at(i + 1).isLowSurrogate() ? 2 : 1;
            for (const char byte : QStringView(text).mid(i, length).toUtf8())
                appendByteEscape(out, uchar(byte));
            i += length - 1;
        }
    }
    return out;
}

QString OAuthUrlEncode(const QString &text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (isAsciiLetterOrDigit(code) || code == u'.' || code == u'-' || code == u'_')
            out += ch;
        else
            appendEscape(out, code);
    }
    return out;
}

QString ToUtf8ByteString(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *write = out.data();
    for (const char byte : bytes)
        *write++ = QChar(ansiCharacter(uchar(byte)));
    return out;
}

QString JustUrlFileName(const QString &url)
{
    return afterLastOf(url, url.lastIndexOf(QLatin1Char('/')));
}

QString HtmlEncode(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    result.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    result.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    result.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    result.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    result.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    result.replace(QChar(u'\u2122'), QLatin1String("&trade;"));
    return result;
}

QString HtmlDecode(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("&apos;"), QLatin1String("'"));
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    result.replace(QLatin1String("&trade;"), QString(QChar(u'\u2122')));
    return result;
}

QString HtmlDecodeStored(const QString &text)
{
    static const std::pair<QLatin1String, QChar> entities[] = {
        {QLatin1String("&apos;"), QLatin1Char('\'')},
        {QLatin1String("&quot;"), QLatin1Char('"')},
        {QLatin1String("&nbsp;"), QLatin1Char(' ')},
        {QLatin1String("&gt;"), QLatin1Char('>')},
        {QLatin1String("&lt;"), QLatin1Char('<')},
        {QLatin1String("&amp;"), QLatin1Char('&')},
        {QLatin1String("&trade;"), QChar(u'\u2122')},
    };
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        bool decoded = false;
        if (text.at(i) == QLatin1Char('&')) {
            for (const auto &[entity, character] : entities) {
                if (QStringView(text).mid(i).startsWith(entity)) {
                    result.append(character);
                    i += entity.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded)
            result.append(text.at(i++));
    }
    return result;
}

QString XmlEncode(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    result.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    result.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    result.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    result.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return result;
}

QString JustFileName(const QString &path)
{
    return afterLastOf(path, qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))));
}

QString JustFileNameWithoutExtn(const QString &path)
{
    const QString name = JustFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.size() - dot - 1 >= 2)
        return name.left(dot);
    return name;
}

QString JustFileExtn(const QString &path, bool withDot)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    return path.mid(withDot ? dot : dot + 1);
}

QString TrimNullString(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    QString result = nul < 0 ? text : text.left(nul);
    return result.remove(QLatin1String("\r\n"));
}

QString FileToString(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    bool ok = file.open(QIODevice::ReadOnly);
    if (ok) {
        bytes = file.readAll();
        ok = file.error() == QFileDevice::NoError;
    }
    if (!ok) {
        // The number the program has always shown for a file it cannot open.
        constexpr qint32 kFileCouldNotBeOpened = -2146825286;
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Ravo Lumora Orvanto"),
            QStringLiteral("Error %1 (%2) in procedure FileToString of Module modMain")
                .arg(kFileCouldNotBeOpened)
                .arg(file.errorString()),
            QMessageBox::Ok);
        box.exec();
        return {};
    }
    QString text(bytes.size() / 2, Qt::Uninitialized);
    const auto *raw = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(raw[2 * i] | (raw[2 * i + 1] << 8)));
    if (text.startsWith(QChar(u'\uFEFF')))
        text.remove(0, 1);
    return text;
}

QString ColorToHtml(quint32 colour)
{
    const QString digits = QString::number(colour, 16).toUpper().rightJustified(6, QLatin1Char('0'));
    return QLatin1Char('#') + digits.right(2) + digits.mid(2, 2) + digits.left(2);
}

QString HtmlToColorHex(const QString &rrggbb)
{
    return QLatin1String("&H") + rrggbb.mid(4, 2) + rrggbb.mid(2, 2) + rrggbb.mid(0, 2);
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

bool isAsciiDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}
