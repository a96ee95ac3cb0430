/*
 * Turns photo and album XML into rows and titles, builds the HTML and scripts of the viewer's
 * page, and reads the commands that page leaves. The page answers through its hidden input
 * Hidden1: a click writes a four-letter verb and an argument there, and parseCommand turns the
 * text into a checked Command. Row markup from the Html functions suits the append and insert
 * scripts, which put it into MainTableCont. The ids Hidden1, ShowNext, MainTableCont and the
 * checkbox_ prefix tie markup and scripts together, so a change to one must be made on both sides.
 */
#include "album_viewer/ViewerPage.h"

#include <QStringList>

#include <pugixml.hpp>

#include "foundation/Escape.h"
#include "platform/BrowserHost.h"

namespace ViewerPage {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A missing child gives an empty string: pugixml's null handles can be read without a check.
QString childText(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.child(name).text().get());
}

// Uses the first match in document order when there are several; no match gives a null string.
QString nodeText(const pugi::xml_document &document, const char *xpath)
{
    const pugi::xpath_node found = document.select_node(xpath);
    return found ? QString::fromUtf8(found.node().text().get()) : QString();
}

// load_buffer works on its own copy of the bytes, so the document stays valid after utf8 is gone.
bool loadXml(pugi::xml_document &document, const QString &xml)
{
    const QByteArray utf8 = xml.toUtf8();
    return bool(document.load_buffer(utf8.constData(), size_t(utf8.size())));
}

