#pragma once

#include <QString>

// The album browser's own globals, shared by its parts and by the windows
// that work with it (the theme dialog, the friends grid, the stored views).

// The theme dialog was closed with its Refresh: the next owner choice that
// keeps the listing, or the next whole friends grid, runs Refresh.
inline bool blnThemeChanged = false;
// The stored-album listing came out empty and shows its "nothing" message.
inline bool blnEmptyListing = false;
// Total of the stored albums counted by GetTotalAlbumCount.
inline qint32 lngTotalAlbumCount = 0;
