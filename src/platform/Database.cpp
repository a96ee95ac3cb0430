/*
 * Opens an existing SQLite file through Qt's SQL module and runs parameterised statements on it,
 * either through Qt's query class or, for bulk writes, straight on the connection's raw SQLite
 * handle. An object keeps just the connection's name and looks the connection up in Qt's registry
 * on each call, so no Qt handle is left over when the destructor removes it. Both routes share one
 * connection, and thus one transaction: begin, run the writes, then commit or roll back. Failures
 * from either route end up as the same error structure. A bulk statement borrows the raw handle,
 * so it must be destroyed before the connection closes.
 */
#include "platform/Database.h"

#include <sqlite3.h>

#include <atomic>
#include <utility>

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace platform {

namespace {

// Numbers the connections so that each gets its own name in Qt's registry ("rl-db-1", then
// "rl-db-2"); adding a second one under a used name would replace the first.
std::atomic<int> g_connectionCounter{0};

// Keeps SQLite's own code when it is a nonzero number, such as 19 for a constraint. An empty,
// non-numeric or zero code becomes the generic number, because 0 would make isError() read a
// failure as success.
DbError toError(const QSqlError &sqlError, const QString &source)
{
    DbError error;
    bool ok = false;
    const int native = sqlError.nativeErrorCode().toInt(&ok);
    error.number = ok && native != 0 ? native : -2147467259; // the generic "unspecified error" number
    error.description = sqlError.text().trimmed();
    if (error.description.isEmpty())
        error.description = QStringLiteral("Unspecified error");
    error.source = source;
    return error;
}

// Callers may pass null when they don't want the reason.
void setError(DbError *target, DbError value)
{
    if (target)
        *target = std::move(value);
}

// True becomes -1, so SQL that compares such a column with 1 finds no match. Other types pass
// through as they are.
QVariant storable(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    return value;
}

// Binds by position, so the order of params must follow the placeholders. On success the error is
// left untouched: a caller that reuses one must go by the return value.
bool prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &params, DbError *error)
{
    // Has to be set before exec(); rows are then read once, front to back, without Qt caching
    // them.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        setError(error, toError(query.lastError(), QStringLiteral("SQLite")));
        return false;
    }
    for (const QVariant &param : params)
        query.addBindValue(storable(param));
    if (!query.exec()) {
        setError(error, toError(query.lastError(), QStringLiteral("SQLite")));
        return false;
    }
    return true;
}

} // namespace

Database::Database(QString path, QString connectionName)
    : m_path(std::move(path)), m_connectionName(std::move(connectionName))
{
}

std::unique_ptr<Database> Database::open(const QString &path, DbError *error)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        // Opening would create an empty file; the program never makes its own database.
        setError(error, DbError{-2147467259,
                                QStringLiteral("Could not find file '%1'.").arg(path),
                                QStringLiteral("Database")});
        return nullptr;
    }

    const QString name = QStringLiteral("rl-db-%1").arg(++g_connectionCounter);
    {
        // The inner scope ends the lives of db and probe; Qt requires that no handle or query
        // still uses a connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A lock held by another connection is waited for up to 5000 ms before the statement fails
        // as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            setError(error, toError(db.lastError(), QStringLiteral("Database")));
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return nullptr;
        }
        // A file that is not a database only shows itself at the first read.
        QSqlQuery probe(db);
        // secure_delete: a deleted row (a signed-out account's token) is
        // overwritten, not left readable in a free page.
        if (!probe.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
            !probe.exec(QStringLiteral("PRAGMA secure_delete=ON")) ||
            !probe.exec(QStringLiteral("PRAGMA synchronous=NORMAL")) ||
            !probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            setError(error, toError(probe.lastError(), QStringLiteral("Database")));
            // The query lets go before the connection is closed, and the handle before the name is
            // removed.
            probe = QSqlQuery();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return nullptr;
        }
    }
    return std::unique_ptr<Database>(new Database(path, name));
}

Database::~Database()
{
    {
        // False means an unopened connection is not opened just to be closed.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool Database::execute(const QString &sql, const QVariantList &params, DbError *error,
                       int *rowsAffected)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!prepareAndRun(query, sql, params, error))
        return false;
    if (rowsAffected)
        *rowsAffected = query.numRowsAffected();
    // SQLite keeps reporting the last inserted key after an UPDATE or DELETE, so the stored key
    // survives those. Inserts made by a BulkStatement don't update it themselves.
    const QVariant id = query.lastInsertId();
    if (id.isValid())
        m_lastInsertId = id.toLongLong();
    return true;
}