// The pair is replaced before the single characters; otherwise one Windows line end would become
// two breaks.
QString lineBreaksAsBr(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br/>"));
    text.replace(QLatin1Char('\r'), QStringLiteral("<br/>"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return text;
}

// The result is a complete script literal: the callers below put no quotes of their own around it.
QString literal(const QString &text)
{
    return Escape::scriptString(text);
}

// Ends inside the opening tag, so whoever uses it must add the remaining attributes and close the
// tag.
const QString HoverSpan = QStringLiteral(
    "<span class=\"ZephLinkNormal\" onmouseover=\"javascript:this.className='ZephLinkHover'\" "
    "onmouseout=\"javascript:this.className='ZephLinkNormal'\" ");

} // namespace

// currentPhoto gets the row index of the photo whose pid equals photoId. It is 0 when nothing
// matches or the XML does not parse, so 0 alone does not prove a match; with duplicate ids the
// last one wins. Other functions rely on the slot order: gridRowHtml reads the thumbnail address
// from slot 4 and the tick from slot 5.
QList<PhotoRow> readPhotoXml(const QString &xml, const QString &photoId, qint32 &currentPhoto)
{
    QList<PhotoRow> rows;
    currentPhoto = 0;
    pugi::xml_document document;
    if (!loadXml(document, xml))
        return rows;
    qint32 k = 0;
    for (const pugi::xpath_node &found : document.select_nodes("//photo")) {
        const pugi::xml_node photo = found.node();
        PhotoRow row;
        row[0] = childText(photo, "src_big");
        row[1] = lineBreaksAsBr(childText(photo, "caption"));
        row[2] = childText(photo, "object_id");
        row[3] = childText(photo, "created");
        row[4] = childText(photo, "src");
        // The tick mark: gridRowHtml takes "1" as ticked, so all photos start unticked.
        row[5] = QStringLiteral("0");
        row[6] = childText(photo, "link");
        // The pid is only compared, not stored in the row. Because k grows once for each appended
        // row, it is also the index in rows.
        if (childText(photo, "pid") == photoId)
            currentPhoto = k;
        rows.append(row);
        ++k;
    }
    return rows;
}

// Album XML that does not parse or has no owner element gives a default AlbumTitle, so check
// hasOwner before using the texts. The lookup runs only when ownerName is empty, with the owner id
// just read from the XML.
AlbumTitle buildAlbumTitle(
    const QString &albumXml, const QString &ownerName, const std::function<QString(const QString &)> &lookup)
{
    AlbumTitle title;
    pugi::xml_document document;
    if (!loadXml(document, albumXml) || !document.select_node("//owner"))
        return title;
    title.hasOwner = true;
    title.ownerId = nodeText(document, "//owner");
    title.ownerDisplayName = ownerName;
    // The lookup is tested first because calling an empty std::function throws.
    if (title.ownerDisplayName.isEmpty() && lookup)
        title.ownerDisplayName = lookup(title.ownerId);
    const QString name = nodeText(document, "//name");
    // Owner "Ann" and album "Trip" give "Ann's Photos - Trip" in both titles; when the owner's
    // name is blank, albumTitle is "Photos - Trip" instead.
    title.titleOnly = title.ownerDisplayName + QStringLiteral("'s Photos - ") + name;
    title.albumTitle
        = title.ownerDisplayName.trimmed().isEmpty() ? QStringLiteral("Photos - ") + name : title.titleOnly;
    return title;
}

// currentPhoto counts from 0 and the label from 1: index 2 of 10 gives "Photos - 3 / 10", while
// the thumbnail view gives "Photos - (10)".
QString titleLabel(bool thumbnailView, qint32 currentPhoto, int photoCount)
{
    if (thumbnailView)
        return QStringLiteral("Photos - (%1)").arg(photoCount);
    return QStringLiteral("Photos - %1 / %2").arg(currentPhoto + 1).arg(photoCount);
}

// Two tips contain the owner's name, so the list must be built again when the owner changes.
QList<std::pair<QString, QString>> toolTips(const QString &ownerDisplayName)
{
    return {
        {QStringLiteral("btnClose"), QStringLiteral("Close")},
        {QStringLiteral("btnRefresh"), QStringLiteral("Refresh")},
        {QStringLiteral("btnAlbum"), QStringLiteral("View as Thumbnails")},
        {QStringLiteral("btnUpdate"), QStringLiteral("Update Album")},
        {QStringLiteral("btnDownload"), QStringLiteral("Order via Orvanto")},
        {QStringLiteral("btnPrint"), QStringLiteral("Print Preview")},
        {QStringLiteral("btnGallery"), QStringLiteral("Share as Collage")},
        {QStringLiteral("btnPrevAlbum"), QStringLiteral("Show Previous Album by ") + ownerDisplayName},
        {QStringLiteral("btnNextAlbum"), QStringLiteral("Show Next Album by ") + ownerDisplayName},
        {QStringLiteral("btnMinimize"), QStringLiteral("Minimize")},
        {QStringLiteral("btnMaximize"), QStringLiteral("Restore Down")},
    };
}

// Returns 0 for XML that does not parse, a missing element and text that is no number alike, so
// callers cannot tell these cases apart.
double albumCreated(const QString &albumXml)
{
    pugi::xml_document document;
    if (!loadXml(document, albumXml))
        return 0;
    return nodeText(document, "//created").trimmed().toDouble();
}

QString EscapeMarkup(const QString &text)
{
    return Escape::entities(text, true);
}

namespace {

// Leaves the script element open; the text that follows must close it.
const QString ScriptOpening = QStringLiteral("    <script type=\"text/javascript\">");

// Shows every row of the table with that id.
QStringList loopThroughTableLines()
{
    return {
        QStringLiteral("function loopThroughTable(id) {"),
        QStringLiteral("   rows=document.getElementById(id).getElementsByTagName(\"TR\");"),
        QStringLiteral("   for (var j=0; j<rows.length; j++)  {"),
        QStringLiteral("   rows[j].style.display=\"inline\";"),
        QStringLiteral("    rows[j].style.height=\"auto\";"),
        QStringLiteral("    }"),
        QStringLiteral("   }"),
    };
}

} // namespace

// The result stops inside the open script and head elements, so the caller can add more script but
// must then close both and supply the body. The style sheet goes in unchanged.
QString pageHead(const QString &styleSheet)
{
    QString text = QStringLiteral("<html><head><style type=\"text/css\">") + styleSheet
        + QStringLiteral("</style>") + ScriptOpening + CrLf;
    // Each column gets the window height less its own top offset and 106: a window of 900 and an
    // offset of 100 give 694px.
    const QStringList script = loopThroughTableLines() + QStringList {
        QStringLiteral("function resize() {"),
        QStringLiteral("   resizeElementHeight(document.getElementById(\"frame1\"));"),
        QStringLiteral("   resizeElementHeight(document.getElementById(\"leftcolumn\"));"),
        QStringLiteral("   resizeElementHeight(document.getElementById(\"rightcolumn\"));"),
        QStringLiteral("   }"),
        // A page without one of the three elements resizes the others.
        QStringLiteral("function resizeElementHeight(element) {"),
        QStringLiteral("   if (!element) return;"),
        QStringLiteral("   var height = 0;"),
        QStringLiteral("   var body = window.document.body;"),
        QStringLiteral("   if (window.innerHeight) {"),
        QStringLiteral("      height = window.innerHeight;"),
        QStringLiteral("   } else if (body.parentElement.clientHeight) {"),
        QStringLiteral("      height = body.parentElement.clientHeight;"),
        QStringLiteral("   } else if (body && body.clientHeight) {"),
        QStringLiteral("      height = body.clientHeight;"),
        QStringLiteral("   }"),
        QStringLiteral("   element.style.height = ((height - element.offsetTop - 106) + \"px\");"),
        QStringLiteral("   }"),
    };
    for (const QString &line : script)
        text += line + CrLf;
    return text;
}

// Gives a whole page with an empty table, to be filled by the row scripts. dataPath must end in a
// separator because the style sheet's relative path is appended directly: "C:\Data\" leads to
// "C:/Data/Resources/LiveBase.css". gridVariant changes only the table's attributes.
QString skeletonText(const QString &dataPath, bool gridVariant)
{
    QString dataUrl = dataPath;
    dataUrl.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The ampersands are written as entities because this text ends up in markup assigned to
    // innerHTML, where the parser turns them back.
    const QString youtubeQuery = QStringLiteral(
        "?fs=1&amp;hl=en_GB&amp;rel=0&amp;color1=0x3a3a3a&amp;color2=0x999999&amp;autoplay=1");
    // Inside the Embed functions a single quote ends the script string so that sVideoID is joined
    // in when the function runs, then another opens it again. Single quotes in the markup itself
    // would break that.
    const QStringList script = loopThroughTableLines() + QStringList {
        QStringLiteral("function EmbedYoutube(sVideoID,obj){"),
        QStringLiteral("obj.innerHTML='<object width=\"400\" height=\"224\"><param name=\"movie\" "
                       "value=\"http://www.youtube.com/v/'+sVideoID+'")
            + youtubeQuery
            + QStringLiteral("\"></param><param name=\"allowFullScreen\" value=\"true\"></param>"
                             "<param name=\"allowscriptaccess\" value=\"always\"></param><embed "
                             "src=\"http://www.youtube.com/v/'+sVideoID+'")
            + youtubeQuery
            + QStringLiteral("\" type=\"application/x-shockwave-flash\" allowscriptaccess=\"always\" "
                             "allowfullscreen=\"true\" width=\"400\" height=\"224\"></embed></object>';"),
        QStringLiteral("obj.style.border= \"#bdc7d8 1px solid\";"),
        QStringLiteral("}"),
        QStringLiteral("function EmbedFB(sVideoID,obj){"),
        QStringLiteral(
            "obj.innerHTML='<object width=\"400\" height=\"224\"><param name=\"allowfullscreen\" "
            "value=\"true\"></param><param name=\"movie\" "
            "value=\"http://www.facebook.com/v/'+sVideoID+'\"></param><embed "
            "src=\"http://www.facebook.com/v/'+sVideoID+'\" type=\"application/x-shockwave-flash\" "
            "allowfullscreen=\"true\" width=\"400\" height=\"224\"></embed></object>';"),
        QStringLiteral("obj.style.border= \"#bdc7d8 1px solid\";"),
        QStringLiteral("}"),
        QStringLiteral("function EmbedSWF(sVideoID,obj){"),
        QStringLiteral(
            "obj.innerHTML='<object width=\"400\" height=\"224\"><param name=\"movie\" "
            "value=\"'+sVideoID+'\"></param><embed src=\"'+sVideoID+'\" "
            "type=\"application/x-shockwave-flash\" width=\"400\" height=\"224\"></embed></object>';"),
        QStringLiteral("obj.style.border= \"#bdc7d8 1px solid\";"),
        QStringLiteral("}"),
    };
    QString text = QStringLiteral("<html><head><LINK href=\"") + dataUrl
        + QStringLiteral("Resources/LiveBase.css\" rel=\"stylesheet\" type=\"text/css\">") + ScriptOpening + CrLf;
    for (const QString &line : script)
        text += line + CrLf;
    // Hidden1 is where the onclick handlers leave their command, so each page that uses them needs
    // this input.
    text += QStringLiteral(
        "   </script></head><body><form action=\"\"><input id=\"Hidden1\" type=\"hidden\" />");
    text += gridVariant
        ? QStringLiteral("<table id=\"MainTableCont\" class=\"style1\" style=\"margin-left: 5px\" "
                         "cellspacing=\"10px\"><tbody>")
        : QStringLiteral("<table id=\"MainTableCont\" width=\"99%\" class=\"style1\" "
                         "style=\"margin-left:5px\" cellspacing=\"0\"><tbody>");
    text += QStringLiteral("</tbody></table></form><br/></body></html>");
    return text;
}

// A click leaves "chec" plus the photo's index, so photo 12 writes "chec12", and the box gets the
// id checkbox_12. checkStateScript and selectAllScript find the box by that id; selected only sets
// its first state.
QString checkCellContent(int index, bool selected)
{
    return HoverSpan + QStringLiteral("onclick=\"javascript:document.getElementById('Hidden1').value='chec")
        + QString::number(index) + QStringLiteral("'\"><input id=\"checkbox_") + QString::number(index)
        + (selected ? QStringLiteral("\" type=\"checkbox\" checked=\"True\"/></span>")
                    : QStringLiteral("\" type=\"checkbox\" /></span>"));
}

// Works like the check cell with the verb "albu": a click on photo 3 leaves "albu3" for
// parseCommand.
QString photoCellContent(int index, const QString &thumbnailUrl)
{
    // The address is outside text: escaped, it can only ever be an address.
    return HoverSpan + QStringLiteral("onclick=\"javascript:document.getElementById('Hidden1').value='albu")
        + QString::number(index) + QStringLiteral("'\"><img style=\"width:100px;\" src=\"")
        + Escape::attribute(thumbnailUrl) + QStringLiteral("\" /></span>");
}

// Rows count from 0, and row must not be negative. Places after the last photo get blank cells, so
// a short last row keeps as many cells as a full one. shown may be null; it is incremented and not
// reset, so one counter can add up several rows, but the caller must set its starting value.
QString gridRowHtml(const QList<PhotoRow> &photos, int row, int *shown)
{
    QString html = QStringLiteral("<tr>");
    for (int column = 0; column < PhotosPerRow; ++column) {
        const int index = row * PhotosPerRow + column;
        if (index < photos.size()) {
            const PhotoRow &photo = photos.at(index);
            html += QStringLiteral("<td class=\"AlbumCheck\">")
                + checkCellContent(index, photo[5] == QLatin1String("1")) + QStringLiteral("</td>");
            html += QStringLiteral("<td class=\"AlbumPhoto\">") + photoCellContent(index, photo[4])
                + QStringLiteral("</td>");
            if (shown)
                ++*shown;
        } else {
            html
                += QStringLiteral("<td class=\"AlbumCheck\">&nbsp;</td><td class=\"AlbumPhoto\">&nbsp;</td>");
        }
    }
    return html + QStringLiteral("</tr>");
}

// The link carries the last row already shown: 4 gives "next4", which parseCommand accepts only up
// to lastRowIndex.
QString showNextLink(int lastRowShown)
{
    return QStringLiteral(
               "<span class=\"ZephLinkBlue\" onmouseover=\"javascript:this.className='ZephLinkBlueHover'\" "
               "onmouseout=\"javascript:this.className='ZephLinkBlue'\" "
               "onclick=\"javascript:document.getElementById('Hidden1').value='next")
        + QString::number(lastRowShown) + QStringLiteral("'\">Show Next</span>");
}

// The cell's id is what setShowNextScript looks for, so the link can later be replaced without
// rebuilding the row.
QString showNextRowHtml(int lastRowShown)
{
    return QStringLiteral(
               "<tr class=\"MainTr\" valign=\"top\" align=\"center\"><td colspan=\"7\" id=\"ShowNext\">")
        + showNextLink(lastRowShown) + QStringLiteral("</td></tr>");
}

QString dateRowHtml(const QString &createdText)
{
    return QStringLiteral("<tr id=\"DateTime_1\" valign=\"top\"><td colspan=\"7\"><br/>Added on ")
        + Escape::attribute(createdText) + QStringLiteral("</td></tr>");
}

QString countCaption(int shown, int total)
{
    return QStringLiteral("Showing Photos: %1 of %2").arg(shown).arg(total);
}

// Index of the last row, counted from 0. If PhotosPerRow were 3, 7 photos would give 7 / 3 = 2,
// which stays 2 as 6 is below 7; 6 photos would give 2, lowered to 1 because the rows come out
// even. No photos give -1.
int lastRow(int photoCount)
{
    int rows = photoCount / PhotosPerRow;
    if (rows * PhotosPerRow >= photoCount)
        --rows;
    return rows;
}

// Rows 0 to RowsPerBatch - 1 form the first batch, cut at the last row; an album without photos
// passes its -1 through, so a loop from 0 up to it does not run.
int firstBatchEnd(int lastRowIndex)
{
    return qMin(lastRowIndex, RowsPerBatch - 1);
}

// The next batch starts at lastRowShown + 1. With batches of 5 and row 4 shown, a last row of 20
// gives 5 + 4 = 9. Close to the end the result can be one past the last row: a last row of 6 gives
// 5 + 2 = 7, so do not take it as an existing row without comparing.
int nominalBatchEnd(int lastRowShown, int lastRowIndex)
{
    return lastRowShown + 1 + qMin(lastRowIndex - lastRowShown, RowsPerBatch - 1);
}

// "chec12" becomes "chec" and "12"; a value of four characters or fewer is all verb with an empty
// argument.
PageCommand splitCommand(const QString &hidden1Value)
{
    return {hidden1Value.left(4), hidden1Value.mid(4)};
}

// Accepts plain ASCII digits only, so signs and spaces give -1. Nine digits at most keep the
// number within int, since 999999999 is below 2147483647. limit is itself allowed; a limit of -1,
// as for an empty album, refuses every index.
int indexArgument(const QString &argument, int limit)
{
    if (argument.isEmpty() || argument.size() > 9)
        return -1;
    for (const QChar c : argument) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    const int value = argument.toInt();
    return value <= limit ? value : -1;
}

// A busy viewer or an empty value gives a default Command, as does an unknown verb. For the
// indexed verbs, the verb is set only after the index has passed, so a refused index leaves the
// default verb with index -1.
Command parseCommand(const QString &hidden1Value, bool busy, int lastRowIndex, int lastPhoto)
{
    Command command;
    if (busy || hidden1Value.isEmpty())
        return command;
    const PageCommand split = splitCommand(hidden1Value);
    const QString &verb = split.verb;
    // "next" names a row while "chec" and "albu" name photos, hence the two limits. With
    // lastRowIndex 5, "next5" passes and "next6" is refused.
    if (verb == QLatin1String("next") || verb == QLatin1String("chec") || verb == QLatin1String("albu")) {
        const bool row = verb == QLatin1String("next");
        command.index = indexArgument(split.argument, row ? lastRowIndex : lastPhoto);
        if (command.index < 0)
            return command;
        command.verb = row ? Verb::Next : verb == QLatin1String("chec") ? Verb::Check : Verb::Album;
    } else if (verb == QLatin1String("back")) {
        command.verb = Verb::Back;
    } else if (verb == QLatin1String("thmb")) {
        command.verb = Verb::Thumbnails;
    } else if (verb == QLatin1String("shac") || verb == QLatin1String("comm")) {
        command.verb = verb == QLatin1String("shac") ? Verb::HideComments : Verb::ShowComment;
        // The key is the rest of the value as it came; unlike an index, it is not checked here.
        command.key = split.argument;
    }
    return command;
}

// Wraps round: after index 9 of 10 comes 0. An empty album also gives 0, so the result is not
// always a valid index.
int nextPhoto(int current, int photoCount)
{
    return current < photoCount - 1 ? current + 1 : 0;
}

// Unlike nextPhoto this does not wrap; the first photo has no predecessor.
std::optional<int> previousPhoto(int current)
{
    if (current <= 0)
        return std::nullopt;
    return current - 1;
}

// The row is parsed in a template element because a bare table row set as the innerHTML of an
// ordinary element such as a div loses its row and cell tags. Only the first element is taken, so
// pass one row per call.
QString appendRowScript(const QString &rowHtml)
{
    return QStringLiteral(
               "(function(h){var t=document.getElementById('MainTableCont');if(!t)return;"
               "var b=t.tBodies.length?t.tBodies[0]:t;var p=document.createElement('template');"
               "p.innerHTML=h;if(p.content.firstElementChild)b.appendChild(p.content.firstElementChild);})(")
        + literal(rowHtml) + QLatin1Char(')');
}

// Puts the row above the last two, which stay at the bottom: with 12 rows, at is 10 and the new
// row goes before the one at index 10. A table with fewer than two rows gets it at the end.
QString insertRowScript(const QString &rowHtml)
{
    return QStringLiteral("(function(h){var t=document.getElementById('MainTableCont');if(!t)return;"
                          "var b=t.tBodies.length?t.tBodies[0]:t;var p=document.createElement('template');"
                          "p.innerHTML=h;var r=p.content.firstElementChild;if(!r)return;"
                          "var at=t.rows.length-2;var ref=at>=0?t.rows[at]:null;"
                          "if(ref)ref.parentNode.insertBefore(r,ref);else b.appendChild(r);})(")
        + literal(rowHtml) + QLatin1Char(')');
}

// Replaces the whole content of the cell, so an empty html removes the link but keeps the row.
QString setShowNextScript(const QString &html)
{
    return QStringLiteral("(function(h){var c=document.getElementById('ShowNext');if(c)c.innerHTML=h;})(")
        + literal(html) + QLatin1Char(')');
}

QString tableWidthScript()
{
    return QStringLiteral(
        "(function(){var t=document.getElementById('MainTableCont');if(t)t.style.width='100%';})()");
}

// Answers with an object of two flags. checked is false if the box does not exist. allTicked
// covers only the boxes now on the page, not photos whose rows are still to be added, and is true
// when there are no boxes.
QString checkStateScript(int index)
{
    return QStringLiteral("(function(id){var b=document.getElementById(id);var all=true;"
                          "var boxes=document.querySelectorAll('[id^=\"checkbox_\"]');"
                          "for(var i=0;i<boxes.length;i++){if(!boxes[i].checked){all=false;break;}}"
                          "return {checked:!!(b&&b.checked),allTicked:all};})(")
        + literal(QStringLiteral("checkbox_") + QString::number(index)) + QLatin1Char(')');
}

// Returns the new state of each box keyed by photo index: substring(9) cuts the nine characters of
// "checkbox_", so "checkbox_12" gives the key "12". Rows not yet on the page are not in the
// answer.
QString selectAllScript(bool ticked)
{
    return QStringLiteral(
               "(function(v){var out={};var boxes=document.querySelectorAll('[id^=\"checkbox_\"]');"
               "for(var i=0;i<boxes.length;i++){boxes[i].checked=v;"
               "out[boxes[i].id.substring(9)]=boxes[i].checked;}return out;})(")
        + (ticked ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char(')');
}

// An id that is not on the page is passed over, so running the script twice does no harm.
QString removeElementScript(const QString &id)
{
    return QStringLiteral("(function(){var e=document.getElementById(")
        + Escape::scriptString(id)
        + QStringLiteral(");if(e&&e.parentNode)e.parentNode.removeChild(e);})()");
}

// Ticking a box changes its property and not its attribute, and outerHTML writes attributes. Boxes
// unticked since the page was built must therefore lose theirs as well. The live page's attributes
// are changed on the way.
QString outerHtmlScript()
{
    // A ticked box keeps its tick in the copy: the state goes into the markup first.
    return QStringLiteral(
        "(function(){var b=document.querySelectorAll('[id^=\"checkbox_\"]');"
        "for(var i=0;i<b.length;i++){if(b[i].checked)b[i].setAttribute('checked','True');"
        "else b[i].removeAttribute('checked');}"
        "return document.body&&document.body.parentNode?document.body.parentNode.outerHTML:'';})()");
}

} // namespace ViewerPage

#include "platform/Database.h"
#include "platform/RecordSet.h"

namespace ViewerPage {

// The list runs from the latest modified album to the oldest, so previous is the more recently
// modified neighbour: in the order C, B, A, album B gets C and A. At either end the absent side
// keeps its default. nullopt means that the album is not among this owner's albums, which differs
// from an only album with no neighbours.
std::optional<AdjacentAlbums> adjacentAlbums(
    platform::Database &database, const QString &ownerId, const QString &albumId)
{
    const platform::RecordSet rs = database.query(
        QStringLiteral("SELECT AlbumID FROM tblAlbums WHERE AlbumOwner = ? ORDER BY Albummodified DESC"),
        {ownerId});
    const auto &rows = rs.rows();
    for (int k = 0; k < rows.size(); ++k) {
        if (rows.at(k).value(0).toString() != albumId)
            continue;
        AdjacentAlbums found;
        if (k > 0)
            found.previous = rows.at(k - 1).value(0).toString();
        if (k + 1 < rows.size())
            found.next = rows.at(k + 1).value(0).toString();
        return found;
    }
    return std::nullopt;
}

} // namespace ViewerPage
