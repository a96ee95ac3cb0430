#pragma once

#include <functional>

#include <QString>
#include <QUrl>

namespace platform {

// The desktop's shell: opening files and links in their handlers, file copies
// and deletions, the trash, and the special folders.
namespace Shell {

enum class Folder {
    Desktop,          // the user's desktop as shown
    DesktopDirectory, // the folder behind it
    AppData,          // the application-data folder the data root lives in
    Documents,
    Pictures,
    Temp,
};

QString specialFolder(Folder folder);

// Opens a URL or a local file in the desktop's handler for it.
bool openUrl(const QUrl &url);
// Opens a file the program wrote or ships.
bool openFile(const QString &path);
// A link that came from a web service or a page: opened only when it is http or https.
bool openExternalLink(const QString &link);
bool isWebLink(const QString &link);

bool copyFile(const QString &from, const QString &to, bool overwrite = true);
// Renames from over to in one step: to is then the new file or, when the
// rename fails, both stay as they were and why (when given) says what failed.
bool replaceFile(const QString &from, const QString &to, QString *why = nullptr);
bool deleteFile(const QString &path);
bool moveToTrash(const QString &path);

// Tests replace what "open" does so nothing leaves the process.
using OpenHandler = std::function<bool(const QUrl &)>;
OpenHandler setOpenHandler(OpenHandler handler);

} // namespace Shell
} // namespace platform
