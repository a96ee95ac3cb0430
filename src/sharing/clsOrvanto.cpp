/*
 * Sends photos to a print service and puts them in the user's cart. The calls build on each other:
 * InitiateSession gets strSessionID, GetUserId needs it and gets the user and merchant ids,
 * UploadFiles gathers one image id for each accepted file in arrImageIDs, and AddImagesToCart
 * sends those ids and returns a login address. TerminateSession closes the session. All of them
 * share objXmlHttp and objXmlDoc, so each answer replaces the one before and its values are copied
 * out before the next call.
 */
#include "sharing/clsOrvanto.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/WholeAnswer.h"
#include "foundation/Escape.h"
#include "foundation/modMain.h"
#include "platform/Settings.h"
#include "sharing/OrvantoCancel.h"

namespace {

// Form calls add "/" and the operation's name to this path; the SOAP upload posts to the path
// itself.
const QString ServicePath = QStringLiteral("/v3/OrvantoWebService.asmx");
constexpr qint16 MsgCannotReachPrintService = 603;
constexpr qint16 InformationIcon = 64;

QString setting(const char *name)
{
    return platform::Settings::value(QStringLiteral("PrintService/") + QLatin1String(name));
}

// application/x-www-form-urlencoded as browsers write it: UTF-8 bytes, letters,
// digits and "*-._" as they are, the blank as "+", every other byte escaped.
QByteArray formEncode(const QString &text)
{
    QByteArray encoded;
    for (const char c : text.toUtf8()) {
        // char may be signed, and a negative value shifted below would index outside the 16 hex
        // digits. The byte C3 gives 12 and 3, so it is written "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
            || byte == '*' || byte == '-' || byte == '.' || byte == '_') {
            encoded += c;
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            static const char hex[] = "0123456789ABCDEF";
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

// The uploads run on the calling thread, so this is what lets windows repaint and a click on
// cancel arrive. Other handlers may run inside the call.
void pumpEvents(int times = 1)
{
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// cancel may be null; UploadFiles then does not look for a cancel request.
clsOrvanto::clsOrvanto(OrvantoCancel *cancel, QObject *parent) : QObject(parent), m_cancel(cancel) { }

clsOrvanto::~clsOrvanto()
{
    objXmlHttp.abort();
}

void clsOrvanto::setTimeLimit(int milliseconds)
{
    m_formTimeLimit = milliseconds;
    m_uploadTimeLimit = milliseconds;
}

QByteArray clsOrvanto::formBody(const QList<QPair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        // The first pair leaves at least a "=" in the body, so each later pair gets its "&". A="1
        // 2" and B="x&y" give "A=1+2&B=x%26y".
        if (!body.isEmpty())
            body += '&';
        body += formEncode(name) + '=' + formEncode(value);
    }
    return body;
}

QString clsOrvanto::serviceNamespace()
{
    // A namespace is a name: it keeps the host and drops any port the address has.
    return QStringLiteral("https://") + QUrl(setting("ServiceBase")).host() + QStringLiteral("/v3/");
}

bool ParseOrvantoAnswer(pugi::xml_document &answer, int status, const QString &text, QStringView root)
{
    // Emptied before anything can fail, so that after a bad answer the lookups find nothing
    // instead of values from the previous call.
    answer.reset();
    // Half an answer, a refusal or a page of HTML is no answer.
    const WholeAnswer::XmlAnswer read = WholeAnswer::readXml(status, text, root);
    if (!read.whole)
        return false;
    answer = std::move(*read.document);
    return true;
}

// Looks for the name at any depth and takes the first match. An element that is there but empty
// gives an empty string; only a missing one, or a name that makes no valid XPath, gives nullopt.
std::optional<QString> OrvantoAnswerText(const pugi::xml_document &answer, const char *name)
{
    pugi::xml_node node;
    try {
        node = answer.select_node((QByteArray("//") + name).constData()).node();
    } catch (const pugi::xpath_exception &) {
        return std::nullopt;
    }
    if (node.empty())
        return std::nullopt;
    return QString::fromUtf8(node.text().get());
}

bool clsOrvanto::parseAnswer(QStringView root)
{
    return ParseOrvantoAnswer(objXmlDoc, objXmlHttp.status(), objXmlHttp.responseText(), root);
}

bool clsOrvanto::hasElement(const char *name) const
{
    return OrvantoAnswerText(objXmlDoc, name).has_value();
}

std::optional<QString> clsOrvanto::firstText(const char *name) const
{
    return OrvantoAnswerText(objXmlDoc, name);
}

// Posts one operation and leaves its answer in objXmlDoc for hasElement and firstText. False
// covers a failed send, a status other than 200 and an answer that is not whole.
bool clsOrvanto::postForm(const QString &operation, const QList<QPair<QString, QString>> &fields)
{
    const QByteArray body = formBody(fields);
    objXmlHttp.open(QStringLiteral("POST"), setting("ServiceBase") + ServicePath + QLatin1Char('/') + operation,
        false);
    objXmlHttp.setTimeout(m_formTimeLimit);
    objXmlHttp.setRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    // Counts the bytes of the encoded body, not the characters of the fields.
    objXmlHttp.setRequestHeader("Content-Length", QByteArray::number(body.size()));
    if (!objXmlHttp.send(body))
        return false;
    // No root name is passed, so each caller checks for its own operation's element.
    return objXmlHttp.status() == 200 && parseAnswer({});
}

bool clsOrvanto::InitiateSession()
{
    emit StatusChange(QStringLiteral("Connecting to Orvanto..."));
    if (!postForm(QStringLiteral("BeginPartnerSession"),
            {{QStringLiteral("PartnerID"), setting("PartnerId")},
                {QStringLiteral("Password"), setting("PartnerPassword")}}))
        return false;
    const std::optional<QString> session = firstText("SessionID");
    // The answer must name the operation as well as carry the id. strSessionID is set only then,
    // so a failed call leaves an earlier session id as it was.
    if (!hasElement("BeginPartnerSession") || !session)
        return false;
    strSessionID = *session;
    return true;
}

// Needs the session id from InitiateSession. Both arguments are only read, though they are passed
// by reference.
bool clsOrvanto::GetUserId(QString &EmailID, QString &Password)
{
    emit StatusChange(QStringLiteral("Authenticating the user..."));
    if (!postForm(QStringLiteral("GetUserID"),
            {{QStringLiteral("SessionID"), strSessionID}, {QStringLiteral("EmailAddress"), EmailID},
                {QStringLiteral("Password"), Password}}))
        return false;
    const std::optional<QString> user = firstText("UserID");
    const std::optional<QString> merchant = firstText("MerchantID");
    // The two ids are taken together or not at all, so a user is not paired with the merchant of
    // another answer.
    if (!hasElement("GetUserID") || !user || !merchant)
        return false;
    strUserID = *user;
    strMerchantID = *merchant;
    return true;
}

QString clsOrvanto::imagesXml() const
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><Images>");
    for (qsizetype i = 1; i < arrImageIDs.size(); ++i)
        xml += QStringLiteral("<ImageID>") + Escape::xml(arrImageIDs.at(i)) + QStringLiteral("</ImageID>");
    return xml + QStringLiteral("</Images>");
}

// Returns the address that logs the user in to the cart. Every failure gives an empty text, so the
// caller has just one thing to test.
QString clsOrvanto::AddImagesToCart()
{
    emit StatusChange(QStringLiteral("Adding images to cart..."));
    if (!postForm(QStringLiteral("AddImagesToCart"),
            {{QStringLiteral("SessionID"), strSessionID}, {QStringLiteral("MerchantID"), strMerchantID},
                {QStringLiteral("PartnerSourceID"), setting("PartnerSourceId")},
                {QStringLiteral("UserID"), strUserID}, {QStringLiteral("ImagesXML"), imagesXml()}}))
        return {};
    const std::optional<QString> address = firstText("AutoLoginURL");
    if (!hasElement("AddImagesToCart") || !address)
        return {};
    return *address;
}

bool clsOrvanto::TerminateSession()
{
    emit StatusChange(QStringLiteral("Closing connection with Orvanto..."));
    // Offline no request is tried and the session counts as not closed.
    if (!blnOnline)
        return false;
    if (!postForm(QStringLiteral("EndSession"), {{QStringLiteral("SessionID"), strSessionID}}))
        return false;
    const std::optional<QString> status = firstText("Status");
    // Compared in lower case, so "Success" passes too; a missing Status is a failure.
    return hasElement("EndSession") && status && status->toLower() == QLatin1String("success");
}

// nullopt makes UploadFiles leave this file out and go on, unlike a refusal by the service, which
// stops it.
std::optional<QByteArray> clsOrvanto::ReadFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // An empty file has no bytes to send, and a short read is no whole file.
    if (bytes.isEmpty() || bytes.size() != file.size())
        return std::nullopt;
    return bytes;
}

// Base64 makes 4 characters of every 3 bytes: a photo of 3,000,000 bytes becomes 4,000,000
// characters, and twice that many bytes while held in a QString.
QString clsOrvanto::BytesToBase64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray clsOrvanto::uploadEnvelope(const QByteArray &fileBytes, const QString &fileName) const
{
    const auto element = [](const char *name, const QString &value) {
        // Both values go into one arg call on purpose: it fills the places in a single pass, so a
        // file name that itself contains "%1" is not filled in again.
        return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), Escape::xml(value));
    };
    const QString text
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                         "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                         "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
                         "<soap12:Body><UploadFile xmlns=\"")
        + Escape::xml(serviceNamespace()) + QStringLiteral("\">") + element("SessionID", strSessionID)
        + element("PartnerSourceID", setting("PartnerSourceId")) + element("UserID", strUserID)
        + element("FileBinaryArray", BytesToBase64(fileBytes))
        + element("FileStreamSize", QString::number(fileBytes.size()))
        + element("Filename", JustFileName(fileName))
        + QStringLiteral("</UploadFile></soap12:Body></soap12:Envelope>");
    // Must stay UTF-8, as the XML declaration above and the Content-Type header of the request
    // both say so.
    return text.toUtf8();
}

