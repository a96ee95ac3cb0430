// The fake print service's routes and its record of what it received.
#include "support/fake_services/PrintServiceRoutes.h"

#include <cctype>

#include <QHash>
#include <QMutexLocker>
#include <QXmlStreamReader>

#include "support/fake_services/FakeServer.h"

namespace testsupport {

namespace {

const QString ServicePath = QStringLiteral("/v3/OrvantoWebService.asmx");
const QString SoapNamespace = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");

// Finds the service that belongs to a server by the server's address. The pointers are weak so
// that this process-wide table never keeps a service alive; the routes hold the owning shares.
struct Registry {
    QMutex mutex;
    QHash<const FakeServer *, std::weak_ptr<PrintService>> services;
};

// A local static is built on first use, and the language makes that safe when several threads
// arrive at once.
Registry &registry()
{
    static Registry store;
    return store;
}

// Inserts `inner` as it stands, so callers must pass markup whose values are already escaped, as
// element() produces it.
QByteArray answer(const QString &operation, const QString &inner)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><OrvantoResponse><" + operation.toUtf8() + ">"
        + inner.toUtf8() + "</" + operation.toUtf8() + "></OrvantoResponse>";
}

// Escapes the value but not the name: "a & b" becomes "a &amp; b", while the name has to be a
// valid tag already.
QString element(const QString &name, const QString &value)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + value.toHtmlEscaped() + QStringLiteral("</") + name
        + QLatin1Char('>');
}

// What a form's server refuses: anything but letters, digits, "*-._", "+" for
// a blank and "%" with two hexadecimal digits in a name or value.
QString formEncodingProblem(const QByteArray &body)
{
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body.at(i);
        // "&" and "=" pass because they separate the pairs of the body; whether they are well
        // placed is left to the comparison of field names later.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-'
            || c == '.' || c == '_' || c == '+' || c == '&' || c == '=')
            continue;
        // Both digits must lie inside the body: "%20" passes because 0 + 2 < 3, while in "a%2" the
        // sum 1 + 2 is not below 3 and byte 1 is reported. The casts matter because isxdigit is
        // undefined for negative char values.
        if (c == '%' && i + 2 < body.size() && isxdigit(static_cast<unsigned char>(body.at(i + 1)))
            && isxdigit(static_cast<unsigned char>(body.at(i + 2)))) {
            // Skips the first digit and lands on the second; the loop's own step then moves past
            // it.
            i += 2;
            continue;
        }
        return QStringLiteral("byte %1 of the body is not form-encoded").arg(i);
    }
    return {};
}

// The order counts, since handleForm compares this list with the received names as a whole. The
// last return serves EndSession, the one registered operation not named above.
QStringList expectedFields(const QString &operation)
{
    if (operation == QLatin1String("BeginPartnerSession"))
        return {QStringLiteral("PartnerID"), QStringLiteral("Password")};
    if (operation == QLatin1String("GetUserID"))
        return {QStringLiteral("SessionID"), QStringLiteral("EmailAddress"), QStringLiteral("Password")};
    if (operation == QLatin1String("AddImagesToCart"))
        return {QStringLiteral("SessionID"), QStringLiteral("MerchantID"), QStringLiteral("PartnerSourceID"),
            QStringLiteral("UserID"), QStringLiteral("ImagesXML")};
    return {QStringLiteral("SessionID")};
}

// Returns the first match, or an empty string when there is none. Once handleForm has compared the
// names, each expected field is known to occur exactly once.
QString field(const PrintService::FormCall &call, const QString &name)
{
    for (const auto &[key, value] : call.fields) {
        if (key == name)
            return value;
    }
    return {};
}

FakeResponse refused(int status, const QString &problem)
{
    return FakeResponse::text(status, problem);
}

