#pragma once

#include <QObject>
#include <QString>

#include "platform/HttpRequest.h"

namespace platform {
class RecordSet;
}

// A client for a Google account and Google Sites: signs in with OAuth 2.0
// (the out-of-band code flow, in the sign-in window's Google mode), keeps the
// tokens in tblGoogle (protected), and uploads files as attachments of a new
// file-cabinet page of the user's site. Nothing in the program makes one yet.
class clsGoogle : public QObject {
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 30000;

    // Reads the signed-in row and renews its access token.
    clsGoogle();
    ~clsGoogle() override;

    platform::RecordSet GetAuthGoogleUserInfoFromDB();
    // Signs in; true on success. A failed sign-in ends the program.
    bool CreateAccount();
    void InsertGoogleProfile(const QString &id, const QString &name);
    static QString ADO_EncodeUTF8(const QString &text);
    QString AccessToken() const { return m_accessToken; }
    QString UID() const { return m_uid; }
    void UID(const QString &value) { m_uid = value; }
    qint32 TokenExpiresIn() const { return m_expiresIn; }
    QString RefreshToken() const { return m_refreshToken; }
    QString name() const { return m_name; }
    QString GetGoogleSites();
    bool IsAuthoriseUserExist();
    // Makes a dated page and attaches every file of the TabFileList; always an empty text.
    QString UploadFolder(const QString &tabFileList);
    // The new page's id (empty when the service gave none).
    QString CreateFolder(const QString &pageName);

    // Our own: the time limit of the calls (tests shorten it).
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // The bodies the client sends, as they go over the wire.
    static QByteArray folderEntry(const QString &pageName);
    static QByteArray attachmentBody(const QString &pageId, const QString &storedName, const QString &extension,
        const QByteArray &bytes);

signals:
    void StatusChange(const QString &status);

private:
    struct Answer {
        int status = 0;
        QByteArray body;
        bool ok() const { return status >= 200 && status < 300; }
    };

    void ReadAuthFile();
    bool SignIn();
    void ExchangeCode(const QString &authResult);
    bool GetUserInfo();
    static QString UrlDecode(const QString &text);
    bool RefreshAccessToken();
    // False, after telling the user, when a file cannot be read or the site
    // does not take it.
    bool UploadFilesToPage(const QString &pageId, const QString &tabFileList);
    void tellFailure(const QString &text);
    Answer send(const QString &method, const QString &url, const QList<QPair<QByteArray, QByteArray>> &headers,
        const QByteArray &body);
    QString sitesFeed() const;

    platform::HttpRequest m_request;
    QString m_accessToken;
    QString m_uid;
    QString m_name;
    QString m_refreshToken;
    qint32 m_expiresIn = 0;
    QString m_siteName;
    int m_timeoutMs = kTimeoutMs;
};

// The text of the first node an XPath (a constant of the caller) finds in an
// answer of the service; empty unless the status is 2xx and the body is whole
// XML with that root, and when the answer has no such node.
QString firstElementText(int status, const QByteArray &xml, QStringView root, const char *xpath);
