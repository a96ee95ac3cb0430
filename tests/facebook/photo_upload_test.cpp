// The photo-upload dialog, driven as a user drives it, against the fake Facebook.
#include "FacebookFixture.h"

#include <QApplication>
#include <QBuffer>
#include <functional>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

#include "facebook/frmPhotoUpload.h"
#include "foundation/ModalDialog.h"
#include "foundation/ctlUMultilineTxtBox.h"
#include "foundation/ctlUnicodeCombo.h"
#include "foundation/ctlUnicodeTextBox.h"
#include "platform/Colors.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "platform/controls/ctMeter.h"
#include "support/Screenshots.h"

using fbtest::FacebookTest;
using testsupport::FacebookAccount;

namespace {

// Lets a test step in at the moment the done notice shows. The call is recorded before the hook
// runs, so "done" is in the list whatever the hook sets off.
class UploadWindows : public fbtest::RecordingWindows {
public:
    void showDoneNotice() override
    {
        RecordingWindows::showDoneNotice();
        // Most tests set no hook, and calling an empty std::function throws.
        if (onDone)
            onDone();
    }
    std::function<void()> onDone;
};

QByteArray png(const QColor &colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // There is no file name to take the format from, so it has to be given.
    image.save(&buffer, "PNG");
    return bytes;
}

// Fixture for the one shared dialog: it replaces the windows and the page opener with recorders,
// writes the photos to pick and shows the dialog modally. The dialog is reached through isLoaded()
// and instance(), so one left over from a test would leak into the next.
class PhotoUploadTest : public FacebookTest {
protected:
    void SetUp() override
    {
        FacebookTest::SetUp();
        uploadWindows.install();
        fb().useSmallDataSet();
        // The handler captures this fixture, so the one it replaces is kept and put back in
        // TearDown.
        previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toString();
            // The dialog is still up when it opens the page.
            if (frmPhotoUpload::isLoaded())
                statusAtEnd = frmPhotoUpload::instance().lblStatus->text();
            return true;
        });
        QDir(home.path()).mkpath("Pictures");
    }

    void TearDown() override
    {
        // The order matters: the handler goes first because it points into this fixture, then a
        // dialog still loaded, which holds a pointer to the client, and the base's own things
        // last.
        platform::Shell::setOpenHandler(previousOpen);
        if (frmPhotoUpload::isLoaded())
            delete &frmPhotoUpload::instance();
        FacebookTest::TearDown();
    }

    // Photos in one folder; the Open dialog's result for them.
    QString pick(int count)
    {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            const QString name = QString("photo %1.png").arg(i + 1);
            QFile file(home.path() + "/Pictures/" + name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            // The red part sets the photos apart: 0, 40 and 80 for three of them. It passes 255 at
            // the eighth photo, so count must stay at 7 or below.
            file.write(png(QColor(40 * i, 120, 200)));
            names << name;
        }
        // One photo comes as its full path. Several come as the folder followed by the bare names,
        // with a NUL between the parts and none at the end: pick(2) gives Pictures, photo 1.png,
        // photo 2.png.
        if (count == 1)
            return home.path() + "/Pictures/" + names.first();
        return home.path() + "/Pictures" + QChar(0) + names.join(QChar(0));
    }

    // Hands the dialog its client and files but does not show it; both must be in place before
    // showAndDo starts the loading.
    frmPhotoUpload &open(clsFacebook &client, const QString &files)
    {
        frmPhotoUpload &dialog = frmPhotoUpload::instance();
        dialog.oFacebook(&client);
        dialog.setFilesToUpload(files);
        return dialog;
    }

    // Shows the dialog modally as its opener does and runs `act` on it once
    // it is up; a dialog still open after the limit is closed.
    void showAndDo(frmPhotoUpload &dialog, std::function<void(frmPhotoUpload &)> act)
    {
        // Turns null when the dialog is deleted, so the limit timer below cannot touch a freed
        // one.
        QPointer<frmPhotoUpload> shown(&dialog);
        // The dialog lets events run while it loads: act once it is on the screen.
        auto *poll = new QTimer(&dialog);
        poll->callOnTimeout([poll, &dialog, act] {
            // Being visible is not enough: while another modal window, such as a message box, lies
            // on top, a click would not reach the dialog. The timer is the dialog's child and ends
            // with it, which keeps the captured reference valid.
            if (!dialog.isVisible() || QApplication::activeModalWidget() != &dialog)
                return;
            // Stopped before acting, since act may let events run and the timer would then start
            // it a second time.
            poll->stop();
            act(dialog);
        });
        poll->start(20);
        // Keeps a dialog that hangs from blocking the whole run. With guard as its context the
        // timer is dropped when the fixture is destroyed.
        QTimer::singleShot(15000, &guard, [shown] {
            if (shown)
                shown->close();
        });
        // Returns when the dialog has ended, so callers can let act fill their local variables by
        // reference and check them afterwards.
        ShowFormModal(dialog);
    }

    static void clickUpload(frmPhotoUpload &dialog)
    {
        // The button is a wrapper; the click has to go to the child widget inside it, found by
        // object name. A failed assertion here leaves just this helper, not the calling test.
        QWidget *inner = dialog.btnUploadtoFB.widget()->findChild<QWidget *>(QStringLiteral("ctButton1"));
        ASSERT_NE(inner, nullptr);
        QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Gives each entry as text=cargo, where the cargo is the target that photos are sent to: "me"
    // for the default entry, the album's object id for the others.
    static QStringList entries(const frmPhotoUpload &dialog)
    {
        QStringList list;
        for (int i = 0; i < dialog.uccboAlbum->ListCount(); ++i)
            list << dialog.uccboAlbum->ListText(i) + "=" + dialog.uccboAlbum->ListCargo(i);
        return list;
    }

    QString webHome() const { return platform::Settings::value("Facebook/WebBase") + "/"; }

    UploadWindows uploadWindows;
    platform::Shell::OpenHandler previousOpen;
    QStringList opened;
    // Copied while the page is being opened, because the label is gone once the dialog is.
    QString statusAtEnd;
    QObject guard;
};

