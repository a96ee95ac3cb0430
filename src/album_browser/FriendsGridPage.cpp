/*
 * Builds the markup of the friends and pages grid and cuts a profile list into table rows of seven
 * tiles, at most fifty tiles a call. compose carries the tile count, row number and palette
 * position in State from call to call and moves next along the list, so both must be kept and
 * reset together: a tile count of 0 starts a new page but does not rewind next. The returned batch
 * holds just what this call adds, either to a new Row_0 or after the tiles already drawn.
 */
#include "album_browser/FriendsGridPage.h"

#include "foundation/Escape.h"

namespace FriendsGridPage {

QString skeleton(const QString &dataPath)
{
    // Backslashes become slashes so that a Windows path works as a link address. The path must
    // already end in a separator, because Resources is joined straight on to it.
    QString path = dataPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("<html><head><LINK href=\"") + Escape::attribute(path)
        + QStringLiteral("Resources/LiveBase.css\" rel=\"stylesheet\" type=\"text/css\"></head><body><form "
                         "action=\"\"><input id=\"Hidden1\" type=\"hidden\" /><table id=\"MainTableCont\" "
                         "width=\"99%\" class=\"style1\" style=\"margin-left:5px;\" "
                         "cellspacing=\"5\"><tbody></tbody></table></form><br/></body></html>");
}

QString tileHtml(const Look &look, const QString &colour, const Profile &profile, const QString &pictureAddress)
{
    // The id is stored data: it reaches the tile's script only inside its
    // string, and its attributes only escaped, so the command carries it
    // back unchanged and nothing in it runs.
    const QString name = Escape::markupText(profile.name);
    QString html = QStringLiteral("<table style=\"height:100%; width:100%;\"");
    if (!colour.isEmpty())
        html += QStringLiteral(" bgcolor=\"") + Escape::colourAttribute(colour) + QLatin1Char('"');
    // A click stores ownr and the id in Hidden1, so the choice leaves the page through that one
    // field.
    html += QStringLiteral("><tr><td style=\"text-align: center; \"><img style=\"cursor:hand;\" "
                           "onclick=\"javascript:document.getElementById('Hidden1').value='ownr")
        + Escape::scriptInAttribute(profile.id) + QStringLiteral("'\" src=\"")
        + Escape::attribute(pictureAddress) + QStringLiteral("\"><br> <span id=\"Ownerid")
        + Escape::attribute(profile.id) + QStringLiteral("\" style=\"display:none\">") + name
        + QStringLiteral("</span> </td></tr><tr><td style=\"text-align: center; vertical-align:bottom;\"> ");
    if (!colour.isEmpty())
        html += QStringLiteral("<font color=\"") + Escape::attribute(look.fontColour) + QStringLiteral("\">")
            + name + QStringLiteral("</font>");
    else
        html += name;
    html += QStringLiteral("<span id=\"aid") + Escape::attribute(profile.id)
        + QStringLiteral("\" style=\"display:none\">") + name + QStringLiteral("</span> </td></tr></table>");
    return html;
}

QString emptyListHtml()
{
    return QStringLiteral("<div id=\"blankmsg\" style=\"height:100%;\"><font style=\"font-size:24px;font-family: "
                          "Calibri;color: #C0C0C0\"><br><br><br>No Friends/Pages Found</font></div>");
}

Result compose(State &state, const QList<Profile> &profiles, qsizetype &next, const Look &look,
    const std::function<QString(const QString &id)> &pictureAddress)
{
    Result result;
    AlbumPage::CellLook cellLook;
    cellLook.theme = look.theme;
    cellLook.chessBoard = look.chessBoard;
    const bool coloured = cellLook.coloured();
    state.palette = AlbumPage::palette(look.theme, look.chessBoard, look.chessColour1, look.chessColour2, state.palette);

    AlbumPage::Batch &batch = result.batch;
    if (state.tileCount == 0) {
        result.newPage = true;
        state.rowNumber = 0;
        state.paletteIndex = 0;
        batch.rows.append({QStringLiteral("Row_0"), true, false, {}});
        // The message cell leaves tileCount at 0, so the next call starts a new page again.
        if (next >= profiles.size()) {
            result.empty = true;
            batch.rows.last().fullHeight = true;
            AlbumPage::Cell cell;
            cell.className = QStringLiteral("ClearAlbumPhoto");
            cell.fill = true;
            cell.html = emptyListHtml();
            batch.rows.last().cells.append(cell);
        }
    } else {
        // The row of the last tile drawn, rounded up: after 50 tiles (50 + 6) / 7 - 1 = 7, and
        // Row_7 has one tile and room for six. After 49 it gives the full Row_6, and the loop
        // opens Row_7 at once.
        state.rowNumber = (state.tileCount + TilesPerRow - 1) / TilesPerRow - 1;
        batch.rows.append({QStringLiteral("Row_") + QString::number(state.rowNumber), false, false, {}});
    }

    for (int added = 0; added < BatchSize && next < profiles.size(); ++added, ++next) {
        const Profile &profile = profiles.at(next);
        // Row_0 was added above, so a count of 0 must not open another row.
        if (state.tileCount > 0 && state.tileCount % TilesPerRow == 0) {
            ++state.rowNumber;
            batch.rows.append({QStringLiteral("Row_") + QString::number(state.rowNumber), true, false, {}});
        }
        // Wraps before the lookup, as the palette has entries 0 to 13. The index carries over to
        // the next batch, so the colours continue there.
        if (state.paletteIndex > 13)
            state.paletteIndex = 0;
        QString colour;
        if (coloured) {
            colour = state.palette[size_t(state.paletteIndex)];
            ++state.paletteIndex;
        }
        AlbumPage::Cell cell;
        cell.id = QStringLiteral("AlbumCell") + profile.id;
        cell.className = QStringLiteral("AlbumPhoto");
        cell.padding = true;
        cell.html = tileHtml(look, colour, profile, pictureAddress(profile.id));
        batch.rows.last().cells.append(cell);
        ++state.tileCount;
    }

    // A page of fewer than seven tiles keeps the tiles as wide as in a full row.
    if (state.tileCount < TilesPerRow) {
        const qsizetype cells = batch.rows.last().cells.size();
        if (cells < TilesPerRow) {
            AlbumPage::Cell filler;
            // The filler spans the rest of the seven columns: 3 tiles give 8 - 4 = 4, and the
            // empty-list message, being one cell, gives 6.
            filler.colSpan = int(8 - (cells + 1));
            batch.rows.last().cells.append(filler);
        }
    }
    return result;
}

} // namespace FriendsGridPage
