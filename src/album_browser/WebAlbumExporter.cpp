/*
 * Holds the installed maker in a function-local static, built on first use; create hands it the
 * host, or yields null without one.
 */
#include "album_browser/WebAlbumExporter.h"

namespace {

WebAlbumExporter::Factory &factory()
{
    static WebAlbumExporter::Factory installed;
    return installed;
}

} // namespace

void WebAlbumExporter::install(Factory maker)
{
    factory() = std::move(maker);
}

std::unique_ptr<WebAlbumExporter> WebAlbumExporter::create(WebAlbumExportHost &host)
{
    return factory() ? factory()(host) : nullptr;
}
