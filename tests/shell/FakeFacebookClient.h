#pragma once

#include <functional>

#include <QStringList>

#include "shell/FacebookClient.h"

// A Facebook client that records what the shell asks of it and answers the
// way the test says.
class FakeFacebookClient : public FacebookClient {
    Q_OBJECT

public:
    struct RefreshCall {
        bool async = false;
        bool replaceStored = false;
    };

    bool IsAuthoriseUserExist() override { return checkAuthorisedUser() == AccountCheck::Granted; }
    AccountCheck checkAuthorisedUser() override
    {
        calls << QStringLiteral("check");
        if (onCheck)
            return onCheck();
        return checks.isEmpty() ? check : checks.takeFirst();
    }
    bool CreateFacebookAccount() override
    {
        calls << QStringLiteral("signIn");
        if (onSignIn)
            onSignIn();
        return true;
    }
    void GetFBUserDetailsNew(bool async, bool replaceStored) override
    {
        calls << QStringLiteral("refresh");
        refreshCalls.append({async, replaceStored});
        if (onRefresh)
            onRefresh();
    }
    bool lastRefreshComplete() const override { return refreshWhole; }
    void objCallerForm(ProgressHost *objFormName) override { caller = objFormName; }
    QString GetAuthFBAccountName() override { return accountName; }
    platform::RecordSet GetAuthFBUserInfoFromDB() override
    {
        calls << QStringLiteral("accountRow");
        if (accountId.isEmpty())
            return platform::RecordSet({QStringLiteral("strFaceBookID")}, {});
        return platform::RecordSet({QStringLiteral("strFaceBookID")}, {{accountId}});
    }
    QString GetFacebookAuthUserID() override { return accountId; }
    bool DeleteFacebookUser(const QString &id) override
    {
        calls << QStringLiteral("DeleteFacebookUser:") + id;
        return true;
    }
    void Signout() override { calls << QStringLiteral("Signout"); }

    void completeRefresh(bool whole = true)
    {
        refreshWhole = whole;
        emit AlbumUpdateCompleted();
    }
    void cancelRefresh() { emit AlbumUpdateCancelled(); }

    // What the permission check answers: the queued answers first, then `check`.
    AccountCheck check = AccountCheck::Granted;
    QList<AccountCheck> checks;
    std::function<AccountCheck()> onCheck;
    QString accountName;
    QString accountId;
    QList<RefreshCall> refreshCalls;
    bool refreshWhole = true;
    ProgressHost *caller = nullptr;
    // Every member the shell called, in order ("check", "signIn", "refresh", ...).
    QStringList calls;
    // Runs inside CreateFacebookAccount, after the call is recorded.
    std::function<void()> onSignIn;
    // Runs inside GetFBUserDetailsNew, after the call is recorded.
    std::function<void()> onRefresh;
};
