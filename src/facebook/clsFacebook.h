#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "foundation/clsFBCallback.h"
#include "platform/DbError.h"
#include "platform/RecordSet.h"

namespace platform {
class HttpRequest;
}

class FacebookBulkStore;
class ProgressHost;
class FacebookProfileStore;
struct FacebookProfileRow;

// How a friends and pages refresh treats the friends and pages stored before it.
enum class RefreshStore {
    // Adds and updates rows; rows of friends and pages no longer followed stay.
    AddOnly,
    // As AddOnly, and once a whole list has arrived and been stored, removes
    // the stored friends (pages) that the list no longer holds. A refresh
    // that is cancelled, refused or gets no answer removes nothing.
    ReplaceStored,
};

// What the permission check of the stored account found.
enum class PermissionCheck {
    // The stored account holds the rights the program needs.
    Granted,
    // No stored account (none, or none whose token can be read).
    NoAccount,
    // The service refused the token (expired, revoked), or its answer held
    // no readable rights: the account has to sign in again.
    Refused,
    // The user withheld rights the program needs: the account has been
    // revoked and deleted and the user told.
    RightsMissing,
    // No answer (offline, the request failed on the way, or an answer that
    // is not the service's word on the token), or a stored account whose
    // token cannot be read because the key store cannot be reached (the
    // user has been told): nothing is known of the account, which stays.
    Unreachable,
};

// The program's Facebook client. The shell keeps one for the whole run and
// every window that talks to Facebook borrows it. It holds the signed-in
// account's id and access token, builds the FQL and Graph requests, stores
// what comes back in the Facebook tables and tells its users what happened
// through its signals.
//
// The access token is stored protected (platform::SecretProtector) in
// tblFacebook.strAccessToken; AccessToken() is the one way to the plain token.
//
// The members are grouped by request family; each group's code lives in its
// own source file (clsFacebook.cpp holds the object, its conventions and the
// account accessors).
class clsFacebook : public QObject {
    Q_OBJECT

public:
    explicit clsFacebook(QObject *parent = nullptr);
    ~clsFacebook() override;

    // ---- Account (clsFacebook.cpp) ------------------------------------------

    // The signed-in account's row (the row whose strAccessToken holds a token
    // that can be unprotected; the first such row), all columns, positioned on
    // the row or at its end when there is none. Loads the account's id and
    // token into the client when a row is found. The token column reads empty:
    // the token is had through AccessToken() only.
    // A database error is handed back in `error` (an empty record set then).
    platform::RecordSet GetAuthFBUserInfoFromDB(platform::DbError *error = nullptr);
    // The signed-in account's display name; empty when there is none.
    QString GetAuthFBAccountName(platform::DbError *error = nullptr);
    // The signed-in account's Facebook id; empty when there is none.
    QString GetFacebookAuthUserID();
    // Changes nothing and returns false.
    bool GetFBProfileByUIDSaveToDB(const QString &sFB_ID, bool IsFriendStatusKnown,
        const QString &AccountType, const QString &ProfileURL, bool IsFriend);
    // The display name of an id: fixed names for the eight pseudo ids, else the
    // stored name; with ForceName, an unknown id is looked up once more.
    QString GetFBAccountName(const QString &fb_id, bool ForceName);
    // The profile picture address of an id (fixed pictures for the pseudo ids).
    QString GetFBAccountPhotoURL(const QString &fb_id);
    // The profile picture address of the signed-in account.
    QString GetAuthFBOnlineImgURL();
    // The access token of the account the client holds (plain).
    QString AccessToken() const;
    // `address` with "access_token=" and the held token added to its query:
    // for the picture addresses stored without the token (album covers).
    QString WithAccessToken(const QString &address) const;

