#pragma once

// The application-wide state: values that every subsystem reads and that the
// start-up sequence and a few windows set. It is the one place where lower
// code holds state that a higher subsystem fills in. Yes/no values are bool
// here; where a value is stored it becomes -1/0.

#include <QString>

namespace platform {
class Database;
}

// Set by the start-up sequence.
inline QString strAppTitle;
inline QString strDataPath;     // data root, with a trailing "/"
inline QString strResourcePath; // strDataPath + "Resources/"

// Connection state: on at start, then set by every probe answer.
inline bool blnOnline = true;
// 1 once the first probe answer arrived; nothing sets it back to 0.
inline int byteConnectionChecked = 0;

inline bool blnBusy = false;          // a long operation holds the interface
inline bool blnModalDialog = false;   // a modal window or message box is up
inline int intModalDialogCount = 0;   // nesting count behind blnModalDialog
inline bool blnProcessOn = false;     // a local-photo Kalido show is being made
inline bool blnLocalActivity = false; // the current activity works on local photos
inline bool blnAlbumLoadDone = true;  // no album, collage or slideshow is loading
inline bool blnSkipRefreshNotice = false;
inline bool blnPromptCancel = false;
inline bool blnShowUploadAdvice = false;
inline bool blnRememberCollage = false;
inline int lngZoomPercent = 100;
inline QString strOwnerFilter;

// Toolbar button colours as decimal texts, set by the host window's load.
inline QString strBtnBackColor;
inline QString strBtnBackColorTo;
inline QString strBtnMaskColor;

// The one database connection, opened by setConnection and never replaced.
inline platform::Database *objConnection = nullptr;

// Opens strDataPath + "Data/LumoraHome.db" into objConnection, which then
// lives until the process ends. The file is never created: a missing or
// unreadable database goes to the fatal-error log and dialog, and
// objConnection stays empty.
void setConnection();

// The Skype program's path, kept by IsSkypeInstalled; empty when none is found.
inline QString strSkypePath;

// Option columns the main window copies at load; the dialogs that edit an
// option update the copy before they write the table.
struct OptionCacheValues {
    bool blnSaveAHTMLCopy = false;
    bool blnCustomizeKalido = false;
    bool blnShareDropbox = false;
    bool blnIncludeDBTheme = false;
    QString strKLDefaultImageFile;
    QString strKLDefaultMusicFile;
    bool blnKLDefaultIncludeCaption = false;
    bool blnIncludeMyPhoto = false;
    bool blnIncludeAlbumInfo = false;
    QString strKLDefaultCaption;
    QString strKLDefaultCaption2;
    QString sTheme;
    QString SFontColor;
    bool blnChessBoard = false;
    QString sChessColor1;
    QString sChessColor2;
    bool blnAlbumsUpdatePrompt = false;
};
inline OptionCacheValues OptionCache;
