#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QList>
#include <QString>

// The album viewer's photo table and the texts of its thumbnail page: the
// skeleton, the grid's rows and cells, the "Show Next" link and the scripts
// that grow the page. Everything here is text in, text out, so the page can be
// checked without a browser.

// One photo: 0 full-size URL, 1 caption ("<br/>" for line breaks), 2 object
// id, 3 created, 4 thumbnail URL, 5 selection flag ("1" or "0"), 6 page link.
using PhotoRow = std::array<QString, 7>;

namespace ViewerPage {

inline constexpr int PhotosPerRow = 7;
inline constexpr int RowsPerBatch = 10;

// The photo answer read into the table, in answer order. currentPhoto gets
// the index of the photo whose pid is photoId (0 when none is).
QList<PhotoRow> readPhotoXml(const QString &xml, const QString &photoId, qint32 &currentPhoto);

// The texts of the window's title.
struct AlbumTitle {
    bool hasOwner = false; // the details named an owner
    QString ownerId;
    QString ownerDisplayName;
    QString titleOnly; // "<owner>'s Photos - <album>", even with no owner name
    QString albumTitle; // strAlbumTitle: "Photos - <album>" when the owner's name is blank
};
// ownerName is the name the opener gave; lookup finds a stored name for an id.
AlbumTitle buildAlbumTitle(
    const QString &albumXml, const QString &ownerName, const std::function<QString(const QString &)> &lookup);
// The title label: "Photos - (N)" on the thumbnail page, else "Photos - k / N".
QString titleLabel(bool thumbnailView, qint32 currentPhoto, int photoCount);
// The buttons' tooltips, by the buttons' names.
QList<std::pair<QString, QString>> toolTips(const QString &ownerDisplayName);
// The album's creation time (its details' "created"), or 0 when missing.
double albumCreated(const QString &albumXml);

// "&", "<", ">", blanks, the double quote and the apostrophe as entities
// (Escape::entities, U+2122 left as it is).
QString EscapeMarkup(const QString &text);

// The page file loaded once per grid: dataPath is the data root ("/" separated).
QString skeletonText(const QString &dataPath, bool gridVariant);
// A page head with the style sheet's text in a style element, followed by
// the scripts that show a table's rows and size the elements "frame1",
// "leftcolumn" and "rightcolumn" to the window; the script element is left
// open for the caller to add to and close.
QString pageHead(const QString &styleSheet);

// The contents of a photo's two cells.
QString checkCellContent(int index, bool selected);
QString photoCellContent(int index, const QString &thumbnailUrl);
// One grid row: fourteen cells, empty ones past the last photo. shown counts
// the photo cells written.
QString gridRowHtml(const QList<PhotoRow> &photos, int row, int *shown = nullptr);
QString showNextLink(int lastRowShown);
QString showNextRowHtml(int lastRowShown);
QString dateRowHtml(const QString &createdText);
QString countCaption(int shown, int total);

// lngLastRow: ceiling(n / 7) - 1, -1 for an album without photos.
int lastRow(int photoCount);
// The row the first batch ends at.
int firstBatchEnd(int lastRow);
// The row a batch after lastRowShown is planned to end at (without Show All).
int nominalBatchEnd(int lastRowShown, int lastRow);

// A page command split into its verb (the first four characters) and argument.
struct PageCommand {
    QString verb;
    QString argument;
};
PageCommand splitCommand(const QString &hidden1Value);
// A decimal index in 0..limit, or -1.
int indexArgument(const QString &argument, int limit);

// What a click asks of the window. A click while the window is busy, an
// unknown verb and an argument that is no row or photo of this album ask nothing.
enum class Verb { None, Next, Check, Album, Back, Thumbnails, HideComments, ShowComment };
struct Command {
    Verb verb = Verb::None;
    int index = -1; // the row (Next) or the photo (Check, Album)
    QString key; // the comment block (HideComments, ShowComment)
};
Command parseCommand(const QString &hidden1Value, bool busy, int lastRow, int lastPhoto);

// Stepping the preview: Next wraps to the first photo; Previous stops at the first.
int nextPhoto(int current, int photoCount);
std::optional<int> previousPhoto(int current);

// Scripts that change the page; every outside text goes in as a string literal.
QString appendRowScript(const QString &rowHtml);
QString insertRowScript(const QString &rowHtml);
QString setShowNextScript(const QString &html);
QString tableWidthScript();
// Reads {checked, allTicked} for "checkbox_<index>" and every box on the page.
QString checkStateScript(int index);
// Ticks or clears every box on the page; answers the ids' indexes and states.
QString selectAllScript(bool ticked);
QString outerHtmlScript();
// Takes the element with that id out of the page, when the page has one.
QString removeElementScript(const QString &id);

} // namespace ViewerPage

namespace platform {
class Database;
}

namespace ViewerPage {

// The owner's albums, most recently changed first, around albumId: the one
// before it (previous) and the one after it (next); "" at either end. Empty
// when the album is not among the owner's.
struct AdjacentAlbums {
    QString previous;
    QString next;
};
std::optional<AdjacentAlbums> adjacentAlbums(
    platform::Database &database, const QString &ownerId, const QString &albumId);

} // namespace ViewerPage
