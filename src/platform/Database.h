#pragma once

#include "platform/DbError.h"
#include "platform/RecordSet.h"

#include <memory>

#include <QString>
#include <QVariantList>

namespace platform {

// The one connection to the program's SQLite file. It only opens a file that
// exists: the program never creates or reshapes its database. Every outside
// value goes in as a bound parameter ("?" placeholders, in order); a bool is
// stored as -1/0 like the rest of the yes/no columns.
class Database {
public:
    static std::unique_ptr<Database> open(const QString &path, DbError *error = nullptr);
    ~Database();

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool execute(const QString &sql, const QVariantList &params = {}, DbError *error = nullptr,
                 int *rowsAffected = nullptr);
    RecordSet query(const QString &sql, const QVariantList &params = {}, DbError *error = nullptr);
    // The key the database gave the last inserted row.
    qint64 lastInsertId() const { return m_lastInsertId; }

    // Groups many writes into one commit; used by bulk stores only.
    bool beginTransaction();
    bool commit();
    bool rollback();

    QString path() const { return m_path; }
    QString connectionName() const { return m_connectionName; }

private:
    Database(QString path, QString connectionName);

    QString m_path;
    QString m_connectionName;
    qint64 m_lastInsertId = 0;
};

} // namespace platform
