/*
 * Holds the signed-in account's id and token and the conventions the client's requests rest on:
 * address building, id checks, error boxes and the progress host. Construction reads the
 * application id first and loads the stored account only when that id is usable. Account lookups
 * share signedInAccountRow(), which goes through the stored tokens until one can be opened;
 * GetAuthFBUserInfoFromDB() is the lookup that also copies the result into the client. Profile
 * writes go the other way, through storeProfile(), which protects the held token before it reaches
 * the database.
 */
#include "facebook/clsFacebook.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>

#include "facebook/FacebookBulkStore.h"
#include "facebook/FacebookProfileStore.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/ProgressHost.h"
#include "foundation/clsToolsOptions.h"
#include "foundation/modMain.h"
#include "platform/Database.h"
#include "platform/SecretProtector.h"
#include "platform/Settings.h"

namespace {

// The eight pseudo owners of the search views and their display names.
struct PseudoId {
    const char *id;
    const char *name;
    // Selects the Bing or the Facebook picture setting in GetFBAccountPhotoURL().
    bool bing;
};
constexpr PseudoId PseudoIds[] = {
    {"BINGLINK", "Bing Link", true},
    {"BINGIMAGE", "Bing Image", true},
    {"BINGVIDEO", "Bing Video", true},
    {"BINGNEWS", "Bing News", true},
    {"GROUPS", "Facebook Group", false},
    {"EVENTS", "Facebook Event", false},
    {"PAGE", "Facebook Page", false},
    {"PEOPLE", "Facebook People", false},
};

// The match is exact, letter case included. Null means an ordinary id, and a non-null result
// points into the static table, so it stays valid for the whole run.
const PseudoId *pseudoId(const QString &id)
{
    for (const PseudoId &pseudo : PseudoIds) {
        if (id == QLatin1String(pseudo.id))
            return &pseudo;
    }
    return nullptr;
}

} // namespace

clsFacebook::clsFacebook(QObject *parent) : QObject(parent)
{
    // Both timers fire once per start, so an opening that has timed out is not reported again
    // until the timer is restarted.
    m_openingTimer.setSingleShot(true);
    m_openingTimer.setInterval(30000);
    connect(&m_openingTimer, &QTimer::timeout, this, &clsFacebook::albumOpeningTimedOut);
    m_showViewerTimer.setSingleShot(true);
    connect(&m_showViewerTimer, &QTimer::timeout, this, &clsFacebook::showOpenedViewer);

    LoadAppClientID();
    // Stopping here leaves a stored account's id and token unloaded; a later
    // GetAuthFBUserInfoFromDB() call can still load them.
    if (m_strAppClientID.isEmpty())
        return;
    platform::DbError error;
    GetAuthFBUserInfoFromDB(&error);
    if (error.isError())
        showErrorBox(QStringLiteral("Class_Initialize"), error);
}

clsFacebook::~clsFacebook() = default;

// ---- Set-up and conventions ------------------------------------------------------

void clsFacebook::LoadAppClientID()
{
    const QString path = strResourcePath + QStringLiteral("auth.txt");
    QFile file(path);
    QString id;
    QString source;
    // The setting is consulted only when the file does not exist. A file that is present but empty
    // or cannot be opened ends the load with an error box, and the id stays empty.
    if (!file.exists()) {
        id = platform::Settings::value(QStringLiteral("Facebook/AppId"));
        source = QStringLiteral("the setting Facebook/AppId");
    } else {
        if (!file.open(QIODevice::ReadOnly)) {
            showErrorBox(QStringLiteral("Class_Initialize"), 53, QStringLiteral("File not found"));
            return;
        }
        const QString content = QString::fromUtf8(file.readAll());
        // An empty file holds no field at all.
        if (content.isEmpty()) {
            showErrorBox(QStringLiteral("Class_Initialize"), 9, QStringLiteral("Subscript out of range"));
            return;
        }
        // Only the text before the first tab counts: "123", a tab and "abc" gives "123". Without a
        // tab the whole content is taken, which is why line breaks are trimmed below.
        id = content.section(QLatin1Char('\t'), 0, 0);
        source = path;
    }
    // The id goes into the sign-in address as it stands: blanks or a line
    // break around it are dropped, and anything but digits is refused rather
    // than sent as a sign-in the service cannot answer.
    id = id.trimmed();
    if (!isAsciiDigits(id)) {
        QString title = strAppTitle;
        FoundationWindows::instance().funcMessageDisplay(999, 16, title,
            QStringLiteral("The Facebook application id in %1 is not valid: it must be a number. "
                           "Signing in to Facebook is not possible until it is corrected.")
                .arg(source));
        return;
    }
    m_strAppClientID = id;
}

