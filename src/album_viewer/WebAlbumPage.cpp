/*
 * Builds a saved web album as one string of HTML and script from a filled Input, without reading
 * files or settings. compose walks the counted photos once to collect the side column, the script
 * data, the first viewer content and the cover, then joins them with the head, the header band,
 * the thumbnail grid and the footer. Script and markup are tied by element ids such as
 * LeftPhotoId0, Photo0, leftcolumn, rightcolumn and thumbnailview, so an id must change on both
 * sides at once. BuildWebAlbumHead leaves its script element open, and compose adds to it and
 * closes it.
 */
#include "album_viewer/WebAlbumPage.h"

#include <QUrl>

#include "album_browser/WebAlbumMarkers.h"
#include "foundation/Escape.h"

namespace WebAlbumPage {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The share icon's onclick: the values are script strings first (so that a
// quote in them ends nothing), then the whole call is an attribute value.
QString shareClick(const Photo &photo)
{
    // The browser undoes the layers in reverse: first the attribute, then the script strings. An
    // apostrophe in the caption becomes an entity whose ampersand is escaped again by the
    // attribute step, so fshare receives the entity and not a bare apostrophe.
    QString caption = photo.caption;
    caption.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return Escape::attribute(QStringLiteral("fshare(")
        + Escape::scriptString(Escape::urlInPage(photo.fullUrl)) + QLatin1Char(',')
        + Escape::scriptString(caption) + QStringLiteral(");"));
}

// cursorStyle is written as it stands, so it must be fixed style text, as both callers pass.
// shareClick has already escaped its result for the attribute; a second escape here would spoil
// the call.
QString shareIcon(const Input &input, const Photo &photo, const QString &cursorStyle)
{
    return QStringLiteral("<img title=\"Share on Facebook\" src=\"")
        + Escape::attribute(Escape::urlInPage(input.shareIcon)) + QStringLiteral("\" style=\"") + cursorStyle
        + QStringLiteral("\" onclick=\"") + shareClick(photo) + QStringLiteral("\" />");
}

// The alt text is also where loadPhoto gets the caption it puts into the viewer as HTML, hence two
// encodings. The caption "A & B" becomes "A &amp; B" in textAsMarkup and "A &amp;amp; B" in the
// attribute; the browser reads alt back as "A &amp; B", which the viewer then shows as "A & B".
// With captions off it is empty in both places.
QString altText(const Input &input, const Photo &photo)
{
    return input.IncludeCaption ? Escape::attribute(textAsMarkup(photo.caption)) : QString();
}

// The grid cell's colour: empty for a plain cell, std::nullopt-like "skip"
// when the theme writes no cell at all.
enum class CellKind { Plain, Coloured, Skipped };

// The order of the tests is the rule: no colour theme gives plain cells whatever else is set, and
// the chess board colours them whatever the theme's name. The name is compared without regard to
// case, and one that is not listed here gives Skipped.
CellKind cellKind(const Input &input)
{
    if (!input.IncludeColorTheme)
        return CellKind::Plain;
    if (input.blnChessBoard)
        return CellKind::Coloured;
    const QString theme = input.sTheme.toUpper();
    if (theme == QLatin1String("CLASSIC"))
        return CellKind::Plain;
    if (theme == QLatin1String("VIVID") || theme == QLatin1String("PASTEL") || theme == QLatin1String("EARTH"))
        return CellKind::Coloured;
    return CellKind::Skipped;
}

// Walks the whole photo list, not just the counted part that compose uses for the column and the
// script data. Its cells link to the photo's page and carry no ids, so they do not depend on that
// data.
QString thumbnailGrid(const Input &input)
{
    QString grid = QStringLiteral("<div id=\"thumbnailview\" style=\"display:block; overflow: auto; width:100%;\">"
                                  "<table width=\"100%\">");
    const qsizetype count = input.photos.size();
    // Rounds up to whole rows: 15 photos give 21 / 7 = 3 rows, 14 give 2, and none gives 0.
    const qsizetype rows = (count + 6) / 7;
    const CellKind kind = cellKind(input);
    int colour = 0;
    for (qsizetype row = 0; row < rows; ++row) {
        grid += QStringLiteral("<tr>");
        for (qsizetype column = 0; column < 7; ++column) {
            const qsizetype k = row * 7 + column;
            if (k >= count) {
                // Fills the last row up to seven cells so that the columns keep their width; with
                // 15 photos the third row gets six of these.
                grid += QStringLiteral("<td style=\"width:13%; text-align:center;\">&nbsp;</td>");
                continue;
            }
            if (kind == CellKind::Skipped)
                continue;
            const Photo &photo = input.photos.at(k);
            grid += QStringLiteral("<td style=\"width:13%; height:100%; border: solid; border-color: #cccccc; "
                                   "border-width: 1px;\"");
            if (kind == CellKind::Coloured) {
                // Runs through palette entries 0 to 13 and starts again at the fifteenth photo.
                // Fourteen is two rows of seven, so the colours repeat every second row. value()
                // answers an empty string for an index past the end, so a shorter palette does not
                // fail.
                if (colour > 13)
                    colour = 0;
                grid += QStringLiteral(" bgcolor=\"") + Escape::colourAttribute(input.palette.value(colour))
                    + QLatin1Char('"');
                ++colour;
            }
            grid += QStringLiteral(">");
            grid += QStringLiteral("<table style=\"display:table-row; width:100%; height: 100%;\">"
                                   "<tr><td style=\"text-align: center;\"><a href=\"")
                + Escape::attribute(Escape::webLink(photo.link))
                + QStringLiteral("\" target=\"_blank\"><img class=\"divPhoto\" alt=\"")
                + altText(input, photo) + QStringLiteral("\" src=\"")
                + Escape::attribute(Escape::urlInPage(photo.thumbnail))
                + QStringLiteral("\" /></a></td></tr>"
                                 "<tr><td style=\"text-align: left; vertical-align: bottom;\">")
                + shareIcon(input, photo, QStringLiteral("cursor:hand;"))
                + QStringLiteral("</td></tr></table>");
            grid += QStringLiteral("</td>");
        }
        grid += QStringLiteral("</tr>");
    }
    grid += QStringLiteral("</table></div>");
    return grid;
}

// A negative count or one above the list's size means all photos. For ten photos, -1 and 12 both
// give 10, while 4 stays 4 and 0 stays 0.
qsizetype photosDone(const Input &input)
{
    const qsizetype all = input.photos.size();
    return input.photosDone < 0 || input.photosDone > all ? all : input.photosDone;
}

// One photo line of the script's photo data: the two URLs with "/" written "\/".
QString photoLine(qsizetype k, const Photo &photo)
{
    // The slots are read by loadPhoto: 0 is the image, 1 is text added after the caption and empty
    // here, 2 is the address behind Open. In a script string \/ reads as a plain slash, but it
    // keeps a closing script tag from appearing in the page source.
    QString full = Escape::urlInPage(photo.fullUrl);
    QString link = Escape::webLink(photo.link);
    full.replace(QLatin1Char('/'), QLatin1String("\\/"));
    link.replace(QLatin1Char('/'), QLatin1String("\\/"));
    return QStringLiteral("var myArray") + QString::number(k) + QStringLiteral(" = [\"") + full
        + QStringLiteral("\", \"\", \"") + link + QStringLiteral("\"];") + CRLF;
}

// Shared by the bar that compose writes and the one loadPhoto builds, so both look alike. In the
// script it sits inside a double-quoted attribute within a single-quoted string, so it must
// contain neither kind of quote.
QString viewerBarStyle()
{
    return QStringLiteral("background-color:#F2F2F2; text-align: left;vertical-align: middle; line-height: 30px; "
                          "font-size: 14px;");
}

// The rest of the script after resizeElementHeight: current, loadPhoto,
// fshare and BtnChangeView_onclick.
QString pageScript(const Input &input, qsizetype lastIndex)
{
    // Written into loadPhoto as the limit for its Next link: with five photos the last index is 4,
    // and at photo 4 Next becomes plain text.
    const QString last = QString::number(lastIndex);
    QStringList lines;
    // markEntry clears the border of every entry before it marks one, so the column needs a
    // LeftPhotoId element for each index of ArrMain. ArrMain is declared further down the page,
    // which works because these functions run only after it has loaded. BtnChangeView_onclick
    // takes the display style of rightcolumn as the current view, and calls the resize function
    // that BuildWebAlbumHead writes.
    lines << QStringLiteral("var current = 0;") << QStringLiteral("function markEntry(index) {")
          << QStringLiteral("    for (var i = 0; i < ArrMain.length; i++) {")
          << QStringLiteral("        document.getElementById(\"LeftPhotoId\" + i).style.borderWidth = \"0\";")
          << QStringLiteral("    }")
          << QStringLiteral("    var entry = document.getElementById(\"LeftPhotoId\" + index);")
          << QStringLiteral("    entry.style.borderStyle = \"solid\";")
          << QStringLiteral("    entry.style.borderColor = \"#f17a22\";")
          << QStringLiteral("    entry.style.borderWidth = \"2\";") << QStringLiteral("    return entry;")
          << QStringLiteral("}") << QStringLiteral("function loadPhoto(ielement) {")
          << QStringLiteral("    var viewer = document.getElementById(\"rightcolumn\");")
          << QStringLiteral("    if (viewer.style.display == 'none') {")
          << QStringLiteral("        viewer.style.display = 'block';")
          << QStringLiteral("        document.getElementById(\"leftcolumn\").style.width = \"200px\";")
          << QStringLiteral("        markEntry(current);") << QStringLiteral("    }")
          << QStringLiteral("    current = ielement;")
          << QStringLiteral("    var bar = '<div style=\"") + viewerBarStyle() + QStringLiteral("\">';")
          << QStringLiteral("    if (current > 0) {")
          << QStringLiteral(
                 "        bar += '<a href=\"#\" onclick=\"javascript:loadPhoto(' + (current - 1) + ');"
                 "return false;\">Previous</a>';")
          << QStringLiteral("    } else {") << QStringLiteral("        bar += 'Previous';")
          << QStringLiteral("    }") << QStringLiteral("    bar += ' . ';")
          << QStringLiteral("    if (current < ") + last + QStringLiteral(") {")
          << QStringLiteral(
                 "        bar += '<a href=\"#\" onclick=\"javascript:loadPhoto(' + (current + 1) + ');"
                 "return false;\">Next</a>';")
          << QStringLiteral("    } else {") << QStringLiteral("        bar += 'Next';")
          << QStringLiteral("    }")
          << QStringLiteral(
                 "    bar += ' . <a href=\"' + ArrMain[current][2] + '\" target=\\'_blank\\'>Open</a>';")
          << QStringLiteral("    bar += '</div>';")
          << QStringLiteral("    var content = bar + '<img src=\"' + ArrMain[current][0] + '\" />' + '<br/>'")
          << QStringLiteral(
                 "        + document.getElementById(\"Photo\" + current).alt + '<br>' + ArrMain[current][1];")
          << QStringLiteral("    viewer.innerHTML = content;")
          << QStringLiteral("    viewer.style.width = '80%';")
          << QStringLiteral("    viewer.style.overflow = 'auto';")
          << QStringLiteral("    markEntry(ielement).scrollIntoView();")
          << QStringLiteral("    document.getElementById(\"leftcolumn\").scrollIntoView();")
          << QStringLiteral("}") << QStringLiteral("function fshare(url, scaption) {")
          << QStringLiteral("    window.open(")
            + Escape::scriptString(input.facebookWeb + QStringLiteral("/sharer/sharer.php?u="))
            + QStringLiteral(" + encodeURIComponent(url) + '&t=' + encodeURIComponent(scaption));")
          << QStringLiteral("}") << QStringLiteral("function BtnChangeView_onclick() {")
          << QStringLiteral("    resize();")
          << QStringLiteral("    var viewer = document.getElementById(\"rightcolumn\");")
          << QStringLiteral("    if (viewer.style.display == 'none') {")
          << QStringLiteral("        viewer.style.display = 'block';")
          << QStringLiteral("        document.getElementById(\"leftcolumn\").style.display = 'block';")
          << QStringLiteral("        document.getElementById(\"thumbnailview\").style.display = 'none';")
          << QStringLiteral("        markEntry(current);") << QStringLiteral("    } else {")
          << QStringLiteral("        viewer.style.display = 'none';")
          << QStringLiteral("        document.getElementById(\"leftcolumn\").style.display = 'none';")
          << QStringLiteral("        document.getElementById(\"thumbnailview\").style.display = 'block';")
          << QStringLiteral("    }") << QStringLiteral("}");
    return lines.join(CRLF) + CRLF;
}

QString headerBand(const Input &input)
{
    QString band = QStringLiteral("<div id=\"upperframe\" style=\"width: 100%; text-align: ")
        + Escape::attribute(input.StrHeaderAlign)
        + QStringLiteral("; padding-bottom: 2px; background-color: ")
        + Escape::attribute(input.headerBackColor)
        + QStringLiteral("; vertical-align: middle; margin-bottom:0px; \">");
    // The id is percent-encoded so that it stays one query value. The picture's span is positioned
    // absolutely and takes no room in the band, so the text lines sit at the same height with or
    // without it.
    if (input.IncludeUserProfile) {
        const QString profile = input.facebookWeb + QStringLiteral("/profile.php?id=")
            + QString::fromLatin1(QUrl::toPercentEncoding(input.profileId));
        band += QStringLiteral(
                    "<div style=\"height:5px; display:block\"><span style=\"float: none; overflow: "
                    "visible; position: absolute; top: 10px; left: 5px; height: 54px; width: 74px; "
                    "margin-top: 0px; text-align:left;\"><a style=\"padding-top:10px; padding-left:5px; "
                    "color: #fff\" target=\"_blank\" href=\"")
            + Escape::attribute(Escape::webLink(profile)) + QStringLiteral("\"><img src=\"")
            + Escape::attribute(Escape::webLink(input.profilePicture))
            + QStringLiteral("\" /></a></span></div>");
    } else {
        band += QStringLiteral("<div style=\"height:5px; display:block\"></div>");
    }
    band += QStringLiteral("<div style=\"height:5px; display:block\"></div>");
    // The second argument of textAsMarkup replaces the entity for double quotes, so double quotes
    // in either header line show as apostrophes.
    band += QStringLiteral("<span style=\"padding-left:5px; color: ")
        + Escape::attribute(input.headerForeColor) + QStringLiteral("; font-size: ")
        + Escape::attribute(input.strHeaderFont1) + QStringLiteral("; font-weight: normal; \">")
        + textAsMarkup(input.StrHeaderLine1, QStringLiteral("&#39;")) + QStringLiteral("</span>");
    band += QStringLiteral(" <br />");
    QString line2 = textAsMarkup(input.StrHeaderLine2, QStringLiteral("&#39;"));
    // The full stop is looked for in the raw text, before encoding. It separates the line from the
    // words "Get it from", and a line that already ends with one gets no second.
    if (!input.StrHeaderLine2.endsWith(QLatin1Char('.')))
        line2 += QLatin1Char('.');
    band += QStringLiteral("<span style=\"width: 100%; display:inline-block; padding-left:5px; color: ")
        + Escape::attribute(input.headerForeColor) + QStringLiteral("; font-size: ")
        + Escape::attribute(input.strHeaderFont2) + QStringLiteral("\">") + line2
        + QStringLiteral(" Get it from ") + textAsMarkup(input.productSite)
        + QStringLiteral(" - Best viewed with I.E. 7 and above</span>");
    band += QStringLiteral("<div class=\"clear\" style=\"height: 5px; border-bottom:#bdc7d8 2px solid;\" "
                           "align=\"right\"><span style=\"width: 100%; display: inline-block; color: #808080; "
                           "font-size: 12px\"><input id=\"Button1\" type=\"button\" value=\"Change View\" "
                           "onclick=\"return BtnChangeView_onclick()\" /></span></div>");
    band += QStringLiteral("</div>");
    return band;
}

} // namespace

