// setConnection, declared with the application-wide state it fills in.
#include "foundation/AppState.h"

#include <QCoreApplication>

#include "foundation/ErrorLog.h"
#include "platform/Database.h"

void setConnection()
{
    platform::DbError error;
    std::unique_ptr<platform::Database> database
        = platform::Database::open(strDataPath + QStringLiteral("Data/LumoraHome.db"), &error);
    // Only start-up calls this; a repeated call replaces the connection.
    delete objConnection;
    objConnection = database.release();
    if (!objConnection) {
        LogFatalError(QStringLiteral("Mod Main"), QStringLiteral("modGeneric"),
            QStringLiteral("setConnection"), error.number, error.description, error.source);
        return;
    }
    QCoreApplication::processEvents();
}