void clsOrvanto::uploadFailed()
{
    // No connection while the program knows it is offline: the Internet notice
    // says more than the service's message would.
    if (objXmlHttp.readyState() == platform::HttpRequest::Complete && objXmlHttp.status() == 0 && !blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(MsgCannotReachPrintService, InformationIcon, title, {});
}

// Sends the files one at a time. False means that the user cancelled or the service failed on a
// file; true still allows files left out, which m_filesLeftOut counts.
bool clsOrvanto::UploadFiles(const QString &sFolderName, const QString &sFileList)
{
    Q_UNUSED(sFolderName);
    const QStringList files = sFileList.split(QLatin1Char('\t'));
    // Splitting an empty text gives one empty part, so without this test an empty list would count
    // as one file.
    const qsizetype count = sFileList.isEmpty() ? 0 : files.size();
    bool result = true;
    m_filesUploaded = 0;
    m_filesLeftOut = 0;
    for (qsizetype i = 1; i <= count; ++i) {
        pumpEvents();
        if (m_cancel && m_cancel->Cancel()) {
            // The request is used up here, or the next upload would stop at its first file.
            m_cancel->setCancel(false);
            result = false;
            break;
        }
        emit StatusChange(QStringLiteral("Uploading File %1 of %2 ...").arg(i).arg(count));

        const QString path = files.at(i - 1);
        const std::optional<QByteArray> bytes = ReadFileBytes(path);
        if (!bytes) {
            // A photo that did not come whole (the viewer leaves its place
            // empty) is no reason to lose the others: it is left out, and the
            // order tells the user it completed with errors.
            ++m_filesLeftOut;
            // The file still counts as progress, so the count reaches the total even when some are
            // left out.
            pumpEvents();
            emit UploadFileCount(static_cast<qint16>(i));
            continue;
        }
        const QByteArray body = uploadEnvelope(*bytes, path);
        objXmlHttp.open(QStringLiteral("POST"), setting("UploadBase") + ServicePath, false);
        objXmlHttp.setTimeout(m_uploadTimeLimit);
        // The media type of SOAP 1.2, which goes with the soap12 namespace of the envelope.
        objXmlHttp.setRequestHeader("Content-Type", "application/soap+xml; charset=utf-8");
        objXmlHttp.setRequestHeader("Content-Length", QByteArray::number(body.size()));
        const bool sent = objXmlHttp.send(body);
        pumpEvents(3);

        // Only a whole answer that names the uploaded image counts; anything
        // else would leave the photo out of the cart without a word.
        const std::optional<QString> imageId
            = sent && objXmlHttp.status() == 200 && parseAnswer(u"Envelope") && hasElement("UploadFile")
            ? firstText("ImageID")
            : std::nullopt;
        if (!imageId) {
            // Reads the state of objXmlHttp, so it must run before the request is aborted or
            // opened anew. Ids of files already accepted stay in arrImageIDs.
            uploadFailed();
            return false;
        }
        // The list is not emptied at the start of an upload, so ids from several calls gather for
        // one cart.
        arrImageIDs.append(*imageId);
        ++m_filesUploaded;

        pumpEvents();
        objXmlHttp.abort();
        emit UploadFileCount(static_cast<qint16>(i));
    }
    emit StatusChange(QStringLiteral("Uploading completed."));
    return result;
}
