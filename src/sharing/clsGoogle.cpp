/*
 * Turns a stored or newly approved Google sign-in into an access token, then uses it to post files
 * to the user's Google Sites site. The constructor loads the tblGoogle row and trades its refresh
 * token for a new access token; SignIn gets both tokens through the browser window, which hands
 * its result back in the global strAuthResult, and GetUserInfo stores them. Uploading has a fixed
 * order: GetGoogleSites sets m_siteName, CreateFolder posts a page to that site, and
 * UploadFilesToPage attaches files to the page's id. All requests go through send on the single
 * m_request.
 */
#include "sharing/clsGoogle.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>

#include <pugixml.hpp>

#include "facebook/frmAuthBrowser.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/TimeStamp.h"
#include "foundation/WholeAnswer.h"
#include "foundation/Escape.h"
#include "foundation/modMain.h"
#include "platform/Database.h"
#include "platform/EndProgram.h"
#include "platform/RecordSet.h"
#include "platform/SecretProtector.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"

namespace {

const char kAtom[] = "http://www.w3.org/2005/Atom";
// The category scheme that marks what kind of entry is posted; its term is kSites plus a suffix,
// "#filecabinet" for the page and "#attachment" for a file.
const char kKind[] = "http://schemas.google.com/g/2005#kind";
const char kSites[] = "http://schemas.google.com/sites/2008";

QString setting(const char *name)
{
    return platform::Settings::value(QStringLiteral("Google/") + QLatin1String(name));
}

// Values must be percent-encoded before they come here: this only makes bytes of the text, so a
// raw "&" inside a value would start a new field.
QByteArray form(const QString &text)
{
    return text.toUtf8();
}

const QString CannotCommunicate = QStringLiteral("Cannot communicate with Google.");

} // namespace

// The text of the first element of that name (any prefix) in an XML answer
// that is whole with that root.
QString firstElementText(int status, const QByteArray &xml, QStringView root, const char *xpath)
{
    const WholeAnswer::XmlAnswer answer = WholeAnswer::readXml(status, xml, root);
    if (!answer.whole)
        return {};
    // An element that is there but holds no text gives the same empty string as a missing one, and
    // the callers treat both as no answer.
    const pugi::xpath_node node = answer.document->select_node(xpath);
    return node ? QString::fromUtf8(node.node().child_value()) : QString();
}

namespace {

QString storedName(const QString &path)
{
    QString name = JustFileName(path);
    // "AlbumDB.xml" is posted as "Album.xml". The match is case-sensitive, and names without
    // "DB.xml" pass unchanged.
    name.replace(QLatin1String("DB.xml"), QLatin1String(".xml"));
    return name;
}

} // namespace

clsGoogle::clsGoogle()
{
    ReadAuthFile();
    // With a usable stored row this makes a network call inside the constructor, so it runs under
    // the default limit of 30000 ms: setTimeout can only be called on the finished object.
    GetAuthGoogleUserInfoFromDB();
}

clsGoogle::~clsGoogle() = default;

void clsGoogle::ReadAuthFile()
{
    // Read for its presence only: no field of it is taken.
    const QString path = strResourcePath + QStringLiteral("auth.txt");
    if (PathExists(path, PATH_FILE))
        (void)platform::TextFile::read(path).value_or(QString()).split(QLatin1Char('\t'));
}

// Runs one request and waits for it. A request that cannot be sent gives the default Answer,
// status 0 with an empty body, so callers make no separate transport check and leave the verdict
// to the WholeAnswer readers.
clsGoogle::Answer clsGoogle::send(
    const QString &method, const QString &url, const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body)
{
    m_request.open(method, url, false);
    m_request.setTimeout(m_timeoutMs);
    for (const auto &[name, value] : headers)
        m_request.setRequestHeader(name, value);
    Answer answer;
    if (!m_request.send(body))
        return answer;
    answer.status = m_request.status();
    answer.body = m_request.responseBody();
    return answer;
}

