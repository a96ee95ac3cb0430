/*
 * Checks which stored row counts as the signed-in account, how its token is kept on disk, and
 * which names, picture addresses and application id the client gives. Rows or the auth.txt file
 * are mostly prepared before makeClient(), because the client reads its set-up while it is built.
 * A restart is acted out by destroying the client and the connection, resetting the secret
 * protector and opening everything again. No test here waits for a signal; results are read
 * straight from return values, the recorded message boxes or the database.
 */
#include "FacebookFixture.h"

#include <QDir>
#include <QFile>

#include "foundation/clsToolsOptions.h"
#include "platform/Settings.h"

using fbtest::FacebookTest;
using testsupport::FacebookAccount;
using testsupport::FacebookService;

namespace {

// Every file of the database (main file, write-ahead log, index) as bytes.
QByteArray databaseBytes(const QString &databasePath)
{
    QByteArray all;
    const QFileInfo info(databasePath);
    // The pattern also matches names with something added after the database name, such as
    // SQLite's "-wal" and "-shm" files. A fresh write may still be only in the log, so looking at
    // the main file alone could miss a token.
    const auto files = QDir(info.absolutePath()).entryInfoList({info.fileName() + "*"}, QDir::Files);
    for (const QFileInfo &file : files) {
        QFile f(file.absoluteFilePath());
        // A file that cannot be opened is left out, so the caller has to check that the result is
        // not empty before it trusts a missing token.
        if (f.open(QIODevice::ReadOnly))
            all += f.readAll();
    }
    return all;
}

TEST_F(FacebookTest, OwnProfileStoresTheTokenProtectedAndAClientAfterARestartHasIt)
{
    storeSignedInAccount();
    clsFacebook &first = makeClient();
    ASSERT_EQ(first.AccessToken(), FacebookService::demoToken());

    const auto me = FacebookAccount::demo();
    // The last two arguments are true and false for the user's own profile; the friend test passes
    // them the other way round. Only the own profile sets the sign-out id checked next.
    first.InsertFacebookProfile(me.id, me.name, "<user/>", "big.jpg", "square.jpg", "user", true, false);
    EXPECT_EQ(clsToolsOptions().GetFBSignoutID(), me.id);
    const platform::RecordSet row = objConnection->query("SELECT * FROM tblFacebook");
    // The account was already stored, so the profile must go into that row and not add a second
    // one.
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_TRUE(platform::SecretProtector::isProtected(row.text("strAccessToken")));
    EXPECT_EQ(row.text("ProfileHTML"), "<user/>");
    EXPECT_EQ(row.text("BigImgURL"), "big.jpg");
    EXPECT_EQ(row.text("ImgURLOnline"), "square.jpg");
    EXPECT_FALSE(row.boolean("IsFriend"));

    // Neither in the file nor in its log, in any encoding a reader could try.
    const QByteArray bytes = databaseBytes(home.databasePath());
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains(FacebookService::demoToken().toUtf8()));
    // The first 12 characters alone would already give the token away, so a shortened copy counts
    // as a leak too.
    EXPECT_FALSE(bytes.contains(FacebookService::demoToken().left(12).toUtf8()));
    // Looks for the same 12 characters in UTF-16, at two bytes each, hence 24 bytes.
    EXPECT_FALSE(bytes.contains(
        QByteArray::fromRawData(reinterpret_cast<const char *>(FacebookService::demoToken().utf16()), 24)));

    // Client, connection and protector state are dropped before anything is opened again, so the
    // token below can only come from what was written to disk.
    client.reset();
    delete objConnection;
    objConnection = nullptr;
    platform::SecretProtector::resetForTesting();
    setConnection();
    clsFacebook &restarted = makeClient();
    EXPECT_EQ(restarted.AccessToken(), FacebookService::demoToken());
    EXPECT_EQ(restarted.GetFacebookAuthUserID(), me.id);
    EXPECT_EQ(restarted.GetAuthFBAccountName(), me.name);
    const platform::RecordSet account = restarted.GetAuthFBUserInfoFromDB();
    ASSERT_FALSE(account.eof());
    EXPECT_EQ(account.text("strFaceBookID"), me.id);
    EXPECT_EQ(account.text("strAccessToken"), QString()) << "only AccessToken() hands the token out";
}