TEST_F(PhotoUploadTest, PhotosOfTheOpenDialogsResult)
{
    EXPECT_EQ(frmPhotoUpload::photosOf("/home/u/one.jpg"), QStringList {"/home/u/one.jpg"});
    const QString nul(QChar(0));
    EXPECT_EQ(frmPhotoUpload::photosOf("/home/u" + nul + "a.jpg" + nul + "b c.png" + nul + "d.gif"),
        (QStringList {"/home/u/a.jpg", "/home/u/b c.png", "/home/u/d.gif"}));
    // A root folder must not give a doubled slash, and the NULs that end the list must not give
    // empty names.
    EXPECT_EQ(frmPhotoUpload::photosOf("/" + nul + "a.jpg" + nul + "b.jpg" + nul + nul),
        (QStringList {"/a.jpg", "/b.jpg"}));
    EXPECT_EQ(frmPhotoUpload::photosOf(""), QStringList());
}

enum class Target { DefaultEntry, ExistingAlbum, NewAlbum };

struct UploadCase {
    const char *name;
    int photos;
    Target target;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const UploadCase &c, std::ostream *out)
{
    *out << c.name;
}

class DialogUpload : public PhotoUploadTest, public ::testing::WithParamInterface<UploadCase> { };

TEST_P(DialogUpload, SendsEveryPhotoWithTheRemarksAndEndsWithDone)
{
    const UploadCase c = GetParam();
    clsFacebook &client = signedInClient();
    // Accents, Cyrillic, markup signs and a line break check that the text reaches the server
    // unchanged through every encoding on the way.
    const QString albumName = QString::fromUtf8("Été 2012 & co");
    const QString remarks = QString::fromUtf8("Fish & <chips>\nза городом");
    QString chosenAlbum;
    frmPhotoUpload &dialog = open(client, pick(c.photos));
    showAndDo(dialog, [&](frmPhotoUpload &shown) {
        shown.WBHeaderText->setText(remarks);
        if (c.target == Target::ExistingAlbum) {
            // Entry 0 is the default one, so 1 is the first real album. Its cargo is read here,
            // while the dialog still exists.
            shown.uccboAlbum->setListIndex(1);
            chosenAlbum = shown.uccboAlbum->ListCargo(1);
        } else if (c.target == Target::NewAlbum) {
            shown.rdoNew->click();
            shown.uctxtAlbum->setText(albumName);
        }
        clickUpload(shown);
    });

    // isLoaded() is asked first so that instance() is reached only when there is a dialog. One
    // that is loaded but hidden passes too.
    EXPECT_FALSE(frmPhotoUpload::isLoaded() && frmPhotoUpload::instance().isVisible());
    QString expectedTarget = "me";
    if (c.target == Target::NewAlbum) {
        const QList<testsupport::FacebookCreatedAlbum> created = fb().createdAlbums();
        ASSERT_EQ(created.size(), 1);
        EXPECT_EQ(created[0].name, albumName);
        expectedTarget = created[0].objectId;
    } else {
        EXPECT_TRUE(fb().createdAlbums().isEmpty());
        if (c.target == Target::ExistingAlbum)
            expectedTarget = chosenAlbum;
    }
    const QList<testsupport::FacebookUpload> uploads = fb().uploads();
    ASSERT_EQ(uploads.size(), c.photos);
    QStringList names;
    for (const testsupport::FacebookUpload &upload : uploads) {
        EXPECT_EQ(upload.target, expectedTarget);
        EXPECT_EQ(upload.status, 200);
        EXPECT_EQ(upload.message, remarks);
        EXPECT_EQ(upload.privacy, R"({"value":"ALL_FRIENDS"})");
        names << QString::fromUtf8(upload.fileName);
    }
    // The order of arrival is left open, so the names are sorted and the last must carry the
    // highest number. This works up to nine photos, as "photo 10.png" sorts before "photo 2.png".
    names.sort();
    EXPECT_EQ(names.last(), QString("photo %1.png").arg(c.photos));
    EXPECT_EQ(statusAtEnd, QString("Uploading photo %1.png").arg(c.photos));
    EXPECT_EQ(opened, QStringList {webHome()});
    // The list is exact: the busy window opens once and closes before the notice, and a message
    // box would show up as a further entry.
    EXPECT_EQ(uploadWindows.calls, (QStringList {"busy:Busy", "closeBusy", "done"}));
}

