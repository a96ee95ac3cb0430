// Album lists: the album-list query and the album store.
#include "facebook/clsFacebook.h"

#include <QUrl>

#include "foundation/AppState.h"
#include "foundation/WholeAnswer.h"
#include "platform/Database.h"
#include "platform/Settings.h"

namespace {

const QString CheckingToken = QStringLiteral("Please wait- Checking your Token with Facebook...");
const QString FormContentType = QStringLiteral("application/x-www-form-urlencoded");

} // namespace

void clsFacebook::dropWaitingRefresh()
{
    if (!XMLGetAlbum || !XMLGetAlbum->isRunning())
        return;
    const FBOperation waiting = XMLGetAlbum->currentOperation();
    if (waiting != opFriends && waiting != opPages)
        return;
    // Its answer would never be handled: end the refresh now, so that no
    // caller waits for it.
    XMLGetAlbum.reset();
    m_blnUpdateCancelled = true;
    emit AlbumUpdateCancelled();
}

void clsFacebook::GetAlbums(const QString &strOwner)
{
    dropWaitingRefresh();
    emit StatusChange(CheckingToken);
    emit AlbumInfoQueried();

    XMLGetAlbum = clsFBCallback::create();
    connect(XMLGetAlbum.get(), &clsFBCallback::Response, this, &clsFacebook::XMLGetAlbum_Response);
    connect(XMLGetAlbum.get(), &clsFBCallback::Error, this, &clsFacebook::XMLGetAlbum_Error);

    const bool ownerList = strOwner.contains(QLatin1Char(','));
    const int limit = ownerList ? 5000 : 51;
    XMLGetAlbum->CurrentOperation(ownerList ? opOwnerListAlbums : opOwnerAlbums);

    QString fql
        = QStringLiteral("SELECT aid, owner, name, created, cover_pid, object_id, modified, photo_count, "
                         "link,description FROM album ");
    // Only ids go into the query: the signed-in user's for the two connection
    // lists, else owner ids (digits, commas between them).
    bool valid = false;
    if (strOwner == QLatin1String("Friends") || strOwner == QLatin1String("Pages")) {
        valid = isUserId(m_strFBUserID);
        fql += QStringLiteral("WHERE owner in (SELECT target_id FROM connection WHERE source_id=")
            + m_strFBUserID
            + (strOwner == QLatin1String("Friends")
                    ? QStringLiteral(" and is_following=1 and target_type='user') Order by modified desc ")
                    : QStringLiteral(" and is_following=1 and target_type='page') Order by modified desc "))
            + QStringLiteral("LIMIT ") + QString::number(limit);
    } else {
        valid = isOwnerIdList(strOwner);
        fql += QStringLiteral("WHERE owner in (") + strOwner + QStringLiteral(") Order by modified desc ")
            + QStringLiteral("LIMIT ") + QString::number(limit);
    }
    fql += QStringLiteral(" OFFSET ") + QString::number(m_OffSet);

    if (!valid || !blnOnline) {
        emit AlbumUpdateCancelled();
        return;
    }
    XMLGetAlbum->Post(fqlAddress(fql), QString(), QStringLiteral("GET"), FormContentType, QString(), true);
}

void clsFacebook::XMLGetAlbum_Response(
    const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData)
{
    Q_UNUSED(lastAction);
    const auto *answered = qobject_cast<const clsFBCallback *>(sender());
    const int status = answered ? answered->status() : 0;
    switch (eOperation) {
    case opOwnerAlbums:
        // A 2xx answer goes on unchanged; a refusal, like a server error's
        // page (the request object's failure road), goes on as an empty
        // text, and the album browser takes only a whole FQL document for an
        // album page.
        emit AlbumInfoRecieved(WholeAnswer::isSuccess(status) ? Response : QString());
        break;
    case opOwnerListAlbums:
        emit AlbumSearchRecieved(WholeAnswer::isSuccess(status) ? Response : QString());
        break;
    case opFriends:
        friendsAnswer(Response, ExtraData, status);
        break;
    case opPages: {
        // Storing lets events run; a client dropped meanwhile raises nothing more.
        const QPointer<clsFacebook> self(this);
        const bool pagesWhole = LoadPages(Response, status);
        if (!self)
            break;
        m_refreshComplete = m_friendsWhole && pagesWhole && !m_blnUpdateCancelled;
        emit AlbumUpdateCompleted();
        break;
    }
    default:
        break;
    }
}

void clsFacebook::XMLGetAlbum_Error()
{
    emit AlbumUpdateCancelled();
}

bool clsFacebook::InsertAlbum(const QString &AlbumId, const QString &AlbumOwner, double AlbumCreated,
    const QString &AlbumCover, double Albummodified, const QString &AlbumName, const QString &object_id,
    double Photo_cnt, const QString &link, qint32 SubjectID, bool IsImported, platform::DbError *error)
{
    // The cover is always the album's own Graph picture; the token is added
    // where a page is made, so it never lies in the table.
    Q_UNUSED(AlbumCover);
    Q_UNUSED(IsImported);
    if (!objConnection) {
        if (error)
            *error = platform::DbError::connectionClosed();
        return false;
    }
    const platform::RecordSet existing = objConnection->query(
        QStringLiteral("SELECT lngAlbumID FROM tblAlbums WHERE AlbumID = ? ORDER BY lngAlbumID"), {AlbumId},
        error);
    if (!existing.isOpen())
        return false;
    if (!existing.eof()) {
        return objConnection->execute(
            QStringLiteral("UPDATE tblAlbums SET subject_id = ? WHERE lngAlbumID = ?"),
            {SubjectID, existing.integer(QStringLiteral("lngAlbumID"))}, error);
    }
    const QString cover = platform::Settings::value(QStringLiteral("Facebook/GraphBase")) + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(object_id)) + QStringLiteral("/picture?type=small");
    return objConnection->execute(
        QStringLiteral("INSERT INTO tblAlbums (AlbumID, AlbumOwner, AlbumName, AlbumCreated, AlbumCover, "
                       "Albummodified, object_id, AlbumPhoto_Count, AlbumLink, subject_id) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {AlbumId, AlbumOwner, AlbumName, AlbumCreated, cover, Albummodified, object_id, Photo_cnt, link,
            SubjectID},
        error);
}
