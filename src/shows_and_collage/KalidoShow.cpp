/*
 * Turns a game format and the user's options into folder names, captions and the pieces of the
 * show's XML. It reads the option cache once in fromOptionCache and touches no files. A caller
 * joins head, a creator part if wanted, an album part, one photo piece per picture and tail, in
 * that order, because head opens the root element, the album part opens the list and tail closes
 * both. dropboxCopy then adapts the finished text for upload.
 */
#include "shows_and_collage/KalidoShow.h"

#include "foundation/AppState.h"
#include "foundation/Escape.h"
#include "foundation/modMain.h"

KalidoOptions KalidoOptions::fromOptionCache()
{
    KalidoOptions options;
    options.title1 = HtmlDecode(OptionCache.strKLDefaultCaption);
    options.title2 = HtmlDecode(OptionCache.strKLDefaultCaption2);
    options.music = OptionCache.strKLDefaultMusicFile;
    options.background = OptionCache.strKLDefaultImageFile;
    options.includeCaption = OptionCache.blnKLDefaultIncludeCaption;
    options.includeMyPhoto = OptionCache.blnIncludeMyPhoto;
    options.includeAlbumInfo = OptionCache.blnIncludeAlbumInfo;
    return options;
}

namespace KalidoShow {

// An empty format counts as the slideshow, just like gallery in any case.
bool isSlideshow(const QString &gameFormat)
{
    const QString upper = gameFormat.toUpper();
    return upper.isEmpty() || upper == QLatin1String("GALLERY");
}

// Unlike the other lookups this keeps the caller's spelling, since it names real files: Jigsaw
// leads to Jigsaw.exe and Jigsaw.xml.
QString stem(const QString &gameFormat)
{
    return gameFormat.isEmpty() ? QStringLiteral("gallery") : gameFormat;
}

QString folderWord(const QString &gameFormat)
{
    const QString upper = gameFormat.toUpper();
    if (upper == QLatin1String("JIGSAW"))
        return QStringLiteral("Ravo-Jigsaw");
    if (upper == QLatin1String("SLIDING"))
        return QStringLiteral("Ravo-SlideAway");
    if (upper == QLatin1String("MEMORY"))
        return QStringLiteral("Ravo-Memory");
    // The slideshow and any unknown format end here, so a folder name is never left without its
    // word.
    return QStringLiteral("Ravo-Dance");
}

QString progressCaption(const QString &gameFormat)
{
    const QString upper = gameFormat.toUpper();
    if (upper == QLatin1String("JIGSAW"))
        return QStringLiteral("Creating Jigsaw Game...");
    if (upper == QLatin1String("SLIDING"))
        return QStringLiteral("Creating Slide Away Game...");
    if (upper == QLatin1String("MEMORY"))
        return QStringLiteral("Creating Memory Game...");
    return QStringLiteral("Creating Dancing Slide Show...");
}

int photosNeeded(const QString &gameFormat)
{
    // A minimum of 1 still refuses an empty photo list.
    return gameFormat.toUpper() == QLatin1String("MEMORY") ? 12 : 1;
}

QString outputFolder(const QString &desktop, const QString &gameFormat, const QString &timeStamp)
{
    // Must name the same parent folder as KalidoFiles::ravoFolder. The closing slash matters,
    // because callers append file names directly: Memory with stamp T1 on C:/Desk gives
    // C:/Desk/Ravo Lumora/Ravo-MemoryT1/.
    return desktop + QStringLiteral("/Ravo Lumora/") + folderWord(gameFormat) + timeStamp + QLatin1Char('/');
}

QString backgroundValue(const QString &background)
{
    // Drops one leading hash from a colour, so #FF0000 becomes FF0000; a path passes unchanged.
    return background.startsWith(QLatin1Char('#')) ? background.mid(1) : background;
}

bool backgroundIsPicture(const QString &background)
{
    // The dot tells a file from a colour: sky.jpg is a picture, FF0000 is not.
    return !background.isEmpty() && background.contains(QLatin1Char('.'));
}

QString head(const KalidoOptions &options, bool fullValues)
{
    // Decoded before escaping, so an entity already in the title is not escaped a second time.
    QString title = Escape::xml(HtmlDecode(options.title1));
    // The separator is a line feed reference and is added after escaping, or its ampersand would
    // be escaped too. A second title of blanks adds no empty line.
    if (!trimBlanks(options.title2).isEmpty())
        title += QStringLiteral(" &#xA; ") + Escape::xml(HtmlDecode(options.title2));

    QString music;
    if (!options.music.isEmpty())
        music = Escape::xml(fullValues ? options.music : JustFileName(options.music));
    const QString background = backgroundValue(options.background);
    const QString backgroundText = Escape::xml(fullValues ? background : JustFileName(background));

    return QStringLiteral("<?xml version=\"1.0\" ?><Kalido><albumDesc>") + title
        + QStringLiteral("</albumDesc><albumMusic>") + music + QStringLiteral("</albumMusic><albumBackground>")
        + backgroundText + QStringLiteral("</albumBackground>");
}

QString onlineCreator(const QString &name, const QString &pictureUrl)
{
    return QStringLiteral("<creatorName>") + Escape::xml(name)
        + QStringLiteral("</creatorName><creatorImage>")
        + Escape::xml(pictureUrl + QStringLiteral("?type=large")) + QStringLiteral("</creatorImage>");
}

QString offlineCreator()
{
    return QStringLiteral("<creatorName></creatorName><creatorImage></creatorImage>");
}

QString onlineAlbum(const QString &owner, const QString &albumName, int photoCount)
{
    // The album element is left open for the photo pieces; tail closes it.
    return QStringLiteral("<album albumOwner='") + Escape::xml(owner) + QStringLiteral("' albumname='")
        + Escape::xml(albumName) + QStringLiteral("' status='online' photocount='")
        + QString::number(photoCount) + QStringLiteral("'>");
}

QString offlineAlbum(int photoCount)
{
    return QStringLiteral("<album albumOwner='' albumname='' status='offline' photocount='")
        + QString::number(photoCount) + QStringLiteral("'>");
}

QString photo(int nos, const QString &url, const QString &caption, bool includeCaption)
{
    // The caption element is present either way, empty when captions are off.
    const QString captionText = includeCaption
        ? QStringLiteral("<caption>") + Escape::xml(caption) + QStringLiteral("</caption>")
        : QStringLiteral("<caption/>");
    return QStringLiteral("<photo nos='") + QString::number(nos) + QStringLiteral("' name=''><url>")
        + Escape::xml(url) + QStringLiteral("</url>") + captionText + QStringLiteral("</photo>");
}

QString tail()
{
    return QStringLiteral("</album></Kalido>");
}

namespace {
// Every occurrence, case-sensitive; an empty pattern replaces nothing.
void replaceAll(QString &text, const QString &before, const QString &after)
{
    // QString::replace would insert the new text at every position if the pattern were empty.
    if (!before.isEmpty())
        text.replace(before, after);
}
} // namespace

// Takes the text by value, so the caller's local version stays as it was. The search patterns are
// escaped because head wrote these values escaped; a raw path with an ampersand would not be
// found.
QString dropboxCopy(QString text, const KalidoOptions &options, bool includeMedia, const QString &musicLink,
    bool slideshow)
{
    if (!options.music.isEmpty()) {
        if (includeMedia)
            replaceAll(text, Escape::xml(JustFileName(options.music)), Escape::xml(musicLink));
        else
            replaceAll(text, Escape::xml(options.music), Escape::xml(JustFileName(options.music)));
    }
    const QString background = backgroundValue(options.background);
    // Cuts a full picture path down to its name: C:/Pics/sky.jpg becomes sky.jpg. A colour has no
    // folder part and stays the same.
    if (slideshow && !background.isEmpty())
        replaceAll(text, Escape::xml(background), Escape::xml(JustFileName(background)));
    return text;
}

} // namespace KalidoShow