TEST_F(FacebookTest, TokenThatCannotBeReadBackIsNoSignedInAccount)
{
    // The token is stored without protection, so reading it back fails although the row itself is
    // complete.
    ASSERT_TRUE(objConnection->execute("INSERT INTO tblFacebook (strFaceBookID, strUserName, strAccessToken) "
                                       "VALUES ('1001', 'Plain', 'EAAGplaintoken')"));
    clsFacebook &client = makeClient();
    EXPECT_EQ(client.AccessToken(), QString());
    EXPECT_EQ(client.GetFacebookAuthUserID(), QString());
    EXPECT_EQ(client.GetAuthFBAccountName(), QString());
    EXPECT_TRUE(client.GetAuthFBUserInfoFromDB().eof());
    // With no account the id between the slashes is empty, which leaves the double slash.
    EXPECT_EQ(
        client.GetAuthFBOnlineImgURL(), platform::Settings::value("Facebook/GraphPictureBase") + "//picture");

    // A readable one among them is the account.
    storeSignedInAccount();
    // The same client must pick up the new row although it was built before the row existed, and
    // must pass over the unreadable one that comes before it.
    EXPECT_EQ(client.GetFacebookAuthUserID(), FacebookAccount::demo().id);
    client.GetAuthFBUserInfoFromDB();
    EXPECT_EQ(client.AccessToken(), FacebookService::demoToken());
    EXPECT_EQ(client.GetAuthFBOnlineImgURL(),
        platform::Settings::value("Facebook/GraphPictureBase") + "/" + FacebookAccount::demo().id
            + "/picture");
}

TEST_F(FacebookTest, FriendRowWrittenAgainKeepsItsAccessDateAndLosesItsPictures)
{
    clsFacebook &client = makeClient();
    client.InsertFacebookProfile("42", "First", "<profile/>", "big", "small", "user", false, true);
    // The 7 is a mark set behind the client's back. If writing the friend again touched the access
    // date, it would be gone.
    ASSERT_TRUE(
        objConnection->execute("UPDATE tblAccessDate SET DateAccessed = 7 WHERE strFacebookId = '42'"));
    // The empty arguments replace the old values; they do not mean "keep what is stored". The new
    // name goes into both name columns.
    client.InsertFacebookProfile("42", "Second", "", "", "", "page", false, true);

    const platform::RecordSet row = objConnection->query("SELECT * FROM tblFacebook");
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("strFullName"), "Second");
    EXPECT_EQ(row.text("strUserName"), "Second");
    EXPECT_EQ(row.text("AccountType"), "page");
    EXPECT_EQ(row.text("BigImgURL"), "");
    EXPECT_EQ(row.text("strAccessToken"), "");
    EXPECT_EQ(count("SELECT DateAccessed FROM tblAccessDate WHERE strFacebookId = '42'"), 7);
    EXPECT_EQ(clsToolsOptions().GetFBSignoutID(), "");
}

struct NameCase {
    QString id;
    QString name;
};

class PseudoOwnerName : public FacebookTest, public ::testing::WithParamInterface<NameCase> { };

TEST_P(PseudoOwnerName, HasAFixedNameWithoutADatabase)
{
    clsFacebook &client = makeClient();
    // Removed only after the client was built, so just the name lookup has to manage without a
    // database. A lookup that ran a query would have no connection to use.
    delete objConnection;
    objConnection = nullptr;
    EXPECT_EQ(client.GetFBAccountName(GetParam().id, true), GetParam().name);
}

// The names are matched in upper case; the next test stores a lower-case "page" to show that it is
// looked up like any other id.
INSTANTIATE_TEST_SUITE_P(Ids, PseudoOwnerName,
    ::testing::Values(NameCase {"BINGLINK", "Bing Link"}, NameCase {"BINGIMAGE", "Bing Image"},
        NameCase {"BINGVIDEO", "Bing Video"}, NameCase {"BINGNEWS", "Bing News"},
        NameCase {"GROUPS", "Facebook Group"}, NameCase {"EVENTS", "Facebook Event"},
        NameCase {"PAGE", "Facebook Page"}, NameCase {"PEOPLE", "Facebook People"}));

TEST_F(FacebookTest, NamesAndPicturesOfStoredIds)
{
    clsFacebook &client = makeClient();
    // The doubled quote is SQL's way to write one, so the stored id is 7'1. Looking it up shows
    // that a quote in an id does not break the query.
    ASSERT_TRUE(objConnection->execute("INSERT INTO tblFacebook (strFaceBookID, strUserName) VALUES ('page', "
                                       "'A Page Named page'), ('7''1', 'Quoted')"));
    EXPECT_EQ(client.GetFBAccountName("page", false), "A Page Named page")
        << "only the upper-case word is fixed";
    EXPECT_EQ(client.GetFBAccountName("7'1", false), "Quoted");
    EXPECT_EQ(client.GetFBAccountName("999", true), "");

    EXPECT_EQ(client.GetFBAccountPhotoURL("BINGNEWS"), platform::Settings::value("Maker/BingProfilePicture"));
    EXPECT_EQ(
        client.GetFBAccountPhotoURL("EVENTS"), platform::Settings::value("Maker/FacebookProfilePicture"));
    // The comparisons above would also pass if both sides were empty because a setting was
    // missing; the endings rule that out.
    EXPECT_TRUE(client.GetFBAccountPhotoURL("BINGNEWS").endsWith("/downloads/BingProfile.jpg"));
    EXPECT_TRUE(client.GetFBAccountPhotoURL("EVENTS").endsWith("/downloads/FacebookProfile.jpg"));
    EXPECT_EQ(client.GetFBAccountPhotoURL("1001"),
        platform::Settings::value("Facebook/GraphPictureBase") + "/1001/picture");
    // The id must stay one segment of the path. Its slashes become %2F and the question mark %3F,
    // while the dots remain, so "1/../x?y" can neither climb out of the path nor start a query.
    EXPECT_EQ(client.GetFBAccountPhotoURL("1/../x?y"),
        platform::Settings::value("Facebook/GraphPictureBase") + "/1%2F..%2Fx%3Fy/picture");
    EXPECT_FALSE(client.GetFBProfileByUIDSaveToDB("1001", true, "user", "", true));
}

