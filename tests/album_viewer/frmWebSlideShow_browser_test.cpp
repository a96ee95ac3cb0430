/*
 * Drives the album viewer window end to end: albums are opened either through the Facebook client
 * or directly from a made-up photo list, and the tests then click in the live page and compare
 * page, window fields and saved file. A click in the page reaches the window as a short command
 * such as next9 or albu2, and some tests pass that command straight to odoc_onclick. Page work
 * finishes asynchronously, so most checks after a click first wait for a caption, flag or recorded
 * call to change. The preview, the notices and the main window are stood in for by recorders whose
 * call lists the tests read. Thumbnails come in batches of 70, laid out seven to a row.
 */
#include "ViewerFixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include "album_browser/HeaderFooterMemory.h"
#include "album_viewer/frmImagePreview.h"
#include "foundation/ModalDialog.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"

using viewertest::ViewerTest;

namespace {

// Adds one way of opening the viewer and two readers of its state to the shared fixture. The
// caption comes from the window's label and the Show Next cell from the live page, so comparing
// the two shows whether window and page agree.
class frmWebSlideShowTest : public ViewerTest {
protected:
    // The newest album of exactly `photos` photos, opened through the client
    // from the main window, as the album browser's print action does.
    void openThroughClient(int photos)
    {
        // Equal minimum and maximum fix the album size, so captions can be compared exactly. The
        // helper returns void because the ASSERT macros can only be used in functions that do.
        auto options = testsupport::FacebookDataSetOptions::small();
        options.minPhotos = photos;
        options.maxPhotos = photos;
        fb().useDataSet(options);
        const auto albums = fb().albums();
        ASSERT_FALSE(albums.isEmpty());
        clsFacebook &facebook = signedInClient();
        facebook.objCallerForm(&mainWindow);
        // Cleared before the load starts, so that a true left by an earlier load cannot satisfy
        // the wait below.
        blnAlbumLoadDone = false;
        facebook.LoadAlbum(albums.first().aid, QString(), QString());
        // The load needs the event loop to go on, and three things must hold together: the load is
        // reported done, the window exists, and it is visible. The order matters, as viewer() is
        // only asked once isLoaded() is true.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return blnAlbumLoadDone && frmWebSlideShow::isLoaded() && viewer().isVisible(); },
            kLimitMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer()));
    }

    QString caption() { return viewer().lblPhotoCount->text(); }
    // The cell's markup holds value='nextN', where N is the zero-based index of the last row
    // shown; an empty string means no photos are left. The cell must exist, and an album of 70
    // photos has none, so that case looks for the element itself.
    QString showNextCell() { return read("document.getElementById('ShowNext').innerHTML").toString(); }
};

// 150 photos take three batches: 70, then 140, then the remaining 10. The first click ends on row
// 19 (140 / 7 = 20 rows, counted from 0), the second empties the cell and disables the label.
TEST_F(frmWebSlideShowTest, ClientOpensA150PhotoAlbumAndShowNextReachesTheEnd)
{
    openThroughClient(150);
    frmWebSlideShow &window = viewer();
    EXPECT_EQ(thumbnails(), 70);
    EXPECT_EQ(caption(), "Showing Photos: 70 of 150");
    EXPECT_EQ(window.lblTitle->text(), "Photos - (150)");
    EXPECT_EQ(window.windowTitle(), "Photos - (150)");
    EXPECT_TRUE(IsWebSlideShowOpen());
    EXPECT_EQ(window.geometry(), window.screen()->availableGeometry()) << "opens filling the work area";
    EXPECT_TRUE(window.lblShowNext->isEnabled());
    EXPECT_TRUE(notices.calls.contains("closeBusy"));
    EXPECT_FALSE(strPageHeaderTitle.isEmpty());
    testsupport::shoot(&window, "viewer_150.png");

    clickElement("#ShowNext span");
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption() == "Showing Photos: 140 of 150"; }, kLimitMs));
    EXPECT_EQ(thumbnails(), 140);
    EXPECT_TRUE(showNextCell().contains("value='next19'"));
    EXPECT_TRUE(notices.calls.contains("busy:Please wait..."));
    EXPECT_FALSE(window.blnViewerBusy);

    clickElement("#ShowNext span");
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption() == "Showing Photos: 150 of 150"; }, kLimitMs));
    EXPECT_EQ(thumbnails(), 150);
    EXPECT_EQ(showNextCell(), "");
    EXPECT_FALSE(window.lblShowNext->isEnabled());
    // The rows stay above the Show Next and date rows.
    EXPECT_EQ(read("document.getElementById('MainTableCont').rows.length").toInt(), 22 + 2);
    EXPECT_EQ(read("document.getElementById('MainTableCont').rows[22].cells[0].id").toString(), "ShowNext");

    // Every batch leaves the live page behind.
    QFile saved(strDataPath + "HTMLText/album.html");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Boxes are numbered from 0, so checkbox_149 belongs to the 150th photo and can only be in the
    // file if it was saved after the last batch.
    EXPECT_TRUE(saved.readAll().contains("checkbox_149"));
}

