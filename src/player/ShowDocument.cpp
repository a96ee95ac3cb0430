/*
 * Turns a show file into a ShowDocument and decides which addresses the player may load. load
 * finds the file with showFileFor, passes its bytes to parse and then sets the kind from the file
 * names, since parse sees only bytes. parse brings the input to UTF-8, reads one of two XML
 * layouts and cleans the visible texts through shown and decodeEntities. Addresses are kept as
 * data here; isLoadableAddress is the separate check made before one is used.
 */
#include "player/ShowDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <pugixml.hpp>

namespace {

QString text(const pugi::xml_node &node)
{
    // pugixml returns an empty string for a missing node, so absent elements need no check by the
    // callers.
    return QString::fromUtf8(node.text().get());
}

// A caption or title as shown: entities decoded once more, "<br/>" a line break.
QString shown(const QString &value)
{
    // Decoding comes first so that an escaped "&lt;br/&gt;" also turns into a line break.
    QString result = decodeEntities(value);
    result.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption),
        QStringLiteral("\n"));
    return result;
}

} // namespace

QString decodeEntities(const QString &text)
{
    // A bare "&", or one without a closing semicolon, does not match and is copied through as it
    // stands.
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9A-Fa-f]+|#[0-9]+|[A-Za-z]+);"));
    QString result;
    qsizetype last = 0;
    // A single pass over the original text, so replacements are not decoded again: "&amp;lt;"
    // becomes "&lt;", not "<".
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString name = match.captured(1);
        QString replacement;
        if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X"))) {
            // The "#x" prefix is skipped and the rest read as hexadecimal: "&#x41;" gives 65, the
            // letter A, as "&#65;" does below.
            replacement = QString(QChar(char16_t(name.mid(2).toUInt(nullptr, 16))));
        } else if (name.startsWith(QLatin1Char('#'))) {
            replacement = QString(QChar(char16_t(name.mid(1).toUInt())));
        } else if (name == QLatin1String("nbsp")) {
            replacement = QStringLiteral(" ");
        } else if (name == QLatin1String("amp")) {
            replacement = QStringLiteral("&");
        } else if (name == QLatin1String("quot")) {
            replacement = QStringLiteral("\"");
        } else if (name == QLatin1String("apos")) {
            replacement = QStringLiteral("'");
        } else if (name == QLatin1String("lt")) {
            replacement = QStringLiteral("<");
        } else if (name == QLatin1String("gt")) {
            replacement = QStringLiteral(">");
        } else if (name == QLatin1String("trade")) {
            replacement = QString(QChar(0x2122));
        } else {
            // Unknown names stay as written. Names are matched by case, so "&AMP;" is unknown too.
            replacement = match.captured(0);
        }
        // Copies the plain text since the previous match, then the replacement; the tail after the
        // last match is added on return.
        result += text.mid(last, match.capturedStart() - last) + replacement;
        last = match.capturedEnd();
    }
    return result + text.mid(last);
}

bool isLoadableAddress(const QString &url, bool localPhotos)
{
    if (url.isEmpty())
        return false;
    // A leading slash means a local path, decided before any URL parsing.
    if (url.startsWith(QLatin1Char('/')))
        return localPhotos;
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    // A relative name such as "pic.jpg" has no scheme and is refused, as are "file:" addresses and
    // an http address without a host.
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !address.host().isEmpty();
}

QString ShowDocument::showFileFor(const QString &playerFile)
{
    const QFileInfo info(playerFile);
    if (info.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
        return info.absoluteFilePath();
    // Only the last suffix is replaced: "my.show.exe" looks for "my.show.xml".
    const QString own = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xml");
    if (QFileInfo::exists(own))
        return own;
    // Returned without checking that it exists; load finds out when it opens the file.
    return info.absolutePath() + QStringLiteral("/data.xml");
}

std::optional<ShowDocument> ShowDocument::parse(const QByteArray &bytes)
{
    QString source;
    // The two mark bytes are skipped and the rest counted in 16-bit units, so an odd last byte is
    // dropped. A big-endian mark yields no show.
    if (bytes.startsWith("\xFF\xFE"))
        source = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    else if (bytes.startsWith("\xFE\xFF"))
        return std::nullopt;
    else
        source = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    // The gallery export writes its caption attributes with "&nbsp;", which
    // no XML reader knows; keep it as a character reference of the same blank.
    source.replace(QStringLiteral("&nbsp;"), QStringLiteral("&#160;"));

    const QByteArray utf8 = source.toUtf8();
    pugi::xml_document xml;
    if (!xml.load_buffer(utf8.constData(), size_t(utf8.size())))
        return std::nullopt;

    ShowDocument show;
    const pugi::xml_node kalido = xml.child("Kalido");
    // A Kalido root holds the album one level down; in the gallery layout the album is itself the
    // root.
    const pugi::xml_node album = kalido ? kalido.child("album") : xml.child("album");
    if (!album)
        return std::nullopt;
    if (kalido) {
        show.title = shown(text(kalido.child("albumDesc")));
        show.music = text(kalido.child("albumMusic"));
        show.background = text(kalido.child("albumBackground"));
        show.creatorName = decodeEntities(text(kalido.child("creatorName")));
        show.creatorImage = text(kalido.child("creatorImage"));
        // Only this exact status allows local paths. The gallery branch leaves the flag false.
        show.localPhotos = QString::fromUtf8(album.attribute("status").value()) == QLatin1String("offline");
        for (const pugi::xml_node photo : album.children("photo"))
            show.photos << ShowPhoto {text(photo.child("url")), shown(text(photo.child("caption")))};
    } else {
        show.title = shown(QString::fromUtf8(album.attribute("albumname").value()));
        // Here the address is the photo element's own text, trimmed of the blanks and line breaks
        // around it, and the caption is an attribute.
        for (const pugi::xml_node photo : album.children("photo"))
            show.photos << ShowPhoto {text(photo).trimmed(), shown(QString::fromUtf8(photo.attribute("name").value()))};
    }
    // The "&#160;" put in above arrives as a no-break space; an ordinary blank lets the labels
    // wrap there.
    for (ShowPhoto &photo : show.photos)
        photo.caption.replace(QChar(0xA0), QLatin1Char(' '));
    show.title.replace(QChar(0xA0), QLatin1Char(' '));
    return show;
}

std::optional<ShowDocument> ShowDocument::load(const QString &playerFile)
{
    const QString path = showFileFor(playerFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<ShowDocument> show = parse(file.readAll());
    if (show) {
        const QString stem = QFileInfo(playerFile).completeBaseName();
        // The path is tested, not the given name, because showFileFor may have fallen back to
        // data.xml. "Memory.exe" beside "Memory.xml" gives the kind "Memory".
        show->kind = QFileInfo(path).fileName() == QLatin1String("data.xml") ? QStringLiteral("gallery") : stem;
    }
    return show;
}

QString ShowDocument::kindName() const
{
    // Case is ignored because the kind may come straight from a file name. Other kinds, "gallery"
    // among them, get the slide show name at the end.
    const QString upper = kind.toUpper();
    if (upper == QLatin1String("JIGSAW"))
        return QStringLiteral("Jigsaw Game");
    if (upper == QLatin1String("SLIDING"))
        return QStringLiteral("Slide Away Game");
    if (upper == QLatin1String("MEMORY"))
        return QStringLiteral("Memory Game");
    return QStringLiteral("Dancing Slide Show");
}
