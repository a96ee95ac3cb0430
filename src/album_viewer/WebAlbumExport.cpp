/*
 * Turns the photos of one album, or those an owner is tagged in, into a saved web page, in two
 * halves joined by a network answer. ExportHTMLAlbum checks the ids and sends the query;
 * XMLLoadAlbum_Response parses the answer, asks for the options, counts the photos, composes and
 * writes the page, and hands over to finish for upload, opening and import. Both dialogs work on
 * m_properties through this object. Event pumps on the way may delete the export, so the steps ask
 * a WaitGuard before touching members again, while GiveBack objects carry the duty to enable the
 * browser.
 */
#include "album_viewer/WebAlbumExport.h"

#include <QCoreApplication>
#include <QFile>

#include <pugixml.hpp>

#include "album_browser/DropboxPrompt.h"
#include "album_browser/HeaderFooterMemory.h"
#include "album_browser/ShareDialog.h"
#include "album_browser/UploadService.h"
#include "album_browser/WebAlbumExportHost.h"
#include "album_viewer/frmShareSlideshow.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/WholeAnswer.h"
#include "foundation/FoundationWindows.h"
#include "foundation/GiveBack.h"
#include "foundation/ModalDialog.h"
#include "foundation/ModalHold.h"
#include "foundation/ShellHelpers.h"
#include "foundation/UnicodeTextFile.h"
#include "foundation/clsToolsOptions.h"
#include "foundation/modMain.h"
#include "platform/HttpRequest.h"
#include "platform/Settings.h"
#include "platform/WaitGuard.h"

namespace {

const QString PhotoCollection = QStringLiteral("A Photo Collection");
const QString CreditLine = QStringLiteral("This page was created using Ravo Lumora");
constexpr qint32 White = 0xFFFFFF;
constexpr qint32 Grey = 0x808080;

QString productSite()
{
    return platform::Settings::value(QStringLiteral("Maker/ProductSite"));
}

// Zero counts as a colour not set, so a black background, which is also 0, comes out white; any
// other number passes unchanged.
qint32 backColour(qint32 colour)
{
    return colour == 0 || colour == White ? White : colour;
}

qint32 foreColour(qint32 colour)
{
    return colour == 0 || colour == Grey ? Grey : colour;
}

// The pair \r\n goes first; with \r and \n replaced before it, one line end would give two breaks.
// Ampersands stay raw here, and textAsMarkup later undoes the quote entity before it encodes the
// text.
QString htmlReady(QString caption)
{
    caption.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    caption.replace(QLatin1Char('\r'), QLatin1String("<br/>"));
    caption.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    caption.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return caption;
}

QString childText(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.child(name).text().get());
}

// load_buffer copies the bytes it parses, so the document stays valid after utf8 is gone. The
// result converts to false when the text is not well-formed XML, an empty text included.
bool parseXml(pugi::xml_document &document, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return document.load_buffer(utf8.constData(), size_t(utf8.size()));
}

QString styleSheet()
{
    // The style sheet goes into the page a character per byte, as it is stored.
    QFile file(strResourcePath + QStringLiteral("LiveBase.css"));
    // Without the file the export still goes on, and the page gets an empty style element.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}

} // namespace

QList<WebAlbumPage::Photo> webAlbumPhotosFromXml(const QString &xml)
{
    QList<WebAlbumPage::Photo> photos;
    pugi::xml_document document;
    if (!parseXml(document, xml))
        return photos;
    for (const pugi::xpath_node &found : document.select_nodes("//photo")) {
        const pugi::xml_node node = found.node();
        // Photo is filled by position, so the four values must stand in the order of its fields.
        // An element that is missing leaves its value empty, and the photo is kept.
        photos.append({childText(node, "src_big"), htmlReady(childText(node, "caption")), childText(node, "src"),
            childText(node, "link")});
    }
    return photos;
}

WebAlbumExport::WebAlbumExport(WebAlbumExportHost &host, QObject *parent) : QObject(parent), m_host(host) {}

// Defined here and not in the header because the unique_ptr member needs the complete HttpRequest
// type to destroy it.
WebAlbumExport::~WebAlbumExport() = default;

