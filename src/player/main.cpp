// ravo-lumora-player: plays a show package's show file. It is started on
// the package's player file (or a show file) and reads the show that goes
// with it; it never runs anything it is given.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include "player/PlayerWindow.h"
#include "player/ShowDocument.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ravo-lumora-player"));
    // Every window of the player, its notices too, carries the program's icon.
    QApplication::setWindowIcon(PlayerWindow::programIcon());
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        QMessageBox::information(nullptr, QStringLiteral("Ravo Lumora Player"),
            QStringLiteral("Start the player on a show's player file or show file."));
        return 2;
    }
    const QString given = arguments.at(1);
    std::optional<ShowDocument> show = ShowDocument::load(given);
    if (!show) {
        QMessageBox::information(nullptr, QStringLiteral("Ravo Lumora Player"),
            QStringLiteral("The show could not be read: ") + ShowDocument::showFileFor(given));
        return 1;
    }
    PlayerWindow window(std::move(*show), QFileInfo(given).absolutePath());
    window.showMaximized();
    return QApplication::exec();
}