// The row set comes back on failure too, so it does not tell whether the token was renewed. The
// outcome is in the members: on a new object a failed renewal leaves AccessToken() empty.
platform::RecordSet clsGoogle::GetAuthGoogleUserInfoFromDB()
{
    if (!objConnection)
        return {};
    platform::RecordSet rs = objConnection->query(QStringLiteral(
        "SELECT strGoogleID, strFullName, AccessToken, RefreshToken FROM tblGoogle WHERE AccessToken <> ''"));
    if (rs.eof())
        return rs;
    // Tokens not in protected form count as none.
    const std::optional<QString> refresh = platform::SecretProtector::unprotect(rs.text("RefreshToken"));
    // Both tokens must be readable although only the refresh token is kept, as the stored access
    // token is about to be replaced. Until this test passes no member is touched.
    if (!refresh || !platform::SecretProtector::unprotect(rs.text("AccessToken")))
        return rs;
    // These are set before the renewal because RefreshAccessToken reads m_refreshToken and the
    // UPDATE below finds its row by m_uid.
    m_uid = rs.text("strGoogleID");
    m_name = rs.text("strFullName");
    m_refreshToken = *refresh;
    // The renewal makes just one request, so m_request still holds its status for the message.
    if (!RefreshAccessToken()) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(999, 0, title,
            QStringLiteral("Error %1 (%2) in procedure Class_Initialize of Class Module clsGoogle")
                .arg(m_request.status())
                .arg(QStringLiteral("Cannot renew the Google access token")));
        return rs;
    }
    // If protecting fails, the new token still serves this object and the row keeps its old one.
    // The refresh token is not written back because a renewal does not change it.
    const std::optional<QString> stored = platform::SecretProtector::protect(m_accessToken);
    if (stored)
        objConnection->execute(QStringLiteral("UPDATE tblGoogle SET AccessToken = ?, lngExpires = ? WHERE strGoogleID = ?"),
            {*stored, m_expiresIn, m_uid});
    return rs;
}

// Trades m_refreshToken for a new access token. The members change only once a non-empty token has
// arrived, so a failed call leaves the earlier token and lifetime in place.
bool clsGoogle::RefreshAccessToken()
{
    const QByteArray body = form(QStringLiteral("refresh_token=") + OAuthUrlEncode(m_refreshToken)
        + QStringLiteral("&client_id=") + OAuthUrlEncode(setting("ClientId")) + QStringLiteral("&client_secret=")
        + OAuthUrlEncode(setting("ClientSecret")) + QStringLiteral("&grant_type=refresh_token"));
    const Answer answer = send(QStringLiteral("POST"), setting("AccountsBase") + QStringLiteral("/o/oauth2/token"),
        {{"Content-Type", "application/x-www-form-urlencoded"}, {"GData-Version", "1.4"}}, body);
    const JsonValue json = WholeAnswer::jsonObject(answer.status, QString::fromUtf8(answer.body), {u"access_token"});
    const QString token = json.value(u"access_token").toText();
    if (token.isEmpty())
        return false;
    m_accessToken = token;
    // OAuth gives a lifetime in seconds, not a clock time: 3600 means one hour from the answer.
    // The same number goes to lngExpires.
    m_expiresIn = json.value(u"expires_in").toInt();
    return true;
}

// A local test that asks nothing of Google, so a token that has expired or been revoked still
// counts. Unlike the loading of the row, it does not look at the refresh token.
bool clsGoogle::IsAuthoriseUserExist()
{
    if (!objConnection)
        return false;
    const platform::RecordSet rs
        = objConnection->query(QStringLiteral("SELECT AccessToken FROM tblGoogle WHERE AccessToken <> ''"));
    return !rs.eof() && platform::SecretProtector::unprotect(rs.text("AccessToken")).has_value();
}

bool clsGoogle::CreateAccount()
{
    // An override cursor needs a QGuiApplication; under a plain QCoreApplication the cast gives
    // null. The flag is kept so that each set cursor is matched by one restore.
    const bool pointer = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    if (pointer)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The result is held until the cursor is restored, because a failed sign-in ends the program
    // just after.
    const bool signedIn = SignIn();
    if (pointer)
        QGuiApplication::restoreOverrideCursor();
    if (!signedIn)
        platform::EndProgram(0);
    FoundationWindows::instance().closeBusyWindow();
    return true;
}

