/*
 * Connects the concrete preview, dialog and exporter classes to the interfaces their users call.
 */
#include "album_viewer/PreviewAndWebPageParts.h"

#include <memory>

#include "album_browser/HeaderFooterParent.h"
#include "album_browser/WebAlbumExporter.h"
#include "album_viewer/ImagePreview.h"
#include "album_viewer/WebAlbumExport.h"
#include "album_viewer/frmHTMLHeaderFooter.h"
#include "album_viewer/frmImagePreview.h"

void installPreviewAndWebPageParts()
{
    // Static because install() does not take ownership: a plain local would leave a dangling
    // pointer after the return.
    static ImagePreviewWindow preview;
    ImagePreview::install(&preview);
    HeaderFooterDialog::install([](HeaderFooterParent &parent, const HeaderFooterSettings &initial) {
        frmHTMLHeaderFooter::run(parent, initial);
    });
    WebAlbumExporter::install(
        [](WebAlbumExportHost &host) -> std::unique_ptr<WebAlbumExporter> { return std::make_unique<WebAlbumExport>(host); });
}
