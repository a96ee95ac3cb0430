#include "facebook/FacebookProfileStore.h"

#include "facebook/FacebookClock.h"
#include "platform/Database.h"

namespace {

// A new friend or page first counts as not accessed for 60 days, so that the
// "not accessed lately" filters show it.
constexpr qint64 NewIdAgeMinutes = 60 * 24 * 60;

// A missing value would be stored as NULL; the columns hold empty text instead.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

FacebookProfileStore::FacebookProfileStore(platform::Database &database)
    : m_database(database),
      m_update(database,
          "UPDATE tblFacebook SET strFullName = ?, strUserName = ?, ImgURLOnline = ?, ProfileHTML = ?, "
          "BigImgURL = ?, AccountType = ?, IsFriend = ? WHERE strFaceBookID = ?"),
      m_insert(database,
          "INSERT INTO tblFacebook (strFaceBookID, strFullName, strUserName, ImgURLOnline, ProfileHTML, "
          "BigImgURL, AccountType, IsFriend) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
      // The id is the table's key: an existing row keeps its date.
      m_accessDate(database, "INSERT OR IGNORE INTO tblAccessDate (strFacebookId, DateAccessed) VALUES (?, ?)")
{
    m_accessMinute = newAccessMinute(QDateTime::currentDateTime());
}

FacebookProfileStore::~FacebookProfileStore()
{
    if (m_inGroup)
        endGroup();
}

bool FacebookProfileStore::isReady(platform::DbError *error) const
{
    return m_update.isReady(error) && m_insert.isReady(error) && m_accessDate.isReady(error);
}

void FacebookProfileStore::beginGroup()
{
    if (!m_inGroup)
        m_inGroup = m_database.beginTransaction();
    m_accessMinute = newAccessMinute(QDateTime::currentDateTime());
}

bool FacebookProfileStore::endGroup(platform::DbError *error)
{
    if (!m_inGroup)
        return true;
    m_inGroup = false;
    if (m_database.commit(error))
        return true;
    m_database.rollback();
    return false;
}

qint64 FacebookProfileStore::newAccessMinute(const QDateTime &now)
{
    return localMinutesSince1970(now) - NewIdAgeMinutes;
}

bool FacebookProfileStore::store(
    const FacebookProfileRow &row, const QString *protectedToken, platform::DbError *error)
{
    if (!isReady(error))
        return false;
    if (!m_inGroup)
        m_accessMinute = newAccessMinute(QDateTime::currentDateTime());

    // The database keeps its text as UTF-8: each value is converted once here
    // (a name is bound twice in each statement) rather than at every bind.
    const QString id = text(row.strUID);
    const QByteArray id8 = id.toUtf8();
    const QByteArray name = row.strFullName.toUtf8();
    const QByteArray photoOnline = row.PhotoURLOnline.toUtf8();
    const QByteArray profile = row.Profile.toUtf8();
    const QByteArray photo = row.PhotoURL.toUtf8();
    const QByteArray accountType = row.AccountType.toUtf8();
    const int isFriend = row.IsFriend ? -1 : 0;

    m_update.text(1, name).text(2, name).text(3, photoOnline).text(4, profile).text(5, photo).text(6, accountType)
        .integer(7, isFriend).text(8, id8);
    if (!m_update.run(error))
        return false;
    if (m_update.changes() == 0) {
        m_insert.text(1, id8).text(2, name).text(3, name).text(4, photoOnline).text(5, profile).text(6, photo)
            .text(7, accountType).integer(8, isFriend);
        if (!m_insert.run(error))
            return false;
    }
    if (protectedToken) {
        if (!m_database.execute(
                QStringLiteral("UPDATE tblFacebook SET strAccessToken = ? WHERE strFaceBookID = ?"),
                {text(*protectedToken), id}, error))
            return false;
    }
    return m_accessDate.text(1, id8).integer(2, m_accessMinute).run(error);
}