bool clsGoogle::SignIn()
{
    const QString accounts = setting("AccountsBase");
    // The two scopes are encoded one by one and joined by a literal "+", which stands for the
    // blank between them; encoding the joined text would turn it into "%2B". The redirect_uri must
    // be the same as the one ExchangeCode sends, or OAuth refuses the code.
    const QString url = accounts + QStringLiteral("/o/oauth2/auth?client_id=") + OAuthUrlEncode(setting("ClientId"))
        + QStringLiteral("&redirect_uri=urn:ietf:wg:oauth:2.0:oob&scope=")
        + OAuthUrlEncode(QStringLiteral("https://www.googleapis.com/auth/userinfo.profile")) + QLatin1Char('+')
        + OAuthUrlEncode(QStringLiteral("https://sites.google.com/feeds/")) + QStringLiteral("&response_type=code");
    if (!blnAuthBrowserOpen) {
        // Cleared first, so that closing the window without approving cannot pass an earlier
        // result on to ExchangeCode. When the window is already open this block is skipped and
        // strAuthResult is taken as it stands.
        strAuthResult.clear();
        frmAuthBrowser &browser = frmAuthBrowser::instance();
        browser.setIsGoogleAuth(true);
        browser.setSuccessURL(accounts + QStringLiteral("/o/oauth2/approval?"));
        browser.setActionURL(url);
        ShowFormModal(browser);
    }
    // ExchangeCode returns nothing and leaves the members alone when it fails, so an empty token
    // is the only sign of failure. Without this, a token from an earlier sign-in would look like
    // success below.
    m_accessToken.clear();
    if (strAuthResult.isEmpty())
        return false; // the user closed the window: nothing to tell
    ExchangeCode(strAuthResult);
    // The user approved, so a token answer that is missing, refused or cut
    // short is the service's failure and is told.
    if (m_accessToken.isEmpty() || !GetUserInfo()) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(999, 16, title, CannotCommunicate);
        return false;
    }
    return true;
}

// Trades the approval code for both tokens. It reports no failure itself: SignIn sees it by the
// access token that stayed empty.
void clsGoogle::ExchangeCode(const QString &authResult)
{
    const qsizetype eq = authResult.indexOf(QLatin1Char('='));
    if (eq < 0)
        return;
    // Takes the text between the first and the second "=": "Success code=4/abc" gives "4/abc".
    const QString code = authResult.mid(eq + 1).section(QLatin1Char('='), 0, 0);
    const QByteArray body = form(QStringLiteral("code=") + OAuthUrlEncode(code) + QStringLiteral("&client_id=")
        + OAuthUrlEncode(setting("ClientId")) + QStringLiteral("&client_secret=") + OAuthUrlEncode(setting("ClientSecret"))
        + QStringLiteral("&redirect_uri=urn:ietf:wg:oauth:2.0:oob&grant_type=authorization_code"));
    const Answer answer = send(QStringLiteral("POST"), setting("AccountsBase") + QStringLiteral("/o/oauth2/token"),
        {{"Content-Type", "application/x-www-form-urlencoded"}}, body);
    // A cut answer would store an empty refresh token: both tokens or none.
    const JsonValue json
        = WholeAnswer::jsonObject(answer.status, QString::fromUtf8(answer.body), {u"access_token", u"refresh_token"});
    const QString access = json.value(u"access_token").toText();
    const QString refresh = json.value(u"refresh_token").toText();
    if (access.isEmpty() || refresh.isEmpty())
        return;
    // The three members change together, so an access token is not paired with the refresh token
    // of another sign-in.
    m_accessToken = access;
    m_expiresIn = json.value(u"expires_in").toInt();
    m_refreshToken = refresh;
}

