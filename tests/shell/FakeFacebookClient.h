#pragma once

#include <functional>

#include "shell/FacebookClient.h"

// A Facebook client that records what the shell asks of it and answers a
// refresh the way the test says.
class FakeFacebookClient : public FacebookClient {
    Q_OBJECT

public:
    struct RefreshCall {
        bool async = false;
        bool replaceStored = false;
    };

    bool IsAuthoriseUserExist() override { return authorised; }
    bool CreateFacebookAccount() override { return true; }
    void GetFBUserDetailsNew(bool async, bool replaceStored) override
    {
        refreshCalls.append({async, replaceStored});
        if (onRefresh)
            onRefresh();
    }
    void objCallerForm(ProgressHost *objFormName) override { caller = objFormName; }
    QString GetAuthFBAccountName() override { return accountName; }
    platform::RecordSet GetAuthFBUserInfoFromDB() override { return {}; }
    QString GetFacebookAuthUserID() override { return accountId; }
    bool DeleteFacebookUser(const QString &) override { return true; }
    void Signout() override { }

    void completeRefresh() { emit AlbumUpdateCompleted(); }
    void cancelRefresh() { emit AlbumUpdateCancelled(); }

    bool authorised = true;
    QString accountName;
    QString accountId;
    QList<RefreshCall> refreshCalls;
    ProgressHost *caller = nullptr;
    // Runs inside GetFBUserDetailsNew, after the call is recorded.
    std::function<void()> onRefresh;
};
