// Sign-in (with the sign-in window's result handed in), the permission check
// of the stored account, and sign-out, against the fake Facebook.
#include "FacebookFixture.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include "facebook/frmAuthBrowser.h"
#include "foundation/clsToolsOptions.h"
#include "platform/Settings.h"
#include "support/EndProgramCatcher.h"

using fbtest::FacebookTest;
using testsupport::FacebookAccount;
using testsupport::FacebookService;
using testsupport::ProgramEnded;

namespace {

QString successPage()
{
    return platform::Settings::value("Facebook/LoginSuccessBase") + "/connect/login_success.html";
}

QString failurePage()
{
    return platform::Settings::value("Facebook/LoginSuccessBase") + "/login_failure.html";
}

// The address the sign-in window hands back when the dialog granted `fragmentToken`.
QString grantedAddress(const QString &fragmentToken)
{
    return successPage() + "#access_token=" + fragmentToken + "&expires_in=0";
}

// Feeds the sign-in through the same two globals the window uses, so no web engine is needed.
// TearDown clears them because signInWith sets the open flag and does not take it back itself.
class SignInTest : public FacebookTest {
protected:
    void SetUp() override
    {
        FacebookTest::SetUp();
        fb().useSmallDataSet();
    }

    void TearDown() override
    {
        blnAuthBrowserOpen = false;
        strAuthResult.clear();
        FacebookTest::TearDown();
    }

    // Signs in as if the sign-in window had just closed on `address`: the
    // window is held open, so the sign-in reads the result without showing it.
    bool signInWith(clsFacebook &client, const QString &address)
    {
        blnAuthBrowserOpen = true;
        strAuthResult = address;
        // While the catcher lives, ending the program arrives here as a ProgramEnded exception, so
        // the test process survives and can look at what was stored.
        testsupport::EndProgramCatcher catcher;
        try {
            return client.CreateFacebookAccount();
        } catch (const ProgramEnded &) {
            // A false return alone does not tell a refused sign-in from an ended program, so tests
            // read this flag as well.
            ended = true;
            return false;
        }
    }

    // One row in each table a sign-in of another account empties, and one imported page.
    void storeLocalData()
    {
        ASSERT_TRUE(objConnection->execute(
            "INSERT INTO tblFacebook (strFaceBookID, strUserName, AccountType, IsFriend) "
            "VALUES ('4242', 'A Friend', 'user', 1)"));
        ASSERT_TRUE(objConnection->execute("INSERT INTO tblAccessDate (strFacebookId, DateAccessed) "
                                           "VALUES ('4242', 5)"));
        ASSERT_TRUE(
            objConnection->execute("INSERT INTO tblAlbums (AlbumID, AlbumName) VALUES ('1_2', 'Kept?')"));
        ASSERT_TRUE(
            objConnection->execute("INSERT INTO tblPhotos (lngAlbumID, strPhotoUrl) VALUES (1, 'x.jpg')"));
        ASSERT_TRUE(objConnection->execute("INSERT INTO tblDropBox (oauth_token, uid) VALUES ('t', 'u')"));
        // QFile creates no folders, so the Data folder has to exist by now. The file is closed,
        // and its text written out, when page goes out of scope.
        QFile page(strDataPath + "Data/7.html");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
    }