bool clsGoogle::GetUserInfo()
{
    const Answer answer = send(QStringLiteral("GET"),
        setting("ApiBase") + QStringLiteral("/oauth2/v1/userinfo?access_token=") + OAuthUrlEncode(m_accessToken), {}, {});
    const JsonValue json = WholeAnswer::jsonObject(answer.status, QString::fromUtf8(answer.body), {u"id"});
    const QString id = json.value(u"id").toText();
    // The id is the key of the tblGoogle row, so a sign-in without one fails even though the
    // tokens came. The name is not checked.
    if (id.isEmpty())
        return false;
    m_uid = id;
    m_name = json.value(u"name").toText();
    // The row may go unwritten, without a database or when protecting fails; the sign-in still
    // succeeds and the tokens then last only as long as this object.
    InsertGoogleProfile(m_uid, m_name);
    return true;
}

// The tokens and the lifetime come from the members, not the arguments, so they must be set before
// the call.
void clsGoogle::InsertGoogleProfile(const QString &id, const QString &name)
{
    if (!objConnection)
        return;
    const std::optional<QString> access = platform::SecretProtector::protect(m_accessToken);
    const std::optional<QString> refresh = platform::SecretProtector::protect(m_refreshToken);
    if (!access || !refresh)
        return; // never stored in the clear
    // The first statement makes the row if the id is new and the second fills it, so new and
    // returning users take the same path. This relies on strGoogleID being unique in the table.
    objConnection->execute(QStringLiteral("INSERT OR IGNORE INTO tblGoogle (strGoogleID) VALUES (?)"), {id});
    objConnection->execute(QStringLiteral("UPDATE tblGoogle SET strFullName = ?, strUserName = ?, AccessToken = ?, "
                                          "RefreshToken = ?, lngExpires = ? WHERE strGoogleID = ?"),
        {name, name, *access, *refresh, m_expiresIn, id});
}

QString clsGoogle::ADO_EncodeUTF8(const QString &text)
{
    return ToUtf8ByteString(text);
}

// Undoes URL encoding: "a%20b+c" becomes "a b c". A "%" without two hex digits after it is kept as
// it is.
QString clsGoogle::UrlDecode(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Two characters must follow the "%": in "%41" the test is 2 < 3 and the escape is read,
        // in "%4" it is 2 < 2 and the sign is copied.
        const QChar ch = text[i];
        if (ch == QLatin1Char('+')) {
            out += QLatin1Char(' ');
        } else if (ch == QLatin1Char('%') && i + 2 < text.size()) {
            bool ok = false;
            const int code = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                // Skips the two digits; the loop's own step then moves past the escape.
                i += 2;
            } else {
                out += ch;
            }
        } else {
            out += ch;
        }
    }
    return out;
}

// Needs m_siteName, which GetGoogleSites sets. CreateFolder calls that first, and the attachments
// follow with the same name.
QString clsGoogle::sitesFeed() const
{
    // The site's name is one path segment, whatever it holds.
    return setting("SitesBase") + QStringLiteral("/feeds/content/site/")
        + QString::fromLatin1(QUrl::toPercentEncoding(m_siteName));
}

QString clsGoogle::GetGoogleSites()
{
    const Answer answer = send(QStringLiteral("GET"),
        setting("SitesBase") + QStringLiteral("/feeds/site/site?access_token=") + OAuthUrlEncode(m_accessToken),
        {{"GData-Version", "1.4"}}, {});
    // The first site in the feed is the one used, even if the user has several. local-name()
    // ignores the prefix, so "sites:siteName" matches. A failed call also empties a name found
    // earlier.
    m_siteName = firstElementText(answer.status, answer.body, u"feed", "//*[local-name()='siteName']");
    return m_siteName;
}

QByteArray clsGoogle::folderEntry(const QString &pageName)
{
    // Escaped once for both places below, since a bare "&" or "<" in the name would make the entry
    // malformed.
    const QByteArray name = Escape::xml(pageName).toUtf8();
    return QByteArray("<entry xmlns=\"") + kAtom + "\" xmlns:sites=\"" + kSites + "\">" + "<category scheme=\"" + kKind
        + "\" term=\"" + kSites + "#filecabinet\" label=\"filecabinet\"/>" + "<title>" + name + "</title>"
        + "<content type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\"></div></content>" + "<sites:pageName>"
        + name + "</sites:pageName>" + "</entry>";
}

