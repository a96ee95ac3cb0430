#pragma once

#include <memory>

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include "support/fake_services/FakeRequest.h"
#include "support/fake_services/FakeResponse.h"

namespace testsupport {

class FakeServer;

// The fake Orvanto print service. Under "/v3/OrvantoWebService.asmx":
// the form operations "/BeginPartnerSession", "/GetUserID", "/AddImagesToCart"
// and "/EndSession" (POST, application/x-www-form-urlencoded), and the SOAP 1.2
// upload on the path itself. It checks what the service's own server would
// refuse (Content-Type, Content-Length, the fields and their order, the
// encoding, the envelope, the file against its size) and answers 400 with the
// reason when something is wrong. The cart's AutoLoginURL leads to
// "/cart/autologin" on this server; "/Order-Prints.asp" and
// "/Help/passwordfinder.aspx" stand for the public web site.
//
// Every member may be called from any thread.
class PrintService {
public:
    struct FormCall {
        QString operation; // "BeginPartnerSession", ...
        QByteArray body; // as received
        QStringList fieldNames; // in order
        QList<QPair<QString, QString>> fields; // decoded
        int status = 0; // what was answered
        QString problem; // why the call was refused with 400; empty otherwise
    };

    struct Upload {
        QByteArray body; // the SOAP text as received
        QByteArray host; // the Host header
        QString sessionId;
        QString partnerSourceId;
        QString userId;
        QString fileName;
        QByteArray file; // decoded from FileBinaryArray
        qint64 declaredSize = -1; // FileStreamSize
        QString imageId; // answered; empty when refused
        int status = 0;
        QString problem;
    };

    struct CartCall {
        QString imagesXml; // decoded
        QStringList imageIds; // read from it
        QString autoLoginUrl; // answered; empty when refused
        int status = 0;
    };

    // Accept only this partner's id and password ("" accepts any, the default).
    void setPartner(const QString &partnerId, const QString &password);
    // The accounts GetUserID knows; one account by default (demoEmail/demoPassword).
    void setAccount(const QString &email, const QString &password);
    static QString demoEmail() { return QStringLiteral("ann@example.com"); }
    static QString demoPassword() { return QStringLiteral("prints & more"); }
    // Uploads of files of that name are answered 500 with a SOAP fault.
    void refuseFile(const QString &fileName);
    // The cart answers without an AutoLoginURL.
    void refuseCart(bool refuse);
    // The Status EndSession answers ("Success" by default).
    void setEndStatus(const QString &status);
    // The image ids are this prefix followed by a running number ("IMG-" by default).
    void setImageIdPrefix(const QString &prefix);

    QList<FormCall> formCalls() const;
    QList<FormCall> formCalls(const QString &operation) const;
    QList<Upload> uploads() const;
    QList<CartCall> cartCalls() const;
    QStringList openSessions() const;
    QStringList endedSessions() const;

    // Handlers, called by the routes.
    FakeResponse handleForm(const FakeRequest &request, const QString &operation, const QString &serverBase);
    FakeResponse handleUpload(const FakeRequest &request);
    static FakeResponse handleCartPage(const FakeRequest &request);

private:
    FakeResponse beginSession(FormCall &call);
    FakeResponse getUser(FormCall &call);
    FakeResponse addToCart(FormCall &call, const QString &serverBase);
    FakeResponse endSession(FormCall &call);
    bool sessionIsOpen(const QString &sessionId) const;

    mutable QMutex m_mutex;
    QString m_partnerId;
    QString m_partnerPassword;
    QList<QPair<QString, QString>> m_accounts {{demoEmail(), demoPassword()}};
    QSet<QString> m_refusedFiles;
    bool m_refuseCart = false;
    QString m_endStatus = QStringLiteral("Success");
    QString m_imageIdPrefix = QStringLiteral("IMG-");
    int m_serial = 0;
    QStringList m_openSessions;
    QStringList m_endedSessions;
    QSet<QString> m_issuedImageIds;
    QList<FormCall> m_formCalls;
    QList<Upload> m_uploads;
    QList<CartCall> m_cartCalls;
};

// The fake print service of a fake server.
PrintService &printService(FakeServer &server);
std::shared_ptr<PrintService> printServiceOf(FakeServer &server);

// The service's fixed values as the fake answers them.
inline constexpr char PrintServiceUserId[] = "U-5521";
inline constexpr char PrintServiceMerchantId[] = "M-88";

} // namespace testsupport