QString clsFacebook::fqlAddress(const QString &fql) const
{
    // The query travels percent-encoded: the service reads the query key as a
    // form value, in which blanks, quotes and commas would not arrive whole.
    return platform::Settings::value(QStringLiteral("Facebook/ApiBase"))
        + QStringLiteral("/method/fql.query?query=") + QString::fromLatin1(QUrl::toPercentEncoding(fql))
        + QStringLiteral("&access_token=") + QString::fromLatin1(QUrl::toPercentEncoding(m_strFBAccessToken));
}

// Encoding the id keeps it within one path segment: "a/b" becomes "a%2Fb" and cannot alter the
// rest of the address.
QString clsFacebook::graphPictureAddress(const QString &baseKey, const QString &id)
{
    return platform::Settings::value(baseKey) + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(id)) + QStringLiteral("/picture");
}

void clsFacebook::showErrorBox(const QString &procedure, qint32 number, const QString &description)
{
    QString title = strAppTitle;
    // The description and the procedure are filled in by one arg() call, so a "%3" inside a
    // database's description is left as text instead of being replaced by the procedure name.
    FoundationWindows::instance().funcMessageDisplay(999, 0, title,
        QStringLiteral("Error %1 (%2) in procedure %3 of Class Module clsFacebook")
            .arg(number)
            .arg(description, procedure));
}

void clsFacebook::showErrorBox(const QString &procedure, const platform::DbError &error)
{
    showErrorBox(procedure, error.number, error.description);
}

bool clsFacebook::isUserId(const QString &id)
{
    return isAsciiDigits(id);
}

bool clsFacebook::isOwnerIdList(const QString &ids)
{
    // The parts are checked as they stand, without trimming: "12,34" passes, but "12, 34" fails on
    // the blank before 34.
    const QStringList parts = ids.split(QLatin1Char(','));
    for (const QString &part : parts) {
        if (!isAsciiDigits(part))
            return false;
    }
    return true;
}

bool clsFacebook::isAlbumId(const QString &aid)
{
    // Splitting at the first underscore means a second one lands in the right half and fails the
    // digit check: "12_34" passes, "1_2_3" does not. An underscore at position 0, or none (-1), is
    // refused before the halves are looked at.
    const qsizetype underscore = aid.indexOf(QLatin1Char('_'));
    return underscore > 0 && isAsciiDigits(QStringView(aid).left(underscore))
        && isAsciiDigits(QStringView(aid).mid(underscore + 1));
}

// ---- Progress host, cancel request ---------------------------------------------------

void clsFacebook::objCallerForm(ProgressHost *objFormName)
{
    m_objCallerForm = objFormName;
    // ProgressHost need not be a QObject, so the cast finds out at run time. The flag records the
    // outcome, because a null m_callerObject alone could mean either a plain host or a QObject
    // that has since been destroyed.
    QObject *object = dynamic_cast<QObject *>(objFormName);
    m_callerObject = object;
    m_callerIsObject = object != nullptr;
}

ProgressHost *clsFacebook::objCallerForm() const
{
    // The QPointer clears itself when the host is destroyed but the raw pointer does not, so this
    // test must come before the raw pointer is handed out. Code that reaches the host should go
    // through this accessor, not the field.
    if (m_callerIsObject && !m_callerObject)
        return nullptr;
    return m_objCallerForm;
}

bool clsFacebook::callerIsMainWindow() const
{
    const QObject *host = dynamic_cast<const QObject *>(objCallerForm());
    if (!host)
        return false;
    const QString name = host->objectName().isEmpty() ? QString::fromLatin1(host->metaObject()->className())
                                                      : host->objectName();
    return name.toUpper() == QLatin1String("FRMMAIN");
}

void clsFacebook::blnPBCancel(bool blnCancel)
{
    m_blnPBCancel = blnCancel;
    // Passing false just clears the flag: it raises no signal and does not take back a stop
    // already requested from a running store.
    if (!blnCancel)
        return;
    // Only a refresh reporting to a host can be stopped.
    if (m_runningStore && objCallerForm())
        m_runningStore->requestStop();
    emit AlbumUpdateCancelled();
}