// Reads the whole answer into memory, so the result doesn't depend on the connection afterwards. A
// failure and an answer without rows both come back empty; only the error tells them apart.
RecordSet Database::query(const QString &sql, const QVariantList &params, DbError *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!prepareAndRun(query, sql, params, error))
        return {};
    // Taken before the first next(), so the column names are there even when no row follows.
    const QSqlRecord record = query.record();
    QStringList columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    QVector<QVector<QVariant>> rows;
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << query.value(i);
        rows << std::move(row);
    }
    // next() also ends on a step that failed; that answer is not complete.
    if (query.lastError().isValid()) {
        setError(error, toError(query.lastError(), QStringLiteral("SQLite")));
        return {};
    }
    return RecordSet(std::move(columns), std::move(rows));
}

bool Database::beginTransaction()
{
    return QSqlDatabase::database(m_connectionName, false).transaction();
}

// A failed commit is not rolled back here; that is left to the caller.
bool Database::commit(DbError *error)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.commit())
        return true;
    setError(error, toError(db.lastError(), QStringLiteral("SQLite")));
    return false;
}

bool Database::rollback()
{
    return QSqlDatabase::database(m_connectionName, false).rollback();
}

namespace {

// The connection's SQLite handle, or null when its driver is not SQLite's.
sqlite3 *sqliteHandle(const QString &connectionName)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    // The variant holds the pointer itself, so its data is the address of a sqlite3*; the type
    // name is checked before that cast.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// SQLite's message followed by what was being done, and SQLite's code, as
// Qt's driver words the connection's other failures.
// The handle's own message, or the code's when the handle holds none of it
// (a failed bind leaves nothing there once a later bind succeeds).
DbError bulkError(sqlite3 *handle, int code, const char *doing, bool fromCode = false)
{
    QString message = fromCode ? QString::fromUtf8(sqlite3_errstr(code))
        : handle               ? QString::fromUtf8(sqlite3_errmsg(handle))
                               : QString();
    if (!message.isEmpty())
        message += QLatin1Char(' ');
    message += QLatin1String(doing);
    return toError(QSqlError(QString(), message, QSqlError::StatementError, QString::number(code)),
        QStringLiteral("SQLite"));
}

} // namespace

// A constructor can't return a failure, so it is kept for isReady() and run() to report.
Database::BulkStatement::BulkStatement(Database &database, const char *sql)
    : m_handle(sqliteHandle(database.connectionName()))
{
    if (!m_handle) {
        m_prepareError = toError(
            QSqlError(QString(), QStringLiteral("Unable to execute statement"), QSqlError::ConnectionError),
            QStringLiteral("SQLite"));
        return;
    }
    const int code = sqlite3_prepare_v3(m_handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (code != SQLITE_OK)
        m_prepareError = bulkError(m_handle, code, "Unable to execute statement");
}

Database::BulkStatement::~BulkStatement()
{
    sqlite3_finalize(m_statement);
}

// Unlike the other calls, this overwrites the error on success too, clearing an old one.
bool Database::BulkStatement::isReady(DbError *error) const
{
    if (error)
        *error = m_prepareError;
    return !m_prepareError.isError();
}

Database::BulkStatement &Database::BulkStatement::text(int at, const QByteArray &utf8)
{
    if (m_statement) {
        // SQLite would bind NULL for a null pointer, hence the literal.
        keepBindCode(sqlite3_bind_text(
            m_statement, at, utf8.isNull() ? "" : utf8.constData(), int(utf8.size()), SQLITE_STATIC));
    }
    return *this;
}

Database::BulkStatement &Database::BulkStatement::integer(int at, qint64 value)
{
    if (m_statement)
        keepBindCode(sqlite3_bind_int64(m_statement, at, value));
    return *this;
}

// Bindings survive a run: a position not bound again keeps its earlier value, and for text that
// means the earlier buffer must still exist.
bool Database::BulkStatement::run(DbError *error)
{
    if (!isReady(error))
        return false;
    if (m_bindCode != SQLITE_OK) {
        // A failed bind stops the statement from running; the code is cleared so the next run
        // starts afresh.
        setError(error, bulkError(m_handle, std::exchange(m_bindCode, SQLITE_OK), "Unable to bind parameters", true));
        return false;
    }
    int code = sqlite3_step(m_statement);
    if (code == SQLITE_DONE || code == SQLITE_ROW) {
        // Values can't be bound again until the statement is reset. Rows it may return are
        // dropped.
        sqlite3_reset(m_statement);
        return true;
    }
    // A plain SQLITE_ERROR names its cause once the statement is reset.
    if (code == SQLITE_ERROR)
        code = sqlite3_reset(m_statement);
    setError(error, bulkError(m_handle, code, "Unable to fetch row"));
    sqlite3_reset(m_statement);
    return false;
}

int Database::BulkStatement::changes() const
{
    // SQLite counts per connection, so read this before another write runs there.
    return m_handle ? sqlite3_changes(m_handle) : 0;
}

} // namespace platform
