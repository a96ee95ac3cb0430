// Photo uploads, feed posts, album creation and the upload album list,
// against the fake Facebook.
#include "FacebookFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QtEndian>

#include "platform/Settings.h"

using fbtest::FacebookTest;
using testsupport::FacebookAccount;
using testsupport::FacebookService;

namespace {

// CRC-32 as PNG wants it, one bit at a time: the register starts at all ones, shifts right and is
// inverted at the end. Empty input therefore gives 0, and the text 123456789 gives 0xCBF43926, the
// usual check value for this CRC.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // Subtracting the low bit from zero gives a mask of all ones when the bit is set and of
        // zeros when it is not, so the polynomial is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A real PNG that also carries every byte value, in a private chunk of its own.
QByteArray pngWithEveryByte()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 90));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    QByteArray data;
    for (int value = 0; value < 256; ++value)
        data += char(value);
    QByteArray chunk(4, '\0');
    // A PNG chunk is length, type, data and CRC, with its numbers in big-endian order. The length
    // counts the data alone, so 256 bytes give 00 00 01 00 and the four letters of the type are
    // left out.
    qToBigEndian(quint32(data.size()), chunk.data());
    // The CRC covers type and data together, hence the joined copy. The case of the letters has a
    // meaning in PNG: the small b marks a chunk that decoders may skip and the small y a private
    // one, so the image stays readable.
    const QByteArray typed = QByteArray("byTe") + data;
    chunk += typed;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(typed), crc.data());
    chunk += crc;
    // IEND has no data, so it takes 4 + 4 + 0 + 4 = 12 bytes at the end.
    png.insert(png.size() - 12, chunk); // before IEND
    return png;
}

class PublishTest : public FacebookTest {
protected:
    void SetUp() override
    {
        FacebookTest::SetUp();
        fb().useSmallDataSet();
    }

    // Creates the file in the test's home folder or overwrites one of that name. The destructor of
    // QFile closes it on return, so the bytes are written out before a caller uses the path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString photo(const QString &name = "Photo.PNG") { return writeFile(name, pngWithEveryByte()); }

    // Starts one upload as the program's callers do and waits for its answer.
    QList<QVariant> upload(clsFacebook &client, const QString &path, const QString &album,
        const QString &message = "", const QString &privacy = "ALL_FRIENDS", const QString &friendId = "")
    {
        // The spy must exist before the start, or an early answer would be missed. An answer holds
        // the upload's number, whether it succeeded and the text of the failure, in that order.
        QSignalSpy answers(&client, &clsFacebook::PhotoUploadAnswered);
        const qint32 number = client.startPhotoUpload(path, message, privacy, 0, "", "", album, friendId);
        // wait() looks for a new signal, so one emitted inside startPhotoUpload would leave it
        // waiting for the full 10 seconds; this check tells that case apart.
        EXPECT_EQ(answers.count(), 0) << "the answer always comes later";
        EXPECT_TRUE(answers.wait(10000));
        const QList<QVariant> answer = answers.value(0);
        EXPECT_EQ(answer.value(0).toInt(), number);
        return answer;
    }

    // An own album of the signed-in user that takes uploads.
    testsupport::FacebookAlbum uploadAlbum()
    {
        for (const testsupport::FacebookAlbum &album : fb().albumsOf(FacebookAccount::demo().id)) {
            if (album.canUpload)
                return album;
        }
        ADD_FAILURE() << "no album takes uploads";
        return {};
    }
};

