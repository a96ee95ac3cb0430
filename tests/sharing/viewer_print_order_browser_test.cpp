// Ordering prints from the album viewer through the print-order window, against the fake services.
#include "album_viewer/ViewerFixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QWindow>
#include <QLineEdit>

#include "album_browser/PrintOrderWindow.h"
#include "foundation/FoundationDialogs.h"
#include "platform/Shell.h"
#include "sharing/clsOrvanto.h"
#include "sharing/frmOrvanto.h"
#include "support/ModalDriver.h"
#include "support/ServiceFaults.h"
#include "support/fake_services/FacebookPictures.h"
#include "support/fake_services/PrintServiceRoutes.h"

using testsupport::PrintService;
using viewertest::TestPhoto;
using viewertest::ViewerTest;

namespace {

// Marks photos in the viewer, picks the print-order item of its menu and follows the order to the
// fake print service. The fixture serves the photos from the fake server, records addresses the
// program opens and offers a handler that signs in when the order window appears. That handler
// must be registered before the menu item is chosen, because the menu call runs the window. The
// tests then compare uploads, carts, opened addresses and notices, and check that the Temp folder
// is gone.
class ViewerPrintOrderTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        PrintOrderWindow::install(&frmOrvanto::showOrder);
        // The earlier handler is kept for TearDown to put back, since this one holds the fixture's
        // this.
        previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        // Each picture is made from its own request path, so tagOf can later tell from uploaded
        // bytes which photo they belong to.
        server.routePrefix("GET", "/prints/", [](const testsupport::FakeRequest &request) {
            return testsupport::FakeResponse::bytes(200,
                testsupport::FacebookPictures::picture(QStringLiteral("square"), request.path), "image/jpeg");
        });
    }

    void TearDown() override
    {
        platform::Shell::setOpenHandler(previousOpen);
        PrintOrderWindow::install({});
        ViewerTest::TearDown();
    }

    // Signs in with the demo account on the print-order window shown.
    static void signIn(frmOrvanto *window)
    {
        window->orvanto().setTimeLimit(5000);
        window->txtEmailAddress->setText(PrintService::demoEmail());
        window->txtPassword->setText(PrintService::demoPassword());
        // The click has to land on the inner button, the child that takes the mouse, and not on
        // the widget around it.
        QWidget *inner = window->btnOrvantoLogin.widget()->findChild<QWidget *>("ctButton1");
        QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Signs in on the print-order window once it is up.
    void signInWhenShown(testsupport::ModalDriver &driver)
    {
        // A failed assertion leaves only this lambda, not the test, so the checks after the menu
        // call still run.
        driver.onModal(
            [](QWidget *shown) {
                auto *window = qobject_cast<frmOrvanto *>(shown);
                ASSERT_NE(window, nullptr);
                signIn(window);
            },
            "frmOrvanto");
    }

    // Photo names count from 1 while arrPhotos counts from 0: index 1 is photo2.jpg. The
    // thumbnails have an address apart from the fake server, so a picture that was uploaded came
    // from the full-size address.
    QList<TestPhoto> servedPhotos(int count)
    {
        QList<TestPhoto> photos;
        for (int k = 1; k <= count; ++k)
            photos.append({server.url(QStringLiteral("/prints/photo%1.jpg").arg(k)),
                QStringLiteral("http://127.0.0.1:9/thumb%1.jpg").arg(k), QStringLiteral("Photo %1").arg(k)});
        return photos;
    }

    platform::Shell::OpenHandler previousOpen;
    QStringList opened;
};

TEST_F(ViewerPrintOrderTest, SelectedPhotosLandInTheCart)
{
    openDirect(servedPhotos(5));
    // Field 5 set to "1" marks a photo as selected; indexes 1 and 3 are therefore photo2.jpg and
    // photo4.jpg, in that order below.
    for (int k : {1, 3})
        viewer().arrPhotos[k][5] = "1";
    testsupport::ModalDriver driver;
    signInWhenShown(driver);
    viewer().ctPrintMenu_ItemClick(" Order Prints On Orvanto");

    const QList<PrintService::Upload> uploads = testsupport::printService(server).uploads();
    ASSERT_EQ(uploads.size(), 2);
    EXPECT_EQ(uploads[0].fileName, "photo2.jpg");
    EXPECT_EQ(uploads[1].fileName, "photo4.jpg");
    // The file name alone could be right over the wrong picture, so the bytes are checked as well.
    EXPECT_EQ(testsupport::FacebookPictures::tagOf(uploads[1].file), "/prints/photo4.jpg");
    ASSERT_EQ(testsupport::printService(server).cartCalls().size(), 1);
    // The whole list is compared: the cart's address is opened once and nothing else is.
    EXPECT_EQ(opened, QStringList {testsupport::printService(server).cartCalls()[0].autoLoginUrl});
    EXPECT_TRUE(notices.calls.contains("done"));
    EXPECT_FALSE(QFileInfo::exists(strDataPath + "Temp"));
}

