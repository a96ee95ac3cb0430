/*
 * Rows are written straight into the album table, the control is told to show a stored view, and
 * the resulting page is read back through script together with the control's labels and flags. The
 * control is created offline so that no online listing mixes with the stored one. Paging, refresh,
 * the subject list, the menus and keyboard focus are covered this way. Globals such as blnOnline
 * and blnEmptyListing are shared with the control, so a test has to set them before the call that
 * reads them.
 */
#include "AlbumBrowserFixture.h"

#include <functional>

#include <QLineEdit>
#include <QWebEngineView>

#include "album_browser/StoredAlbumPage.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"
#include "support/Screenshots.h"

using abtest::AlbumBrowserTest;

namespace {

// The stored-album views, opened by the test as no road of the program does yet.
class StoredViewsTest : public AlbumBrowserTest {
protected:
    ctlFriendAlbum &offlineControl()
    {
        // The flag is down just while the control is built; it is raised again before returning,
        // so later actions run as online.
        blnOnline = false; // no album list to wait for
        ctlFriendAlbum &ctl = makeControl();
        blnOnline = true;
        return ctl;
    }
    // The two photos given by default make a row count as an album to list; a row meant purely as
    // a subject passes 0.
    qint64 add(const QString &name, qint64 modified, qint64 subject, bool imported, int photos = 2,
        bool userCreated = false)
    {
        objConnection->execute("INSERT INTO tblAlbums (AlbumID, AlbumOwner, AlbumName, Albummodified, AlbumPhoto_Count, "
                               "subject_id, IsUserCreated, IsImported, AlbumCover, object_id) VALUES ('a', ?, ?, ?, ?, ?, ?, ?, '', '7')",
            {friendIds.value(0), name, modified, photos, subject, userCreated, imported});
        // Here imported rows alone get the bare row number as AlbumID. The others, user-created
        // ones included, get the "1_" prefix.
        const qint64 id = objConnection->lastInsertId();
        objConnection->execute("UPDATE tblAlbums SET AlbumID = ? WHERE lngAlbumID = ?",
            {imported ? QString::number(id) : QStringLiteral("1_%1").arg(id), id});
        return id;
    }
    // Rows are numbered from 0, and the result includes the filler cell, so a last row with two
    // albums gives 3.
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
    // Ten albums go to the first subject and two to the second, so each filter below has a count
    // of its own: 10, 2, and 12 for all.
    for (int i = 0; i < 12; ++i)
        add(QStringLiteral("Album %1").arg(i), 100 + i, i < 10 ? family : other, false);

    // The filter is read when the view is shown, so it is set first.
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
    // Option 0 is the entry for all subjects, so the first stored subject is option 1.
    EXPECT_EQ(read("document.getElementById('SubjectList').options[1].text").toString(), "<Family>")
        << "a subject name with \"<\" shows as text";
    QTest::qWait(500);
    testsupport::shoot(host, QStringLiteral("stored_view1.png"));

    // Enter on " --All--" after choosing a subject: all subjects again, and the list keeps its place.
    ctl.strSubjectFilter = QString::number(family);
    ctl.ShowFavouriteAlbums();
    EXPECT_EQ(cellsOnPage(), 10);
    // Changing selectedIndex from script raises no change event, so the reload that follows can
    // come from the Enter key alone. The returned 1 just gives the script a result.
    read("(function(){var s=document.getElementById('SubjectList');s.selectedIndex=0;s.focus();return 1;})()");
    // Key code 13 is Enter. The new filter and the redrawn page may both arrive after the call
    // returns, hence the two waits.
    ctl.odoc_onkeydown(13, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ctl.strSubjectFilter == QLatin1String("All"); }, abtest::kLimitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cellsOnPage() == 12; }, abtest::kLimitMs));
    EXPECT_EQ(read("document.getElementById('SubjectList').selectedIndex").toInt(), 0);
}

TEST_F(StoredViewsTest, FiftyWithMoreStoredAndTheEmptyViews)
{
    ctlFriendAlbum &ctl = offlineControl();
    ctl.ShowImportedWebAlbums();
    // Nothing is imported yet, so the message frame is shown and the global flag records an empty
    // listing.
    EXPECT_TRUE(ctl.fraNone->isVisible());
    EXPECT_EQ(ctl.lblNoneMsg->text(), "Nothing found");
    EXPECT_TRUE(blnEmptyListing);
    ctl.ShowFavouriteAlbums();
    EXPECT_EQ(ctl.lblNoneMsg->text(), "No Albums found");

    // Fifty-three is one full page of 50 plus 3. The change time falls with i, and the names are
    // padded to two digits, as in "Page 07".
    for (int i = 0; i < 53; ++i)
        add(QStringLiteral("Page %1").arg(i, 2, 10, QLatin1Char('0')), 1000 - i, 0, true);
    ctl.ShowImportedWebAlbums();
    EXPECT_FALSE(blnEmptyListing);
    EXPECT_EQ(cellsOnPage(), 50);
    EXPECT_TRUE(ctl.lblShowNext->isEnabled());
    EXPECT_EQ(read("document.getElementById('AlbumCell1').className").toString(), "AlbumPhoto");
    QTest::qWait(500); // the picture follows the page a moment later
    testsupport::shoot(host, QStringLiteral("stored_view4.png"));
    // The ten full rows are Row_0 to Row_9, so the three remaining albums open Row_10.
    ctl.lblShowNext_Click();
    EXPECT_EQ(cellsOnPage(), 53);
    EXPECT_EQ(rowCells(10), 4) << "a new row at once: three albums and the filler";
    EXPECT_FALSE(ctl.lblShowNext->isEnabled());
    EXPECT_GT(read("window.scrollY").toInt(), 0) << "scrolled to the row of the fiftieth album";
}

