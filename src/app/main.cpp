// The composition root: creates the application object and hands control to
// the shell's start-up. Until the shell exists it only opens the data root.
#include <QApplication>
#include <QMessageBox>

#include "platform/DataRoot.h"
#include "platform/Database.h"

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    platform::DbError error;
    auto db = platform::Database::open(platform::DataRoot::databasePath(), &error);
    if (!db) {
        QMessageBox::critical(nullptr, QStringLiteral("Ravo Lumora Orvanto"), error.description);
        return 1;
    }
    return 0;
}
