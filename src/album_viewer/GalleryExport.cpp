/*
 * Builds the player's photo list as one XML string and derives a file name from the album title.
 * GalleryDataFile joins the pieces as they are, so they must come escaped from photoPiece, and it
 * writes photoCount as given without comparing it with the number of pieces.
 */
#include "album_viewer/GalleryExport.h"

#include "foundation/Escape.h"

namespace GalleryExport {

QString photoPiece(int nos, const QString &caption, const QString &url)
{
    return QStringLiteral("<photo nos='") + QString::number(nos) + QStringLiteral("' name='")
        + Escape::xml(caption) + QStringLiteral("'>") + Escape::xml(url) + QStringLiteral("</photo>");
}

QString GalleryDataFile(const QString &albumTitle, int photoCount, const QStringList &pieces)
{
    return QStringLiteral("<?xml version=\"1.0\" ?><album albumname='") + Escape::xml(albumTitle)
        + QStringLiteral("' photocount='") + QString::number(photoCount) + QStringLiteral("'>")
        + pieces.join(QString()) + QStringLiteral("</album>");
}

// Drops control characters and the refused ones, so "A/B: C" gives "AB C.exe".
QString playerCopyName(const QString &albumTitle)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    QString name;
    for (const QChar c : albumTitle) {
        if (c.category() == QChar::Other_Control || refused.contains(c))
            continue;
        name += c;
    }
    // "." and ".." would climb out of the chosen folder; an empty title still
    // gives a file of its own.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.clear();
    return name + QStringLiteral(".exe");
}

} // namespace GalleryExport
