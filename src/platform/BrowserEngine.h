#pragma once

namespace platform {

// Settles how the web engine runs. Called before the application object
// exists: the engine reads these once, when it starts.
// - The views are composited in software. The desktops the program runs on
//   often have no usable GPU, and there the GL path loads a software
//   rasteriser of some 60 MB into the program for pages that are mostly
//   still pictures. A user who sets QT_QUICK_BACKEND keeps that choice.
// - Pages of one site in one profile share a renderer process, so the
//   program's own pages (local files in one shared profile) cost one
//   renderer rather than one each. The engine takes the switch only from
//   QTWEBENGINE_CHROMIUM_FLAGS, so the programs opened from here inherit it;
//   for another program built on the same engine it means fewer processes
//   and nothing else.
void prepareBrowserEngine();

} // namespace platform