TEST_F(PublishTest, UploadBodyArrivesByteForByte)
{
    clsFacebook &client = signedInClient();
    const QByteArray bytes = pngWithEveryByte();
    const QString path = photo();
    const QString message = QString::fromUtf8("Ferien & \"Fotos\" — Привет");
    const QList<QVariant> answer = upload(client, path, "me", message);
    EXPECT_TRUE(answer.value(1).toBool()) << answer.value(2).toString().toStdString();

    // The parts come in a fixed order: token, privacy, message, picture. Each opens with two
    // dashes and the boundary named in the Content-Type header, and the last boundary gets two
    // more dashes and no line end. The message goes as plain UTF-8 with its quotes unescaped,
    // because it is data and not part of a header.
    const QByteArray golden = "--AMMTuKU7d44e178b0434\r\n"
                              "Content-Disposition: form-data; name=\"access_token\"\r\n"
                              "\r\n"
        + FacebookService::demoToken().toLatin1()
        + "\r\n"
          "--AMMTuKU7d44e178b0434\r\n"
          "Content-Disposition: form-data; name=\"privacy\"\r\n"
          "\r\n"
          "{\"value\":\"ALL_FRIENDS\"}\r\n"
          "--AMMTuKU7d44e178b0434\r\n"
          "Content-Disposition: form-data; name=\"message\"\r\n"
          "\r\n"
        + message.toUtf8()
        + "\r\n"
          "--AMMTuKU7d44e178b0434\r\n"
          "Content-Disposition: form-data; filename=\"Photo.PNG\"\r\n"
          "Content-Transfer-Encoding: binary\r\n"
          "Content-Type: image/png\r\n"
          "\r\n"
        + bytes
        + "\r\n"
          "--AMMTuKU7d44e178b0434--";
    const QList<testsupport::FakeRequest> sent = server.requestsTo("/me/photos");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].header("Content-Type"), "multipart/form-data; boundary=AMMTuKU7d44e178b0434");
    EXPECT_TRUE(sent[0].body == golden) << "the body differs from the golden one";

    const QList<testsupport::FacebookUpload> uploads = fb().uploads();
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].bytes, bytes);
    EXPECT_EQ(uploads[0].message, message);
    EXPECT_EQ(uploads[0].status, 200);
}

struct TargetCase {
    const char *name;
    QString album; // "<own>" for an own album that takes uploads
    QString friendId;
    bool ownAlbum;
};

void PrintTo(const TargetCase &c, std::ostream *out)
{
    *out << c.name;
}

class UploadTarget : public PublishTest, public ::testing::WithParamInterface<TargetCase> { };

// Runs once for each target. The friend id wins over the album: with the own album and friend 4242
// the upload goes to me, while the same album without a friend goes to the album's id. An empty
// album also means me.
TEST_P(UploadTarget, GoesWhereTheCallerSaid)
{
    clsFacebook &client = signedInClient();
    const testsupport::FacebookAlbum album = uploadAlbum();
    const QString albumId = GetParam().album == "<own>" ? album.objectId : GetParam().album;
    // Both pictures are put in place first, so that the checks at the end can tell a removed file
    // from one that was never there.
    for (const char *temporary : {"FacebookUpload.BMP", "FacebookUpload.jpg"}) {
        QFile picture(strResourcePath + temporary);
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write("x");
    }

    EXPECT_TRUE(upload(client, photo(), albumId, "", "ALL_FRIENDS", GetParam().friendId).value(1).toBool());
    const QList<testsupport::FacebookUpload> uploads = fb().uploads();
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].target, GetParam().ownAlbum ? album.objectId : QString("me"));
    // Only a friend's upload clears the pictures made for it.
    const bool cleared = !GetParam().friendId.isEmpty();
    EXPECT_EQ(QFile::exists(strResourcePath + "FacebookUpload.BMP"), !cleared);
    EXPECT_EQ(QFile::exists(strResourcePath + "FacebookUpload.jpg"), !cleared);
}

INSTANTIATE_TEST_SUITE_P(Targets, UploadTarget,
    ::testing::Values(TargetCase {"Me", "me", "", false}, TargetCase {"NoAlbum", "", "", false},
        TargetCase {"OwnAlbum", "<own>", "", true}, TargetCase {"FriendGoesToMe", "<own>", "4242", false}),
    [](const ::testing::TestParamInfo<TargetCase> &info) { return std::string(info.param.name); });

