#pragma once

#include <memory>

#include "album_browser/KalidoShows.h"

// The album browser's Kalido shows made of a KalidoPackage; installed with
// KalidoShows::install.
std::unique_ptr<KalidoShows> makeKalidoShows(KalidoHost &host);
