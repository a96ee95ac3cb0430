// The viewer's toolbar commands: the print menu and ordering prints, Select
// All, reloading, batches, the album's update and its neighbours, and the
// photo's Facebook page.
#include "ViewerFixture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include "album_browser/PrintOrderWindow.h"
#include "foundation/FoundationDialogs.h"
#include "foundation/frmDoNotShowMeAgaingMsg.h"
#include "foundation/modMessages.h"
#include "platform/Shell.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/TestFiles.h"
#include "support/fake_services/FacebookPictures.h"

using viewertest::TestPhoto;
using viewertest::ViewerTest;

namespace {

// The leading space is part of the menu text. This viewer's handler is given the item's text,
// unlike the photo preview's, which takes a number.
const QString OrderItem = QStringLiteral(" Order Prints On Orvanto");

// The notices, answering Yes to the progress panel's "Are you sure?".
class AnsweringNotices : public viewertest::RecordingNotices {
public:
    // Yes is given to the cancel question alone and OK to every other notice, so a test can cancel
    // without a person to confirm it.
    AnsweringNotices()
    {
        answerFor = [](qint16, qint16, const QString &text) {
            return qint16(text == QLatin1String("Are you sure?") ? IDYES : IDOK);
        };
    }
};

// Records the three ways a command reaches outside the viewer: notices, the print order handler
// and opened links.
class ViewerCommandsTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        answering.install();
        // Takes its readings at the moment of the hand-over, because the files are deleted and the
        // progress panel is hidden soon afterwards. The list is one string with tabs between the
        // paths.
        PrintOrderWindow::install([this](const QString &list) {
            handedOn << list;
            const QStringList files = list.split('\t');
            for (const QString &file : files)
                presentWhenHandedOn << QFileInfo::exists(file);
            meterWhenHandedOn = {viewer().pbr1->Value(), viewer().pbr1->MaxValue()};
            captionWhenHandedOn = viewer().lblPbrCaption->text();
        });
        // The former handler is kept so that TearDown can put it back.
        previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        // Any name under this prefix gets a picture, so tests can make up file names freely.
        server.routePrefix("GET", "/prints/", [](const testsupport::FakeRequest &request) {
            return testsupport::FakeResponse::bytes(200,
                testsupport::FacebookPictures::picture(QStringLiteral("square"), request.path), "image/jpeg");
        });
    }

    // The handlers capture this fixture and ask for its viewer, so they are removed before the
    // base class takes its part down.
    void TearDown() override
    {
        platform::Shell::setOpenHandler(previousOpen);
        PrintOrderWindow::install({});
        ViewerTest::TearDown();
    }

    // count photos whose full-size pictures the fake serves under "/prints/".
    QList<TestPhoto> servedPhotos(int count, const QString &stem = QStringLiteral("photo"))
    {
        QList<TestPhoto> photos;
        // File numbers start at 1 while rows start at 0, so row 5 holds photo6.jpg. The thumbnail
        // addresses do not point at the fake server.
        for (int k = 1; k <= count; ++k)
            photos.append({server.url(QStringLiteral("/prints/%1%2.jpg").arg(stem).arg(k)),
                QStringLiteral("http://127.0.0.1:9/thumb%1.jpg").arg(k), QStringLiteral("Photo %1").arg(k)});
        return photos;
    }

    QString temp() const { return strDataPath + QStringLiteral("Temp"); }

    // Column 5 of a photo row is its selection mark, "1" when selected and "0" when not.
    QStringList flags()
    {
        QStringList list;
        for (const PhotoRow &row : viewer().arrPhotos)
            list << row[5];
        return list;
    }

    AnsweringNotices answering;
    platform::Shell::OpenHandler previousOpen;
    QStringList opened;
    QStringList handedOn;
    QList<bool> presentWhenHandedOn;
    QPair<int, int> meterWhenHandedOn;
    QString captionWhenHandedOn;
};