QByteArray clsGoogle::attachmentBody(
    const QString &pageId, const QString &storedName, const QString &extension, const QByteArray &bytes)
{
    const QByteArray name = Escape::xml(storedName).toUtf8();
    // The parent link is what ties the file to its page: its href is the page id that CreateFolder
    // returned.
    const QByteArray entry = QByteArray("<entry xmlns=\"") + kAtom + "\">" + "<category scheme=\"" + kKind
        + "\" term=\"" + kSites + "#attachment\" label=\"attachment\"/>" + "<link rel=\"" + kSites
        + "#parent\" type=\"application/atom+xml\" href=\"" + Escape::xml(pageId).toUtf8() + "\"/>"
        + "<title>" + name + "</title>" + "<summary>" + name + "</summary>" + "</entry>";
    // The boundary must be the one named in the Content-Type header of UploadFilesToPage. The file
    // goes as raw bytes, and the line break before the closing boundary belongs to the boundary,
    // not to the file. The extension is joined as given: "xml" makes "application/xml".
    return "--END_OF_PART\r\nContent-Type: application/atom+xml\r\n\r\n" + entry
        + "\r\n--END_OF_PART\r\nContent-Type: application/" + extension.toUtf8() + "\r\n\r\n" + bytes
        + "\r\n--END_OF_PART--\r\n";
}

QString clsGoogle::CreateFolder(const QString &pageName)
{
    // The site is looked up afresh for each page, so sitesFeed below does not build on an old or
    // empty name.
    if (GetGoogleSites().isEmpty())
        return {};
    const QByteArray body = folderEntry(pageName);
    const Answer answer = send(QStringLiteral("POST"), sitesFeed(),
        {{"Content-Type", "application/atom+xml"}, {"Authorization", "OAuth " + m_accessToken.toUtf8()},
            {"GData-Version", "1.4"}},
        body);
    return firstElementText(answer.status, answer.body, u"entry", "//*[local-name()='id']");
}

QString clsGoogle::UploadFolder(const QString &tabFileList)
{
    // The time stamp gives each upload a page name of its own.
    const QString pageName = QStringLiteral("Ravo-") + TimeStamp();
    emit StatusChange(QStringLiteral("Creating folder..."));
    // Without a page the attachments would have no parent to go to.
    const QString pageId = CreateFolder(pageName);
    if (pageId.isEmpty()) {
        tellFailure(CannotCommunicate);
        return {};
    }
    // UploadFilesToPage has already told the user. Since the return value is empty either way, the
    // final StatusChange is the caller's only sign of success.
    if (!UploadFilesToPage(pageId, tabFileList))
        return {};
    emit StatusChange(QStringLiteral("Uploading completed."));
    return {};
}

void clsGoogle::tellFailure(const QString &text)
{
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(999, 16, title, text);
}

bool clsGoogle::UploadFilesToPage(const QString &pageId, const QString &tabFileList)
{
    // Empty parts are skipped, so doubled or trailing tabs do no harm and an empty list succeeds
    // with nothing sent. The first failure ends the loop; files already attached stay on the page.
    for (const QString &path : tabFileList.split(QLatin1Char('\t'), Qt::SkipEmptyParts)) {
        emit StatusChange(QStringLiteral("Uploading ") + JustFileName(path) + QStringLiteral("..."));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            tellFailure(QStringLiteral("Cannot read the file ") + JustFileName(path) + QLatin1Char('.'));
            return false;
        }
        const QByteArray body
            = attachmentBody(pageId, storedName(path), JustFileExtn(path, false), file.readAll());
        const Answer answer = send(QStringLiteral("POST"), sitesFeed(),
            {{"Content-Type", "multipart/related; boundary=END_OF_PART"},
                {"Authorization", "OAuth " + m_accessToken.toUtf8()}, {"GData-Version", "1.4"}},
            body);
        // Only the attachment's whole entry shows the site took the file.
        if (!WholeAnswer::isWholeXml(answer.status, answer.body, u"entry")) {
            tellFailure(CannotCommunicate);
            return false;
        }
    }
    return true;
}