// The quote would end the quoted file name and the line feed would end the header line. Both go
// percent-encoded, as %22 and %0A, and the .JPEG ending is matched without regard to case to give
// image/jpeg.
TEST_F(PublishTest, FileNameAndTypeCannotBreakThePartHeaders)
{
    clsFacebook &client = signedInClient();
    upload(client, photo("My \"best\"\nshot.JPEG"), "me", "   ", "");
    const QList<testsupport::FacebookUpload> uploads = fb().uploads();
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_TRUE(uploads[0].body.ok) << uploads[0].body.error.toStdString();
    EXPECT_EQ(uploads[0].fileName, "My %22best%22%0Ashot.JPEG");
    EXPECT_EQ(uploads[0].contentType, "image/jpeg");
    // A message of blanks goes as an empty part; no privacy as an empty part too.
    ASSERT_NE(uploads[0].body.field("message"), nullptr);
    EXPECT_EQ(uploads[0].body.field("message")->data, "");
    ASSERT_NE(uploads[0].body.field("privacy"), nullptr);
    EXPECT_EQ(uploads[0].body.field("privacy")->data, "");
}

// Goes through three points of failure: the file cannot be read, the service refuses, the program
// is offline. In each the upload still answers through the signal, so a caller that waits for it
// is not left hanging.
TEST_F(PublishTest, FailedUploadsAreReportedNotSwallowed)
{
    clsFacebook &client = signedInClient();

    QList<QVariant> answer = upload(client, home.path() + "/missing.jpg", "me");
    EXPECT_FALSE(answer.value(1).toBool());
    EXPECT_EQ(answer.value(2).toString(), "The file could not be read.");
    EXPECT_EQ(server.requestCount(), 0);

    fb().refuseRights();
    answer = upload(client, photo(), "me");
    EXPECT_FALSE(answer.value(1).toBool());
    EXPECT_EQ(answer.value(2).toString(), "(#200) Requires extended permission: publish_stream");

    blnOnline = false;
    answer = upload(client, photo(), "me");
    EXPECT_FALSE(answer.value(1).toBool());
    EXPECT_EQ(windows.calls.count("internetNotice"), 1);
    // The fake records the refused upload too. The unreadable file and the offline try sent
    // nothing, which leaves 1 out of three.
    EXPECT_EQ(fb().uploads().size(), 1);
}

// Four uploads are started before any is waited for, and all answer through one signal. The set
// drops duplicates, so its size of 3 proves the numbers distinct. UploadPhotoToFacebook returns 0
// here and not such a number, yet its answer arrives the same way.
TEST_F(PublishTest, UploadsRunSideBySide)
{
    clsFacebook &client = signedInClient();
    QSignalSpy answers(&client, &clsFacebook::PhotoUploadAnswered);
    QSet<qint32> numbers;
    for (int i = 0; i < 3; ++i)
        numbers << client.startPhotoUpload(
            photo(QString("p%1.png").arg(i)), "", "ALL_FRIENDS", 0, "", "", "me", "");
    EXPECT_EQ(
        client.UploadPhotoToFacebook(photo("p3.png"), "", false, "ALL_FRIENDS", 0, "", "", "me", ""), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.count() == 4; }, 10000));
    EXPECT_EQ(numbers.size(), 3);
    for (const QList<QVariant> &answer : answers)
        EXPECT_TRUE(answer.value(1).toBool());
    EXPECT_EQ(fb().uploads().size(), 4);
}

// One privacy setting and the exact JSON it must become. By the cases below, friends counts only
// with CUSTOM: 0 gives EVERYONE, 1 SOME_FRIENDS, 2 ALL_FRIENDS and 4 SELF, while 9 leaves the key
// out.
struct PrivacyCase {
    const char *name;
    QString privacy;
    qint32 friends;
    QString allow;
    QString deny;
    QString json; // empty: no privacy key at all
};

