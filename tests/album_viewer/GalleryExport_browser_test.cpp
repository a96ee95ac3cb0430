/*
 * Runs the album viewer's gallery export from its menu and compares what lands in the folder, byte
 * for byte, with stored golden files. The fixture tests open an album, let the fake folder picker
 * answer with a temporary folder, trigger a menu item and then read data.xml, the player's copy
 * and the recorded starts and notices. The golden files depend on the exact photos and names given
 * here, so a change to either needs a change to both. A last test checks the name of the player's
 * copy without a window.
 */
#include "ViewerFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "album_viewer/GalleryExport.h"
#include "platform/controls/ctFrame.h"

using viewertest::ViewerTest;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A file that can't be opened reads as a marker text, so a missing export can't pass for an
    // empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray golden(const QString &name)
{
    return bytesOf(QStringLiteral(RL_TEST_DATA_DIR "/album_viewer/") + name);
}

// Five photos: a caption with "&", "'" and blanks and a URL with "&"; a
// caption with a line break; an empty caption; markup in the fifth.
QList<viewertest::TestPhoto> galleryPhotos(int count)
{
    // Addresses are plain text and are escaped when the answer is built, but captions go in as
    // they are and must already be XML.
    const QList<viewertest::TestPhoto> all {
        {"http://cdn.example/p1.jpg?a=1&b=2", "http://cdn.example/s1.jpg", "Tom &amp; Jerry's  day"},
        {"http://cdn.example/p2.jpg", "http://cdn.example/s2.jpg", "line1&#13;&#10;line2"},
        {"http://cdn.example/p3.jpg", "http://cdn.example/s3.jpg", ""},
        {"http://cdn.example/p4.jpg", "http://cdn.example/s4.jpg", "four"},
        {"http://cdn.example/p5.jpg", "http://cdn.example/s5.jpg", "&lt;b&gt;five&lt;/b&gt;"},
    };
    return all.mid(0, count);
}

class GalleryExportTest : public ViewerTest {
protected:
    void SetUp() override
    {
        // The base setup installs the picker that returns pickedFolder, and the folder's answer
        // ends in a slash.
        ViewerTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        pickedFolder = folder.path() + "/";
    }

    void open(int photos) { openDirect(galleryPhotos(photos), "Ann O'Neil", "Trip & Fun"); }

    QString dataFile() const { return folder.path() + "/data.xml"; }
    QString playerCopy() const { return folder.path() + "/Ann O'Neil's Photos - Trip & Fun.exe"; }

    QTemporaryDir folder;
};

TEST_F(GalleryExportTest, AllSelectedAndCurrentInThePlayersBytes)
{
    open(3);
    viewer().ctDropMenu2_ItemClick(GalleryExport::ItemAll);
    EXPECT_EQ(bytesOf(dataFile()), golden("gallery_all.xml"));
    EXPECT_EQ(pickerTitles, QStringList {"Select Location to Save the Collage of Photos."});
    EXPECT_EQ(bytesOf(playerCopy()), bytesOf(strResourcePath + "gallery.exe"));
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts.first(), QStringList({"ravo-lumora-player", playerCopy()}));
    EXPECT_EQ(notices.calls.filter("done").size(), 1);
    EXPECT_FALSE(viewer().fraProgressBar->isVisibleTo(&viewer()));

    viewer().lngCurrentPhoto = 1;
    viewer().ctDropMenu2_ItemClick(GalleryExport::ItemCurrent);
    EXPECT_EQ(bytesOf(dataFile()), golden("gallery_current.xml")) << "a second export replaces the file";
    // Still two files, data.xml and the player's copy, because the second export reuses both
    // names.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(starts.size(), 2);

    open(5);
    // Column 5 is the selection mark, "0" after reading. Marking rows 1 and 4 picks the second and
    // the fifth photo, and it has to follow open, which reads the rows anew.
    viewer().arrPhotos[1][5] = "1";
    viewer().arrPhotos[4][5] = "1";
    viewer().ctDropMenu2_ItemClick(GalleryExport::ItemSelected);
    EXPECT_EQ(bytesOf(dataFile()), golden("gallery_selected.xml"));
}

TEST_F(GalleryExportTest, CancelledListingWritesWhatWasListed)
{
    open(3);
    // The hook runs inside the picker, so the flag is already set when the picker returns its
    // folder.
    onPick = [this] { viewer().blnCancelProgress = true; };
    viewer().ctDropMenu2_ItemClick(GalleryExport::ItemAll);
    EXPECT_EQ(bytesOf(dataFile()), golden("gallery_all_cancelled.xml"));
    EXPECT_FALSE(viewer().blnCancelProgress);
    EXPECT_EQ(starts.size(), 1);
}

TEST_F(GalleryExportTest, PickerCancelledWritesNothing)
{
    open(3);
    pickedFolder.clear();
    viewer().ctDropMenu2_ItemClick(GalleryExport::ItemAll);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_FALSE(notices.calls.contains("done"));
}

TEST_F(GalleryExportTest, UnwritableFolderShowsTheErrorsNoticeAndStartsNothing)
{
    open(3);
    // A plain file in the place of the folder makes each path below it fail, whatever rights the
    // user running the test has.
    QFile blocker(folder.path() + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    pickedFolder = blocker.fileName() + "/";
    viewer().ctDropMenu2_ItemClick(GalleryExport::ItemAll);
    EXPECT_TRUE(notices.calls.contains("message:999:0"));
    EXPECT_TRUE(notices.texts.contains("2"));
    EXPECT_TRUE(notices.calls.contains("completion:1"));
    EXPECT_FALSE(notices.calls.contains("done"));
    EXPECT_TRUE(starts.isEmpty());
}

TEST_F(GalleryExportTest, MissingPlayerIsReportedAfterTheFilesAreWritten)
{
    open(3);
    playerPresent = false;
    viewer().ctDropMenu2_ItemClick(GalleryExport::ItemAll);
    EXPECT_EQ(bytesOf(dataFile()), golden("gallery_all.xml"));
    // The anchored pattern keeps just these two kinds of notice, so the comparison also proves
    // that "done" comes before the completion.
    EXPECT_EQ(notices.calls.filter(QRegularExpression("^(done|completion)")),
        QStringList({"done", "completion:1"}));
}

TEST(GalleryExport, PlayerCopyNameStaysInTheFolder)
{
    // Characters that can't stand in a file name are dropped, not replaced, so the letters a to k
    // close up. Apostrophe, blanks and hyphen stay.
    EXPECT_EQ(GalleryExport::playerCopyName("Ann's Photos - a/b\\c:d*e?f\"g<h>i|j\tk"),
        "Ann's Photos - abcdefghijk.exe");
    EXPECT_EQ(GalleryExport::playerCopyName(".."), ".exe");
    EXPECT_EQ(GalleryExport::playerCopyName("../../etc"), "....etc.exe");
}

} // namespace
