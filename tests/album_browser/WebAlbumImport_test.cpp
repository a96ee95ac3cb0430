/*
 * Pages in the exported album format are written to a folder, imported, and checked by the album
 * row and the file copy each one leaves. An import given a path goes ahead without asking, while
 * an empty path goes through the host's file dialog, replaced here by PickHost. The failure tests
 * check that a refused page, copy or registration returns 0 and leaves no row.
 */
#include "DownloadFixture.h"

#include <QFile>

#include "album_browser/WebAlbumImport.h"
#include "album_browser/WebAlbumMarkers.h"
#include "platform/Database.h"
#include "platform/TextFile.h"

using dltest::DownloadTest;

namespace {

// Builds the smallest page the import accepts: a cover link, the start marker, one array line per
// photo and the end marker. With count 0 both markers are there but no photo is.
QString pageWithPhotos(int count)
{
    const QString crlf = "\r\n";
    QString page = "<html><head><link rel=\"image_src\" href=\"http:\\/\\/x\\/cover.jpg\" /><script>" + crlf
        + QString(WebAlbumStartMarker) + crlf;
    // One arg fills all three places, so photo 4 gives myArray4, 4.jpg and fb/4. The slashes are
    // escaped as in script text.
    for (int k = 0; k < count; ++k)
        page += QStringLiteral("var myArray%1 = [\"http:\\/\\/x\\/%1.jpg\", \"\", \"http:\\/\\/fb\\/%1\"];").arg(k) + crlf;
    return page + QString(WebAlbumEndMarker) + crlf + "</script></head><body></body></html>";
}

// Answers at once in place of a dialog. An empty answer stands for a cancelled one, and asked
// shows whether the question came up at all.
class PickHost : public WebAlbumImportHost {
public:
    QString pickPage(const QString &title, const QString &filter, const QString &) override
    {
        asked << title + "|" + filter;
        return answer;
    }
    QStringList asked;
    QString answer;
};

class ImportTest : public DownloadTest {
protected:
    void SetUp() override
    {
        DownloadTest::SetUp();
        signedInClient();
    }
    QString writePage(const QString &name, const QString &text)
    {
        const QString path = folder.filePath(name);
        // EXPECT is needed here because ASSERT returns without a value, which a function returning
        // QString cannot do.
        EXPECT_TRUE(platform::TextFile::write(path, text));
        return path;
    }
    QString albumName(qint32 id)
    {
        const platform::RecordSet rs = objConnection->query("SELECT AlbumName FROM tblAlbums WHERE lngAlbumID = ?", {id});
        return rs.eof() ? QString() : rs.text("AlbumName");
    }
    // Copies are named by row number, so albums with similar titles cannot overwrite each other's
    // file.
    QString dataCopy(qint32 id) const { return strDataPath + QStringLiteral("Data/%1.html").arg(id); }

