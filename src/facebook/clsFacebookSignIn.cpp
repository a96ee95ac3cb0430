// Sign-in, the permission check of the stored account, and sign-out.
#include "facebook/clsFacebook.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUrl>

#include <pugixml.hpp>

#include "facebook/FacebookProfileStore.h"
#include "facebook/SignInAddress.h"
#include "facebook/frmAuthBrowser.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/WholeAnswer.h"
#include "foundation/ModalDialog.h"
#include "foundation/ShellHelpers.h"
#include "foundation/clsToolsOptions.h"
#include "foundation/modJSON.h"
#include "platform/Database.h"
#include "platform/EndProgram.h"
#include "platform/HttpRequest.h"
#include "platform/SecretProtector.h"
#include "platform/Settings.h"

namespace {

const QString CommunicatingWithFacebook = QStringLiteral("Please wait- Communicating with Facebook...");
const QString CheckingToken = QStringLiteral("Please wait- Checking your Token with Facebook...");
const QString FormContentType = QStringLiteral("application/x-www-form-urlencoded");
const QString PermissionQuery
    = QStringLiteral("select publish_stream,offline_access,read_stream from permissions where uid = me()");
const QString RightsMissingMessage = QStringLiteral(
    "It seems that all the Facebook rights required to install the program have not been granted by you. "
    "Please grant all the required rights to proceed. Ravo will now exit. Please re-try.");

const QString CannotCommunicate = QStringLiteral("Cannot communicate with Facebook.");
const QString SignInNotCompleted
    = QStringLiteral("The sign-in to Facebook was not completed. Ravo will now exit. Please re-try.");
const QString AccountNotStored
    = QStringLiteral("Your Facebook account could not be stored. Ravo will now exit. Please re-try.");
const QString RevocationFailedMessage = QStringLiteral(
    "The permissions of Ravo could not be withdrawn at Facebook. You are signed out of Ravo; you can "
    "remove Ravo from the applications in your Facebook settings.");

constexpr qint16 CustomText = 999;
constexpr qint16 CriticalIcon = 16;
constexpr qint16 InformationIcon = 64;

// The hourglass for as long as the sign-in works; the default pointer again
// on every way out that does not end the program.
class HourglassPointer {
public:
    HourglassPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourglassPointer() { QGuiApplication::restoreOverrideCursor(); }
    HourglassPointer(const HourglassPointer &) = delete;
    HourglassPointer &operator=(const HourglassPointer &) = delete;
};

QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString graphAddress(const QString &path)
{
    return platform::Settings::value(QStringLiteral("Facebook/GraphBase")) + QLatin1Char('/') + path;
}

QString childText(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.child(name).child_value());
}

int hexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// The number a right's element holds; nothing when it is missing or no number.
std::optional<double> rightValue(const pugi::xml_document &document, const char *xpath)
{
    const pugi::xpath_node found = document.select_node(xpath);
    if (!found)
        return std::nullopt;
    bool ok = false;
    const double value = QString::fromUtf8(found.node().child_value()).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Whether an FQL error document is the service's word on the token or its
// rights (an invalid, expired or revoked token, no session, a permission not
// granted), as against trouble of the service itself (unknown error, limits,
// temporarily unavailable), which says nothing of the account.
bool isTokenError(const pugi::xml_document &document)
{
    bool ok = false;
    const int code
        = QString::fromUtf8(document.document_element().child("error_code").child_value()).trimmed().toInt(&ok);
    if (!ok)
        return false;
    return code == 10 || code == 102 || code == 104 || code == 190 || (code >= 200 && code < 300)
        || (code >= 450 && code < 470);
}

// The Graph confirms a revocation with a 2xx answer of "true" (or, in its
// later form, {"success":true}); a page cut short or of another kind is no
// confirmation.
bool revocationConfirmed(int status, const QString &answer)
{
    if (!WholeAnswer::isSuccess(status))
        return false;
    if (answer.trimmed() == QLatin1String("true"))
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    return document.isObject() && document.object().value(QLatin1String("success")).toBool();
}

} // namespace

// ---- The client's own synchronous requests -------------------------------------

clsFacebook::SyncAnswer clsFacebook::sendSynchronous(const QString &method, const QString &address)
{
    if (!m_objXMLHTTP)
        m_objXMLHTTP = new platform::HttpRequest(this);
    m_objXMLHTTP->open(method, address, false);
    m_objXMLHTTP->setRequestHeader("Content-Type", FormContentType.toLatin1());
    if (!m_objXMLHTTP->send())
        return {};
    return {m_objXMLHTTP->status(), m_objXMLHTTP->responseText()};
}

