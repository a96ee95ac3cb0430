/*
 * Signs the user in to Dropbox, uploads files and builds links to them. Every request passes
 * through call(), which returns a status and a body; status 0 means that no answer came, and the
 * callers decide what counts as success. CreateAccount() fetches a request token, lets two prompts
 * write m_ok, exchanges the token and has the account checked before the new tokens are saved. The
 * uploads rest on makeFolder() and putFile(). Links start with m_publicAppUrl, which only
 * checkAccount() sets, so an account check has to succeed before an upload can give a usable link.
 */
#include "sharing/clsDropbox.h"

#include <cmath>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QUrl>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/JsonValue.h"
#include "foundation/ModalDialog.h"
#include "foundation/TimeStamp.h"
#include "foundation/WholeAnswer.h"
#include "foundation/modMain.h"
#include "platform/Database.h"
#include "platform/RecordSet.h"
#include "platform/SecretProtector.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "sharing/frmAuthorize.h"
#include "sharing/frmCompleteAuthorization.h"

namespace {

constexpr qint16 msgAuthorizationFailed = 570;
// The numbers the upload message gives its causes.
constexpr qint32 errFileNotFound = 53;
// Reported when a call comes back with status 0.
constexpr qint32 errNoConnection = 12029;
// Reported when the service answered with success but the body lacks what was asked for.
constexpr qint32 errBadAnswer = 13;

QString setting(const char *name)
{
    // The key is "Dropbox/" plus the name, so "ApiBase" is read from "Dropbox/ApiBase", anew at
    // each call.
    return platform::Settings::value(QStringLiteral("Dropbox/") + QLatin1String(name));
}

// The address as OAuth signs it: lower-case scheme and host, the port only
// when it is not the scheme's own, then the path (no trailing "/").
QString normalizedBase(const QString &base)
{
    const QUrl url(base);
    QString out = url.scheme().toLower() + QStringLiteral("://") + url.host().toLower();
    const int port = url.port();
    // QUrl gives -1 when the address names no port. Port 443 is dropped for https but kept for
    // http, and 8443 is kept for both.
    const bool defaultPort = port == -1 || (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 && port == 80)
        || (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && port == 443);
    if (!defaultPort)
        out += QLatin1Char(':') + QString::number(port);
    QString path = url.path(QUrl::FullyEncoded);
    // Callers append paths that begin with "/", so a slash left here would be doubled in both the
    // address and the signature.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return out + path;
}

// Shared by the whole program and copied by each client when it is constructed; a later change
// does not reach clients that exist already.
int defaultApiTimeoutMs = clsDropbox::kApiTimeoutMs;
int defaultUploadTimeoutMs = clsDropbox::kUploadTimeoutMs;

QString text(const QByteArray &body)
{
    return QString::fromUtf8(body);
}

// A path the service gave ("/Music/my song #1.mp3") as it stands in a link:
// each segment percent-encoded, so a blank, "#" or "%" in a file name does
// not break or cut the link.
QString linkPath(const QString &path)
{
    // The leading "/" gives an empty first segment, which join() turns back into the slash:
    // "/Music/my song.mp3" becomes "/Music/my%20song.mp3". Encoding the whole path at once would
    // escape the separators too.
    QStringList segments = path.split(QLatin1Char('/'));
    for (QString &segment : segments)
        segment = OAuthSignature::encode(segment);
    return segments.join(QLatin1Char('/'));
}

} // namespace

clsDropbox::clsDropbox() : m_apiTimeoutMs(defaultApiTimeoutMs), m_uploadTimeoutMs(defaultUploadTimeoutMs)
{
    // Called for its effect on the members; the record set is dropped. The request runs under the
    // default time limit, since setTimeouts() can only be called afterwards.
    GetAuthDBUserInfoFromDB();
}

clsDropbox::~clsDropbox()
{
    // Takes back a wait pointer that is still set when the client goes away.
    restorePointer();
}

void clsDropbox::setTimeouts(int apiMs, int uploadMs)
{
    // Holds for the calls that follow. The values are taken as they are, without the fallback of
    // setDefaultTimeouts().
    m_apiTimeoutMs = apiMs;
    m_uploadTimeoutMs = uploadMs;
}

