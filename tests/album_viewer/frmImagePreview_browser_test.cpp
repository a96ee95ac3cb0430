/*
 * Exercises the photo preview window through its page, its buttons and its print menu, with fake
 * services in place of the network. The fixture starts a fake server and a fresh home, and
 * loaded() brings up the preview on the first photo of the small data set. From there a test calls
 * the window's handlers or sends mouse events, then reads back the page, the window state or the
 * calls noted by two recorders, one for the viewer and one for program windows. The preview, the
 * print runner and the print order handler are shared by the whole program, so TearDown has to
 * reset them. The last test closes windows in the middle of a load, so its timer must be running
 * before the load starts.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "WebAlbumReadBack.h"
#include "album_browser/PrintOrderWindow.h"
#include "album_viewer/frmImagePreview.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "platform/BrowserHost.h"
#include "platform/Twips.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"
#include "support/ProgramGlobals.h"
#include "support/RecordingWindows.h"
#include "support/Screenshots.h"
#include "support/ServiceFaults.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServicesTest.h"

using platform::tw;

namespace {

using testsupport::RecordingWindows;

// Stands in for the album viewer behind the preview. Each callback appends one word, so a single
// list comparison checks both which callbacks came and in what order.
class RecordingViewer : public ImagePreviewParent {
public:
    void ShowNextInImagePreview() override { calls << "next"; }
    void ShowPrevInImagePreview() override { calls << "prev"; }
    void ShowInFacebook() override { calls << "facebook"; }
    QStringList calls;
};

class ImagePreviewTest : public testsupport::FakeServicesTest {
protected:
    testsupport::ProgramGlobals globals;

    // The base class goes first, because the home and the server used below belong to it.
    void SetUp() override
    {
        FakeServicesTest::SetUp();
        testsupport::ProgramGlobals::useHome(home);
        windows.install();
        fb().useSmallDataSet();
    }
    // The preview is unloaded while the viewer it points to still exists, since fixture members
    // are destroyed after TearDown. The empty functions drop handlers that captured a finished
    // test's local variables by reference.
    void TearDown() override
    {
        frmImagePreview::unload();
        frmImagePreview::setPrintRunner({});
        PrintOrderWindow::install({});
        testsupport::RecordingWindows::uninstall();
    }

    testsupport::FacebookService &fb() { return testsupport::facebook(server); }

    // Both calls to first() need a non-empty list, so this relies on the data set chosen in SetUp.
    QString photoUrl() { return fb().photosOf(fb().albums().first().aid).first().srcBig; }

    // Index 0 of five photos leaves Next enabled and Previous disabled. The viewer is set before
    // loading, so the step buttons have somewhere to report to.
    frmImagePreview &loaded(const QString &caption = "A caption")
    {
        frmImagePreview &preview = frmImagePreview::instance();
        preview.SetParent(&viewer);
        preview.intPhotoCnt(5);
        preview.intCurrentPhoto(0);
        preview.LoadImagePreview("Ann's Photos - Summer", photoUrl(), caption);
        preview.show();
        return preview;
    }

    // A script that gives no result becomes an empty string here, so a missing element shows up as
    // a failed comparison and not as a crash.
    QString pageText(frmImagePreview &preview, const QString &script)
    {
        return preview.WBViewer->evaluate(script).value_or(QVariant()).toString();
    }

    RecordingWindows windows;
    // The preview keeps a pointer to this object, so it must not outlive the fixture.
    RecordingViewer viewer;
};

// The index counts from zero, so the last of five photos is 4. A single photo is first and last at
// once and has neither step.
TEST_F(ImagePreviewTest, StepButtonsFollowTheCountAndTheIndex)
{
    frmImagePreview &preview = frmImagePreview::instance();
    preview.intPhotoCnt(1);
    preview.intCurrentPhoto(0);
    EXPECT_FALSE(preview.btnPrev.Enabled());
    EXPECT_FALSE(preview.btnNext.Enabled());

    // With five photos, index 0 has nothing before it, 2 has neighbours on both sides, and 4 = 5 -
    // 1 has nothing after it.
    const struct {
        int index;
        bool prev;
        bool next;
    } cases[] = {{0, false, true}, {2, true, true}, {4, true, false}};
    // The count goes in before the indexes, so that every index in the table is judged against
    // five photos and not against the one set above.
    preview.intPhotoCnt(5);
    for (const auto &c : cases) {
        preview.intCurrentPhoto(c.index);
        EXPECT_EQ(preview.btnPrev.Enabled(), c.prev) << c.index;
        EXPECT_EQ(preview.btnNext.Enabled(), c.next) << c.index;
    }
}

// A line break tag in the caption must still break the line, while any other markup has to appear
// as plain characters.
TEST_F(ImagePreviewTest, CaptionAndHeadingShowAsText)
{
    // The apostrophe, percent sign, double quotes and brackets must all come back unchanged after
    // passing through the page's markup.
    const QString edge = "Ann's (50%) - \"best\" [day]";
    frmImagePreview &preview = loaded(edge + "<br/><script>document.title='ran'</script>line two");
    EXPECT_EQ(pageText(preview, "document.querySelector('.ZephTextNormal').innerText"),
        edge + "\n<script>document.title='ran'</script>line two");
    EXPECT_EQ(pageText(preview, "document.querySelector('#AlbumInfo_1 span').innerText"), "Ann's Photos - Summer");
    // Seeing the script as text does not prove that it stayed idle. It would have set the title to
    // "ran", so the title is checked as well.
    EXPECT_NE(preview.WBViewer->title(), "ran");
    EXPECT_EQ(pageText(preview, "document.querySelector('#Photo_1 img').getAttribute('src')"), photoUrl());
    EXPECT_EQ(pageText(preview, "document.body.style.border"), "1px solid rgb(255, 255, 255)");
    EXPECT_TRUE(QFile::exists(strDataPath + "HTMLText/ss.html"));
    // The pause serves the screenshot alone; none of the checks depends on it.
    QTest::qWait(800);
    testsupport::shoot(&preview, "image_preview.png");
}

TEST_F(ImagePreviewTest, LoadingWhileMinimisedRestoresTheWindow)
{
    frmImagePreview &preview = loaded();
    preview.btnMinimize_Click();
    // The window state is a set of flags, so the test masks out the minimised bit and does not
    // compare the whole value.
    EXPECT_TRUE(preview.windowState() & Qt::WindowMinimized);
    preview.LoadImagePreview("h", photoUrl(), "c");
    EXPECT_FALSE(preview.windowState() & Qt::WindowMinimized);
}

// Maximising fills the available area of the screen, while restoring goes back to a fixed size
// centred on the full screen, so the two halves of the test measure against different rectangles.
TEST_F(ImagePreviewTest, MaximiseThenTitleDoubleClickRestoresTheCentredSize)
{
    frmImagePreview &preview = loaded();
    const QRect work = preview.screen()->availableGeometry();
    preview.btnMaximize_Click();
    EXPECT_TRUE(preview.isMaximised());
    EXPECT_EQ(preview.geometry(), work);
    EXPECT_EQ(preview.btnMaximize.Caption(), "2");
    EXPECT_EQ(preview.btnMaximize.ToolTip(), "Restore Down");

    // Dragging the title of a maximised window does nothing.
    QTest::mousePress(preview.lblTitle, Qt::LeftButton, {}, QPoint(5, 5));
    // Moving from (5, 5) to (80, 60) would shift the window by 75 and 55 pixels if the drag took
    // effect.
    QTest::mouseMove(preview.lblTitle, QPoint(80, 60));
    QTest::mouseRelease(preview.lblTitle, Qt::LeftButton, {}, QPoint(80, 60));
    EXPECT_EQ(preview.geometry(), work);

    QTest::mouseDClick(preview.fraTitleBar, Qt::LeftButton, {}, QPoint(300, 5));
    EXPECT_FALSE(preview.isMaximised());
    EXPECT_EQ(preview.size(), QSize(tw(10000), tw(7000)));
    const QRect screen = preview.screen()->geometry();
    // Each half is rounded down on its own, which can differ by a pixel from halving the
    // difference: for widths 1000 and 501 this gives 500 - 250 = 250, while (1000 - 501) / 2 gives
    // 249.
    EXPECT_EQ(preview.pos(), QPoint(screen.width() / 2 - tw(10000) / 2, screen.height() / 2 - tw(7000) / 2));
    EXPECT_EQ(preview.btnMaximize.Caption(), "1");
    EXPECT_EQ(preview.btnMaximize.ToolTip(), "Maximize");
}

TEST_F(ImagePreviewTest, StepsAndFacebookLinkCallTheViewer)
{
    frmImagePreview &preview = loaded();
    preview.btnNext_Click();
    preview.btnPrev_Click();
    QTest::mouseClick(preview.lblShowAll, Qt::LeftButton);
    EXPECT_EQ(viewer.calls, QStringList({"next", "prev", "facebook"}));

    // Offline, the click must end in the notice and never reach the viewer, so the viewer's list
    // stays at three. The exact comparison of the window calls also shows that the online steps
    // above raised no notice.
    blnOnline = false;
    preview.btnNext_Click();
    EXPECT_EQ(windows.calls, QStringList({"closeBusy", "internetNotice"}));
    EXPECT_EQ(viewer.calls.size(), 3);
}

TEST_F(ImagePreviewTest, PrintMenuOfflineShowsTheNoticeAndPrintsNothing)
{
    frmImagePreview &preview = loaded();
    int printed = 0;
    // Both print paths get a handler that leaves a trace, so the zero count and the unset flag
    // show that neither path was entered.
    frmImagePreview::setPrintRunner([&](platform::BrowserHost &, QWidget *) { ++printed; });
    bool ordered = false;
    PrintOrderWindow::install([&](const QString &) { ordered = true; });
    // The menu is filled by hand, with each item's position equal to its data number: 1 orders
    // prints and 2 prints locally.
    preview.ctPrintMenu->Clear();
    preview.ctPrintMenu->AddItem(" Order Prints On Orvanto", 1);
    preview.ctPrintMenu->AddItem(" Local", 2);
    blnOnline = false;
    preview.ctPrintMenu_ItemClick(2);
    preview.ctPrintMenu_ItemClick(1);
    EXPECT_EQ(windows.calls.count("internetNotice"), 2);
    EXPECT_EQ(printed, 0);
    EXPECT_FALSE(ordered);
}

TEST_F(ImagePreviewTest, LocalPrintWritesThePage)
{
    frmImagePreview &preview = loaded();
    const QString pdf = home.path() + "/preview.pdf";
    bool done = false;
    // The runner receives the preview's own page and prints it to a file, which the test can open
    // afterwards.
    frmImagePreview::setPrintRunner([&](platform::BrowserHost &page, QWidget *) {
        // The signal is connected before printing starts, so that the finish cannot be missed.
        QObject::connect(&page, &platform::BrowserHost::pdfPrintingFinished, &page,
            [&](const QString &, bool success) { done = success; });
        page.printToPdf(pdf);
    });
    preview.ctPrintMenu->Clear();
    preview.ctPrintMenu->AddItem(" Order Prints On Orvanto", 1);
    preview.ctPrintMenu->AddItem(" Local", 2);
    preview.ctPrintMenu_ItemClick(2);
    // Printing finishes later, from the event loop, so the test keeps events running for up to 30
    // seconds. The path and the flag captured above have to stay in scope until then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these characters, so an empty file or one of another kind fails here.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}

// The order window may get a path only when the whole photo has arrived, and the Temp folder must
// be gone afterwards whichever way the order ends.
TEST_F(ImagePreviewTest, OrderingAPrintHandsOnlyAWholePhotoOnAndRemovesTemp)
{
    // Answers that fooled the order before: it took any bytes as the photo.
    QByteArray jpeg;
    {
        // A small real JPEG is encoded in memory. The inner scope ends the buffer's life before
        // its bytes are used below.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG");
    }
    // Status 200 and the image type both claim a photo, so only a look at the content can tell
    // that this is a page.
    server.route(
        "GET", "/bad/page.jpg", testsupport::FakeResponse::bytes(200, "<html>error</html>", "image/jpeg"));
    // The first half still starts like a proper JPEG, so a check of the opening bytes alone would
    // accept it.
    server.route("GET", "/bad/half.jpg",
        testsupport::FakeResponse::bytes(200, jpeg.left(jpeg.size() / 2), "image/jpeg"));
    // The fault defaults to none, so cases that need no fault can leave the field out.
    struct Case {
        std::string name;
        QString url;
        bool ordered;
        testsupport::FakeFault fault = testsupport::FakeFault::none();
    };
    // In the third address %2F decodes to a slash, so its last part reads "../../escape.jpg" once
    // decoded; it must yield no order.
    std::vector<Case> cases = {
        {"photo", photoUrl(), true},
        {"missing photo", server.url("/no/such/photo.jpg"), false},
        {"hostile tail", server.url("/x/..%2F..%2Fescape.jpg"), false},
        {"a page, not a picture", server.url("/bad/page.jpg"), false},
        {"half a JPEG", server.url("/bad/half.jpg"), false},
    };
    // This address serves the complete picture, so when a case on it fails, the cause is the fault
    // set for that case.
    server.route("GET", "/faulty/photo.jpg", testsupport::FakeResponse::bytes(200, jpeg, "image/jpeg"));
    for (const testsupport::NamedFault &named : testsupport::photoFaultsThatEnd())
        cases.push_back({named.name, server.url("/faulty/photo.jpg"), false, named.fault});
    // The same address answering whole again is ordered: each case fetched afresh.
    cases.push_back({"whole again", server.url("/faulty/photo.jpg"), true});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first keeps the previous case's fault from carrying over into this one.
        server.clearFault("GET", "/faulty/photo.jpg");
        server.setFault("GET", "/faulty/photo.jpg", c.fault);
        frmImagePreview &preview = frmImagePreview::instance();
        preview.LoadImagePreview("h", c.url, "c");
        QString handed;
        bool existed = false;
        PrintOrderWindow::install([&](const QString &files) {
            handed = files;
            // The file has to be looked up inside the handler, because Temp is already removed by
            // the time the menu click returns.
            existed = QFile::exists(files);
        });
        // Emptied after the load, so that the message looked for below can only come from this
        // order.
        windows.calls.clear();
        preview.ctPrintMenu->Clear();
        preview.ctPrintMenu->AddItem(" Order Prints On Orvanto", 1);
        preview.ctPrintMenu_ItemClick(1);
        // Made absolute so that it compares equal to the folder QFileInfo reports for the handed
        // file.
        const QString temp = QDir(strDataPath + "Temp").absolutePath();
        if (c.ordered) {
            EXPECT_EQ(QFileInfo(handed).absolutePath(), temp);
            EXPECT_TRUE(existed);
            EXPECT_FALSE(windows.calls.contains("message:602:64"));
        } else {
            EXPECT_TRUE(handed.isEmpty()) << "no order window for a photo that did not come whole";
            EXPECT_TRUE(windows.calls.contains("message:602:64"));
        }
        EXPECT_FALSE(QFile::exists(temp));
    }
}

// The album viewer as it drives the preview: Next loads the next photo and
// shows the preview afterwards.
class SteppingViewer : public ImagePreviewParent {
public:
    explicit SteppingViewer(QString url) : m_url(std::move(url)) {}
    void ShowNextInImagePreview() override { step(); }
    void ShowPrevInImagePreview() override { step(); }
    void ShowInFacebook() override {}

private:
    // Loads first and shows afterwards. When the window is closed during the load, control still
    // comes back to the check that follows, which is where an empty preview could open.
    void step()
    {
        ImagePreviewWindow preview;
        preview.LoadImagePreview("Ann's Photos - Summer", m_url, "Next");
        if (!preview.isShown())
            preview.Show();
    }
    QString m_url;
};

// Closing the album viewer (which unloads the preview) or the preview itself
// while the preview waits for its photo: the preview's code after the wait
// must not run on the deleted window, and no empty preview opens afterwards.
TEST_F(ImagePreviewTest, ClosingWhileThePhotoLoadsLeavesNoPreview)
{
    // The prefix route lets each round ask for a file name of its own. The body is a hundred
    // letters, not a picture, because the rounds are about the wait and not about what arrives.
    server.routePrefix("GET", QStringLiteral("/stall/"),
        [](const testsupport::FakeRequest &) { return testsupport::FakeResponse::bytes(200, QByteArray(100, 'x'), "image/jpeg"); });
    // The answer takes 4000 ms and the closer fires after 300 ms, which leaves a wide margin for
    // the close to fall inside the load.
    server.setFault("GET", QStringLiteral("/stall/"), testsupport::FakeFault::delay(4000));
    enum class Start { Click, Next };
    enum class Close { Viewer, Preview };
    int round = 0;
    // Two ways to start and two ways to close give four rounds, covering a first opening and a
    // step from a preview that is already visible.
    for (const Start start : {Start::Click, Start::Next}) {
        for (const Close close : {Close::Viewer, Close::Preview}) {
            SCOPED_TRACE(testing::Message() << "start " << int(start) << " close " << int(close));
            // A photo of its own each round: the engine may keep an earlier
            // round's photo once it has arrived.
            const QString stalled = server.url(QStringLiteral("/stall/photo%1.jpg").arg(++round));
            SteppingViewer stepping(stalled);
            // Each round starts without a preview window, whatever the previous round left behind.
            frmImagePreview::unload();
            ImagePreviewWindow preview;
            if (start == Start::Next) {
                frmImagePreview &shown = loaded();
                // The shown preview now reports to the stepping viewer, so a click on Next loads
                // the stalled photo from inside the preview's own handler.
                shown.SetParent(&stepping);
            }
            // Armed only now: the close must come during the stalled load below.
            bool closed = false;
            QTimer closer;
            closer.setSingleShot(true);
            QObject::connect(&closer, &QTimer::timeout, [&] {
                closed = true;
                if (close == Close::Viewer)
                    preview.Unload();
                else if (frmImagePreview *window = frmImagePreview::ifLoaded())
                    window->close();
            });
            // The timer can fire only if events are still processed while the load waits; the
            // closed flag checked below proves that they were.
            closer.start(300);
            if (start == Start::Next) {
                frmImagePreview::instance().btnNext_Click();
            } else {
                preview.SetParent(&viewer);
                preview.intPhotoCnt(5);
                preview.intCurrentPhoto(0);
                preview.LoadImagePreview("Ann's Photos - Summer", stalled, "A caption");
                if (!preview.isShown())
                    preview.Show();
            }
            EXPECT_TRUE(closed) << "the close came while the photo loaded";
            // Windows marked for later deletion are really deleted here, so the checks that follow
            // see the final state.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(preview.isShown());
            // isLoaded() must come first, because instance() supplies a window even when none was
            // loaded.
            EXPECT_FALSE(frmImagePreview::isLoaded() && frmImagePreview::instance().isVisible());
        }
    }
}

} // namespace