    // Upserts the tblFacebook row of strUID and, for a new id, its tblAccessDate
    // row (dated 60 days back). With IsOwner the row also gets the held token,
    // protected, and the id becomes the options row's strFBSignoutID. Errors
    // end it silently; what was saved stays.
    void InsertFacebookProfile(const QString &strUID, const QString &strFullName, const QString &Profile,
        const QString &PhotoURL, const QString &PhotoURLOnline, const QString &AccountType, bool IsOwner,
        bool IsFriend);

    // ---- Sign-in, permission check, sign-out (clsFacebookSignIn.cpp) ----------

    // Interactive sign-in through the sign-in window. A different account
    // than the one last signed in or out starts with empty tblFacebook,
    // tblPhotos, tblAlbums and tblDropBox and without imported album pages.
    // Returns true once the account is stored as the signed-in account;
    // every failure (no token, a token the service does not accept, an
    // account that could not be stored) ends the program.
    bool CreateFacebookAccount();
    // True when a stored account exists and passes the permission check.
    bool IsAuthoriseUserExist();
    // The same check, telling its outcome apart: the start-up keeps a stored
    // account whose check was Unreachable and starts offline.
    PermissionCheck checkAuthorisedUser();
    // The permission check of the held token, waited for. A token without
    // publish_stream or read_stream is revoked (the account row deleted,
    // the rights taken back) and the user told once.
    void IsAppUser();
    // The outcome of the last permission check.
    bool blnIsAppUser() const { return m_blnIsAppUser; }
    PermissionCheck lastPermissionCheck() const { return m_permissionCheck; }
    // Takes the program's rights back for the held token (only while online)
    // and drops whatever a sign-in page may have kept.
    void Signout();
    // Records sFB_ID as the account signed out and deletes its row; the
    // client keeps its id and token. Always true.
    bool DeleteFacebookUser(const QString &sFB_ID);
    // Sends the permission query and returns false whatever it answers.
    bool CheckPermissionGranted();

    // ---- Publishing (clsFacebookPublish.cpp) ---------------------------------

    // Starts one photo upload and returns 0 at once (async has no effect).
    // sAlbumID "me" or empty: the user's own photos; with sFriendID, always
    // those. The outcome arrives as PhotoUploadAnswered.
    qint16 UploadPhotoToFacebook(const QString &strFileToUpload, const QString &strDescription, bool async,
        const QString &sPrivacy, qint32 lFriends, const QString &sAllow, const QString &sDeny,
        const QString &sAlbumID, const QString &sFriendID);
    // As UploadPhotoToFacebook, handing back the upload's number: exactly
    // one PhotoUploadAnswered with that number follows, always later, from
    // the event loop (also for a file that cannot be read, or while offline).
    qint32 startPhotoUpload(const QString &strFileToUpload, const QString &strDescription,
        const QString &sPrivacy, qint32 lFriends, const QString &sAllow, const QString &sDeny,
        const QString &sAlbumID, const QString &sFriendID);
    // Posts sLink with sMessage to the user's feed and waits for the answer.
    // True when the service accepted the post. lRequestID has no effect.
    bool ShareStatusLink(const QString &sLink, const QString &sMessage, const QString &sPrivacy,
        qint32 lFriends, const QString &sAllow, const QString &sDeny, qint32 lRequestID);
    // Creates an album of that name for the user and returns its id; empty
    // when the service gave none, the reason then in `failure`.
    QString CreateAlbum(const QString &sAlbumName, QString *failure = nullptr);
    // The FQL answer listing the user's albums that accept uploads; `status`
    // is its HTTP status, for judging it (0, with no text, when no answer came).
    QString FillFBAlbumList(int *status = nullptr);

    // ---- Progress host, cancel request, paging (clsFacebook.cpp) -------------