TEST_F(ViewerCommandsTest, OrderingOneOfTwoHundredHandsOnItsFileAndClearsTemp)
{
    openDirect(servedPhotos(200));
    clickElement("#checkbox_5");
    // The click happens in the page and reaches the viewer's rows later, so the test waits for the
    // mark before it orders.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer().arrPhotos[5][5] == "1"; }, kLimitMs));

    viewer().ctPrintMenu_ItemClick(OrderItem);

    ASSERT_EQ(handedOn.size(), 1);
    EXPECT_EQ(handedOn[0], temp() + "/photo6.jpg");
    EXPECT_EQ(presentWhenHandedOn, QList<bool> {true});
    // The meter runs over all 200 rows and not just the one selected, and it is already full when
    // the list is handed on.
    EXPECT_EQ(meterWhenHandedOn, qMakePair(200, 200));
    EXPECT_EQ(captionWhenHandedOn, "photo6.jpg");
    EXPECT_EQ(viewer().lblCaption->text(), "Processing...Please do be patient.");
    EXPECT_FALSE(viewer().fraProgressBar->isVisible());
    // The file existed inside the handler, so its folder was cleared after the hand-over and not
    // before.
    EXPECT_FALSE(QFileInfo::exists(temp()));
    EXPECT_FALSE(viewer().blnViewerBusy);
    EXPECT_TRUE(viewer().btnDownload.Enabled());
}

TEST_F(ViewerCommandsTest, NothingSelectedAsksForASelection)
{
    openDirect(servedPhotos(3));
    viewer().ctPrintMenu_ItemClick(OrderItem);
    EXPECT_TRUE(handedOn.isEmpty());
    EXPECT_TRUE(answering.texts.contains("Please select one or more Photos to Print."));
    // The early return must enable the button again too, or the menu could not be used after
    // making a selection.
    EXPECT_TRUE(viewer().btnDownload.Enabled());
}

TEST_F(ViewerCommandsTest, CancelHandsNothingOnAndKeepsTheFiles)
{
    openDirect(servedPhotos(12));
    // Rows 1, 4 and 9 are photo2, photo5 and photo10, fetched in that order.
    for (int k : {1, 4, 9})
        viewer().arrPhotos[k][5] = "1";
    // The progress panel's Cancel, clicked while the first photo comes in.
    QPointer<frmWebSlideShow> shown(&viewer());
    server.route("GET", "/prints/photo2.jpg", [shown](const testsupport::FakeRequest &) {
        // The cancel is queued, so it runs from the viewer's event loop and not inside the
        // server's answer. The guarded pointer covers a viewer that has gone by then.
        QMetaObject::invokeMethod(
            shown.data(), [shown] { if (shown) shown->btnProgressCancel_Click(); }, Qt::QueuedConnection);
        return testsupport::FakeResponse::bytes(200,
            testsupport::FacebookPictures::picture(QStringLiteral("square"), QStringLiteral("2")),
            "image/jpeg");
    });
    viewer().ctPrintMenu_ItemClick(OrderItem);

    EXPECT_TRUE(handedOn.isEmpty());
    // The cancel mark must be cleared again, or it would still be set when the next order begins.
    EXPECT_FALSE(viewer().blnCancelProgress);
    EXPECT_FALSE(viewer().fraProgressBar->isVisible());
    // photo2.jpg was on its way when Cancel came and stays in Temp; photo10.jpg was due after the
    // cancel and is never written.
    EXPECT_TRUE(QFileInfo::exists(temp() + "/photo2.jpg"));
    EXPECT_FALSE(QFileInfo::exists(temp() + "/photo10.jpg"));
    EXPECT_TRUE(viewer().btnDownload.Enabled());
}