// One photo more than a batch is the smallest album that needs a second one, and its last row
// holds a single photo.
TEST_F(frmWebSlideShowTest, SeventyOnePhotosEndWithTheLastOne)
{
    openDirect(viewertest::plainPhotos(71));
    EXPECT_EQ(caption(), "Showing Photos: 70 of 71");
    EXPECT_TRUE(showNextCell().contains("value='next9'"));

    // Offline the next batch shows the notice and leaves the page as it was.
    blnOnline = false;
    // The command is handed over directly, as a click on the link would send it. The offline check
    // must leave the viewer unlocked, or the real click further down would be dropped.
    viewer().odoc_onclick("next9");
    EXPECT_TRUE(notices.calls.contains("internetNotice"));
    EXPECT_EQ(caption(), "Showing Photos: 70 of 71");
    EXPECT_FALSE(viewer().blnViewerBusy);
    blnOnline = true;

    clickElement("#ShowNext span");
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption() == "Showing Photos: 71 of 71"; }, kLimitMs));
    EXPECT_EQ(showNextCell(), "");
    EXPECT_FALSE(viewer().lblShowNext->isEnabled());
    // Row 10 holds only photo 71 but still has 14 cells: two per photo for seven places, so a
    // short row is padded to full width.
    EXPECT_EQ(read("document.getElementById('MainTableCont').rows[10].cells.length").toInt(), 14);

    // A late second click of the same link adds nothing.
    viewer().odoc_onclick("next9");
    // The last row is now 10, so next9 is out of date; acting on it again would repeat photo 71
    // and add a row to the 11 photo rows.
    EXPECT_EQ(thumbnails(), 71);
    EXPECT_EQ(read("document.getElementById('MainTableCont').rows.length").toInt(), 11 + 2);
}

// Repeats by hand what a Show All run sets up, because the cancel has to be in place before the
// batch begins. The controls are locked before the batch and released after it.
TEST_F(frmWebSlideShowTest, CancelledShowAllGoesOnFromWhereItStopped)
{
    openDirect(viewertest::plainPhotos(150));
    frmWebSlideShow &window = viewer();
    window.blnShowAll = true;
    window.EnableDisableControls(false);
    // A cancel already asked for stops the batch after its first row.
    window.blnCancelProgress = true;
    window.LoadThumbnailSet(window.intLastShownRow);
    window.EnableDisableControls(true);
    window.blnShowAll = false;

    // The batch starts after row 9 and stops once row 10 is in: 70 + 7 = 77 photos, and the link
    // moves to next10. The next click then adds a normal batch, 77 + 70 = 147, which leaves 3
    // still to show.
    EXPECT_EQ(caption(), "Showing Photos: 77 of 150");
    // The request is used up by the batch it stopped; if it stayed set, the following Show Next
    // would also end after one row.
    EXPECT_FALSE(window.blnCancelProgress);
    EXPECT_FALSE(window.fraProgressBar->isVisibleTo(&window));
    EXPECT_TRUE(showNextCell().contains("value='next10'"));
    EXPECT_EQ(window.intLastShownRow, 10);
    EXPECT_TRUE(window.lblShowNext->isEnabled());
    clickElement("#ShowNext span");
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption() == "Showing Photos: 147 of 150"; }, kLimitMs));
}

