// The album browser's web-page export, wired to the program's export: the
// actions handler's "Create Web Page", the control's export members, its
// progress frame and its import, against the fake Facebook service.
#include "album_browser/AlbumBrowserFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include "WebAlbumReadBack.h"
#include "album_browser/HeaderFooterMemory.h"
#include "album_browser/HeaderFooterParent.h"
#include "album_browser/WebAlbumExporter.h"
#include "album_viewer/WebAlbumExport.h"
#include "album_viewer/frmShareSlideshow.h"
#include "foundation/ModalDialog.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "platform/controls/ctDropMenu.h"
#include "platform/controls/ctFrame.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"

using abtest::kLimitMs;
using testsupport::FakeFault;

namespace {

// The request path that the broken-answer test attaches its faults to.
const QString Fql = QStringLiteral("/method/fql.query");

// Adds the message number to the recorded calls, ahead of the message itself, so that a test can
// check both which message came and in what order.
class ExportWindows : public abtest::RecordingWindows {
public:
    ExportWindows()
    {
        beforeMessage = [this](qint16 msgNo) { calls << QStringLiteral("msg:%1").arg(msgNo); };
        records.done = QStringLiteral("Done!");
    }
};

class ControlExportTest : public abtest::AlbumBrowserTest {
protected:
    void SetUp() override
    {
        AlbumBrowserTest::SetUp();
        ewindows.install();
        // The control knows only the WebAlbumExporter interface; this factory supplies the real
        // export for the control as its host.
        WebAlbumExporter::install([](WebAlbumExportHost &host) -> std::unique_ptr<WebAlbumExporter> {
            return std::make_unique<WebAlbumExport>(host);
        });
        // Records the path instead of starting a browser, and keeps the earlier handler for
        // TearDown.
        previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        // These are program globals that outlive a test, so each one starts from known values.
        blnProcessOn = false;
        blnAlbumLoadDone = true;
        blnRememberHeaderFooter = false;
        RememberedHeaderFooter = HeaderFooterSettings();
        intModalDialogCount = 0;
        blnModalDialog = false;
        QDir().mkpath(home.path() + QStringLiteral("/out"));
        pagePath = home.path() + QStringLiteral("/out/Trip page.html");
    }

    void TearDown() override
    {
        HeaderFooterDialog::install({});
        platform::Shell::setOpenHandler(previousOpen);
        AlbumBrowserTest::TearDown();
        WebAlbumExporter::install({});
    }

    // The control on the albums of all friends, and one album it shows
    // with at least `photos` photos.
    ctlFriendAlbum &shownAlbum(int photos, testsupport::FacebookAlbum &album)
    {
        ctlFriendAlbum &ctl = makeControl();
        // The cells exist only after the service has answered, and the search below depends on
        // them.
        EXPECT_TRUE(waitForAnswer());
        for (const auto &candidate : fb().albums()) {
            if (candidate.photoCount >= photos && ctl.hasCell(candidate.aid)) {
                album = candidate;
                break;
            }
        }
        // A function that returns a value cannot use ASSERT, so this only records the failure.
        // That is why each caller asserts the album id again before going on.
        EXPECT_FALSE(album.aid.isEmpty()) << "no shown album with " << photos << " photos";
        return ctl;
    }

    // The options dialog's Create with the page path.
    void answerOptions()
    {
        // Registers the answer and returns at once. It must be called before createWebPage,
        // because the options dialog blocks there until something closes it.
        driver.onModal(
            [this](QWidget *window) {
                auto *dialog = qobject_cast<frmShareSlideshow *>(window);
                ASSERT_NE(dialog, nullptr);
                dialog->txtPath->setText(pagePath);
                dialog->cmdSend_Click();
            },
            QStringLiteral("frmShareSlideshow"));
    }

    // Chooses "Create Web Page" for the album as the actions handler gets it
    // (no menu filler offers the item, so it is added here), and waits until
    // the export gave the interface back.
    void createWebPage(ctlFriendAlbum &ctl, const QString &aid)
    {
        // The handler works on these action fields, which stand for the album whose menu was
        // opened; they must be set before the menu is filled and clicked.
        ctl.strActionID = aid;
        ctl.strActionLink = QStringLiteral("https://www.facebook.com/album.php?aid=") + aid;
        ctl.blnTaggedMode = false;
        ctl.FillAlbumActionsMenu();
        ctl.ctActionsDropMenu->AddItem(QStringLiteral(" Create Web Page"));
        // The item just added is the last one, so the item count is its position, counting from
        // one.
        ctl.ctActionsDropMenu_ItemClick(ctl.ctActionsDropMenu->ItemCount());
        // The export may still be running when the click returns, so the wait is on the busy flag;
        // on a timeout the recorded calls show how far it got.
        EXPECT_TRUE(QTest::qWaitFor([] { return !blnBusy; }, kLimitMs))
            << ewindows.calls.join(',').toStdString();
    }

    // Must equal the sent query to the character, including the two spaces before LIMIT.
    QString photoQuery(const QString &aid) const
    {
        return QStringLiteral(
                   "SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE aid='")
            + aid + QStringLiteral("'  LIMIT 5000");
    }

