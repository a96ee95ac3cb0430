#pragma once

#include <functional>

#include <QString>

namespace platform {

// The running desktop's picture. GNOME and its kin (Unity, Budgie, Pantheon,
// Cinnamon, MATE) take it through their background settings keys, KDE Plasma
// through its shell's scripting interface, Xfce through its settings store,
// any other desktop through the desktop portal; all over the session bus.
// The picture's style (stretched, centred, ...) is left as the user had it.
namespace Wallpaper {

// True when a desktop took the picture; false where none answered (no session
// bus, a bare X server, the offscreen platform).
bool set(const QString &path);

// Tests record instead of changing the desktop; an empty setter goes back to
// the desktop's. Returns the setter in force before.
using Setter = std::function<bool(const QString &path)>;
Setter setSetter(Setter setter);

} // namespace Wallpaper
} // namespace platform
