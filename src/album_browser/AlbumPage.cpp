#include "album_browser/AlbumPage.h"

#include <cstring>
#include <sstream>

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

// The element's XML as the answer wrote it (album elements hold no album).
QString rawElement(const QByteArray &source, const pugi::xml_node &node)
{
    const ptrdiff_t offset = node.offset_debug();
    if (offset >= 0 && offset < source.size()) {
        // offset_debug points at the name, after the "<".
        const qsizetype start = source.lastIndexOf('<', offset);
        const qsizetype tagEnd = source.indexOf('>', offset);
        qsizetype end = -1;
        if (tagEnd > 0 && source.at(tagEnd - 1) == '/')
            end = tagEnd + 1;
        else if ((end = source.indexOf("</album>", offset)) >= 0)
            end += 8;
        if (start >= 0 && end > start)
            return QString::fromUtf8(source.constData() + start, end - start);
    }
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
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
    static const Palette earth
        = {"rgb(87,147,139)", "rgb(184,105,111)", "rgb(141,129,151)", "rgb(201,142,162)", "rgb(185,169,136)",
            "rgb(134,159,181)", "rgb(106,95,137)", "rgb(227,180,100)", "rgb(218,208,95)", "rgb(155,174,142)",
            "rgb(97,180,186)", "rgb(228,132,55)", "rgb(162,187,228)", "rgb(218,89,94)"};
    if (upperTheme == QLatin1String("VIVID"))
        return vivid;
    if (upperTheme == QLatin1String("PASTEL"))
        return pastel;
    return earth;
}

bool isColourTheme(const QString &theme)
{
    const QString upper = theme.toUpper();
    return upper == QLatin1String("VIVID") || upper == QLatin1String("PASTEL")
        || upper == QLatin1String("EARTH");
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
        hex += QStringLiteral("%1")
                   .arg(std::min(match.captured(i).toInt(), 255), 2, 16, QLatin1Char('0'))
                   .toUpper();
    return hex;
}