// The order window and its "Done!" close over the viewer: the viewer, which
// has no task-bar entry, must come back on top with the keyboard, not the
// disabled main window behind it.
TEST_F(ViewerPrintOrderTest, TheViewerHasTheKeyboardAgainWhenTheOrderCloses)
{
    // Real dialogs take the place of the recorder here, because a recorded notice opens no window
    // and could not take the keyboard away.
    FoundationDialogs dialogs;
    FoundationWindows::install(&dialogs);
    QWidget behind;
    behind.setWindowTitle(QStringLiteral("main window"));
    behind.show();
    behind.setEnabled(false);
    openDirect(servedPhotos(2));
    viewer().activateWindow();
    // Activation arrives through the event loop, hence the wait. Without the viewer active at the
    // start, finding it active at the end would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &viewer(); }, 10000));
    viewer().arrPhotos[0][5] = "1";
    testsupport::ModalDriver driver;
    QWindow *transientParent = nullptr;
    driver.onModal(
        [&](QWidget *shown) {
            auto *window = qobject_cast<frmOrvanto *>(shown);
            ASSERT_NE(window, nullptr);
            // Read inside the handler, while the order window still exists; only the pointer is
            // compared later.
            transientParent = window->windowHandle()->transientParent();
            signIn(window);
        },
        "frmOrvanto");
    viewer().ctPrintMenu_ItemClick(" Order Prints On Orvanto");
    // Puts the recorder back before dialogs, a local object, is destroyed at the end of the test.
    notices.install();

    ASSERT_EQ(testsupport::printService(server).cartCalls().size(), 1);
    // Stacked over the viewer, so the window system gives the viewer back when it goes.
    EXPECT_EQ(transientParent, viewer().windowHandle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &viewer(); }, 5000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
}

TEST_F(ViewerPrintOrderTest, PhotoThatDidNotComeWholeIsLeftOutOfTheOrderWithErrorsTold)
{
    // The same bytes the fixture's route makes for this path, so a case that sends them whole
    // differs from a good photo only by its fault.
    const QByteArray whole
        = testsupport::FacebookPictures::picture(QStringLiteral("square"), "/prints/photo2.jpg");
    struct Case {
        std::string name;
        testsupport::FakeFault fault;
        QByteArray body; // what a 200 for photo 2 carries
    };
    // The first case fails by status. The other two answer 200 as image/jpeg, so only the content
    // can give them away.
    std::vector<Case> cases = {
        {"refused", testsupport::FakeFault::httpStatus(404, "gone"), whole},
        // These went to the cart as photos, and the order said "Done!".
        {"a page, not a picture", testsupport::FakeFault::none(), "<html>Service Unavailable</html>"},
        {"half a JPEG", testsupport::FakeFault::none(), whole.left(whole.size() / 2)},
    };
    for (const testsupport::NamedFault &named : testsupport::photoFaultsThatEnd())
        cases.push_back({named.name, named.fault, whole});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Uploads and carts add up over the cases. The counts taken here let mid(uploadsBefore)
        // and cartsBefore + 1 look at this case alone.
        const qsizetype uploadsBefore = testsupport::printService(server).uploads().size();
        const qsizetype cartsBefore = testsupport::printService(server).cartCalls().size();
        // Answers for photo 2 only; photos 1 and 3 still come from the fixture's prefix route.
        server.route(
            "GET", "/prints/photo2.jpg", testsupport::FakeResponse::bytes(200, c.body, "image/jpeg"));
        // Takes away the fault of the case before, so that two never apply together.
        server.clearFault("GET", "/prints/photo2.jpg");
        server.setFault("GET", "/prints/photo2.jpg", c.fault);
        notices.calls.clear();
        opened.clear();
        openDirect(servedPhotos(3));
        for (int k : {0, 1, 2})
            viewer().arrPhotos[k][5] = "1";
        testsupport::ModalDriver driver;
        signInWhenShown(driver);
        viewer().ctPrintMenu_ItemClick(" Order Prints On Orvanto");

        EXPECT_EQ(driver.seen(), QStringList {"frmOrvanto"});
        const QList<PrintService::Upload> uploads = testsupport::printService(server).uploads().mid(uploadsBefore);
        ASSERT_EQ(uploads.size(), 2) << "photos 1 and 3";
        EXPECT_EQ(uploads[0].fileName, "photo1.jpg");
        EXPECT_EQ(uploads[1].fileName, "photo3.jpg");
        // An order with a photo left out ends with this notice in place of "done", though the
        // remaining photos still reach the cart.
        EXPECT_TRUE(notices.calls.contains("completion:1")) << notices.calls.join(", ").toStdString();
        EXPECT_FALSE(notices.calls.contains("done"));
        EXPECT_FALSE(notices.calls.contains("message:603:64"));
        ASSERT_EQ(testsupport::printService(server).cartCalls().size(), cartsBefore + 1);
        EXPECT_EQ(opened, QStringList {testsupport::printService(server).cartCalls().last().autoLoginUrl});
        EXPECT_FALSE(QFileInfo::exists(strDataPath + "Temp"));
    }
}

TEST_F(ViewerPrintOrderTest, NoPhotoThatCameWholeOpensNoOrderAndSays602)
{
    // Replaces the fixture's pictures for the whole prefix: status and type look right, but no
    // photo holds an image.
    server.routePrefix("GET", "/prints/", [](const testsupport::FakeRequest &) {
        return testsupport::FakeResponse::bytes(200, "<html>Service Unavailable</html>", "image/jpeg");
    });
    openDirect(servedPhotos(2));
    for (int k : {0, 1})
        viewer().arrPhotos[k][5] = "1";
    testsupport::ModalDriver driver;
    // No handler is registered, since the order has to stop before its window would be shown.
    viewer().ctPrintMenu_ItemClick(" Order Prints On Orvanto");

    EXPECT_TRUE(driver.seen().isEmpty()) << "no order window";
    EXPECT_TRUE(notices.calls.contains("message:602:64"));
    EXPECT_FALSE(notices.calls.contains("done"));
    EXPECT_TRUE(testsupport::printService(server).uploads().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(strDataPath + "Temp"));
}

} // namespace