    // A page that was not written reads as empty text, which readBack then reports as not ours.
    QString writtenPage() const { return platform::TextFile::read(pagePath).value_or(QString()); }

    ExportWindows ewindows;
    testsupport::ModalDriver driver;
    platform::Shell::OpenHandler previousOpen;
    QStringList opened;
    QString pagePath;
};

// Follows one export from header settings to the kept copy. Settings made on the control before
// the export must reach the page, and the copy must be registered as an imported album with the
// same photo count.
TEST_F(ControlExportTest, CreateWebPageExportsTheClickedAlbumAndKeepsACopy)
{
    testsupport::FacebookAlbum album;
    ctlFriendAlbum &ctl = shownAlbum(2, album);
    ASSERT_FALSE(album.aid.isEmpty());
    OptionCache.blnSaveAHTMLCopy = true;

    // The control's export members reach the export the handler then runs:
    // the header dialog's answer through HeaderFooter, then a Let.
    HeaderFooterSettings handed;
    // Stands in for the header dialog: it notes the settings it was opened with, changes the
    // footer, and hands the result back through the parent as the real dialog does.
    HeaderFooterDialog::install([&handed](HeaderFooterParent &parent, const HeaderFooterSettings &initial) {
        handed = initial;
        HeaderFooterSettings edited = initial;
        edited.StrFooterText = QStringLiteral("Made for the family");
        parent.applyHeaderFooter(edited);
    });
    ctl.strActionID.clear();
    ctl.HeaderFooter();
    EXPECT_EQ(handed.StrHeaderLine1, QStringLiteral("A Photo Collection")) << "no album chosen yet";
    // Set after the dialog's answer, so it replaces the first header line and leaves the edited
    // footer alone.
    ctl.StrHeaderLine1(QStringLiteral("Our <Trip>"));

    answerOptions();
    const int modalBefore = intModalDialogCount;
    createWebPage(ctl, album.aid);

    EXPECT_EQ(driver.handledCount(), 1) << "the options dialog";
    EXPECT_TRUE(fb().fqlQueries().contains(photoQuery(album.aid)));
    const QString page = writtenPage();
    const webalbumtest::ReadBack read = webalbumtest::readBack(page);
    ASSERT_TRUE(read.ours) << "the page is written";
    EXPECT_EQ(read.count, album.photoCount);
    // The title was given as plain text, so its angle brackets must show up as entities.
    EXPECT_TRUE(page.contains(QStringLiteral("Our &lt;Trip&gt;")));
    EXPECT_TRUE(page.contains(QStringLiteral("Made for the family")));
    EXPECT_EQ(opened, QStringList({pagePath}));
    EXPECT_EQ(ewindows.calls.count(QStringLiteral("Done!")), 1) << "the kept copy adds no notice of its own";

    // The kept copy is registered by the control's own import.
    const platform::RecordSet rs = objConnection->query(
        QStringLiteral(
            "SELECT lngAlbumID, AlbumPhoto_Count FROM tblAlbums WHERE IsImported <> 0 AND AlbumName = ?"),
        {QStringLiteral("Trip page")});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.integer(QStringLiteral("AlbumPhoto_Count")), album.photoCount);
    // The copy's file name is the new album's id, so the row and the file can only be checked
    // together.
    EXPECT_TRUE(QFile::exists(
        strDataPath + QStringLiteral("Data/%1.html").arg(rs.integer(QStringLiteral("lngAlbumID")))));

    // From here on: whatever the export disabled, showed or counted must be back as it was before
    // the click.
    EXPECT_FALSE(blnBusy);
    EXPECT_TRUE(ctl.btnRefresh.Enabled());
    EXPECT_EQ(ctl.lblUpdateCaption->text(), QStringLiteral("Progress"));
    EXPECT_FALSE(ctl.fraProgressBar->isVisible());
    EXPECT_EQ(intModalDialogCount, modalBefore);
}