// Show All returns before the page is saved, so blnShowAll doubles as the sign that the save is
// still pending. The second half closes the viewer inside that gap.
TEST_F(frmWebSlideShowTest, ShowAllKeepsTheControlsLockedUntilItsPageIsSaved)
{
    openDirect(viewertest::plainPhotos(300));
    frmWebSlideShow &window = viewer();
    const QString saved = strDataPath + "HTMLText/album.html";
    window.lblShowAll_Click();
    // The rows are sent; the page is saved once the browser has them all.
    EXPECT_EQ(caption(), "Showing Photos: 300 of 300");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.blnShowAll; }, kLimitMs));
    EXPECT_FALSE(window.blnViewerBusy);
    QFile page(saved);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains("checkbox_299"));
    // Counting the id attributes catches rows that are missing or sent twice, which looking for
    // the last box alone would not.
    EXPECT_EQ(html.count("id=\"checkbox_"), 300);

    // Closing the viewer before the save lands writes nothing and breaks nothing.
    openDirect(viewertest::plainPhotos(300));
    viewer().lblShowAll_Click();
    // Removed after the click so that the file left by the first half, or by opening the album
    // again, cannot be taken for a late save. The wait further down gives such a save time to show
    // up.
    QFile::remove(saved);
    AlbumViewerWindow::instance().Unload();
    QTest::qWait(500);
    EXPECT_FALSE(QFile::exists(saved));
}

// Exactly one full batch is the boundary: the Show Next row is not built at all, instead of being
// built and emptied as after a later batch, while the date row is still there.
TEST_F(frmWebSlideShowTest, SeventyPhotosHaveNoShowNextRow)
{
    openDirect(viewertest::plainPhotos(70));
    EXPECT_EQ(caption(), "Showing Photos: 70 of 70");
    EXPECT_FALSE(read("!!document.getElementById('ShowNext')").toBool());
    EXPECT_TRUE(read("!!document.getElementById('DateTime_1')").toBool());
    EXPECT_FALSE(viewer().lblShowNext->isEnabled());
}

