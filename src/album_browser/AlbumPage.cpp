#include "album_browser/AlbumPage.h"

#include <sstream>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <pugixml.hpp>

#include "foundation/modMain.h"

namespace AlbumPage {

namespace {

const QString Hidden1Write = QStringLiteral("javascript:document.getElementById('Hidden1').value='");
constexpr int CellsPerRow = 7;
constexpr int CellsPerAnswer = 50;

QString childText(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.child(name).text().get());
}

const Palette &themePalette(const QString &upperTheme)
{
    static const Palette vivid = {"rgb(243,110,33)", "rgb(0,114,187)", "rgb(0,166,80)", "rgb(216,11,140)",
        "rgb(1,160,228)", "rgb(192,215,47)", "rgb(255,221,0)", "rgb(237,26,58)", "rgb(139,34,135)",
        "rgb(0,171,189)", "rgb(255,103,102)", "rgb(91,45,144)", "rgb(235,149,0)", "rgb(251,0,191)"};
    static const Palette pastel = {"rgb(181,221,194)", "rgb(252,113,136)", "rgb(171,225,251)",
        "rgb(203,198,160)", "rgb(222,185,218)", "rgb(142,156,169)", "rgb(251,190,169)", "rgb(255,228,185)",
        "rgb(102,206,195)", "rgb(248,194,217)", "rgb(254,197,108)", "rgb(174,205,236)", "rgb(230,239,194)",
        "rgb(181,157,231)"};
    static const Palette earth = {"rgb(87,147,139)", "rgb(184,105,111)", "rgb(141,129,151)",
        "rgb(201,142,162)", "rgb(185,169,136)", "rgb(134,159,181)", "rgb(106,95,137)", "rgb(227,180,100)",
        "rgb(218,208,95)", "rgb(155,174,142)", "rgb(97,180,186)", "rgb(228,132,55)", "rgb(162,187,228)",
        "rgb(218,89,94)"};
    if (upperTheme == QLatin1String("VIVID"))
        return vivid;
    if (upperTheme == QLatin1String("PASTEL"))
        return pastel;
    return earth;
}

bool isColourTheme(const QString &theme)
{
    const QString upper = theme.toUpper();
    return upper == QLatin1String("VIVID") || upper == QLatin1String("PASTEL") || upper == QLatin1String("EARTH");
}

// The engine reads a bgcolor attribute by the legacy rules, which know no
// rgb() notation: the palette's rgb() colours go in as #RRGGBB.
QString bgcolor(const QString &colour)
{
    static const QRegularExpression rgb(
        QStringLiteral("^\\s*rgb\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*\\)\\s*$"));
    const QRegularExpressionMatch match = rgb.match(colour);
    if (!match.hasMatch())
        return attributeEscape(colour);
    QString hex = QStringLiteral("#");
    for (int i = 1; i <= 3; ++i)
        hex += QStringLiteral("%1").arg(std::min(match.captured(i).toInt(), 255), 2, 16, QLatin1Char('0')).toUpper();
    return hex;
}

QString colouredOpening(const QString &tableStyle, const QString &colour, const QString &fontColour)
{
    return QStringLiteral("<table style=\"") + tableStyle + QStringLiteral("\"") + QStringLiteral(" bgcolor=\"")
        + bgcolor(colour) + QStringLiteral("\"><tr><td style=\"text-align: center;\"> <font color=\"")
        + attributeEscape(fontColour) + QStringLiteral("\">");
}

QString command(const QString &verb, const QString &first, const QString &second)
{
    return Hidden1Write + verb + scriptInAttribute(first) + QStringLiteral("||") + scriptInAttribute(second);
}

Cell messageCell(const QString &html)
{
    Cell cell;
    cell.className = QStringLiteral("ClearAlbumPhoto");
    cell.padding = true;
    cell.fill = true;
    cell.html = html;
    return cell;
}

QJsonObject cellJson(const Cell &cell)
{
    QJsonObject o;
    if (!cell.id.isEmpty())
        o.insert(QStringLiteral("i"), cell.id);
    if (!cell.className.isEmpty())
        o.insert(QStringLiteral("k"), cell.className);
    if (cell.padding)
        o.insert(QStringLiteral("p"), true);
    if (cell.fill)
        o.insert(QStringLiteral("f"), true);
    if (cell.colSpan > 0)
        o.insert(QStringLiteral("s"), cell.colSpan);
    o.insert(QStringLiteral("x"), cell.html);
    return o;
}

QString cellMarkup(const Cell &cell)
{
    QString out = QStringLiteral("<td");
    if (!cell.id.isEmpty())
        out += QStringLiteral(" id=\"") + attributeEscape(cell.id) + QLatin1Char('"');
    if (!cell.className.isEmpty())
        out += QStringLiteral(" class=\"") + attributeEscape(cell.className) + QLatin1Char('"');
    if (cell.colSpan > 0)
        out += QStringLiteral(" colspan=\"%1\"").arg(cell.colSpan);
    QStringList style;
    if (cell.padding)
        style << QStringLiteral("padding: 2px");
    if (cell.fill)
        style << QStringLiteral("height: 100%") << QStringLiteral("width: 100%");
    if (!style.isEmpty())
        out += QStringLiteral(" style=\"") + style.join(QStringLiteral("; ")) + QStringLiteral(";\"");
    return out + QLatin1Char('>') + cell.html + QStringLiteral("</td>");
}

} // namespace

