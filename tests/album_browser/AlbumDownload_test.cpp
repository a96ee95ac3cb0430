/*
 * Runs AlbumDownload against a fake server and a temporary folder, then checks the files, the
 * recorded windows and the calls the host received. The online tests route an FQL answer that
 * lists photo addresses, and the download fetches those from the same server. The parameterised
 * tests repeat this with a fault on the photo fetches. The stored tests put albums into the
 * database or a page on disk, so no FQL list is needed. Across all of them the interface must be
 * given back however the run ends.
 */
#include "DownloadFixture.h"

#include <QFile>
#include <QMutex>

#include "album_browser/WebAlbumMarkers.h"
#include "foundation/modMain.h"
#include "platform/Database.h"
#include "platform/HttpRequest.h"
#include "platform/TextFile.h"
#include "support/ServiceFaults.h"
#include "support/fake_services/FacebookPictures.h"

using dltest::DownloadTest;
using testsupport::FakeFault;
using testsupport::FakeRequest;
using testsupport::FakeResponse;

namespace {

QString photoXml(const QStringList &urls, const QStringList &captions = {})
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><fql_query_response list=\"true\">");
    for (qsizetype i = 0; i < urls.size(); ++i) {
        // The order of the arg() calls matters. The index goes in first, and address and caption
        // follow in one pass, so a "%2F" inside an address is not taken for a place marker. The
        // small address is the big one with an "s" added, and a photo without a caption gets an
        // empty one.
        xml += QStringLiteral("<photo><pid>1_%1</pid><src_big>%2</src_big><src>%2s</src><caption>%3</caption>"
                              "<object_id>%1</object_id><created>100</created><link>http://fb/p%1</link></photo>")
                   .arg(i)
                   .arg(XmlEncode(urls.at(i)), XmlEncode(captions.value(i)));
    }
    return xml + QStringLiteral("</fql_query_response>");
}

// A real picture, whose comment names the path, so no two photos match.
QByteArray photoBytes(const QString &path)
{
    return testsupport::FacebookPictures::picture(QStringLiteral("square"), path);
}

