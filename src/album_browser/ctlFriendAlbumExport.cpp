// The web album page export as members of the album browser: the export is
// made by the installed maker and sees the control through a small adapter
// (several of WebAlbumExportHost's names are the control's own public fields).
#include "album_browser/ctlFriendAlbumProgress.h"

#include <QLabel>
#include <QStringList>

#include "album_browser/AlbumPage.h"
#include "album_browser/UploadService.h"
#include "album_browser/WebAlbumExportHost.h"
#include "album_browser/WebAlbumExporter.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"

// Lets the exporter work on the control without knowing its type. Values are read from the control
// at each call rather than copied when the adapter is made, so strActionID is the one current at
// that moment.
class ctlFriendAlbum::ExportAdapter : public ProgressVerbs<WebAlbumExportHost> {
public:
    explicit ExportAdapter(ctlFriendAlbum &control) : ProgressVerbs(control) { }

    qint32 lngViewType() const override { return c.lngViewType; }
    QString strActionID() const override { return c.strActionID; }
    QString strActionLink() const override { return c.strActionLink; }
    QString strCurrentOwner() const override { return c.strCurrentOwner; }
    clsFacebook *oFacebook() override { return c.m_oFacebook; }
    QWidget *widget() override { return &c; }

    QStringList ApplyAlbumTheme() override
    {
        // The theme is applied before the palette is read, so the returned list holds the colours
        // in force now, in the palette's own order.
        c.ApplyAlbumTheme();
        // The exported page turns each into a bgcolor value as it writes it.
        const AlbumPage::Palette &palette = c.page.strPalette;
        return QStringList(palette.begin(), palette.end());
    }

    UploadService *oUploadService() override { return c.uploadService(); }
    void showDropboxStatus(const QString &status) override
    {
        // The text is set before the panel appears, so an old status does not show. Raising it
        // puts it above sibling widgets that could cover it.
        c.lblDropboxStatus->setText(status);
        c.fraDropbox->show();
        c.fraDropbox->raise();
    }
    void hideDropboxStatus() override { c.fraDropbox->hide(); }

    qint32 ImportWebAlbumFile(const QString &path) override { return c.ImportWebAlbumFile(path); }

};

// The adapter outlives the export made for it.
struct ctlFriendAlbum::ExportParts {
    explicit ExportParts(ctlFriendAlbum &control)
        : host(control), exporter(WebAlbumExporter::create(host)) { }
    // The order of these two members matters: they are built from top to bottom and destroyed in
    // reverse. Swapping them would hand the exporter a host that is not yet built.
    ExportAdapter host;
    std::unique_ptr<WebAlbumExporter> exporter;
};

// Returns a pointer that m_export owns, or null while no maker is installed. Once an exporter
// exists the same one is returned again, which is how values from separate setters gather in one
// set of properties.
WebAlbumExporter *ctlFriendAlbum::webAlbumExporter()
{
    // Made on first use, and tried again while no maker is installed, so a
    // maker installed after the control was made is still found.
    if (!m_export || !m_export->exporter)
        m_export = std::make_shared<ExportParts>(*this);
    return m_export->exporter.get();
}

namespace {

// Stores one value in the exporter's properties through a pointer to the member. Without an
// exporter the value is dropped silently and not kept for later. Value is deduced from both the
// slot and the argument, so their types must match exactly.
template <typename Value>
void let(WebAlbumExporter *exporter, Value WebAlbumExportProperties::*slot, const Value &value)
{
    if (exporter)
        exporter->properties().*slot = value;
}

// The same as let(), one level deeper, for fields of the nested headerFooter settings.
template <typename Value>
void letHeaderFooter(WebAlbumExporter *exporter, Value HeaderFooterSettings::*slot, const Value &value)
{
    if (exporter)
        exporter->properties().headerFooter.*slot = value;
}

} // namespace

