/*
 * Answers the fake Facebook's requests from one state per server: account, token, granted rights,
 * a data set built on demand, and records of what was asked. The handlers take the mutex, judge
 * the access token through tokenStateLocked() where one matters, and leave the rest to helpers
 * that expect the lock to be held. Sign-ins, revocations and uploads change what later requests
 * get, and the getters hand out copies made under the same lock. facebookServiceOf() ties a
 * service to its server without keeping it alive.
 */
#include "support/fake_services/FacebookService.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QUrl>

#include "support/fake_services/FacebookPictures.h"
#include "support/fake_services/FakeServer.h"

namespace testsupport {

namespace {

// The rights that count as granted until a sign-in brings a scope of its own.
const QStringList &programScope()
{
    static const QStringList scope {QStringLiteral("user_likes"), QStringLiteral("friends_likes"),
        QStringLiteral("user_photos"), QStringLiteral("friends_photos"), QStringLiteral("user_status"),
        QStringLiteral("friends_status"), QStringLiteral("user_videos"), QStringLiteral("friends_videos"),
        QStringLiteral("read_stream"), QStringLiteral("publish_stream")};
    return scope;
}

// A key of the query, else of a form body.
std::optional<QString> parameter(const FakeRequest &request, const QString &key)
{
    // The query string wins over the form body. No value means the key was not sent, which differs
    // from a key sent empty; answerFeed() records that difference for privacy.
    if (request.hasQueryItem(key))
        return request.queryValue(key);
    // A prefix test, because a charset parameter may follow the type.
    if (request.header("Content-Type").toLower().startsWith("application/x-www-form-urlencoded")) {
        for (const auto &[name, value] : request.formFields()) {
            if (name == key)
                return value;
        }
    }
    return std::nullopt;
}

// An absent and an empty token both come out empty, which tokenStateLocked() counts as missing.
QString tokenOf(const FakeRequest &request)
{
    return parameter(request, QStringLiteral("access_token")).value_or(QString());
}

FakeResponse json(int status, const QJsonObject &object)
{
    return FakeResponse::json(status, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The title is escaped here but the body is inserted as it is, so callers escape the text they put
// into it. Both go in with one arg() call, so a "%2" within the title is not taken for a
// placeholder.
FakeResponse htmlPage(const QString &title, const QString &body)
{
    const QString page
        = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                         "<body>%2</body></html>\n")
              .arg(htmlEscaped(title), body);
    return FakeResponse::bytes(200, page.toUtf8(), "text/html; charset=utf-8");
}

FakeResponse notFound(const FakeRequest &request)
{
    // The server's own answer for a path no route serves.
    return FakeResponse::text(
        404, QStringLiteral("No fake route for %1 %2").arg(QString::fromUtf8(request.method), request.path));
}

FakeResponse jpeg(const QByteArray &bytes)
{
    return FakeResponse::bytes(200, bytes, "image/jpeg");
}

// An empty value passes, as privacy is optional. Otherwise it must be a JSON object whose "value"
// is a string: {"value":"SELF"} passes, {"value":1} and a bare SELF do not.
bool validPrivacy(const QString &privacy)
{
    if (privacy.isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(privacy.toUtf8(), &error);
    return error.error == QJsonParseError::NoError && document.isObject()
        && document.object().value(QStringLiteral("value")).isString();
}

// Weak pointers let a service end with its last user. The server pointers are only compared as
// keys and never followed, so an entry may outlast its server.
struct Registry {
    QMutex mutex;
    QHash<const FakeServer *, std::weak_ptr<FacebookService>> services;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

// The random generator starts from a fixed seed, so the same series of queries with "order by
// rand()" gets the same rows in every run. The data set is not built here but at its first use.
FacebookService::FacebookService(FakeServer &server)
    : m_server(&server), m_baseUrl(server.baseUrl()), m_account(FacebookAccount::demo()), m_random(20120611)
{
}

// The token a new service starts with; it does not follow setAccount(), for which token() is the
// one to ask.
QString FacebookService::demoToken()
{
    return FacebookAccount::demo().token;
}

// answerUpload() both looks for the album by this name and creates it under it, so the two always
// agree.
QString FacebookService::applicationAlbumName()
{
    return QStringLiteral("Ravo Lumora Photos");
}

// Gives only the body, {"error":{"message":...,"type":...,"code":...}}; the caller picks the HTTP
// status.
QByteArray FacebookService::graphError(const QString &message, const QString &type, int code)
{
    QJsonObject error {
        {QStringLiteral("message"), message}, {QStringLiteral("type"), type}, {QStringLiteral("code"), code}};
    return QJsonDocument(QJsonObject {{QStringLiteral("error"), error}}).toJson(QJsonDocument::Compact);
}

// ---- Data set --------------------------------------------------------------

FacebookDataSet &FacebookService::dataLocked() const
{
    // Built at the first need, from the options and account of that moment. The caller holds
    // m_mutex and must not keep the reference past it, since useDataSet() and setAccount() drop
    // the whole set, along with the albums and photos that requests have added.
    if (!m_data)
        m_data = std::make_unique<FacebookDataSet>(m_options, m_account, m_baseUrl);
    return *m_data;
}

// The next access builds a fresh set, so albums and photos added by requests are gone; the records
// of those requests stay.
void FacebookService::useDataSet(const FacebookDataSetOptions &options)
{
    QMutexLocker lock(&m_mutex);
    m_options = options;
    m_data.reset();
}

FacebookDataSetOptions FacebookService::dataSetOptions() const
{
    QMutexLocker lock(&m_mutex);
    return m_options;
}

// The callback runs with the mutex held: requests wait until it returns, and the reference must
// not be kept after that.
void FacebookService::readData(const std::function<void(const FacebookDataSet &)> &read) const
{
    QMutexLocker lock(&m_mutex);
    read(dataLocked());
}

FacebookProfile FacebookService::me() const
{
    QMutexLocker lock(&m_mutex);
    return dataLocked().me();
}

QList<FacebookProfile> FacebookService::friends() const
{
    QMutexLocker lock(&m_mutex);
    return dataLocked().friends();
}

QList<FacebookProfile> FacebookService::pages() const
{
    QMutexLocker lock(&m_mutex);
    return dataLocked().pages();
}

// albumsByModified() yields indexes into albums(), so the result follows that order and not the
// order of storage.
QList<FacebookAlbum> FacebookService::albums() const
{
    QMutexLocker lock(&m_mutex);
    const FacebookDataSet &data = dataLocked();
    QList<FacebookAlbum> albums;
    for (const int index : data.albumsByModified())
        albums.append(data.albums().at(index));
    return albums;
}

QList<FacebookAlbum> FacebookService::albumsOf(const QString &owner) const
{
    QMutexLocker lock(&m_mutex);
    QList<FacebookAlbum> albums;
    for (const FacebookAlbum *album : dataLocked().albumsOf(owner))
        albums.append(*album);
    return albums;
}

// The pointer leads into the data set, which may be dropped once the lock is released, so the
// album is copied out first.
std::optional<FacebookAlbum> FacebookService::album(const QString &aid) const
{
    QMutexLocker lock(&m_mutex);
    const FacebookAlbum *album = dataLocked().albumByAid(aid);
    return album ? std::optional<FacebookAlbum>(*album) : std::nullopt;
}

std::optional<FacebookAlbum> FacebookService::albumByObjectId(const QString &objectId) const
{
    QMutexLocker lock(&m_mutex);
    const FacebookAlbum *album = dataLocked().albumByObjectId(objectId);
    return album ? std::optional<FacebookAlbum>(*album) : std::nullopt;
}

// An unknown album gives an empty list, the same as an album without photos.
QList<FacebookPhoto> FacebookService::photosOf(const QString &aid) const
{
    QMutexLocker lock(&m_mutex);
    const FacebookAlbum *album = dataLocked().albumByAid(aid);
    return album ? dataLocked().photosOf(*album) : QList<FacebookPhoto>();
}

std::optional<FacebookPhoto> FacebookService::photo(const QString &objectId) const
{
    QMutexLocker lock(&m_mutex);
    return dataLocked().photoByObjectId(objectId);
}

QList<FacebookPhoto> FacebookService::taggedPhotos(const QString &subject) const
{
    QMutexLocker lock(&m_mutex);
    return dataLocked().taggedPhotos(subject);
}

QString FacebookService::emptyAlbumId() const
{
    QMutexLocker lock(&m_mutex);
    return dataLocked().emptyAlbumAid();
}

// ---- Account and token ---------------------------------------------------

FacebookAccount FacebookService::account() const
{
    QMutexLocker lock(&m_mutex);
    return m_account;
}

QString FacebookService::token() const
{
    QMutexLocker lock(&m_mutex);
    return m_account.token;
}

// Makes the account the current one, turns the former token into a revoked one and lifts any
// revocation.
void FacebookService::setAccount(const FacebookAccount &account)
{
    QMutexLocker lock(&m_mutex);
    // Must run before m_account is overwritten, as the old token is read from it. The removal
    // afterwards lets a token come back: going from A to B and back to A leaves A valid and only B
    // retired.
    if (account.token != m_account.token)
        m_retiredTokens.append(m_account.token);
    m_retiredTokens.removeAll(account.token);
    m_account = account;
    m_revoked = false;
    // The set was built for the former account, so it cannot be kept.
    m_data.reset();
}

// Lasts until setAccount() or a granted sign-in clears the flag.
void FacebookService::revokeToken()
{
    QMutexLocker lock(&m_mutex);
    m_revoked = true;
}

bool FacebookService::isTokenRevoked() const
{
    QMutexLocker lock(&m_mutex);
    return m_revoked;
}

// Replaces the earlier list. It is applied whenever rights are computed, so it also takes rights
// from a user who has already signed in.
void FacebookService::setRefusedRights(const QStringList &rights)
{
    QMutexLocker lock(&m_mutex);
    m_refusedRights = rights;
}

QSet<QString> FacebookService::grantedRightsLocked() const
{
    // Before any sign-in the program's whole scope counts as granted, plus offline_access; after
    // one, only what its scope named. With the scope "user_photos" the result is user_photos and
    // installed, so publishing is answered with 403.
    QSet<QString> granted;
    if (m_signInScope) {
        for (const QString &right : *m_signInScope)
            granted.insert(right.trimmed());
    } else {
        for (const QString &right : programScope())
            granted.insert(right);
        granted.insert(QStringLiteral("offline_access"));
    }
    granted.insert(QStringLiteral("installed"));
    // Refusals come last and so win over everything added above, installed included.
    for (const QString &right : m_refusedRights)
        granted.remove(right);
    return granted;
}

QSet<QString> FacebookService::grantedRights() const
{
    QMutexLocker lock(&m_mutex);
    return grantedRightsLocked();
}

// Affects only the picture columns that FQL answers; the picture paths keep serving.
void FacebookService::setProfilePictures(bool present)
{
    QMutexLocker lock(&m_mutex);
    m_profilePictures = present;
}

FacebookService::TokenState FacebookService::tokenStateLocked(const QString &token) const
{
    // Tested first, so an empty token is never valid, even if the account's own token were empty.
    if (token.isEmpty())
        return TokenState::Missing;
    if (token == m_account.token)
        return m_revoked ? TokenState::Revoked : TokenState::Valid;
    // Tokens of earlier accounts answer as revoked and not as unknown, which gives the client a
    // different message.
    if (m_retiredTokens.contains(token))
        return TokenState::Revoked;
    return TokenState::Unknown;
}

// Turns a failed token check into its 400 answer. Unknown and revoked tokens share code 190 and
// differ only in the message. Reads m_account, so the lock must be held.
FakeResponse FacebookService::graphTokenError(TokenState state) const
{
    switch (state) {
    case TokenState::Missing:
        return FakeResponse::json(400,
            graphError(
                QStringLiteral("An active access token must be used to query information about the current "
                               "user."),
                QStringLiteral("OAuthException"), 2500));
    case TokenState::Revoked:
        return FakeResponse::json(400,
            graphError(
                QStringLiteral("Error validating access token: User %1 has not authorized application.")
                    .arg(m_account.id),
                QStringLiteral("OAuthException"), 190));
    case TokenState::Unknown:
    // Callers ask only for states other than Valid; it is listed to cover the enumeration and
    // would get the general answer below.
    case TokenState::Valid:
        break;
    }
    return FakeResponse::json(400,
        graphError(QStringLiteral("Invalid OAuth access token."), QStringLiteral("OAuthException"), 190));
}

// ---- Switches and records ------------------------------------------------

void FacebookService::setFqlError(int code, const QString &table)
{
    // An empty table makes the error apply to every query. The name is lowered because fqlLocked()
    // compares it with a lowered one.
    QMutexLocker lock(&m_mutex);
    m_fqlError = qMakePair(code, table.toLower());
}

void FacebookService::clearFqlError()
{
    QMutexLocker lock(&m_mutex);
    m_fqlError.reset();
}

void FacebookService::setSignInMode(FacebookSignIn mode)
{
    {
        // The inner block frees the mutex before the server is called, so this method never holds
        // it while inside the server.
        QMutexLocker lock(&m_mutex);
        m_signIn = mode;
    }
    // Stalling is left to the server's fault on the dialog's path. Every other mode clears that
    // fault, or a stall set earlier would go on.
    if (mode == FacebookSignIn::Stall)
        m_server->setFault("GET", QStringLiteral("/dialog/oauth"), FakeFault::stall());
    else
        m_server->clearFault("GET", QStringLiteral("/dialog/oauth"));
}

QList<FacebookFqlRequest> FacebookService::fqlRequests() const
{
    QMutexLocker lock(&m_mutex);
    return m_fqlRequests;
}

QStringList FacebookService::fqlQueries() const
{
    QMutexLocker lock(&m_mutex);
    QStringList queries;
    for (const FacebookFqlRequest &request : m_fqlRequests)
        queries.append(request.query);
    return queries;
}

QStringList FacebookService::unansweredQueries() const
{
    QMutexLocker lock(&m_mutex);
    QStringList queries;
    // These three codes mean that the FQL engine could not read or accept the query itself, so
    // token errors are left out. An error set by setFqlError() with one of these codes is listed
    // too.
    for (const FacebookFqlRequest &request : m_fqlRequests) {
        if (request.errorCode == 601 || request.errorCode == 602 || request.errorCode == 604)
            queries.append(request.query);
    }
    return queries;
}

QList<FacebookFeedPost> FacebookService::feedPosts() const
{
    QMutexLocker lock(&m_mutex);
    return m_feedPosts;
}

QList<FacebookCreatedAlbum> FacebookService::createdAlbums() const
{
    QMutexLocker lock(&m_mutex);
    return m_createdAlbums;
}

QList<FacebookUpload> FacebookService::uploads() const
{
    QMutexLocker lock(&m_mutex);
    return m_uploads;
}

QStringList FacebookService::revocations() const
{
    QMutexLocker lock(&m_mutex);
    return m_revocations;
}

QList<FacebookSignInRequest> FacebookService::signInRequests() const
{
    QMutexLocker lock(&m_mutex);
    return m_signIns;
}

// Empties the records only: the data set, the token's state, the granted scope and the serial
// number go on as they were.
void FacebookService::clearRecords()
{
    QMutexLocker lock(&m_mutex);
    m_fqlRequests.clear();
    m_feedPosts.clear();
    m_createdAlbums.clear();
    m_uploads.clear();
    m_revocations.clear();
    m_signIns.clear();
}

// ---- FQL -----------------------------------------------------------------

FacebookFqlAnswer FacebookService::fqlLocked(const QString &query)
{
    // A forced error takes precedence over the engine and is given without touching the data set.
    if (m_fqlError) {
        // The table the query reads first: the outer one.
        static const QRegularExpression from(
            QStringLiteral("\\bfrom\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
        // In "SELECT pid FROM photo WHERE aid IN (SELECT aid FROM album)" the first match is
        // photo, so an error set for album does not strike here. Without a FROM the name is empty
        // and only an error for all tables applies.
        const QString table = from.match(query).captured(1).toLower();
        if (m_fqlError->second.isEmpty() || m_fqlError->second == table) {
            FacebookFqlAnswer answer;
            answer.errorCode = m_fqlError->first;
            answer.errorMessage = FacebookFql::errorMessage(answer.errorCode);
            answer.xml = FacebookFql::errorXml(answer.errorCode, answer.errorMessage, query);
            return answer;
        }
    }
    // The context points into the data set and at the generator, so it is good only while the lock
    // is held. Each random ordering moves the generator on for the next query.
    FacebookFqlContext context;
    context.data = &dataLocked();
    context.grantedRights = grantedRightsLocked();
    context.profilePictures = m_profilePictures;
    context.random = &m_random;
    return FacebookFql::answer(query, context);
}

// Runs a query without a token check and without a record, but a forced error still applies.
FacebookFqlAnswer FacebookService::runFql(const QString &query)
{
    QMutexLocker lock(&m_mutex);
    return fqlLocked(query);
}

FakeResponse FacebookService::handleFql(const FakeRequest &request)
{
    QMutexLocker lock(&m_mutex);
    FacebookFqlRequest record;
    // Query and token are noted before the token is judged, so that refused requests are recorded
    // as well.
    record.query = parameter(request, QStringLiteral("query")).value_or(QString());
    record.token = tokenOf(request);

    FacebookFqlAnswer answer;
    switch (tokenStateLocked(record.token)) {
    case TokenState::Missing:
        answer.errorCode = 102;
        answer.errorMessage = FacebookFql::errorMessage(102);
        break;
    case TokenState::Unknown:
        answer.errorCode = 190;
        answer.errorMessage = FacebookFql::errorMessage(190);
        break;
    case TokenState::Revoked:
        answer.errorCode = 190;
        // Names the user, unlike the general text for 190, so a revoked token can be told from an
        // unknown one.
        answer.errorMessage
            = QStringLiteral("Error validating access token: User %1 has not authorized application.")
                  .arg(m_account.id);
        break;
    case TokenState::Valid:
        answer = fqlLocked(record.query);
        break;
    }
    // The token errors above set only code and text; this gives them their document.
    if (answer.xml.isEmpty())
        answer.xml = FacebookFql::errorXml(answer.errorCode, answer.errorMessage, record.query);
    record.errorCode = answer.errorCode;
    record.rows = answer.rows;
    m_fqlRequests.append(record);
    // The query method answers its errors with 200 as well.
    return FakeResponse::xml(200, answer.xml);
}

// ---- Graph -----------------------------------------------------------------

FakeResponse FacebookService::handleMe(const FakeRequest &request)
{
    QMutexLocker lock(&m_mutex);
    const TokenState state = tokenStateLocked(tokenOf(request));
    if (state != TokenState::Valid)
        return graphTokenError(state);
    // From the account alone: the probe must not build the data set.
    const QString first = m_account.name.section(QLatin1Char(' '), 0, 0);
    // The first word is the first name and all the rest the last name: "A B C" gives "A" and "B
    // C". A name of one word leaves the last name empty.
    const QString last = m_account.name.section(QLatin1Char(' '), 1);
    QJsonObject user {{QStringLiteral("id"), m_account.id}, {QStringLiteral("name"), m_account.name},
        {QStringLiteral("first_name"), first}, {QStringLiteral("last_name"), last},
        {QStringLiteral("link"), m_baseUrl + QStringLiteral("/profile.php?id=") + m_account.id},
        {QStringLiteral("gender"), QStringLiteral("female")},
        {QStringLiteral("locale"), QStringLiteral("en_US")},
        {QStringLiteral("updated_time"), QStringLiteral("2012-05-26T09:12:44+0000")}};
    return json(200, user);
}

// Answers for the rights of the token's user; called with the lock held, like the other answer
// methods.
FakeResponse FacebookService::answerPermissions(const FakeRequest &request)
{
    const TokenState state = tokenStateLocked(tokenOf(request));
    if (state != TokenState::Valid)
        return graphTokenError(state);
    // The token is recorded and then revoked, so the same request sent again gets the revoked
    // error and adds no second record.
    if (request.method.toUpper() == "DELETE") {
        m_revocations.append(tokenOf(request));
        m_revoked = true;
        return FakeResponse::json(200, "true");
    }
    if (request.method.toUpper() == "GET") {
        QJsonObject rights;
        // All rights go into one object, the single element of the data array:
        // {"data":[{"installed":1,...}]}. A right that is not granted is simply absent.
        for (const QString &right : grantedRightsLocked())
            rights.insert(right, 1);
        return json(200, QJsonObject {{QStringLiteral("data"), QJsonArray {rights}}});
    }
    return FakeResponse::json(400,
        graphError(
            QStringLiteral("(#100) Unsupported %1 request.").arg(QString::fromUtf8(request.method.toLower())),
            QStringLiteral("OAuthException"), 100));
}

FakeResponse FacebookService::answerFeed(const FakeRequest &request)
{
    // Fills the record first and gives it the answer's status at the end, so that refused posts
    // are kept too. The checks run from token to right, privacy and content, and the first that
    // fails decides the answer.
    FacebookFeedPost post;
    post.token = tokenOf(request);
    post.message = parameter(request, QStringLiteral("message")).value_or(QString());
    post.link = parameter(request, QStringLiteral("link")).value_or(QString());
    const std::optional<QString> privacy = parameter(request, QStringLiteral("privacy"));
    // Keeps a privacy field sent empty apart from one not sent; both are accepted.
    post.hasPrivacy = privacy.has_value();
    post.privacy = privacy.value_or(QString());

    FakeResponse response;
    const TokenState state = tokenStateLocked(post.token);
    if (state != TokenState::Valid) {
        response = graphTokenError(state);
    } else if (!grantedRightsLocked().contains(QStringLiteral("publish_stream"))) {
        response = FakeResponse::json(403,
            graphError(
                QStringLiteral("(#200) The user hasn't authorized the application to perform this action"),
                QStringLiteral("OAuthException"), 200));
    } else if (!validPrivacy(post.privacy)) {
        response = FakeResponse::json(400,
            graphError(
                QStringLiteral("(#100) Invalid privacy parameter"), QStringLiteral("OAuthException"), 100));
    } else if (post.message.isEmpty() && post.link.isEmpty()) {
        response = FakeResponse::json(400,
            graphError(QStringLiteral("(#100) Missing message or attachment"),
                QStringLiteral("OAuthException"), 100));
    } else {
        // The serial is raised before use, so a service's first post number is 10150400000000001.
        // Uploads count on the same serial, so no post number is given twice.
        response = json(200,
            QJsonObject {{QStringLiteral("id"),
                m_account.id + QLatin1Char('_') + QString::number(10150400000000000LL + ++m_serial)}});
    }
    post.status = response.status;
    m_feedPosts.append(post);
    return response;
}

FakeResponse FacebookService::answerAlbumCreation(const FakeRequest &request)
{
    // As with posts, each attempt is recorded with its status, and the ids stay empty when it was
    // refused.
    FacebookCreatedAlbum created;
    created.token = tokenOf(request);
    created.name = parameter(request, QStringLiteral("name")).value_or(QString());

    FakeResponse response;
    const TokenState state = tokenStateLocked(created.token);
    if (state != TokenState::Valid) {
        response = graphTokenError(state);
    } else if (!grantedRightsLocked().contains(QStringLiteral("publish_stream"))) {
        response = FakeResponse::json(403,
            graphError(QStringLiteral("(#200) Requires extended permission: publish_stream"),
                QStringLiteral("OAuthException"), 200));
    } else if (created.name.trimmed().isEmpty()) {
        response = FakeResponse::json(400,
            graphError(QStringLiteral("(#100) Invalid album name"), QStringLiteral("OAuthException"), 100));
    } else {
        const QString description = parameter(request, QStringLiteral("message")).value_or(QString());
        // The album joins the data set that queries read, so later FQL can find it. The client
        // gets only the object id, while the record also keeps the aid.
        const FacebookAlbum &album
            = dataLocked().addAlbum(created.name, description, QDateTime::currentSecsSinceEpoch());
        created.objectId = album.objectId;
        created.aid = album.aid;
        response = json(200, QJsonObject {{QStringLiteral("id"), album.objectId}});
    }
    created.status = response.status;
    m_createdAlbums.append(created);
    return response;
}

FakeResponse FacebookService::answerUpload(const FakeRequest &request, const QString &target)
{
    // Everything that can be read from the body goes into the record before any check, so a test
    // can inspect a refused upload as well.
    FacebookUpload upload;
    upload.target = target;
    upload.contentTypeHeader = request.header("Content-Type");
    upload.body = FacebookMultipart::parse(upload.contentTypeHeader, request.body);
    // A token in the form's fields goes before one in the query string. It is kept as bytes and
    // judged as Latin-1.
    if (const FacebookMultipartPart *part = upload.body.field("access_token"))
        upload.token = part->data;
    else
        upload.token = tokenOf(request).toLatin1();
    if (const FacebookMultipartPart *part = upload.body.field("message"))
        upload.message = QString::fromUtf8(part->data);
    if (const FacebookMultipartPart *part = upload.body.field("privacy"))
        upload.privacy = part->data;
    if (const FacebookMultipartPart *file = upload.body.file()) {
        upload.fileName = file->fileName;
        upload.contentType = file->contentType;
        upload.bytes = file->data;
    }

    auto refuse = [](int status, const QString &message, int code) {
        return FakeResponse::json(status, graphError(message, QStringLiteral("OAuthException"), code));
    };
    FakeResponse response;
    const TokenState state = tokenStateLocked(QString::fromLatin1(upload.token));
    FacebookDataSet &data = dataLocked();
    const FacebookAlbum *album = nullptr;
    // The type must match as well as the name, so an ordinary album that happens to have this name
    // is not used. Finding none is no error for "me": the album stays null until the checks have
    // passed.
    if (target == QLatin1String("me")) {
        // Photos without an album go into the application's album, made at the first such upload.
        for (const FacebookAlbum *own : data.albumsOf(m_account.id)) {
            if (own->type == QLatin1String("app") && own->name == applicationAlbumName())
                album = own;
        }
    } else {
        album = data.albumByObjectId(target);
    }

    // A broken body is refused before its token is judged, since the fields read from it may be
    // incomplete. The image is decoded only once token, right and album have passed.
    if (!upload.body.ok) {
        response = refuse(400, QStringLiteral("(#324) Requires upload file"), 324);
    } else if (state != TokenState::Valid) {
        response = graphTokenError(state);
    } else if (!grantedRightsLocked().contains(QStringLiteral("publish_stream"))) {
        response = refuse(403, QStringLiteral("(#200) Requires extended permission: publish_stream"), 200);
    } else if (target != QLatin1String("me")
        && (!album || album->owner != m_account.id || !album->canUpload)) {
        // An unknown album, another owner's album and one closed to uploads all get this same
        // answer.
        response = refuse(400, QStringLiteral("(#120) Invalid album id"), 120);
    } else if (upload.bytes.isEmpty() || QImage::fromData(upload.bytes).isNull()) {
        response = refuse(400, QStringLiteral("(#324) Missing or invalid image file"), 324);
    } else if (!validPrivacy(QString::fromUtf8(upload.privacy))) {
        response = refuse(400, QStringLiteral("(#100) Invalid privacy parameter"), 100);
    } else {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Made only after every check has passed, so that a refused upload leaves no empty album
        // behind.
        if (!album)
            album = &data.addAlbum(applicationAlbumName(), QString(), now, QStringLiteral("app"));
        // No value means that the album takes no more photos. The album is read again after this
        // call, which relies on addPhoto() leaving the albums where they are in memory.
        const std::optional<FacebookPhoto> photo = data.addPhoto(album->index, upload.message, now);
        if (!photo) {
            response = refuse(400, QStringLiteral("(#321) Album is full"), 321);
        } else {
            // The ids are set only on success, so an empty photo id in the record marks a refused
            // upload.
            upload.albumObjectId = album->objectId;
            upload.photoObjectId = photo->objectId;
            response = json(200,
                QJsonObject {{QStringLiteral("id"), photo->objectId},
                    {QStringLiteral("post_id"),
                        m_account.id + QLatin1Char('_')
                            + QString::number(10150400000000000LL + ++m_serial)}});
        }
    }
    upload.status = response.status;
    m_uploads.append(upload);
    return response;
}

FakeResponse FacebookService::answerPicture(const FakeRequest &request, const QString &id)
{
    const QString type = request.queryValue(QStringLiteral("type"));
    const QString token = tokenOf(request);
    const TokenState state = tokenStateLocked(token);
    // A bad token is refused for every picture, while a missing one is let through here: profile
    // pictures are served without a token, and photos and albums ask for it below.
    if (state == TokenState::Unknown || state == TokenState::Revoked)
        return graphTokenError(state);
    FacebookDataSet &data = dataLocked();
    const QString subject = id == QLatin1String("me") ? m_account.id : id;
    const QString tag = QStringLiteral("picture:%1:%2").arg(subject, type);
    // Profiles are looked up first, so an id known as a profile never reaches the photo and album
    // branch.
    if (data.profile(subject))
        return jpeg(FacebookPictures::picture(type, tag));

    std::optional<FacebookPhoto> photo = data.photoByObjectId(subject);
    const FacebookAlbum *album = data.albumByObjectId(subject);
    // Comes before the test for a missing token, so an unknown id gets error 803 with or without
    // one.
    if (!photo && !album) {
        return FakeResponse::json(400,
            graphError(
                QStringLiteral("(#803) Some of the aliases you requested do not exist: %1").arg(subject),
                QStringLiteral("OAuthException"), 803));
    }
    if (state == TokenState::Missing) {
        return FakeResponse::json(400,
            graphError(QStringLiteral("An access token is required to request this resource."),
                QStringLiteral("OAuthException"), 104));
    }
    if (album) {
        // An album is shown by its cover photo, under the tag of the album that was asked for.
        photo = data.photoByObjectId(album->coverObjectId);
        if (!photo)
            return jpeg(FacebookPictures::picture(type, tag)); // an album without photos
    }
    // Maps the Graph's types to photo kinds: large is the full size and normal the 130 pixel one.
    // Everything else, an empty type included, gets the 75 pixel one.
    const char kind = type == QLatin1String("large") ? 'n' : type == QLatin1String("normal") ? 's' : 't';
    return jpeg(FacebookPictures::photo(photo->variant, kind, tag));
}

// Serves image files by their path alone, without a token.
FakeResponse FacebookService::answerCdn(const QString &path)
{
    // "/fbcdn/sphotos/<photo object id>_<n|s|t>.jpg" and "/fbcdn/hprofile/<id>_<q|t|s|n>.jpg"
    static const QRegularExpression file(
        QStringLiteral("^/fbcdn/(sphotos|hprofile)/([0-9]+)_([nstq])\\.jpg$"));
    // "/fbcdn/sphotos/12_s.jpg" gives the id 12 and the kind s. Any other form of path ends in the
    // 404 below.
    const QRegularExpressionMatch match = file.match(path);
    FacebookDataSet &data = dataLocked();
    if (match.hasMatch()) {
        const QString id = match.captured(2);
        const char kind = match.captured(3).at(0).toLatin1();
        // The kind q exists only for profile pictures, so a photo path with it is not found.
        if (match.captured(1) == QLatin1String("sphotos") && kind != 'q') {
            if (const std::optional<FacebookPhoto> photo = data.photoByObjectId(id))
                return jpeg(FacebookPictures::photo(
                    photo->variant, kind, QStringLiteral("photo:%1_%2").arg(id).arg(kind)));
        } else if (match.captured(1) == QLatin1String("hprofile") && data.profile(id)) {
            // The letters stand for other sizes than they do with photos: here n is 200 x 250, s
            // is 100 x 125, t is 50 x 63 and q is 50 x 50.
            const QString type = kind == 'n' ? QStringLiteral("large")
                : kind == 's'                ? QStringLiteral("normal")
                : kind == 't'                ? QStringLiteral("small")
                                             : QStringLiteral("square");
            return jpeg(FacebookPictures::picture(type, QStringLiteral("profile:%1_%2").arg(id).arg(kind)));
        }
    }
    return FakeResponse::text(404, QStringLiteral("Not Found"));
}

FakeResponse FacebookService::answerPage(const FakeRequest &request)
{
    // Serves the sign-in result pages and a plain page for each known album, photo, profile or
    // page, with no token needed.
    const QString path = request.path;
    if (path == QLatin1String("/connect/login_success.html")) {
        return htmlPage(QStringLiteral("Success"),
            QStringLiteral(
                "Success<br/>SECURITY WARNING: Please treat the URL above as you would your password "
                "and do not share it with anyone."));
    }
    if (path == QLatin1String("/login_failure.html"))
        return htmlPage(QStringLiteral("Login Failure"), QStringLiteral("Login Failure"));
    static const QStringList objectPages {
        QStringLiteral("/album.php"), QStringLiteral("/photo.php"), QStringLiteral("/profile.php")};
    if (!objectPages.contains(path) && !path.startsWith(QLatin1String("/pages/")))
        return notFound(request); // a browser's favicon, say: no need to build the data set
    FacebookDataSet &data = dataLocked();
    // Stays empty when the id is unknown, which leads to the same 404 as an unknown path.
    QString title;
    if (path == QLatin1String("/album.php")) {
        if (const FacebookAlbum *album = data.albumByObjectId(request.queryValue(QStringLiteral("fbid"))))
            title = album->name;
    } else if (path == QLatin1String("/photo.php")) {
        if (const std::optional<FacebookPhoto> photo
            = data.photoByObjectId(request.queryValue(QStringLiteral("fbid"))))
            title = QStringLiteral("Photo %1").arg(photo->position);
    } else if (path == QLatin1String("/profile.php")) {
        if (const FacebookProfile *profile = data.profile(request.queryValue(QStringLiteral("id"))))
            title = profile->name;
    } else if (path.startsWith(QLatin1String("/pages/"))) {
        // Skips the seven characters of "/pages/", so "/pages/12" looks up the profile 12.
        if (const FacebookProfile *profile = data.profile(path.mid(7)))
            title = profile->name;
    }
    if (title.isEmpty())
        return notFound(request);
    // Escaped here as well, because htmlPage() escapes the title but not the body.
    return htmlPage(title, QStringLiteral("<h1>%1</h1>").arg(htmlEscaped(title)));
}

FakeResponse FacebookService::handleGraph(const FakeRequest &request)
{
    // Taken once for all the answer methods, which do not lock themselves.
    QMutexLocker lock(&m_mutex);
    const QByteArray method = request.method.toUpper();
    // Empty parts are dropped, so "/me/feed" and "/me/feed/" both give "me" and "feed".
    const QStringList segments = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() == 2 && segments.first() == QLatin1String("me")) {
        const QString edge = segments.at(1);
        // Passed on for every method, since answerPermissions() tells GET, DELETE and the rest
        // apart itself.
        if (edge == QLatin1String("permissions"))
            return answerPermissions(request);
        if (method == "POST" && edge == QLatin1String("feed"))
            return answerFeed(request);
        if (method == "POST" && edge == QLatin1String("albums"))
            return answerAlbumCreation(request);
    }
    // The first segment is "me" or an album's object id; answerUpload() treats the two
    // differently.
    if (segments.size() == 2 && method == "POST" && segments.at(1) == QLatin1String("photos"))
        return answerUpload(request, segments.first());
    if (segments.size() == 2 && (method == "GET" || method == "HEAD")
        && segments.at(1) == QLatin1String("picture"))
        return answerPicture(request, segments.first());
    // Has to come before the general GET case, as answerPage() knows no image paths and would
    // answer 404.
    if ((method == "GET" || method == "HEAD") && request.path.startsWith(QLatin1String("/fbcdn/")))
        return answerCdn(request.path);
    // Also catches a GET of "/me/feed" or "/me/albums", which then ends as not found.
    if (method == "GET" || method == "HEAD")
        return answerPage(request);
    return notFound(request);
}

FakeResponse FacebookService::handleDialog(const FakeRequest &request)
{
    QMutexLocker lock(&m_mutex);
    // Recorded before the checks, so requests that end on an error page are listed too. The values
    // follow the order of the record's fields.
    FacebookSignInRequest signIn {request.queryValue(QStringLiteral("client_id")),
        request.queryValue(QStringLiteral("redirect_uri")), request.queryValue(QStringLiteral("scope")),
        request.queryValue(QStringLiteral("response_type")), request.queryValue(QStringLiteral("display"))};
    m_signIns.append(signIn);

    auto errorPage = [](int code, const QString &description) {
        return htmlPage(QStringLiteral("Error"),
            QStringLiteral("<h2>An error occurred. Please try later</h2><p>API Error Code: %1<br/>API Error "
                           "Description: %2</p>")
                .arg(code)
                .arg(htmlEscaped(description)));
    };
    if (signIn.clientId.isEmpty())
        return errorPage(101, QStringLiteral("Invalid application ID"));
    const QUrl redirect(signIn.redirectUri);
    if (signIn.redirectUri.isEmpty() || !redirect.isValid() || redirect.isRelative())
        return errorPage(191, QStringLiteral("The specified URL is not owned by the application"));
    // Only the token flow is served, as a grant puts the token straight into the redirect.
    if (signIn.responseType != QLatin1String("token"))
        return errorPage(100, QStringLiteral("Invalid response_type: %1").arg(signIn.responseType));

    switch (m_signIn) {
    case FacebookSignIn::Grant: {
        // A grant makes a revoked token valid again and its scope replaces the rights granted
        // before. An empty scope leaves only installed.
        m_revoked = false;
        m_signInScope = signIn.scope.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Encoded because a & or = in the token would break up the fragment's list of values; a
        // token "a|b" is sent as "a%7Cb".
        const QString token = QString::fromLatin1(QUrl::toPercentEncoding(m_account.token));
        return FakeResponse::redirect(302,
            signIn.redirectUri + QStringLiteral("#access_token=") + token + QStringLiteral("&expires_in=0"));
    }
    case FacebookSignIn::Deny:
        // Leads to the service's own failure page, whereas the refusal below returns to the
        // program's address with the error in its query.
        return FakeResponse::redirect(302, m_baseUrl + QStringLiteral("/login_failure.html"));
    case FacebookSignIn::Refuse:
        return FakeResponse::redirect(302,
            signIn.redirectUri
                + QStringLiteral(
                    "?error_reason=user_denied&error=access_denied&error_description=The+user+denied+"
                    "your+request."));
    case FacebookSignIn::Stay:
    case FacebookSignIn::Stall:
        // Staying means that the log-in form is shown and nothing is granted. A stall adds nothing
        // here, because setSignInMode() has set it on the server.
        break;
    }
    // The form's submit handler returns false, so pressing the button sends nothing and the page
    // stays.
    return htmlPage(QStringLiteral("Log In | Facebook"),
        QStringLiteral("<h2>Log in to use your Facebook account with Ravo Lumora.</h2>"
                       "<form onsubmit=\"return false;\"><label>Email <input name=\"email\"></label>"
                       "<label>Password <input name=\"pass\" type=\"password\"></label>"
                       "<input type=\"submit\" value=\"Log In\"></form>"));
}

// ---- Finding a server's service -------------------------------------------

std::shared_ptr<FacebookService> facebookServiceOf(FakeServer &server)
{
    // Returns the server's one service and makes it if none is alive. The registry's lock covers
    // both lookup and creation, so callers at the same moment get the same service.
    Registry &store = registry();
    QMutexLocker lock(&store.mutex);
    // Drops the entries of other servers whose service has ended. An expired entry for this server
    // may stay, as the insertion below replaces it.
    for (auto it = store.services.begin(); it != store.services.end();) {
        if (it.value().expired() && it.key() != &server)
            it = store.services.erase(it);
        else
            ++it;
    }
    // Takes shared ownership if the service is still alive. If a new server sits at the address of
    // a former one whose service has ended, this gives null and a fresh service is made.
    std::shared_ptr<FacebookService> service = store.services.value(&server).lock();
    if (!service) {
        service = std::make_shared<FacebookService>(server);
        store.services.insert(&server, service);
    }
    return service;
}

// The reference owns nothing: the shared pointer ends with this statement, so something else must
// keep the service alive, as the handlers set up by registerFacebookRoutes() do.
FacebookService &facebook(FakeServer &server)
{
    return *facebookServiceOf(server);
}

} // namespace testsupport