TEST_F(ViewerCommandsTest, PhotoThatCannotBeFetchedKeepsItsPlaceInTheList)
{
    QList<TestPhoto> photos = servedPhotos(3);
    server.setFault("GET", "/prints/photo2.jpg", testsupport::FakeFault::httpStatus(404, "gone"));
    openDirect(photos);
    for (int k : {0, 1, 2})
        viewer().arrPhotos[k][5] = "1";
    viewer().ctPrintMenu_ItemClick(OrderItem);
    ASSERT_EQ(handedOn.size(), 1);
    // The missing photo's path stays in the middle of the list although there is no file behind
    // it, so the other two keep their places: present, absent, present.
    EXPECT_EQ(handedOn[0], QStringList({temp() + "/photo1.jpg", temp() + "/photo2.jpg", temp() + "/photo3.jpg"}).join('\t'));
    EXPECT_EQ(presentWhenHandedOn, (QList<bool> {true, false, true}));
}

TEST_F(ViewerCommandsTest, PhotosWithTheSameFileNameAreBothOrdered)
{
    QList<TestPhoto> photos = servedPhotos(2);
    // Both addresses now end in photo1.jpg. Saved under that name alone, the second file would
    // replace the first in Temp.
    photos[1].big = server.url("/prints/other/photo1.jpg");
    openDirect(photos);
    viewer().arrPhotos[0][5] = "1";
    viewer().arrPhotos[1][5] = "1";
    viewer().ctPrintMenu_ItemClick(OrderItem);
    ASSERT_EQ(handedOn.size(), 1);
    const QStringList files = handedOn[0].split('\t');
    ASSERT_EQ(files.size(), 2);
    EXPECT_NE(files[0], files[1]);
    EXPECT_EQ(presentWhenHandedOn, (QList<bool> {true, true}));
}

TEST_F(ViewerCommandsTest, LongFileNamesAreShortenedInTheCaption)
{
    // The two names sit on either side of the limit: 49 + 4 = 53 characters, and 40 + 10 + 4 = 54.
    const QString name53 = QString(49, 'a') + ".jpg";
    const QString name54 = QString(40, 'b') + "0123456789" + ".jpg";
    ASSERT_EQ(name53.size(), 53);
    ASSERT_EQ(name54.size(), 54);
    QList<TestPhoto> photos = servedPhotos(2);
    photos[0].big = server.url("/prints/" + name53);
    photos[1].big = server.url("/prints/" + name54);
    openDirect(photos);
    for (int k : {0, 1}) {
        // An order leaves the marks in place, so they are cleared to make each list hold a single
        // file.
        for (PhotoRow &row : viewer().arrPhotos)
            row[5] = "0";
        viewer().arrPhotos[k][5] = "1";
        viewer().ctPrintMenu_ItemClick(OrderItem);
    }
    ASSERT_EQ(handedOn.size(), 2);
    // The caption read here belongs to the second order. Its name is cut to 40 + 6 = 46
    // characters, and with three dots and the four of ".jpg" it is back at 53.
    EXPECT_EQ(captionWhenHandedOn, QString(40, 'b') + "012345" + "..." + ".jpg");
    // Shortening concerns the caption; the file handed on keeps its full name.
    EXPECT_EQ(handedOn[0], temp() + "/" + name53);
}

TEST_F(ViewerCommandsTest, SelectAllTouchesOnlyThePhotosOnThePage)
{
    openDirect(servedPhotos(250));
    ASSERT_EQ(thumbnails(), 70);
    // Row 100 lies beyond the 70 thumbnails on the page, so it shows whether Select All reaches
    // rows that are not displayed.
    viewer().arrPhotos[100][5] = "1";

    viewer().chkSaveAll->setValue(1);
    // 70 photos on the page plus the one marked by hand make 71. The marks arrive through the
    // page, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return flags().count("1") == 71; }, kLimitMs));
    EXPECT_EQ(flags().mid(0, 70), QStringList(70, "1"));
    EXPECT_EQ(flags()[100], "1");
    // Row 70 is the first one past the page, where an off-by-one would show.
    EXPECT_EQ(flags()[70], "0");
    EXPECT_TRUE(ticked(0));
    EXPECT_TRUE(ticked(69));

    viewer().ctPrintMenu_ItemClick(OrderItem);
    ASSERT_EQ(handedOn.size(), 1);
    // The order goes by the marks and not by what is displayed, so the hidden row 100 is in the
    // list as well.
    EXPECT_EQ(handedOn[0].split('\t').size(), 71);

    viewer().chkSaveAll->setValue(0);
    // Unticking takes back the 70 on the page and leaves the mark on row 100.
    ASSERT_TRUE(QTest::qWaitFor([&] { return flags().count("1") == 1; }, kLimitMs));
    EXPECT_FALSE(ticked(0));
    EXPECT_FALSE(ticked(69));
    EXPECT_EQ(flags()[100], "1");
    EXPECT_EQ(viewer().chkSaveAll->Value(), 0);
}