// This setter and those below keep nothing in the control. Calling one is enough to create the
// exporter, and a value set before a maker is installed is lost, so it has to be set again
// afterwards.
void ctlFriendAlbum::SaveLocation(const QString &value)
{
    let(webAlbumExporter(), &WebAlbumExportProperties::SaveLocation, value);
}

void ctlFriendAlbum::CancelShare(bool value)
{
    let(webAlbumExporter(), &WebAlbumExportProperties::CancelShare, value);
}

void ctlFriendAlbum::IncludeCaption(bool value)
{
    let(webAlbumExporter(), &WebAlbumExportProperties::IncludeCaption, value);
}

void ctlFriendAlbum::IncludeComment(bool value)
{
    let(webAlbumExporter(), &WebAlbumExportProperties::IncludeComment, value);
}

void ctlFriendAlbum::IncludeUserProfile(bool value)
{
    let(webAlbumExporter(), &WebAlbumExportProperties::IncludeUserProfile, value);
}

void ctlFriendAlbum::IncludeColorTheme(bool value)
{
    let(webAlbumExporter(), &WebAlbumExportProperties::IncludeColorTheme, value);
}

// This flag belongs to the export properties themselves, not to the nested header and footer
// settings, hence let() and not letHeaderFooter().
void ctlFriendAlbum::blnHeaderFooterCancel(bool value)
{
    let(webAlbumExporter(), &WebAlbumExportProperties::blnHeaderFooterCancel, value);
}

// The parameter must stay qint32 like the field: with another integer type the template could not
// deduce a single Value and the call would not compile.
void ctlFriendAlbum::lngHeaderBackColor(qint32 value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::lngHeaderBackColor, value);
}

void ctlFriendAlbum::lngHeaderForeColor(qint32 value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::lngHeaderForeColor, value);
}

void ctlFriendAlbum::lngFooterBackColor(qint32 value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::lngFooterBackColor, value);
}

void ctlFriendAlbum::lngFooterForeColor(qint32 value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::lngFooterForeColor, value);
}

void ctlFriendAlbum::StrHeaderLine1(const QString &value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::StrHeaderLine1, value);
}

void ctlFriendAlbum::StrHeaderLine2(const QString &value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::StrHeaderLine2, value);
}

void ctlFriendAlbum::StrFooterText(const QString &value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::StrFooterText, value);
}

void ctlFriendAlbum::StrHeaderAlign(const QString &value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::StrHeaderAlign, value);
}

// The font fields begin with a small letter while the header lines begin with a capital; the
// member names must be matched exactly.
void ctlFriendAlbum::strHeaderFont1(const QString &value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::strHeaderFont1, value);
}

void ctlFriendAlbum::strHeaderFont2(const QString &value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::strHeaderFont2, value);
}

void ctlFriendAlbum::StrFooterAlign(const QString &value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::StrFooterAlign, value);
}

// The logo path and strLogo below are separate fields: setting one leaves the other as it was.
void ctlFriendAlbum::StrLogoPath(const QString &value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::StrLogoPath, value);
}

void ctlFriendAlbum::strLogo(const QString &value)
{
    letHeaderFooter(webAlbumExporter(), &HeaderFooterSettings::strLogo, value);
}

// Does nothing without an exporter. No interface is given back here, since this method does not
// take it.
void ctlFriendAlbum::HeaderFooter()
{
    if (WebAlbumExporter *exporter = webAlbumExporter())
        exporter->HeaderFooter();
}

// Expects the caller to have taken the interface already, as the menu handler does before it
// passes strActionID and an empty second argument. When an exporter exists, this method does not
// switch the interface back on itself.
void ctlFriendAlbum::ExportHTMLAlbum(const QString &sAid, const QString &sPid)
{
    WebAlbumExporter *exporter = webAlbumExporter();
    if (!exporter) {
        // Nothing can run the export: the interface the caller took comes back.
        EnableDisable(true);
        return;
    }
    exporter->ExportHTMLAlbum(sAid, sPid);
}
