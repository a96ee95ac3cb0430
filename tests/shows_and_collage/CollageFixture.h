/*
 * Prepares a complete collage run for the tests that include it, with Facebook, the outputs and
 * the dialogs replaced by fakes and recorders. A test changes the choices, starts a collage
 * through the maker and waits for its end; the options runner applies those choices where the
 * dialog would. What the run does to the outside is gathered in the calls list and the captured
 * pictures. Set-up goes from database to account to client to surface, and tear-down uninstalls
 * the shared hooks before the connection is deleted.
 */
#pragma once

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include "album_browser/PrintOrderWindow.h"
#include "album_browser/ShareDialog.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/TimeStamp.h"
#include "foundation/frmProgressBar.h"
#include "platform/Database.h"
#include "platform/SecretProtector.h"
#include "platform/Shell.h"
#include "shell/CollagePalettes.h"
#include "shell/ProgramRandom.h"
#include "shows_and_collage/CollageCallers.h"
#include "shows_and_collage/CollageGeometry.h"
#include "shows_and_collage/CollageTaggedPhotos.h"
#include "shows_and_collage/clsCollageMaker.h"
#include "shows_and_collage/frmLoadCollage.h"
#include "support/ProgramGlobals.h"
#include "support/RecordingWindows.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServicesTest.h"

