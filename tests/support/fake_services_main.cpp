// The fake web services as a program of their own, for trying the program by
// hand: point the service addresses of a data root's settings.ini at the
// address this prints. Its fake Facebook serves the full generated data set
// (or the small one) to whoever signs in, and accepts the token it prints.
//
// What it prints, one item a line: the base address; the Facebook account,
// its token and the print service's account; then one line
// "setting Section/Key=value" for each settings.ini value the fakes check
// (the keys and partner values a data root ships as placeholders); last
// "ready". scripts/demo.sh writes those settings into the demo's data root, so
// the values live here and in the fakes only.
#include <utility>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "support/fake_services/DropboxRoutes.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/PrintServiceRoutes.h"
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
    const QCommandLineOption tokenOption(QStringLiteral("token"),
        QStringLiteral("The Facebook access token to accept (default: the demo token)."),
        QStringLiteral("token"));
    parser.addOption(tokenOption);
    const QCommandLineOption smallOption(QStringLiteral("small"),
        QStringLiteral("Serve the small Facebook data set (3 friends, 2 pages, 10 albums)."));
    parser.addOption(smallOption);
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
    testsupport::FacebookService &facebook = testsupport::facebook(server);
    if (parser.isSet(smallOption))
        facebook.useSmallDataSet();
    if (parser.isSet(tokenOption)) {
        testsupport::FacebookAccount account = facebook.account();
        account.token = parser.value(tokenOption);
        if (account.token.isEmpty()) {
            err << "fake-services: --token wants a text\n";
            return 2;
        }
        facebook.setAccount(account);
    }
    // The print partner the fake accepts; any other is refused as the
    // service's own server would.
    const QString partnerId = QStringLiteral("demo-partner");
    const QString partnerPassword = QStringLiteral("demo-partner-password");
    testsupport::printService(server).setPartner(partnerId, partnerPassword);
    const std::pair<const char *, QString> settings[] {
        {"Dropbox/ConsumerKey", testsupport::DropboxService::consumerKey()},
        {"Dropbox/ConsumerSecret", testsupport::DropboxService::consumerSecret()},
        {"Google/ClientId", QStringLiteral("demo.apps.googleusercontent.com")},
        {"Google/ClientSecret", QStringLiteral("democlientsecret")},
        {"PrintService/PartnerId", partnerId},
        {"PrintService/PartnerPassword", partnerPassword},
        {"PrintService/PartnerSourceId", QStringLiteral("demo-source")},
        {"Shortener/Login", QStringLiteral("demologin")},
        {"Shortener/ApiKey", QStringLiteral("demoapikey")},
    };

    const testsupport::FacebookAccount account = facebook.account();
    QTextStream out(stdout);
    out << server.baseUrl() << Qt::endl;
    out << "Facebook account: " << account.id << ' ' << account.name << Qt::endl;
    out << "Facebook access token: " << account.token << Qt::endl;
    out << "Print service account: " << testsupport::PrintService::demoEmail() << " / "
        << testsupport::PrintService::demoPassword() << Qt::endl;
    for (const auto &[key, value] : settings)
        out << "setting " << key << '=' << value << Qt::endl;
    out << "ready" << Qt::endl;
    return app.exec();
}