QString clsFacebook::ADO_EncodeUTF8(const QString &strUTF16) const
{
    // Starts true so that an empty text, for which the loop does not run, also gives an empty
    // result. Only the space character counts as blank; a text holding a single tab is converted.
    bool blanksOnly = true;
    for (const QChar c : strUTF16) {
        if (c != QLatin1Char(' ')) {
            blanksOnly = false;
            break;
        }
    }
    if (blanksOnly)
        return QString();
    return ToUtf8ByteString(strUTF16);
}

// ---- Account ------------------------------------------------------------------------

platform::RecordSet clsFacebook::signedInAccountRow(QString *plainToken, platform::DbError *error)
{
    if (!objConnection) {
        if (error)
            *error = platform::DbError::connectionClosed();
        return {};
    }
    platform::DbError failure;
    // The comparison also leaves out rows whose token is NULL, as SQL does not count NULL as
    // different from ''. The order makes the choice repeatable: of several readable tokens, the
    // one with the lowest intUserID wins.
    const platform::RecordSet rows = objConnection->query(
        QStringLiteral("SELECT * FROM tblFacebook WHERE strAccessToken <> '' ORDER BY intUserID"), {},
        &failure);
    if (failure.isError()) {
        if (error)
            *error = failure;
        return {};
    }
    // Only a token this user's key opens marks the account; a row whose token
    // cannot be read back counts as no account, so the user signs in again.
    const int tokenColumn = rows.columnIndex(QStringLiteral("strAccessToken"));
    // Reset only once rows have been read, so a closed connection or a failed query leaves the
    // result of the previous look in place.
    m_accountLocked = false;
    for (const QVector<QVariant> &row : rows.rows()) {
        const std::optional<QString> token
            = platform::SecretProtector::unprotect(row.value(tokenColumn).toString());
        if (!token) {
            // A key store that cannot be reached says nothing of the token:
            // the account is there, only locked for now.
            if (!platform::SecretProtector::keyProblem().isEmpty())
                m_accountLocked = true;
            continue;
        }
        // A token that opens to an empty text is no use for requests, so the search goes on to the
        // next row.
        if (token->isEmpty())
            continue;
        if (plainToken)
            *plainToken = *token;
        // The row is copied so that its token column can be blanked: callers get the account's
        // data without even the protected token, and the plain one only through plainToken.
        QVector<QVariant> shown = row;
        shown[tokenColumn] = QString();
        return platform::RecordSet(rows.columns(), {shown});
    }
    // The columns are kept although there is no row, so the caller sees an ordinary result at its
    // end; `error` is what tells this apart from a failed query.
    return platform::RecordSet(rows.columns(), {});
}

platform::RecordSet clsFacebook::GetAuthFBUserInfoFromDB(platform::DbError *error)
{
    QString token;
    platform::RecordSet account = signedInAccountRow(&token, error);
    // The held id and token change together, and only when an account was found. An empty or
    // failed look leaves the earlier pair in the client.
    if (!account.eof()) {
        m_strFBAccessToken = token;
        m_strFBUserID = account.text(QStringLiteral("strFaceBookID"));
    }
    return account;
}

QString clsFacebook::GetAuthFBAccountName(platform::DbError *error)
{
    // Passing no token pointer makes this a pure lookup: the id and token the client holds are not
    // touched.
    const platform::RecordSet account = signedInAccountRow(nullptr, error);
    return account.eof() ? QString() : account.text(QStringLiteral("strUserName"));
}

QString clsFacebook::GetFacebookAuthUserID()
{
    platform::DbError error;
    const platform::RecordSet account = signedInAccountRow(nullptr, &error);
    // This method has no error parameter, so a failure is shown to the user here and then looks to
    // the caller like having no account.
    if (error.isError()) {
        showErrorBox(QStringLiteral("GetFacebookUserAuthCode"), error);
        return QString();
    }
    return account.eof() ? QString() : account.text(QStringLiteral("strFaceBookID"));
}

QString clsFacebook::AccessToken() const
{
    return m_strFBAccessToken;
}

