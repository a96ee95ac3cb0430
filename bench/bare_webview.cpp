// The floor of the start-up benchmark: a bare Qt web view showing a one-line
// page in a window named as the program's main window, started and measured
// by bench/startup_bench.sh exactly as the program is. Whatever the program
// takes beyond this is our own.
#include <QApplication>
#include <QWebEngineView>

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    view.setWindowTitle(QStringLiteral("Ravo Lumora Deru - Vare - Orvanto"));
    view.setHtml(QStringLiteral("<p>One line.</p>"));
    view.resize(800, 600);
    view.show();
    return app.exec();
}