// Reads the SOAP upload into `upload`; the reason when it is not what the
// service accepts.
QString readEnvelope(const QByteArray &body, PrintService::Upload &upload)
{
    // Compared byte for byte because an XML parser would also accept other spellings, such as
    // single quotes or another prefix.
    if (!body.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "))
        return QStringLiteral("no XML declaration and soap12:Envelope at the start");
    QXmlStreamReader reader(body);
    QStringList path;
    QStringList children;
    QString text;
    bool declarations = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The stack's size is the depth of the current element: 1 for the envelope, 2 for the
            // body, 3 for UploadFile and 4 for its fields.
            path << reader.name().toString();
            if (path.size() == 1) {
                if (reader.namespaceUri() != SoapNamespace || reader.name() != QLatin1String("Envelope"))
                    return QStringLiteral("the root is not a SOAP 1.2 envelope");
                QStringList prefixes;
                for (const QXmlStreamNamespaceDeclaration &d : reader.namespaceDeclarations())
                    prefixes << d.prefix().toString() + QLatin1Char('=') + d.namespaceUri().toString();
                // Comparing the lists makes the order and the number of declarations count, not
                // just their presence.
                declarations = prefixes
                    == QStringList {QStringLiteral("xsi=http://www.w3.org/2001/XMLSchema-instance"),
                        QStringLiteral("xsd=http://www.w3.org/2001/XMLSchema"),
                        QStringLiteral("soap12=") + SoapNamespace};
            } else if (path.size() == 2) {
                if (reader.namespaceUri() != SoapNamespace || reader.name() != QLatin1String("Body"))
                    return QStringLiteral("no SOAP body");
            } else if (path.size() == 3) {
                // Only the end of the namespace is compared, so the host in front of "/v3/" may be
                // anything.
                if (reader.name() != QLatin1String("UploadFile")
                    || !reader.namespaceUri().endsWith(QLatin1String("/v3/")))
                    return QStringLiteral("no UploadFile in the service's namespace");
            } else if (path.size() == 4) {
                children << reader.name().toString();
            }
            // Drops the text seen so far, such as blanks between tags, so that a field's value
            // starts at its own opening tag.
            text.clear();
        } else if (reader.isCharacters()) {
            // The reader may deliver one element's text in several pieces, so they are joined
            // until the end tag.
            text += reader.text();
        } else if (reader.isEndElement()) {
            // The path still includes the closing element here, because it is popped only after
            // its text has been stored.
            if (path.size() == 4) {
                const QString &name = path.last();
                if (name == QLatin1String("SessionID"))
                    upload.sessionId = text;
                else if (name == QLatin1String("PartnerSourceID"))
                    upload.partnerSourceId = text;
                else if (name == QLatin1String("UserID"))
                    upload.userId = text;
                else if (name == QLatin1String("Filename"))
                    upload.fileName = text;
                else if (name == QLatin1String("FileStreamSize")) {
                    bool ok = false;
                    // An empty element fails this conversion too, so a missing number is not taken
                    // for 0.
                    upload.declaredSize = text.toLongLong(&ok);
                    if (!ok)
                        return QStringLiteral("FileStreamSize is no number");
                } else if (name == QLatin1String("FileBinaryArray")) {
                    // With the abort option a character outside the base64 alphabet fails the
                    // decoding, where the default would skip it.
                    const auto decoded = QByteArray::fromBase64Encoding(
                        text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                    if (!decoded || text.contains(QLatin1Char('\n')))
                        return QStringLiteral("FileBinaryArray is not standard base64 on one line");
                    upload.file = *decoded;
                }
            }
            path.removeLast();
        }
    }
    // The loop also ends on a parse error, and a truncated document counts as one, so this has to
    // be asked before the collected parts are judged.
    if (reader.hasError())
        return QStringLiteral("the envelope is not well-formed XML: ") + reader.errorString();
    if (!declarations)
        return QStringLiteral("the envelope does not declare xsi, xsd and soap12 in that order");
    // One comparison catches missing, extra, repeated and reordered elements.
    if (children
        != QStringList {QStringLiteral("SessionID"), QStringLiteral("PartnerSourceID"), QStringLiteral("UserID"),
            QStringLiteral("FileBinaryArray"), QStringLiteral("FileStreamSize"), QStringLiteral("Filename")})
        return QStringLiteral("UploadFile's elements are not the six in order");
    // The size is that of the decoded bytes: a three-byte file is sent as four base64 characters
    // but must declare 3.
    if (upload.declaredSize != upload.file.size())
        return QStringLiteral("FileStreamSize differs from the file's size");
    return {};
}

} // namespace