    // The progress host of the next requests (the progress window, the
    // settings window, the album browser, the album viewer, the main window);
    // kept until another is set. A host that is a QObject is forgotten when it
    // is destroyed. The host's Name is its object name (its class name when
    // it has none); "frmMain", in any case, is the main window.
    void objCallerForm(ProgressHost *objFormName);
    ProgressHost *objCallerForm() const;
    // True asks the running friends and pages refresh to stop; raises
    // AlbumUpdateCancelled at once.
    void blnPBCancel(bool blnCancel);
    // Row offset of the next album-list page.
    qint32 OffSet() const { return m_OffSet; }
    void OffSet(qint32 lOffSet) { m_OffSet = lOffSet; }

    // UTF-8 form of a text, one character per byte (code page 1252); empty
    // for a text that is empty or blanks only.
    QString ADO_EncodeUTF8(const QString &strUTF16) const;

    // ---- Album lists (clsFacebookAlbums.cpp) ----------------------------------

    // Asks for the newest albums of "Friends", "Pages", one owner id or a
    // comma-separated list of owner ids (from OffSet); the answer comes as
    // AlbumInfoRecieved (one page of 51) or AlbumSearchRecieved (a list, up to
    // 5000). An owner that is none of these is refused: AlbumUpdateCancelled.
    void GetAlbums(const QString &strOwner);
    // Adds a tblAlbums row for a new AlbumId (its cover the Graph picture
    // address of object_id, stored without the token); in every case writes
    // subject_id. False, with the database's error, when a statement failed.
    bool InsertAlbum(const QString &AlbumId, const QString &AlbumOwner, double AlbumCreated,
        const QString &AlbumCover, double Albummodified, const QString &AlbumName, const QString &object_id,
        double Photo_cnt, const QString &link, qint32 SubjectID, bool IsImported,
        platform::DbError *error = nullptr);

    // ---- Friends and pages (clsFacebookRefresh.cpp) ---------------------------

    // Refreshes the stored friends, then the liked pages, ending with
    // AlbumUpdateCompleted or AlbumUpdateCancelled. With async false it
    // returns only after the whole refresh has run.
    //
    // AlbumUpdateCompleted is raised once the pages step has been handled,
    // also when a step failed or was cancelled; its listeners ask
    // lastRefreshComplete() whether the refresh really is whole.
    void GetFBUserDetailsNew(bool async, RefreshStore store = RefreshStore::AddOnly);
    // True only when the latest refresh stored a whole, well-formed friends
    // list and pages list (each a 2xx answer that parsed without error) and
    // was not cancelled; false while one runs and after any failure.
    bool lastRefreshComplete() const { return m_refreshComplete; }
    // For tests that raise AlbumUpdateCompleted themselves.
    void setLastRefreshCompleteForTesting(bool complete) { m_refreshComplete = complete; }

    // ---- Album opening (clsFacebookAlbumOpening.cpp) --------------------------

    // Opens album sAid (Facebook's "owner_number" form) in the album viewer;
    // sOwnerName goes to the viewer, sPid is not used.
    void LoadAlbum(const QString &sAid, const QString &sPid, const QString &sOwnerName);
    // How long an album opening waits for each of its two answers before it
    // gives up and gives the interface back. 30000 ms unless set.
    void setAlbumOpeningTimeLimit(int milliseconds);

    // ---- Imported albums and keywords (clsFacebookImports.cpp) -----------------

    // Registers an imported album page under the name sFilePath, stored and
    // looked up whole, and returns its lngAlbumID; an imported album of that
    // name (any case) is returned instead of adding one. 0 after an error.
    qint32 InsertImportedFile(const QString &sFilePath, const QString &sCoverURL, qint32 lPhotoCount);
    // The lngAlbumID of the imported album of that name (any case); 0 when none.
    qint32 GetIDofImportFileWithName(const QString &sImportFileName);
    // True when a blank-separated word of the text contains a banned keyword.
    // A keyword's own pattern characters (* ? # [ ]) keep their pattern
    // meaning. A database error gives false and is handed back in `error`.
    bool ContainsBannedKeyword(const QString &sSearchText, platform::DbError *error = nullptr);