// The tick state lives in two places, the page's box and column 5 of arrPhotos, held as the text
// "1" or "0". Select All follows from the flags: with photos 0 and 2 ticked it stays 0, the third
// tick sets it to 1, and clearing any one sets it back without touching the others.
TEST_F(frmWebSlideShowTest, TickingBoxesKeepsTheFlagsAndSelectAll)
{
    openDirect(viewertest::plainPhotos(3));
    frmWebSlideShow &window = viewer();
    auto flag = [&](int k) { return window.arrPhotos.at(k)[5]; };

    clickElement("#checkbox_0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return flag(0) == "1"; }, kLimitMs));
    clickElement("#checkbox_2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return flag(2) == "1"; }, kLimitMs));
    EXPECT_EQ(window.chkSaveAll->Value(), 0);

    clickElement("#checkbox_1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.chkSaveAll->Value() == 1; }, kLimitMs))
        << "the last unticked box ticks Select All";

    clickElement("#checkbox_2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return flag(2) == "0"; }, kLimitMs));
    EXPECT_EQ(window.chkSaveAll->Value(), 0);
    EXPECT_EQ(flag(0), "1");
    EXPECT_FALSE(ticked(2));
}

// While the viewer is locked a click still arrives from the page, but neither the flag, the box
// nor the preview may change. Waiting on the click signal proves that the click was delivered and
// then dropped, not just slow.
TEST_F(frmWebSlideShowTest, ClickWhileBusyIsDroppedAndTheBoxKeepsItsState)
{
    openDirect(viewertest::plainPhotos(3));
    frmWebSlideShow &window = viewer();
    window.EnableDisableControls(false);
    EXPECT_TRUE(window.blnViewerBusy);
    EXPECT_FALSE(window.chkSaveAll->isEnabled());
    // The page learns of the lock through the channel a moment later.
    QTest::qWait(500);

    QSignalSpy clicks(window.WBViewer, &platform::BrowserHost::documentClick);
    clickElement("#checkbox_1");
    ASSERT_TRUE(clicks.wait(10000));
    EXPECT_FALSE(ticked(1));
    EXPECT_EQ(window.arrPhotos.at(1)[5], "0");
    EXPECT_EQ(read("document.getElementById('Hidden1').value").toString(), "");
    clickElement("td.AlbumPhoto span");
    // The same spy counts both clicks, so 2 means that the thumbnail's click has arrived as well;
    // only then does an empty preview list say anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 2; }, 10000));
    EXPECT_TRUE(preview.calls.isEmpty());

    window.EnableDisableControls(true);
    QTest::qWait(500);
    clickElement("#checkbox_1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.arrPhotos.at(1)[5] == "1"; }, kLimitMs));
    EXPECT_TRUE(ticked(1));
}

// The address holds a quote and a closing bracket, which would end the src attribute if it were
// pasted into the page as markup. The script and the onerror handler after it would then set
// pwned, and the handler would also write the command albu0.
TEST_F(frmWebSlideShowTest, HostileThumbnailAddressBreaksNothingAndRunsNothing)
{
    const QString hostile
        = "http://127.0.0.1:9/a.jpg\"'><script>window.pwned=1</script>"
          "<img src=x onerror=\"window.pwned=2;document.getElementById('Hidden1').value='albu0'\">";
    QList<viewertest::TestPhoto> photos = viewertest::plainPhotos(2);
    photos[0].thumb = hostile;
    openDirect(photos);
    // An onerror handler runs only after its image has failed to load, so a check made at once
    // could pass too early.
    QTest::qWait(300);
    EXPECT_FALSE(read("'pwned' in window").toBool());
    EXPECT_EQ(thumbnails(), 2);
    // One image per photo; the address would add a third if it were read as markup. Reading src
    // back unchanged shows that the text was kept whole, not cut or filtered.
    EXPECT_EQ(read("document.querySelectorAll('img').length").toInt(), 2);
    EXPECT_EQ(read("document.querySelector('td.AlbumPhoto img').getAttribute('src')").toString(), hostile);

    // The page still hands over its own commands, and only those.
    clickElement("#checkbox_0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer().arrPhotos.at(0)[5] == "1"; }, kLimitMs));
    EXPECT_TRUE(preview.calls.isEmpty());
}

TEST_F(frmWebSlideShowTest, ThumbnailOpensThePreviewAndTheStepsFollow)
{
    QList<viewertest::TestPhoto> photos = viewertest::plainPhotos(3);
    photos[1].caption = "It's&#13;&#10;here";
    openDirect(photos, "Ann");
    frmWebSlideShow &window = viewer();

    // Each photo takes two cells with the picture in the second, so the fourth cell of the row is
    // the second photo, index 1.
    clickElement("td.AlbumPhoto:nth-of-type(4) span"); // the second photo of the row
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.calls.contains("Show"); }, kLimitMs));
    EXPECT_EQ(preview.parent, &window);
    // The order is part of the check: count and position are set and the photo is loaded before
    // the preview is shown. The position is zero-based, while big2.jpg is numbered from 1.
    EXPECT_EQ(preview.calls, QStringList({"count:3", "current:1", "load", "Show"}));
    EXPECT_EQ(preview.loads.last(),
        QStringList({"Ann's Photos - Trip", "http://127.0.0.1:9/big2.jpg", "It's<br/>here"}));

    // An open preview is refreshed in place.
    clickElement("td.AlbumPhoto span");
    // An open preview gets no second Show, so the wait is on the number of loads.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.loads.size() == 2; }, kLimitMs));
    EXPECT_EQ(preview.calls.count("Show"), 1);
    EXPECT_EQ(window.lngCurrentPhoto, 0);

    preview.calls.clear();
    // The current photo is 0 here. Previous stops at the first photo, but Next runs 0, 1, 2 and
    // then back to 0.
    window.ShowPrevInImagePreview();
    EXPECT_TRUE(preview.calls.isEmpty()) << "Previous on the first photo changes nothing";
    window.ShowNextInImagePreview();
    EXPECT_EQ(window.lngCurrentPhoto, 1);
    EXPECT_EQ(preview.loads.last().first(), "Photos - (3)") << "the heading is the window's title";
    window.ShowNextInImagePreview();
    window.ShowNextInImagePreview();
    EXPECT_EQ(window.lngCurrentPhoto, 0) << "Next wraps";

    blnOnline = false;
    window.odoc_onclick("albu2");
    EXPECT_TRUE(notices.calls.contains("internetNotice"));
    EXPECT_EQ(window.lngCurrentPhoto, 0);
}

// Reloading replaces the document, so the rows, the tick and the Show Next link must all be
// carried over to it. The clicks afterwards prove that the new page can still send commands to the
// window.
TEST_F(frmWebSlideShowTest, RefreshPageKeepsTheRowsAndTheClicks)
{
    openDirect(viewertest::plainPhotos(80));
    frmWebSlideShow &window = viewer();
    clickElement("#checkbox_1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.arrPhotos.at(1)[5] == "1"; }, kLimitMs));

    window.RefreshPage();
    EXPECT_TRUE(window.WBViewer->url().toLocalFile().endsWith("Resources/RefreshAlbum.html"));
    EXPECT_EQ(thumbnails(), 70);
    EXPECT_TRUE(ticked(1));
    EXPECT_TRUE(showNextCell().contains("value='next9'"));

    clickElement("#checkbox_5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.arrPhotos.at(5)[5] == "1"; }, kLimitMs));
    clickElement("#ShowNext span");
    ASSERT_TRUE(QTest::qWaitFor([&] { return caption() == "Showing Photos: 80 of 80"; }, kLimitMs));
}

TEST_F(frmWebSlideShowTest, ClosingClosesThePreviewAndGivesTheMainWindowBack)
{
    openThroughClient(12);
    clickElement("td.AlbumPhoto span");
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview.shown; }, kLimitMs));
    mainWindow.calls.clear();
    // Set to false so that true at the end can only come from closing the viewer. The main
    // window's calls are cleared for the same reason, leaving just the call that enables it again.
    blnAlbumLoadDone = false;

    ASSERT_FALSE(viewer().btnClose.isNull());
    clickButton(viewer().btnClose);
    // Objects given to deleteLater() go away only when their deferred-delete event is delivered,
    // which does not happen by itself while the test body runs outside an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmWebSlideShow::isLoaded());
    EXPECT_FALSE(IsWebSlideShowOpen());
    EXPECT_TRUE(preview.calls.contains("Unload"));
    EXPECT_FALSE(preview.shown);
    EXPECT_EQ(mainWindow.calls, QStringList {"Enabled:1"});
    EXPECT_TRUE(blnAlbumLoadDone);
}

// A thumbnail opens the preview, which waits for its photo; closing the
// viewer meanwhile takes the preview with it, and nothing opens after.
TEST_F(frmWebSlideShowTest, ClosingWhileThePreviewWaitsForItsPhotoLeavesNoWindow)
{
    ImagePreviewWindow realPreview;
    ImagePreview::install(&realPreview);
    // Declared after realPreview and therefore run before it is destroyed, on every way out of the
    // test: the preview window is unloaded and the recording preview put back while the real one
    // still exists.
    const auto restore = qScopeGuard([this] {
        frmImagePreview::unload();
        ImagePreview::install(&preview);
    });
    server.route("GET", "/stall/big.jpg", testsupport::FakeResponse::bytes(200, QByteArray(100, 'x'), "image/jpeg"));
    // The photo is held back for 4000 ms and the close comes after 300 ms, so the close falls well
    // inside the wait.
    server.setFault("GET", "/stall/big.jpg", testsupport::FakeFault::delay(4000));
    QList<viewertest::TestPhoto> photos = viewertest::plainPhotos(3);
    photos[0].big = server.url("/stall/big.jpg");
    openDirect(photos);
    // A QPointer turns null when its window is deleted, so it can be tested after the close, when
    // a plain pointer would dangle.
    QPointer<frmWebSlideShow> window(&viewer());

    bool closed = false;
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        closed = true;
        clickButton(window->btnClose);
    });
    closer.start(300);
    // The call does not return while the preview waits, yet events are still handled, which lets
    // the timer fire and close the viewer beneath this very call. The closed flag confirms that
    // this happened before the return.
    window->odoc_onclick("albu0");
    EXPECT_TRUE(closed) << "the viewer closed while the preview waited";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_FALSE(frmImagePreview::isLoaded()) << "no empty preview is left open";
}