// An empty id or password switches off just its own check, so a test can fix one of them and leave
// the other open.
void PrintService::setPartner(const QString &partnerId, const QString &password)
{
    QMutexLocker lock(&m_mutex);
    m_partnerId = partnerId;
    m_partnerPassword = password;
}

// Adds to the list, so the demo account and those added earlier stay valid.
void PrintService::setAccount(const QString &email, const QString &password)
{
    QMutexLocker lock(&m_mutex);
    m_accounts.append({email, password});
}

// Names add up over calls, and no call takes one back.
void PrintService::refuseFile(const QString &fileName)
{
    QMutexLocker lock(&m_mutex);
    m_refusedFiles.insert(fileName);
}

void PrintService::refuseCart(bool refuse)
{
    QMutexLocker lock(&m_mutex);
    m_refuseCart = refuse;
}

void PrintService::setEndStatus(const QString &status)
{
    QMutexLocker lock(&m_mutex);
    m_endStatus = status;
}

// Applies to later uploads; ids issued under an earlier prefix stay acceptable in a cart.
void PrintService::setImageIdPrefix(const QString &prefix)
{
    QMutexLocker lock(&m_mutex);
    m_imageIdPrefix = prefix;
}

// Hands out a copy made under the lock, so a test can walk through it while further requests are
// being recorded. The other getters do the same.
QList<PrintService::FormCall> PrintService::formCalls() const
{
    QMutexLocker lock(&m_mutex);
    return m_formCalls;
}

// Takes no lock itself: formCalls() locks, and m_mutex is not recursive, so locking here as well
// would deadlock.
QList<PrintService::FormCall> PrintService::formCalls(const QString &operation) const
{
    QList<FormCall> list;
    for (const FormCall &call : formCalls()) {
        if (call.operation == operation)
            list << call;
    }
    return list;
}

QList<PrintService::Upload> PrintService::uploads() const
{
    QMutexLocker lock(&m_mutex);
    return m_uploads;
}

QList<PrintService::CartCall> PrintService::cartCalls() const
{
    QMutexLocker lock(&m_mutex);
    return m_cartCalls;
}

QStringList PrintService::openSessions() const
{
    QMutexLocker lock(&m_mutex);
    return m_openSessions;
}

QStringList PrintService::endedSessions() const
{
    QMutexLocker lock(&m_mutex);
    return m_endedSessions;
}

// The caller must already hold m_mutex. The handlers call this with the lock taken, and a second
// lock on the same thread would deadlock.
bool PrintService::sessionIsOpen(const QString &sessionId) const
{
    return m_openSessions.contains(sessionId);
}

