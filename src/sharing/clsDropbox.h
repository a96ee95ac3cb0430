#pragma once

#include <QString>

#include "album_browser/UploadService.h"
#include "platform/HttpRequest.h"
#include "sharing/AuthorizationAnswer.h"
#include "sharing/OAuthSignature.h"

namespace platform {
class RecordSet;
}

// The Dropbox client: version 1 of the service's interface with sandbox
// access, so everything it writes lies in the application's own folder. It
// authorises once (OAuth 1.0, approved by the user in the web browser between
// the two authorisation prompts), keeps the access token in tblDropBox with
// its secret protected, signs every call with HMAC-SHA1, and hands back public
// links built on the account's "public_app_url".
//
// Every call is a synchronous request with a time limit. A failed call gives
// its caller something to check: not authorised, or an empty link.
class clsDropbox : public UploadService, public AuthorizationAnswer {
    Q_OBJECT

public:
    static constexpr int kApiTimeoutMs = 30000;
    // A show folder's files can be large; a stalled upload still ends.
    static constexpr int kUploadTimeoutMs = 600000;

    // Loads the stored tokens and checks the account (one account request,
    // also when nothing is stored).
    clsDropbox();
    ~clsDropbox() override;

    QString ShareFormat() const override { return m_shareFormat; }
    void ShareFormat(const QString &value) override { m_shareFormat = value; }
    qint32 CreateAccount() override;
    platform::RecordSet GetAuthUserInfo();
    platform::RecordSet GetAuthDBUserInfoFromDB();
    QString UploadFile(const QString &path) override;
    QString UploadFolder(const QString &tabFileList) override;
    void CreateFolder(const QString &folderName);
    bool IsAuthoriseUserExist() override;
    // The account check: true when the account answer carries a public application URL.
    bool IsAppUser();
    QString FileExistOnDB(const QString &path) override;
    static QString SetBytes(double byteCount);
    bool OK() const override { return m_ok; }
    void OK(bool value) override { m_ok = value; }

    // Our own: the time limits of this client's calls, and those new clients
    // start with (tests shorten them; 0, 0 goes back to the built-in ones).
    void setTimeouts(int apiMs, int uploadMs);
    static void setDefaultTimeouts(int apiMs, int uploadMs);
    // The base of the links, as the last account answer gave it.
    QString publicAppUrl() const { return m_publicAppUrl; }

private:
    struct Answer {
        int status = 0;
        QByteArray body;
        bool ok() const { return status == 200; }
    };
    struct UploadError {
        qint32 number = 0;
        QString description;
    };

    bool RequestAuthorization(QString &requestToken, QString &requestSecret);
    bool GetAccessToken(const QString &requestToken, const QString &requestSecret);
    QString MakeNonce() const;
    QString UploadFilesToFolder(const QString &folderName, const QString &tabFileList);
    bool SaveTokens(const QString &token, const QString &uid, const QString &tokenSecret);
    QString UploadDefaultMusic();

    Answer call(const QString &method, const QString &base, const QString &encodedPath,
        const OAuthSignature::Parameters &own, bool withToken, const QString &token, const QString &tokenSecret,
        const QByteArray &body, const QByteArray &contentType, int timeoutMs);
    // Sends one file; true with the path the service stored it under, as its
    // whole answer says, or false with the error to tell.
    bool putFile(const QString &localPath, const QString &encodedTarget, QString &storedPath, UploadError &error);
    // Creates the folder; true also when it exists already.
    bool makeFolder(const QString &folderName, UploadError *error);
    void showUploadError(const UploadError &error) const;
    // The account request for the tokens in hand: sets the public
    // application URL and the account-check result.
    bool checkAccount();
    // The sign-in ended without an account: the Internet notice while
    // offline, else "Authorization failed.".
    void tellSignInFailed() const;
    void restorePointer();

    platform::HttpRequest m_request;
    QString m_accessToken;
    QString m_uid;
    QString m_tokenSecret;
    QString m_publicAppUrl;
    bool m_accountOk = false;
    bool m_ok = false;
    QString m_shareFormat;
    int m_apiTimeoutMs;
    int m_uploadTimeoutMs;
    bool m_busyPointer = false;
};