// Returns as soon as the request is out. Until then giveBack holds the duty to enable the browser;
// afterwards XMLLoadAlbum_Response does.
void WebAlbumExport::ExportHTMLAlbum(const QString &sAid, const QString &sPid)
{
    Q_UNUSED(sPid);
    // The browser comes to us disabled; until the request goes out (its
    // answer gives it back), every way out gives it back here.
    GiveBack giveBack([this] { m_host.EnableDisable(true); });
    clsFacebook *facebook = m_host.oFacebook();
    // Loads the stored account's token into the client; without a stored
    // account the token of the previous export stays.
    if (facebook)
        facebook->GetAuthFBUserInfoFromDB();

    // The control owns this export: deleted during a pump, it takes the
    // export and everything there was to give back with it.
    const platform::WaitGuard guard {this, m_host.widget()};
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    // Lets the busy window paint. Other events run here too, so the control may be gone
    // afterwards; the duty is then dropped, since its lambda would reach through a deleted export.
    QCoreApplication::processEvents();
    if (!guard) {
        giveBack.handOver();
        FoundationWindows::instance().closeBusyWindow();
        return;
    }

    const qint32 view = m_host.lngViewType();
    if ((view != 0 && view != 1) || !facebook) {
        // Nothing to ask for in the other views: the interface comes back.
        FoundationWindows::instance().closeBusyWindow();
        return;
    }

    const QString actionId = m_host.strActionID();
    // Equal ids mean that the photos the owner is tagged in are wanted, and sAid then plays no
    // part in the query. Otherwise the album named by sAid is read.
    const bool tagged = actionId == m_host.strActionLink();
    const QString owner = m_host.strCurrentOwner();
    const QString select = QStringLiteral("SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE ");
    QString fql;
    // The owner id enters the query bare and the album id between quotes, so the text is built
    // first but goes out only when the matching id test has passed.
    bool valid = false;
    if (tagged) {
        valid = clsFacebook::isUserId(owner);
        fql = select + QStringLiteral("pid in(SELECT pid FROM photo_tag WHERE subject=") + owner
            + QStringLiteral(") order by created desc LIMIT 5000");
    } else {
        valid = clsFacebook::isAlbumId(sAid);
        fql = select + QStringLiteral("aid='") + sAid + QStringLiteral("'  LIMIT 5000");
    }
    if (!valid) {
        // An id that is not one never reaches the query; it finds no photos.
        FoundationWindows::instance().closeBusyWindow();
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(602, 64, title, QString());
        blnAlbumLoadDone = true;
        return;
    }

    // The request goes out as the program's request object sends it, but the
    // answer's status is looked at: only a whole 2xx answer counts.
    if (!blnOnline) {
        FoundationWindows::instance().closeBusyWindow();
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    // Must come before the send: a failed send calls XMLLoadAlbum_Response directly, and that
    // method sets up its own duty to enable the browser.
    giveBack.handOver();
    XMLLoadAlbum = std::make_unique<platform::HttpRequest>();
    platform::HttpRequest *request = XMLLoadAlbum.get();
    // With this as the context, the connection ends with the export. sAid is captured by value
    // because the answer arrives after this call has returned. An answer that is not whole ends
    // like an album without photos.
    connect(request, &platform::HttpRequest::completed, this, [this, request, sAid] {
        const int status = request->status();
        const QString text = request->responseText();
        const QString answer = WholeAnswer::isWholeXml(status, text, u"fql_query_response") ? text : QString();
        XMLLoadAlbum_Response(answer, QStringLiteral("get"), opAlbumPhotos, sAid);
    });
    request->open(QStringLiteral("GET"), facebook->fqlAddress(fql), true);
    request->setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    // A request that cannot be sent takes the path of an empty answer, so the busy window closes,
    // the message shows and the browser is enabled.
    if (!request->send())
        XMLLoadAlbum_Response(QString(), QStringLiteral("get"), opAlbumPhotos, sAid);
}

void WebAlbumExport::XMLLoadAlbum_Response(
    const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData)
{
    Q_UNUSED(lastAction);
    Q_UNUSED(eOperation);
    Q_UNUSED(ExtraData);
    // Every way out, a cancelled options dialog included, gives the browser back.
    GiveBack giveBack([this] { m_host.EnableDisable(true); });

    // An album without photos has no page to make.
    const QList<WebAlbumPage::Photo> photos = webAlbumPhotosFromXml(Response);
    if (photos.isEmpty()) {
        FoundationWindows::instance().closeBusyWindow();
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(602, 64, title, QString());
        blnAlbumLoadDone = true;
        return;
    }
    // The control owns this export: deleted during a wait, it takes the
    // export and everything there was to give back with it.
    const platform::WaitGuard guard {this, m_host.widget()};
    QCoreApplication::processEvents();
    FoundationWindows::instance().closeBusyWindow();
    if (!guard) {
        giveBack.handOver();
        return;
    }

    // The object that releases the hold is declared after giveBack and so destroyed before it: on
    // an early return the hold ends first and the browser is enabled second.
    m_host.activityHold().take();
    // The hold lasts while the options are asked and the photos counted.
    GiveBack release([this] { m_host.activityHold().release(); });
    // Asked after a wait. When the control is gone both duties are dropped, as their lambdas would
    // use a deleted host; the caller must then return without touching a member.
    const auto lost = [&] {
        if (guard)
            return false;
        release.handOver();
        giveBack.handOver();
        return true;
    };
    m_host.setProgressTitle(QStringLiteral("Progress"));

    const bool chosen = askOptions();
    // lost() has to be asked first: with !chosen in front, a cancelled dialog whose control was
    // deleted would skip it, and both duties would run on a host that is gone.
    if (lost() || !chosen)
        return;
    const QString path = m_properties.SaveLocation;

    // The Dropbox choice.
    blnUploadToDropbox = true;
    if (OptionCache.blnShareDropbox) {
        DropboxPrompt::show(QStringLiteral("HTML"));
    } else {
        blnUploadToDropbox = false;
        OptionCache.blnIncludeDBTheme = false;
    }

    // The page takes the album theme's colours; the progress frame counts the photos.
    const QStringList palette = m_host.ApplyAlbumTheme();
    m_host.setProgressCaption(QString());
    m_host.showProgressFrame(true);
    m_host.setProgressRange(0, int(photos.size() - 1));
    QCoreApplication::processEvents();
    if (lost())
        return;

    // Cancel stops the pass, and the page lists only the photos counted so far.
    const qsizetype done = photoPass(photos);
    if (lost())
        return;
    m_host.showProgressFrame(false);
    // Ends the hold before the title request and the writing of the page; from here on giveBack is
    // the one duty left.
    release.now();

    // Header and footer: the remembered ones, or the album's title and our defaults.
    settleHeaderFooter();
    WebAlbumPage::Input input = pageInput(photos, done);
    input.palette = palette;
    const QString page = WebAlbumPage::compose(input);

    // Only a page written whole is opened.
    if (!WriteUnicodeTextFile(QStringLiteral("ctlFriendAlbum"), path, page)) {
        // The writer has said why; nothing was written, so nothing goes on.
        resetHeaderFooter();
        return;
    }
    finish(path, giveBack);
}

// Sets the two include options from the stored row, off when there is none, then lets the dialog
// edit m_properties. False means stop: the control is gone, the user cancelled, or no path was
// chosen.
bool WebAlbumExport::askOptions()
{
    clsToolsOptions options;
    const platform::RecordSet row = options.rsToolsOptionsDetails();
    m_properties.IncludeUserProfile = !row.eof() && row.boolean(QStringLiteral("blnIncludeProfileExport"));
    m_properties.IncludeCaption = !row.eof() && row.boolean(QStringLiteral("blnIncludeCaptionExport"));

    const platform::WaitGuard guard {this, m_host.widget()};
    SetModalDialogOpen(true);
    frmShareSlideshow::run(*this, m_host.widget());
    // Lowered before the guard is asked, since the flag is not part of this object and has to come
    // down even when the control was deleted.
    SetModalDialogOpen(false);
    if (!guard)
        return false;

    if (m_properties.CancelShare) {
        blnProcessOn = false;
        return false;
    }
    return !m_properties.SaveLocation.isEmpty();
}

// No photo is read here; the pass moves the bar and pumps events so that a Cancel click can
// arrive. A click during the pump for the first photo is found once the second has been counted,
// so the result is 2.
qsizetype WebAlbumExport::photoPass(const QList<WebAlbumPage::Photo> &photos)
{
    // The caller asks its own guard once the pass returns.
    const platform::WaitGuard guard {this, m_host.widget()};
    qsizetype done = 0;
    for (qsizetype k = 0; k < photos.size(); ++k) {
        // Counted before the cancel test, so a list with photos gives at least 1 and compose has a
        // first photo to show.
        ++done;
        if (m_host.takeCancelRequest())
            break;
        // Capped to the range the caller set: three photos have the range 0 to 2 and give the
        // values 1, 2 and 2.
        m_host.setProgressValue(int(qMin(done, photos.size() - 1)));
        QCoreApplication::processEvents();
        if (!guard)
            break;
    }
    return done;
}

void WebAlbumExport::settleHeaderFooter()
{
    HeaderFooterSettings &hf = m_properties.headerFooter;
    // Nine remembered fields are copied and no default is applied, so a remembered colour of 0
    // passes as it is. The alignments and the logo keep what m_properties holds.
    if (blnRememberHeaderFooter) {
        const HeaderFooterSettings &kept = RememberedHeaderFooter;
        hf.strHeaderFont1 = kept.strHeaderFont1;
        hf.strHeaderFont2 = kept.strHeaderFont2;
        hf.lngHeaderBackColor = kept.lngHeaderBackColor;
        hf.lngHeaderForeColor = kept.lngHeaderForeColor;
        hf.lngFooterBackColor = kept.lngFooterBackColor;
        hf.lngFooterForeColor = kept.lngFooterForeColor;
        hf.StrFooterText = kept.StrFooterText;
        hf.StrHeaderLine1 = kept.StrHeaderLine1;
        hf.StrHeaderLine2 = kept.StrHeaderLine2;
        return;
    }
    hf.StrHeaderLine2 = CreditLine;
    // The title is requested, which can take up to the time limit, just when no line was given. A
    // line of blanks counts as given, unlike in the trimmed tests below.
    if (hf.StrHeaderLine1.isEmpty()) {
        const QString title = GetAlbumTitle(m_host.strActionID());
        hf.StrHeaderLine1 = title.trimmed().isEmpty() ? PhotoCollection : title;
    }
    if (hf.strHeaderFont1.trimmed().isEmpty())
        hf.strHeaderFont1 = QStringLiteral("18px");
    if (hf.strHeaderFont2.trimmed().isEmpty())
        hf.strHeaderFont2 = QStringLiteral("12px");
    if (hf.StrFooterText.trimmed().isEmpty())
        hf.StrFooterText = productSite();
    hf.lngHeaderBackColor = backColour(hf.lngHeaderBackColor);
    hf.lngFooterBackColor = backColour(hf.lngFooterBackColor);
    hf.lngHeaderForeColor = foreColour(hf.lngHeaderForeColor);
    hf.lngFooterForeColor = foreColour(hf.lngFooterForeColor);
}

// Clearing the first line matters most: one left over would stop settleHeaderFooter from asking
// for the next album's title. The alignments and the logo are not reset.
void WebAlbumExport::resetHeaderFooter()
{
    if (blnRememberHeaderFooter)
        return;
    HeaderFooterSettings &hf = m_properties.headerFooter;
    hf.StrHeaderLine2 = CreditLine;
    hf.StrHeaderLine1.clear();
    hf.strHeaderFont1 = QStringLiteral("18px");
    hf.strHeaderFont2 = QStringLiteral("12px");
    hf.StrFooterText = productSite();
    hf.lngHeaderBackColor = White;
    hf.lngFooterBackColor = White;
    hf.lngHeaderForeColor = Grey;
    hf.lngFooterForeColor = Grey;
}

WebAlbumPage::Input WebAlbumExport::pageInput(const QList<WebAlbumPage::Photo> &photos, qsizetype done)
{
    const HeaderFooterSettings &hf = m_properties.headerFooter;
    WebAlbumPage::Input input;
    input.photos = photos;
    input.photosDone = done;
    input.IncludeCaption = m_properties.IncludeCaption;
    input.IncludeUserProfile = m_properties.IncludeUserProfile;
    input.IncludeColorTheme = m_properties.IncludeColorTheme;
    input.blnChessBoard = OptionCache.blnChessBoard;
    input.sTheme = OptionCache.sTheme;
    input.StrHeaderLine1 = hf.StrHeaderLine1;
    input.StrHeaderLine2 = hf.StrHeaderLine2;
    input.strHeaderFont1 = hf.strHeaderFont1;
    input.strHeaderFont2 = hf.strHeaderFont2;
    // The dialog's alignment choice is honoured; a page of an export that
    // never opened the dialog is centred.
    input.StrHeaderAlign = hf.StrHeaderAlign.isEmpty() ? QStringLiteral("Center") : hf.StrHeaderAlign;
    input.StrFooterAlign = hf.StrFooterAlign.isEmpty() ? QStringLiteral("Center") : hf.StrFooterAlign;
    input.StrFooterText = hf.StrFooterText;
    input.headerBackColor = ColorToHtml(quint32(hf.lngHeaderBackColor));
    input.headerForeColor = ColorToHtml(quint32(hf.lngHeaderForeColor));
    input.footerBackColor = ColorToHtml(quint32(hf.lngFooterBackColor));
    input.footerForeColor = ColorToHtml(quint32(hf.lngFooterForeColor));
    if (clsFacebook *facebook = m_host.oFacebook()) {
        platform::RecordSet account = facebook->GetAuthFBUserInfoFromDB();
        if (!account.eof())
            input.profileId = account.text(QStringLiteral("strFaceBookID"));
        input.profilePicture = facebook->GetAuthFBOnlineImgURL();
    }
    input.styleSheet = styleSheet();
    input.productSite = productSite();
    input.shareIcon = platform::Settings::value(QStringLiteral("Facebook/StaticBase"))
        + platform::Settings::value(QStringLiteral("Facebook/ShareIconPath"));
    input.facebookWeb = platform::Settings::value(QStringLiteral("Facebook/PlainWebBase"));
    return input;
}

void WebAlbumExport::finish(const QString &path, GiveBack &giveBack)
{
    // Every pump below may delete the control and this export with it.
    const platform::WaitGuard guard {this, m_host.widget()};
    const auto lost = [&] {
        if (guard)
            return false;
        giveBack.handOver();
        return true;
    };
    QString link;
    if (blnUploadToDropbox) {
        if (UploadService *dropbox = m_host.oUploadService()) {
            // Kept so that the signal can be cut after the upload; left in place, a second export
            // would receive each status twice.
            const QMetaObject::Connection status
                = connect(dropbox, &UploadService::StatusChange, this, &WebAlbumExport::oUploadService_StatusChange);
            // A known account uploads at once; without one, CreateAccount must answer 1 first.
            // With any other answer link stays empty and the page is treated as not uploaded.
            if (dropbox->IsAuthoriseUserExist()) {
                QCoreApplication::processEvents();
                if (lost())
                    return;
                link = dropbox->UploadFile(path);
            } else if (dropbox->CreateAccount() == 1) {
                QCoreApplication::processEvents();
                if (lost())
                    return;
                link = dropbox->UploadFile(path);
            }
            // UploadFile can emit StatusChange, whose slot pumps events, so the control may have
            // gone during the upload itself.
            if (lost())
                return;
            disconnect(status);
        }
        m_host.hideDropboxStatus();
        if (blnShareDropboxLink && !link.isEmpty()) {
            ShareRequest request;
            request.ShareLink = link;
            request.GameFormat = QStringLiteral("HTML");
            request.oFacebook = m_host.oFacebook();
            request.Parent = m_host.widget();
            ShareDialog::show(request);
            QCoreApplication::processEvents();
            if (lost())
                return;
        }
    }

    QCoreApplication::processEvents();
    if (lost())
        return;
    // The browser is free again before "Done!" shows.
    giveBack.now();
    FoundationWindows::instance().showDoneNotice();
    QCoreApplication::processEvents();
    if (!guard)
        return;

    // An uploaded page has a link and is not opened from disk; without a link the local file is
    // shown.
    if (link.isEmpty())
        ShellOpenFile(path);

    resetHeaderFooter();

    if (OptionCache.blnSaveAHTMLCopy) {
        m_host.EnableDisableControls(false);
        m_host.ImportWebAlbumFile(path);
        m_host.EnableDisableControls(true);
    }
}

void WebAlbumExport::oUploadService_StatusChange(const QString &status)
{
    m_host.showDropboxStatus(status);
    QCoreApplication::processEvents();
}

// Waits for its answer, unlike the photo request, because the request is a local object whose text
// is read right after send. An owner without an album name still gives a title, which then ends
// after the dash.
QString WebAlbumExport::GetAlbumTitle(const QString &albumId)
{
    if (!blnOnline)
        return {};
    clsFacebook *facebook = m_host.oFacebook();
    // Only an album id can name an album; anything else names none.
    if (!facebook || !clsFacebook::isAlbumId(albumId))
        return PhotoCollection;

    platform::HttpRequest request;
    request.open(QStringLiteral("GET"),
        facebook->fqlAddress(
            QStringLiteral("SELECT owner, name, created, object_id FROM album WHERE aid='") + albumId + QLatin1Char('\'')),
        false);
    request.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setTimeout(TitleTimeoutMs);
    if (!request.send() || !WholeAnswer::isSuccess(request.status()))
        return PhotoCollection;

    pugi::xml_document document;
    if (!parseXml(document, request.responseText()))
        return PhotoCollection;
    const pugi::xpath_node owner = document.select_node("//owner");
    if (!owner)
        return PhotoCollection;
    const pugi::xpath_node name = document.select_node("//name");
    const QString ownerId = QString::fromUtf8(owner.node().text().get());
    return facebook->GetFBAccountName(ownerId, false) + QStringLiteral("'s Photos - ")
        + QString::fromUtf8(name.node().text().get());
}

// Prepares a copy for the dialog; m_properties changes when applyHeaderFooter is called. The title
// is requested even if a first line exists, because strPageHeaderTitle needs it.
void WebAlbumExport::HeaderFooter()
{
    const HeaderFooterSettings &hf = m_properties.headerFooter;
    HeaderFooterSettings initial;
    initial.lngHeaderBackColor = backColour(hf.lngHeaderBackColor);
    initial.lngFooterBackColor = backColour(hf.lngFooterBackColor);
    initial.lngHeaderForeColor = foreColour(hf.lngHeaderForeColor);
    initial.lngFooterForeColor = foreColour(hf.lngFooterForeColor);

    const QString actionId = m_host.strActionID();
    if (!actionId.isEmpty()) {
        const QString title = GetAlbumTitle(actionId);
        // A line already given wins. Otherwise the title is used, but a blank one, as when
        // offline, is kept only with remembered settings; without them the collection text takes
        // its place.
        if (!hf.StrHeaderLine1.trimmed().isEmpty())
            initial.StrHeaderLine1 = hf.StrHeaderLine1;
        else if (blnRememberHeaderFooter || !title.trimmed().isEmpty())
            initial.StrHeaderLine1 = title;
        else
            initial.StrHeaderLine1 = PhotoCollection;
        strPageHeaderTitle = title.trimmed().isEmpty() ? PhotoCollection : title;
    } else {
        initial.StrHeaderLine1 = PhotoCollection;
        strPageHeaderTitle = PhotoCollection;
    }
    initial.StrHeaderLine2 = hf.StrHeaderLine2;
    initial.StrFooterText = hf.StrFooterText.trimmed().isEmpty() ? productSite() : hf.StrFooterText;
    initial.strHeaderFont1 = hf.strHeaderFont1;
    initial.strHeaderFont2 = hf.strHeaderFont2;
    initial.StrHeaderAlign = hf.StrHeaderAlign;
    initial.StrFooterAlign = hf.StrFooterAlign;
    initial.strLogo = hf.strLogo;
    initial.StrLogoPath = hf.StrLogoPath;

    SetModalDialogOpen(true);
    HeaderFooterDialog::show(*this, initial);
    SetModalDialogOpen(false);
}

void WebAlbumExport::applyHeaderFooter(const HeaderFooterSettings &settings)
{
    m_properties.headerFooter = settings;
    m_properties.blnHeaderFooterCancel = false;
}