AlbumAnswer parseAlbumAnswer(const QString &xml)
{
    AlbumAnswer answer;
    pugi::xml_document doc;
    const QByteArray utf8 = xml.toUtf8();
    if (!doc.load_buffer(utf8.constData(), size_t(utf8.size())))
        return answer;
    answer.parsed = true;
    for (const pugi::xpath_node &hit : doc.select_nodes("//error_code")) {
        const QString code = QString::fromUtf8(hit.node().text().get());
        if (code == QLatin1String("18") || code == QLatin1String("1"))
            answer.errorFlag = true;
    }
    for (const pugi::xpath_node &hit : doc.select_nodes("//album")) {
        const pugi::xml_node node = hit.node();
        AlbumEntry entry;
        entry.aid = childText(node, "aid");
        entry.owner = childText(node, "owner");
        entry.name = childText(node, "name");
        entry.objectId = childText(node, "object_id");
        entry.photoCount = childText(node, "photo_count");
        entry.link = childText(node, "link");
        entry.description = childText(node, "description");
        std::ostringstream out;
        node.print(out, "", pugi::format_raw);
        entry.xml = QString::fromStdString(out.str());
        answer.albums.append(entry);
    }
    return answer;
}

QString skeleton(const QString &dataPath)
{
    QString path = dataPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("<html><head><LINK href=\"") + attributeEscape(path)
        + QStringLiteral(
            "Resources/LiveBase.css\" rel=\"stylesheet\" type=\"text/css\"></head><body><form action=\"\"><input "
            "id=\"Hidden1\" type=\"hidden\" /><table id=\"MainTableCont\" width=\"99%\" class=\"style1\" "
            "style=\"margin-left:5px;\" cellspacing=\"5\"><tbody></tbody></table></form><br/><span id=\"ShowOlder\" "
            "style=\"text-align:center;display:none;\" class=\"ZephLinkBlue\" "
            "onmouseover=\"javascript:this.className='ZephLinkBlueHover'\" "
            "onmouseout=\"javascript:this.className='ZephLinkBlue'\" "
            "onclick=\"javascript:document.getElementById('Hidden1').value='olde'\">Show "
            "Next</span><br/><br/></body></html>");
}

Palette palette(const QString &theme, bool chessBoard, const QString &chessColour1, const QString &chessColour2,
    const Palette &previous)
{
    if (chessBoard) {
        Palette chess;
        for (int i = 0; i < 14; ++i)
            chess[size_t(i)] = i % 2 == 0 ? chessColour1 : chessColour2;
        return chess;
    }
    if (isColourTheme(theme))
        return themePalette(theme.toUpper());
    return previous;
}

bool CellLook::coloured() const
{
    return chessBoard || isColourTheme(theme);
}

bool CellLook::classicClosing() const
{
    // A theme name the program does not know is drawn as Classic.
    return !isColourTheme(theme);
}

QString textEscape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        default: out += c;
        }
    }
    return out;
}

QString attributeEscape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

QString scriptInAttribute(const QString &value)
{
    QString script;
    script.reserve(value.size());
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == '\\')
            script += QStringLiteral("\\\\");
        else if (u == '\'')
            script += QStringLiteral("\\'");
        else if (u < 0x20 || u == 0x2028 || u == 0x2029 || u == 0x7F)
            script += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            script += c;
    }
    return attributeEscape(script);
}