QString clsFacebook::WithAccessToken(const QString &address) const
{
    if (m_strFBAccessToken.isEmpty())
        return address;
    // The joiner depends on whether a query has begun: "p" becomes "p?access_token=..." and
    // "p?x=1" becomes "p?x=1&access_token=...".
    const QLatin1Char joiner = address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return address + joiner + QStringLiteral("access_token=")
        + QString::fromLatin1(QUrl::toPercentEncoding(m_strFBAccessToken));
}

bool clsFacebook::GetFBProfileByUIDSaveToDB(const QString &, bool, const QString &, const QString &, bool)
{
    return false;
}

QString clsFacebook::GetFBAccountName(const QString &fb_id, bool ForceName)
{
    // Pseudo ids are answered before the connection is tested, so their names are available
    // without a database.
    if (const PseudoId *pseudo = pseudoId(fb_id))
        return QString::fromLatin1(pseudo->name);
    if (!objConnection)
        return QString();
    // Kept as a lambda because the same query may run twice. When an id has several rows, the name
    // comes from the one with the lowest intUserID.
    const auto lookUp = [&fb_id] {
        const platform::RecordSet rs = objConnection->query(
            QStringLiteral("SELECT strUserName FROM tblFacebook WHERE strFaceBookID = ? ORDER BY intUserID"),
            {fb_id});
        return rs.eof() ? QString() : rs.text(QStringLiteral("strUserName"));
    };
    QString name = lookUp();
    if (name.isEmpty() && ForceName) {
        GetFBProfileByUIDSaveToDB(fb_id, false, QString(), QString(), false);
        name = lookUp();
    }
    return name;
}

QString clsFacebook::GetFBAccountPhotoURL(const QString &fb_id)
{
    if (const PseudoId *pseudo = pseudoId(fb_id)) {
        return platform::Settings::value(pseudo->bing ? QStringLiteral("Maker/BingProfilePicture")
                                                      : QStringLiteral("Maker/FacebookProfilePicture"));
    }
    return graphPictureAddress(QStringLiteral("Facebook/GraphPictureBase"), fb_id);
}

QString clsFacebook::GetAuthFBOnlineImgURL()
{
    // Uses the id held in the client and does not query the database, so the address follows
    // whichever account was last loaded.
    return graphPictureAddress(QStringLiteral("Facebook/GraphPictureBase"), m_strFBUserID);
}

// ---- Profiles ----------------------------------------------------------------------------

bool clsFacebook::storeProfile(
    FacebookProfileStore &store, const FacebookProfileRow &row, bool IsOwner, platform::DbError *error)
{
    if (!IsOwner)
        return store.store(row, nullptr, error);

    // The token is written only in protected form; without a way to protect
    // it the row is stored without it rather than in the clear.
    const std::optional<QString> protectedToken = platform::SecretProtector::protect(m_strFBAccessToken);
    // The result is false even if the row itself gets stored, so a caller that needs a signed-in
    // account does not mistake a row without a token for one.
    if (!protectedToken) {
        if (error) {
            *error
                = platform::DbError {-2147467259, QStringLiteral("The access token could not be protected."),
                    QStringLiteral("SecretProtector")};
        }
        // The outcome of this write is deliberately dropped: `error` already holds the protection
        // failure, which is the reason the caller should see.
        store.store(row, nullptr, nullptr);
        return false;
    }
    if (!store.store(row, &*protectedToken, error))
        return false;
    // Runs only after the row and its token are stored, so a failed write leaves the recorded
    // sign-out id as it was.
    clsToolsOptions().subUpdateFBSignoutID(row.strUID);
    return true;
}

void clsFacebook::InsertFacebookProfile(const QString &strUID, const QString &strFullName,
    const QString &Profile, const QString &PhotoURL, const QString &PhotoURLOnline,
    const QString &AccountType, bool IsOwner, bool IsFriend)
{
    if (!objConnection)
        return;
    FacebookProfileStore store(*objConnection);
    // The values are matched by position, so their order must follow the fields of
    // FacebookProfileRow; five neighbouring strings could be swapped without a compile error.
    const FacebookProfileRow row {
        strUID, strFullName, Profile, PhotoURL, PhotoURLOnline, AccountType, IsFriend};
    storeProfile(store, row, IsOwner, nullptr);
    // Pending events are handled before returning, so slots and timers may run inside this call;
    // callers must not count on the client's state being unchanged afterwards.
    QCoreApplication::processEvents();
}