QString colouredOpening(const QString &tableStyle, const QString &colour, const QString &fontColour)
{
    return QStringLiteral("<table style=\"") + tableStyle + QStringLiteral("\"")
        + QStringLiteral(" bgcolor=\"") + bgcolor(colour)
        + QStringLiteral("\"><tr><td style=\"text-align: center;\"> <font color=\"")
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

// A text as a JSON string literal, written straight into the script.
void appendJson(QString &out, const QString &text)
{
    // Characters below 128 that need an escape.
    static const std::array<bool, 128> special = [] {
        std::array<bool, 128> table {};
        for (int i = 0; i < 0x20; ++i)
            table[size_t(i)] = true;
        table['"'] = table['\\'] = true;
        return table;
    }();
    const auto needs = [](char16_t u) { return u < 128 ? special[u] : (u == 0x2028 || u == 0x2029); };
    const char16_t *const begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = begin + text.size();
    qsizetype length = text.size() + 2;
    for (const char16_t *c = begin; c != end; ++c) {
        if (needs(*c))
            length += (*c == '"' || *c == '\\') ? 1 : 5;
    }
    const qsizetype old = out.size();
    out.resize(old + length);
    char16_t *w = reinterpret_cast<char16_t *>(out.data()) + old;
    static const char hex[] = "0123456789abcdef";
    *w++ = '"';
    for (const char16_t *c = begin; c != end; ++c) {
        const char16_t u = *c;
        if (!needs(u)) {
            *w++ = u;
            continue;
        }
        *w++ = '\\';
        if (u == '"' || u == '\\') {
            *w++ = u;
            continue;
        }
        *w++ = 'u';
        *w++ = char16_t(hex[(u >> 12) & 0xF]);
        *w++ = char16_t(hex[(u >> 8) & 0xF]);
        *w++ = char16_t(hex[(u >> 4) & 0xF]);
        *w++ = char16_t(hex[u & 0xF]);
    }
    *w++ = '"';
}

void appendCellJson(QString &out, const Cell &cell)
{
    out += QLatin1Char('{');
    if (!cell.id.isEmpty()) {
        out += QLatin1String("\"i\":");
        appendJson(out, cell.id);
        out += QLatin1Char(',');
    }
    if (!cell.className.isEmpty()) {
        out += QLatin1String("\"k\":");
        appendJson(out, cell.className);
        out += QLatin1Char(',');
    }
    if (cell.padding)
        out += QLatin1String("\"p\":1,");
    if (cell.fill)
        out += QLatin1String("\"f\":1,");
    if (cell.colSpan > 0)
        out += QLatin1String("\"s\":") + QString::number(cell.colSpan) + QLatin1Char(',');
    out += QLatin1String("\"x\":");
    appendJson(out, cell.html);
    out += QLatin1Char('}');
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
    // Only the query method's own documents are answers; an error page that
    // happens to be XML is not.
    const QString root = QString::fromUtf8(doc.document_element().name());
    if (root != QLatin1String("fql_query_response") && root != QLatin1String("error_response"))
        return answer;
    answer.parsed = true;
    for (const pugi::xpath_node &hit : doc.select_nodes("//error_code")) {
        const QString code = QString::fromUtf8(hit.node().text().get());
        if (code == QLatin1String("18") || code == QLatin1String("1"))
            answer.errorFlag = true;
    }
    const pugi::xpath_node_set albums = doc.select_nodes("//album");
    answer.albums.reserve(qsizetype(albums.size()));
    for (const pugi::xpath_node &hit : albums) {
        const pugi::xml_node node = hit.node();
        AlbumEntry entry;
        entry.aid = childText(node, "aid");
        entry.owner = childText(node, "owner");
        entry.name = childText(node, "name");
        entry.objectId = childText(node, "object_id");
        entry.photoCount = childText(node, "photo_count");
        entry.link = childText(node, "link");
        entry.description = childText(node, "description");
        entry.xml = rawElement(utf8, node);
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
            "Resources/LiveBase.css\" rel=\"stylesheet\" type=\"text/css\"></head><body><form "
            "action=\"\"><input "
            "id=\"Hidden1\" type=\"hidden\" /><table id=\"MainTableCont\" width=\"99%\" class=\"style1\" "
            "style=\"margin-left:5px;\" cellspacing=\"5\"><tbody></tbody></table></form><br/><span "
            "id=\"ShowOlder\" "
            "style=\"text-align:center;display:none;\" class=\"ZephLinkBlue\" "
            "onmouseover=\"javascript:this.className='ZephLinkBlueHover'\" "
            "onmouseout=\"javascript:this.className='ZephLinkBlue'\" "
            "onclick=\"javascript:document.getElementById('Hidden1').value='olde'\">Show "
            "Next</span><br/><br/></body></html>");
}

Palette palette(const QString &theme, bool chessBoard, const QString &chessColour1,
    const QString &chessColour2, const Palette &previous)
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

namespace {

// The replacements of one kind of escape, by character.
struct Escapes {
    std::array<const char *, 128> ascii {};
    char16_t wide = 0; // one character above 127 with a replacement (0: none)
    const char *wideWith = nullptr;

    const char *of(char16_t u) const { return u < 128 ? ascii[u] : (u == wide && wide ? wideWith : nullptr); }
};

const Escapes &textEscapes()
{
    static const Escapes escapes = [] {
        Escapes e;
        e.ascii['&'] = "&amp;";
        e.ascii['<'] = "&lt;";
        e.ascii['>'] = "&gt;";
        e.ascii['"'] = "&quot;";
        return e;
    }();
    return escapes;
}

const Escapes &attributeEscapes()
{
    static const Escapes escapes = [] {
        Escapes e = textEscapes();
        e.ascii['\''] = "&#39;";
        return e;
    }();
    return escapes;
}

// HtmlEncode's replacements, made in one pass.
const Escapes &htmlEncodeEscapes()
{
    static const Escapes escapes = [] {
        Escapes e = textEscapes();
        e.ascii[' '] = "&nbsp;";
        e.ascii['\''] = "&apos;";
        e.wide = 0x2122;
        e.wideWith = "&trade;";
        return e;
    }();
    return escapes;
}

// Copies text into out with the escapes made. The length is counted first
// and the text written straight into the string's buffer: pages of
// thousands of cells pass through here.
void appendEscaped(QString &out, const QString &text, const Escapes &escapes)
{
    const char16_t *const begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = begin + text.size();
    qsizetype length = text.size();
    for (const char16_t *c = begin; c != end; ++c) {
        if (const char *with = escapes.of(*c))
            length += qsizetype(std::strlen(with)) - 1;
    }
    const qsizetype old = out.size();
    out.resize(old + length);
    char16_t *w = reinterpret_cast<char16_t *>(out.data()) + old;
    for (const char16_t *c = begin; c != end; ++c) {
        const char *with = escapes.of(*c);
        if (!with) {
            *w++ = *c;
            continue;
        }
        while (*with)
            *w++ = char16_t(uchar(*with++));
    }
}

} // namespace

QString textEscape(const QString &value)
{
    QString out;
    out.reserve(value.size() + 16);
    appendEscaped(out, value, textEscapes());
    return out;
}

QString attributeEscape(const QString &value)
{
    QString out;
    out.reserve(value.size() + 16);
    appendEscaped(out, value, attributeEscapes());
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
    const QString image
        = QStringLiteral("<img src=\"") + attributeEscape(ownerPicture) + QStringLiteral("\" onclick=\"");
    QString html;
    if (look.chessBoard) {
        html = colouredOpening(QStringLiteral("height:100%;"), colour, look.fontColour) + image + tgac;
    } else {
        const QString both = image + tgac + QStringLiteral("'\" oncontextmenu=\"") + tgac;
        if (look.coloured())
            html = colouredOpening(QStringLiteral("height:100%;"), colour, look.fontColour) + both;
        else
            html = QStringLiteral("<table style=\"height:100%;\"><tr><td style=\"text-align: center;\">")
                + both;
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
    html.reserve(1600 + 2 * album.xml.size() + 3 * album.link.size() + 8 * album.aid.size()
        + 3 * ownerName.size() + 2 * album.name.size() + coverAddress.size());
    const auto text = [&html](const QString &value) { appendEscaped(html, value, textEscapes()); };
    const auto attribute = [&html](const QString &value) { appendEscaped(html, value, attributeEscapes()); };
    const auto command = [&html, &album](QLatin1String verb) {
        html += Hidden1Write;
        html += verb;
        html += scriptInAttribute(album.link);
        html += QLatin1String("||");
        html += scriptInAttribute(album.aid);
    };
    const auto hiddenSpan = [&](QLatin1String prefix, const QString &inner) {
        html += QLatin1String("<span id = \"");
        html += prefix;
        attribute(album.aid);
        html += QLatin1String("\" style=\"display:none\">");
        text(inner);
        html += QLatin1String("</span>");
    };

    if (look.coloured()) {
        html += QLatin1String("<table style=\"height:100%; width:100%;\"  bgcolor=\"");
        html += bgcolor(colour);
        html += QLatin1String("\"><tr><td style=\"text-align: center;\"> <font color=\"");
        attribute(look.fontColour);
        html += QLatin1String("\"><img ");
    } else {
        html += QLatin1String(
            "<table style=\"height:100%; width:100%;\" ><tr><td style=\"text-align: center;\"><img ");
    }
    html += QLatin1String("alt=\"");
    attribute(album.photoCount);
    html += leadingNumber(album.photoCount) == 1 ? QLatin1String(" Photo\"") : QLatin1String(" Photos\"");
    html += QLatin1String(" onclick=\"");
    command(QLatin1String("actn"));
    html += QLatin1String("'\" oncontextmenu=\"");
    command(QLatin1String("actn"));
    html += QLatin1String("'\" src=\"");
    attribute(coverAddress);
    html += QLatin1String("\" /><br/>");
    text(album.name);
    html += QLatin1String(" (");
    text(album.photoCount);
    html += QLatin1String(") by ");
    text(ownerName);
    hiddenSpan(QLatin1String("Ownerid"), ownerName);
    html += QLatin1Char(' ');
    html += QLatin1String("<span id = \"aid");
    attribute(album.aid);
    html += QLatin1String("\" style=\"display:none\">");
    appendEscaped(html, album.xml, htmlEncodeEscapes());
    html += QLatin1String("</span>");
    hiddenSpan(QLatin1String("xmlowner"), ownerName);
    hiddenSpan(QLatin1String("xmlalbumname"), album.name);
    hiddenSpan(QLatin1String("xmlownerid"), album.owner);
    if (!look.classicClosing())
        html += QLatin1String("</font> ");
    html += QLatin1String("</td></tr> <tr><td style=\"text-align: right; vertical-align:bottom;\">"
                          "<img title=\"Order Prints On Orvanto\" style=\"cursor:hand;\" onclick=\"");
    command(QLatin1String("prnt"));
    html += QLatin1String("'\" src=\"");
    attribute(look.resourcePath);
    html += look.classicClosing() ? QLatin1String("print.png\"/></td></tr> ")
                                  : QLatin1String("print_white.png\"/></td></tr>");
    return html;
}

QString resourceLimitMessage()
{
    return QStringLiteral(
        "<div id=\"blankmsg\" style=\"height:100%;\"><font style=\"font-size:24px;font-family: "
        "Calibri;color: "
        "#C0C0C0\"><br><br><br>The number of Albums that Ravo can display on this page exceeds the "
        "capabilities "
        "available to it from Facebook.<br>Please select a specific Friend or Page from the Filter "
        "dropdown.</font></div>");
}

QString nothingFoundMessage()
{
    return QStringLiteral(
        "<div id=\"blankmsg\" style=\"height:100%;\"><font style=\"font-size:24px;font-family: "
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
    for (; i < trimmed.size() && trimmed.at(i) >= QLatin1Char('0') && trimmed.at(i) <= QLatin1Char('9');
         ++i) {
        if (value < 100000000000LL)
            value = value * 10 + (trimmed.at(i).unicode() - '0');
    }
    return negative ? -value : value;
}

QString batchScript(const Batch &batch)
{
    qsizetype size = 1024;
    for (const Row &row : batch.rows) {
        for (const Cell &cell : row.cells)
            size += cell.html.size() + 64;
    }
    QString json;
    json.reserve(size + size / 4 + 1024);
    json += QLatin1String("{\"r\":[");
    for (int i = 0; i < batch.rows.size(); ++i) {
        const Row &row = batch.rows.at(i);
        if (i > 0)
            json += QLatin1Char(',');
        json += QLatin1String("{\"id\":");
        appendJson(json, row.id);
        if (row.isNew)
            json += QLatin1String(",\"n\":1");
        if (row.fullHeight)
            json += QLatin1String(",\"h\":1");
        json += QLatin1String(",\"c\":[");
        for (int j = 0; j < row.cells.size(); ++j) {
            if (j > 0)
                json += QLatin1Char(',');
            appendCellJson(json, row.cells.at(j));
        }
        json += QLatin1String("]}");
    }
    json += QLatin1String("],\"s\":");
    appendJson(json, batch.scrollRowId);
    json += QLatin1Char('}');
    return QStringLiteral(
               "(function(d){var t=document.getElementById('MainTableCont');if(!t)return false;"
               "var b=t.tBodies.length?t.tBodies[0]:t,f=document.createDocumentFragment();"
               "for(var i=0;i<d.r.length;i++){var o=d.r[i],r;"
               "if(o.n){r=document.createElement('tr');r.id=o.id;r.className='MainTr';r.vAlign='top';"
               "f.appendChild(r);}"
               "else{r=document.getElementById(o.id);if(!r)return false;}"
               "if(o.h)r.style.height='100%';"
               "for(var j=0;j<o.c.length;j++){var c=o.c[j],e=r.insertCell(-1);"
               "if(c.i)e.id=c.i;if(c.k)e.className=c.k;if(c.p)e.style.padding='2px 2px 2px 2px';"
               "if(c.s)e.colSpan=c.s;if(c.f){e.style.height='100%';e.style.width='100%';}"
               "e.innerHTML=c.x;}}b.appendChild(f);"
               "if(d.s){var "
               "s=document.getElementById(d.s);if(s)setTimeout(function(){s.scrollIntoView(true);},0);}"
               "else if(document.body){document.body.style.borderWidth='0';}"
               "if(document.body)document.body.classList.add('AlbumPage');"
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
    page.replace(
        QStringLiteral("<tbody></tbody>"), QStringLiteral("<tbody>") + body + QStringLiteral("\n</tbody>"));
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
            result.cellValues.append(
                {owner, CellValues {owner, name, QStringLiteral(" Tagged Photos of ") + name}});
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
