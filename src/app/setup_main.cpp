// Installs the data root for the current user: folders, the Resources copy,
// settings.ini and a fresh database when none exists yet; then the desktop
// entry and icon that put the program in the desktop's menu.
#include <cstdio>

#include <QByteArray>
#include <QGuiApplication>

#include "platform/DataRoot.h"
#include "shell/ShellIcons.h"

int main(int argc, char **argv)
{
    // The icon is drawn, never shown: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString source = args.size() > 1 ? args.at(1) : platform::DataRoot::defaultResourcesSource();
    const auto result = platform::DataRoot::install(source);
    if (!result.ok) {
        std::fprintf(stderr, "ravo-lumora-setup: %s\n", qPrintable(result.error));
        return 1;
    }
    std::printf("Data root: %s%s\n", qPrintable(platform::DataRoot::path()),
        result.databaseCreated ? " (new database)" : "");

    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/ravo-lumora");
    const auto entry = platform::DataRoot::installDesktopEntry(program, ShellIcons::applicationIcon());
    if (!entry.ok) {
        std::fprintf(stderr, "ravo-lumora-setup: %s\n", qPrintable(entry.error));
        return 1;
    }
    std::printf("Desktop entry: %s\n", qPrintable(platform::DataRoot::desktopEntryPath()));
    return 0;
}
