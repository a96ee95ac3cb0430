#include "facebook/FacebookProfileStore.h"

#include <QSqlDatabase>
#include <QSqlError>

#include "facebook/FacebookClock.h"
#include "platform/Database.h"

namespace {

// A new friend or page first counts as not accessed for 60 days, so that the
// "not accessed lately" filters show it.
constexpr qint64 NewIdAgeMinutes = 60 * 24 * 60;

platform::DbError toError(const QSqlError &sqlError)
{
    platform::DbError error;
    bool ok = false;
    const int native = sqlError.nativeErrorCode().toInt(&ok);
    error.number = ok && native != 0 ? native : -2147467259;
    error.description = sqlError.text().trimmed();
    if (error.description.isEmpty())
        error.description = QStringLiteral("Unspecified error");
    error.source = QStringLiteral("SQLite");
    return error;
}

// A missing value would be stored as NULL; the columns hold empty text instead.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

FacebookProfileStore::FacebookProfileStore(platform::Database &database)
    : m_database(database),
      m_update(QSqlDatabase::database(database.connectionName(), false)),
      m_insert(QSqlDatabase::database(database.connectionName(), false)),
      m_accessDate(QSqlDatabase::database(database.connectionName(), false))
{
    const struct {
        QSqlQuery *query;
        const char *sql;
    } statements[] = {
        {&m_update,
            "UPDATE tblFacebook SET strFullName = ?, strUserName = ?, ImgURLOnline = ?, ProfileHTML = ?, "
            "BigImgURL = ?, AccountType = ?, IsFriend = ? WHERE strFaceBookID = ?"},
        {&m_insert,
            "INSERT INTO tblFacebook (strFaceBookID, strFullName, strUserName, ImgURLOnline, ProfileHTML, "
            "BigImgURL, AccountType, IsFriend) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"},
        // The id is the table's key: an existing row keeps its date.
        {&m_accessDate, "INSERT OR IGNORE INTO tblAccessDate (strFacebookId, DateAccessed) VALUES (?, ?)"},
    };
    for (const auto &statement : statements) {
        if (!statement.query->prepare(QString::fromLatin1(statement.sql)) && !m_prepareError.isError())
            m_prepareError = toError(statement.query->lastError());
    }
    m_accessMinute = newAccessMinute(QDateTime::currentDateTime());
}

FacebookProfileStore::~FacebookProfileStore()
{
    if (m_inGroup)
        endGroup();
}

bool FacebookProfileStore::isReady(platform::DbError *error) const
{
    if (error)
        *error = m_prepareError;
    return !m_prepareError.isError();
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
    if (m_database.commit())
        return true;
    if (error) {
        *error = toError(QSqlDatabase::database(m_database.connectionName(), false).lastError());
    }
    m_database.rollback();
    return false;
}

qint64 FacebookProfileStore::newAccessMinute(const QDateTime &now)
{
    return localMinutesSince1970(now) - NewIdAgeMinutes;
}

bool FacebookProfileStore::run(QSqlQuery &query, platform::DbError *error)
{
    if (query.exec())
        return true;
    if (error)
        *error = toError(query.lastError());
    return false;
}

bool FacebookProfileStore::store(
    const FacebookProfileRow &row, const QString *protectedToken, platform::DbError *error)
{
    if (!isReady(error))
        return false;
    if (!m_inGroup)
        m_accessMinute = newAccessMinute(QDateTime::currentDateTime());

    const QString id = text(row.strUID);
    const QString name = text(row.strFullName);
    const int isFriend = row.IsFriend ? -1 : 0;

    int at = 0;
    for (const QVariant &value :
        {QVariant(name), QVariant(name), QVariant(text(row.PhotoURLOnline)), QVariant(text(row.Profile)),
            QVariant(text(row.PhotoURL)), QVariant(text(row.AccountType)), QVariant(isFriend), QVariant(id)})
        m_update.bindValue(at++, value);
    if (!run(m_update, error))
        return false;
    if (m_update.numRowsAffected() == 0) {
        at = 0;
        for (const QVariant &value : {QVariant(id), QVariant(name), QVariant(name),
                 QVariant(text(row.PhotoURLOnline)), QVariant(text(row.Profile)),
                 QVariant(text(row.PhotoURL)), QVariant(text(row.AccountType)), QVariant(isFriend)})
            m_insert.bindValue(at++, value);
        if (!run(m_insert, error))
            return false;
    }
    if (protectedToken) {
        if (!m_database.execute(
                QStringLiteral("UPDATE tblFacebook SET strAccessToken = ? WHERE strFaceBookID = ?"),
                {text(*protectedToken), id}, error))
            return false;
    }

    m_accessDate.bindValue(0, id);
    m_accessDate.bindValue(1, m_accessMinute);
    return run(m_accessDate, error);
}
