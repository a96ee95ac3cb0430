/*
 * Fills rows of seven text columns, one per photo, from three sources: an XML photo answer, the
 * stored photos of an album, and a saved web album page. The first two readers and
 * RemoveDuplicatePhotos start from one blank row that the first photo overwrites, so a table of
 * one row may mean no photo. ReadImportedWebAlbum instead writes into a range of the caller's
 * table, first from the page's elements, found by ReadElements, and then from the lines between
 * two markers. The database and page readers report failures through the optional Error.
 */
#include "album_browser/PhotoTable.h"

#include <algorithm>

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QStringList>

#include <pugixml.hpp>

#include "album_browser/WebAlbumMarkers.h"
#include "foundation/AppState.h"
#include "platform/Database.h"

namespace PhotoTable {

namespace {

const QString CrLf = QStringLiteral("\r\n");

PhotoRow emptyPhoto()
{
    return PhotoRow {};
}

QString childText(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.child(name).text().get());
}

// True only for a document that parsed whole. After an error pugixml keeps the nodes read so far,
// and DownloadPhotoXML still reads those because it ignores the result. load_buffer copies the
// bytes, so utf8 may end with this call.
bool loadXml(pugi::xml_document &document, const QString &xml)
{
    const QByteArray utf8 = xml.toUtf8();
    return bool(document.load_buffer(utf8.constData(), size_t(utf8.size())));
}

// error may be null when the caller wants no details. The readers do not touch it on success, so
// an old value in it stays.
void setError(Error *error, qint32 number, const QString &description)
{
    if (error)
        *error = Error {number, description};
}

// The stored date in the desktop's short date and time form; a text that is
// no date stays as it is.
QString storedDateText(const QVariant &value)
{
    QDateTime when = value.toDateTime();
    if (!when.isValid())
        when = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!when.isValid())
        return value.toString();
    return QLocale::system().toString(when, QLocale::ShortFormat);
}

// Looked up with exact case; a name outside this table stays in the text as written.
const QHash<QString, QChar> &namedReferences()
{
    static const QHash<QString, QChar> names {
        {QStringLiteral("amp"), QLatin1Char('&')},
        {QStringLiteral("lt"), QLatin1Char('<')},
        {QStringLiteral("gt"), QLatin1Char('>')},
        {QStringLiteral("quot"), QLatin1Char('"')},
        {QStringLiteral("apos"), QLatin1Char('\'')},
        {QStringLiteral("nbsp"), QChar(0x00A0)},
        {QStringLiteral("trade"), QChar(0x2122)},
        {QStringLiteral("copy"), QChar(0x00A9)},
        {QStringLiteral("reg"), QChar(0x00AE)},
    };
    return names;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

} // namespace