namespace collagetest {

// The busy window, the notices and the message boxes, in order.
class RecordingWindows : public testsupport::RecordingWindows {
public:
    RecordingWindows() { records.done = QStringLiteral("Done!"); }
};

// What the options dialog would apply.
struct Choices {
    int number = 4; // 0 cancels
    QString caption = QStringLiteral("Summer");
    bool wallpaper = false;
    bool desktop = false;
    bool print = false;
    bool upload = false;
    bool multiColor = true;
    QString theme = QStringLiteral("Classic");
    // Colours keep red in the lowest byte and blue in the third, so 0x800000 is blue 128 with no
    // red or green.
    qint32 canvas = 0x800000; // navy
    qint32 border = 0x00FF00; // green
    qint32 photoBack = 0x404040;
    bool captureCaption = true;
};

constexpr qint32 CaptionStripColour = 0xFF00FF; // magenta
constexpr qint32 LogoColour = 0x00FFFF; // yellow
// All six themes get this one list in SetUp, so the expected photo colours do not depend on the
// theme chosen.
inline const QStringList ClassicColours = {QStringLiteral("&H00E2A11B&"), QStringLiteral("&H001793DE&"),
    QStringLiteral("&H00B871E6&"), QStringLiteral("&H0032B296&"), QStringLiteral("&H005E156E&"),
    QStringLiteral("&H00B95958&"), QStringLiteral("&H00344DD5&"), QStringLiteral("&H00884803&")};

inline QColor ole(qint32 value)
{
    // Takes the bytes from the low end: 0x00FFFF gives red 255, green 255 and blue 0, the yellow
    // of the logo.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline bool near(const QColor &seen, const QColor &wanted, int tolerance = 3)
{
    // Each channel is judged by itself: with the default, a difference of 3 in all three passes,
    // while 4 in one fails.
    return qAbs(seen.red() - wanted.red()) <= tolerance && qAbs(seen.green() - wanted.green()) <= tolerance
        && qAbs(seen.blue() - wanted.blue()) <= tolerance;
}

// A fresh data root and database, the fake Facebook on loopback with its
// small data set, the signed-in demo account, a collage maker on its own
// surface, and every window and output replaced by a recorder.
class CollageTest : public testsupport::FakeServicesTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        FakeServicesTest::SetUp();
        fb().useSmallDataSet();
        // Without a session bus the secret protector cannot use a desktop service; the reset after
        // it drops what an earlier test left in the protector.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        platform::SecretProtector::resetForTesting();
        // Must precede setConnection(), so that the connection opens on this test's database.
        testsupport::ProgramGlobals::useHome(home);
        strAppTitle = QStringLiteral("Ravo Lumora");
        setConnection();
        // Storing the account uses this pointer, so the set-up stops here when the connection
        // failed.
        ASSERT_NE(objConnection, nullptr);
        storeSignedInAccount();
        client = std::make_unique<clsFacebook>();

        windows.install();
        CollageCallers::install({[this](bool on) { calls << QStringLiteral("EnableDisable:%1").arg(on); },
            [this](bool on) { calls << QStringLiteral("EnableDisableControls:%1").arg(on); },
            [this](bool on) { calls << QStringLiteral("mainEnabled:%1").arg(on); }});
        // The hook hands out a plain pointer while the fixture keeps ownership, so it is cleared
        // in TearDown.
        clsCollageMaker::setClientSource([this] { return client.get(); });
        ShareDialog::install([this](const ShareRequest &request) {
            calls << QStringLiteral("share:") + request.GameFormat;
            shared = request;
        });
        PrintOrderWindow::install([this](const QString &files) { calls << QStringLiteral("order:") + files; });
        // Returning true reports the file as opened, so no viewer starts on the machine running
        // the tests.
        previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            calls << QStringLiteral("open:") + url.toLocalFile();
            return true;
        });
        // A fixed moment makes names and texts built from the time predictable.
        setTimeStampClock([] { return QDateTime(QDate(2013, 12, 16), QTime(10, 45, 12)); });
        CollagePalettes.strClassicColors = ClassicColours;
        CollagePalettes.strPastelColors = ClassicColours;
        CollagePalettes.strCoolColors = ClassicColours;
        CollagePalettes.strWarmColors = ClassicColours;
        CollagePalettes.strEarthColors = ClassicColours;
        CollagePalettes.strVividColors = ClassicColours;
        // A fixed seed makes the random choices the same on every run.
        ProgramRandom::seed(7);
        desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QDir().mkpath(desktop);

        surface = std::make_unique<frmLoadCollage>();
        maker = std::make_unique<clsCollageMaker>();
        // Maker and surface hold plain pointers to each other, so both must exist before they are
        // linked.
        maker->setSurface(surface.get());
        surface->setMaker(maker.get());
        CollageSurface::install(surface.get());
        HostCollage::install(surface.get());
        // Short steps keep a run quick, and the loader's limit below stops a photo that never
        // arrives from using up the test's own wait.
        surface->Timer2.setInterval(20);
        surface->ctCollageLoader.setTimeLimit(5000);
        surface->pbLogo = QImage(16, 16, QImage::Format_RGB32);
        surface->pbLogo.fill(ole(LogoColour));
        frmLoadCollage::Outputs outputs;
        outputs.setWallpaper = [this](const QString &path) {
            calls << QStringLiteral("wallpaper:") + path;
            return false;
        };
        outputs.printPreview = [this](const QString &path) { calls << QStringLiteral("preview:") + path; };
        // Keyed by file name without the folder; a second bitmap of the same name replaces the
        // first.
        outputs.bitmapWritten = [this](const QString &bitmap, const QImage &picture) {
            bitmaps.insert(QFileInfo(bitmap).fileName(), picture);
        };
        surface->setOutputs(outputs);
        surface->setFacebookSource([this] { return client.get(); });
        // Reads the choices when the collage asks for them, so a test may change them after SetUp.
        // The photo count on offer is noted first, even if the choices then cancel.
        maker->setOptionsRunner([this](clsCollageMaker &m, int photoCount, QWidget *) {
            offered << photoCount;
            apply(m);
        });
        // The start-up's values.
        maker->IsUploadFacebook(true);
        maker->TextColor(0xFFFFFF);
        maker->CanvasColor(0);
        maker->PhotoBackColor(0x404040);
        maker->BorderColor(0xC0C0C0);
    }

    void TearDown() override
    {
        // Dropped while the client and the surface still exist, so that no late answer reaches a
        // destroyed object.
        CollageTaggedPhotos::dropPendingRequest();
        frmProgressBar::Unload();
        CollageSurface::install(nullptr);
        HostCollage::install(nullptr);
        maker.reset();
        surface.reset();
        client.reset();
        // The installed lambdas capture this fixture and would outlive it if they were left in
        // place.
        CollageCallers::install({});
        clsCollageMaker::setClientSource({});
        ShareDialog::install({});
        PrintOrderWindow::install({});
        platform::Shell::setOpenHandler(previousOpen);
        setTimeStampClock({});
        ProgramRandom::setSource({});
        testsupport::RecordingWindows::uninstall();
        // Carries out the deletions queued with deleteLater() now, while the database connection
        // is still there for objects that use it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete objConnection;
        objConnection = nullptr;
        platform::SecretProtector::resetForTesting();
    }

    testsupport::FacebookService &fb() { return testsupport::facebook(server); }

    void storeSignedInAccount()
    {
        const auto account = testsupport::FacebookAccount::demo();
        // The row holds the protected form of the token, not the plain text.
        const QString stored
            = platform::SecretProtector::protect(testsupport::FacebookService::demoToken()).value();
        ASSERT_TRUE(objConnection->execute(
            QStringLiteral("INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, strAccessToken, "
                           "AccountType, IsFriend) VALUES (?, ?, ?, ?, 'user', 0)"),
            {account.id, account.name, account.name, stored}));
    }

    // Applies the choices as the dialog's OK does.
    void apply(clsCollageMaker &m)
    {
        // The count is set even when it is 0, which is how the maker learns of a cancel; the other
        // settings then keep their former values.
        m.setPhotoInCollageCount(choices.number);
        if (choices.number == 0)
            return;
        m.Caption(choices.caption);
        m.IsSetWallpaper(choices.wallpaper);
        m.IsSaveToDesktop(choices.desktop);
        m.IsPrintOnOrvanto(choices.print);
        m.IsUploadFacebook(choices.upload);
        m.setPhotoBackMultiColor(choices.multiColor);
        m.setPhotoMultiColorTheme(choices.multiColor ? choices.theme : QString());
        m.CanvasColor(choices.canvas);
        m.BorderColor(choices.border);
        m.PhotoBackColor(choices.photoBack);
        if (choices.captureCaption) {
            // Stands in for the rendered caption: a plain magenta strip that a test can find in
            // the finished picture by its colour.
            QImage strip(640, 54, QImage::Format_RGB32);
            strip.fill(ole(CaptionStripColour));
            surface->pbCollageText = strip;
        }
    }

    // An album of the small data set with at least `photos` photos.
    QString albumWith(int photos, int atMost = 1000)
    {
        for (const testsupport::FacebookAlbum &album : fb().albums()) {
            // Both limits are inclusive, and an album whose id has no underscore is passed over.
            // The result is empty when none fits.
            if (album.photoCount >= photos && album.photoCount <= atMost && album.aid.contains(QLatin1Char('_')))
                return album.aid;
        }
        return {};
    }

    // Picture files on the local disk, each of one colour.
    QStringList localPhotos(const QList<QSize> &sizes)
    {
        QStringList paths;
        const QString folder = home.path() + QStringLiteral("/photos/");
        QDir().mkpath(folder);
        for (int i = 0; i < sizes.size(); ++i) {
            QImage picture(sizes.at(i), QImage::Format_RGB32);
            picture.fill(Qt::white);
            // Names count from 1, and PNG is lossless, so the white stays exact.
            const QString path = folder + QStringLiteral("photo%1.png").arg(i + 1);
            picture.save(path);
            paths << path;
        }
        return paths;
    }

    // Waits until the collage has given the main window back.
    bool waitForEnd(int timeoutMs = 20000)
    {
        // The calls are not cleared between runs, so a second collage in one test needs the list
        // emptied first, or this returns at once.
        return QTest::qWaitFor([this] { return calls.contains(QStringLiteral("mainEnabled:1")); }, timeoutMs);
    }

    // The pixel of a picture at a point in twips.
    static QColor at(const QImage &picture, int xTwips, int yTwips, int dx = 0, int dy = 0)
    {
        // One pixel is 15 twips, so 300 twips become pixel 20; dx and dy then shift by whole
        // pixels, for instance to step off an edge.
        return picture.pixelColor(qRound(xTwips / 15.0) + dx, qRound(yTwips / 15.0) + dy);
    }

    RecordingWindows windows;
    std::unique_ptr<clsFacebook> client;
    std::unique_ptr<frmLoadCollage> surface;
    std::unique_ptr<clsCollageMaker> maker;
    Choices choices;
    QStringList calls;
    QList<int> offered;
    QHash<QString, QImage> bitmaps;
    // Empty until the share dialog is asked for, which tells no request from a request with empty
    // fields.
    std::optional<ShareRequest> shared;
    platform::Shell::OpenHandler previousOpen;
    QString desktop;
    QString previewed;
};

} // namespace collagetest