    PickHost pick;
};

TEST_F(ImportTest, RegistersThePageUnderAFreeNameAndCopiesIt)
{
    // Both "Trip" and "Trip (1)" are taken before the import, which leaves "Trip (2)" as the first
    // free name.
    const qint32 trip = client->InsertImportedFile("Trip", "", 1);
    const qint32 trip1 = client->InsertImportedFile("Trip (1)", "", 1);
    const QString path = writePage("Trip.html", pageWithPhotos(12));

    const qint32 id = WebAlbumImport::ImportWebAlbumFile(path, *client, pick);
    ASSERT_GT(id, trip1);
    EXPECT_EQ(albumName(id), "Trip (2)");
    const platform::RecordSet rs = objConnection->query("SELECT * FROM tblAlbums WHERE lngAlbumID = ?", {id});
    EXPECT_EQ(rs.integer("AlbumPhoto_Count"), 12);
    EXPECT_EQ(rs.text("AlbumCover"), "http://x/cover.jpg");
    EXPECT_TRUE(rs.boolean("IsImported"));
    EXPECT_TRUE(QFile::exists(dataCopy(id)));
    // Registering a file by itself makes no copy; the import adds that step.
    EXPECT_FALSE(QFile::exists(dataCopy(trip)));
    EXPECT_TRUE(pick.asked.isEmpty());
    EXPECT_FALSE(dwindows.calls.contains("Done!")) << "the export's call shows no notice";
}

TEST_F(ImportTest, ANameOnlyAFacebookAlbumBearsMakesANewImportedRow)
{
    // The existing Holiday is not an imported album, so it does not compete for the name and no
    // number is added.
    ASSERT_TRUE(client->InsertAlbum("1_2", "1", 0, "", 0, "Holiday", "3", 4, "", 0, false));
    const qint32 id = WebAlbumImport::ImportWebAlbumFile(writePage("Holiday.html", pageWithPhotos(2)), *client, pick);
    ASSERT_GT(id, 0);
    EXPECT_EQ(albumName(id), "Holiday");
    EXPECT_EQ(count("SELECT count(*) FROM tblAlbums WHERE IsImported <> 0"), 1);
}

TEST_F(ImportTest, ANameWithADotIsImportedTwiceAsTwoAlbums)
{
    const QString path = writePage("Photos from Mr. Smith.html", pageWithPhotos(1));
    const qint32 first = WebAlbumImport::ImportWebAlbumFile(path, *client, pick);
    const qint32 second = WebAlbumImport::ImportWebAlbumFile(path, *client, pick);
    // Just the last suffix is cut off. Cutting at the first dot would give "Photos from Mr".
    EXPECT_EQ(albumName(first), "Photos from Mr. Smith");
    EXPECT_EQ(albumName(second), "Photos from Mr. Smith (1)");
    EXPECT_NE(first, second);
}

TEST_F(ImportTest, AForeignPageIsAnInvalidFile)
{
    // The three pages fail in turn for having no markers, for a missing end marker, and for
    // markers with no photo between them.
    for (const QString &text : {QStringLiteral("<html><body>hello</body></html>"),
             QString(pageWithPhotos(2)).remove(QString(WebAlbumEndMarker)), pageWithPhotos(0)}) {
        dwindows.texts.clear();
        EXPECT_EQ(WebAlbumImport::ImportWebAlbumFile(writePage("x.html", text), *client, pick), 0);
        EXPECT_EQ(dwindows.texts, QStringList({"Invalid File."}));
    }
    {
        // The inner block ends the file's life, which flushes and closes it before the import
        // reads it.
        QFile utf8(folder.filePath("u.html"));
        ASSERT_TRUE(utf8.open(QIODevice::WriteOnly));
        utf8.write(pageWithPhotos(2).toUtf8());
    }
    EXPECT_EQ(WebAlbumImport::ImportWebAlbumFile(folder.filePath("u.html"), *client, pick), 0) << "not UTF-16";
    EXPECT_EQ(count("SELECT count(*) FROM tblAlbums"), 0);
    EXPECT_FALSE(QDir(strDataPath + "Data").entryList({"*.html"}).size() > 0);
}

TEST_F(ImportTest, APickedPageEndsWithDoneAndACancelledDialogImportsNothing)
{
    pick.answer = writePage("Picked.html", pageWithPhotos(3));
    const qint32 id = WebAlbumImport::ImportWebAlbumFile(QString(), *client, pick);
    EXPECT_GT(id, 0);
    EXPECT_EQ(pick.asked, QStringList({"Select a HTML File|HTML File (*.htm;*.html)|*.htm;*.html"}));
    EXPECT_EQ(dwindows.calls.last(), "Done!");
    EXPECT_EQ(intModalDialogCount, 0);

    // An empty answer must end quietly: no message, and the count of 1 below is still the first
    // import's row.
    pick.answer.clear();
    dwindows.calls.clear();
    EXPECT_EQ(WebAlbumImport::ImportWebAlbumFile(QString(), *client, pick), 0);
    EXPECT_TRUE(dwindows.calls.isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM tblAlbums"), 1);
}

TEST_F(ImportTest, ARefusedCopyDropsTheRowAndSaysSo)
{
    // A file where the data folder should be: no copy can go there.
    QDir(strDataPath + "Data").removeRecursively();
    QFile blocker(strDataPath + "Data");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_EQ(WebAlbumImport::ImportWebAlbumFile(writePage("Trip.html", pageWithPhotos(2)), *client, pick), 0);
    // The copy is named after the row's number, so the row exists before the copying starts and
    // has to be taken back when that fails.
    EXPECT_EQ(count("SELECT count(*) FROM tblAlbums"), 0);
    ASSERT_FALSE(dwindows.texts.isEmpty());
    EXPECT_TRUE(dwindows.texts.last().endsWith("in procedure ValidateImportFile of User Control ctlFriendAlbum"));
    EXPECT_FALSE(dwindows.calls.contains("Done!"));
}

TEST_F(ImportTest, AFailedRegistrationCopiesNothing)
{
    // The trigger aborts each insert into the table, so registration fails while the rest of the
    // database keeps working.
    ASSERT_TRUE(objConnection->execute("CREATE TRIGGER refuse BEFORE INSERT ON tblAlbums BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_EQ(WebAlbumImport::ImportWebAlbumFile(writePage("Trip.html", pageWithPhotos(2)), *client, pick), 0);
    // A failed registration gives the number 0, so a copy made regardless would be Data/0.html.
    EXPECT_FALSE(QFile::exists(dataCopy(0)));
    EXPECT_TRUE(dwindows.texts.last().endsWith("in procedure InsertImportedFile of Class Module clsFacebook"));
}

} // namespace