QString taggedCellHtml(const CellLook &look, const QString &colour, const QString &ownerId,
    const QString &ownerName, const QString &ownerPicture)
{
    const QString tgac = command(QStringLiteral("tgac"), ownerId, ownerId);
    const QString image = QStringLiteral("<img src=\"") + attributeEscape(ownerPicture) + QStringLiteral("\" onclick=\"");
    QString html;
    if (look.chessBoard) {
        html = colouredOpening(QStringLiteral("height:100%;"), colour, look.fontColour) + image + tgac;
    } else {
        const QString both = image + tgac + QStringLiteral("'\" oncontextmenu=\"") + tgac;
        if (look.coloured())
            html = colouredOpening(QStringLiteral("height:100%;"), colour, look.fontColour) + both;
        else
            html = QStringLiteral("<table style=\"height:100%;\"><tr><td style=\"text-align: center;\">") + both;
    }
    const QString name = textEscape(ownerName);
    const QString id = attributeEscape(ownerId);
    html += QStringLiteral("'\" /><br/>Tagged Photos of ") + name;
    html += QStringLiteral("<span id = \"xmlowner") + id + QStringLiteral("\" style=\"display:none\">") + name
        + QStringLiteral("</span>");
    html += QStringLiteral("<span id = \"xmlalbumname") + id
        + QStringLiteral("\" style=\"display:none\"> Tagged Photos of ") + name + QStringLiteral("</span>");
    html += QStringLiteral("<span id = \"xmlownerid") + id + QStringLiteral("\" style=\"display:none\"> ")
        + textEscape(ownerId) + QStringLiteral("</span>");
    html += look.classicClosing() ? QStringLiteral(" </td></tr>") : QStringLiteral("</font> </td></tr>");
    return html;
}

QString albumCellHtml(const CellLook &look, const QString &colour, const AlbumEntry &album,
    const QString &ownerName, const QString &coverAddress)
{
    QString html;
    if (look.coloured()) {
        html = QStringLiteral("<table style=\"height:100%; width:100%;\"  bgcolor=\"") + bgcolor(colour)
            + QStringLiteral("\"><tr><td style=\"text-align: center;\"> <font color=\"")
            + attributeEscape(look.fontColour) + QStringLiteral("\">") + QStringLiteral("<img ");
    } else {
        html = QStringLiteral("<table style=\"height:100%; width:100%;\" ><tr><td style=\"text-align: center;\">")
            + QStringLiteral("<img ");
    }
    const QString actn = command(QStringLiteral("actn"), album.link, album.aid);
    html += QStringLiteral("alt=\"") + attributeEscape(album.photoCount)
        + (leadingNumber(album.photoCount) == 1 ? QStringLiteral(" Photo\"") : QStringLiteral(" Photos\""));
    html += QStringLiteral(" onclick=\"") + actn + QStringLiteral("'\" oncontextmenu=\"") + actn
        + QStringLiteral("'\" src=\"") + attributeEscape(coverAddress) + QStringLiteral("\" /><br/>");
    const QString owner = textEscape(ownerName);
    const QString name = textEscape(album.name);
    const QString aid = attributeEscape(album.aid);
    html += name + QStringLiteral(" (") + textEscape(album.photoCount) + QStringLiteral(") by ") + owner;
    html += QStringLiteral("<span id = \"Ownerid") + aid + QStringLiteral("\" style=\"display:none\">") + owner
        + QStringLiteral("</span> ");
    html += QStringLiteral("<span id = \"aid") + aid + QStringLiteral("\" style=\"display:none\">")
        + HtmlEncode(album.xml) + QStringLiteral("</span>");
    html += QStringLiteral("<span id = \"xmlowner") + aid + QStringLiteral("\" style=\"display:none\">") + owner
        + QStringLiteral("</span>");
    html += QStringLiteral("<span id = \"xmlalbumname") + aid + QStringLiteral("\" style=\"display:none\">")
        + name + QStringLiteral("</span>");
    html += QStringLiteral("<span id = \"xmlownerid") + aid + QStringLiteral("\" style=\"display:none\">")
        + textEscape(album.owner) + QStringLiteral("</span>");
    const QString prnt = command(QStringLiteral("prnt"), album.link, album.aid);
    const QString printRow = QStringLiteral("</td></tr> <tr><td style=\"text-align: right; vertical-align:bottom;\">"
                                            "<img title=\"Order Prints On Orvanto\" style=\"cursor:hand;\" onclick=\"")
        + prnt + QStringLiteral("'\" src=\"") + attributeEscape(look.resourcePath);
    if (look.classicClosing())
        html += printRow + QStringLiteral("print.png\"/></td></tr> ");
    else
        html += QStringLiteral("</font> ") + printRow + QStringLiteral("print_white.png\"/></td></tr>");
    return html;
}

