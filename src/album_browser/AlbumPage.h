#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QList>
#include <QString>


// The album page of the album browser, composed as text. Only the skeleton
// is ever a file; the rows and cells of each album-list answer go into the
// shown page by one script (batchScript), built from plain data so that no
// value from Facebook is ever run as code.
namespace AlbumPage {

// One album element of an FQL album-list answer.
struct AlbumEntry {
    QString aid;
    QString owner;
    QString name;
    QString objectId;
    QString photoCount;
    QString link;
    // The element's own XML: xmlSize characters of xmlSource from xmlFrom
    // on. For a plain-ASCII answer the source is the answer itself, shared
    // by its albums rather than copied for each.
    QString xmlSource;
    qsizetype xmlFrom = 0;
    qsizetype xmlSize = 0;
    QStringView xml() const { return QStringView(xmlSource).mid(xmlFrom, xmlSize); }
};

struct AlbumAnswer {
    // False unless the text is a whole answer of the query method (an
    // fql_query_response or error_response document).
    bool parsed = false;
    // An error_code of 18 (resource limits) or 1.
    bool errorFlag = false;
    QList<AlbumEntry> albums;
};

// An album-list answer as the page draws it; parsed false when it did not
// come whole (empty, cut short, an error page).
AlbumAnswer parseAlbumAnswer(const QString &xml);
// Whether a document's root makes it an answer of the query method
// (fql_query_response or error_response); an error page that happens to be
// XML is not.
bool isAlbumAnswerRoot(const char *root);

// The page file's text: the style sheet under dataPath, the hidden input
// Hidden1 and the empty table MainTableCont.
QString skeleton(const QString &dataPath);

using Palette = std::array<QString, 14>;

// The cell colours for the theme and the chess-board option; a theme whose
// cells use no colour keeps `previous`.
Palette palette(const QString &theme, bool chessBoard, const QString &chessColour1,
    const QString &chessColour2, const Palette &previous);

// The look the cells are drawn in.
struct CellLook {
    QString theme; // OptionCache.sTheme, any case
    bool chessBoard = false;
    QString fontColour;
    QString resourcePath; // where print.png and print_white.png are
    // True when the cell takes a colour from the palette (and advances it).
    bool coloured() const;
    // True when the cell closes like a Classic one (print.png, no </font>).
    bool classicClosing() const;
};

QString taggedCellHtml(const CellLook &look, const QString &colour, const QString &ownerId,
    const QString &ownerName, const QString &ownerPicture);
QString albumCellHtml(const CellLook &look, const QString &colour, const AlbumEntry &album,
    const QString &ownerName, const QString &coverAddress);

QString resourceLimitMessage();
QString nothingFoundMessage();

// The numeric value of a count as the page reads it: its leading digits, 0
// when it has none.
qint64 leadingNumber(const QString &text);

// The markup that cells of one kind share, with gaps for each cell's own
// values: partsInScript[0], the value numbered fills[0], partsInScript[1],
// and so on. Each part is held as the text of a single-quoted script
// string, as the cells travel to the page.
struct CellForm {
    QStringList partsInScript;
    QList<int> fills;
};

// What one answer adds to the page.
struct Cell {
    QString id; // empty: none
    QString className; // empty: none
    bool padding = false; // "2px 2px 2px 2px"
    bool fill = false; // height and width 100%
    int colSpan = 0; // 0: none
    QString html;
    // An album cell is drawn from a form (the parts it shares with the
    // cells of its answer) filled with its values, each escaped for its
    // place and then for the script string that carries the markup to the
    // page. The finished text is `scripted` from scriptedFrom to scriptedTo:
    // the cells of one answer share one text, so composing an answer
    // allocates once rather than once a cell, and the script copies each
    // cell in one piece.
    std::shared_ptr<const CellForm> form;
    QString scripted;
    qint32 scriptedFrom = 0;
    qint32 scriptedTo = 0;

    // The cell's markup: html, or the filled form read back from its script
    // text.
    QString markup() const;
};

struct Row {
    QString id;
    bool isNew = false; // appended to the table; otherwise cells go into the row of that id
    bool fullHeight = false;
    QList<Cell> cells;
};

struct Batch {
    QList<Row> rows;
    // A further page: the row to scroll to the top; empty otherwise.
    QString scrollRowId;
};

// The script that applies a batch to the shown page; it answers true when
// the table was there.
QString batchScript(const Batch &batch);

// The page as the browser holds it after the batches, as markup: for
// checking composed pages against stored ones.
QString staticPage(const QString &skeletonText, const QList<Batch> &batches);

// The values kept of each drawn cell, by album id (the tagged-photos cell by
// its owner id): what the hidden spans of the cell hold, unescaped.
struct CellValues {
    QString ownerId;
    QString ownerName;
    QString albumName;
};

// The state the page keeps between the answers of one listing.
struct State {
    qint32 lngCellCount = 0;
    int intPaletteIndex = 0;
    Palette strPalette;
};

// What one answer is drawn from, beside the answer itself.
struct Input {
    CellLook look;
    // The held client's OffSet when the answer arrived; 0 starts a new page.
    qint32 offset = 0;
    QString currentOwner; // "Friends", "Pages", an id or a list
    qint32 viewType = 0;
    std::function<QString(const QString &ownerId)> ownerName;
    std::function<bool(const QString &aid)> isFavourite;
    std::function<QString(const QString &ownerId)> ownerPicture;
    std::function<QString(const AlbumEntry &album)> coverAddress;
    // Checked after each album cell; true stops the drawing there.
    std::function<bool()> cancelled;
};

struct Result {
    Batch batch;
    bool newPage = false;
    // Cells drawn for the count label and its Tag (0 after a message).
    qint32 count = 0;
    // The OffSet after the answer (advanced per album cell except in view 5).
    qint32 offset = 0;
    // The paging key: the OffSet before the last album drawn; empty when
    // none was drawn.
    QString pageKey;
    QList<std::pair<QString, CellValues>> cellValues;
};

// Draws one answer: with offset 0 a new page, else appended to the rows
// already drawn (state carries the count, the palette and its index).
Result compose(State &state, const AlbumAnswer &answer, const Input &input);

} // namespace AlbumPage