TEST_F(frmWebSlideShowTest, PageThatNeverCompletesLeavesTheWindowUsable)
{
    // A limit of 1 ms runs out before the page can complete, so opening takes the path where the
    // wait is given up. The window must still be shown and unlocked and the busy notice closed.
    frmWebSlideShow::pageWaitMs = 1;
    openDirect(viewertest::plainPhotos(5));
    frmWebSlideShow &window = viewer();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.blnViewerBusy);
    EXPECT_TRUE(window.chkSaveAll->isEnabled());
    EXPECT_TRUE(notices.calls.contains("closeBusy"));
}

TEST_F(frmWebSlideShowTest, PrintPreviewPaintsThePage)
{
    openDirect(viewertest::plainPhotos(3));
    QSignalSpy printed(viewer().WBViewer, &platform::BrowserHost::printFinished);
    testsupport::ModalDriver driver;
    // The preview dialog is modal and would block PrintPreview() for good, so the way to close it
    // has to be registered before the call.
    driver.onModal([](QWidget *window) { window->close(); }, "QPrintPreviewDialog");
    viewer().PrintPreview();
    EXPECT_EQ(driver.seen(), QStringList {"QPrintPreviewDialog"});
    ASSERT_GE(printed.count(), 1);
    // The signal's first argument says whether the painting succeeded; its arrival alone would
    // not.
    EXPECT_TRUE(printed.first().first().toBool());
}

