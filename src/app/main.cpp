// The program: the application object, every part handed its
// implementation, then the start-up; from there on the program runs on
// events until one of its exits ends it.
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "app/CompositionRoot.h"
#include "platform/BrowserEngine.h"
#include "platform/DataRoot.h"
#include "platform/WindowSystem.h"
#include "shell/ShellIcons.h"
#include "shell/modGeneric.h"

int main(int argc, char **argv)
{
    platform::prepareBrowserEngine();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Ravo Lumora Orvanto"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RL_PROGRAM_VERSION));
    // Ties the windows to the desktop entry that ravo-lumora-setup installs.
    QGuiApplication::setDesktopFileName(QLatin1String(platform::DataRoot::DesktopFileName));
    // Until the host window carries it, windows take the program's icon from here.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ShellIcons::applicationIcon())));
    // Every way out ends the program itself; closing a window never does.
    app.setQuitOnLastWindowClosed(false);
    platform::WindowSystem::install();
    installProgramParts();
    Main();
    return app.exec();
}
