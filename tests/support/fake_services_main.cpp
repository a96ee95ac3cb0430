// The fake web services as a program of their own, for trying the program by
// hand: point the service addresses of a data root's settings.ini at the
// address this prints.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "support/fake_services/FakeServer.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fake-services"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake web services on 127.0.0.1 until killed."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("The port to listen on (default: a free one)."), QStringLiteral("port"),
        QStringLiteral("0"));
    parser.addOption(portOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    QTextStream err(stderr);
    if (!ok || port > 65535) {
        err << "fake-services: --port wants a number from 0 to 65535\n";
        return 2;
    }
    testsupport::FakeServer server {quint16(port)};
    if (!server.isListening()) {
        err << "fake-services: cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }
    QTextStream(stdout) << server.baseUrl() << Qt::endl;
    return app.exec();
}
