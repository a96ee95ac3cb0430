#pragma once

#include <memory>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace testsupport {

class FakeServer;

// The fake Dropbox (version 1 of its interface, sandbox access): request
// token, the authorisation page, access token, account information, folder
// creation, uploads and the music search. Every call must be signed with
// OAuth 1.0 HMAC-SHA1: the fake recomputes the signature from what it
// received (the path and the parameters decoded and encoded again the RFC's
// way) with its own consumer secret and the token's secret, and refuses
// (401) a wrong signature, an unknown consumer or token, or a nonce and
// timestamp it has seen before.
//
// A request token is approved by fetching the authorisation page with it
// (GET "/1/oauth/authorize?oauth_token=..."), as the user's browser would.
class DropboxService {
public:
    static QString consumerKey() { return QStringLiteral("fakeconsumer123"); }
    static QString consumerSecret() { return QStringLiteral("fakesecret45678"); }
    static QString uid() { return QStringLiteral("4242"); }
    static QString publicAppUrl() { return QStringLiteral("https://dl.dropbox.example/u/4242"); }

    struct StoredFile {
        QByteArray bytes;
        QByteArray contentType;
    };

    // An access token the service knows, as after a finished authorisation:
    // {token, secret}.
    QPair<QString, QString> issueAccessToken();
    // Puts a file into the application folder ("/Music/a.mp3").
    void putFile(const QString &path, const QByteArray &bytes);

    // Uploads answer this status (with a JSON error) instead of storing.
    void setUploadStatus(int status);
    // Uploads are stored and answered 200 without a "path" key.
    void setUploadAnswerWithoutPath(bool without);

    QMap<QString, StoredFile> files() const;
    QStringList folders() const;
    // Why each refused call was refused ("signature", "nonce", ...), in order.
    QStringList refusals() const;
    // The base strings the fake computed for accepted and refused calls.
    QStringList baseStrings() const;
    int approvedCount() const;

    struct State;
    std::shared_ptr<State> state;
};

DropboxService &dropbox(FakeServer &server);

} // namespace testsupport