TEST_F(ViewerCommandsTest, PrintMenuOffersTheTwoChoices)
{
    openDirect(servedPhotos(3));
    // Filled twice on purpose: there must still be two items and not four.
    viewer().FillPrintMenu();
    viewer().FillPrintMenu();
    platform::ctDropMenu &menu = *viewer().ctPrintMenu;
    ASSERT_EQ(menu.ItemCount(), 2);
    EXPECT_EQ(menu.ItemText(1), " Order Prints On Orvanto");
    EXPECT_EQ(menu.ItemData(1), 1);
    EXPECT_EQ(menu.ItemText(2), " Local");
    EXPECT_EQ(menu.ItemData(2), 2);

    // The button drops it at the pointer; choosing an item runs its command.
    QTimer::singleShot(200, &viewer(), [&] {
        // This runs from a timer set before the click, because the click below does not return
        // while the popup is open.
        auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        testsupport::shoot(&viewer(), "viewer_print_menu.png");
        testsupport::shoot(shown, "viewer_print_menu_popup.png");
        // The first action is the print order. Nothing is selected, so the request for a selection
        // shows that its command ran. Closing the popup then lets the click return.
        shown->actions().at(0)->trigger();
        shown->close();
    });
    clickButton(viewer().btnDownload);
    EXPECT_TRUE(answering.texts.contains("Please select one or more Photos to Print."));
}

TEST_F(ViewerCommandsTest, OfflineMenuAndRefreshShowTheNoticeOnly)
{
    openDirect(servedPhotos(3));
    blnOnline = false;
    testsupport::ModalDriver driver;
    viewer().ctPrintMenu_ItemClick(" Local");
    viewer().ctPrintMenu_ItemClick(OrderItem);
    viewer().btnRefresh_Click();
    blnOnline = true;
    // One notice each for local printing, ordering and refreshing. The driver saw no modal window,
    // so nothing else was opened in their place.
    EXPECT_EQ(answering.calls.count("internetNotice"), 3);
    EXPECT_TRUE(driver.seen().isEmpty());
    EXPECT_TRUE(handedOn.isEmpty());
}

TEST_F(ViewerCommandsTest, ShowInFacebookOpensOnlyWebLinks)
{
    openDirect(servedPhotos(3));
    // Column 6 holds the photo's link as it is written in HTML, so "&amp;" has to become "&"
    // before the link is opened.
    viewer().arrPhotos[1][6] = "http://facebook.example/photo.php?fbid=91&amp;set=a.1";
    viewer().arrPhotos[2][6] = "javascript:alert(document.cookie)";
    viewer().lngCurrentPhoto = 1;
    viewer().ShowInFacebook();
    viewer().lngCurrentPhoto = 2;
    viewer().ShowInFacebook();
    // The exact one-item list also proves that the script address in row 2 was dropped.
    EXPECT_EQ(opened, QStringList {"http://facebook.example/photo.php?fbid=91&set=a.1"});
}

