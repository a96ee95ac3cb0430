#include "facebook/FacebookProfileStore.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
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

// The error as the connection's other statements report it: SQLite's
// message followed by what was being done, and SQLite's code.
platform::DbError toError(sqlite3 *handle, int code, const char *doing)
{
    QString message = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString();
    if (!message.isEmpty())
        message += QLatin1Char(' ');
    message += QLatin1String(doing);
    return toError(QSqlError(QString(), message, QSqlError::StatementError, QString::number(code)));
}

// The connection's SQLite handle, or null when the driver is not SQLite's.
sqlite3 *sqliteHandle(const QString &connectionName)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// A missing value would be stored as NULL; the columns hold empty text instead.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// The database keeps its text as UTF-8: each value is converted once here
// (a name is bound twice in each statement) rather than by SQLite at every
// bind. Bound without a copy: the value outlives the statement's step.
int bindText(sqlite3_stmt *statement, int at, const QByteArray &utf8)
{
    // A missing value is stored as empty text, never as NULL.
    return sqlite3_bind_text(statement, at, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

} // namespace

FacebookProfileStore::FacebookProfileStore(platform::Database &database)
    : m_database(database),
      m_handle(sqliteHandle(database.connectionName()))
{
    const struct {
        sqlite3_stmt **statement;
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
    if (!m_handle) {
        m_prepareError = toError(QSqlError(QString(), QStringLiteral("Unable to execute statement"),
            QSqlError::ConnectionError));
    } else {
        for (const auto &statement : statements) {
            const int code
                = sqlite3_prepare_v3(m_handle, statement.sql, -1, SQLITE_PREPARE_PERSISTENT, statement.statement, nullptr);
            if (code != SQLITE_OK && !m_prepareError.isError())
                m_prepareError = toError(m_handle, code, "Unable to execute statement");
        }
    }
    m_accessMinute = newAccessMinute(QDateTime::currentDateTime());
}

FacebookProfileStore::~FacebookProfileStore()
{
    if (m_inGroup)
        endGroup();
    for (sqlite3_stmt *statement : {m_update, m_insert, m_accessDate})
        sqlite3_finalize(statement);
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

bool FacebookProfileStore::run(sqlite3_stmt *statement, platform::DbError *error)
{
    int code = sqlite3_step(statement);
    if (code == SQLITE_DONE || code == SQLITE_ROW) {
        sqlite3_reset(statement);
        return true;
    }
    // A plain SQLITE_ERROR names its cause once the statement is reset.
    if (code == SQLITE_ERROR)
        code = sqlite3_reset(statement);
    if (error)
        *error = toError(m_handle, code, "Unable to fetch row");
    sqlite3_reset(statement);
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
    const QByteArray id8 = id.toUtf8();
    const QByteArray name = row.strFullName.toUtf8();
    const QByteArray photoOnline = row.PhotoURLOnline.toUtf8();
    const QByteArray profile = row.Profile.toUtf8();
    const QByteArray photo = row.PhotoURL.toUtf8();
    const QByteArray accountType = row.AccountType.toUtf8();
    const int isFriend = row.IsFriend ? -1 : 0;

    int bound = bindText(m_update, 1, name) | bindText(m_update, 2, name) | bindText(m_update, 3, photoOnline)
        | bindText(m_update, 4, profile) | bindText(m_update, 5, photo) | bindText(m_update, 6, accountType)
        | sqlite3_bind_int(m_update, 7, isFriend) | bindText(m_update, 8, id8);
    if (bound != SQLITE_OK) {
        if (error)
            *error = toError(m_handle, sqlite3_errcode(m_handle), "Unable to bind parameters");
        return false;
    }
    if (!run(m_update, error))
        return false;
    if (sqlite3_changes(m_handle) == 0) {
        bound = bindText(m_insert, 1, id8) | bindText(m_insert, 2, name) | bindText(m_insert, 3, name)
            | bindText(m_insert, 4, photoOnline) | bindText(m_insert, 5, profile) | bindText(m_insert, 6, photo)
            | bindText(m_insert, 7, accountType) | sqlite3_bind_int(m_insert, 8, isFriend);
        if (bound != SQLITE_OK) {
            if (error)
                *error = toError(m_handle, sqlite3_errcode(m_handle), "Unable to bind parameters");
            return false;
        }
        if (!run(m_insert, error))
            return false;
    }
    if (protectedToken) {
        if (!m_database.execute(
                QStringLiteral("UPDATE tblFacebook SET strAccessToken = ? WHERE strFaceBookID = ?"),
                {text(*protectedToken), id}, error))
            return false;
    }

    if ((bindText(m_accessDate, 1, id8) | sqlite3_bind_int64(m_accessDate, 2, m_accessMinute)) != SQLITE_OK) {
        if (error)
            *error = toError(m_handle, sqlite3_errcode(m_handle), "Unable to bind parameters");
        return false;
    }
    return run(m_accessDate, error);
}
