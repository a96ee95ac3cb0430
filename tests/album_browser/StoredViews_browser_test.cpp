#include "AlbumBrowserFixture.h"

#include "album_browser/StoredAlbumPage.h"
#include "platform/controls/ctFrame.h"
#include "support/Screenshots.h"

using abtest::AlbumBrowserTest;

namespace {

// The stored-album views, opened by the test as no road of the program does yet.
class StoredViewsTest : public AlbumBrowserTest {
protected:
    ctlFriendAlbum &offlineControl()
    {
        blnOnline = false; // no album list to wait for
        ctlFriendAlbum &ctl = makeControl();
        blnOnline = true;
        return ctl;
    }
    qint64 add(const QString &name, qint64 modified, qint64 subject, bool imported, int photos = 2)
    {
        objConnection->execute("INSERT INTO tblAlbums (AlbumID, AlbumOwner, AlbumName, Albummodified, AlbumPhoto_Count, "
                               "subject_id, IsUserCreated, IsImported, AlbumCover, object_id) VALUES ('a', ?, ?, ?, ?, ?, 0, ?, '', '7')",
            {friendIds.value(0), name, modified, photos, subject, imported});
        const qint64 id = objConnection->lastInsertId();
        objConnection->execute("UPDATE tblAlbums SET AlbumID = ? WHERE lngAlbumID = ?",
            {imported ? QString::number(id) : QStringLiteral("1_%1").arg(id), id});
        return id;
    }
    int rowCells(int row)
    {
        return read(QStringLiteral("document.getElementById('Row_%1').cells.length").arg(row)).toInt();
    }
};

TEST_F(StoredViewsTest, TwelveFavouritesInRowsOfFiveAndEnterInTheSubjectList)
{
    ctlFriendAlbum &ctl = offlineControl();
    // Subjects are rows too; without photos of their own they are not listed.
    const qint64 family = add("<Family>", 1, 0, false, 0);
    const qint64 other = add("Other", 2, 0, false, 0);
    for (int i = 0; i < 12; ++i)
        add(QStringLiteral("Album %1").arg(i), 100 + i, i < 10 ? family : other, false);

    ctl.strSubjectFilter = QString::number(other);
    ctl.ShowFavouriteAlbums();
    EXPECT_EQ(cellsOnPage(), 2);
    ctl.strSubjectFilter = QStringLiteral("All");
    ctl.ShowFavouriteAlbums();
    EXPECT_EQ(cellsOnPage(), 12);
    EXPECT_EQ(rowCells(0), 5);
    EXPECT_EQ(rowCells(1), 5);
    EXPECT_EQ(rowCells(2), 3) << "two albums and the filler";
    EXPECT_EQ(read("document.getElementById('Row_2').cells[2].colSpan").toInt(), 4);
    EXPECT_FALSE(ctl.lblShowNext->isEnabled());
    EXPECT_EQ(ctl.lblAlbumCount->text(), "Showing Albums: 12");
    EXPECT_EQ(read("document.getElementById('SubjectList').options[1].text").toString(), "<Family>")
        << "a subject name with \"<\" shows as text";
    QTest::qWait(500);
    testsupport::shoot(host, QStringLiteral("stored_view1.png"));

    // Enter on " --All--" after choosing a subject: all subjects again, and the list keeps its place.
    ctl.strSubjectFilter = QString::number(family);
    ctl.ShowFavouriteAlbums();
    EXPECT_EQ(cellsOnPage(), 10);
    read("(function(){var s=document.getElementById('SubjectList');s.selectedIndex=0;s.focus();return 1;})()");
    ctl.odoc_onkeydown(13, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctl.strSubjectFilter == QLatin1String("All"); }, abtest::kLimitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cellsOnPage() == 12; }, abtest::kLimitMs));
    EXPECT_EQ(read("document.getElementById('SubjectList').selectedIndex").toInt(), 0);
}

TEST_F(StoredViewsTest, FiftyWithMoreStoredAndTheEmptyViews)
{
    ctlFriendAlbum &ctl = offlineControl();
    ctl.ShowImportedWebAlbums();
    EXPECT_TRUE(ctl.fraNone->isVisible());
    EXPECT_EQ(ctl.lblNoneMsg->text(), "Nothing found");
    EXPECT_TRUE(blnEmptyListing);
    ctl.ShowFavouriteAlbums();
    EXPECT_EQ(ctl.lblNoneMsg->text(), "No Albums found");

    for (int i = 0; i < 53; ++i)
        add(QStringLiteral("Page %1").arg(i, 2, 10, QLatin1Char('0')), 1000 - i, 0, true);
    ctl.ShowImportedWebAlbums();
    EXPECT_FALSE(blnEmptyListing);
    EXPECT_EQ(cellsOnPage(), 50);
    EXPECT_TRUE(ctl.lblShowNext->isEnabled());
    EXPECT_EQ(read("document.getElementById('AlbumCell1').className").toString(), "AlbumPhoto");
    QTest::qWait(500); // the picture follows the page a moment later
    testsupport::shoot(host, QStringLiteral("stored_view4.png"));
    ctl.lblShowNext_Click();
    EXPECT_EQ(cellsOnPage(), 53);
    EXPECT_EQ(rowCells(10), 4) << "a new row at once: three albums and the filler";
    EXPECT_FALSE(ctl.lblShowNext->isEnabled());
    EXPECT_GT(read("window.scrollY").toInt(), 0) << "scrolled to the row of the fiftieth album";
}

} // namespace