INSTANTIATE_TEST_SUITE_P(Uploads, DialogUpload,
    ::testing::Values(UploadCase {"OneToTheDefaultEntry", 1, Target::DefaultEntry},
        UploadCase {"ThreeToTheDefaultEntry", 3, Target::DefaultEntry},
        UploadCase {"ThreeToAnExistingAlbum", 3, Target::ExistingAlbum},
        UploadCase {"OneToANewAlbum", 1, Target::NewAlbum},
        UploadCase {"ThreeToANewAlbum", 3, Target::NewAlbum}),
    [](const ::testing::TestParamInfo<UploadCase> &info) { return std::string(info.param.name); });

TEST_F(PhotoUploadTest, AlbumListStartsWithTheDefaultEntry)
{
    clsFacebook &client = signedInClient();
    QStringList seen;
    frmPhotoUpload &dialog = open(client, pick(1));
    showAndDo(dialog, [&](frmPhotoUpload &shown) {
        seen = entries(shown);
        seen << QString::number(shown.uccboAlbum->ListIndex()) << shown.uctxtAlbum->Text();
        seen << QString::number(shown.rdoExisiting->isChecked());
        shown.close();
    });
    QStringList expected {" --Default (Ravo Lumora)--=me"};
    QStringList albums;
    for (const testsupport::FacebookAlbum &album : fb().albumsOf(FacebookAccount::demo().id)) {
        // Albums that take no uploads must be missing from the combo, though the fake account has
        // them in its list.
        if (album.canUpload)
            albums << album.name + "=" + album.objectId;
    }
    // The dialog is expected to list the albums by name after the default entry. The "0" and "1"
    // that follow are the chosen index and the checked state of rdoExisiting.
    albums.sort();
    expected << albums << "0"
             << "Enter a Album Name"
             << "1";
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(fb().uploads().isEmpty()) << "closing uploads nothing";
}

TEST_F(PhotoUploadTest, AnAlbumListThatFailsLeavesTheDefaultEntry)
{
    clsFacebook &client = signedInClient();
    fb().setFqlError(1);
    QStringList seen;
    frmPhotoUpload &dialog = open(client, pick(1));
    showAndDo(dialog, [&](frmPhotoUpload &shown) {
        seen = entries(shown);
        // A failed list must not block the dialog: the upload still runs and goes to "me".
        clickUpload(shown);
    });
    EXPECT_EQ(seen, QStringList {" --Default (Ravo Lumora)--=me"});
    ASSERT_EQ(fb().uploads().size(), 1);
    EXPECT_EQ(fb().uploads()[0].target, "me");
}

