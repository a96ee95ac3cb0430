#pragma once

#include "platform/DbError.h"
#include "platform/RecordSet.h"

#include <memory>

#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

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

    // Groups many writes into one commit; used by bulk stores only. A commit
    // that fails reports why.
    bool beginTransaction();
    bool commit(DbError *error = nullptr);
    bool rollback();

    // A statement prepared once on this connection's own SQLite handle and
    // run many times, for the bulk writes: Qt's binding layer (a QVariant per
    // value) costs more there than SQLite's own work. Values are bound from
    // position 1, text as UTF-8 without a copy (it must outlive run()); a
    // missing text is stored as empty text, never as NULL. Errors read as the
    // connection's other statements report them.
    class BulkStatement {
    public:
        BulkStatement(Database &database, const char *sql);
        ~BulkStatement();
        BulkStatement(const BulkStatement &) = delete;
        BulkStatement &operator=(const BulkStatement &) = delete;

        // False (with the error) when the statement could not be prepared.
        bool isReady(DbError *error = nullptr) const;
        BulkStatement &text(int at, const QByteArray &utf8);
        BulkStatement &integer(int at, qint64 value);
        // Runs the statement with the values bound; false with the error.
        bool run(DbError *error = nullptr);
        // The rows the last run changed.
        int changes() const;

    private:
        sqlite3 *m_handle = nullptr;
        sqlite3_stmt *m_statement = nullptr;
        DbError m_prepareError;
        // The first bind of this run that failed; later ones say nothing new.
        int m_bindCode = 0;
        void keepBindCode(int code)
        {
            if (m_bindCode == 0)
                m_bindCode = code;
        }
    };

    QString path() const { return m_path; }
    QString connectionName() const { return m_connectionName; }

private:
    Database(QString path, QString connectionName);

    QString m_path;
    QString m_connectionName;
    qint64 m_lastInsertId = 0;
};

} // namespace platform