    // ---- Request helpers for the album, show and collage queries ------------

    // The FQL query method's address for `fql`, with the held token; the
    // text and the token are percent-encoded.
    QString fqlAddress(const QString &fql) const;
    // Checks an id before it goes into a query: an owner id is ASCII digits;
    // an owner list is such ids joined by commas; an album id is
    // digits "_" digits.
    static bool isUserId(const QString &id);
    static bool isOwnerIdList(const QString &ids);
    static bool isAlbumId(const QString &aid);

    // The application id the sign-in address carries: digits only, empty
    // when none could be read.
    const QString &appClientID() const { return m_strAppClientID; }

signals:
    void StatusChange(const QString &status);
    void AlbumLoadComplete();
    void AlbumUpdateCompleted();
    void AlbumUpdateCancelled();
    void AlbumInfoQueried();
    void AlbumInfoRecieved(const QString &sXML);
    void AlbumSearchRecieved(const QString &sXML);
    // The answer of a photo upload started with startPhotoUpload (or
    // UploadPhotoToFacebook): whether the service took the photo and, when
    // not, why, in words for the user.
    void PhotoUploadAnswered(qint32 uploadNumber, bool succeeded, const QString &failure);

private:
    // ---- Conventions (clsFacebook.cpp) ----
    void LoadAppClientID();
    // The Graph picture address of an id on the given base ("Facebook/GraphBase" ...).
    static QString graphPictureAddress(const QString &baseKey, const QString &id);
    // "Error <n> (<description>) in procedure <name> of Class Module clsFacebook".
    void showErrorBox(const QString &procedure, qint32 number, const QString &description);
    void showErrorBox(const QString &procedure, const platform::DbError &error);
    // Whether the progress host is the main window (its Name is "FRMMAIN" in upper case).
    bool callerIsMainWindow() const;
    // The signed-in account's row; at its end when there is none.
    platform::RecordSet signedInAccountRow(QString *plainToken, platform::DbError *error);
    bool storeProfile(
        FacebookProfileStore &store, const FacebookProfileRow &row, bool IsOwner, platform::DbError *error);


    // One synchronous request on the client's own request object.
    struct SyncAnswer {
        int status = 0;
        QString text;
    };
    SyncAnswer sendSynchronous(const QString &method, const QString &address);

    // ---- Sign-in ----
    // The OAuth dialog's address, and the pages it ends on.
    QString signInDialogAddress() const;
    static QString loginSuccessPage();
    static QString loginFailurePage();
    bool GetFacebookAccessToken();
    void ParseAccessToken(const QString &address);
    // Decodes "+" and "%XX" escapes; nothing when an escape is not hexadecimal.
    static std::optional<QString> URLDecode(const QString &text);
    bool ValidateAccessToken();
    bool GetAuthFBProfile(const QString &uid, bool IsOwner, bool IsFriend);
    // Empties the tables and imported pages of the account signed in before.
    bool removeOtherAccountData();
    void XMLIsAppUser_Response(
        const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData);
    void XMLIsAppUser_Error();
    void revokeAccount();

    // ---- Publishing ----
    void XMLUploadPhotoCommand_Response(
        qint32 uploadNumber, int status, const QString &Response, const QString &ExtraData);
    void uploadRefused(qint32 uploadNumber);
    // Reports an upload's outcome from the event loop.
    void answerUploadLater(qint32 uploadNumber, bool succeeded, const QString &failure);

    // ---- Album lists ----
    void XMLGetAlbum_Response(
        const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData);
    void XMLGetAlbum_Error();
    // Lets go of a friends or pages request still waiting in XMLGetAlbum; its
    // refresh ends with AlbumUpdateCancelled.
    void dropWaitingRefresh();

