-- The shipped database of Ravo Lumora Orvanto (SQLite). The program never
-- creates or reshapes it; the installer builds it once from this file.
-- Yes/no columns hold -1 (yes) and 0 (no).

CREATE TABLE tblOption (
  StartupBool              INTEGER NOT NULL DEFAULT 0,
  blnAlbumsUpdatePrompt    INTEGER NOT NULL DEFAULT -1,
  strKLDefaultImageFile    TEXT,
  strKLDefaultMusicFile    TEXT,
  blnKLDefaultIncludeCaption INTEGER NOT NULL DEFAULT -1,
  strKLDefaultCaption      TEXT,
  strKLDefaultCaption2     TEXT,
  blnIncludeMyPhoto        INTEGER NOT NULL DEFAULT 0,
  blnIncludeAlbumInfo      INTEGER NOT NULL DEFAULT -1,
  blnCustomizeKalido       INTEGER NOT NULL DEFAULT 0,
  blnShareDropbox          INTEGER NOT NULL DEFAULT 0,
  blnIncludeDBTheme        INTEGER NOT NULL DEFAULT -1,
  blnSaveAHTMLCopy         INTEGER NOT NULL DEFAULT 0,
  sTheme                   TEXT,
  SFontColor               TEXT,
  blnChessBoard            INTEGER NOT NULL DEFAULT 0,
  sChessColor1             TEXT,
  sChessColor2             TEXT,
  blnSupressZero           INTEGER NOT NULL DEFAULT -1,
  WallpaperFriendIdStr     TEXT,
  WallpaperAlbumID         TEXT,
  WallpaperPageName        TEXT,
  WallpaperLastURL         TEXT,
  strFBSignoutID           TEXT,
  strOrvantoEmail          TEXT,
  DefaultFolderChar        TEXT,
  blnIncludeProfileExport  INTEGER NOT NULL DEFAULT -1,
  blnIncludeCaptionExport  INTEGER NOT NULL DEFAULT -1
);

INSERT INTO tblOption (
  StartupBool, blnAlbumsUpdatePrompt, strKLDefaultImageFile, strKLDefaultMusicFile,
  blnKLDefaultIncludeCaption, strKLDefaultCaption, strKLDefaultCaption2, blnIncludeMyPhoto,
  blnIncludeAlbumInfo, blnCustomizeKalido, blnShareDropbox, blnIncludeDBTheme, blnSaveAHTMLCopy,
  sTheme, SFontColor, blnChessBoard, sChessColor1, sChessColor2, blnSupressZero,
  WallpaperFriendIdStr, WallpaperAlbumID, WallpaperPageName, WallpaperLastURL,
  strFBSignoutID, strOrvantoEmail, DefaultFolderChar, blnIncludeProfileExport, blnIncludeCaptionExport
) VALUES (
  0, -1, '<Default Theme>', '<Default Music>',
  -1, '', '', 0,
  -1, 0, 0, -1, 0,
  'Classic', '#FFFFFF', 0, '#FFFFFF', '#E8E8E8', -1,
  '', '', '', '',
  '', '', '<Default Folder>', -1, -1
);

-- Friends, liked pages and the signed-in account (the one row with a token).
CREATE TABLE tblFacebook (
  intUserID      INTEGER PRIMARY KEY AUTOINCREMENT,
  strFaceBookID  TEXT NOT NULL DEFAULT '',
  strUserName    TEXT,
  strFullName    TEXT,
  strAccessToken TEXT NOT NULL DEFAULT '',
  BigImgURL      TEXT,
  ImgURLOnline   TEXT,
  ProfileHTML    TEXT,
  AccountType    TEXT,
  IsFriend       INTEGER NOT NULL DEFAULT 0,
  strSecure      TEXT,
  AuthCodeChar   TEXT
);
CREATE INDEX idxFacebookID ON tblFacebook (strFaceBookID);
CREATE INDEX idxFacebookToken ON tblFacebook (strAccessToken);

CREATE TABLE tblAccessDate (
  strFacebookId TEXT NOT NULL PRIMARY KEY,
  DateAccessed  INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE tblAlbums (
  lngAlbumID       INTEGER PRIMARY KEY AUTOINCREMENT,
  AlbumID          TEXT,
  AlbumOwner       TEXT,
  AlbumName        TEXT,
  AlbumCreated     REAL NOT NULL DEFAULT 0,
  AlbumCover       TEXT,
  Albummodified    REAL NOT NULL DEFAULT 0,
  object_id        TEXT,
  AlbumPhoto_Count INTEGER NOT NULL DEFAULT 0,
  AlbumLink        TEXT,
  subject_id       INTEGER NOT NULL DEFAULT 0,
  IsUserCreated    INTEGER NOT NULL DEFAULT 0,
  IsImported       INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX idxAlbumsAlbumID ON tblAlbums (AlbumID);
CREATE INDEX idxAlbumsOwner ON tblAlbums (AlbumOwner);
CREATE INDEX idxAlbumsModified ON tblAlbums (Albummodified);

CREATE TABLE tblResponse (
  strResponseText TEXT
);

CREATE TABLE tblBanKeyword (
  KeywordID    INTEGER PRIMARY KEY AUTOINCREMENT,
  sKeywordText TEXT
);

-- Favourite photos of the user's own favourite-photo albums.
CREATE TABLE tblPhotos (
  lngPhotoID      INTEGER PRIMARY KEY AUTOINCREMENT,
  lngAlbumID      INTEGER NOT NULL DEFAULT 0,
  strPhotoUrl     TEXT,
  strCaption      TEXT,
  dtPhotoAdded    TEXT,
  strThumbnailUrl TEXT,
  strPhotoLink    TEXT
);
CREATE INDEX idxPhotosAlbum ON tblPhotos (lngAlbumID);

-- The one-row Dropbox token store.
CREATE TABLE tblDropBox (
  oauth_token        TEXT,
  uid                TEXT,
  oauth_token_secret TEXT
);

CREATE TABLE tblGoogle (
  strGoogleID  TEXT NOT NULL PRIMARY KEY,
  strFullName  TEXT,
  strUserName  TEXT,
  AccessToken  TEXT,
  RefreshToken TEXT,
  lngExpires   INTEGER NOT NULL DEFAULT 0
);

-- Scratch rows of the shell; no statement reads its columns.
CREATE TABLE tblTempTray (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  TrayText TEXT
);
