#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "album_browser/HeaderFooterParent.h"

class WebAlbumExportHost;

// The export properties of the album browser: set by the web-page options
// dialog and the header and footer dialog, read by the export. They live for
// the run; none is stored.
struct WebAlbumExportProperties {
    QString SaveLocation;
    bool CancelShare = false;
    bool IncludeCaption = false;
    bool IncludeComment = false;
    bool IncludeUserProfile = false;
    bool IncludeColorTheme = false;
    // The header and footer of the page (StrHeaderLine1 ... StrLogoPath).
    HeaderFooterSettings headerFooter;
    bool blnHeaderFooterCancel = false;
};

// The album browser's web album page export (its export properties,
// HeaderFooter and ExportHTMLAlbum). The album browser makes one for itself
// through the installed maker and delegates those members to it; the album
// viewer subsystem installs the maker.
class WebAlbumExporter {
public:
    virtual ~WebAlbumExporter() = default;

    // The export properties, which the options dialogs set.
    virtual WebAlbumExportProperties &properties() = 0;
    // Opens the header and footer dialog with the current values.
    virtual void HeaderFooter() = 0;
    // Asks Facebook for the album's photos (sPid is not used); the rest of
    // the export runs when the answer comes. The caller has disabled the
    // album browser; the export gives it back at each of its ends.
    virtual void ExportHTMLAlbum(const QString &sAid, const QString &sPid) = 0;

    using Factory = std::function<std::unique_ptr<WebAlbumExporter>(WebAlbumExportHost &host)>;
    static void install(Factory factory);
    // A new export for that host, or nullptr when no maker is installed.
    static std::unique_ptr<WebAlbumExporter> create(WebAlbumExportHost &host);
};