// Cancelling keeps the work done so far: the page is still written, with fewer photos than the
// album has. Three photos or more are asked for so that some remain when the Cancel arrives.
TEST_F(ControlExportTest, ProgressCancelStopsThePassAndGivesTheModalCountBack)
{
    testsupport::FacebookAlbum album;
    ctlFriendAlbum &ctl = shownAlbum(3, album);
    ASSERT_FALSE(album.aid.isEmpty());

    // The frame's own Cancel, clicked as soon as the export shows the frame.
    struct CancelOnShow : QObject {
        ctlFriendAlbum *ctl = nullptr;
        bool clicked = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Show && !clicked) {
                clicked = true;
                // The click is put off to the next turn of the event loop, so that the frame has
                // finished being shown before it is photographed and clicked.
                QTimer::singleShot(0, ctl, [this] {
                    testsupport::shoot(ctl->window(), QStringLiteral("album_browser_export_progress.png"));
                    QWidget *button = ctl->btnProgressCancel.widget();
                    // The mouse handling may sit on an inner child, so the click goes there when
                    // it exists and to the outer widget otherwise.
                    QWidget *face = button->findChild<QWidget *>(QStringLiteral("ctButton1"));
                    testsupport::ModalDriver::click(face ? face : button);
                });
            }
            // False lets the event go on to the frame, which would otherwise not be handled as
            // shown.
            return false;
        }
    } cancel;
    cancel.ctl = &ctl;
    ctl.fraProgressBar->installEventFilter(&cancel);
    // The Cancel asks for confirmation; without a Yes the pass would run on to the end.
    ewindows.answer = IDYES; // "Are you sure?"

    answerOptions();
    const int modalBefore = intModalDialogCount;
    createWebPage(ctl, album.aid);
    // The filter is a local object, so it is detached as soon as the export is over.
    ctl.fraProgressBar->removeEventFilter(&cancel);

    ASSERT_TRUE(cancel.clicked);
    EXPECT_TRUE(ewindows.calls.contains(QStringLiteral("message:36:Are you sure?")));
    const webalbumtest::ReadBack read = webalbumtest::readBack(writtenPage());
    ASSERT_TRUE(read.ours) << "the photos done so far are written";
    EXPECT_LT(read.count, album.photoCount);
    EXPECT_FALSE(ctl.fraProgressBar->isVisible());
    // The progress frame holds a place in the modal count while it is up; both the hold and the
    // count must be given back.
    EXPECT_FALSE(ctl.progressHold().held());
    EXPECT_EQ(intModalDialogCount, modalBefore);
    EXPECT_FALSE(blnBusy);
    // A flag left set would cancel the next pass before it began.
    EXPECT_FALSE(ctl.blnCancelActivity) << "the pass took the Cancel";
}

// Two ways for the answer to fail: an error status whose body looks like valid photos, and a
// connection cut midway. Both must end in message 602 before any dialog or file appears.
TEST_F(ControlExportTest, ABrokenPhotoAnswerShows602AndGivesTheInterfaceBack)
{
    testsupport::FacebookAlbum album;
    ctlFriendAlbum &ctl = shownAlbum(1, album);
    ASSERT_FALSE(album.aid.isEmpty());
    const struct {
        const char *name;
        FakeFault fault;
    } cases[] = {
        {"5xx with a body", FakeFault::httpStatus(503, "<photo><src_big>x</src_big></photo>")},
        {"cut short", FakeFault::cutOff()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole call list is compared below, so calls from loading the album or from the
        // previous case must go first.
        ewindows.calls.clear();
        // Set only after the control has loaded its albums, so that the fault meets the export's
        // photo query.
        server.setFault("GET", Fql, c.fault);
        createWebPage(ctl, album.aid);
        server.clearFaults();
        // The order matters: the busy window has to close before the message opens.
        EXPECT_EQ(ewindows.calls,
            QStringList({QStringLiteral("busy:Busy"), QStringLiteral("closeBusy"), QStringLiteral("msg:602"),
                QStringLiteral("message:64:")}));
        EXPECT_EQ(driver.handledCount(), 0) << "no options dialog";
        EXPECT_FALSE(QFile::exists(pagePath));
        EXPECT_TRUE(ctl.btnRefresh.Enabled());
        EXPECT_TRUE(host->findChild<QWidget *>(QStringLiteral("btnExit"))->isEnabled());
    }
    EXPECT_EQ(intModalDialogCount, 0);
}

// With no factory the control has no exporter, so the click must send no photo query and still
// leave the buttons usable.
TEST_F(ControlExportTest, WithoutAnExportInstalledTheInterfaceComesBack)
{
    WebAlbumExporter::install({});
    testsupport::FacebookAlbum album;
    ctlFriendAlbum &ctl = shownAlbum(1, album);
    ASSERT_FALSE(album.aid.isEmpty());
    const qsizetype sent = fb().fqlQueries().size();
    createWebPage(ctl, album.aid);
    EXPECT_EQ(ctl.webAlbumExporter(), nullptr);
    EXPECT_EQ(fb().fqlQueries().size(), sent);
    EXPECT_TRUE(ctl.btnRefresh.Enabled());
}

// The exported page paints its cells in the album page's colours, written
// as a bgcolor attribute can hold them.
TEST_F(ControlExportTest, AVividExportPaintsItsCellsInThePalette)
{
    // At least two photos are needed, because two different palette colours are looked for and
    // each cell carries one.
    testsupport::FacebookAlbum album;
    ctlFriendAlbum &ctl = shownAlbum(2, album);
    ASSERT_FALSE(album.aid.isEmpty());
    // The export takes theme and chess board from the option cache, so both are set before the
    // click.
    OptionCache.sTheme = QStringLiteral("Vivid");
    OptionCache.blnChessBoard = false;
    answerOptions();
    createWebPage(ctl, album.aid);
    const QString page = writtenPage();
    ASSERT_TRUE(webalbumtest::readBack(page).ours);
    EXPECT_TRUE(page.contains(QStringLiteral("bgcolor=\"#F36E21\""))) << "the first Vivid colour";
    EXPECT_TRUE(page.contains(QStringLiteral("bgcolor=\"#0072BB\"")));
    EXPECT_FALSE(page.contains(QStringLiteral("bgcolor=\"rgb("))) << "the engine reads no rgb() there";
}

} // namespace