    // Set by signInWith and not reset there, so it speaks for one sign-in per test.
    bool ended = false;
};

// Follows a sign-in from the address to the database: the token is cut out, checked with the
// service, the profile is fetched with the id, and the account is stored together with an access
// date.
TEST_F(SignInTest, FirstSignInStoresTheAccountWithItsTokenProtected)
{
    clsFacebook &client = makeClient();
    ASSERT_TRUE(signInWith(client, grantedAddress(FacebookService::demoToken())));

    const FacebookAccount me = FacebookAccount::demo();
    EXPECT_EQ(client.AccessToken(), me.token);
    EXPECT_EQ(client.GetFacebookAuthUserID(), me.id);
    EXPECT_EQ(client.GetAuthFBAccountName(), me.name);
    EXPECT_EQ(clsToolsOptions().GetFBSignoutID(), me.id);
    const platform::RecordSet row = objConnection->query("SELECT * FROM tblFacebook");
    // Exactly one row, and asserted because the field checks below read from it.
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_TRUE(platform::SecretProtector::isProtected(row.text("strAccessToken")));
    EXPECT_TRUE(row.text("ProfileHTML").contains("<user>"));
    EXPECT_EQ(row.text("AccountType"), "user");
    EXPECT_FALSE(row.boolean("IsFriend"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblAccessDate WHERE strFacebookId = ?", {me.id}), 1);
    EXPECT_EQ(statuses.first(), "Please wait- Communicating with Facebook...");
    EXPECT_TRUE(statuses.contains("Please wait- Checking your Token with Facebook..."));
    // The profile query is the last one sent and carries the id of the signed-in account.
    EXPECT_TRUE(fb().fqlQueries().last().endsWith("FROM user where uid=" + me.id));
}

struct TokenCase {
    const char *name;
    QString fragment; // as it stands in the address handed back
    QString token; // as the service knows it
};

// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const TokenCase &c, std::ostream *out)
{
    *out << c.name;
}

class SignInTokenDecoding : public SignInTest, public ::testing::WithParamInterface<TokenCase> { };

// The whole address is decoded before the token is cut out of it.
TEST_P(SignInTokenDecoding, TakesTheTokenAsTheServiceSentIt)
{
    FacebookAccount account = FacebookAccount::demo();
    account.token = GetParam().token;
    // The fake has to know the decoded token, because the sign-in checks it with the service and
    // would fail on a token the fake does not hold.
    fb().setAccount(account);
    clsFacebook &client = makeClient();
    ASSERT_TRUE(signInWith(client, grantedAddress(GetParam().fragment)));
    EXPECT_EQ(client.AccessToken(), GetParam().token);
}

// "%2B" ends as "+", while a bare "+" ends as a blank. So "EAAG%2Bfake%2FToken%3D" gives
// "EAAG+fake/Token=" and "EAAG+fake" gives "EAAG fake". Turning pluses into blanks after the
// percent decoding would break the first case.
INSTANTIATE_TEST_SUITE_P(Tokens, SignInTokenDecoding,
    ::testing::Values(TokenCase {"EscapedPlus", "EAAG%2Bfake%2FToken%3D", "EAAG+fake/Token="},
        TokenCase {"PlainPlusIsABlank", "EAAG+fake", "EAAG fake"},
        TokenCase {"Unescaped", "EAAGplain0123", "EAAGplain0123"}),
    [](const ::testing::TestParamInfo<TokenCase> &info) { return std::string(info.param.name); });

struct CleanUpCase {
    const char *name;
    QString previousId; // tblOption.strFBSignoutID before the sign-in
    // True when the previous id belongs to another account, so the local data has to go.
    bool wiped;
};

void PrintTo(const CleanUpCase &c, std::ostream *out)
{
    *out << c.name;
}

class SignInCleanUp : public SignInTest, public ::testing::WithParamInterface<CleanUpCase> { };

TEST_P(SignInCleanUp, OnlyAnotherAccountStartsWithoutTheLocalData)
{
    storeLocalData();
    // Has to be set before the sign-in, which compares this id with the one the service reports
    // and then replaces it.
    clsToolsOptions().subUpdateFBSignoutID(GetParam().previousId);
    clsFacebook &client = makeClient();
    ASSERT_TRUE(signInWith(client, grantedAddress(FacebookService::demoToken())));

    // The expected count in the emptied tables, where storeLocalData put one row each: 1 if the
    // data stays, 0 if it is wiped.
    const qint64 kept = GetParam().wiped ? 0 : 1;
    // Filtered by the friend's id, since the account just signed in has a row of its own in this
    // table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblFacebook WHERE strFaceBookID = '4242'"), kept);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblAlbums"), kept);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblPhotos"), kept);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblDropBox"), kept);
    EXPECT_EQ(QFile::exists(strDataPath + "Data/7.html"), !GetParam().wiped);
    // Wiping empties tables and removes imported pages, but the database file itself has to stay.
    EXPECT_TRUE(QFile::exists(home.databasePath()));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblAccessDate WHERE strFacebookId = '4242'"), 1)
        << "access dates outlive every account";
    // The busy window is closed on the wiping road and left alone on the other two.
    EXPECT_EQ(windows.calls.contains("closeBusy"), GetParam().wiped);
    // The new account is stored in every case.
    EXPECT_EQ(client.GetFacebookAuthUserID(), FacebookAccount::demo().id);
}

// An empty previous id counts as no earlier account, not as a different one, so FirstSignIn keeps
// its data just as SameAccount does. OtherAccount is the one case expecting a wipe.
INSTANTIATE_TEST_SUITE_P(Accounts, SignInCleanUp,
    ::testing::Values(CleanUpCase {"FirstSignIn", "", false},
        CleanUpCase {"SameAccount", FacebookAccount::demo().id, false},
        CleanUpCase {"OtherAccount", FacebookAccount::other().id, true}),
    [](const ::testing::TestParamInfo<CleanUpCase> &info) { return std::string(info.param.name); });

struct FailedSignInCase {
    const char *name;
    QString address;
};

void PrintTo(const FailedSignInCase &c, std::ostream *out)
{
    *out << c.name;
}

class FailedSignIn : public SignInTest, public ::testing::WithParamInterface<FailedSignInCase> { };

// The cases break off at different steps, yet the outcome has to be the same: no account row, no
// recorded sign-out id, one message and the end of the program.
TEST_P(FailedSignIn, EndsTheProgramWithNothingStored)
{
    clsFacebook &client = makeClient();
    EXPECT_FALSE(signInWith(client, GetParam().address));
    EXPECT_TRUE(ended);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblFacebook"), 0);
    // Still empty, so a failed attempt cannot make the next sign-in look like a change of account
    // and cost the user the local data.
    EXPECT_EQ(clsToolsOptions().GetFBSignoutID(), "");
    // The user is told why before the end, once.
    ASSERT_EQ(windows.texts.size(), 1);
    // Either text will do, because which one is shown depends on how far the sign-in got.
    EXPECT_TRUE(windows.texts.first()
            == QStringLiteral("The sign-in to Facebook was not completed. Ravo will now exit. Please re-try.")
        || windows.texts.first() == QStringLiteral("Cannot communicate with Facebook."))
        << windows.texts.first().toStdString();
}

// Refused shows that arriving on the success page is not enough without a token. BadEscape adds
// "%zz", which is no hexadecimal escape, to a token that would otherwise be good, and the sign-in
// still has to fail.
INSTANTIATE_TEST_SUITE_P(Results, FailedSignIn,
    ::testing::Values(FailedSignInCase {"FailurePage", failurePage()},
        FailedSignInCase {"Refused", successPage() + "?error_reason=user_denied&error=access_denied"},
        FailedSignInCase {"NoResult", ""},
        // The service answers the token check with its error, which holds no id.
        FailedSignInCase {"TokenTheServiceRefuses", grantedAddress("EAAGnotatoken")},
        // Only the success page hands over a token.
        FailedSignInCase {
            "TokenOnAnotherPage", failurePage() + "#access_token=" + FacebookService::demoToken()},
        FailedSignInCase {"BadEscape", grantedAddress(FacebookService::demoToken() + "%zz")}),
    [](const ::testing::TestParamInfo<FailedSignInCase> &info) { return std::string(info.param.name); });

TEST_F(SignInTest, AnIdThatIsNoNumberNeverReachesTheProfileQuery)
{
    // Replaces the fake's answer to the token check. The id becomes part of the profile query's
    // text, so anything but a number has to stop the sign-in before a query is built.
    server.route("GET", "/me", testsupport::FakeResponse::json(200, R"({"id":"1 or 1=1","name":"x"})"));
    clsFacebook &client = makeClient();
    EXPECT_FALSE(signInWith(client, grantedAddress(FacebookService::demoToken())));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(fb().fqlQueries().isEmpty());
}

TEST_F(SignInTest, AProfileThatCannotBeFetchedIsNoSignIn)
{
    // The token check still succeeds here and the profile query is what fails. No row may be left
    // behind, as it would be an account without its profile.
    fb().setFqlError(1, "user");
    clsFacebook &client = makeClient();
    EXPECT_FALSE(signInWith(client, grantedAddress(FacebookService::demoToken())));
    EXPECT_TRUE(ended);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblFacebook"), 0);
    EXPECT_EQ(windows.texts, QStringList {QStringLiteral("Cannot communicate with Facebook.")});
}

// No key can be had (the key store chosen before does not answer in this
// session): the token is never stored, and the user is told why.
TEST_F(SignInTest, ATokenThatCannotBeProtectedIsNeverStoredAndTheUserIsTold)
{
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Quorvel/RavoLumora";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile choice(folder + "/keystore");
    ASSERT_TRUE(choice.open(QIODevice::WriteOnly));
    choice.write("secret-service\n");
    // Closed before the reset, so the choice is on disk when the protector looks for it again. The
    // reset itself comes before the client is made, otherwise a key already held could still
    // protect the token.
    choice.close();
    platform::SecretProtector::resetForTesting();

    clsFacebook &client = makeClient();
    EXPECT_FALSE(signInWith(client, grantedAddress(FacebookService::demoToken())));
    EXPECT_TRUE(ended);
    // Asks for rows that hold a token, so the check is about the token and not about whether an
    // account row exists.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblFacebook WHERE strAccessToken <> ''"), 0);
    ASSERT_EQ(windows.texts.size(), 1);
    EXPECT_TRUE(windows.texts.first().startsWith("Your Facebook sign-in could not be stored safely: "
                                                 "The desktop's key store (Secret Service) cannot be reached"))
        << windows.texts.first().toStdString();
}

TEST_F(SignInTest, ATokenHeldFromTheStoredAccountSurvivesAFailedWindow)
{
    // Stored before the client is made, so that the client starts out holding this token. The same
    // failure page ends the program in FailedSignIn, where no token is held.
    storeSignedInAccount();
    clsFacebook &client = makeClient();
    EXPECT_TRUE(signInWith(client, failurePage()));
    EXPECT_FALSE(ended);
    EXPECT_EQ(client.AccessToken(), FacebookService::demoToken());
}

// ---- Permission check ----------------------------------------------------------

TEST_F(SignInTest, StoredAccountWithItsRightsIsGranted)
{
    clsFacebook &client = signedInClient();
    EXPECT_TRUE(client.IsAuthoriseUserExist());
    EXPECT_TRUE(client.blnIsAppUser());
    EXPECT_EQ(client.lastPermissionCheck(), PermissionCheck::Granted);
    // Compares the whole list, so the check has to cost a single query, and a change to its
    // wording has to be made here too.
    EXPECT_EQ(fb().fqlQueries(),
        QStringList {"select publish_stream,offline_access,read_stream from permissions where uid = me()"});
    EXPECT_EQ(fb().fqlRequests().first().token, FacebookService::demoToken());
}

// The missing account is noticed locally, before anything is sent, and has its own result instead
// of passing for a refusal.
TEST_F(SignInTest, WithoutAStoredAccountNothingIsAsked)
{
    clsFacebook &client = makeClient();
    EXPECT_EQ(client.checkAuthorisedUser(), PermissionCheck::NoAccount);
    EXPECT_FALSE(client.IsAuthoriseUserExist());
    EXPECT_EQ(server.requestCount(), 0);
}

struct RightsCase {
    const char *name;
    QStringList refused;
};

void PrintTo(const RightsCase &c, std::ostream *out)
{
    *out << c.name;
}

class MissingRights : public SignInTest, public ::testing::WithParamInterface<RightsCase> { };

// One missing right sets off a fixed chain: the rights are taken back at the service, the account
// row is deleted, the busy window is closed and the message is shown.
TEST_P(MissingRights, RevokeTheAccountAndTellTheUserOnce)
{
    fb().setRefusedRights(GetParam().refused);
    clsFacebook &client = signedInClient();
    EXPECT_EQ(client.checkAuthorisedUser(), PermissionCheck::RightsMissing);
    EXPECT_FALSE(client.blnIsAppUser());

    EXPECT_EQ(fb().revocations(), QStringList {FacebookService::demoToken()});
    EXPECT_EQ(server.requestsTo("/me/permissions").size(), 1);
    EXPECT_EQ(server.requestsTo("/me/permissions").first().method, "DELETE");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblFacebook"), 0);
    // The id is recorded as the last account, so a later sign-in of the same user keeps the local
    // data, as SignInCleanUp shows.
    EXPECT_EQ(clsToolsOptions().GetFBSignoutID(), FacebookAccount::demo().id);
    // The order counts: the busy window has to be closed before the message box opens.
    EXPECT_EQ(windows.calls, (QStringList {"closeBusy", "message:999:64"}));
    EXPECT_EQ(windows.texts,
        QStringList {
            "It seems that all the Facebook rights required to install the program have not been granted "
            "by you. Please grant all the required rights to proceed. Ravo will now exit. Please "
            "re-try."});
    EXPECT_EQ(windows.titles, QStringList {"Ravo Lumora"});
    // The client keeps what it held.
    EXPECT_EQ(client.AccessToken(), FacebookService::demoToken());
}

// Either right missing is enough, so each is refused alone as well as together with the other.
INSTANTIATE_TEST_SUITE_P(Rights, MissingRights,
    ::testing::Values(RightsCase {"Both", {"publish_stream", "read_stream"}},
        RightsCase {"ReadStreamOnly", {"read_stream"}}, RightsCase {"PublishStreamOnly", {"publish_stream"}}),
    [](const ::testing::TestParamInfo<RightsCase> &info) { return std::string(info.param.name); });

// The query does ask for offline_access, but its answer must not change the result.
TEST_F(SignInTest, OfflineAccessIsNotNeeded)
{
    fb().setRefusedRights({"offline_access"});
    EXPECT_EQ(signedInClient().checkAuthorisedUser(), PermissionCheck::Granted);
}

TEST_F(SignInTest, ARefusedTokenIsToldApartFromNoAnswer)
{
    clsFacebook &client = signedInClient();
    // Revoked at the service while the client still holds the token, so the next check gets an
    // answer, and that answer is a refusal.
    fb().revokeToken();
    EXPECT_EQ(client.checkAuthorisedUser(), PermissionCheck::Refused);

    server.setRefusingConnections(true);
    EXPECT_EQ(client.checkAuthorisedUser(), PermissionCheck::Unreachable);
    // Connections work again before blnOnline is dropped, so the next Unreachable comes from the
    // flag and not from the server.
    server.setRefusingConnections(false);

    blnOnline = false;
    EXPECT_EQ(client.checkAuthorisedUser(), PermissionCheck::Unreachable);
    EXPECT_FALSE(client.IsAuthoriseUserExist());

    // Neither road touches the stored account or shows a message box.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblFacebook"), 1);
    // Taking the rights back belongs to RightsMissing. A refusal or a silent server must not set
    // it off, or a short outage would cost the user the account.
    EXPECT_TRUE(fb().revocations().isEmpty());
    EXPECT_FALSE(windows.calls.join(',').contains("message"));
    // Being offline is reported through the notice, which is recorded separately from message
    // boxes.
    EXPECT_TRUE(windows.calls.contains("internetNotice"));
}

// Only the service's word on the token refuses it; anything else is no
// answer about the account, which stays as it is.
TEST_F(SignInTest, OnlyTheServicesWordRefusesTheAccount)
{
    struct Case {
        const char *label;
        testsupport::FakeResponse answer;
        PermissionCheck expected;
    };
    // The status alone decides nothing: "service trouble" and "token refused" both arrive with
    // 200, and the error code in the body tells them apart. Code 2 leaves the account in doubt,
    // code 190 refuses the token. In "no number" the right holds "yes", which cannot be read as
    // granted or missing.
    const Case cases[] = {
        {"no number", testsupport::FakeResponse::xml(200,
             "<fql_query_response><permissions><publish_stream>yes"
             "</publish_stream></permissions></fql_query_response>"),
            PermissionCheck::Unreachable},
        {"html page", testsupport::FakeResponse::text(200, QStringLiteral("<html><body>Oops</body></html>")),
            PermissionCheck::Unreachable},
        {"html 404", testsupport::FakeResponse::text(404, QStringLiteral("<html>Not here")),
            PermissionCheck::Unreachable},
        {"service trouble", testsupport::FakeResponse::xml(200,
             "<error_response><error_code>2</error_code><error_msg>Service temporarily unavailable"
             "</error_msg></error_response>"),
            PermissionCheck::Unreachable},
        {"token refused", testsupport::FakeResponse::xml(200,
             "<error_response><error_code>190</error_code><error_msg>Invalid OAuth 2.0 Access Token"
             "</error_msg></error_response>"),
            PermissionCheck::Refused},
    };
    // One client serves all the cases, so an unusable answer must not spoil the checks after it.
    clsFacebook &client = signedInClient();
    for (const Case &c : cases) {
        server.route("GET", "/method/fql.query", c.answer);
        EXPECT_EQ(client.checkAuthorisedUser(), c.expected) << c.label;
    }
    // Checked after the loop, so it covers the refusing case too: even a refused token neither
    // revokes the rights nor deletes the row.
    EXPECT_TRUE(fb().revocations().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblFacebook"), 1);
}

// ---- Sign-out ---------------------------------------------------------------------

TEST_F(SignInTest, SignOutTakesTheRightsBackOnlyWhileOnline)
{
    clsFacebook &client = signedInClient();
    blnOnline = false;
    // Offline, the sign-out sends nothing but leaves the token with the client, which is why the
    // second call below can still take the rights back.
    client.Signout();
    EXPECT_EQ(server.requestCount(), 0);

    blnOnline = true;
    client.Signout();
    EXPECT_EQ(fb().revocations(), QStringList {FacebookService::demoToken()});
    // value(0) yields an empty request when none was sent, so the checks below fail instead of
    // reading past the end of the list.
    const testsupport::FakeRequest sent = server.requestsTo("/me/permissions").value(0);
    EXPECT_EQ(sent.method, "DELETE");
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(SignInTest, DeletingTheUserRecordsItAsSignedOut)
{
    clsFacebook &client = signedInClient();
    // A second account shows that the deletion takes the named row and no other.
    ASSERT_TRUE(
        objConnection->execute("INSERT INTO tblFacebook (strFaceBookID, strUserName) VALUES ('77', 'F')"));
    // The blanks around the id do not keep the row from being found, while the sign-out id is
    // recorded exactly as it was passed in.
    EXPECT_TRUE(client.DeleteFacebookUser("  " + FacebookAccount::demo().id + " "));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblFacebook"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblFacebook WHERE strFaceBookID = '77'"), 1);
    EXPECT_EQ(clsToolsOptions().GetFBSignoutID(), "  " + FacebookAccount::demo().id + " ");
    // Deleting clears the user id in the client but not the token, so code that asks whether
    // someone is signed in gets different answers from the two.
    EXPECT_EQ(client.AccessToken(), FacebookService::demoToken());
    EXPECT_EQ(client.GetFacebookAuthUserID(), "");
}

} // namespace
