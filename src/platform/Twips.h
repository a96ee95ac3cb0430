#pragma once

namespace platform {

// Window layouts are designed in twips; the screen has 15 twips to a pixel.
constexpr int tw(int twips)
{
    return twips >= 0 ? (twips * 2 + 15) / 30 : -((-twips * 2 + 15) / 30);
}

// Pixels back to twips, for the members that report positions in twips.
constexpr int pixelsToTwips(int pixels) { return pixels * 15; }

} // namespace platform
