#pragma once

#include <QString>

namespace platform {

// What a failed database step reports: enough for the fatal-error log's
// number, description and source lines.
struct DbError {
    int number = 0;
    QString description;
    QString source;

    bool isError() const { return number != 0; }

    // What a statement on a connection that never opened reports.
    static DbError connectionClosed()
    {
        return DbError {3704, QStringLiteral("Operation is not allowed when the object is closed."),
            QStringLiteral("Database")};
    }
};

} // namespace platform
