#include "album_browser/AlbumDownload.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalHold.h"
#include "foundation/SafeFileName.h"
#include "foundation/ShellHelpers.h"
#include "foundation/WholeAnswer.h"
#include "foundation/modMain.h"
#include "foundation/modMessages.h"
#include "platform/Database.h"
#include "platform/DownloadToFile.h"
#include "platform/Shell.h"

namespace {

const QString ProcedureStored = QStringLiteral("DownloadFavOrImportedPhoto");
const QString ProcedureOnline = QStringLiteral("XMLLoadAlbumDownload_Response");

void closeBusy()
{
    FoundationWindows::instance().closeBusyWindow();
}

} // namespace

AlbumDownload::AlbumDownload(AlbumDownloadHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
}

AlbumDownload::~AlbumDownload()
{
    if (m_fetch)
        m_fetch->abort();
    if (m_marker.isOpen())
        CloseDownloadMarker(m_folder);
}

QString AlbumDownload::albumQuery(const QString &albumId)
{
    return QStringLiteral("SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE aid='")
        + albumId + QStringLiteral("' LIMIT 5000");
}

QString AlbumDownload::taggedQuery(const QString &ownerId)
{
    return QStringLiteral("SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE pid "
                          "in(SELECT pid FROM photo_tag WHERE subject=")
        + ownerId + QStringLiteral(") order by created desc  LIMIT 5000");
}

void AlbumDownload::DownloadAlbum(const QString &sAid, const QString &sPid)
{
    Q_UNUSED(sPid);
    if (m_active)
        return;
    m_active = true;
    arrPhotos.clear();
    m_written.clear();
    m_failures = 0;
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        closeBusy();
        m_host.EnableDisableControls(true);
        end();
        return;
    }
    FoundationWindows::instance().showBusyWindow(QStringLiteral("Busy"));
    if (m_host.viewType() != 0 && m_host.viewType() != 1) {
        DownloadFavOrImportedPhoto(sAid);
        return;
    }

    clsFacebook *client = m_host.facebook();
    // The ids go into the query's text: only ids of the expected form are sent.
    const bool tagged = m_host.actionLink() == m_host.actionId();
    const QString owner = m_host.currentOwner();
    const bool valid = client && (tagged ? clsFacebook::isUserId(owner) : clsFacebook::isAlbumId(sAid));
    if (!valid) {
        XMLLoadAlbumDownload_Response(QString());
        return;
    }
    // The signed-in account's token; without such a row the one read before stays.
    client->GetAuthFBUserInfoFromDB();
    const QString fql = tagged ? taggedQuery(owner) : albumQuery(sAid);

    XMLLoadAlbumDownload = clsFBCallback::create();
    clsFBCallback *request = XMLLoadAlbumDownload.get();
    connect(request, &clsFBCallback::Response, this,
        [this, request](const QString &response, const QString &, FBOperation, const QString &) {
            // Only a whole 2xx answer can list photos; a refusal is an answer without them.
            const bool whole = WholeAnswer::isWholeXml(request->status(), response, u"fql_query_response");
            XMLLoadAlbumDownload_Response(whole ? response : QString());
        });
    connect(XMLLoadAlbumDownload.get(), &clsFBCallback::Error, this, [this] {
        // The request object has closed the busy window and shown the notice.
        m_host.EnableDisable(true);
        end();
    });
    XMLLoadAlbumDownload->CurrentOperation(opAlbumPhotos);
    XMLLoadAlbumDownload->Post(client->fqlAddress(fql), QString(), QStringLiteral("get"), QString(), QString(), true);
}

void AlbumDownload::XMLLoadAlbumDownload_Response(const QString &Response)
{
    // An answer counts only when it parses whole; Facebook's error answer,
    // a cut-off or garbled one and an empty one have no photos.
    if (PhotoTable::CountPhotos(Response) <= 0) {
        closeBusy();
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(602, 64, title, QString());
        blnAlbumLoadDone = true;
        m_host.EnableDisable(true);
        end();
        return;
    }
    m_procedure = ProcedureOnline;
    arrPhotos = PhotoTable::DownloadPhotoXML(Response);
    closeBusy();
    if (!largeAlbumAccepted()) {
        m_host.EnableDisable(true);
        m_host.DisableTimer();
        end();
        return;
    }
    m_folder = m_host.browseForFolder(FolderTitle, GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY));
    if (m_folder.isEmpty()) {
        closeBusy();
        m_host.EnableDisable(true);
        end();
        return;
    }
    startSaving(true);
}

