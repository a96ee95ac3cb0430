#pragma once

#include <QString>
#include <QVariantMap>

namespace platform {

// The object name under which a BrowserHost registers its BrowserBridge on
// the page's web channel.
inline constexpr char kBrowserBridgeName[] = "rlHost";

// The source of the script a BrowserHost injects into every document it
// shows: qwebchannel.js followed by the listeners that report clicks, the
// context menu, double-clicks, keys and finished frames, with `options` as
// the starting decisions the page must take on its own. Empty when Qt's
// qwebchannel.js cannot be read.
QString browserScriptSource(const QVariantMap &options);

} // namespace platform