// ---- Sign-in --------------------------------------------------------------------------

QString clsFacebook::loginSuccessPage()
{
    return platform::Settings::value(QStringLiteral("Facebook/LoginSuccessBase"))
        + QStringLiteral("/connect/login_success.html");
}

QString clsFacebook::loginFailurePage()
{
    return platform::Settings::value(QStringLiteral("Facebook/LoginSuccessBase"))
        + QStringLiteral("/login_failure.html");
}

QString clsFacebook::signInDialogAddress() const
{
    return platform::Settings::value(QStringLiteral("Facebook/WebBase")) + QStringLiteral("/dialog/oauth")
        + QStringLiteral("?client_id=") + m_strAppClientID + QStringLiteral("&redirect_uri=")
        + loginSuccessPage()
        + QStringLiteral("&scope=user_likes,friends_likes,user_photos,friends_photos,user_status,"
                         "friends_status,user_videos,friends_videos,read_stream,publish_stream")
        + QStringLiteral("&response_type=token&display=popup");
}

bool clsFacebook::CreateFacebookAccount()
{
    emit StatusChange(CommunicatingWithFacebook);
    HourglassPointer hourglass;
    m_signInToldUser = false;

    // Every way out of a failed sign-in tells the user why before the end.
    const auto fail = [this](const QString &why) {
        if (!m_signInToldUser) {
            m_signInToldUser = true;
            FoundationWindows::instance().closeBusyWindow();
            QString title = strAppTitle;
            FoundationWindows::instance().funcMessageDisplay(CustomText, CriticalIcon, title, why);
        }
        platform::EndProgram(0);
    };

    if (!GetFacebookAccessToken()) {
        fail(m_strFBAccessToken.isEmpty() ? SignInNotCompleted : CannotCommunicate);
    }

    const QString previous = clsToolsOptions().GetFBSignoutID();
    if (!previous.isEmpty() && !m_strFBUserID.isEmpty() && previous != m_strFBUserID) {
        FoundationWindows::instance().closeBusyWindow();
        if (!removeOtherAccountData())
            fail(AccountNotStored);
    }

    // Without its stored row no account is signed in, whatever the token.
    if (!GetAuthFBProfile(m_strFBUserID, true, false)) {
        const QString keyProblem = platform::SecretProtector::keyProblem();
        fail(keyProblem.isEmpty()
                ? CannotCommunicate
                : QStringLiteral("Your Facebook sign-in could not be stored safely: ") + keyProblem
                    + QStringLiteral(" Ravo will now exit."));
    }
    return true;
}

bool clsFacebook::removeOtherAccountData()
{
    if (!objConnection)
        return false;
    for (const char *table : {"tblFacebook", "tblPhotos", "tblAlbums", "tblDropBox"}) {
        if (!objConnection->execute(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return false;
    }
    // The copies of imported album pages; none there is no failure.
    ShellDeleteFile(strDataPath + QStringLiteral("Data/*.html"), false);
    return true;
}

bool clsFacebook::GetFacebookAccessToken()
{
    if (!blnAuthBrowserOpen) {
        frmAuthBrowser &window = frmAuthBrowser::instance();
        if (window.loadError()) {
            // The window cannot be shown (its button library is missing): the
            // user is told why the sign-in stops before the program ends.
            m_signInToldUser = true;
            QString title = strAppTitle;
            FoundationWindows::instance().funcMessageDisplay(CustomText, CriticalIcon, title, CannotCommunicate);
            return false;
        }
        window.setSuccessURL(loginSuccessPage());
        window.setFailedURL(loginFailurePage());
        window.setActionURL(signInDialogAddress());
        ShowFormModal(window);
    }
    if (!strAuthResult.isEmpty())
        ParseAccessToken(strAuthResult);
    if (m_strFBAccessToken.isEmpty())
        return false;
    return ValidateAccessToken();
}

void clsFacebook::ParseAccessToken(const QString &address)
{
    // A token counts only when it comes on the success page itself: a
    // window closed on any other page hands back that page's address.
    if (!isSignInEndPage(QUrl(address, QUrl::TolerantMode), loginSuccessPage()))
        return;
    const std::optional<QString> decoded = URLDecode(address);
    if (!decoded)
        return;
    const QString marker = QStringLiteral("#access_token=");
    const qsizetype at = decoded->indexOf(marker);
    if (at < 0)
        return;
    m_strFBAccessToken = decoded->mid(at + marker.size()).section(QLatin1Char('&'), 0, 0);
}

std::optional<QString> clsFacebook::URLDecode(const QString &text)
{
    // Escapes are bytes: the bytes of a character sent escaped are put back together.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('+')) {
            bytes += ' ';
        } else if (c == QLatin1Char('%') && i + 2 < text.size()) {
            const int high = hexDigit(text.at(i + 1));
            const int low = hexDigit(text.at(i + 2));
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes += char(high * 16 + low);
            i += 2;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes += text.mid(i, 2).toUtf8();
            ++i;
        } else {
            bytes += QString(c).toUtf8();
        }
    }
    return QString::fromUtf8(bytes);
}

