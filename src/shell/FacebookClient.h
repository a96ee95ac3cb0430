#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "platform/RecordSet.h"

class ProgressHost;

// What the shell needs of the shared Facebook client. The Facebook subsystem
// implements it; the composition root creates that implementation and puts
// it into objFacebook before the shell's windows use it. Tests stand in a fake.
class FacebookClient : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~FacebookClient() override = default;

    // What a permission check of the stored account found.
    enum class AccountCheck {
        Granted, // the stored account holds the rights the program needs
        NoAccount, // no account is stored
        Refused, // the service refused the token or the rights: sign in again
        Unreachable, // no answer: nothing is known and the account stays
    };

    // Whether a stored account holds a token that still has the program's
    // permissions (asks Facebook synchronously).
    virtual bool IsAuthoriseUserExist() = 0;
    // The same check, telling its outcomes apart.
    virtual AccountCheck checkAuthorisedUser() = 0;
    // Runs the sign-in window and stores the signed-in account. A failed
    // sign-in ends the program inside the call, so it never answers false.
    virtual bool CreateFacebookAccount() = 0;

    // Refreshes the stored friends and liked pages; ends with
    // AlbumUpdateCompleted or AlbumUpdateCancelled. Asynchronous: returns once
    // the first request is sent; otherwise the whole refresh has run when it
    // returns. With replaceStored, the stored friends (pages) that a newly
    // arrived list no longer holds are removed once that list has been stored;
    // a refresh that fails or is cancelled removes nothing. Without it rows
    // are only added and updated.
    virtual void GetFBUserDetailsNew(bool async, bool replaceStored) = 0;
    // Whether the latest refresh was whole: both lists arrived complete and
    // well-formed, were stored, and nothing cancelled it. AlbumUpdateCompleted
    // follows the pages step even when that step (or the friends step)
    // failed or was cancelled, so its listeners ask this before they treat
    // the refresh as done. False while a refresh runs.
    virtual bool lastRefreshComplete() const { return true; }

    // The progress host that receives the client's progress during its next
    // requests (objCallerForm), kept until another is set: the client sets
    // its meter while it stores a list. A host named "frmMain" (any case) is
    // the main window, which the client gives the interface back to after a
    // failed album opening. A host that is a QObject is forgotten when it is
    // destroyed.
    virtual void objCallerForm(ProgressHost *objFormName) = 0;

    // The signed-in account's user name; empty when there is none.
    virtual QString GetAuthFBAccountName() = 0;
    // The signed-in account's row of tblFacebook; loads its id and token into the client.
    virtual platform::RecordSet GetAuthFBUserInfoFromDB() = 0;
    // The signed-in account's Facebook id; empty when there is none.
    virtual QString GetFacebookAuthUserID() = 0;
    // Records sFB_ID as the last signed-out account and deletes its row; always true.
    virtual bool DeleteFacebookUser(const QString &sFB_ID) = 0;
    // Revokes the program's permissions on Facebook while online; reports nothing.
    virtual void Signout() = 0;

    // The start-up makes the one client through this, once the database is
    // open: the client loads the stored account when it is made. The
    // composition root installs the maker; the client made stays its own.
    using Factory = std::function<FacebookClient *()>;
    static void install(Factory factory);
    // A new client, or nullptr when no maker is installed.
    static FacebookClient *create();

signals:
    void StatusChange(const QString &status);
    // The pages step of a refresh has been handled; lastRefreshComplete()
    // tells a whole refresh from one that failed or was cancelled.
    void AlbumUpdateCompleted();
    // A refresh or an album-list update was cancelled, failed, got an empty
    // answer or found the program offline.
    void AlbumUpdateCancelled();
};

// The one client for the whole run, lent to every window that talks to
// Facebook; set by the start-up, never owned through this pointer.
inline FacebookClient *objFacebook = nullptr;