void PrintTo(const PrivacyCase &c, std::ostream *out)
{
    *out << c.name;
}

class Privacy : public PublishTest, public ::testing::WithParamInterface<PrivacyCase> { };

TEST_P(Privacy, IsSentAsTheCallerMeantIt)
{
    clsFacebook &client = signedInClient();
    const PrivacyCase c = GetParam();
    EXPECT_TRUE(
        client.ShareStatusLink("http://example.com/", "Look", c.privacy, c.friends, c.allow, c.deny, 0));
    const QList<testsupport::FacebookFeedPost> posts = fb().feedPosts();
    ASSERT_EQ(posts.size(), 1);
    // This separates a privacy key that was left out from one sent empty. The JSON is then
    // compared as text, so the order of its keys counts as well.
    EXPECT_EQ(posts[0].hasPrivacy, !c.json.isEmpty());
    EXPECT_EQ(posts[0].privacy.toStdString(), c.json.toStdString());
}

// The allow list goes only with SOME_FRIENDS: value 2 with allow 11 and deny 13 keeps the deny
// list alone. In the last case the deny text holds quotes that would add a second value key;
// escaped, they stay inside one string.
INSTANTIATE_TEST_SUITE_P(Values, Privacy,
    ::testing::Values(PrivacyCase {"None", "", 1, "11", "12", ""},
        PrivacyCase {"AllFriends", "ALL_FRIENDS", 0, "", "", R"({"value":"ALL_FRIENDS"})"},
        PrivacyCase {"SomeFriends", "CUSTOM", 1, "11,12", "13",
            R"({"value":"CUSTOM","friends":"SOME_FRIENDS","allow":"11,12","deny":"13"})"},
        PrivacyCase {"AllowOnlyWithSomeFriends", "CUSTOM", 2, "11", "13",
            R"({"value":"CUSTOM","friends":"ALL_FRIENDS","deny":"13"})"},
        PrivacyCase {"Self", "CUSTOM", 4, "", "", R"({"value":"CUSTOM","friends":"SELF"})"},
        PrivacyCase {"UnknownFriends", "CUSTOM", 9, "", "", R"({"value":"CUSTOM"})"},
        PrivacyCase {"LowerCaseIsNotCustom", "custom", 1, "11", "", R"({"value":"custom"})"},
        PrivacyCase {"QuotesStayData", "CUSTOM", 0, "", R"(13","value":"EVERYONE)",
            R"({"value":"CUSTOM","friends":"EVERYONE","deny":"13\",\"value\":\"EVERYONE"})"}),
    [](const ::testing::TestParamInfo<PrivacyCase> &info) { return std::string(info.param.name); });

// Message and link hold characters that split or change a URL-encoded form. Sent bare, the + in
// y=2+3 would be read as a space and the & would begin a new field.
TEST_F(PublishTest, FeedPostArrivesWhole)
{
    clsFacebook &client = signedInClient();
    const QString message = QString::fromUtf8("Fish & Chips #1 + ½ = 100% Привет 你好");
    const QString link = "http://example.com/a b?x=1&y=2+3#part";
    EXPECT_TRUE(client.ShareStatusLink(link, message, "ALL_FRIENDS", 0, "", "", 7));
    const QList<testsupport::FacebookFeedPost> posts = fb().feedPosts();
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].message, message);
    EXPECT_EQ(posts[0].link, link);
    EXPECT_EQ(posts[0].token, FacebookService::demoToken());
    EXPECT_EQ(statuses, QStringList {"Please wait- Checking your Token with Facebook..."});

    EXPECT_TRUE(client.ShareStatusLink(link, "  ", "", 0, "", "", 0));
    EXPECT_EQ(fb().feedPosts().value(1).message, "");

    fb().refuseRights();
    EXPECT_FALSE(client.ShareStatusLink(link, message, "", 0, "", "", 0));
}

