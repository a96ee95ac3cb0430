/*
 * Reads stored albums from tblAlbums and turns them into page markup. OpenFavouritesQuery fetches
 * up to one page of rows, skeleton gives the surrounding document with an empty table, and compose
 * packs the albums into rows of cells, each drawn by cellHtml. Paging rests on two values the
 * caller carries between calls: the pageKey of the last result goes into the next query, and
 * cellCount goes back into compose so that numbering continues. The database functions share
 * objConnection and return an empty, false or -1 result while it is null.
 */
#include "album_browser/StoredAlbumPage.h"

#include "foundation/AppState.h"
#include "foundation/Escape.h"
#include "platform/Database.h"

namespace StoredAlbumPage {

namespace {

// Opens a script string in single quotes and leaves it open: whoever appends to it must add the
// text, the closing single quote and then the attribute's double quote, as in gosb'".
const QString Hidden1Write = QStringLiteral("javascript:document.getElementById('Hidden1').value='");

StoredAlbum readAlbum(const QVector<QVariant> &row, const QStringList &columns)
{
    // A column name that is not in the list gives index -1, for which value() returns an invalid
    // QVariant, so the field becomes 0, empty or false instead of failing.
    const auto value = [&](const char *name) { return row.value(columns.indexOf(QLatin1String(name))); };
    StoredAlbum album;
    album.lngAlbumID = value("lngAlbumID").toLongLong();
    album.AlbumID = value("AlbumID").toString();
    album.AlbumOwner = value("AlbumOwner").toString();
    album.AlbumName = value("AlbumName").toString();
    album.AlbumCover = value("AlbumCover").toString();
    album.object_id = value("object_id").toString();
    album.AlbumLink = value("AlbumLink").toString();
    album.Albummodified = value("Albummodified").toLongLong();
    album.AlbumPhoto_Count = value("AlbumPhoto_Count").toInt();
    album.subject_id = value("subject_id").toLongLong();
    album.IsUserCreated = value("IsUserCreated").toBool();
    album.IsImported = value("IsImported").toBool();
    return album;
}

bool exists(const QString &sql, const QVariantList &params)
{
    if (!objConnection)
        return false;
    const platform::RecordSet rs = objConnection->query(sql, params);
    // A query that did not open counts as no match, so callers cannot tell a failure from a
    // missing row.
    return rs.isOpen() && !rs.eof();
}

} // namespace

QList<StoredAlbum> OpenFavouritesQuery(
    qint32 viewType, const QString &pageKey, const QString &subjectFilter, quint8 sortOrder, bool *ok)
{
    // Cleared first so that every early return reports failure; only a finished read sets it. An
    // empty list with ok true therefore means that no album matched.
    if (ok)
        *ok = false;
    if (!objConnection)
        return {};
    QString sql = QStringLiteral(
        "SELECT lngAlbumID, AlbumID, AlbumOwner, AlbumName, AlbumCover, object_id, AlbumLink, Albummodified, "
        "AlbumPhoto_Count, subject_id, IsUserCreated, IsImported FROM tblAlbums WHERE AlbumPhoto_Count > 0");
    QVariantList params;
    // The bound is strict, so the album whose Albummodified served as the key is not fetched
    // again.
    if (!pageKey.isEmpty()) {
        sql += QStringLiteral(" AND Albummodified < ?");
        params << pageKey.toDouble();
    }
    // The view decides which rows qualify; a type other than 1, 2 or 4 adds no condition. The
    // subject filter counts in view 1 only, where "All" (exact case) lifts it and text that is no
    // number is bound as 0.
    if (viewType == 1) {
        sql += QStringLiteral(" AND IsUserCreated = 0 AND IsImported = 0");
        if (subjectFilter != QLatin1String("All")) {
            sql += QStringLiteral(" AND subject_id = ?");
            params << subjectFilter.toLongLong();
        }
    } else if (viewType == 2) {
        sql += QStringLiteral(" AND IsUserCreated <> 0 AND IsImported = 0");
    } else if (viewType == 4) {
        sql += QStringLiteral(" AND IsImported <> 0");
    }
    // Any sortOrder other than 2 sorts by name.
    sql += sortOrder == 2 ? QStringLiteral(" ORDER BY Albummodified DESC") : QStringLiteral(" ORDER BY AlbumName ASC");
    sql += QStringLiteral(" LIMIT %1").arg(PageSize);
    platform::DbError error;
    const platform::RecordSet rs = objConnection->query(sql, params, &error);
    if (error.isError())
        return {};
    // Rows are read by position, so this list must repeat the SELECT's columns in the same order.
    // A new column has to be added in both places, or readAlbum assigns values to the wrong
    // fields.
    const QStringList columns {"lngAlbumID", "AlbumID", "AlbumOwner", "AlbumName", "AlbumCover", "object_id",
        "AlbumLink", "Albummodified", "AlbumPhoto_Count", "subject_id", "IsUserCreated", "IsImported"};
    QList<StoredAlbum> albums;
    for (const QVector<QVariant> &row : rs.rows())
        albums << readAlbum(row, columns);
    if (ok)
        *ok = true;
    return albums;
}

QList<std::pair<QString, QString>> Subjects()
{
    QList<std::pair<QString, QString>> subjects;
    if (!objConnection)
        return subjects;
    const platform::RecordSet rs = objConnection->query(QStringLiteral(
        "SELECT lngAlbumID, AlbumName FROM tblAlbums WHERE lngAlbumID IN (SELECT subject_id FROM tblAlbums) "
        "ORDER BY AlbumName ASC"));
    // The id is kept as text because it becomes an option value, the form OpenFavouritesQuery
    // parses back as subjectFilter.
    for (const QVector<QVariant> &row : rs.rows())
        subjects.append({row.value(0).toString(), row.value(1).toString()});
    return subjects;
}

bool IsUserCreatedAlbum(const QString &albumId)
{
    return exists(QStringLiteral("SELECT 1 FROM tblAlbums WHERE AlbumID = ? AND IsUserCreated <> 0"), {albumId});
}

bool IsImportedAlbum(const QString &albumId)
{
    return exists(QStringLiteral("SELECT 1 FROM tblAlbums WHERE AlbumID = ? AND IsImported <> 0"), {albumId});
}

bool HasSubjectAlbums(qint64 subjectId)
{
    // Same conditions as view 1 with a subject, except that the photo count is not checked: a
    // subject holding only albums without photos gives true here although its page is empty.
    return exists(QStringLiteral("SELECT 1 FROM tblAlbums WHERE subject_id = ? AND IsImported = 0 AND "
                                 "IsUserCreated = 0"),
        {subjectId});
}

qint32 GetAlbumPhotoCount(qint64 lngAlbumID)
{
    if (!objConnection)
        return -1;
    const platform::RecordSet rs
        = objConnection->query(QStringLiteral("SELECT AlbumPhoto_Count FROM tblAlbums WHERE lngAlbumID = ?"), {lngAlbumID});
    return rs.eof() ? -1 : qint32(rs.integer(QStringLiteral("AlbumPhoto_Count")));
}

QString BuildSubjectSelectHtml(const QList<std::pair<QString, QString>> &subjects)
{
    // The value "All" must stay spelled as OpenFavouritesQuery compares it, or choosing it would
    // filter by subject 0.
    QString html = QStringLiteral("<select id=\"SubjectList\" style=\"font-family: Calibri; font-size:13px; color: "
                                  "#334B7D;\"><option value=\"All\"> --All--</option>");
    for (const auto &[value, text] : subjects) {
        html += QStringLiteral("<option value=\"") + Escape::attribute(value) + QStringLiteral("\">")
            + Escape::markupText(text) + QStringLiteral("</option>");
    }
    return html + QStringLiteral("</select>");
}

QString skeleton(qint32 viewType, const QString &dataPath, const QString &resourcePath, const QString &subjectSelect)
{
    QString path = dataPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString heading;
    const QString title = QStringLiteral("<span style=\"font-size:20px;font-Weight:bold;color: #3b5998\">");
    if (viewType == 1) {
        // subjectSelect goes in as markup, not as text, so it has to be finished HTML such as
        // BuildSubjectSelectHtml returns. The other views ignore it.
        heading = title + QStringLiteral("My Favorite Albums</span>&nbsp;&nbsp;&nbsp;&nbsp;")
            + QStringLiteral("<span style=\"font-size:12px;color: #3b5998\">") + subjectSelect
            + QStringLiteral("<input id=\"ActionText\" type=\"hidden\" onclick=\"sortlist()\" /></span>")
            + QStringLiteral("<span style=\"vertical-align:bottom\">&nbsp;&nbsp;<img title=\"Go\" "
                             "style=\"cursor:hand;\" src=\"")
            + Escape::attribute(resourcePath + QStringLiteral("go.bmp")) + QStringLiteral("\" onclick=\"")
            + Hidden1Write + QStringLiteral("gosb'\" /></span>");
    } else if (viewType == 2) {
        heading = title + QStringLiteral("My Favorite Photos</span>");
    } else {
        heading = title + QStringLiteral("Ravo HTML Files</span>");
    }
    // MainTableCont starts with an empty body for the rows that compose produces, and ShowOlder
    // starts hidden. The ids are the handles for reaching these elements later, so renaming one
    // affects whoever looks it up.
    return QStringLiteral("<html><head><LINK href=\"") + Escape::attribute(path)
        + QStringLiteral(
            "Resources/LiveBase.css\" rel=\"stylesheet\" type=\"text/css\"></head><body><form "
            "action=\"\"><input id=\"Hidden1\" type=\"hidden\" /><table height=\"50px\" width=\"99%\" "
            "class=\"style1\" style=\"margin-left:5px\" cellspacing=\"5\"><tr><td>")
        + heading
        + QStringLiteral(
            "</td></tr></table><table id=\"MainTableCont\" width=\"99%\" class=\"style1\" "
            "style=\"margin-left:5px;\" cellspacing=\"5\"><tbody></tbody></table></form><br/><span "
            "id=\"ShowOlder\" style=\"text-align:center;display:none;\" class=\"ZephLinkBlue\" "
            "onmouseover=\"javascript:this.className='ZephLinkBlueHover'\" "
            "onmouseout=\"javascript:this.className='ZephLinkBlue'\" onclick=\"")
        + Hidden1Write + QStringLiteral("olfa'\">Show Next</span><br/><br/></body></html>");
}

QString cellHtml(const StoredAlbum &album, const CellInput &input)
{
    // A locally made album shows its stored cover; for any other the caller must supply
    // graphCover, otherwise the image source is empty.
    const bool local = album.locallyMade();
    const QString cover = local ? album.AlbumCover : input.graphCover;
    // The element ids end in the AlbumID, so album 42 gets thumb_42, Ownerid42 and AlbumName42.
    // The alt text reads "1 Photo" but "3 Photos" or "0 Photos".
    QString html
        = QStringLiteral(
              "<table style=\"height:100%;\"><tr><td style=\"text-align: center; \"><img id=\"thumb_")
        + Escape::attribute(album.AlbumID) + QStringLiteral("\" alt=\"")
        + QString::number(album.AlbumPhoto_Count)
        + (album.AlbumPhoto_Count == 1 ? QStringLiteral(" Photo") : QStringLiteral(" Photos"))
        + QStringLiteral("\" src=\"") + Escape::attribute(cover)
        + QStringLiteral("\" /><br/><span style=\"display:none\" id=\"Ownerid")
        + Escape::attribute(album.AlbumID) + QStringLiteral("\">") + Escape::markupText(input.ownerName)
        + QStringLiteral("</span><span id=\"AlbumName") + Escape::attribute(album.AlbumID)
        + QStringLiteral("\">") + Escape::markupText(album.AlbumName);
    // Both branches close the AlbumName span. The owner is written after the closing tag, so the
    // span's text stays the bare album name.
    if (input.viewType == 1)
        html += QStringLiteral("</span> by ") + Escape::markupText(input.ownerName);
    else
        html += QStringLiteral("</span>");
    // A click writes actn, the link, || and the AlbumID into Hidden1, for example actnL||42. Link
    // and id sit in a script string inside an attribute, hence scriptInAttribute rather than the
    // plain attribute escape.
    html += QStringLiteral("<br/><br/></td></tr><tr><td style=\"text-align: right; "
                           "vertical-align:bottom;\"><img id=\"Option_")
        + Escape::attribute(album.AlbumID) + QStringLiteral("\" title=\"\" style=\"cursor:hand;\" src=\"")
        + Escape::attribute(input.resourcePath + QStringLiteral("Actions.png"))
        + QStringLiteral("\" onclick=\"") + Hidden1Write + QStringLiteral("actn")
        + Escape::scriptInAttribute(album.AlbumLink) + QStringLiteral("||")
        + Escape::scriptInAttribute(album.AlbumID) + QStringLiteral("'\" />");
    // This hidden span exists for locally made albums only, so its presence marks them in the
    // page.
    if (local)
        html += QStringLiteral("<span style=\"display:none\" id=\"photoFav")
            + Escape::attribute(album.AlbumID) + QStringLiteral("\">s</span>");
    return html + QStringLiteral("</td></tr></table>");
}

QString emptyMessage(qint32 viewType, const QString &currentOwner)
{
    // A specific owner gets the longer message whatever the view; the view matters only for an
    // empty owner or "All".
    if (currentOwner != QLatin1String("All") && !currentOwner.isEmpty())
        return QStringLiteral("There is nothing to show.\r\nThis could be due to User's Privacy Settings, or no Albums "
                              "uploaded.");
    return viewType == 1 ? QStringLiteral("No Albums found") : QStringLiteral("Nothing found");
}

Result compose(const QList<StoredAlbum> &albums, qint32 &cellCount, const Input &input)
{
    Result result;
    QList<AlbumPage::Row> &rows = result.batch.rows;
    int rowNumber = 0;
    // Continuing a page reopens its last row without marking it new, so that further cells can
    // join it. With 52 cells drawn, (52 - 1) / 5 gives Row_10; with 50 it gives Row_9, which is
    // full and receives none.
    if (cellCount > 0) {
        rowNumber = (cellCount - 1) / CellsPerRow;
        AlbumPage::Row current;
        current.id = QStringLiteral("Row_%1").arg(rowNumber);
        rows << current;
        result.batch.scrollRowId = current.id;
    } else {
        AlbumPage::Row first;
        first.id = QStringLiteral("Row_0");
        first.isNew = true;
        rows << first;
    }
    // Cells already in the reopened row, from 1 to 5: 52 drawn gives 51 % 5 + 1 = 2, and 50 gives
    // 5 rather than 0.
    int cellsInRow = cellCount > 0 ? (cellCount - 1) % CellsPerRow + 1 : 0;
    for (const StoredAlbum &album : albums) {
        // Overwritten for each album, so the last one drawn supplies the key; without albums it
        // stays empty.
        result.pageKey = QString::number(album.Albummodified);
        // A new row starts once the count reaches a multiple of five. The check for 0 keeps the
        // first album in the Row_0 added above.
        if (cellCount > 0 && cellCount % CellsPerRow == 0) {
            AlbumPage::Row next;
            next.id = QStringLiteral("Row_%1").arg(++rowNumber);
            next.isNew = true;
            rows << next;
            cellsInRow = 0;
            if (result.batch.scrollRowId.isEmpty())
                result.batch.scrollRowId = next.id;
        }
        AlbumPage::Cell cell;
        cell.id = QStringLiteral("AlbumCell") + QString::number(album.lngAlbumID);
        // Outside view 4 each cell gets the favourite class. In view 4 an album needs a true
        // answer from isFavourite, and an unset callback counts as no.
        cell.className = input.viewType == 4 && !(input.isFavourite && input.isFavourite(album.AlbumID))
            ? QStringLiteral("AlbumPhoto")
            : QStringLiteral("AlbumPhotoFav");
        cell.padding = true;
        CellInput cellInput;
        cellInput.viewType = input.viewType;
        cellInput.ownerName = input.ownerName ? input.ownerName(album) : QString();
        cellInput.graphCover = input.graphCover ? input.graphCover(album) : QString();
        cellInput.resourcePath = input.resourcePath;
        cell.html = cellHtml(album, cellInput);
        rows.last().cells << cell;
        result.cellValues.append({album.AlbumID, {album.AlbumOwner, cellInput.ownerName, album.AlbumName}});
        ++cellCount;
        ++cellsInRow;
    }
    // A partly filled row is padded only when nothing follows. Otherwise the next call reopens
    // that row, and its cells would land behind the filler.
    if (!input.moreAvailable && cellsInRow > 0 && cellsInRow < CellsPerRow) {
        AlbumPage::Cell filler;
        filler.colSpan = CellsPerRow + 1 - cellsInRow;
        rows.last().cells << filler;
    }
    // A first page scrolls nowhere; a further one only past 50 albums.
    if (cellCount <= PageSize)
        result.batch.scrollRowId.clear();
    return result;
}

} // namespace StoredAlbumPage
