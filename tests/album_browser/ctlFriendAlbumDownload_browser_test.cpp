#include "AlbumBrowserFixture.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "album_browser/AlbumDownload.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/fake_services/FacebookPictures.h"

using abtest::AlbumBrowserTest;
using testsupport::FakeFault;
using testsupport::FakeRequest;
using testsupport::FakeResponse;

namespace {

class DoneWindows : public abtest::RecordingWindows {
public:
    void showDoneNotice() override { calls << QStringLiteral("Done!"); }
    void showCompletionNotice(quint8 type) override { calls << QStringLiteral("completion:%1").arg(type); }
};

// The control's " Download Album" road for a favourite-photos album: the
// folder picker, the progress frame with "Downloading...", the photos.
TEST_F(AlbumBrowserTest, DownloadAlbumShowsTheProgressFrameAndSavesThePhotos)
{
    DoneWindows done;
    FoundationWindows::install(&done);
    blnOnline = false; // no album list: the stored road needs none
    ctlFriendAlbum &ctl = makeControl();
    blnOnline = true;
    server.routePrefix("GET", QStringLiteral("/fbcdn/test/"), [](const FakeRequest &request) {
        return FakeResponse::bytes(
            200, testsupport::FacebookPictures::picture("square", request.path), "image/jpeg");
    });
    server.setFault("GET", QStringLiteral("/fbcdn/test/"), FakeFault::delay(300));
    ASSERT_TRUE(objConnection->execute("INSERT INTO tblAlbums (AlbumID, AlbumName, AlbumPhoto_Count, IsUserCreated, "
                                       "IsImported, Albummodified) VALUES ('', 'Mine', 4, 1, 0, 5)"));
    const qint64 album = objConnection->lastInsertId();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(objConnection->execute("INSERT INTO tblPhotos (lngAlbumID, strPhotoUrl, strCaption, dtPhotoAdded, "
                                           "strThumbnailUrl, strPhotoLink) VALUES (?, ?, '', '', '', '')",
            {album, server.url(QStringLiteral("/fbcdn/test/p%1.jpg").arg(i))}));
    }

    QTemporaryDir folder;
    testsupport::ModalDriver driver;
    driver.onModal([&](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), AlbumDownload::FolderTitle);
        // Typed into the name box as a user would. selectFile() with a whole
        // path moves the dialog to the folder's parent and names the folder in
        // the box only while the box has no focus, so under load the answer
        // could be the parent (and the photos land beside the test's folder).
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        dialog->setDirectory(folder.path());
        name->setText(folder.path());
        // Never answer with a folder the test does not own.
        if (dialog->selectedFiles() != QStringList {folder.path()}) {
            ADD_FAILURE() << "the picker would answer " << dialog->selectedFiles().join(", ").toStdString();
            dialog->reject();
            return;
        }
        QMetaObject::invokeMethod(dialog, "accept");
    });
    bool ended = false;
    QObject::connect(&ctl.albumDownload(), &AlbumDownload::finished, &ctl, [&] { ended = true; });
    ctl.lngViewType = 2;
    ctl.EnableDisable(false);
    ctl.DownloadAlbum(QString::number(album), QString());

    ASSERT_TRUE(QTest::qWaitFor([&] { return ctl.fraProgressBar->isVisible(); }, abtest::kLimitMs));
    EXPECT_EQ(ctl.lblPbrCaption->text(), "Downloading...");
    EXPECT_EQ(ctl.lblUpdateCaption->text(), "Progress");
    EXPECT_EQ(ctl.pbr1->MaxValue(), 3);
    EXPECT_TRUE(blnModalDialog) << "the loop holds the modal-dialog record";
    QTest::qWait(400);
    testsupport::shoot(host, QStringLiteral("album_download_progress.png"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, abtest::kLimitMs));
    EXPECT_FALSE(ctl.fraProgressBar->isVisible());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg"}));
    EXPECT_EQ(done.calls.last(), "Done!");
    EXPECT_FALSE(blnBusy) << "the control is given back";
    EXPECT_EQ(intModalDialogCount, 0);
    EXPECT_EQ(ctl.arrPhotos().size(), 4);
}

} // namespace