TEST_F(FacebookTest, EncodeUtf8GivesOneCharacterPerByte)
{
    clsFacebook &client = makeClient();
    // é is the two bytes C3 A9 in UTF-8, and each comes back as a character with that code.
    EXPECT_EQ(client.ADO_EncodeUTF8(QString::fromUtf8("é")), QString::fromLatin1("\xC3\xA9"));
    // Text of blanks only counts as empty, but the blank in " a" below is kept: trimming decides
    // only whether there is anything to encode.
    EXPECT_EQ(client.ADO_EncodeUTF8("  "), QString());
    EXPECT_EQ(client.ADO_EncodeUTF8(""), QString());
    EXPECT_EQ(client.ADO_EncodeUTF8(" a"), " a");
}

TEST_F(FacebookTest, EmptyAuthFileStopsTheSetUpWithTheErrorBox)
{
    storeSignedInAccount();
    QFile auth(strResourcePath + "auth.txt");
    // Opening for writing and closing at once leaves a file of zero length. That is not the same
    // as a file holding just a line break, which the next test expects to be refused as an invalid
    // id.
    ASSERT_TRUE(auth.open(QIODevice::WriteOnly));
    auth.close();

    clsFacebook &client = makeClient();
    // The second number recorded here is 0, while the refused id in the next test gives 16, so the
    // two message boxes can be told apart.
    EXPECT_EQ(windows.calls, QStringList {"message:999:0"});
    EXPECT_EQ(windows.texts,
        QStringList {
            "Error 9 (Subscript out of range) in procedure Class_Initialize of Class Module clsFacebook"});
    EXPECT_EQ(windows.titles, QStringList {"Ravo Lumora"});
    EXPECT_EQ(client.AccessToken(), QString()) << "the stored account is not loaded";
}

// The id goes into the sign-in address unencoded: only digits get there.
TEST_F(FacebookTest, ApplicationIdIsTrimmedAndMustBeDigits)
{
    struct IdCase {
        const char *content;
        const char *id; // nullptr: refused with the message
    };
    // The id is the text before the first tab, with blanks and line breaks trimmed from its ends.
    // "12345\r\n\tmore" is cut to "12345\r\n" and trimmed to 12345, whereas the blank inside "12
    // 345" stays and makes it invalid.
    const IdCase cases[] = {
        {"12345\tsecond field\tthird", "12345"},
        {"  12345 \r\n", "12345"},
        {"12345\r\n\tmore", "12345"},
        {"12 345", nullptr},
        {"12345&redirect_uri=https://elsewhere.example", nullptr},
        {"abc", nullptr},
        {"\r\n", nullptr},
    };
    QFile auth(strResourcePath + "auth.txt");
    for (const IdCase &c : cases) {
        SCOPED_TRACE(c.content);
        // The recorder collects over the whole test, so without clearing, a message from one case
        // would be counted in the next.
        windows.calls.clear();
        windows.texts.clear();
        ASSERT_TRUE(auth.open(QIODevice::WriteOnly | QIODevice::Truncate));
        auth.write(c.content);
        auth.close();
        // Destroys the previous client first, so two of them never exist together.
        client.reset();
        clsFacebook &made = makeClient();
        if (c.id) {
            EXPECT_EQ(made.appClientID(), QString::fromLatin1(c.id));
            EXPECT_TRUE(windows.calls.isEmpty());
        } else {
            EXPECT_EQ(made.appClientID(), QString());
            // A refused id is reported by exactly one message and leaves the id empty; it does not
            // fall back to the setting, which is used only without the file.
            EXPECT_EQ(windows.calls, QStringList {"message:999:16"});
            EXPECT_EQ(windows.texts,
                QStringList {"The Facebook application id in " + strResourcePath
                    + "auth.txt is not valid: it must be a number. Signing in to Facebook is not possible "
                      "until it is corrected."});
        }
    }
    auth.remove();
    client.reset();
    EXPECT_EQ(makeClient().appClientID(), platform::Settings::value("Facebook/AppId"))
        << "without the file the setting's id is used";
}

TEST_F(FacebookTest, CallerFormThatIsDestroyedIsForgotten)
{
    clsFacebook &client = makeClient();
    auto host = std::make_unique<fbtest::RecordingHost>();
    client.objCallerForm(host.get());
    EXPECT_EQ(client.objCallerForm(), host.get());
    // Nothing tells the client that the form is gone, so it has to notice by itself. With a plain
    // pointer it would go on handing out a destroyed host.
    host.reset();
    EXPECT_EQ(client.objCallerForm(), nullptr);
}

} // namespace
