/*
 * Answers the fake Dropbox calls from memory. Every registered route leads to one handler, which
 * locks the state, lets the authorisation page through unsigned and checks the signature of the
 * rest. A token moves from issued to approved to exchanged for an access token, and only an access
 * token opens the account, folder, upload and search calls. Tests reach the same state through
 * dropbox(), so their setters and getters take the same lock as the handler.
 */
#include "support/fake_services/DropboxRoutes.h"

#include <algorithm>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QSet>

#include "support/fake_services/FakeServer.h"

namespace testsupport {

// Shared by the handler and the public methods, which lock the mutex before touching a field. The
// helpers that receive a State do not lock: the mutex is not recursive, so locking it there would
// hang.
struct DropboxService::State {
    mutable QMutex mutex;
    QHash<QString, QString> requestTokens; // token -> secret
    // Tokens stay here after they are exchanged, so approvedCount() counts each distinct token
    // ever approved.
    QSet<QString> approved;
    QHash<QString, QString> accessTokens; // token -> secret
    // Entries have the form "nonce:timestamp", so the same nonce with another timestamp counts as
    // new.
    QSet<QString> seenNonces;
    QMap<QString, StoredFile> files;
    QStringList folders;
    QStringList refusals;
    QStringList baseStrings;
    int uploadStatus = 200;
    bool uploadWithoutPath = false;
    int counter = 0;
};

namespace {

QMutex registryMutex;
// Callers hold registryMutex while they use the returned reference. The pointers do not own the
// services; the route handlers keep those alive.
QHash<const FakeServer *, DropboxService *> &registry()
{
    static QHash<const FakeServer *, DropboxService *> services;
    return services;
}

// Leaves only letters, digits and "-", ".", "_", "~" as they are and encodes the UTF-8 bytes of
// the rest: "a b/c" becomes "a%20b%2Fc".
QString rfcEncode(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

FakeResponse refused(DropboxService::State &state, const QString &why)
{
    state.refusals << why;
    return FakeResponse::json(401, QJsonDocument(QJsonObject {{"error", why}}).toJson(QJsonDocument::Compact));
}

QByteArray jsonOf(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Checks the OAuth signature; on success `token` is the oauth_token sent
// (empty when none) and the result is empty, else the refusal.
std::optional<FakeResponse> checkSignature(
    DropboxService::State &state, const FakeRequest &request, QString &token, bool requestTokenCall)
{
    // The signature is kept apart because it cannot be part of the text it signs. It is read from
    // the query alone, while the other parameters may also come from a form body.
    QList<QPair<QString, QString>> parameters;
    QString signature;
    for (const auto &pair : request.query) {
        if (pair.first == QLatin1String("oauth_signature"))
            signature = pair.second;
        else
            parameters << pair;
    }
    if (request.header("Content-Type").startsWith("application/x-www-form-urlencoded"))
        parameters += FakeRequest::decodePairs(request.body);
    // Gives the first value of that name, or an empty string when it is absent.
    auto valueOf = [&](const char *name) {
        for (const auto &pair : parameters) {
            if (pair.first == QLatin1String(name))
                return pair.second;
        }
        return QString();
    };
    if (valueOf("oauth_consumer_key") != DropboxService::consumerKey())
        return refused(state, QStringLiteral("consumer"));
    if (valueOf("oauth_signature_method") != QLatin1String("HMAC-SHA1"))
        return refused(state, QStringLiteral("method"));
    // A missing or unreadable timestamp turns into 0 and so falls outside the window of 300
    // seconds either way.
    const qint64 timestamp = valueOf("oauth_timestamp").toLongLong();
    if (qAbs(QDateTime::currentSecsSinceEpoch() - timestamp) > 300)
        return refused(state, QStringLiteral("timestamp"));

    // Presence is checked apart from the value, so that a request token call with an empty
    // oauth_token is refused too.
    bool hasToken = false;
    for (const auto &pair : parameters)
        hasToken = hasToken || pair.first == QLatin1String("oauth_token");
    token = valueOf("oauth_token");
    QString tokenSecret;
    // An unknown token is not refused here. Its secret stays empty, so the call fails on the
    // signature, or on the handler's own token check if it was signed with an empty secret.
    if (requestTokenCall) {
        if (hasToken)
            return refused(state, QStringLiteral("token"));
    } else if (state.requestTokens.contains(token)) {
        tokenSecret = state.requestTokens.value(token);
    } else if (state.accessTokens.contains(token)) {
        tokenSecret = state.accessTokens.value(token);
    }

    QStringList pairs;
    for (const auto &[name, value] : parameters)
        pairs << rfcEncode(name) + QLatin1Char('=') + rfcEncode(value);
    std::sort(pairs.begin(), pairs.end());
    // Segments are encoded one by one so that the slashes between them survive. The whole URL is
    // encoded again for the base string, which turns a blank in a file name into "%20" here and
    // "%2520" there.
    QStringList segments;
    for (const QString &segment : request.path.split(QLatin1Char('/')))
        segments << rfcEncode(segment);
    const QString baseUrl = QStringLiteral("http://") + QString::fromLatin1(request.header("Host")).toLower()
        + segments.join(QLatin1Char('/'));
    const QString base = QString::fromLatin1(request.method) + QLatin1Char('&') + rfcEncode(baseUrl)
        + QLatin1Char('&') + rfcEncode(pairs.join(QLatin1Char('&')));
    // Recorded before the comparison, so a test can inspect the base string of a call with a wrong
    // signature. Calls refused earlier, for consumer, method, timestamp or a token sent too soon,
    // leave none.
    state.baseStrings << base;
    // The "&" stays even when there is no token secret, as in the request token call.
    const QByteArray key = rfcEncode(DropboxService::consumerSecret()).toUtf8() + '&' + rfcEncode(tokenSecret).toUtf8();
    const QByteArray expected
        = QMessageAuthenticationCode::hash(base.toUtf8(), key, QCryptographicHash::Sha1).toBase64();
    if (signature.toLatin1() != expected)
        return refused(state, QStringLiteral("signature"));

    // Checked after the signature, so that a badly signed call does not use up its nonce.
    const QString once = valueOf("oauth_nonce") + QLatin1Char(':') + valueOf("oauth_timestamp");
    if (state.seenNonces.contains(once))
        return refused(state, QStringLiteral("nonce"));
    state.seenNonces.insert(once);
    return std::nullopt;
}

// The counter before the "x" makes each token unique; the clock digits only vary it. The first
// token and secret of a fresh state start with "rt1x" and "rs2x". The caller holds the state's
// lock.
QString newToken(DropboxService::State &state, const char *prefix)
{
    return QLatin1String(prefix) + QString::number(++state.counter) + QStringLiteral("x")
        + QString::number(QDateTime::currentMSecsSinceEpoch() % 100000);
}

QJsonObject metadata(const QString &path, qint64 bytes, bool isDir)
{
    return QJsonObject {{"size", QStringLiteral("%1 bytes").arg(bytes)}, {"bytes", bytes}, {"path", path},
        {"is_dir", isDir}, {"root", "app_folder"}, {"revision", 1}};
}

FakeResponse handle(DropboxService::State &state, const FakeRequest &request)
{
    // Held for the whole request, so that checking a token and changing the state cannot mix with
    // another call.
    QMutexLocker lock(&state.mutex);
    const QString path = request.path;

    // Comes before the signature check because a browser opens this page with nothing but the
    // token.
    if (path == QLatin1String("/1/oauth/authorize")) {
        const QString token = request.queryValue(QStringLiteral("oauth_token"));
        if (!state.requestTokens.contains(token))
            return FakeResponse::text(400, QStringLiteral("Unknown request token"));
        state.approved.insert(token);
        return FakeResponse::bytes(200, "<html><head><title>Dropbox - Success</title></head><body>Approved</body></html>",
            "text/html; charset=utf-8");
    }

    QString token;
    const bool requestTokenCall = path == QLatin1String("/1/oauth/request_token");
    if (std::optional<FakeResponse> refusal = checkSignature(state, request, token, requestTokenCall))
        return *refusal;

    if (requestTokenCall) {
        const QString issued = newToken(state, "rt");
        const QString secret = newToken(state, "rs");
        state.requestTokens.insert(issued, secret);
        return FakeResponse::bytes(
            200, QStringLiteral("oauth_token_secret=%1&oauth_token=%2").arg(secret, issued).toUtf8(), "text/plain");
    }
    if (path == QLatin1String("/1/oauth/access_token")) {
        if (!state.requestTokens.contains(token))
            return refused(state, QStringLiteral("token"));
        if (!state.approved.contains(token))
            return refused(state, QStringLiteral("not approved"));
        // A request token works once. A second exchange no longer finds its secret and is refused.
        state.requestTokens.remove(token);
        const QString issued = newToken(state, "at");
        const QString secret = newToken(state, "as");
        state.accessTokens.insert(issued, secret);
        return FakeResponse::bytes(200,
            QStringLiteral("oauth_token_secret=%1&oauth_token=%2&uid=%3").arg(secret, issued, DropboxService::uid()).toUtf8(),
            "text/plain");
    }

    // checkSignature also accepts a call signed with a request token, so the calls below need this
    // check for an access token.
    if (!state.accessTokens.contains(token))
        return refused(state, QStringLiteral("token"));

    if (path == QLatin1String("/1/account/info")) {
        return FakeResponse::json(200,
            jsonOf({{"referral_link", "https://db.example/referrals/x"}, {"display_name", "Demo User"},
                {"uid", DropboxService::uid().toInt()}, {"country", "DE"},
                {"public_app_url", DropboxService::publicAppUrl()}}));
    }
    if (path == QLatin1String("/1/fileops/create_folder")) {
        const QString folder = request.queryValue(QStringLiteral("path"));
        if (request.queryValue(QStringLiteral("root")) != QLatin1String("sandbox"))
            return FakeResponse::json(400, jsonOf({{"error", "bad root"}}));
        // Case is ignored: "/music" is refused once "/Music" exists.
        if (state.folders.contains(folder, Qt::CaseInsensitive))
            return FakeResponse::json(403, jsonOf({{"error", "folder exists"}}));
        state.folders << folder;
        return FakeResponse::json(200, jsonOf(metadata(folder, 0, true)));
    }
    const QString putPrefix = QStringLiteral("/1/files_put/sandbox");
    if (path.startsWith(putPrefix + QLatin1Char('/')) && request.method == "PUT") {
        if (state.uploadStatus != 200)
            return FakeResponse::json(state.uploadStatus, jsonOf({{"error", "upload refused"}}));
        // Keeps the leading slash, so "/1/files_put/sandbox/Music/a.mp3" is stored as
        // "/Music/a.mp3", the same form putFile() takes. Storing the same path again replaces the
        // file.
        const QString stored = path.mid(putPrefix.size());
        state.files.insert(stored, {request.body, request.header("Content-Type")});
        QJsonObject answer = metadata(stored, request.body.size(), false);
        if (state.uploadWithoutPath)
            answer.remove(QStringLiteral("path"));
        return FakeResponse::json(200, jsonOf(answer));
    }
    if (path == QLatin1String("/1/search/sandbox/music")) {
        const QString query = request.queryValue(QStringLiteral("query"));
        QJsonArray hits;
        // Only the last path segment is compared with the query, and an empty query matches every
        // file below the music folder. Hits come in the map's key order.
        for (auto it = state.files.cbegin(); it != state.files.cend(); ++it) {
            if (it.key().startsWith(QLatin1String("/music/"), Qt::CaseInsensitive)
                && it.key().section(QLatin1Char('/'), -1).contains(query, Qt::CaseInsensitive))
                hits.append(metadata(it.key(), it.value().bytes.size(), false));
        }
        return FakeResponse::json(200, QJsonDocument(hits).toJson(QJsonDocument::Compact));
    }
    return FakeResponse::json(404, jsonOf({{"error", "not found"}}));
}

} // namespace

QPair<QString, QString> DropboxService::issueAccessToken()
{
    QMutexLocker lock(&state->mutex);
    const QString issued = newToken(*state, "at");
    const QString secret = newToken(*state, "as");
    state->accessTokens.insert(issued, secret);
    return {issued, secret};
}

void DropboxService::putFile(const QString &path, const QByteArray &bytes)
{
    QMutexLocker lock(&state->mutex);
    state->files.insert(path, {bytes, "text/plain"});
}

void DropboxService::setUploadStatus(int status)
{
    QMutexLocker lock(&state->mutex);
    state->uploadStatus = status;
}

void DropboxService::setUploadAnswerWithoutPath(bool without)
{
    QMutexLocker lock(&state->mutex);
    state->uploadWithoutPath = without;
}

// Returns a copy made under the lock, as the other list getters do, so that a test can read it
// while requests go on.
QMap<QString, DropboxService::StoredFile> DropboxService::files() const
{
    QMutexLocker lock(&state->mutex);
    return state->files;
}

QStringList DropboxService::folders() const
{
    QMutexLocker lock(&state->mutex);
    return state->folders;
}

QStringList DropboxService::refusals() const
{
    QMutexLocker lock(&state->mutex);
    return state->refusals;
}

QStringList DropboxService::baseStrings() const
{
    QMutexLocker lock(&state->mutex);
    return state->baseStrings;
}

int DropboxService::approvedCount() const
{
    QMutexLocker lock(&state->mutex);
    return int(state->approved.size());
}

// registerDropboxRoutes() must have run for this server first, since the looked-up pointer is
// dereferenced at once.
DropboxService &dropbox(FakeServer &server)
{
    QMutexLocker lock(&registryMutex);
    return *registry().value(&server);
}

void registerDropboxRoutes(FakeServer &server)
{
    // One service per server, alive as long as its routes are.
    auto service = std::make_shared<DropboxService>();
    service->state = std::make_shared<DropboxService::State>();
    {
        QMutexLocker lock(&registryMutex);
        // Replaces an entry left by an earlier server at the same address.
        registry().insert(&server, service.get());
    }
    // The captured shared pointer is what keeps the service alive; the registry holds only a plain
    // one.
    auto handler = [service](const FakeRequest &request) { return handle(*service->state, request); };
    for (const char *path : {"/1/oauth/request_token", "/1/oauth/access_token", "/1/oauth/authorize", "/1/account/info",
             "/1/fileops/create_folder", "/1/search/sandbox/music"})
        server.route({}, QLatin1String(path), handler);
    server.routePrefix("PUT", QStringLiteral("/1/files_put/sandbox/"), handler);
}

} // namespace testsupport