bool clsFacebook::ValidateAccessToken()
{
    emit StatusChange(CheckingToken);
    const SyncAnswer answer = sendSynchronous(QStringLiteral("GET"),
        graphAddress(QStringLiteral("me?access_token=")) + encoded(m_strFBAccessToken));
    // The id counts only from a whole answer: a body cut off inside the id
    // would otherwise give a shorter id, and a server error's body none at all.
    // An answer without an id (the service's error) is no account; and the
    // id goes into the profile query, so it must be the digits of one.
    const JsonValue me = WholeAnswer::jsonObject(answer.status, answer.text, {u"id"});
    const QString id = me.value(u"id").toText();
    if (!isUserId(id))
        return false;
    m_strFBUserID = id;
    return true;
}

bool clsFacebook::GetAuthFBProfile(const QString &uid, bool IsOwner, bool IsFriend)
{
    emit StatusChange(CheckingToken);
    if (!isUserId(uid) || !objConnection)
        return false;
    const QString fql = QStringLiteral("select uid, first_name, last_name, name, ")
        + QStringLiteral("pic_square, pic_big, affiliations, ")
        + QStringLiteral("timezone, birthday_date, sex, ")
        + QStringLiteral("relationship_status,hometown_location, current_location, activities, ")
        + QStringLiteral("interests, music, tv, movies, books,quotes,about_me, ")
        + QStringLiteral("hs_info, education_history, work_history, ")
        + QStringLiteral("family, website, email ") + QStringLiteral("FROM user where uid=") + uid;
    const SyncAnswer answer = sendSynchronous(QStringLiteral("GET"), fqlAddress(fql));

    // Only a whole answer is stored as the profile.
    const WholeAnswer::XmlAnswer xml = WholeAnswer::readXml(answer.status, answer.text, u"fql_query_response");
    if (!xml.whole)
        return false;
    const pugi::xpath_node_set users = xml.document->select_nodes("//user");
    if (users.empty())
        return false;
    FacebookProfileRow row {uid, {}, answer.text, {}, {}, QStringLiteral("user"), IsFriend};
    for (const pugi::xpath_node &user : users) {
        row.strFullName = childText(user.node(), "name");
        row.PhotoURL = childText(user.node(), "pic_big");
        row.PhotoURLOnline = childText(user.node(), "pic_square");
        if (row.PhotoURLOnline.isEmpty())
            row.PhotoURLOnline = platform::Settings::value(QStringLiteral("Facebook/DefaultProfilePicture"));
    }

    FacebookProfileStore store(*objConnection);
    const bool stored = storeProfile(store, row, IsOwner, nullptr);
    QCoreApplication::processEvents();
    return stored;
}

// ---- Permission check -------------------------------------------------------------------

bool clsFacebook::IsAuthoriseUserExist()
{
    return checkAuthorisedUser() == PermissionCheck::Granted;
}

PermissionCheck clsFacebook::checkAuthorisedUser()
{
    platform::DbError error;
    if (signedInAccountRow(nullptr, &error).eof()) {
        m_blnIsAppUser = false;
        m_permissionCheck = PermissionCheck::NoAccount;
        if (m_accountLocked) {
            // Signing in now would put another account over the stored one;
            // it stays, and the program runs without Facebook this time.
            m_permissionCheck = PermissionCheck::Unreachable;
            if (!m_lockedAccountTold) {
                m_lockedAccountTold = true;
                FoundationWindows::instance().closeBusyWindow();
                QString title = strAppTitle;
                FoundationWindows::instance().funcMessageDisplay(CustomText, CriticalIcon, title,
                    QStringLiteral("Your Facebook account is stored, but its sign-in cannot be read now: ")
                        + platform::SecretProtector::keyProblem()
                        + QStringLiteral(" Ravo will start without connecting to Facebook."));
            }
        }
        return m_permissionCheck;
    }
    IsAppUser();
    return m_permissionCheck;
}