TEST_F(frmWebSlideShowTest, ProgressPanelAndItsCancel)
{
    openDirect(viewertest::plainPhotos(40));
    frmWebSlideShow &window = viewer();
    window.lblPbrCaption->setText("Loading...");
    window.pbr1->setMaxValue(10);
    window.pbr1->setValue(4);
    window.fraProgressBar->show();
    window.fraProgressBar->raise();
    testsupport::shoot(&window, "viewer_progress.png");
    EXPECT_EQ(window.ProgressBar(), window.pbr1);
    EXPECT_EQ(window.ProgressStatus(), window.lblPbrCaption);

    // fbtest::RecordingWindows answers every box with 1, which is not Yes.
    window.btnProgressCancel_Click();
    EXPECT_FALSE(window.blnCancelProgress);
    EXPECT_TRUE(window.fraProgressBar->isVisible());
    EXPECT_TRUE(notices.texts.contains("Are you sure?"));
    window.btnProgressClose_Click();
    EXPECT_TRUE(window.blnCancelProgress);
    EXPECT_FALSE(window.fraProgressBar->isVisible());
}

} // namespace

namespace {

TEST_F(frmWebSlideShowTest, HeaderFooterStartsFromTheViewersValuesAndTakesTheDialogsBack)
{
    openDirect(viewertest::plainPhotos(2), "Ann");
    frmWebSlideShow &window = viewer();
    EXPECT_EQ(strPageHeaderTitle, "Ann's Photos - Trip");
    EXPECT_EQ(window.StrHeaderLine1, "Ann's Photos - Trip");
    EXPECT_EQ(window.StrHeaderLine2, "This page was created using Ravo Brisvane");
    EXPECT_EQ(window.strHeaderFont1, "18px");
    EXPECT_EQ(window.StrFooterAlign, "Center");

    HeaderFooterSettings seen;
    // Takes the dialog's place: it notes the values it is given, changes two of them and hands the
    // set back through the parent, all within the HeaderFooter() call.
    HeaderFooterDialog::install([&](HeaderFooterParent &parent, const HeaderFooterSettings &initial) {
        seen = initial;
        HeaderFooterSettings chosen = initial;
        chosen.StrHeaderLine1 = "Mine";
        chosen.lngFooterBackColor = 0x123456;
        parent.applyHeaderFooter(chosen);
    });
    // Set beforehand so that false afterwards shows that taking over the settings cleared it.
    window.blnHeaderFooterCancel = true;
    window.HeaderFooter();
    // The installed function refers to the local variable seen, so it must be gone before this
    // test returns.
    HeaderFooterDialog::install({});
    EXPECT_EQ(seen.StrHeaderLine1, "Ann's Photos - Trip");
    EXPECT_EQ(seen.lngHeaderForeColor, 0x808080);
    EXPECT_EQ(window.StrHeaderLine1, "Mine");
    EXPECT_EQ(window.lngFooterBackColor, 0x123456);
    EXPECT_FALSE(window.blnHeaderFooterCancel);
}

TEST_F(frmWebSlideShowTest, RememberedHeaderAndFooterAreTakenWhenTheViewerLoads)
{
    // The viewer reads these globals while it loads, so they are filled before it opens. They are
    // reset before the checks, which also shows that the viewer holds values of its own.
    blnRememberHeaderFooter = true;
    RememberedHeaderFooter = HeaderFooterSettings {};
    RememberedHeaderFooter.StrHeaderLine1 = "Kept title";
    RememberedHeaderFooter.strHeaderFont1 = "24px";
    RememberedHeaderFooter.lngFooterForeColor = 0x00FF00;
    RememberedHeaderFooter.StrHeaderAlign = "Left";
    openDirect(viewertest::plainPhotos(2), "Ann");
    frmWebSlideShow &window = viewer();
    blnRememberHeaderFooter = false;
    RememberedHeaderFooter = HeaderFooterSettings {};
    EXPECT_EQ(window.StrHeaderLine1, "Kept title");
    EXPECT_EQ(window.strHeaderFont1, "24px");
    EXPECT_EQ(window.lngFooterForeColor, 0x00FF00);
    EXPECT_EQ(window.StrHeaderAlign, "Center") << "the alignment is not among the remembered values";
}

TEST_F(frmWebSlideShowTest, CommentRowAndPhotoTagsTakeOutsideTextAsText)
{
    // The comment's author is taken from the signed-in account, so the client has to exist before
    // a row is added.
    signedInClient();
    openDirect(viewertest::plainPhotos(2));
    frmWebSlideShow &window = viewer();
    // AddCommentRow looks for the table named after the comment key, here PostComment_k1, and adds
    // two rows to it; a plain album page has no such table.
    window.WBViewer->runScript("document.body.insertAdjacentHTML('beforeend', "
                               "'<table id=\"PostComment_k1\"><tbody></tbody></table>')");
    const QString comment = "<img src=x onerror=\"window.pwned=1\"> & 'quoted'";
    window.AddCommentRow("k1", comment);
    EXPECT_EQ(read("document.querySelectorAll('#PostComment_k1 tr').length").toInt(), 2);
    // textContent equals the original string only if the tags, the ampersand and the quotes were
    // inserted as text. Parsed as markup, the img would vanish from it and its handler could run.
    EXPECT_EQ(read("document.querySelector('#PostComment_k1 .comment_actual_text').textContent").toString(),
        comment);
    EXPECT_EQ(read("document.querySelector('#PostComment_k1 .comment_author').textContent").toString(),
        testsupport::FacebookAccount::demo().name);
    QTest::qWait(200);
    EXPECT_FALSE(read("'pwned' in window").toBool());

    // Nothing is compared here: the test passes if each answer is read without a crash. The list
    // covers empty text, text that is not JSON, an object without data, an array at the top, one
    // well-formed tag, and data of the wrong type.
    for (const QString answer : {"", "garbage", "{}", "[1,2]",
             R"({"data":[{"id":"1","name":"A","x":1.5,"y":2}]})", R"({"data":"not a list"})"})
        window.ReadPhotoTags(answer);
}

} // namespace
