#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QtGlobal>

#include "album_browser/AlbumPage.h"

// The stored-album views of the album browser (view 1 favourite albums by
// subject, 2 favourite photos, 4 imported pages): their page query, the
// album lookups and the page they show, composed as text from plain data.
// Every stored value reaches the page escaped for where it goes.
namespace StoredAlbumPage {

inline constexpr int CellsPerRow = 5;
inline constexpr int PageSize = 50;

// One tblAlbums row as the views read it.
struct StoredAlbum {
    qint64 lngAlbumID = 0;
    QString AlbumID;
    QString AlbumOwner;
    QString AlbumName;
    QString AlbumCover;
    QString object_id;
    QString AlbumLink;
    qint64 Albummodified = 0;
    qint32 AlbumPhoto_Count = 0;
    qint64 subject_id = 0;
    bool IsUserCreated = false;
    bool IsImported = false;
    // A locally made album: its AlbumID is the text of its lngAlbumID.
    bool locallyMade() const { return AlbumID == QString::number(lngAlbumID); }
};

// The page query: at most PageSize albums with photos of the view, changed
// before pageKey when it is not empty, by last change (sortOrder 2) or by
// name. An error leaves `ok` false.
QList<StoredAlbum> OpenFavouritesQuery(qint32 viewType, const QString &pageKey, const QString &subjectFilter,
    quint8 sortOrder, bool *ok = nullptr);
// The subjects: (lngAlbumID, AlbumName) of the rows some row is filed under, by name.
QList<std::pair<QString, QString>> Subjects();

// The album lookups.
bool IsUserCreatedAlbum(const QString &albumId);
bool IsImportedAlbum(const QString &albumId);
bool HasSubjectAlbums(qint64 subjectId);
// -1 when the row is missing.
qint32 GetAlbumPhotoCount(qint64 lngAlbumID);

// The page file for the first page of a view.
QString skeleton(qint32 viewType, const QString &dataPath, const QString &resourcePath, const QString &subjectSelect);
// The subject list: " --All--" (value "All") and one option per subject.
QString BuildSubjectSelectHtml(const QList<std::pair<QString, QString>> &subjects);

// What a cell is drawn from, beside the album.
struct CellInput {
    qint32 viewType = 1;
    QString ownerName;
    // The cover of an album that is not locally made (the Graph picture).
    QString graphCover;
    QString resourcePath;
};
QString cellHtml(const StoredAlbum &album, const CellInput &input);

// The message of an empty first page.
QString emptyMessage(qint32 viewType, const QString &currentOwner);

// One page of albums added to the page. cellCount is the number of albums
// already drawn (0 for a first page) and comes back increased.
struct Input {
    qint32 viewType = 1;
    QString resourcePath;
    std::function<QString(const StoredAlbum &)> ownerName;
    std::function<QString(const StoredAlbum &)> graphCover;
    std::function<bool(const QString &albumId)> isFavourite;
    // More albums follow this page.
    bool moreAvailable = false;
};
struct Result {
    AlbumPage::Batch batch;
    QString pageKey; // the Albummodified of the last album drawn
    QList<std::pair<QString, AlbumPage::CellValues>> cellValues;
};
Result compose(const QList<StoredAlbum> &albums, qint32 &cellCount, const Input &input);

} // namespace StoredAlbumPage