void clsFacebook::IsAppUser()
{
    m_blnIsAppUser = false;
    m_permissionCheck = PermissionCheck::Unreachable;
    XMLIsAppUser = clsFBCallback::create();
    connect(XMLIsAppUser.get(), &clsFBCallback::Response, this, &clsFacebook::XMLIsAppUser_Response);
    connect(XMLIsAppUser.get(), &clsFBCallback::Error, this, &clsFacebook::XMLIsAppUser_Error);
    XMLIsAppUser->CurrentOperation(opIsAppUser);
    // The answer is handled inside Post; nothing here touches the holder afterwards.
    clsFBCallback *request = XMLIsAppUser.get();
    request->Post(
        fqlAddress(PermissionQuery), QString(), QStringLiteral("GET"), FormContentType, QString(), false);
}

void clsFacebook::XMLIsAppUser_Response(
    const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData)
{
    Q_UNUSED(lastAction);
    Q_UNUSED(eOperation);
    Q_UNUSED(ExtraData);
    m_blnIsAppUser = false;
    // Only the service's own word refuses the stored account: no answer, a
    // server error, a page of another kind, garbage or a body cut short say
    // nothing of the token, and the account stays.
    m_permissionCheck = PermissionCheck::Unreachable;
    const auto *answered = qobject_cast<const clsFBCallback *>(sender());
    const int status = answered ? answered->status() : 0;
    const WholeAnswer::XmlAnswer xml = WholeAnswer::readXml(status, Response, u"fql_query_response");
    if (!xml.parsed)
        return;
    const pugi::xml_document &document = *xml.document;
    if (QLatin1String(document.document_element().name()) == QLatin1String("error_response")) {
        if (isTokenError(document))
            m_permissionCheck = PermissionCheck::Refused;
        return;
    }
    if (!xml.whole)
        return;

    const std::optional<double> publishStream = rightValue(document, "//publish_stream");
    if (!publishStream)
        return;
    if (*publishStream == 0) {
        revokeAccount();
        return;
    }
    const std::optional<double> readStream = rightValue(document, "//read_stream");
    if (!readStream)
        return;
    if (*readStream == 0) {
        revokeAccount();
        return;
    }
    m_blnIsAppUser = true;
    m_permissionCheck = PermissionCheck::Granted;
}

void clsFacebook::revokeAccount()
{
    m_permissionCheck = PermissionCheck::RightsMissing;
    DeleteFacebookUser(GetFacebookAuthUserID());
    Signout();
    FoundationWindows::instance().closeBusyWindow();
    QString title = strAppTitle;
    FoundationWindows::instance().funcMessageDisplay(
        CustomText, InformationIcon, title, RightsMissingMessage);
}

void clsFacebook::XMLIsAppUser_Error()
{
    m_blnIsAppUser = false;
    m_permissionCheck = PermissionCheck::Unreachable;
}

bool clsFacebook::CheckPermissionGranted()
{
    sendSynchronous(QStringLiteral("GET"), fqlAddress(PermissionQuery));
    return false;
}

// ---- Sign-out -------------------------------------------------------------------------------

void clsFacebook::Signout()
{
    frmAuthBrowser::ClearSignInData();
    if (!blnOnline)
        return;
    const SyncAnswer answer = sendSynchronous(QStringLiteral("DELETE"),
        graphAddress(QStringLiteral("me/permissions?access_token=")) + encoded(m_strFBAccessToken));
    // The local sign-out goes on in any case; the user only has to know that
    // the program's rights are still there at Facebook.
    if (!revocationConfirmed(answer.status, answer.text)) {
        FoundationWindows::instance().closeBusyWindow();
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(
            CustomText, InformationIcon, title, RevocationFailedMessage);
    }
}

bool clsFacebook::DeleteFacebookUser(const QString &sFB_ID)
{
    clsToolsOptions().subUpdateFBSignoutID(sFB_ID);
    if (objConnection) {
        objConnection->execute(
            QStringLiteral("DELETE FROM tblFacebook WHERE strFaceBookID = ?"), {sFB_ID.trimmed()});
    }
    return true;
}
