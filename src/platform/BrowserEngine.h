#pragma once

namespace platform {

// Settles how the web engine runs, before the application object exists
// (the engine reads these once, when it starts):
// - the views are composited in software. The desktops the program runs on
//   often have no usable GPU, and there the GL path loads a software
//   rasteriser of some 60 MB into the program for pages that are mostly
//   still pictures. A user who sets QT_QUICK_BACKEND keeps that choice.
// - pages of one site in one profile share a renderer process, so the
//   program's own pages (all local files, one shared profile) cost one
//   renderer rather than one each.
void prepareBrowserEngine();

} // namespace platform