TEST_F(PublishTest, AlbumCreationSendsTheNameWholeAndTellsFailures)
{
    clsFacebook &client = signedInClient();
    const QString name = QString::fromUtf8("Été & Friends #1 + Ü");
    // Text left from an earlier call shows that a success clears it; a string that was empty from
    // the start would prove nothing.
    QString failure = "left over";
    const QString id = client.CreateAlbum(name, &failure);
    const QList<testsupport::FacebookCreatedAlbum> created = fb().createdAlbums();
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0].name, name);
    EXPECT_EQ(created[0].token, FacebookService::demoToken());
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(id, created[0].objectId);
    EXPECT_EQ(failure, "");
    const testsupport::FakeRequest sent = server.requestsTo("/me/albums").value(0);
    EXPECT_EQ(sent.method, "POST");
    // The name travels in the query and the body stays empty, so the name has to be escaped, or it
    // would end at its ampersand.
    EXPECT_TRUE(sent.rawQuery.startsWith("name=")) << sent.rawQuery.toStdString();
    EXPECT_TRUE(sent.body.isEmpty());

    fb().refuseRights();
    EXPECT_EQ(client.CreateAlbum(name, &failure), "");
    EXPECT_EQ(failure, "(#200) Requires extended permission: publish_stream");

    // A server error is no answer, whatever its body holds.
    server.route("POST", "/me/albums", testsupport::FakeResponse::json(500, R"({"id":"123"})"));
    // The body holds a well-formed id, so code that read it before looking at the status would
    // return 123 here.
    EXPECT_EQ(client.CreateAlbum(name, &failure), "");
    EXPECT_EQ(failure, "Facebook did not answer.");

    // An id cut short is no id.
    server.route("POST", "/me/albums", testsupport::FakeResponse::json(200, R"({"id":"1015)"));
    EXPECT_EQ(client.CreateAlbum(name, &failure), "");
    EXPECT_EQ(failure, "Facebook's answer could not be read.");

    server.setRefusingConnections(true);
    EXPECT_EQ(client.CreateAlbum(name, &failure), "");
    EXPECT_EQ(failure, "Facebook did not answer.");
}

TEST_F(PublishTest, AlbumListHoldsTheAlbumsThatTakeUploads)
{
    clsFacebook &client = signedInClient();
    int status = 0;
    const QString xml = client.FillFBAlbumList(&status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(fb().fqlQueries(),
        QStringList {"SELECT aid, name, object_id,can_upload FROM album where owner=me() and can_upload=1"});
    for (const testsupport::FacebookAlbum &album : fb().albumsOf(FacebookAccount::demo().id))
        EXPECT_EQ(xml.contains("<object_id>" + album.objectId + "</object_id>"), album.canUpload)
            << album.name.toStdString();

    server.setRefusingConnections(true);
    // status still holds 200 from the first call, so the 0 proves that a failed call writes it as
    // well.
    EXPECT_EQ(client.FillFBAlbumList(&status), "");
    EXPECT_EQ(status, 0);
}

// An album id becomes a path segment of the upload's address: only ids go.
TEST_F(PublishTest, AnUploadToAnAlbumThatIsNoIdSendsNothing)
{
    clsFacebook &client = signedInClient();
    const QString picture = strDataPath + "Temp/p.jpg";
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("jpeg");
    file.close();
    QSignalSpy answered(&client, &clsFacebook::PhotoUploadAnswered);
    // Dots and slashes would lead to another address on the server, as ../feed does; 12a shows
    // that digits with a letter after them are no id either. Each is refused through the usual
    // signal, hence five answers and no request.
    for (const QString album : {"..", ".", "../feed", "me/feed", "12a"}) {
        client.startPhotoUpload(picture, "x", QString(), 0, QString(), QString(), album, QString());
    }
    QTRY_COMPARE(answered.size(), 5);
    for (const QList<QVariant> &answer : std::as_const(answered))
        EXPECT_FALSE(answer.at(1).toBool());
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