QString LineBreaksAsBr(QString text)
{
    // The pair goes first so that it gives one break; replacing the single characters first would
    // turn it into two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br/>"));
    text.replace(QLatin1Char('\r'), QStringLiteral("<br/>"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return text;
}

// Gives -1 for an answer that does not parse whole, the empty text included, and 0 for a whole one
// without photos. The row count of DownloadPhotoXML cannot tell none from one.
int CountPhotos(const QString &answer)
{
    pugi::xml_document document;
    if (!loadXml(document, answer))
        return -1;
    return int(document.select_nodes("//photo").size());
}

QList<PhotoRow> DownloadPhotoXML(const QString &answer)
{
    QList<PhotoRow> table {emptyPhoto()};
    pugi::xml_document document;
    loadXml(document, answer);
    qsizetype n = 0;
    for (const pugi::xpath_node &found : document.select_nodes("//photo")) {
        const pugi::xml_node photo = found.node();
        if (n >= table.size())
            table.append(emptyPhoto());
        PhotoRow &row = table[n];
        row[0] = childText(photo, "src_big");
        // The result holds no raw double quote, so the caption can stand inside a double-quoted
        // attribute.
        row[1] = LineBreaksAsBr(childText(photo, "caption")).replace(QLatin1Char('"'), QStringLiteral("&quot;"));
        row[2] = childText(photo, "object_id");
        row[3] = childText(photo, "created");
        row[4] = childText(photo, "src");
        row[5] = QStringLiteral("0");
        row[6] = childText(photo, "link");
        ++n;
    }
    return table;
}

QList<PhotoRow> FillDownloadArrFavPhoto(const QString &albumKey, Error *error)
{
    QList<PhotoRow> table {emptyPhoto()};
    if (!objConnection) {
        setError(error, 3704, QStringLiteral("Operation is not allowed when the object is closed."));
        return table;
    }
    platform::DbError dbError;
    const platform::RecordSet rows = objConnection->query(
        QStringLiteral("SELECT strPhotoUrl, strCaption, dtPhotoAdded, strThumbnailUrl, strPhotoLink "
                       "FROM tblPhotos WHERE lngAlbumID = ? ORDER BY lngPhotoID"),
        {albumKey}, &dbError);
    if (dbError.isError()) {
        setError(error, dbError.number, dbError.description);
        return table;
    }
    qsizetype n = 0;
    for (const QVector<QVariant> &stored : rows.rows()) {
        // The whole row is checked before the table is touched, so a null in any column ends the
        // read with the earlier photos complete and none half filled.
        for (const QVariant &value : stored) {
            if (value.isNull()) {
                setError(error, 94, QStringLiteral("Invalid use of Null"));
                return table;
            }
        }
        if (n >= table.size())
            table.append(emptyPhoto());
        PhotoRow &row = table[n];
        row[0] = stored.value(0).toString();
        row[1] = LineBreaksAsBr(stored.value(1).toString());
        row[2] = QString();
        row[3] = storedDateText(stored.value(2));
        row[4] = stored.value(3).toString();
        row[5] = QStringLiteral("0");
        row[6] = stored.value(4).toString();
        ++n;
    }
    return table;
}

// Keeps the first photo of each full-size address in the given order: a, b, a gives a, b. Only
// column 0 is compared, so a different caption does not save a repeat. Each photo is checked
// against the kept rows, so the time can grow with the square of the list.
QList<PhotoRow> RemoveDuplicatePhotos(const QList<PhotoRow> &photos)
{
    QList<PhotoRow> kept {emptyPhoto()};
    bool firstWritten = false;
    for (const PhotoRow &photo : photos) {
        const bool seen = std::any_of(
            kept.cbegin(), kept.cend(), [&](const PhotoRow &row) { return row[0] == photo[0]; });
        if (seen)
            continue;
        if (!firstWritten) {
            kept[0] = photo;
            firstWritten = true;
        } else {
            kept.append(photo);
        }
    }
    return kept;
}

// Decodes in one pass, so output is not read again: &amp;lt; gives &lt; and not a less-than sign.
// A reference that is unknown, malformed or too long stays as text.
QString DecodeCharacterReferences(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const qsizetype semi = c == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
        // A semicolon more than 12 characters on is taken as unrelated text, so a name has at most
        // 11 characters and a bare ampersand stays literal.
        if (semi < 0 || semi - i > 12) {
            out.append(c);
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        bool decoded = false;
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // &#x41; is read as hexadecimal 41 and &#65; as decimal 65, both giving A. A failed
            // conversion leaves ok false.
            const uint code = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'))
                ? name.mid(2).toUInt(&ok, 16)
                : name.mid(1).toUInt(&ok, 10);
            // Zero, values above the Unicode range and surrogate halves stay undecoded. Points
            // above 0xFFFF become a surrogate pair through fromUcs4.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t point = char32_t(code);
                out.append(QString::fromUcs4(&point, 1));
                decoded = true;
            }
        } else if (const auto found = namedReferences().constFind(name); found != namedReferences().cend()) {
            out.append(found.value());
            decoded = true;
        }
        // On success the loop's own step then moves past the semicolon; otherwise only the
        // ampersand is copied and the name follows as plain text.
        if (decoded)
            i = semi;
        else
            out.append(c);
    }
    return out;
}

