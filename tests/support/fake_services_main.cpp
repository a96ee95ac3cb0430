// The fake web services as a program of their own, for trying the program by
// hand: point the service addresses of a data root's settings.ini at the
// address this prints. Its fake Facebook serves the full generated data set
// (or the small one) to whoever signs in, and accepts the token it prints.
//
// What it prints, one item a line: the base address; the Facebook account,
// its token and the print service's account; then one line
// "setting Section/Key=value" for each settings.ini value the fakes check
// (the keys and partner values a data root ships as placeholders); last
// "ready". With --settings FILE it points that settings.ini at itself before
// saying "ready": every key ending in "Base" gets the base address and every
// printed setting its value. scripts/demo.sh, the end-to-end suite and the
// start-up bench point their data roots so, so the values live here and in
// the fakes only.
#include <span>
#include <utility>

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include "support/fake_services/DropboxRoutes.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/PrintServiceRoutes.h"
#include "support/fake_services/FakeServer.h"

namespace {

using Setting = std::pair<const char *, QString>;

// Rewrites the settings file in place: each line "<key>Base=..." gets `base`,
// and each "Key=..." in the section "[Section]" of a "Section/Key" setting
// gets its value; every other line (comments, other keys, line ends) stays
// as it was. A setting the file lacks is an error, as is a file that cannot
// be read or written; the file is then left untouched.
bool pointSettingsAt(const QString &path, const QString &base, std::span<const Setting> settings, QString &error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
        return false;
    }
    const QByteArray text = in.readAll();
    in.close();

    static const QRegularExpression baseKey(QStringLiteral("^([A-Za-z]*Base)="));
    QList<QByteArray> lines = text.split('\n');
    QSet<QString> found;
    QString section;
    for (QByteArray &line : lines) {
        const bool crlf = line.endsWith('\r');
        const QString content = QString::fromUtf8(crlf ? line.chopped(1) : line);
        if (content.startsWith(QLatin1Char('['))) {
            const QString header = content.trimmed();
            section = header.endsWith(QLatin1Char(']')) ? header.mid(1, header.size() - 2) : QString();
            continue;
        }
        QString replaced;
        if (const QRegularExpressionMatch m = baseKey.match(content); m.hasMatch()) {
            replaced = m.captured(1) + QLatin1Char('=') + base;
        } else {
            for (const auto &[name, value] : settings) {
                const QString full = QString::fromLatin1(name);
                const QString key = full.section(QLatin1Char('/'), 1);
                if (full.section(QLatin1Char('/'), 0, 0) == section && content.startsWith(key + QLatin1Char('='))) {
                    replaced = key + QLatin1Char('=') + value;
                    found.insert(full);
                    break;
                }
            }
        }
        if (!replaced.isNull())
            line = replaced.toUtf8() + (crlf ? "\r" : "");
    }
    QStringList missing;
    for (const auto &[name, value] : settings) {
        if (!found.contains(QString::fromLatin1(name)))
            missing << QString::fromLatin1(name);
    }
    if (!missing.isEmpty()) {
        error = QStringLiteral("%1 has no %2").arg(path, missing.join(QStringLiteral(", ")));
        return false;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(lines.join('\n')) < 0 || !out.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

} // namespace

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
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
        QStringLiteral("Point this settings.ini at the fake services (every key ending in \"Base\" and every "
                       "setting printed) before saying \"ready\"."),
        QStringLiteral("file"));
    parser.addOption(settingsOption);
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
    const Setting settings[] {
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
    if (parser.isSet(settingsOption)) {
        QString error;
        if (!pointSettingsAt(parser.value(settingsOption), server.baseUrl(), settings, error)) {
            err << "fake-services: " << error << '\n';
            return 3;
        }
    }
    out << "ready" << Qt::endl;
    return app.exec();
}
