#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "album_browser/HeaderFooterParent.h"
#include "album_browser/WebAlbumExporter.h"
#include "album_viewer/WebAlbumPage.h"
#include "foundation/FBOperation.h"

class GiveBack;
class WebAlbumExportHost;
namespace platform {
class HttpRequest;
}

// The album browser's export of one album, or of the photos one owner is
// tagged in, as a web album page: it asks Facebook for the photos, asks the
// user for the path and the options, builds the page, writes it, offers it on
// Dropbox, opens it and registers it as an imported album when asked to.
class WebAlbumExport final : public QObject, public WebAlbumExporter, public HeaderFooterParent {
    Q_OBJECT

public:
    explicit WebAlbumExport(WebAlbumExportHost &host, QObject *parent = nullptr);
    ~WebAlbumExport() override;

    WebAlbumExportProperties &properties() override { return m_properties; }
    void HeaderFooter() override;
    void ExportHTMLAlbum(const QString &sAid, const QString &sPid) override;

    // The answer to the photo request: the rest of the export.
    void XMLLoadAlbum_Response(
        const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData);
    // The Dropbox client's status, shown in the album browser's Dropbox strip.
    void oUploadService_StatusChange(const QString &status);

    // The header and footer dialog's OK.
    void applyHeaderFooter(const HeaderFooterSettings &settings) override;

    // The album's title for the header: "<owner>'s Photos - <album name>",
    // "A Photo Collection" when the answer names no owner (or cannot be
    // read), empty while offline.
    QString GetAlbumTitle(const QString &albumId);

    // The time limit of the title request.
    static constexpr int TitleTimeoutMs = 15000;

private:
    bool askOptions();
    void settleHeaderFooter();
    void resetHeaderFooter();
    qsizetype photoPass(const QList<WebAlbumPage::Photo> &photos);
    WebAlbumPage::Input pageInput(const QList<WebAlbumPage::Photo> &photos, qsizetype done);
    void finish(const QString &path, GiveBack &giveBack);

    WebAlbumExportHost &m_host;
    WebAlbumExportProperties m_properties;
    // The photo request of the export under way.
    std::unique_ptr<platform::HttpRequest> XMLLoadAlbum;
};

// Parses an FQL photo answer into the export's photo table (the full-size
// address, the caption made HTML-ready, the thumbnail and the page link);
// empty when the text is not XML or holds no photo.
QList<WebAlbumPage::Photo> webAlbumPhotosFromXml(const QString &xml);
