#pragma once

#include <QLatin1StringView>

// The two comment lines of an exported web album page's script that bracket
// its photo lines. The writer puts them in, and the readers take a page for
// one of the program's own only when both are there, so their values never
// change once pages are out in the world.
inline constexpr QLatin1StringView WebAlbumStartMarker("//RAVOLUMORA_WEBALBUMSTART7Q4K9X2M8B5N3J61");
inline constexpr QLatin1StringView WebAlbumEndMarker("//RAVOLUMORA_WEBALBUMEND7Q4K9X2M8B5N");

static_assert(WebAlbumStartMarker.size() == 42);
static_assert(WebAlbumEndMarker.size() == 36);