// Checks a form call, passes it to the operation's method and records it, whether accepted or
// refused. The lock is held from start to end, which the private methods rely on, and it keeps the
// record in the order in which calls were handled.
FakeResponse PrintService::handleForm(const FakeRequest &request, const QString &operation, const QString &serverBase)
{
    QMutexLocker lock(&m_mutex);
    FormCall call;
    call.operation = operation;
    call.body = request.body;
    call.fields = request.formFields();
    for (const auto &pair : call.fields)
        call.fieldNames << pair.first;

    FakeResponse response;
    // The first failing check names the problem, so a wrong content type hides a wrong field list.
    // The headers come first because the fields mean little if the body is not a form.
    if (request.header("Content-Type") != "application/x-www-form-urlencoded")
        call.problem = QStringLiteral("Content-Type is not application/x-www-form-urlencoded");
    else if (request.header("Content-Length") != QByteArray::number(request.body.size()))
        call.problem = QStringLiteral("Content-Length is not the body's size");
    else if (const QString encoding = formEncodingProblem(request.body); !encoding.isEmpty())
        call.problem = encoding;
    else if (call.fieldNames != expectedFields(operation))
        call.problem = QStringLiteral("the fields are not ") + expectedFields(operation).join(QLatin1Char(','));

    // Faults of form answer 400 here. Those of content, such as an unknown session, are found by
    // the operation's method, which picks its own status.
    if (!call.problem.isEmpty())
        response = refused(400, call.problem);
    else if (operation == QLatin1String("BeginPartnerSession"))
        response = beginSession(call);
    else if (operation == QLatin1String("GetUserID"))
        response = getUser(call);
    else if (operation == QLatin1String("AddImagesToCart"))
        response = addToCart(call, serverBase);
    else
        response = endSession(call);
    // Recorded after the method has run, since it may still have set call.problem through the
    // reference. A problem can therefore go with status 200 or 500 as well as 400.
    call.status = response.status;
    m_formCalls.append(call);
    return response;
}

FakeResponse PrintService::beginSession(FormCall &call)
{
    // An unknown partner gets 200 with an Error element, so a client has to read the body to
    // notice the refusal.
    if ((!m_partnerId.isEmpty() && field(call, QStringLiteral("PartnerID")) != m_partnerId)
        || (!m_partnerPassword.isEmpty() && field(call, QStringLiteral("Password")) != m_partnerPassword)) {
        call.problem = QStringLiteral("unknown partner");
        return FakeResponse::xml(200, answer(call.operation, element(QStringLiteral("Error"), call.problem)));
    }
    // The serial only grows, so an ended session's id is never given out again: the first is
    // SESSION-1, the next SESSION-2.
    const QString session = QStringLiteral("SESSION-%1").arg(++m_serial);
    m_openSessions << session;
    return FakeResponse::xml(200, answer(call.operation, element(QStringLiteral("SessionID"), session)));
}

FakeResponse PrintService::getUser(FormCall &call)
{
    if (!sessionIsOpen(field(call, QStringLiteral("SessionID")))) {
        call.problem = QStringLiteral("no such session");
        return refused(500, call.problem);
    }
    const QPair<QString, QString> given {
        field(call, QStringLiteral("EmailAddress")), field(call, QStringLiteral("Password"))};
    // Email and password must match as a pair; one account's email with another's password is
    // refused.
    if (!m_accounts.contains(given)) {
        // The record keeps a fuller reason than the client is told.
        call.problem = QStringLiteral("unknown user or wrong password");
        return FakeResponse::xml(200,
            answer(call.operation, element(QStringLiteral("Error"), QStringLiteral("Invalid login"))));
    }
    return FakeResponse::xml(200,
        answer(call.operation,
            element(QStringLiteral("UserID"), QLatin1String(PrintServiceUserId))
                + element(QStringLiteral("MerchantID"), QLatin1String(PrintServiceMerchantId))));
}

