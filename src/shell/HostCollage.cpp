/*
 * Keeps one borrowed pointer; a later install replaces it without deleting.
 */
#include "shell/HostCollage.h"

namespace {

HostCollage *current = nullptr;

} // namespace

HostCollage *HostCollage::instance()
{
    return current;
}

void HostCollage::install(HostCollage *collage)
{
    current = collage;
}