// Splits at the break tags so that they survive while the text between them is encoded; empty
// pieces are kept, so two breaks in a row still give a blank line. The two quote entities are
// turned back into characters first, since their ampersands would otherwise be encoded and the
// entities would show as text. Other entities are not undone and appear as typed.
QString textAsMarkup(const QString &text, const QString &quoteEntity)
{
    const QStringList pieces = text.split(QLatin1String("<br/>"));
    QStringList shown;
    shown.reserve(pieces.size());
    for (QString piece : pieces) {
        piece.replace(QLatin1String("&quot;"), QLatin1String("\""));
        piece.replace(QLatin1String("&#39;"), QLatin1String("'"));
        QString encoded = Escape::attribute(piece);
        // "&quot;" can only stand for a double quote here: the escape wrote
        // every "&" of the text as "&amp;".
        if (quoteEntity != QLatin1String("&quot;"))
            encoded.replace(QLatin1String("&quot;"), quoteEntity);
        shown << encoded;
    }
    return shown.join(QLatin1String("<br/>"));
}

// The caller must go on writing script after this text and close the script and head elements
// itself.
QString BuildWebAlbumHead(const QString &coverLink, const QString &styleSheet, const QString &productSite)
{
    QString head = QStringLiteral("<html><head>");
    head += QStringLiteral("<meta name=\"description\" content=\"Ravo - Turbo-Charging Facebook and Internet "
                           "Search. Get it from ")
        + Escape::attribute(productSite) + QStringLiteral("\" />") + CRLF;
    // The import reads the cover from the text between this opening and the
    // next quote followed by " />", so the address holds no quote.
    head += QStringLiteral("<link rel=\"image_src\" href=\"") + Escape::urlInPage(coverLink)
        + QStringLiteral("\" />") + CRLF;
    head += QStringLiteral("<style type=\"text/css\">") + styleSheet + QStringLiteral("</style>") + CRLF;
    head += QStringLiteral("    <script type=\"text/javascript\">") + CRLF;
    QStringList lines;
    // resize does not test for missing elements, so a page that uses this head needs all four ids.
    // The height is the window's less the element's top and 106 pixels: a window of 800 with the
    // element at 90 gives 604px.
    lines << QStringLiteral("function resize() {")
          << QStringLiteral("    resizeElementHeight(document.getElementById(\"frame1\"));")
          << QStringLiteral("    resizeElementHeight(document.getElementById(\"leftcolumn\"));")
          << QStringLiteral("    resizeElementHeight(document.getElementById(\"rightcolumn\"));")
          << QStringLiteral("    resizeElementHeight(document.getElementById(\"thumbnailview\"));")
          << QStringLiteral("}")
          << QStringLiteral("function resizeElementHeight(element) {")
          << QStringLiteral("    var height = 0;")
          << QStringLiteral("    var body = window.document.body;")
          << QStringLiteral("    if (window.innerHeight) {")
          << QStringLiteral("        height = window.innerHeight;")
          << QStringLiteral("    } else if (body.parentElement.clientHeight) {")
          << QStringLiteral("        height = body.parentElement.clientHeight;")
          << QStringLiteral("    } else if (body && body.clientHeight) {")
          << QStringLiteral("        height = body.clientHeight;")
          << QStringLiteral("    }")
          << QStringLiteral("    element.style.height = ((height - element.offsetTop - 106) + \"px\");")
          << QStringLiteral("}");
    head += lines.join(CRLF) + CRLF;
    return head;
}

