#pragma once

#include <QString>

class QImage;

namespace platform {

// The program's data root under the user's application-data folder, and the
// installer that puts it in place.
namespace DataRoot {

// Application-data folder + "/Quorvel/RavoLumora Deru - Vare/" (trailing slash).
QString path();
QString resourcePath();
QString databasePath();

// The shipped resources folder in the source tree, used when no other is given.
QString defaultResourcesSource();

// Creates `folder` and every missing folder above it owner-only (0700) from
// the start, so that no other user can look in for a moment. True when the
// folder exists afterwards. An existing folder's mode is left as it is.
bool makePrivateFolder(const QString &folder);

struct InstallResult {
    bool ok = false;
    bool databaseCreated = false;
    QString error;
};

// Creates the data root (owner-only) with Data/, HTMLText/, log/, Temp/,
// copies the resources folder to Resources/, installs settings.ini and builds
// Data/LumoraHome.db from schema.sql. An existing database is never touched;
// resources are refreshed.
InstallResult install(const QString &resourcesSource = defaultResourcesSource());

// The name the desktop knows the program by: its desktop entry is
// DesktopFileName + ".desktop" and its icon DesktopFileName + ".png".
inline constexpr char DesktopFileName[] = "ravo-lumora";

// Where the entry and the icon go: the user's data home's applications/ and
// icons/hicolor/<size>/apps/.
QString desktopEntryPath();
QString desktopIconPath(int size);

// Puts the program in the desktop's menu for this user: an XDG desktop entry
// that starts programPath, and the program's icon (a square picture). Both
// are replaced when they exist. An existing file is never half-written.
InstallResult installDesktopEntry(const QString &programPath, const QImage &icon);

} // namespace DataRoot
} // namespace platform
