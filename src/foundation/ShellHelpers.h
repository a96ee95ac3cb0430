#pragma once

// The desktop services the program needs, in the names it calls them by:
// special folders, silent copies and deletions, opening a file in its
// program, existence tests, reading a registry string, the folder picker.
// Paths use "/"; where a path is split, "\" is taken as a separator too.

#include <QString>

#include "platform/Registry.h"

class QWidget;

// Special-folder numbers the program asks for.
constexpr int CSIDL_DESKTOP = 0;
constexpr int CSIDL_PERSONAL = 5;
constexpr int CSIDL_DESKTOPDIRECTORY = 16;
constexpr int CSIDL_COMMON_APPDATA = 35;
constexpr int CSIDL_MYPICTURES = 39;

// PathExists kinds.
constexpr int PATH_FILE = 0;
constexpr int PATH_FOLDER = 16;

// The folder's path without a trailing "/"; empty for a folder number the
// desktop does not know. owner is not used on this desktop.
QString GetSpecialFolderPath(int folder, QWidget *owner = nullptr);

// Deletes a file, a folder with all it holds, or every entry matching a
// wildcard pattern, silently; to the trash when asked. False when nothing was
// there to delete or something could not be deleted.
bool ShellDeleteFile(const QString &path, bool toRecycleBin);
// Copies one file silently, replacing an existing destination; a destination
// that is a folder receives the file under its own name.
bool CopyFile(const QString &source, const QString &destination);
// Deletes a file or every file matching a wildcard pattern; never reports anything.
void DeleteFileQuiet(const QString &path);
// Opens a file the program wrote or ships in the desktop's program for it.
// Links from outside go through platform::Shell::openExternalLink instead.
bool ShellOpenFile(const QString &path);
// kind 0: a file (hidden ones count; a wildcard pattern: any file matches);
// kind 16: a folder; any other kind: true for a non-empty path.
bool PathExists(const QString &path, int kind);

// The value's text, or the default when the key or the value is missing.
QString RegReadString(platform::Registry::Root root, const QString &subKey, const QString &name,
    const QString &defaultText = {});
// Whether the registry names an existing Skype program; keeps its path in strSkypePath.
bool IsSkypeInstalled();

// The folder picker: the chosen folder with a trailing "/", or empty text when
// the user cancels.
QString BrowseForFolder(QWidget *owner, const QString &title, const QString &startFolder);