void AlbumDownload::DownloadFavOrImportedPhoto(const QString &albumKey)
{
    m_procedure = ProcedureStored;
    if (!objConnection) {
        stopWithError(m_procedure, {3704, QStringLiteral("Operation is not allowed when the object is closed.")});
        return;
    }
    platform::DbError dbError;
    const platform::RecordSet album = objConnection->query(
        QStringLiteral("SELECT IsImported, AlbumPhoto_Count FROM tblAlbums WHERE lngAlbumID = ?"), {albumKey},
        &dbError);
    if (dbError.isError()) {
        stopWithError(m_procedure, {dbError.number, dbError.description});
        return;
    }
    if (album.eof()) {
        stopWithError(m_procedure,
            {3021,
                QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested "
                               "operation requires a current record.")});
        return;
    }
    PhotoTable::Error error;
    if (album.boolean(QStringLiteral("IsImported"))) {
        const QString page = FileToString(strDataPath + QStringLiteral("Data/") + albumKey + QStringLiteral(".html"));
        qint32 first = 0;
        PhotoTable::ReadImportedWebAlbum(
            arrPhotos, page, qint32(album.integer(QStringLiteral("AlbumPhoto_Count"))), true, first, &error);
    } else {
        arrPhotos = PhotoTable::FillDownloadArrFavPhoto(albumKey, &error);
    }
    if (error.isError()) {
        stopWithError(m_procedure, error);
        return;
    }
    closeBusy();
    m_folder = m_host.browseForFolder(FolderTitle, GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY));
    if (m_folder.isEmpty()) {
        closeBusy();
        m_host.EnableDisable(true);
        end();
        return;
    }
    if (!largeAlbumAccepted()) {
        m_host.EnableDisable(true);
        m_host.DisableTimer();
        end();
        return;
    }
    startSaving(false);
}

bool AlbumDownload::largeAlbumAccepted()
{
    if (arrPhotos.size() - 1 <= 250)
        return true;
    QString title = strAppTitle;
    return FoundationWindows::instance().funcMessageDisplay(999, 4 + 32, title, LargeAlbumQuestion) == IDYES;
}

void AlbumDownload::startSaving(bool holdFirst)
{
    const auto captions = [this] {
        m_host.activityHold().take();
        m_host.setProgressCaption(QStringLiteral("Downloading..."));
        m_host.setProgressTitle(QStringLiteral("Progress"));
    };
    if (holdFirst)
        captions();
    m_host.setProgressRange(0, 100);
    m_host.setProgressValue(0);
    m_host.showProgressFrame(true);
    if (!holdFirst)
        captions();
    m_host.setProgressRange(0, qint32(arrPhotos.size() - 1));
    m_host.CheckProgressCaption();

    if (!OpenDownloadMarker(m_folder)) {
        stopWithError(m_procedure, {75, QStringLiteral("Path/File access error")});
        return;
    }
    m_running = true;
    m_next = 0;
    m_failures = 0;
    m_pathOfName.clear();
    if (!m_fetch) {
        m_fetch = std::make_unique<platform::DownloadToFile>();
        // Photos come whole or not at all; forcing each to the disk would
        // cost more than fetching it.
        m_fetch->setSyncToDisk(false);
        // A 200 whose body is an error page or half a JPEG is no photo: it
        // is turned away from memory and never written.
        m_fetch->setBodyCheck([](const QByteArray &body) { return WholeAnswer::isWholePicture(body); });
        connect(m_fetch.get(), &platform::DownloadToFile::finished, this,
            [this](bool success, const QString &) { photoFinished(success); });
    }
    nextPhoto();
}

