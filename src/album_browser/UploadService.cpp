/*
 * Keeps one process-wide maker in a function-local static; create calls it, or returns null until
 * install has run.
 */
#include "album_browser/UploadService.h"

namespace {

UploadService::Factory &factory()
{
    static UploadService::Factory made;
    return made;
}

} // namespace

void UploadService::install(Factory maker)
{
    factory() = std::move(maker);
}

std::unique_ptr<UploadService> UploadService::create()
{
    return factory() ? factory()() : nullptr;
}