QString resourceLimitMessage()
{
    return QStringLiteral(
        "<div id=\"blankmsg\" style=\"height:100%;\"><font style=\"font-size:24px;font-family: Calibri;color: "
        "#C0C0C0\"><br><br><br>The number of Albums that Ravo can display on this page exceeds the capabilities "
        "available to it from Facebook.<br>Please select a specific Friend or Page from the Filter "
        "dropdown.</font></div>");
}

QString nothingFoundMessage()
{
    return QStringLiteral("<div id=\"blankmsg\" style=\"height:100%;\"><font style=\"font-size:24px;font-family: "
                          "Calibri;color: #C0C0C0\"><br><br><br>No Albums Found.</font></div>");
}

qint64 leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qint64 value = 0;
    int i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed.at(i) == QLatin1Char('-') || trimmed.at(i) == QLatin1Char('+'))) {
        negative = trimmed.at(i) == QLatin1Char('-');
        ++i;
    }
    for (; i < trimmed.size() && trimmed.at(i) >= QLatin1Char('0') && trimmed.at(i) <= QLatin1Char('9'); ++i) {
        if (value < 100000000000LL)
            value = value * 10 + (trimmed.at(i).unicode() - '0');
    }
    return negative ? -value : value;
}

QString batchScript(const Batch &batch)
{
    QJsonArray rows;
    for (const Row &row : batch.rows) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), row.id);
        if (row.isNew)
            o.insert(QStringLiteral("n"), true);
        if (row.fullHeight)
            o.insert(QStringLiteral("h"), true);
        QJsonArray cells;
        for (const Cell &cell : row.cells)
            cells.append(cellJson(cell));
        o.insert(QStringLiteral("c"), cells);
        rows.append(o);
    }
    QJsonObject data;
    data.insert(QStringLiteral("r"), rows);
    data.insert(QStringLiteral("s"), batch.scrollRowId);
    const QString json = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
    return QStringLiteral(
               "(function(d){var t=document.getElementById('MainTableCont');if(!t)return false;"
               "var b=t.tBodies.length?t.tBodies[0]:t;"
               "for(var i=0;i<d.r.length;i++){var o=d.r[i],r;"
               "if(o.n){r=b.insertRow(-1);r.id=o.id;r.className='MainTr';r.vAlign='top';}"
               "else{r=document.getElementById(o.id);if(!r)return false;}"
               "if(o.h)r.style.height='100%';"
               "for(var j=0;j<o.c.length;j++){var c=o.c[j],e=r.insertCell(-1);"
               "if(c.i)e.id=c.i;if(c.k)e.className=c.k;if(c.p)e.style.padding='2px 2px 2px 2px';"
               "if(c.s)e.colSpan=c.s;if(c.f){e.style.height='100%';e.style.width='100%';}"
               "e.innerHTML=c.x;}}"
               "if(d.s){var s=document.getElementById(d.s);if(s)s.scrollIntoView(true);}"
               "else if(document.body){document.body.style.borderWidth='0';}"
               "return true;})(")
        + json + QStringLiteral(")");
}

QString staticPage(const QString &skeletonText, const QList<Batch> &batches)
{
    // Rows in order, each with its cells' markup.
    QList<std::pair<QString, QStringList>> rows;
    QList<bool> fullHeight;
    for (const Batch &batch : batches) {
        for (const Row &row : batch.rows) {
            int at = -1;
            if (row.isNew) {
                rows.append({row.id, {}});
                fullHeight.append(false);
                at = int(rows.size()) - 1;
            } else {
                for (int i = 0; i < rows.size(); ++i) {
                    if (rows.at(i).first == row.id)
                        at = i;
                }
                if (at < 0)
                    continue;
            }
            if (row.fullHeight)
                fullHeight[at] = true;
            for (const Cell &cell : row.cells)
                rows[at].second.append(cellMarkup(cell));
        }
    }
    QString body;
    for (int i = 0; i < rows.size(); ++i) {
        body += QStringLiteral("\n<tr id=\"") + attributeEscape(rows.at(i).first)
            + QStringLiteral("\" class=\"MainTr\" valign=\"top\"")
            + (fullHeight.at(i) ? QStringLiteral(" style=\"height: 100%;\"") : QString()) + QLatin1Char('>');
        for (const QString &cell : rows.at(i).second)
            body += QStringLiteral("\n") + cell;
        body += QStringLiteral("\n</tr>");
    }
    QString page = skeletonText;
    page.replace(QStringLiteral("<tbody></tbody>"), QStringLiteral("<tbody>") + body + QStringLiteral("\n</tbody>"));
    return page;
}

