#pragma once

#include <QDateTime>
#include <QString>

#include "platform/Database.h"
#include "platform/DbError.h"

// One tblFacebook row as the client writes it.
struct FacebookProfileRow {
    QString strUID;
    QString strFullName;
    QString Profile;
    QString PhotoURL;
    QString PhotoURLOnline;
    QString AccountType;
    bool IsFriend = false;
};

// Writes friend, page and account rows: the tblFacebook row found by its id
// (added when missing) and, for an id seen for the first time, its
// tblAccessDate row. A refresh stores thousands of rows, so the statements are
// prepared once and rows are grouped into transactions between the caller's
// pauses; every value is a bound parameter. The three statements are the
// database's bulk statements (platform::Database::BulkStatement).
class FacebookProfileStore {
public:
    explicit FacebookProfileStore(platform::Database &database);
    ~FacebookProfileStore();

    FacebookProfileStore(const FacebookProfileStore &) = delete;
    FacebookProfileStore &operator=(const FacebookProfileStore &) = delete;

    // False (with the error) when a statement could not be prepared.
    bool isReady(platform::DbError *error = nullptr) const;

    // Starts a group of writes, unless someone else's transaction is open.
    void beginGroup();
    // Commits the group begun by beginGroup(); false (with the error) when the commit failed.
    bool endGroup(platform::DbError *error = nullptr);

    // Upserts the row; a new id also gets its access row, dated 60 days back
    // from now. strAccessToken is written only when protectedToken is given.
    bool store(const FacebookProfileRow &row, const QString *protectedToken, platform::DbError *error);

    // The access minute a new id gets when stored at `now` (local time):
    // whole minutes from 1970-01-01 00:00 to 60 days before `now`.
    static qint64 newAccessMinute(const QDateTime &now);

private:
    platform::Database &m_database;
    platform::Database::BulkStatement m_update;
    platform::Database::BulkStatement m_insert;
    platform::Database::BulkStatement m_accessDate;
    bool m_inGroup = false;
    qint64 m_accessMinute = 0;
};
