#pragma once

#include "shell/FacebookClient.h"

class clsFacebook;

// The program's Facebook client as the shell sees it: every member and
// event passed on to the one clsFacebook of the run.
class FacebookClientAdapter final : public FacebookClient {
    Q_OBJECT

public:
    // The client is not owned and must outlive the adapter.
    explicit FacebookClientAdapter(clsFacebook &client, QObject *parent = nullptr);

    clsFacebook &client() const { return m_client; }

    bool IsAuthoriseUserExist() override;
    AccountCheck checkAuthorisedUser() override;
    bool CreateFacebookAccount() override;
    void GetFBUserDetailsNew(bool async, bool replaceStored) override;
    bool lastRefreshComplete() const override;
    void objCallerForm(ProgressHost *objFormName) override;
    QString GetAuthFBAccountName() override;
    platform::RecordSet GetAuthFBUserInfoFromDB() override;
    QString GetFacebookAuthUserID() override;
    bool DeleteFacebookUser(const QString &sFB_ID) override;
    void Signout() override;

private:
    clsFacebook &m_client;
};