// Refresh starts the stored view that is shown again from its first page,
// with what was stored since.
TEST_F(StoredViewsTest, RefreshReloadsTheStoredViewShown)
{
    ctlFriendAlbum &ctl = offlineControl();
    // Otherwise Refresh would open its notice and wait for an answer.
    blnSkipRefreshNotice = true;
    const qint64 family = add("Family", 1, 0, false, 0);
    const qint64 other = add("Other", 2, 0, false, 0);
    add("Other album", 50, other, false);
    // Each entry pairs a view number with a way to store one more album which that view lists.
    const struct {
        qint32 view;
        std::function<void()> addOne;
    } views[] = {
        {1, [&] { add("Family album", 100, family, false); }},
        {2, [&] { add("My photos", 100, 0, false, 2, true); }},
        {4, [&] { add("Imported", 100, 0, true); }},
    };
    // The family filter keeps "Other album" out of view 1. Views 2 and 4 list their albums
    // although those have no subject.
    ctl.strSubjectFilter = QString::number(family);
    for (const auto &v : views) {
        SCOPED_TRACE(v.view);
        // Two albums are stored before the view is shown and a third after it, so a count of 3 can
        // come from the refresh alone.
        v.addOne();
        v.addOne();
        switch (v.view) {
        case 1: ctl.ShowFavouriteAlbums(); break;
        case 2: ctl.ShowFavouritePhotos(); break;
        default: ctl.ShowImportedWebAlbums(); break;
        }
        ASSERT_EQ(cellsOnPage(), 2);
        v.addOne();
        ctl.btnRefresh_Click();
        EXPECT_EQ(ctl.lngViewType, v.view);
        // Checked without a wait: the stored views are reloaded within the call.
        EXPECT_FALSE(blnBusy);
        EXPECT_EQ(cellsOnPage(), 3) << "the new album is listed and the page starts again";
        EXPECT_EQ(ctl.lblAlbumCount->text(), "Showing Albums: 3");
    }
    EXPECT_EQ(ctl.strSubjectFilter, QString::number(family)) << "the subject shown stays";
    // The flag is a global and would otherwise carry over into later tests.
    blnSkipRefreshNotice = false;
}

TEST_F(StoredViewsTest, FavouritesMenusNameTheStoredViews)
{
    ctlFriendAlbum &ctl = offlineControl();
    // Menu items are counted from 1, so the loop includes ItemCount itself.
    const auto items = [&] {
        QStringList texts;
        for (int item = 1; item <= ctl.mnuFavFilterOptions->ItemCount(); ++item)
            texts << ctl.mnuFavFilterOptions->ItemText(item);
        return texts;
    };
    ctl.FillFavouritesMenu();
    EXPECT_EQ(items(), QStringList({" Show My Favorite Albums", " Show My Favorite Photos"}));
    ctl.FillWebAlbumsMenu();
    EXPECT_EQ(items(), QStringList({" Show Ravo HTML Files", " Import Ravo HTML File..."}))
        << "each fill starts the menu afresh";
    ctl.FillSortMenu();
    EXPECT_EQ(ctl.mnuFavFilterOptions->ForeColor(), ctl.ctDropMenu2->ForeColor()) << "the menus' one look";
}

// The subject list that takes the page's focus takes the keyboard's too,
// so that its keys (Enter among them) reach it.
TEST_F(StoredViewsTest, SubjectListFocusedInThePageTakesTheKeyboard)
{
    ctlFriendAlbum &ctl = offlineControl();
    const qint64 family = add("Family", 1, 0, false, 0);
    add("Family album", 100, family, false);
    ctl.ShowFavouriteAlbums();
    ASSERT_EQ(cellsOnPage(), 1);
    // The web view hands keyboard focus to an inner widget, so that widget is the one to ask about
    // focus.
    QWidget *pageWidget = ctl.vwrSocialMessages->view()->focusProxy();
    ASSERT_NE(pageWidget, nullptr);
    // A widget in an inactive window does not report focus, which would make the waits below time
    // out.
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host));
    // A local child of host: it is destroyed at the end of the test and takes itself off its
    // parent.
    QLineEdit elsewhere(host);
    elsewhere.show();

    const auto listFocused = [&] {
        return read("document.activeElement && document.activeElement.id").toString() == "SubjectList";
    };
    // Elsewhere first: the keyboard on another control, the page's focus off the list.
    elsewhere.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return elsewhere.hasFocus(); }, abtest::kLimitMs));
    // Without this check the list could already hold the page's focus, and the call below would
    // prove nothing.
    ASSERT_FALSE(listFocused());
    ctl.m_oSubjectSelectList_onfocusin();
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageWidget->hasFocus(); }, abtest::kLimitMs));
    EXPECT_TRUE(QTest::qWaitFor(listFocused, abtest::kLimitMs));

    // Tab onto the list in the page reaches the same handler.
    elsewhere.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return elsewhere.hasFocus(); }, abtest::kLimitMs));
    read("(function(){document.getElementById('SubjectList').focus();return 1;})()");
    // Key code 9 is Tab. The script has moved focus inside the page, but the keyboard still
    // belongs to the other control.
    ctl.odoc_onkeydown(9, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageWidget->hasFocus(); }, abtest::kLimitMs));

    // In another view there is no list to focus: nothing moves.
    ctl.ShowImportedWebAlbums();
    elsewhere.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return elsewhere.hasFocus(); }, abtest::kLimitMs));
    ctl.m_oSubjectSelectList_onfocusin();
    // No event marks that nothing happened, so a short fixed wait gives a wrong focus change time
    // to show.
    QTest::qWait(100);
    EXPECT_TRUE(elsewhere.hasFocus());
}

} // namespace