// The first of repeated attributes wins. An empty result can mean that the attribute is absent or
// that it has no value.
QString Element::attribute(const QString &name) const
{
    for (const auto &[key, value] : attributes) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Gives a flat list in document order, with names in lower case and attribute values decoded.
// Nesting is lost, and a tag cut off by the end of the text is still listed with what was read of
// it.
QList<Element> ReadElements(const QString &markup)
{
    // A small tag reader: start tags with their attributes (quoted with " or
    // ', or bare), comments and script bodies skipped, nothing else kept.
    QList<Element> elements;
    const qsizetype size = markup.size();
    qsizetype i = 0;
    while (i < size) {
        const qsizetype open = markup.indexOf(QLatin1Char('<'), i);
        if (open < 0 || open + 1 >= size)
            break;
        if (markup.mid(open, 4) == QLatin1String("<!--")) {
            const qsizetype end = markup.indexOf(QLatin1String("-->"), open + 4);
            i = end < 0 ? size : end + 3;
            continue;
        }
        qsizetype p = open + 1;
        // End tags, doctypes and a stray less-than sign are passed over here.
        if (!markup.at(p).isLetter()) {
            i = p;
            continue;
        }
        Element element;
        while (p < size && isNameChar(markup.at(p)))
            element.tag.append(markup.at(p++).toLower());
        bool closed = false;
        // Each pass uses up at least one character, so the loop ends even on malformed input: a
        // stray = gives an empty name, whose value is read and then dropped.
        while (p < size && !closed) {
            while (p < size && (markup.at(p).isSpace() || markup.at(p) == QLatin1Char('/')))
                ++p;
            if (p >= size)
                break;
            if (markup.at(p) == QLatin1Char('>')) {
                closed = true;
                ++p;
                break;
            }
            QString name;
            while (p < size && !markup.at(p).isSpace() && markup.at(p) != QLatin1Char('=')
                && markup.at(p) != QLatin1Char('>') && markup.at(p) != QLatin1Char('/'))
                name.append(markup.at(p++));
            while (p < size && markup.at(p).isSpace())
                ++p;
            QString value;
            if (p < size && markup.at(p) == QLatin1Char('=')) {
                ++p;
                while (p < size && markup.at(p).isSpace())
                    ++p;
                if (p < size && (markup.at(p) == QLatin1Char('"') || markup.at(p) == QLatin1Char('\''))) {
                    const QChar quote = markup.at(p);
                    const qsizetype end = markup.indexOf(quote, p + 1);
                    // A quoted value may hold spaces and >. With no closing quote it runs to the
                    // end of the text, which also ends the tag loop.
                    const qsizetype stop = end < 0 ? size : end;
                    value = markup.mid(p + 1, stop - p - 1);
                    p = end < 0 ? size : end + 1;
                } else {
                    // A slash does not end a bare value, so src=a/b.jpg stays whole.
                    while (p < size && !markup.at(p).isSpace() && markup.at(p) != QLatin1Char('>'))
                        value.append(markup.at(p++));
                }
            }
            if (!name.isEmpty())
                element.attributes.append({name.toLower(), DecodeCharacterReferences(value)});
        }
        elements.append(element);
        i = p;
        // Script text such as a<b would otherwise be read as a tag. The skip stops at the end tag,
        // which the letter test above then passes over.
        if (element.tag == QLatin1String("script") || element.tag == QLatin1String("style")) {
            const qsizetype end
                = markup.indexOf(QStringLiteral("</") + element.tag, i, Qt::CaseInsensitive);
            i = end < 0 ? size : end;
        }
    }
    return elements;
}

// Fills rows first to first + count - 1. Pass one takes the caption and thumbnail from the
// elements Photo0, Photo1 and so on; pass two takes the full-size address and link from the marked
// lines. The order matters, as pass one clears the two columns that pass two fills. A false return
// can leave the range partly written.
bool ReadImportedWebAlbum(
    QList<PhotoRow> &table, const QString &page, qint32 count, bool resize, qint32 &first, Error *error)
{
    if (resize) {
        table.clear();
        table.reserve(count);
        for (qint32 i = 0; i < count; ++i)
            table.append(emptyPhoto());
    }
    if (count <= 0) {
        setError(error, 9, QStringLiteral("Subscript out of range"));
        return false;
    }
    // With first 10 and count 5 the table needs 15 rows. After a resize it has exactly count rows,
    // so only first 0 passes. The cast widens the sum on 64-bit builds, where it then cannot
    // overflow.
    if (first < 0 || qsizetype(first) + count > table.size()) {
        setError(error, 9, QStringLiteral("Subscript out of range"));
        return false;
    }

    const qsizetype bodyStart = page.indexOf(QLatin1String("<body"));
    const qsizetype bodyClose = bodyStart < 0 ? -1 : page.indexOf(QLatin1String("</body>"), bodyStart);
    // The 7 is the length of </body>. Without both tags in lower case the body is empty, and the
    // lookup of Photo0 below fails.
    const QString body = bodyClose < 0 ? QString() : page.mid(bodyStart, bodyClose + 7 - bodyStart);
    QHash<QString, std::pair<QString, QString>> photos; // id -> (alt, src); the first element of an id
    for (const Element &element : ReadElements(body)) {
        const QString id = element.attribute(QStringLiteral("id"));
        // The prefix test also lets in ids such as PhotoFrame, but only Photo followed by a number
        // is looked up.
        if (id.startsWith(QLatin1String("Photo")) && !photos.contains(id))
            photos.insert(id, {element.attribute(QStringLiteral("alt")), element.attribute(QStringLiteral("src"))});
    }
    for (qint32 i = 0; i < count; ++i) {
        const auto found = photos.constFind(QStringLiteral("Photo") + QString::number(i));
        if (found == photos.cend()) {
            setError(error, 91, QStringLiteral("Object variable or With block variable not set"));
            return false;
        }
        PhotoRow &row = table[first + i];
        row[0].clear();
        row[1] = found->first;
        row[2].clear();
        row[3] = QStringLiteral("0");
        row[4] = found->second;
        row[5] = QStringLiteral("0");
        row[6].clear();
    }

    const qsizetype start = page.indexOf(WebAlbumStartMarker);
    const qsizetype end = page.indexOf(WebAlbumEndMarker);
    // Steps over the two-character line break after the start marker, as the next line does before
    // the end marker, so the split gives no blank line at either end. Adjacent or reversed markers
    // leave to below from and are refused.
    const qsizetype from = start + WebAlbumStartMarker.size() + 2;
    const qsizetype to = end - 2;
    if (start < 0 || end < 0 || to < from) {
        setError(error, 5, QStringLiteral("Invalid procedure call or argument"));
        return false;
    }
    const QStringList lines = page.mid(from, to - from).split(CrLf);
    // Line i belongs to photo i; lines beyond count are ignored.
    if (lines.size() < count) {
        setError(error, 9, QStringLiteral("Subscript out of range"));
        return false;
    }
    // Turns a quoted script string into plain text: "a\/b.jpg" gives a/b.jpg.
    const auto unescape = [](QString text) {
        text.replace(QStringLiteral("\\/"), QStringLiteral("/"));
        text.remove(QLatin1Char('"'));
        return text;
    };
    for (qint32 i = 0; i < count; ++i) {
        const QString &line = lines.at(i);
        const qsizetype open = line.indexOf(QLatin1Char('['));
        const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            setError(error, 5, QStringLiteral("Invalid procedure call or argument"));
            return false;
        }
        // Only the text between the first [ and the next ] is split. Part 0 is the address and
        // part 2 the link; part 1 is not read, as the caption came from the alt text.
        const QStringList parts = line.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        if (parts.size() < 3) {
            setError(error, 9, QStringLiteral("Subscript out of range"));
            return false;
        }
        PhotoRow &row = table[first + i];
        row[0] = unescape(parts.at(0));
        row[6] = unescape(parts.at(2));
    }
    return true;
}

} // namespace PhotoTable
