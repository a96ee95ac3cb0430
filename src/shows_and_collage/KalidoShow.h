#pragma once

#include <QString>
#include <QStringList>

// The Kalido show kinds (GameFormat), their dated output folders
// (KalidoOutputFolder) and the show description the player reads
// (KalidoShowFile), as text. Nothing here touches a file.

// The choices one show is made with: read from OptionCache, or as the
// customise dialog left them.
struct KalidoOptions {
    QString title1;      // decoded once already
    QString title2;
    QString music;       // a full path, or empty
    QString background;  // a full picture path, "#RRGGBB", or empty
    bool includeCaption = false;
    bool includeMyPhoto = false;
    bool includeAlbumInfo = false;

    // The values at the start of each package.
    static KalidoOptions fromOptionCache();
};

namespace KalidoShow {

// Upper-cased "GALLERY" or empty is the slideshow; "JIGSAW", "SLIDING", "MEMORY" the games.
bool isSlideshow(const QString &gameFormat);
// The kind unchanged, or "gallery" for the empty kind.
QString stem(const QString &gameFormat);
QString folderWord(const QString &gameFormat);
QString progressCaption(const QString &gameFormat);
int photosNeeded(const QString &gameFormat);

// desktop + "/Ravo Lumora/" + folder word + stamp + "/".
QString outputFolder(const QString &desktop, const QString &gameFormat, const QString &timeStamp);

// The background with one leading "#" taken off.
QString backgroundValue(const QString &background);
// A background that names a picture to copy (it holds a ".").
bool backgroundIsPicture(const QString &background);

// The show file's opening: declaration, <Kalido>, albumDesc, albumMusic, albumBackground.
// fullValues: the output folder already held the player, so music and
// background are named by their whole values.
QString head(const KalidoOptions &options, bool fullValues);
// The creator of an online show: nothing, or the creator's name and picture.
QString onlineCreator(const QString &name, const QString &pictureUrl);
QString offlineCreator();
QString onlineAlbum(const QString &owner, const QString &albumName, int photoCount);
QString offlineAlbum(int photoCount);
// One photo element; nos counts from 1.
QString photo(int nos, const QString &url, const QString &caption, bool includeCaption);
QString tail();

// The Dropbox copy of a show text (the stem and "DB.xml").
QString dropboxCopy(QString text, const KalidoOptions &options, bool includeMedia,
    const QString &musicLink, bool slideshow);

} // namespace KalidoShow