TEST_F(ViewerCommandsTest, ShowNextShowAllAndViewAsThumbnails)
{
    openDirect(servedPhotos(150));
    viewer().chkSaveAll->setValue(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flags().count("1") == 70; }, kLimitMs));

    viewer().lblShowNext_Click();
    // Another 70 join the first 70. Show All then adds the remaining 10 to reach 150.
    EXPECT_EQ(thumbnails(), 140);
    EXPECT_EQ(viewer().chkSaveAll->Value(), 0);
    EXPECT_TRUE(answering.calls.contains("busy:Please wait..."));
    EXPECT_FALSE(viewer().blnViewerBusy);

    viewer().lblShowAll_Click();
    EXPECT_EQ(thumbnails(), 150);
    // The flag applies to a single request and must be off again once all the photos are shown.
    EXPECT_FALSE(viewer().blnShowAll);

    // The saved page comes back as it was left.
    viewer().btnAlbum_Click();
    EXPECT_EQ(thumbnails(), 150);
    EXPECT_EQ(read("document.body.style.border").toString(), "1px solid rgb(255, 255, 255)");
}

// " Show Next" puts up the busy window; when it closes, the keyboard stays in
// the viewer (not in the main window behind it, where Alt+F4 ends the program).
TEST_F(ViewerCommandsTest, ShowNextLeavesTheKeyboardInTheViewer)
{
    // The real dialogs take the place of the recorder, because only a busy window that really
    // opens and closes can move the keyboard focus.
    FoundationDialogs dialogs;
    FoundationWindows::install(&dialogs);
    // A second top-level window gives the focus somewhere wrong to go when the busy window closes.
    QWidget behind;
    behind.setWindowTitle(QStringLiteral("main window"));
    behind.show();
    openDirect(servedPhotos(150));
    viewer().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &viewer(); }, kLimitMs));

    viewer().lblShowNext_Click();
    EXPECT_EQ(thumbnails(), 140);
    // Lets any change of active window that is still queued take effect before the final check.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &viewer());
    // The local dialogs object is about to be destroyed while still installed, so the recorder
    // takes its place again first.
    answering.install();
}

TEST_F(ViewerCommandsTest, ViewAsThumbnailsGivesUpOnAPageThatNeverCompletes)
{
    openDirect(servedPhotos(3));
    // This wait is static and shared by all viewers, so it is set back to 30000 right after the
    // click and before the checks.
    frmWebSlideShow::thumbnailViewWaitMs = 300;
    // A saved page whose picture never arrives keeps the page loading.
    server.setFault("GET", "/never.jpg", testsupport::FakeFault::stall());
    // Overwrites the saved page that btnAlbum_Click brings back, so the viewer waits on a page
    // that cannot finish loading.
    testsupport::writeFile(strDataPath + "HTMLText/album.html",
        "<html><body><img src=\"" + server.url("/never.jpg").toUtf8() + "\"></body></html>");
    QElapsedTimer clock;
    clock.start();
    viewer().btnAlbum_Click();
    frmWebSlideShow::thumbnailViewWaitMs = 30000;
    // Five seconds is far above the 300 ms wait and far below the usual 30000, so passing means
    // that the shortened wait ended the load.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(viewer().btnDownload.Enabled());
}

} // namespace

namespace {

// The album's update and the owner's neighbours, through the client and the fake Facebook.
class ViewerAlbumTest : public ViewerCommandsTest {
protected:
    // Every album gets exactly three photos. The done flag is cleared before LoadAlbum, because
    // waitForViewerOf would otherwise accept the flag of an earlier load.
    void openThroughClient()
    {
        auto options = testsupport::FacebookDataSetOptions::small();
        options.minPhotos = 3;
        options.maxPhotos = 3;
        fb().useDataSet(options);
        albums = fb().albums();
        ASSERT_GE(albums.size(), 2);
        clsFacebook &facebook = signedInClient();
        facebook.objCallerForm(&mainWindow);
        blnAlbumLoadDone = false;
        facebook.LoadAlbum(albums[0].aid, QString(), QString());
        waitForViewerOf(albums[0].aid);
    }

