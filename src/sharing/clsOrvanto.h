#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include "platform/HttpRequest.h"

class OrvantoCancel;

// The client of the Orvanto print service: a partner session, the user found
// by e-mail and password, the photos uploaded one at a time, the cart with
// its automatic-login address, the end of the session. Every request is
// synchronous and blocks the caller until its answer (or its time limit).
class clsOrvanto : public QObject {
    Q_OBJECT

public:
    // How long one form request, and one file's upload, may take at most.
    static constexpr int FormTimeLimitMs = 60000;
    static constexpr int UploadTimeLimitMs = 300000;

    // cancel is the print-order window's flag, read between files; not owned, may be null.
    explicit clsOrvanto(OrvantoCancel *cancel = nullptr, QObject *parent = nullptr);
    ~clsOrvanto() override;

    bool InitiateSession();
    bool GetUserId(QString &EmailID, QString &Password);
    // sFolderName is not used; sFileList is a TAB-separated list of local
    // pictures. A file that cannot be read whole (missing, empty) is left out
    // and the others go on; a refusal by the service stops the upload with
    // its message and returns false, as does a cancel.
    bool UploadFiles(const QString &sFolderName, const QString &sFileList);
    // Of the last upload: the files the service took, and those left out.
    int FilesUploaded() const { return m_filesUploaded; }
    int FilesLeftOut() const { return m_filesLeftOut; }
    // The cart page's address with automatic login; empty when there is none.
    QString AddImagesToCart();
    bool TerminateSession();

    // One limit for every request (tests shorten it).
    void setTimeLimit(int milliseconds);

    // What the cart request carries as its image list.
    QString imagesXml() const;
    // The upload's SOAP text for one file, as sent.
    QByteArray uploadEnvelope(const QByteArray &fileBytes, const QString &fileName) const;
    // The namespace of the service's elements: the https address of its host and "/v3/".
    static QString serviceNamespace();
    // A form body: each name and value encoded as an HTML form does, joined by "&".
    static QByteArray formBody(const QList<QPair<QString, QString>> &fields);

signals:
    void UploadFileCount(qint16 Count);
    void StatusChange(const QString &Status);

private:
    // The answer of one form operation, parsed into objXmlDoc; false unless it came whole with status 200.
    bool postForm(const QString &operation, const QList<QPair<QString, QString>> &fields);
    // Parses a whole answer (with that root, any when empty) into objXmlDoc.
    bool parseAnswer(QStringView root);
    bool hasElement(const char *name) const;
    std::optional<QString> firstText(const char *name) const;
    // A whole file; nothing for a file that cannot be read or is empty.
    static std::optional<QByteArray> ReadFileBytes(const QString &path);
    static QString BytesToBase64(const QByteArray &bytes);
    void uploadFailed();

    platform::HttpRequest objXmlHttp;
    pugi::xml_document objXmlDoc;
    QString strSessionID;
    QString strUserID;
    QString strMerchantID;
    QStringList arrImageIDs {QString()};
    OrvantoCancel *m_cancel = nullptr;
    int m_formTimeLimit = FormTimeLimitMs;
    int m_uploadTimeLimit = UploadTimeLimitMs;
    int m_filesUploaded = 0;
    int m_filesLeftOut = 0;
};

// The reading of a print-service answer, apart from the request that fetched
// it. ParseOrvantoAnswer is false unless the status is 2xx and the text is
// whole XML with that root (any root when `root` is empty);
// OrvantoAnswerText is the text of the first element `name` anywhere in the
// answer, nothing when there is no such element.
bool ParseOrvantoAnswer(pugi::xml_document &answer, int status, const QString &text, QStringView root);
std::optional<QString> OrvantoAnswerText(const pugi::xml_document &answer, const char *name);
