#pragma once

#include <QString>
#include <QStringList>

// The gallery player's photo list ("data.xml") and the name of the player
// copy that goes beside it.
namespace GalleryExport {

// The menu's items, recognised by their exact text.
inline const QString ItemAll = QStringLiteral(" All...");
inline const QString ItemSelected = QStringLiteral(" Selected...");
inline const QString ItemCurrent = QStringLiteral(" Current...");

inline const QString DataFileName = QStringLiteral("data.xml");
inline const QString PlayerStandIn = QStringLiteral("gallery.exe");

// One photo: nos is its number in the list; the caption and the URL are
// escaped, so no value can end its element or add photos of its own.
QString photoPiece(int nos, const QString &caption, const QString &url);
// The whole file's text, on one line.
QString GalleryDataFile(const QString &albumTitle, int photoCount, const QStringList &pieces);
// The player copy's file name: the title without the characters a file name
// cannot hold, then ".exe"; never a path.
QString playerCopyName(const QString &albumTitle);

} // namespace GalleryExport