    // ---- Friends and pages ----
    enum class ProfileKind { Friends, Pages };
    // The friends answer: store them, then ask for the pages.
    void friendsAnswer(const QString &Response, const QString &ExtraData, int status);
    void GetFBPagesNew(bool async);
    // Each true when the answer was a whole list and all of it was stored.
    bool LoadFriends(const QString &answer, int status);
    bool LoadPages(const QString &answer, int status);
    bool loadProfiles(ProfileKind kind, const QString &answer, int status);
    void removeUnlisted(ProfileKind kind, const QStringList &listed);

    // ---- Album opening ----
    void XMLLoadAlbum_Response(
        const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData);
    void readPhotoAnswer(const QString &Response, const QString &ExtraData, int status);
    void XMLLoadAlbum_Error();
    void XMLLoadAlbumDetails_Response(
        const QString &Response, const QString &lastAction, FBOperation eOperation, const QString &ExtraData);
    void XMLLoadAlbumDetails_Error();
    void LoadAlbumXML(const QString &answer, const QString &extraData);
    void albumOpeningTimedOut();
    // The pause after the photo request is sent: a bounded local wait during
    // which windows keep answering; the opening's own handlers that come due
    // meanwhile are held and run in order once LoadAlbum has returned.
    void pauseOpening();
    // Holds handler when an opening pause runs (true), so the caller stops.
    bool holdDuringOpeningPause(std::function<void()> handler);
    void runHandlersHeldDuringPause();
    // The end of the pause after the details answer: the viewer is shown.
    void showOpenedViewer();
    // Ends an album opening that failed (no photos, no details, no answer).
    void albumOpeningFailed();
    // Gives the interface back after a failed opening, as far as the caller took it.
    void giveInterfaceBack();

    // ---- State ----
    QString m_strAppClientID;
    QString m_strFBUserID;
    QString m_strFBAccessToken;
    qint32 m_OffSet = 0;
    ProgressHost *m_objCallerForm = nullptr;
    // Set when the host is a QObject, so that a destroyed host is never reached.
    QPointer<QObject> m_callerObject;
    bool m_callerIsObject = false;
    bool m_blnPBCancel = false;
    bool m_blnUpdateCancelled = false;
    RefreshStore m_refreshStore = RefreshStore::AddOnly;
    bool m_refreshComplete = false;
    bool m_friendsWhole = false;
    // The list being stored, while it is (a cancel request stops it).
    FacebookBulkStore *m_runningStore = nullptr;

    bool m_blnIsAppUser = false;
    // The last look for the account found a token that cannot be read because
    // no key can be had (not because it is another's or damaged).
    bool m_accountLocked = false;
    bool m_lockedAccountTold = false;
    // The sign-in has already told the user why it stops.
    bool m_signInToldUser = false;
    PermissionCheck m_permissionCheck = PermissionCheck::NoAccount;
    // The client's own request object for its synchronous requests.
    platform::HttpRequest *m_objXMLHTTP = nullptr;
    qint32 m_lastUploadNumber = 0;

    // Request holders: a new request of a family lets go of the one held before.
    FBCallbackHolder XMLIsAppUser; // permission check
    FBCallbackHolder XMLGetAlbum; // album lists, friends, pages
    FBCallbackHolder XMLLoadAlbum; // album photos
    FBCallbackHolder XMLLoadAlbumDetails; // album details

    // Album opening: which answer is awaited, and for how long.
    enum class Opening { None, Photos, Details };
    Opening m_opening = Opening::None;
    // The status of the photo answer being read.
    int m_openingAnswerStatus = 0;
    QTimer m_openingTimer;
    // Local opening pauses running (LoadAlbum's), and what came due meanwhile.
    int m_openingPauses = 0;
    QList<std::function<void()>> m_heldDuringPause;
    // The pause between the details answer and the viewer being shown.
    QTimer m_showViewerTimer;

    // Photo uploads run side by side: each keeps its request until answered.
    std::map<qint32, FBCallbackHolder> XMLUploadPhotoCommand;
};
