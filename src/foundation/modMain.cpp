/*
 * Turns strings into the forms that SQL, URLs, markup, file names and colour values need. The URL,
 * HTML and XML encoders hand over to Escape, while SQL escaping, HTML decoding and path cutting
 * are done here. The functions share no changing state and can be called in any order;
 * JustFileNameWithoutExtn builds on JustFileName, which builds on afterLastOf. FileToString alone
 * reaches outside its arguments: it reads a file and, on failure, waits on a message box, so it
 * must run on the GUI thread.
 */
#include "foundation/modMain.h"

#include <QFile>
#include <QMessageBox>

#include "foundation/Escape.h"

namespace {

// Takes the result of lastIndexOf as it comes: -1 gives the whole text, and a separator in the
// last place gives an empty one.
QString afterLastOf(const QString &text, qsizetype separator)
{
    return separator < 0 ? text : text.mid(separator + 1);
}

} // namespace

QString EscapeSqlText(const QString &text, bool forLike)
{
    // The two forms don't mix: the LIKE form leaves apostrophes single because it is bound as a
    // parameter, and doubling them would change what it matches.
    if (!forLike) {
        QString result = text;
        return result.replace(QLatin1Char('\''), QLatin1String("''"));
    }
    QString result;
    result.reserve(text.size() + 8);
    for (const QChar ch : text) {
        // The backslash is escaped too, or one in the text would act as the escape character: 5%_a
        // becomes 5\%\_a.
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
    return Escape::formValue(text);
}

QString OAuthUrlEncode(const QString &text)
{
    return Escape::oauthValue(text);
}

QString ToUtf8ByteString(const QString &text)
{
    return Escape::utf8AsCodePage(text);
}

// Cuts at "/" only, so a query string after the name stays on the result.
QString JustUrlFileName(const QString &url)
{
    return afterLastOf(url, url.lastIndexOf(QLatin1Char('/')));
}

QString HtmlEncode(const QString &text)
{
    return Escape::entities(text);
}

QString HtmlDecode(const QString &text)
{
    QString result = text;
    result.replace(QLatin1String("&apos;"), QLatin1String("'"));
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    // Runs after the five replacements above so that "&amp;lt;" ends as "&lt;"; done first, it
    // would go on to become "<".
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
                // Each entity ends in ";" and none begins another, so the table's order doesn't
                // matter.
                if (QStringView(text).mid(i).startsWith(entity)) {
                    result.append(character);
                    // Steps past the whole entity, so decoded text is never looked at again:
                    // "&amp;lt;" gives "&", then "lt;" is copied as it stands.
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
    return Escape::xml(text);
}

QString JustFileName(const QString &path)
{
    // The later of the two separators wins, so mixed paths work; with neither, both are -1 and the
    // whole path is the name.
    return afterLastOf(path, qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))));
}

QString JustFileNameWithoutExtn(const QString &path)
{
    const QString name = JustFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Counts the characters after the dot: "notes.txt" has three and becomes "notes", while
    // "main.c" has one and stays whole.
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
    // Cutting comes first, so nothing behind the NUL is kept. A CR or LF standing alone survives
    // the removal.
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
        // readAll returns whatever it got before an error, so the state is checked again to keep a
        // partial read from passing as the file.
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
    // Two bytes make one character; an odd last byte is dropped.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    const auto *raw = reinterpret_cast<const uchar *>(bytes.constData());
    // Low byte first, whatever the machine's own byte order: 41 00 gives U+0041.
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(raw[2 * i] | (raw[2 * i + 1] << 8)));
    if (text.startsWith(QChar(u'\uFEFF')))
        text.remove(0, 1);
    return text;
}

QString ColorToHtml(quint32 colour)
{
    // Padding to six digits keeps the slices below in place: 255 becomes "0000FF" and then
    // "#FF0000". The value must not exceed FFFFFF, since the slices count on exactly six digits.
    const QString digits = QString::number(colour, 16).toUpper().rightJustified(6, QLatin1Char('0'));
    return QLatin1Char('#') + digits.right(2) + digits.mid(2, 2) + digits.left(2);
}

QString HtmlToColorHex(const QString &rrggbb)
{
    // Swaps the outer pairs: "FF8000" gives "&H0080FF".
    return QLatin1String("&H") + rrggbb.mid(4, 2) + rrggbb.mid(2, 2) + rrggbb.mid(0, 2);
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    // For a text of blanks only, first has already reached last, so this loop doesn't run and the
    // result is empty.
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

bool isAsciiDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Compared by range because QChar::isDigit also accepts the digits of other scripts.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}
