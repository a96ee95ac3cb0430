/*
 * Keeps one replaceable maker, created on first use, and asks it for a package on each call.
 */
#include "album_browser/KalidoShows.h"

namespace {

KalidoShows::Maker &installedMaker()
{
    static KalidoShows::Maker maker;
    return maker;
}

} // namespace

void KalidoShows::install(Maker maker)
{
    installedMaker() = std::move(maker);
}

std::unique_ptr<KalidoShows> KalidoShows::make(KalidoHost &host)
{
    return installedMaker() ? installedMaker()(host) : nullptr;
}