class OnlineDownloadTest : public DownloadTest {
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        host.client = &signedInClient();
        host.id = QStringLiteral("100001_5");
        // The body depends on the path, so a saved file's content tells which address it came
        // from.
        server.routePrefix("GET", QStringLiteral("/fbcdn/test/"),
            [](const FakeRequest &request) { return FakeResponse::bytes(200, photoBytes(request.path), "image/jpeg"); });
    }

    // The FQL answer lists these photos (addresses on the fake server's "/fbcdn/test/").
    void answerPhotos(const QStringList &tails)
    {
        QStringList urls;
        for (const QString &tail : tails)
            urls << server.url(QStringLiteral("/fbcdn/test/") + tail);
        answerXml(photoXml(urls));
    }
    // A later call replaces the answer, which lets one test run the download several times with
    // different lists.
    void answerXml(const QString &xml)
    {
        server.route("GET", QStringLiteral("/method/fql.query"),
            [xml](const FakeRequest &) { return FakeResponse::xml(200, xml.toUtf8()); });
    }
    // Gives the query of the latest request, or an empty string when none was sent.
    QString sentQuery() const
    {
        const QList<FakeRequest> sent = server.requestsTo(QStringLiteral("/method/fql.query"));
        return sent.isEmpty() ? QString() : sent.last().queryValue(QStringLiteral("query"));
    }
    // A file that cannot be opened reads as empty, so comparing it with a photo's bytes fails
    // instead of passing unnoticed.
    QByteArray content(const QString &name) const
    {
        QFile file(QDir(folder.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Constructed before SetUp runs, so the client, id and other host settings are made after it
    // already exists.
    AlbumDownload download {host};
};

TEST_F(OnlineDownloadTest, SavesEveryPhotoUnderItsAddressTailWithTheMarkerOnlyDuringTheLoop)
{
    // The third address has a query part, which stays in the file name: "3/c.jpg?y=1" is saved as
    // "c.jpg?y=1".
    answerPhotos({"1/a.jpg", "2/b.jpg", "3/c.jpg?y=1"});
    QStringList markerSeen;
    // The meter callback is the test's view into the running loop: at each step it notes whether
    // the marker file is there and that the hold is still on.
    host.onMeter = [&](qint32 value) {
        if (value == 0)
            return; // the frame's first paint, before the loop
        markerSeen << (QFile::exists(QDir(folder.path()).filePath("000.sys")) ? "marker" : "none");
        EXPECT_TRUE(host.hold.held());
    };
    ASSERT_TRUE(run(download, "100001_5"));

    EXPECT_EQ(sentQuery(),
        "SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE aid='100001_5' LIMIT 5000");
    EXPECT_EQ(server.requestsTo("/method/fql.query").last().queryValue("access_token"),
        testsupport::FacebookService::demoToken());
    // The list is complete, so it also proves that the marker 000.sys is gone once the run has
    // ended.
    EXPECT_EQ(files(), QStringList({"a.jpg", "b.jpg", "c.jpg?y=1"}));
    EXPECT_EQ(content("b.jpg"), photoBytes("/fbcdn/test/2/b.jpg"));
    EXPECT_EQ(markerSeen, QStringList({"marker", "marker", "marker"}));
    // The 0 is the frame's first paint; after it come 1, 2 and 3, one for each photo.
    EXPECT_EQ(host.meterValues, QList<qint32>({0, 1, 2, 3}));
    EXPECT_EQ(host.meterMax, 2);
    EXPECT_EQ(host.pbrCaption, "Downloading...");
    EXPECT_EQ(host.updateCaption, "Progress");
    EXPECT_FALSE(host.frameVisible);
    EXPECT_FALSE(host.hold.held());
    EXPECT_EQ(intModalDialogCount, 0);
    EXPECT_TRUE(host.calls.contains("EnableDisable:1"));
    EXPECT_TRUE(host.calls.contains("DisableTimer"));
    EXPECT_TRUE(host.calls.contains("browse:Select Location to Download Photos to."));
    EXPECT_EQ(dwindows.calls.first(), "busy:Busy");
    EXPECT_EQ(dwindows.calls.last(), "Done!");
    EXPECT_EQ(download.arrPhotos.size(), 3);
}

TEST_F(OnlineDownloadTest, TheTaggedCellAsksForTheOwnersTaggedPhotos)
{
    // Owner, link and id are all the same here, and the id has no underscore part; this is the
    // form that leads to the photo_tag query.
    host.owner = host.link = host.id = QStringLiteral("100001");
    answerPhotos({"t.jpg"});
    ASSERT_TRUE(run(download, "100001"));
    // Compared character by character, including the two blanks before LIMIT.
    EXPECT_EQ(sentQuery(),
        "SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE pid in(SELECT pid FROM "
        "photo_tag WHERE subject=100001) order by created desc  LIMIT 5000");
    EXPECT_EQ(files(), QStringList({"t.jpg"}));
}

// An id with quotes and blanks ends the run before any request. The user gets message 602, and the
// interface is enabled again as after any other failed load.
TEST_F(OnlineDownloadTest, AnIdNotOfItsFormIsNeverSent)
{
    ASSERT_TRUE(run(download, "1' OR '1'='1"));
    EXPECT_TRUE(server.requestsTo("/method/fql.query").isEmpty());
    EXPECT_TRUE(dwindows.calls.contains("message:602:64"));
    EXPECT_TRUE(host.calls.contains("EnableDisable:1"));
}

TEST_F(OnlineDownloadTest, AsksBeforeMoreThan251Photos)
{
    QStringList tails;
    for (int i = 0; i < 252; ++i)
        tails << QStringLiteral("%1.jpg").arg(i);
    // The limit is tested on both sides: 251 photos start without a question, and the full list of
    // 252 brings it up.
    answerPhotos(tails.mid(0, 251));
    // Cancels at the first photo to keep the run short. One more photo is still finished, which is
    // why two files are left at the end.
    host.onMeter = [&](qint32 value) { host.cancel = value >= 1; };
    ASSERT_TRUE(run(download, "100001_5"));
    EXPECT_FALSE(dwindows.texts.contains(AlbumDownload::LargeAlbumQuestion)) << "251 photos: no question";

    answerPhotos(tails);
    dwindows.yesNoAnswer = IDNO;
    // Cleared so that the exact comparison below covers the second run alone.
    host.calls.clear();
    ASSERT_TRUE(run(download, "100001_5"));
    EXPECT_EQ(dwindows.texts.last(), AlbumDownload::LargeAlbumQuestion);
    EXPECT_TRUE(dwindows.calls.contains("message:999:36"));
    EXPECT_EQ(host.calls, QStringList({"EnableDisable:1", "DisableTimer"})) << "No ends before the folder";
    EXPECT_EQ(files().size(), 2) << "only the first run's photos: Cancel came during the second";
}

TEST_F(OnlineDownloadTest, CancelFinishesTheCurrentPhotoAndEndsWithDone)
{
    answerPhotos({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
    // Cancel comes at meter value 2 and the third photo is still saved, so a, b and c exist while
    // d and e do not.
    host.onMeter = [&](qint32 value) {
        if (value == 2)
            host.cancel = true;
    };
    ASSERT_TRUE(run(download, "100001_5"));
    EXPECT_EQ(files(), QStringList({"a.jpg", "b.jpg", "c.jpg"})) << "the photo under way when Cancel came is finished";
    EXPECT_EQ(host.meterValue, 0);
    EXPECT_EQ(dwindows.calls.last(), "Done!");
    // A flag left standing would cancel the next download at its start.
    EXPECT_FALSE(host.cancel) << "the flag is cleared";
}

TEST_F(OnlineDownloadTest, HostileNamesStayInsideTheFolder)
{
    // The download folder lies inside another temporary folder, so a file written one level too
    // high would show up beside "dl".
    QTemporaryDir outer;
    const QString inner = outer.filePath("dl");
    ASSERT_TRUE(QDir().mkpath(inner));
    host.folderAnswer = inner + "/";
    answerXml(photoXml({server.url("/fbcdn/test/p/..%2F..%2Fx.jpg"), server.url("/fbcdn/test/p/a%5Cb.jpg"),
        server.url("/fbcdn/test/p/..") , server.url("/fbcdn/test/000.sys")}));
    ASSERT_TRUE(run(download, "100001_5"));
    EXPECT_EQ(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList({"dl"}));
    // Four addresses give three files. Encoded slashes and backslashes stay encoded, the dots in
    // front of the slashes are dropped, and the address ending in ".." leaves no file. The photo
    // called 000.sys is saved as 000-2.sys, because the marker bears its name while the loop runs.
    EXPECT_EQ(QDir(inner).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({"%2F%2Fx.jpg", "000-2.sys", "a%5Cb.jpg"}));
}

TEST_F(OnlineDownloadTest, AFileAlreadyThereIsKeptAndSameNamedPhotosEndInOneFile)
{
    {
        // The inner block closes the file, so its content is on disk before the download looks at
        // the folder.
        QFile mine(QDir(folder.path()).filePath("a.jpg"));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    answerPhotos({"1/a.jpg", "2/a.jpg", "b.jpg"});
    ASSERT_TRUE(run(download, "100001_5"));
    // The user's a.jpg is not touched, so the first photo of that name becomes a-2.jpg. The second
    // photo of that name goes to the same a-2.jpg, so three photos add two files.
    EXPECT_EQ(files(), QStringList({"a-2.jpg", "a.jpg", "b.jpg"}));
    EXPECT_EQ(content("a.jpg"), "mine");
    EXPECT_EQ(content("a-2.jpg"), photoBytes("/fbcdn/test/2/a.jpg")) << "the later namesake replaces the earlier";
    EXPECT_EQ(dwindows.calls.last(), "Done!");
}

// Every photo fetch against every way its answer goes wrong. A photo that did
// not come whole leaves no file; a download that saved none says 602, one that
// saved some says it had errors; never "Done!", and the browser is given back.
class DownloadPhotoFaults : public OnlineDownloadTest,
                            public ::testing::WithParamInterface<testsupport::NamedFault> {
protected:
    void SetUp() override
    {
        OnlineDownloadTest::SetUp();
        // A stalled photo ends at a second, not at the real limit.
        platform::HttpRequest::setTimeLimitDivisorForTesting(60);
    }
    void TearDown() override
    {
        // The divisor is set for the whole process, so it must go back to 1 or later tests would
        // run with the shortened limits.
        platform::HttpRequest::setTimeLimitDivisorForTesting(1);
        OnlineDownloadTest::TearDown();
    }
    // Photos on "/fbcdn/bad/", whole pictures but for the fault on each.
    QString faulty(const QString &tail)
    {
        // These paths lie outside "/fbcdn/test/", so one answer can mix faulty photos with good
        // ones. The route serves a whole picture, which leaves the fault as the only reason for a
        // failure.
        const QString path = QStringLiteral("/fbcdn/bad/") + tail;
        server.route("GET", path, FakeResponse::bytes(200, photoBytes(path), "image/jpeg"));
        server.setFault("GET", path, GetParam().fault);
        return server.url(path);
    }
    // Holds for both outcomes, with no photo saved or with some: controls enabled, frame hidden,
    // hold released and no "Done!".
    void expectTheBrowserBack()
    {
        EXPECT_TRUE(host.calls.contains("EnableDisable:1"));
        EXPECT_FALSE(host.frameVisible);
        EXPECT_FALSE(host.hold.held());
        EXPECT_FALSE(dwindows.calls.contains("Done!"));
    }
};

// With nothing saved the run ends in message 602 and not in the completion notice, although both
// photos are counted as failures.
TEST_P(DownloadPhotoFaults, NoPhotoSavedLeavesNothingAndSays602)
{
    answerXml(photoXml({faulty("a.jpg"), faulty("b.jpg")}));
    ASSERT_TRUE(run(download, "100001_5"));
    EXPECT_TRUE(files().isEmpty()) << files().join(", ").toStdString();
    EXPECT_EQ(dwindows.calls.last(), "message:602:64");
    EXPECT_FALSE(dwindows.calls.contains("completion:1"));
    EXPECT_EQ(download.failures(), 2);
    expectTheBrowserBack();
}

TEST_P(DownloadPhotoFaults, AFailingPhotoIsSkippedAndTheEndSaysSo)
{
    // The faulty photo stands in the middle: a.jpg shows that earlier work is kept, and c.jpg that
    // the loop goes on after the failure.
    answerXml(photoXml({server.url("/fbcdn/test/a.jpg"), faulty("b.jpg"), server.url("/fbcdn/test/c.jpg")}));
    ASSERT_TRUE(run(download, "100001_5"));
    EXPECT_EQ(files(), QStringList({"a.jpg", "c.jpg"}));
    EXPECT_EQ(dwindows.calls.last(), "completion:1");
    EXPECT_EQ(download.failures(), 1);
    expectTheBrowserBack();
}

// GoogleTest builds each test's name from this function, so the fault names must be unique and
// consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, DownloadPhotoFaults, ::testing::ValuesIn(testsupport::photoFaults()),
    [](const ::testing::TestParamInfo<testsupport::NamedFault> &info) { return std::string(info.param.name); });

TEST_F(OnlineDownloadTest, AUsersOwn000SysSurvivesByteForByte)
{
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // It counts 15 characters up to the end of "marker" plus the two of the line end.
    const QByteArray mine("my own \0 marker\r\n", 17);
    const QString own = QDir(folder.path()).filePath("000.sys");
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mine);
    }
    answerPhotos({"a.jpg", "b.jpg"});
    QStringList markers;
    host.onMeter = [&](qint32 value) {
        // The path is read inside the loop, since that is when the marker exists; value 0 comes
        // before it.
        if (value > 0)
            markers << QFileInfo(download.markerPath()).fileName();
    };
    ASSERT_TRUE(run(download, "100001_5"));
    EXPECT_EQ(markers, QStringList({"000-2.sys", "000-2.sys"}))
        << "the marker took a free name while the loop ran";
    // The marker 000-2.sys has been removed again, while the user's 000.sys stays with the same
    // bytes.
    EXPECT_EQ(files(), QStringList({"000.sys", "a.jpg", "b.jpg"}));
    EXPECT_EQ(content("000.sys"), mine);
    EXPECT_EQ(dwindows.calls.last(), "Done!");
}

TEST_F(OnlineDownloadTest, OfflineShowsTheNoticeAndSendsNothing)
{
    blnOnline = false;
    ASSERT_TRUE(run(download, "100001_5"));
    // No busy entry comes first: the check for being online precedes both the busy window and any
    // request.
    EXPECT_EQ(dwindows.calls, QStringList({"internetNotice", "closeBusy"}));
    EXPECT_EQ(host.calls, QStringList({"EnableDisableControls:1"}));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(OnlineDownloadTest, AnAnswerWithoutWholePhotosShows602AndGivesTheInterfaceBack)
{
    // Each case pairs a fault with the body the route would send. The first two go wrong through
    // the body alone. "Refused with a list" sends a photo list under status 403, so a readable
    // list must not outweigh the status.
    const struct {
        const char *name;
        FakeFault fault;
        QString xml;
    } cases[] = {
        {"no photos", FakeFault::none(), photoXml({})},
        {"error answer", FakeFault::none(), "<error_response><error_code>190</error_code></error_response>"},
        {"5xx", FakeFault::httpStatus(503, "<html>down</html>"), photoXml({"http://x/a.jpg"})},
        {"refused with a list", FakeFault::httpStatus(403, photoXml({"http://x/a.jpg"}).toUtf8()), photoXml({})},
        {"cut off", FakeFault::cutOff(), photoXml({"http://x/a.jpg"})},
        {"garbage", FakeFault::garbage(), photoXml({"http://x/a.jpg"})},
        {"drop", FakeFault::drop(), photoXml({"http://x/a.jpg"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a run leaves behind is reset, because the call lists are compared whole.
        // blnAlbumLoadDone is set to false so that finding it true proves this run set it.
        server.clearFaults();
        answerXml(c.xml);
        server.setFault("GET", "/method/fql.query", c.fault);
        dwindows.calls.clear();
        host.calls.clear();
        blnAlbumLoadDone = false;
        ASSERT_TRUE(run(download, "100001_5"));
        EXPECT_EQ(dwindows.calls, QStringList({"busy:Busy", "closeBusy", "message:602:64"}));
        EXPECT_EQ(host.calls, QStringList({"EnableDisable:1"}));
        EXPECT_TRUE(blnAlbumLoadDone);
        EXPECT_TRUE(files().isEmpty());
    }
}

TEST_F(OnlineDownloadTest, ACancelledFolderPickerWritesNothing)
{
    answerPhotos({"a.jpg"});
    // An empty folder answer stands for a cancelled picker. The photo list has been asked for by
    // then, but no photo is fetched.
    host.folderAnswer.clear();
    ASSERT_TRUE(run(download, "100001_5"));
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(server.requestsTo("/fbcdn/test/a.jpg").size(), 0);
    EXPECT_EQ(host.calls.last(), "EnableDisable:1");
    EXPECT_EQ(intModalDialogCount, 0);
}

TEST_F(OnlineDownloadTest, AFolderWithoutRoomForTheMarkerStopsInOrder)
{
    answerPhotos({"a.jpg"});
    // This folder does not exist, so the marker cannot be created. The run must stop with the
    // error text and still hide the frame, release the hold and enable the controls.
    host.folderAnswer = folder.filePath("missing/");
    ASSERT_TRUE(run(download, "100001_5"));
    EXPECT_TRUE(dwindows.texts.last().endsWith("in procedure XMLLoadAlbumDownload_Response of User Control ctlFriendAlbum"));
    EXPECT_FALSE(host.frameVisible);
    EXPECT_FALSE(host.hold.held());
    EXPECT_EQ(host.calls.last(), "EnableDisable:1");
}

// ---- The stored road ----------------------------------------------------------------

class StoredDownloadTest : public OnlineDownloadTest {
protected:
    qint32 addAlbum(const QString &name, bool imported, bool userCreated, qint32 count)
    {
        objConnection->execute(
            "INSERT INTO tblAlbums (AlbumID, AlbumOwner, AlbumName, AlbumCreated, AlbumCover, Albummodified, "
            "object_id, AlbumPhoto_Count, AlbumLink, IsUserCreated, IsImported) VALUES ('', '1', ?, 0, '', 5, '', ?, '', ?, ?)",
            {name, count, userCreated, imported});
        // The row's key is known only after the insert. It is then written into AlbumID as text,
        // the same form in which the tests hand the id to run.
        const qint32 id = qint32(objConnection->lastInsertId());
        objConnection->execute("UPDATE tblAlbums SET AlbumID = ? WHERE lngAlbumID = ?", {QString::number(id), id});
        return id;
    }
};

TEST_F(StoredDownloadTest, AFavouritePhotosAlbumComesFromTheStoredPhotos)
{
    host.view = 2;
    const qint32 id = addAlbum("Mine", false, true, 2);
    for (const char *tail : {"f1.jpg", "f2.jpg"}) {
        objConnection->execute("INSERT INTO tblPhotos (lngAlbumID, strPhotoUrl, strCaption, dtPhotoAdded, "
                               "strThumbnailUrl, strPhotoLink) VALUES (?, ?, 'c', '2013-01-02T03:04:05', 't', 'l')",
            {id, server.url(QStringLiteral("/fbcdn/test/") + tail)});
    }
    // The addresses come from tblPhotos, so the pictures are fetched from the server but no FQL
    // query is sent.
    ASSERT_TRUE(run(download, QString::number(id)));
    EXPECT_EQ(files(), QStringList({"f1.jpg", "f2.jpg"}));
    EXPECT_TRUE(server.requestsTo("/method/fql.query").isEmpty());
    EXPECT_EQ(dwindows.calls, QStringList({"busy:Busy", "closeBusy", "Done!"}));
}

TEST_F(StoredDownloadTest, AnImportedAlbumComesFromItsPage)
{
    host.view = 4;
    const qint32 id = addAlbum("Trip", true, false, 2);
    // The page holds one array line for each photo between the start and end markers, with the
    // slashes of its address written as "\/". The img elements carry "s0" and "s1", which lead
    // nowhere, so files can come only from the array addresses.
    QString page = "<html><head><script>\r\nvar x;\r\n" + QString(WebAlbumStartMarker) + "\r\n";
    for (const char *tail : {"i1.jpg", "i2.jpg"}) {
        page += "var myArray0 = [\"" + server.url(QStringLiteral("/fbcdn/test/") + tail).replace("/", "\\/")
            + "\", \"\", \"http:\\/\\/fb\\/p\"];\r\n";
    }
    page += QString(WebAlbumEndMarker) + "\r\n</script></head><body><img id=\"Photo0\" alt=\"a\" src=\"s0\">"
                                         "<img id=\"Photo1\" alt=\"b\" src=\"s1\"></body></html>";
    // The folder must exist before the page is written, and the page is named after the album's
    // key.
    QDir().mkpath(strDataPath + "Data");
    ASSERT_TRUE(platform::TextFile::write(strDataPath + QStringLiteral("Data/%1.html").arg(id), page));
    ASSERT_TRUE(run(download, QString::number(id)));
    EXPECT_EQ(files(), QStringList({"i1.jpg", "i2.jpg"}));
    EXPECT_EQ(dwindows.calls.last(), "Done!");
}

TEST_F(StoredDownloadTest, AMissingRowShowsTheErrorBoxAndStopsCleanly)
{
    host.view = 2;
    // No row has the key 999. The run ends in the error box before any folder is asked for, as the
    // exact list of host calls shows.
    ASSERT_TRUE(run(download, "999"));
    ASSERT_FALSE(dwindows.texts.isEmpty());
    EXPECT_TRUE(dwindows.texts.last().startsWith("Error 3021 ("));
    EXPECT_TRUE(dwindows.texts.last().endsWith(") in procedure DownloadFavOrImportedPhoto of User Control ctlFriendAlbum"));
    EXPECT_TRUE(dwindows.calls.contains("closeBusy"));
    EXPECT_EQ(host.calls, QStringList({"frame:0", "DisableTimer", "EnableDisable:1"}));
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(StoredDownloadTest, AnAlbumWithoutStoredPhotosFetchesNothingAndSaysDone)
{
    host.view = 2;
    // The album row claims one photo but tblPhotos has none for it. The stored rows decide, so
    // nothing is fetched, and an empty run still counts as done.
    const qint32 id = addAlbum("Empty", false, true, 1);
    ASSERT_TRUE(run(download, QString::number(id)));
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(dwindows.calls.last(), "Done!");
}

} // namespace
