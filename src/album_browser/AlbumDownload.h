#pragma once

#include <memory>

#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QHash>
#include <QString>

#include "album_browser/PhotoTable.h"
#include "foundation/ActivityProgress.h"
#include "foundation/clsFBCallback.h"

class ModalHold;
class clsFacebook;
class QWidget;

namespace platform {
class DownloadToFile;
}

// What the album download needs of the album browser control: its state,
// and (as every activity) its busy switches, its progress frame and the hold
// the frame's Cancel releases. The control implements it; tests use a double.
class AlbumDownloadHost : public ActivityProgress {
public:
    virtual ~AlbumDownloadHost() = default;

    // lngViewType, strCurrentOwner and the clicked cell's two arguments.
    virtual qint32 viewType() const = 0;
    virtual QString currentOwner() const = 0;
    virtual QString actionLink() const = 0;
    virtual QString actionId() const = 0;
    // The client whose token and query address the download uses.
    virtual clsFacebook *facebook() = 0;

    // Starts the caption's animation when the caption reads "Downloading...".
    virtual void CheckProgressCaption() = 0;

    // The folder picker, owned by the host window, which is disabled while it
    // is up: the chosen folder with a trailing "/", empty when cancelled.
    virtual QString browseForFolder(const QString &title, const QString &startFolder) = 0;
};

// Saves every photo of one album into a folder the user picks (the album
// actions' " Download Album"). An online album comes from an FQL photo query,
// a stored one (favourite photos, an imported page) from the database or its
// page. Photos come one after another without holding up the GUI thread; the
// progress frame's Cancel is read after each photo.
//
// A photo's file is named by the tail of its address, kept inside the folder;
// a file of that name that this download did not write is never replaced (the
// photo gets a free name, "x-2.jpg"), while a later photo of the same name
// replaces the one written before it. A photo counts only when its bytes
// decode whole as a picture; one that cannot be had is skipped, and the end
// then says "Activity completed, but with errors." — or, when not one photo
// was saved, message 602 instead of any "Done!". The marker "000.sys" is
// made new (a free name beside a user's own file of that name) and only the
// marker this download made is removed.
class AlbumDownload : public QObject {
    Q_OBJECT
public:
    explicit AlbumDownload(AlbumDownloadHost &host, QObject *parent = nullptr);
    ~AlbumDownload() override;

    static inline const QString LargeAlbumQuestion = QStringLiteral(
        "You have selected an Album with a very large number of Photos. The activity may take a substantial "
        "amount of time and resources.\r\n\r\nContinue?");
    static inline const QString FolderTitle = QStringLiteral("Select Location to Download Photos to.");
    static inline const QString MarkerName = QStringLiteral("000.sys");
    // The marker file of the running download (empty when none is open).
    QString markerPath() const { return m_marker.fileName(); }

    // The FQL texts of the two kinds of cell.
    static QString albumQuery(const QString &albumId);
    static QString taggedQuery(const QString &ownerId);

    // arrPhotos.
    QList<PhotoRow> arrPhotos;

    // Starts the download of one album; sPid is not used.
    void DownloadAlbum(const QString &sAid, const QString &sPid = {});
    // The answer of the photo query.
    void XMLLoadAlbumDownload_Response(const QString &Response);

    // Where the save loop stands, for the control and the tests.
    bool isRunning() const { return m_running; }
    QString folder() const { return m_folder; }
    int failures() const { return m_failures; }
    // The files the latest download wrote, in order.
    QStringList writtenFiles() const { return m_written; }

signals:
    // The download has ended, whatever way (also before any photo).
    void finished();

private:
    void DownloadFavOrImportedPhoto(const QString &albumKey);
    bool OpenDownloadMarker(const QString &folder);
    void CloseDownloadMarker(const QString &folder);
    // The question of the size check; false when the user says No.
    bool largeAlbumAccepted();
    void startSaving(bool holdFirst);
    void nextPhoto();
    void photoFinished(bool success);
    void endSaving();
    // An error box in the control's terms, then the clean-up of every exit.
    void stopWithError(const QString &procedure, const PhotoTable::Error &error);
    void end();

    AlbumDownloadHost &m_host;
    FBCallbackHolder XMLLoadAlbumDownload;
    std::unique_ptr<platform::DownloadToFile> m_fetch;
    QFile m_marker;
    QString m_folder;
    QString m_procedure;
    qsizetype m_next = 0;
    int m_failures = 0;
    bool m_running = false;
    bool m_active = false;
    QStringList m_written;
    // Photo file name -> the file this download wrote for it.
    QHash<QString, QString> m_pathOfName;
    QString m_currentName;
    QString m_currentTarget;
};
