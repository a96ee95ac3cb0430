// Installs the data root for the current user: folders, the Resources copy,
// settings.ini and a fresh database when none exists yet.
#include <cstdio>

#include <QCoreApplication>

#include "platform/DataRoot.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString source = args.size() > 1 ? args.at(1) : platform::DataRoot::defaultResourcesSource();
    const auto result = platform::DataRoot::install(source);
    if (!result.ok) {
        std::fprintf(stderr, "ravo-lumora-setup: %s\n", qPrintable(result.error));
        return 1;
    }
    std::printf("Data root: %s%s\n", qPrintable(platform::DataRoot::path()),
        result.databaseCreated ? " (new database)" : "");
    return 0;
}