// A refusal or a server error that reads as an album list, a list cut short
// or garbage is no list.
TEST_F(PhotoUploadTest, AnAlbumListThatIsNotWholeLeavesTheDefaultEntry)
{
    clsFacebook &client = signedInClient();
    // A well-formed list with one album, so the 403 and 503 rounds fail if the dialog parses the
    // body without looking at the status.
    const QByteArray list = "<fql_query_response><album><name>Trip</name><object_id>42</object_id></album>"
                            "</fql_query_response>";
    for (const testsupport::FakeFault &fault :
        {testsupport::FakeFault::httpStatus(403, list), testsupport::FakeFault::httpStatus(503, list),
            testsupport::FakeFault::cutOff(), testsupport::FakeFault::garbage()}) {
        server.setFault({}, QStringLiteral("/method/fql.query"), fault);
        QStringList seen;
        frmPhotoUpload &dialog = open(client, pick(1));
        showAndDo(dialog, [&](frmPhotoUpload &shown) {
            seen = entries(shown);
            shown.close();
        });
        EXPECT_EQ(seen, QStringList {" --Default (Ravo Lumora)--=me"});
        // Cleared before the next round, so that each dialog meets one fault alone.
        server.clearFaults();
    }
}

TEST_F(PhotoUploadTest, ANewAlbumNeedsAName)
{
    clsFacebook &client = signedInClient();
    bool stillOpen = false;
    frmPhotoUpload &dialog = open(client, pick(1));
    showAndDo(dialog, [&](frmPhotoUpload &shown) {
        shown.rdoNew->click();
        clickUpload(shown); // the prompt is still showing
        // Blanks count as no name, so this click must bring the same message as the untouched
        // prompt did.
        shown.uctxtAlbum->setText("   ");
        clickUpload(shown);
        stillOpen = shown.isVisible();
        shown.close();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(
        uploadWindows.texts, (QStringList {"Please enter a Album Name.", "Please enter a Album Name."}));
    EXPECT_EQ(uploadWindows.calls.count("message:999:64"), 2);
    EXPECT_TRUE(fb().createdAlbums().isEmpty());
    EXPECT_TRUE(fb().uploads().isEmpty());
}

TEST_F(PhotoUploadTest, AnAlbumThatCannotBeMadeStopsTheUpload)
{
    clsFacebook &client = signedInClient();
    fb().refuseRights();
    bool stillOpen = false;
    frmPhotoUpload &dialog = open(client, pick(3));
    showAndDo(dialog, [&](frmPhotoUpload &shown) {
        shown.rdoNew->click();
        shown.uctxtAlbum->setText("Holidays");
        clickUpload(shown);
        stillOpen = shown.isVisible();
        shown.close();
    });
    EXPECT_TRUE(stillOpen);
    // The fake records the refused request as well, so one entry means that the dialog asked once
    // and did not try again.
    EXPECT_EQ(fb().createdAlbums().size(), 1);
    EXPECT_TRUE(fb().uploads().isEmpty()) << "nothing goes to the user's own photos instead";
    ASSERT_EQ(uploadWindows.texts.size(), 1);
    EXPECT_TRUE(uploadWindows.texts[0].startsWith("The Album could not be created on Facebook"));
    EXPECT_TRUE(uploadWindows.texts[0].contains("publish_stream"));
    EXPECT_FALSE(uploadWindows.calls.contains("done"));
}

TEST_F(PhotoUploadTest, PhotosThatDidNotArriveAreToldInsteadOfDone)
{
    clsFacebook &client = signedInClient();
    // The missing photo first: its answer comes before the others are even started.
    const QString nul(QChar(0));
    // section() drops the folder from pick(2), which leaves the list as Pictures, gone.png, photo
    // 1.png, photo 2.png. The first name is not written to disk, so reading it fails.
    const QString files = home.path() + "/Pictures" + nul + "gone.png" + nul + pick(2).section(nul, 1);
    frmPhotoUpload &dialog = open(client, files);
    showAndDo(dialog, [&](frmPhotoUpload &shown) { clickUpload(shown); });

    // One unreadable photo does not hold back the other two, but it does suppress the notice and
    // the opening of the page.
    EXPECT_EQ(fb().uploads().size(), 2);
    EXPECT_FALSE(uploadWindows.calls.contains("done"));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(uploadWindows.texts.size(), 1);
    EXPECT_EQ(uploadWindows.texts[0],
        "These Photos could not be uploaded to Facebook:\n\ngone.png: The file could not be read.");
    EXPECT_EQ(uploadWindows.calls.last(), "message:999:48");
}

// The dialog deleted while it lets events run: while the
// photos start, or as "Done!" shows before the dialog closes itself. Nothing
// runs on the freed dialog and none is left open.
TEST_F(PhotoUploadTest, ClosingWhileAWaitRunsLeavesNoDialog)
{
    clsFacebook &client = signedInClient();
    enum class When { WhilePhotosStart, AsDoneShows };
    for (const When when : {When::WhilePhotosStart, When::AsDoneShows}) {
        SCOPED_TRACE(int(when));
        // Both rounds share one recorder; without this a "done" from an earlier round would count
        // for the next.
        uploadWindows.calls.clear();
        const auto closeLater = [] {
            // A zero timer fires the next time events run, so the deletion lands inside one of the
            // dialog's own waits and not in the middle of the current call.
            QTimer::singleShot(0, [] {
                // Deleted outright, as its owner's unload does: a close
                // alone defers the deletion past the waits.
                if (frmPhotoUpload::isLoaded())
                    delete &frmPhotoUpload::instance();
            });
        };
        uploadWindows.onDone = when == When::AsDoneShows ? std::function<void()>(closeLater) : nullptr;
        frmPhotoUpload &dialog = open(client, pick(3));
        showAndDo(dialog, [&](frmPhotoUpload &shown) {
            if (when == When::WhilePhotosStart)
                closeLater();
            clickUpload(shown);
        });
        // Deletions put off with deleteLater() wait for an event loop; running them now makes the
        // check below see the final state.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(frmPhotoUpload::isLoaded());
        EXPECT_EQ(uploadWindows.calls.contains("done"), when == When::AsDoneShows);
    }
    uploadWindows.onDone = nullptr;
}

// Deleted while it loads (the loading lets events run before the dialog
// shows): the showing ends Rejected, the busy window goes, and nothing runs
// on the freed dialog.
TEST_F(PhotoUploadTest, DeletedWhileItLoadsEndsTheShowing)
{
    clsFacebook &client = signedInClient();
    frmPhotoUpload &dialog = open(client, pick(1));
    // Queued before the showing starts, so it fires at the first point where the loading lets
    // events run.
    QTimer::singleShot(0, [] {
        if (frmPhotoUpload::isLoaded())
            delete &frmPhotoUpload::instance();
    });
    EXPECT_EQ(ShowFormModal(dialog), QDialog::Rejected);
    EXPECT_FALSE(frmPhotoUpload::isLoaded());
    // last() must not be called on an empty list, hence the assertion before it.
    ASSERT_FALSE(uploadWindows.calls.isEmpty());
    EXPECT_EQ(uploadWindows.calls.last(), "closeBusy");
}

TEST_F(PhotoUploadTest, LooksAsDesigned)
{
    clsFacebook &client = signedInClient();
    QImage shot;
    bool meterHidden = false;
    frmPhotoUpload &dialog = open(client, pick(1));
    showAndDo(dialog, [&](frmPhotoUpload &shown) {
        shown.WBHeaderText->setText("A day at the lake");
        // Read while the dialog is up: once it is closed its children all report themselves as not
        // visible, and the check would pass for the wrong reason.
        meterHidden = !shown.pbrStatus->isVisible();
        shot = testsupport::shoot(&shown, QStringLiteral("frmPhotoUpload.png"));
        shown.close();
    });

    // The form's measures are in twips, so tw() turns them into pixels before they are compared
    // with the picture.
    EXPECT_EQ(
        shot.size(), QSize(platform::tw(frmPhotoUpload::kWidth), platform::tw(frmPhotoUpload::kHeight)));
    EXPECT_TRUE(meterHidden);
    // The title bar's blue at the top, the white controls band below it.
    const QColor bar = shot.pixelColor(platform::tw(3000), 2);
    // Comparing two channels asks for a bluish bar without tying the test to one exact shade,
    // whereas the band below must be pure white.
    EXPECT_GT(bar.blue(), bar.red());
    EXPECT_EQ(shot.pixelColor(platform::tw(100), platform::tw(1200)), QColor(Qt::white));
}

} // namespace