void clsDropbox::setDefaultTimeouts(int apiMs, int uploadMs)
{
    // Each limit falls back on its own: (5000, 0) gives 5 seconds for the API calls and the
    // built-in limit for uploads.
    defaultApiTimeoutMs = apiMs > 0 ? apiMs : kApiTimeoutMs;
    defaultUploadTimeoutMs = uploadMs > 0 ? uploadMs : kUploadTimeoutMs;
}

void clsDropbox::restorePointer()
{
    // Qt keeps override cursors on a stack, so one may be taken off only if this client put one
    // on; m_busyPointer records that. Without a GUI application there is no pointer to restore.
    if (m_busyPointer && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    m_busyPointer = false;
}

// The result lies between 123400 and 9999999, because bounded() leaves out its upper limit.
QString clsDropbox::MakeNonce() const
{
    // Drawn from the system's secure generator: a clock-seeded draw repeats
    // within a second, and the service refuses a repeated nonce as a replay.
    return QString::number(123400 + QRandomGenerator::system()->bounded(9876600));
}

// Sends one signed request and waits for it. encodedPath must be percent-encoded already, since it
// goes unchanged into both the signature and the address, while the names and values in own must
// be plain, since they are encoded here.
clsDropbox::Answer clsDropbox::call(const QString &method, const QString &base, const QString &encodedPath,
    const OAuthSignature::Parameters &own, bool withToken, const QString &token, const QString &tokenSecret,
    const QByteArray &body, const QByteArray &contentType, int timeoutMs)
{
    const QString baseUrl = normalizedBase(base) + encodedPath;
    OAuthSignature::Parameters parameters {
        {QStringLiteral("oauth_consumer_key"), setting("ConsumerKey")},
        {QStringLiteral("oauth_nonce"), MakeNonce()},
        {QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1")},
        {QStringLiteral("oauth_timestamp"), QString::number(QDateTime::currentSecsSinceEpoch())},
        {QStringLiteral("oauth_version"), QStringLiteral("1.0")},
    };
    // Left out when asking for a request token, as there is no token yet.
    if (withToken)
        parameters.append({QStringLiteral("oauth_token"), token});
    parameters += own;
    // The signature covers all parameters gathered so far, own ones included, so it is computed
    // after the last of them and appended only afterwards. Their order here does not matter,
    // because the base string sorts them.
    const QString signature = OAuthSignature::sign(
        OAuthSignature::baseString(method, baseUrl, parameters), setting("ConsumerSecret"), tokenSecret);
    parameters.append({QStringLiteral("oauth_signature"), signature});

    QStringList pairs;
    for (const auto &[name, value] : parameters)
        pairs << OAuthSignature::encode(name) + QLatin1Char('=') + OAuthSignature::encode(value);

    // All parameters travel in the query, for POST and PUT as well. The body is not part of the
    // signature.
    m_request.open(method, baseUrl + QLatin1Char('?') + pairs.join(QLatin1Char('&')), false);
    m_request.setTimeout(timeoutMs);
    m_request.setRequestHeader("Content-Type", contentType);
    Answer answer;
    // A failed send returns the fresh Answer with status 0 and no body, which the callers report
    // as no connection.
    if (!m_request.send(body))
        return answer;
    answer.status = m_request.status();
    answer.body = m_request.responseBody();
    return answer;
}

// Returns 1 once the new tokens are stored and the account has answered, otherwise 0. The steps
// depend on each other: the web page needs the request token, and the exchange needs the user's
// approval on that page.
qint32 clsDropbox::CreateAccount()
{
    emit StatusChange(QStringLiteral("Please wait - Communicating with Dropbox..."));
    // The flag keeps a second override cursor from being pushed, as restorePointer() takes off
    // only one.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && !m_busyPointer) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_busyPointer = true;
    }

    QString requestToken;
    QString requestSecret;
    if (!RequestAuthorization(requestToken, requestSecret)) {
        restorePointer();
        tellSignInFailed();
        return 0;
    }

    // Cleared before the prompt is shown, so a window that closes without writing an answer counts
    // as a refusal.
    m_ok = false;
    restorePointer();
    {
        frmAuthorize &prompt = frmAuthorize::instance();
        prompt.OParent(this);
        SetModalDialogOpen(true);
        prompt.exec();
        SetModalDialogOpen(false);
    }
    // Handles pending events, such as repainting where the prompt stood, before the next step.
    QCoreApplication::processEvents();

    if (m_ok) {
        const QString page = normalizedBase(setting("WebBase")) + QStringLiteral("/1/oauth/authorize?oauth_token=")
            + OAuthSignature::encode(requestToken);
        if (!platform::Shell::openExternalLink(page)) {
            QString title = strAppTitle;
            FoundationWindows::instance().funcMessageDisplay(msgAuthorizationFailed, 16, title, QString());
            return 0;
        }
        // Still true from the first prompt; unless cleared, a second prompt that wrote nothing
        // would pass as approval.
        m_ok = false;
        restorePointer();
        frmCompleteAuthorization &prompt = frmCompleteAuthorization::instance();
        prompt.OParent(this);
        SetModalDialogOpen(true);
        prompt.exec();
        SetModalDialogOpen(false);
        QCoreApplication::processEvents();
    }
    // Catches a refusal at either prompt. The user chose it, so no message is shown.
    if (!m_ok)
        return 0;

    if (!GetAccessToken(requestToken, requestSecret)) {
        restorePointer();
        // The user approved, yet the service gave no usable token or account.
        tellSignInFailed();
        return 0;
    }
    // Reads the saved row back and checks the account with it, so success also proves that the
    // stored secret can be read again.
    GetAuthDBUserInfoFromDB();
    if (!m_accountOk) {
        tellSignInFailed();
        return 0;
    }
    return 1;
}

void clsDropbox::tellSignInFailed() const
{
    if (!blnOnline) {
        FoundationWindows::instance().showInternetNotice();
        return;
    }
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(msgAuthorizationFailed, 16, title, QString());
}

bool clsDropbox::RequestAuthorization(QString &requestToken, QString &requestSecret)
{
    // Signed with the consumer secret alone: the token secret is empty, so the key ends in "&".
    const Answer answer = call(QStringLiteral("POST"), setting("ApiBase"), QStringLiteral("/1/oauth/request_token"),
        {}, false, QString(), QString(), {}, "application/x-www-form-urlencoded", m_apiTimeoutMs);
    const auto values = WholeAnswer::formFields(answer.status, answer.body, {u"oauth_token_secret", u"oauth_token"});
    // On failure the two output strings stay as the caller passed them.
    if (!values)
        return false;
    requestSecret = values->value(QStringLiteral("oauth_token_secret"));
    requestToken = values->value(QStringLiteral("oauth_token"));
    return true;
}

bool clsDropbox::GetAccessToken(const QString &requestToken, const QString &requestSecret)
{
    // Signed with the request token and its secret, which serve only for this exchange.
    const Answer answer = call(QStringLiteral("POST"), setting("ApiBase"), QStringLiteral("/1/oauth/access_token"),
        {}, true, requestToken, requestSecret, {}, "application/x-www-form-urlencoded", m_apiTimeoutMs);
    // Only a whole answer replaces what is stored.
    const auto values
        = WholeAnswer::formFields(answer.status, answer.body, {u"oauth_token_secret", u"oauth_token", u"uid"});
    if (!values)
        return false;
    // The new tokens are kept only for an account that answers: stored
    // tokens whose account check fails would make every later share fail.
    m_accessToken = values->value(QStringLiteral("oauth_token"));
    // The members must hold the new tokens before checkAccount(), which signs with them. If the
    // check fails, the table is left alone and the next GetAuthUserInfo() loads its row again.
    m_uid = values->value(QStringLiteral("uid"));
    m_tokenSecret = values->value(QStringLiteral("oauth_token_secret"));
    if (!checkAccount())
        return false;
    return SaveTokens(m_accessToken, m_uid, m_tokenSecret);
}

bool clsDropbox::SaveTokens(const QString &token, const QString &uid, const QString &tokenSecret)
{
    // Without a database the sign-in fails, as the tokens could not be kept.
    if (!objConnection)
        return false;
    const std::optional<QString> protectedSecret = platform::SecretProtector::protect(tokenSecret);
    if (!protectedSecret)
        return false; // never stored in the clear
    // Delete and insert succeed or fail together, so a failed insert does not lose the tokens
    // stored before.
    if (!objConnection->beginTransaction())
        return false;
    // Emptying the table first leaves a single row, which is why GetAuthUserInfo() reads just the
    // first.
    const bool stored = objConnection->execute(QStringLiteral("DELETE FROM tblDropBox"))
        && objConnection->execute(
            QStringLiteral("INSERT INTO tblDropBox (oauth_token, uid, oauth_token_secret) VALUES (?, ?, ?)"),
            {token, uid, *protectedSecret});
    if (!stored) {
        objConnection->rollback();
        return false;
    }
    return objConnection->commit();
}

platform::RecordSet clsDropbox::GetAuthUserInfo()
{
    // Cleared first, so that a missing row or database leaves no tokens from an earlier load
    // behind.
    m_accessToken.clear();
    m_uid.clear();
    m_tokenSecret.clear();
    if (!objConnection)
        return {};
    platform::RecordSet rs
        = objConnection->query(QStringLiteral("SELECT oauth_token, uid, oauth_token_secret FROM tblDropBox"));
    if (!rs.eof()) {
        // A secret that is not in protected form counts as none: a new
        // authorisation replaces the row.
        const std::optional<QString> secret = platform::SecretProtector::unprotect(rs.text("oauth_token_secret"));
        // Token, uid and secret are taken together or not at all; IsAuthoriseUserExist() can
        // therefore judge by the secret alone.
        if (secret && !secret->isEmpty()) {
            m_accessToken = rs.text("oauth_token");
            m_uid = rs.text("uid");
            m_tokenSecret = *secret;
        }
    }
    // Handed back even when the secret was not accepted, and its secret column is still in
    // protected form.
    return rs;
}

platform::RecordSet clsDropbox::GetAuthDBUserInfoFromDB()
{
    platform::RecordSet rs = GetAuthUserInfo();
    // Loads the tokens once more and asks the service; the outcome stays in m_accountOk and
    // m_publicAppUrl.
    IsAppUser();
    return rs;
}

bool clsDropbox::IsAppUser()
{
    // Replaces the tokens in memory with the stored ones. GetAccessToken() therefore calls
    // checkAccount() directly, as its new tokens are not stored yet.
    GetAuthUserInfo();
    return checkAccount();
}

bool clsDropbox::checkAccount()
{
    const Answer answer = call(QStringLiteral("POST"), setting("ApiBase"), QStringLiteral("/1/account/info"), {},
        true, m_accessToken, m_tokenSecret, {}, "application/x-www-form-urlencoded", m_apiTimeoutMs);
    // The old address goes whatever the answer was, so a failed check leaves no base for links.
    m_publicAppUrl.clear();
    // Every shared link is built on this address: only a whole account
    // answer naming a web address sets it.
    const JsonValue account = WholeAnswer::jsonObject(answer.status, text(answer.body), {u"public_app_url"});
    const QString url = account.value(u"public_app_url").toText();
    // The host is checked as well, because an address with a web scheme but no host could not
    // carry a link.
    if (platform::Shell::isWebLink(url) && !QUrl(url).host().isEmpty())
        m_publicAppUrl = url;
    m_accountOk = !m_publicAppUrl.isEmpty();
    return m_accountOk;
}

bool clsDropbox::IsAuthoriseUserExist()
{
    GetAuthUserInfo();
    // Without a usable secret the answer is no, and the account request is saved.
    if (m_tokenSecret.isEmpty())
        return false;
    return IsAppUser();
}

void clsDropbox::CreateFolder(const QString &folderName)
{
    // The outcome is dropped: with no error object passed, a failure here stays silent.
    makeFolder(folderName, nullptr);
}

bool clsDropbox::makeFolder(const QString &folderName, UploadError *error)
{
    // The folder name goes in plain, since call() encodes the parameter values.
    const Answer answer = call(QStringLiteral("POST"), setting("ApiBase"), QStringLiteral("/1/fileops/create_folder"),
        {{QStringLiteral("path"), QLatin1Char('/') + folderName}, {QStringLiteral("root"), QStringLiteral("sandbox")}},
        true, m_accessToken, m_tokenSecret, {}, "application/x-www-form-urlencoded", m_apiTimeoutMs);
    // A folder that exists already (403) is no obstacle; a service that is
    // down or answers half a folder is.
    if (answer.status == 403 || !WholeAnswer::jsonObject(answer.status, text(answer.body), {u"path"}).isEmpty())
        return true;
    // The pointer may be null. Status 0 is reported as 12029, a 200 without a usable body as 13,
    // and others under their own number, such as 500.
    if (error) {
        *error = answer.status == 0
            ? UploadError {errNoConnection, QStringLiteral("Cannot communicate with Dropbox")}
            : UploadError {answer.status == 200 ? errBadAnswer : answer.status,
                  QStringLiteral("Dropbox did not create the folder ") + folderName};
    }
    return false;
}

// encodedTarget is the path below the sandbox with its segments encoded already. storedPath may be
// relied on only when the result is true.
bool clsDropbox::putFile(const QString &localPath, const QString &encodedTarget, QString &storedPath, UploadError &error)
{
    QFile file(localPath);
    if (localPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        error = {errFileNotFound, QStringLiteral("File not found: ") + JustFileName(localPath)};
        return false;
    }
    // The whole file is held in memory while it is sent.
    const QByteArray bytes = file.readAll();
    file.close();
    const Answer answer = call(QStringLiteral("PUT"), setting("ContentBase"),
        QStringLiteral("/1/files_put/sandbox/") + encodedTarget, {}, true, m_accessToken, m_tokenSecret, bytes,
        "text/plain", m_uploadTimeoutMs);
    // Tested before the general status check, which would otherwise report a lost connection as a
    // refusal with number 0.
    if (answer.status == 0) {
        error = {errNoConnection, QStringLiteral("Cannot communicate with Dropbox")};
        return false;
    }
    if (!WholeAnswer::isSuccess(answer.status)) {
        error = {answer.status, QStringLiteral("Dropbox refused the file ") + JustFileName(localPath)};
        return false;
    }
    // Only an answer that says, whole, where the file now lies shows it arrived.
    const JsonValue stored = WholeAnswer::jsonObject(answer.status, text(answer.body), {u"path"});
    storedPath = stored.value(u"path").toText();
    // Links are made by putting this path straight after m_publicAppUrl, so it has to bring its
    // own leading slash.
    if (!storedPath.startsWith(QLatin1Char('/'))) {
        error = {errBadAnswer, QStringLiteral("Dropbox did not say where the file was stored")};
        return false;
    }
    return true;
}

void clsDropbox::showUploadError(const UploadError &error) const
{
    QString title = strAppTitle;
    // A missing song.mp3 reads "Error 53 (File not found: song.mp3) in procedure UploadFiles of
    // Class Module clsDropbox".
    FoundationWindows::instance().funcMessageDisplay(999, 0, title,
        QStringLiteral("Error %1 (%2) in procedure UploadFiles of Class Module clsDropbox")
            .arg(error.number)
            .arg(error.description));
}

QString clsDropbox::UploadFile(const QString &path)
{
    const QString name = JustFileName(path);
    emit StatusChange(QStringLiteral("Uploading ") + name + QStringLiteral("..."));
    QString storedPath;
    UploadError error;
    // The name is encoded here because it becomes part of the address, which call() does not
    // encode.
    if (!putFile(path, OAuthSignature::encode(name), storedPath, error)) {
        showUploadError(error);
        return {};
    }
    emit StatusChange(QStringLiteral("Uploading completed."));
    // The requests block the thread, so pending events are handled here to let the status text
    // appear.
    QCoreApplication::processEvents();
    // Built from the path the service reported, not from the local name, so the link stays right
    // if the two differ.
    return m_publicAppUrl + linkPath(storedPath);
}

QString clsDropbox::UploadFolder(const QString &tabFileList)
{
    const QString folderName = QStringLiteral("Ravo-") + TimeStamp();
    emit StatusChange(QStringLiteral("Creating folder..."));
    UploadError error;
    // The error has been shown by the time the empty link is returned, so the caller need not
    // report it again.
    if (!makeFolder(folderName, &error)) {
        showUploadError(error);
        return {};
    }
    return UploadFilesToFolder(folderName, tabFileList);
}

QString clsDropbox::UploadFilesToFolder(const QString &folderName, const QString &tabFileList)
{
    // Files go up one by one in list order. The first failure ends the run with an empty link, and
    // files already sent stay in the folder.
    for (const QString &path : tabFileList.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
        const QString name = JustFileName(path);
        emit StatusChange(QStringLiteral("Uploading ") + name + QStringLiteral("..."));
        // The show's Dropbox copy of its description goes up under the name the player reads.
        QString storedName = name;
        // "ShowDB.xml" is stored as "Show.xml"; "showdb.xml" keeps its name, as case counts.
        storedName.replace(QLatin1String("DB.xml"), QLatin1String(".xml"), Qt::CaseSensitive);
        QString storedPath;
        UploadError error;
        // Folder and name are encoded separately, so the "/" between them remains a separator.
        if (!putFile(path, OAuthSignature::encode(folderName) + QLatin1Char('/') + OAuthSignature::encode(storedName),
                storedPath, error)) {
            showUploadError(error);
            return {};
        }
        QCoreApplication::processEvents();
    }
    emit StatusChange(QStringLiteral("Uploading completed."));
    // Points to the folder's start page, which has to be among the listed files for the link to
    // open. FileExistOnDB() uses this result only to see whether the upload worked.
    return m_publicAppUrl + QLatin1Char('/') + linkPath(folderName) + QStringLiteral("/index.html");
}

QString clsDropbox::FileExistOnDB(const QString &path)
{
    // Loads the tokens without an account check; m_publicAppUrl stays as the last check left it.
    GetAuthUserInfo();
    const QString name = JustFileName(path);
    const Answer answer = call(QStringLiteral("POST"), setting("ApiBase"), QStringLiteral("/1/search/sandbox/music"),
        {{QStringLiteral("query"), name}}, true, m_accessToken, m_tokenSecret, {}, "application/x-www-form-urlencoded",
        m_apiTimeoutMs);
    const JsonValue hits = WholeAnswer::jsonList(answer.status, text(answer.body), {u"bytes", u"path"});
    // An empty value means an unusable answer. A search without hits is a list with count 0 and
    // goes on to the upload below.
    if (hits.isEmpty()) {
        showUploadError(answer.status == 0
                ? UploadError {errNoConnection, QStringLiteral("Cannot communicate with Dropbox")}
                : UploadError {WholeAnswer::isSuccess(answer.status) ? errBadAnswer : answer.status,
                      QStringLiteral("Dropbox did not answer the search for ") + name});
        return {};
    }
    if (hits.list()->count() > 0) {
        const JsonValue first = hits[1];
        const double bytes = first.value(u"bytes").toDouble();
        const QString found = first.value(u"path").toText();
        // The size tells whether the hit is the same file: a local track of 3500000 bytes matches
        // only a hit of 3500000. If it differs, the result is an empty link and nothing is
        // uploaded.
        if (found.startsWith(QLatin1Char('/')) && QFileInfo(path).size() == qint64(bytes))
            return m_publicAppUrl + linkPath(found);
        return {};
    }
    UploadError error;
    // A folder that is there already counts as success, so this can run before each upload.
    if (!makeFolder(QStringLiteral("Music"), &error)) {
        showUploadError(error);
        return {};
    }
    if (UploadFilesToFolder(QStringLiteral("Music"), path).isEmpty())
        return {};
    // Links to the track itself rather than to the folder page that UploadFilesToFolder() returns.
    return m_publicAppUrl + QStringLiteral("/Music/") + linkPath(name);
}

QString clsDropbox::UploadDefaultMusic()
{
    CreateFolder(QStringLiteral("Music"));
    QStringList tracks;
    for (const char *track : {"Default Music.mp3", "BeforeDawn.mp3", "GrandeVista.mp3", "RiverMeditation.mp3",
             "RunningWaters.mp3"})
        tracks << strResourcePath + QStringLiteral("Music/") + QLatin1String(track);
    return UploadFilesToFolder(QStringLiteral("Music"), tracks.join(QLatin1Char('\t')));
}

QString clsDropbox::SetBytes(double byteCount)
{
    // NaN and the infinities would pass or fail the comparisons below without giving a sensible
    // text.
    if (!std::isfinite(byteCount))
        return QStringLiteral("0 Bytes");
    constexpr double kb = 1024.0;
    // The largest unit is tested first, as a gigabyte would also pass the smaller limits. 1536
    // falls through to the last test and gives "1.5 KB".
    if (byteCount >= kb * kb * kb)
        return QString::number(byteCount / kb / kb / kb, 'f', 1) + QStringLiteral(" GB");
    if (byteCount >= kb * kb)
        return QString::number(byteCount / kb / kb, 'f', 1) + QStringLiteral(" MB");
    if (byteCount >= kb)
        return QString::number(byteCount / kb, 'f', 1) + QStringLiteral(" KB");
    // Fractions are cut, not rounded: 999.7 gives "999 Bytes".
    return QString::number(std::floor(byteCount), 'f', 0) + QStringLiteral(" Bytes");
}