    void waitForViewerOf(const QString &aid)
    {
        // The id is compared because another album's viewer may still be open during a switch, and
        // isLoaded() is asked before viewer() is used.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return blnAlbumLoadDone && frmWebSlideShow::isLoaded() && viewer().isVisible()
                    && viewer().AlbumId == aid;
            },
            kLimitMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer()));
    }

    // Answers the next update prompt with that button.
    static void answerPrompt(testsupport::ModalDriver &driver, const char *button)
    {
        driver.onModal(
            [button](QWidget *prompt) {
                // The button is found by its object name, and the click goes to the inner
                // ctButton1 widget. The handler must be registered before the update starts, as
                // the prompt blocks until it is answered.
                QWidget *found = prompt->findChild<QWidget *>(QLatin1String(button));
                ASSERT_NE(found, nullptr);
                QTest::mouseClick(
                    found->findChild<QWidget *>(QStringLiteral("ctButton1")), Qt::LeftButton, {}, QPoint(5, 5));
            },
            QStringLiteral("frmDoNotShowMeAgaingMsg"));
    }

    // Counts the queries that ask for src_big. Comparing the count before and after a command
    // tells whether an album's photos were fetched again.
    int photoQueries()
    {
        int count = 0;
        for (const testsupport::FacebookFqlRequest &request : fb().fqlRequests())
            count += request.query.contains("src_big") ? 1 : 0;
        return count;
    }

    QList<testsupport::FacebookAlbum> albums;
};

TEST_F(ViewerAlbumTest, UpdateAlbumAnsweredNoFetchesNothingAndYesOpensItAfresh)
{
    openThroughClient();
    // The guarded pointer turns null when the viewer is deleted, which is how the test tells the
    // old window from a new one showing the same album.
    QPointer<frmWebSlideShow> first(&viewer());
    OptionCache.blnAlbumsUpdatePrompt = true;
    const int before = photoQueries();
    testsupport::ModalDriver driver;
    answerPrompt(driver, "btnNo");
    viewer().btnUpdate_Click();
    EXPECT_EQ(photoQueries(), before);
    EXPECT_TRUE(first);

    answerPrompt(driver, "btnYes");
    blnAlbumLoadDone = false;
    bool callerWasViewer = false;
    // Looks at the client 50 ms into the update, while the load is under way, when the viewer
    // should be registered as the caller.
    QTimer::singleShot(50, [&] { callerWasViewer = client->objCallerForm() == first.data(); });
    first->btnUpdate_Click();
    // The album id does not change in an update, so the old viewer would satisfy waitForViewerOf.
    // The test therefore waits for it to go first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first && frmWebSlideShow::isLoaded(); }, kLimitMs));
    waitForViewerOf(albums[0].aid);
    EXPECT_TRUE(callerWasViewer);
    // Exactly one more query: the album was fetched afresh, and just once.
    EXPECT_EQ(photoQueries(), before + 1);
    EXPECT_EQ(driver.seen(), (QStringList {"frmDoNotShowMeAgaingMsg", "frmDoNotShowMeAgaingMsg"}));
}

TEST_F(ViewerAlbumTest, NextAlbumOpensANewViewerAndAnEmptyOneGivesThisOneBack)
{
    openThroughClient();
    QPointer<frmWebSlideShow> first(&viewer());
    // An album the service lists no photos of.
    first->strNextAlbumId = "999999_1";
    first->btnNextAlbum_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return blnAlbumLoadDone; }, kLimitMs));
    // With no photos to show, the old viewer must survive. The checks below make sure that it is
    // enabled, not busy and no longer marked as switching.
    ASSERT_TRUE(first);
    EXPECT_TRUE(answering.calls.join(",").contains("message:602:"));
    EXPECT_FALSE(blnViewerAlbumSwitch);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(first->blnViewerBusy);
    EXPECT_TRUE(first->btnDownload.Enabled());

    // The same viewer now steps to an album that has photos, which also shows that the failed
    // switch left it usable.
    first->strPrevAlbumId = albums[1].aid;
    first->btnPrevAlbum_Click();
    waitForViewerOf(albums[1].aid);
    // A switch that succeeds replaces the window, so the old viewer is gone once the new one is
    // visible.
    EXPECT_FALSE(first);
    EXPECT_FALSE(blnViewerAlbumSwitch);
}

} // namespace