// Reads the image ids before any check, so that the cart record shows what was asked for even when
// the call is refused. The call thus appears twice, as a CartCall here and as a FormCall in
// handleForm.
FakeResponse PrintService::addToCart(FormCall &call, const QString &serverBase)
{
    CartCall cart;
    cart.imagesXml = field(call, QStringLiteral("ImagesXML"));
    QXmlStreamReader reader(cart.imagesXml);
    QString text;
    bool imagesRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("Images"))
                imagesRoot = true;
            text.clear();
        } else if (reader.isCharacters()) {
            text += reader.text();
        } else if (reader.isEndElement() && reader.name() == QLatin1String("ImageID")) {
            cart.imageIds << text;
        }
    }
    // A wrong session, user or merchant is reported ahead of malformed XML.
    if (!sessionIsOpen(field(call, QStringLiteral("SessionID")))
        || field(call, QStringLiteral("UserID")) != QLatin1String(PrintServiceUserId)
        || field(call, QStringLiteral("MerchantID")) != QLatin1String(PrintServiceMerchantId))
        call.problem = QStringLiteral("no such session, user or merchant");
    else if (reader.hasError() || !imagesRoot)
        call.problem = QStringLiteral("ImagesXML is not an Images document: ") + reader.errorString();
    // Only ids that handleUpload issued are accepted, and the first unknown one is reported. An
    // empty list passes and leads to a cart with items=0.
    for (const QString &id : std::as_const(cart.imageIds)) {
        if (call.problem.isEmpty() && !m_issuedImageIds.contains(id))
            call.problem = QStringLiteral("unknown image id ") + id;
    }

    FakeResponse response;
    if (!call.problem.isEmpty()) {
        response = refused(500, call.problem);
    } else if (m_refuseCart) {
        response = FakeResponse::xml(
            200, answer(call.operation, element(QStringLiteral("Error"), QStringLiteral("Cart unavailable"))));
    } else {
        // Two images in SESSION-1 give "/cart/autologin?session=SESSION-1&items=2" after the base.
        // arg() binds to the last literal alone, so a "%1" in the session id would stay untouched.
        // element() below escapes the "&" for the XML.
        cart.autoLoginUrl = serverBase + QStringLiteral("/cart/autologin?session=")
            + field(call, QStringLiteral("SessionID")) + QStringLiteral("&items=%1").arg(cart.imageIds.size());
        response = FakeResponse::xml(200,
            answer(call.operation,
                element(QStringLiteral("Status"), QStringLiteral("Success"))
                    + element(QStringLiteral("AutoLoginURL"), cart.autoLoginUrl)));
    }
    cart.status = response.status;
    m_cartCalls.append(cart);
    return response;
}

FakeResponse PrintService::endSession(FormCall &call)
{
    const QString session = field(call, QStringLiteral("SessionID"));
    if (!sessionIsOpen(session)) {
        call.problem = QStringLiteral("no such session");
        return refused(500, call.problem);
    }
    // The id moves from the open list to the ended one, so ending the same session twice gets 500
    // the second time.
    m_openSessions.removeAll(session);
    m_endedSessions << session;
    return FakeResponse::xml(200, answer(call.operation, element(QStringLiteral("Status"), m_endStatus)));
}

// Judges an upload in stages: headers, envelope, session, then the names a test chose to refuse.
// Like handleForm it holds the lock throughout and records each upload, accepted or not.
FakeResponse PrintService::handleUpload(const FakeRequest &request)
{
    QMutexLocker lock(&m_mutex);
    Upload upload;
    upload.body = request.body;
    upload.host = request.header("Host");
    if (request.header("Content-Type") != "application/soap+xml; charset=utf-8")
        upload.problem = QStringLiteral("Content-Type is not application/soap+xml; charset=utf-8");
    else if (request.header("Content-Length") != QByteArray::number(request.body.size()))
        upload.problem = QStringLiteral("Content-Length is not the body's size");
    else
        upload.problem = readEnvelope(request.body, upload);
    if (upload.problem.isEmpty() && !sessionIsOpen(upload.sessionId))
        upload.problem = QStringLiteral("no such session");

    FakeResponse response;
    if (!upload.problem.isEmpty()) {
        response = refused(400, upload.problem);
    } else if (m_refusedFiles.contains(upload.fileName)) {
        response = FakeResponse::xml(500,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault><soap:Reason>"
            "<soap:Text>The file was refused</soap:Text></soap:Reason></soap:Fault></soap:Body>"
            "</soap:Envelope>");
    } else {
        // Numbers count all recorded uploads, refused ones included: after one refusal the next
        // accepted file gets IMG-2. As the list only grows, no number comes twice.
        upload.imageId = m_imageIdPrefix + QString::number(m_uploads.size() + 1);
        m_issuedImageIds.insert(upload.imageId);
        response = FakeResponse::xml(200,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
            "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><UploadFileResponse><UploadFile>"
                + element(QStringLiteral("ImageID"), upload.imageId).toUtf8()
                + "</UploadFile></UploadFileResponse></soap:Body></soap:Envelope>");
    }
    // Replaces the headers of whichever answer was chosen, so even a plain-text refusal goes out
    // under the SOAP content type.
    response.headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}};
    upload.status = response.status;
    m_uploads.append(upload);
    return response;
}

