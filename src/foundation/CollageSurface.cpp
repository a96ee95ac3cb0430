/*
 * Keeps one replaceable pointer to the current surface, null until installed.
 */
#include "foundation/CollageSurface.h"

namespace {

CollageSurface *current = nullptr;

} // namespace

CollageSurface *CollageSurface::instance()
{
    return current;
}

void CollageSurface::install(CollageSurface *surface)
{
    current = surface;
}