Result compose(State &state, const AlbumAnswer &answer, const Input &input)
{
    Result result;
    result.offset = input.offset;
    result.newPage = input.offset == 0;
    bool errorFlag = false;
    if (result.newPage) {
        state.lngCellCount = 0;
        errorFlag = answer.errorFlag;
    }
    const bool allListing = input.currentOwner.isEmpty() || input.currentOwner == QLatin1String("Friends")
        || input.currentOwner == QLatin1String("Pages");

    auto nextColour = [&]() -> QString {
        if (!input.look.coloured())
            return QString();
        const QString colour = state.strPalette[size_t(state.intPaletteIndex)];
        ++state.intPaletteIndex;
        return colour;
    };

    int counter = 0;
    int n = 0;
    bool messageDrawn = false;
    Row current;
    if (state.lngCellCount == 0) {
        state.intPaletteIndex = 0;
        current.id = QStringLiteral("Row_0");
        current.isNew = true;
        if (!allListing && input.viewType != 5) {
            const QString owner = input.currentOwner;
            const QString name = input.ownerName ? input.ownerName(owner) : QString();
            Cell tagged;
            tagged.className = QStringLiteral("AlbumPhoto");
            tagged.padding = true;
            const QString colour = nextColour();
            tagged.html = taggedCellHtml(
                input.look, colour, owner, name, input.ownerPicture ? input.ownerPicture(owner) : QString());
            current.cells.append(tagged);
            result.cellValues.append({owner, CellValues {owner, name, QStringLiteral(" Tagged Photos of ") + name}});
            state.lngCellCount += 1;
            counter = 1;
        }
        if (errorFlag || (answer.albums.isEmpty() && allListing)) {
            current.fullHeight = true;
            current.cells.append(messageCell(errorFlag ? resourceLimitMessage() : nothingFoundMessage()));
            ++counter;
            state.lngCellCount = 0;
            messageDrawn = true;
        }
    } else {
        n = int((state.lngCellCount + CellsPerRow - 1) / CellsPerRow) - 1;
        current.id = QStringLiteral("Row_%1").arg(n);
    }
    const QString startRow = current.id;

    for (const AlbumEntry &album : answer.albums) {
        if (counter >= CellsPerAnswer)
            break;
        result.pageKey = QString::number(result.offset);
        if (state.lngCellCount != 0 && state.lngCellCount % CellsPerRow == 0) {
            result.batch.rows.append(current);
            current = Row();
            ++n;
            current.id = QStringLiteral("Row_%1").arg(n);
            current.isNew = true;
        }
        if (state.intPaletteIndex > 13)
            state.intPaletteIndex = 0;
        Cell cell;
        cell.id = QStringLiteral("AlbumCell") + album.aid;
        cell.className = input.isFavourite && input.isFavourite(album.aid) ? QStringLiteral("AlbumPhotoFav")
                                                                           : QStringLiteral("AlbumPhoto");
        const QString owner = input.ownerName ? input.ownerName(album.owner) : QString();
        const QString colour = nextColour();
        cell.html = albumCellHtml(
            input.look, colour, album, owner, input.coverAddress ? input.coverAddress(album) : QString());
        current.cells.append(cell);
        result.cellValues.append({album.aid, CellValues {album.owner, owner, album.name}});
        state.lngCellCount += 1;
        if (input.viewType != 5)
            ++result.offset;
        if (input.cancelled && input.cancelled())
            break;
        ++counter;
    }

    // A short page gets one empty cell to keep its few cells at their width.
    if (!errorFlag && !messageDrawn && state.lngCellCount < CellsPerRow) {
        const int inRow = int(state.lngCellCount) - n * CellsPerRow;
        if (inRow < CellsPerRow) {
            Cell filler;
            filler.colSpan = CellsPerRow - inRow;
            current.cells.append(filler);
        }
    }
    result.batch.rows.append(current);
    if (result.offset > 50)
        result.batch.scrollRowId = startRow;
    result.count = state.lngCellCount;
    return result;
}

} // namespace AlbumPage