// Static and without a lock, as it uses nothing but the query. A missing or non-numeric count
// shows as 0, and the session is not checked.
FakeResponse PrintService::handleCartPage(const FakeRequest &request)
{
    return FakeResponse::bytes(200,
        QStringLiteral("<html><body><h1>Your Orvanto cart</h1><p>%1 pictures are waiting.</p></body></html>")
            .arg(request.queryValue(QStringLiteral("items")).toInt())
            .toUtf8(),
        "text/html; charset=utf-8");
}

// Returns the server's service, creating it on first request. The lock covers lookup and insertion
// together, so two threads cannot each create one for the same server.
std::shared_ptr<PrintService> printServiceOf(FakeServer &server)
{
    Registry &store = registry();
    QMutexLocker lock(&store.mutex);
    for (auto it = store.services.begin(); it != store.services.end();) {
        // Entries of servers whose service is gone are swept out; this server's own entry is left
        // to the code below, which replaces it if it has expired. erase() returns the next
        // position, so only the other branch advances.
        if (it.value().expired() && it.key() != &server)
            it = store.services.erase(it);
        else
            ++it;
    }
    // lock() gives null both for an absent entry and for an expired one, such as that of an
    // earlier server at the same address, so a new server does not inherit old records.
    std::shared_ptr<PrintService> service = store.services.value(&server).lock();
    if (!service) {
        service = std::make_shared<PrintService>();
        store.services.insert(&server, service);
    }
    return service;
}

// The shared pointer ends with this call, so the reference stays valid only as long as the routes
// hold the service. They must be registered before this is used.
PrintService &printService(FakeServer &server)
{
    return *printServiceOf(server);
}

// Connects the service's paths to its handlers. The handlers' copies of the shared pointer keep
// the service alive as long as the routes exist.
void registerPrintServiceRoutes(FakeServer &server)
{
    const std::shared_ptr<PrintService> service = printServiceOf(server);
    // Read once and copied into the handlers for building cart addresses, so the server must know
    // its final address by now.
    const QString base = server.baseUrl();
    for (const char *operation : {"BeginPartnerSession", "GetUserID", "AddImagesToCart", "EndSession"}) {
        const QString name = QLatin1String(operation);
        server.route("POST", ServicePath + QLatin1Char('/') + name,
            [service, name, base](const FakeRequest &request) { return service->handleForm(request, name, base); });
    }
    // The upload has no operation in its path; it is posted to the service path itself.
    server.route("POST", ServicePath, [service](const FakeRequest &request) { return service->handleUpload(request); });
    server.route("GET", QStringLiteral("/cart/autologin"), &PrintService::handleCartPage);
    // Builds finished answers rather than handlers, since these pages do not depend on the
    // request.
    const auto sitePage = [](const QString &title) {
        return FakeResponse::bytes(200,
            QStringLiteral("<html><body><h1>%1</h1></body></html>").arg(title).toUtf8(), "text/html; charset=utf-8");
    };
    server.route("GET", QStringLiteral("/Order-Prints.asp"), sitePage(QStringLiteral("Create your Orvanto account")));
    server.route("GET", QStringLiteral("/Help/passwordfinder.aspx"), sitePage(QStringLiteral("Find your password")));
}

} // namespace testsupport