void AlbumDownload::nextPhoto()
{
    if (m_next >= arrPhotos.size()) {
        endSaving();
        return;
    }
    const QString url = arrPhotos.at(m_next).at(0);
    if (url.isEmpty()) {
        // The empty photo of an album without photos: nothing to fetch.
        m_currentTarget.clear();
        QTimer::singleShot(0, this, [this] { photoFinished(true); });
        return;
    }
    const QString name = SafeUrlFileName(url, int(m_next + 1));
    // Each photo lands under a free name first; a file that was there before
    // is never replaced. Only once it has proved a whole picture does a
    // later photo of the same name take the place of the one this download
    // wrote.
    m_currentName = name;
    m_currentTarget = FreeFilePath(m_folder, name);
    m_fetch->start(url, m_currentTarget);
    // The next photos' transfers and their whole-picture checks overlap the
    // hand-over and the writing of this one; each is written only in its own
    // turn.
    for (qsizetype ahead = m_next + 1;
         ahead < arrPhotos.size() && ahead <= m_next + platform::DownloadToFile::MaxAhead; ++ahead) {
        if (!arrPhotos.at(ahead).at(0).isEmpty())
            m_fetch->prefetch(arrPhotos.at(ahead).at(0));
    }
}

void AlbumDownload::photoFinished(bool success)
{
    if (!m_running)
        return;
    if (!m_currentTarget.isEmpty()) {
        // The fetch wrote the file only once its bytes proved a whole picture.
        if (success) {
            QString path = m_currentTarget;
            const QString earlier = m_pathOfName.value(m_currentName);
            // One rename over the earlier namesake: should it fail, both files
            // stay where they are and both stay listed as written.
            if (!earlier.isEmpty() && platform::Shell::replaceFile(m_currentTarget, earlier))
                path = earlier;
            if (!m_written.contains(path))
                m_written << path;
            m_pathOfName.insert(m_currentName, path);
        } else {
            ++m_failures;
        }
    }
    if (m_host.takeCancelRequest()) {
        m_host.setProgressValue(0);
        endSaving();
        return;
    }
    ++m_next;
    m_host.setProgressValue(qint32(m_next));
    QTimer::singleShot(0, this, [this] { nextPhoto(); });
}

void AlbumDownload::endSaving()
{
    m_running = false;
    // A photo fetched ahead of a Cancel is let go unwritten.
    if (m_fetch)
        m_fetch->abort();
    m_host.EnableDisable(true);
    m_host.DisableTimer();
    m_host.showProgressFrame(false);
    ModalHold &hold = m_host.activityHold();
    hold.release();
    hold.take();
    CloseDownloadMarker(m_folder);
    if (m_failures > 0 && m_written.isEmpty()) {
        // Not one photo saved: no "Done!" for a download that made nothing.
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(602, 64, title, QString());
    } else if (QFileInfo(m_folder).isDir() && m_failures == 0) {
        FoundationWindows::instance().showDoneNotice();
    } else {
        FoundationWindows::instance().showCompletionNotice(1);
    }
    hold.release();
    end();
}

bool AlbumDownload::OpenDownloadMarker(const QString &folder)
{
    // The marker is ours alone: a file of its name that the user keeps there
    // is left as it is, and the marker takes a free name beside it ("000-2.sys").
    // NewOnly makes the file or fails, so nothing there is ever truncated.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_marker.setFileName(FreeFilePath(folder, MarkerName));
        if (m_marker.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!QFileInfo(folder).isDir())
            break;
    }
    m_marker.setFileName(QString());
    return false;
}

void AlbumDownload::CloseDownloadMarker(const QString &folder)
{
    Q_UNUSED(folder);
    // Only the file this download made goes.
    const QString path = m_marker.fileName();
    m_marker.close();
    if (!path.isEmpty())
        ShellDeleteFile(path, false);
    m_marker.setFileName(QString());
}

void AlbumDownload::stopWithError(const QString &procedure, const PhotoTable::Error &error)
{
    m_running = false;
    if (m_fetch)
        m_fetch->abort();
    QString title;
    FoundationWindows::instance().funcMessageDisplay(999, 0, title,
        QStringLiteral("Error %1 (%2) in procedure %3 of User Control ctlFriendAlbum")
            .arg(error.number)
            .arg(error.description, procedure));
    closeBusy();
    m_host.showProgressFrame(false);
    m_host.DisableTimer();
    m_host.activityHold().release();
    if (m_marker.isOpen())
        CloseDownloadMarker(m_folder);
    m_host.EnableDisable(true);
    end();
}

void AlbumDownload::end()
{
    m_running = false;
    m_active = false;
    emit finished();
}
