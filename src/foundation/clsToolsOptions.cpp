/*
 * Reads and writes the options table through the shared objConnection, one statement per call and
 * with nothing cached. The single-column getters and setters go through two helpers, while the
 * full read runs its own query. Each path checks the connection first, then the database error,
 * and passes either failure to logError with the name of the public method that was called.
 */
#include "foundation/clsToolsOptions.h"

#include "foundation/AppState.h"
#include "foundation/ErrorLog.h"
#include "foundation/modMain.h"
#include "platform/Database.h"

namespace {

const QString kArea = QStringLiteral("clsToolsOptions");

void logError(const QString &procedure, const platform::DbError &error)
{
    LogFatalError(kArea, QString(), procedure, error.number, error.description, error.source);
}

QString readSingleColumn(const QString &column, const QString &procedure)
{
    // The connection is tested before use because the query below dereferences it.
    if (!objConnection) {
        logError(procedure, platform::DbError::connectionClosed());
        return {};
    }
    // The column name is put into the SQL text, since a name cannot be bound as a parameter; pass
    // only fixed names here, as the callers do.
    platform::DbError error;
    const platform::RecordSet rs
        = objConnection->query(QStringLiteral("select %1 from tblOption").arg(column), {}, &error);
    if (error.isError()) {
        logError(procedure, error);
        return {};
    }
    // A table without rows is not an error: it gives empty text and logs nothing.
    if (rs.recordCount() <= 0)
        return {};
    return rs.text(column);
}

void updateSingleColumn(const QString &column, const QString &value, const QString &procedure)
{
    if (!objConnection) {
        logError(procedure, platform::DbError::connectionClosed());
        return;
    }
    // An empty value is stored as empty text, never as a missing value.
    const QString stored = value.isNull() ? QStringLiteral("") : value;
    // The statement has no where clause, so it relies on the table holding a single row; the value
    // itself is bound, so quotes in it need no escaping.
    platform::DbError error;
    if (!objConnection->execute(QStringLiteral("update tblOption set %1 = ?").arg(column), {stored}, &error))
        logError(procedure, error);
}

} // namespace

platform::RecordSet clsToolsOptions::rsToolsOptionsDetails()
{
    const QString procedure = QStringLiteral("rsToolsOptionsDetails");
    if (!objConnection) {
        logError(procedure, platform::DbError::connectionClosed());
        return {};
    }
    platform::DbError error;
    platform::RecordSet rs = objConnection->query(QStringLiteral("select * from tblOption"), {}, &error);
    if (error.isError()) {
        logError(procedure, error);
        return {};
    }
    return rs;
}

QString clsToolsOptions::GetFBSignoutID()
{
    return readSingleColumn(QStringLiteral("strFBSignoutID"), QStringLiteral("GetFBSignoutID"));
}

void clsToolsOptions::subUpdateFBSignoutID(const QString &id)
{
    updateSingleColumn(QStringLiteral("strFBSignoutID"), id, QStringLiteral("subUpdateFBSignoutID"));
}

QString clsToolsOptions::funcGetOrvantoEmail()
{
    return readSingleColumn(QStringLiteral("strOrvantoEmail"), QStringLiteral("funcGetOrvantoEmail"));
}

void clsToolsOptions::subUpdateOrvantoEmail(const QString &email)
{
    updateSingleColumn(
        QStringLiteral("strOrvantoEmail"), trimBlanks(email), QStringLiteral("subUpdateOrvantoEmail"));
}
