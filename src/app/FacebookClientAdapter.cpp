/*
 * Forwards the shell's calls to the one clsFacebook and sends three of its signals back out as the
 * adapter's own. Most calls pass through unchanged; the account check and the refresh mode are
 * translated, so that the shell does not depend on the client's own enumerations.
 */
#include "app/FacebookClientAdapter.h"

#include "facebook/clsFacebook.h"

FacebookClientAdapter::FacebookClientAdapter(clsFacebook &client, QObject *parent)
    : FacebookClient(parent), m_client(client)
{
    // Signal is joined to signal, so the shell can listen to the adapter alone and no slot is
    // needed in between.
    connect(&m_client, &clsFacebook::StatusChange, this, &FacebookClient::StatusChange);
    connect(&m_client, &clsFacebook::AlbumUpdateCompleted, this, &FacebookClient::AlbumUpdateCompleted);
    connect(&m_client, &clsFacebook::AlbumUpdateCancelled, this, &FacebookClient::AlbumUpdateCancelled);
}

bool FacebookClientAdapter::IsAuthoriseUserExist()
{
    return m_client.IsAuthoriseUserExist();
}

// Maps five results to four: Refused and RightsMissing both become Refused, while Unreachable
// stays separate, so a failed connection is not taken for a refused account.
FacebookClient::AccountCheck FacebookClientAdapter::checkAuthorisedUser()
{
    switch (m_client.checkAuthorisedUser()) {
    case PermissionCheck::Granted:
        return AccountCheck::Granted;
    case PermissionCheck::NoAccount:
        return AccountCheck::NoAccount;
    case PermissionCheck::Unreachable:
        return AccountCheck::Unreachable;
    case PermissionCheck::Refused:
    case PermissionCheck::RightsMissing:
        // Withheld rights: the client has already taken the account back and
        // told the user; the account has to sign in again either way.
        return AccountCheck::Refused;
    }
    // Reached only by a value outside the cases above, which then counts as not granted.
    return AccountCheck::Refused;
}

bool FacebookClientAdapter::CreateFacebookAccount()
{
    return m_client.CreateFacebookAccount();
}

bool FacebookClientAdapter::lastRefreshComplete() const
{
    return m_client.lastRefreshComplete();
}

void FacebookClientAdapter::GetFBUserDetailsNew(bool async, bool replaceStored)
{
    // True becomes ReplaceStored and false AddOnly; async goes through as it is.
    m_client.GetFBUserDetailsNew(async, replaceStored ? RefreshStore::ReplaceStored : RefreshStore::AddOnly);
}

void FacebookClientAdapter::objCallerForm(ProgressHost *objFormName)
{
    m_client.objCallerForm(objFormName);
}

QString FacebookClientAdapter::GetAuthFBAccountName()
{
    return m_client.GetAuthFBAccountName();
}

platform::RecordSet FacebookClientAdapter::GetAuthFBUserInfoFromDB()
{
    return m_client.GetAuthFBUserInfoFromDB();
}

QString FacebookClientAdapter::GetFacebookAuthUserID()
{
    return m_client.GetFacebookAuthUserID();
}

bool FacebookClientAdapter::DeleteFacebookUser(const QString &sFB_ID)
{
    return m_client.DeleteFacebookUser(sFB_ID);
}

void FacebookClientAdapter::Signout()
{
    m_client.Signout();
}