QString compose(const Input &input)
{
    const qsizetype done = photosDone(input);

    // The photo pass: the viewer's first content, the column, the data and the cover.
    QString cover;
    QString firstContent;
    QString firstLink;
    QString column;
    QString data;
    QString arrMain;
    for (qsizetype k = 0; k < done; ++k) {
        const Photo &photo = input.photos.at(k);
        // The viewer starts on photo 0 without a call to loadPhoto, in step with "var current = 0"
        // in the script. The caption is element text here and is encoded once, unlike in altText.
        if (k == 0) {
            firstContent = QStringLiteral("<img src=\"") + Escape::attribute(Escape::urlInPage(photo.fullUrl))
                + QStringLiteral("\" /><br/>");
            if (input.IncludeCaption)
                firstContent += textAsMarkup(photo.caption);
            firstLink = Escape::webLink(photo.link);
        }
        // Takes the first thumbnail address that is not empty, so a first photo without one does
        // not leave the page without a cover.
        if (cover.isEmpty())
            cover = photo.thumbnail;
        const QString index = QString::number(k);
        // Entry 0 starts with the border that markEntry would give it. The ids and the loadPhoto
        // argument all use k, which is also the index into ArrMain.
        column += QStringLiteral("<div id=\"LeftPhotoId") + index + QStringLiteral("\" style=\"")
            + (k == 0 ? QStringLiteral(
                   "border:solid; border-color:#f17a22; border-width:2px; padding-top:10px; "
                   "float: left; padding-left: 10px; padding-right: 10px;")
                      : QStringLiteral(
                          "padding-top:10px; float: left; padding-left: 10px; padding-right: 10px;"))
            + QStringLiteral("\"><img class=\"divPhoto\" id=\"Photo") + index
            + QStringLiteral("\" onclick=\"javascript:loadPhoto(") + index + QStringLiteral(")\" alt=\"")
            + altText(input, photo) + QStringLiteral("\" src=\"")
            + Escape::attribute(Escape::urlInPage(photo.thumbnail))
            + QStringLiteral("\" /><br /><span style=\"float:left;\">")
            + shareIcon(input, photo, QStringLiteral("cursor:hand"))
            + QStringLiteral("</span><br /><br /></div>");
        data += photoLine(k, photo);
        arrMain += QStringLiteral("ArrMain[") + index + QStringLiteral("] = myArray") + index + QLatin1Char(';') + CRLF;
    }

    // The head can be built only after the loop, because the cover is found there.
    QString page = BuildWebAlbumHead(cover, input.styleSheet, input.productSite);
    page += pageScript(input, done - 1);
    // Just the myArray lines stand between the two markers. The ArrMain lines refer to those
    // variables and therefore follow them.
    page += WebAlbumStartMarker + CRLF + data + WebAlbumEndMarker + CRLF;
    page += QStringLiteral("var ArrMain = [];") + CRLF + arrMain + CRLF;
    page += QStringLiteral("</script></head>") + CRLF;

    page += QStringLiteral("<body onload=\"resize()\" onresize=\"resize()\" style=\"height: 100%; overflow:hidden;\">"
                           "<form action=\"\">")
        + CRLF;
    page += headerBand(input) + CRLF;
    // Opens frame1, which holds the grid, the column and the viewer; the second closing tag after
    // the viewer ends it.
    page += QStringLiteral("<div id=\"frame1\" style=\"vertical-align: top;\"><input id=\"Hidden1\" type=\"hidden\" />")
        + CRLF;
    // The grid starts visible and the other two areas hidden, the state from which the first press
    // of Change View switches to the viewer.
    page += thumbnailGrid(input) + CRLF;
    page += QStringLiteral("<div id=\"leftcolumn\" style=\"vertical-align: top; overflow: auto; display: none; "
                           "padding-left:10px; padding-right:10px;\">")
        + column + QStringLiteral("</div>") + CRLF;
    // Has to match the bar that loadPhoto builds: Previous is plain text at photo 0, and Next is a
    // link only when there is a photo 1.
    const QString next = done > 1 ? QStringLiteral("<a href=\"#\" onclick=\"javascript:loadPhoto(1);return false;\">Next</a>")
                                  : QStringLiteral("Next");
    page += QStringLiteral("<div id=\"rightcolumn\" style=\"text-align:left; overflow: auto; width:100%; "
                           "display: none;\">"
                           "<div style=\"")
        + viewerBarStyle() + QStringLiteral("\">Previous . ") + next + QStringLiteral(" . <a href=\"")
        + Escape::attribute(firstLink) + QStringLiteral("\" target='_blank'>Open</a></div>") + firstContent
        + QStringLiteral("</div>") + CRLF;
    page += QStringLiteral("<div class=\"clear\" style=\"border-top:#bdc7d8 2px solid;\"></div></div>") + CRLF;
    page += QStringLiteral("<table id=\"bottomframe\" width=\"100%\" style=\"background-color:")
        + Escape::attribute(input.footerBackColor)
        + QStringLiteral(";\"><tr><td width=\"100%\" style=\"text-align:")
        + Escape::attribute(input.StrFooterAlign) + QStringLiteral(";color:")
        + Escape::attribute(input.footerForeColor) + QStringLiteral(";background-color:")
        + Escape::attribute(input.footerBackColor) + QStringLiteral(";font-size:14px;\">")
        + input.StrFooterText + QStringLiteral("</td></tr></table>") + CRLF;
    page += QStringLiteral("</form></body></html>");
    return page;
}

} // namespace WebAlbumPage
