/*
 * Checks how a show file becomes a ShowDocument and how PlayerWindow steps through its photos. The
 * parser tests hand UTF-16 bytes to parse() or lay files in a temporary folder for load(). The
 * window tests fill a ShowDocument by hand, then send key events or let the window run against a
 * local FakeServer. The localPhotos flag joins the two halves: parse() derives it from the file,
 * and it decides whether paths on the disk may be loaded. Until a photo is up, currentIndex() is
 * -1.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "player/PlayerWindow.h"
#include "player/ShowDocument.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"
#include "support/fake_services/FakeServer.h"

namespace {

// Puts the FF FE mark before the text's units as they lie in memory, which fits the mark on a
// little-endian machine. The size counts 16-bit units, so it is doubled to give bytes.
QByteArray utf16(const QString &text)
{
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// A Kalido show file as the packages write it.
const QString KalidoShowText = QStringLiteral(
    "<?xml version=\"1.0\" ?><Kalido><albumDesc>Summer &amp; Sun &#xA; Second line</albumDesc>"
    "<albumMusic>Default Music.mp3</albumMusic><albumBackground>400080</albumBackground>"
    "<creatorName>Ren\u00e9e &amp; &lt;Co&gt;</creatorName><creatorImage>http://graph.test/1/picture?type=large"
    "</creatorImage><album albumOwner='Ren\u00e9e' albumname='Trip' status='online' photocount='3'>"
    "<photo nos='1' name=''><url>https://photos.test/1.jpg?a=1&amp;b=2</url><caption>two&lt;br/&gt;lines</caption>"
    "</photo><photo nos='2' name=''><url>https://photos.test/2.jpg</url><caption/></photo>"
    "<photo nos='3' name=''><url>https://photos.test/3.jpg</url><caption>say &amp;quot;hi&amp;quot;</caption>"
    "</photo></album></Kalido>");

// "data.xml" of the gallery export, in its own bytes.
const QString GalleryText = QStringLiteral(
    "<?xml version=\"1.0\" ?><album albumname='Ann&nbsp;O&apos;Neil&apos;s&nbsp;Photos&nbsp;-&nbsp;Trip&nbsp;"
    "&amp;&nbsp;Fun' photocount='2'><photo nos='1' name='Tom&nbsp;&amp;&nbsp;Jerry&apos;s&nbsp;&nbsp;day'>"
    "http://cdn.example/p1.jpg?a=1&b=2</photo><photo nos='2' name='line1&lt;br/&gt;line2'>"
    "http://cdn.example/p2.jpg</photo></album>");

TEST(ShowDocumentTest, ReadsTheKalidoShowFile)
{
    const auto show = ShowDocument::parse(utf16(KalidoShowText));
    ASSERT_TRUE(show);
    EXPECT_EQ(show->title, "Summer & Sun \n Second line");
    EXPECT_EQ(show->creatorName, QString("Ren\u00e9e & <Co>"));
    EXPECT_EQ(show->music, "Default Music.mp3");
    EXPECT_EQ(show->background, "400080");
    ASSERT_EQ(show->photos.size(), 3);
    EXPECT_EQ(show->photos.at(0).url, "https://photos.test/1.jpg?a=1&b=2");
    // The file holds an escaped br tag. Decoding the XML yields the tag, and the parser then turns
    // it into a line break.
    EXPECT_EQ(show->photos.at(0).caption, "two\nlines");
    // An empty caption element still leaves its photo in the list, so the indexes keep matching
    // the album.
    EXPECT_EQ(show->photos.at(1).caption, "");
    // The quotes are escaped twice: the XML decodes to &quot;hi&quot;, and a second pass over the
    // caption gives the quote characters.
    EXPECT_EQ(show->photos.at(2).caption, "say \"hi\"");
}

TEST(ShowDocumentTest, ReadsTheGalleryExportInItsOwnBytes)
{
    // This text is not strict XML, as it uses &nbsp; without declaring it and has a bare & in the
    // first address. The parser has to accept both.
    const auto show = ShowDocument::parse(utf16(GalleryText));
    ASSERT_TRUE(show);
    EXPECT_EQ(show->title, "Ann O'Neil's Photos - Trip & Fun");
    ASSERT_EQ(show->photos.size(), 2);
    EXPECT_EQ(show->photos.at(0).url, "http://cdn.example/p1.jpg?a=1&b=2");
    // Each &nbsp; becomes an ordinary space, and two in a row stay two.
    EXPECT_EQ(show->photos.at(0).caption, "Tom & Jerry's  day");
    EXPECT_EQ(show->photos.at(1).caption, "line1\nline2");
    // A file that is cut off gives no show at all, not the photos read up to that point.
    EXPECT_FALSE(ShowDocument::parse("<album><photo>cut"));
    EXPECT_FALSE(ShowDocument::parse("\x01\x02 junk"));
}

TEST(ShowDocumentTest, FindsTheShowBesideThePlayerFile)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    testsupport::writeFile(folder + "/data.xml", utf16(GalleryText));
    // There is no Trip.xml in the folder, so the search falls back to data.xml.
    EXPECT_EQ(ShowDocument::showFileFor(folder + "/Trip.exe"), folder + "/data.xml");
    auto show = ShowDocument::load(folder + "/Trip.exe");
    ASSERT_TRUE(show);
    EXPECT_EQ(show->kindName(), "Dancing Slide Show");

    testsupport::writeFile(folder + "/Jigsaw.xml", utf16(KalidoShowText));
    // A show file with the player's own base name goes before data.xml, which is still in the
    // folder.
    EXPECT_EQ(ShowDocument::showFileFor(folder + "/Jigsaw.exe"), folder + "/Jigsaw.xml");
    show = ShowDocument::load(folder + "/Jigsaw.exe");
    ASSERT_TRUE(show);
    // Nothing in the show's text names the game, so the kind follows from the file name.
    EXPECT_EQ(show->kindName(), "Jigsaw Game");
}

TEST(ShowDocumentTest, LoadsWebAddressesAndLocalPathsOnlyInALocalShow)
{
    const struct {
        const char *url;
        // Expected answers for an online show and for a local one. A local show gains plain paths
        // only: file: addresses stay refused, and so does an http address without a host.
        bool online;
        bool local;
    } cases[] = {
        {"https://x.test/a.jpg", true, true},
        {"http://x.test/a.jpg", true, true},
        {"/home/u/a.jpg", false, true},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"ftp://x.test/a.jpg", false, false},
        {"http:///a.jpg", false, false},
        {"", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isLoadableAddress(c.url, false), c.online);
        EXPECT_EQ(isLoadableAddress(c.url, true), c.local);
    }
}

TEST(ShowDocumentTest, OnlyAnOfflineKalidoShowIsOfLocalPhotos)
{
    EXPECT_FALSE(ShowDocument::parse(utf16(KalidoShowText))->localPhotos);
    EXPECT_FALSE(ShowDocument::parse(utf16(GalleryText))->localPhotos);
    QString offline = KalidoShowText;
    // The photo addresses stay the same web addresses; the album's status alone makes the show a
    // local one.
    offline.replace("status='online'", "status='offline'");
    EXPECT_TRUE(ShowDocument::parse(utf16(offline))->localPhotos);
}

TEST(PlayerWindowTest, StepsThroughLoadablePhotosAndSkipsTheRest)
{
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(dir.path() + "/a.png"));
    ASSERT_TRUE(image.save(dir.path() + "/c.png"));
    ShowDocument show;
    show.kind = "memory";
    show.title = "Title";
    show.localPhotos = true;
    // Only entries 0 and 3 can be loaded. Entry 1 is a file: address, refused even in a local
    // show, and entry 2 is a permitted path with no file behind it.
    show.photos = {{dir.path() + "/a.png", "first"}, {"file:///etc/passwd", "never"},
        {dir.path() + "/missing.png", "missing"}, {dir.path() + "/c.png", "third"}};
    PlayerWindow window(show, dir.path());
    EXPECT_EQ(window.windowTitle(), "Ravo Lumora Player - Memory Game");
    EXPECT_EQ(window.currentIndex(), -1);

    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &right);
    EXPECT_EQ(window.currentIndex(), 0);
    // One key press goes from 0 past both unusable entries to 3, and the left key below goes back
    // over them to 0. The index is checked right after each event, so local photos must load
    // before the handler returns.
    QCoreApplication::sendEvent(&window, &right);
    EXPECT_EQ(window.currentIndex(), 3);
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &left);
    EXPECT_EQ(window.currentIndex(), 0);

    // Shown only now, because the Escape check looks at visibility and would pass on a window that
    // was never shown.
    window.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(PlayerWindowTest, AnOnlineShowNeverReadsLocalFiles)
{
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.path() + "/local.png"));
    ShowDocument show;
    // Both entries lead to an image that exists and decodes, and localPhotos keeps its default.
    // Only the rule for online shows can keep the index at -1.
    show.photos = {{dir.path() + "/local.png", "local"}, {"file://" + dir.path() + "/local.png", "file"}};
    PlayerWindow window(show, dir.path());
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &right);
    EXPECT_EQ(window.currentIndex(), -1) << "nothing of the disk is shown";
}

TEST(PlayerWindowTest, AHostAnswering404IsAskedABoundedNumberOfTimesPerPhoto)
{
    testsupport::FakeServer server;
    ASSERT_TRUE(server.isListening());
    ShowDocument show;
    for (const char *name : {"/missing/1.jpg", "/missing/2.jpg", "/missing/3.jpg"})
        show.photos << ShowPhoto {server.url(name), QString()};
    QTemporaryDir dir;
    PlayerWindow window(show, dir.path());
    // The short interval brings the window round to the same photos again and again, so the limit
    // is soon put to use.
    window.setInterval(5);
    // Waits until the full allowance of all three photos has been used. The count after the pause
    // then shows that the limit is reached and not passed.
    ASSERT_TRUE(server.waitForRequests(3 * PlayerWindow::MaxPhotoTries, 20000));
    // Long enough for a runaway retry loop to send thousands more.
    QTest::qWait(1000);
    for (const char *name : {"/missing/1.jpg", "/missing/2.jpg", "/missing/3.jpg"}) {
        SCOPED_TRACE(name);
        // Counted for each address, since a total could hide one photo using up the tries of
        // another.
        EXPECT_EQ(server.requestsTo(name).size(), PlayerWindow::MaxPhotoTries);
    }
}

// Half a JPEG still decodes, grey below the cut; the player passes over it
// as it does over any photo it cannot load.
TEST(PlayerWindowTest, PassesOverHalfAJpegAndShowsTheWholeOne)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(picture.save(&buffer, "JPG", 90));
    }
    // A precondition of the test: if the decoder refused the half by itself, the player's own
    // check for a cut file would not be tried.
    ASSERT_TRUE(QImage::fromData(jpeg.left(jpeg.size() / 2)).width() == 64) << "the decoder takes the half";

    testsupport::FakeServer server;
    ASSERT_TRUE(server.isListening());
    server.route("GET", "/photos/half.jpg", testsupport::FakeResponse::bytes(200, jpeg.left(jpeg.size() / 2), "image/jpeg"));
    server.route("GET", "/photos/whole.jpg", testsupport::FakeResponse::bytes(200, jpeg, "image/jpeg"));
    ShowDocument show;
    show.photos = {{server.url("/photos/half.jpg"), "half"}, {server.url("/photos/whole.jpg"), "whole"}};
    QTemporaryDir dir;
    PlayerWindow window(show, dir.path());

    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // This is the only key press. Once the half has arrived, the window has to move on to the
    // second photo by itself.
    QCoreApplication::sendEvent(&window, &right);
    // What the window shows is told in its description once a photo is up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.accessibleDescription().startsWith("photo"); }, 20000));
    // The description counts from 1 and currentIndex() from 0, so "photo 2 of 2" and index 1 mean
    // the same photo.
    EXPECT_TRUE(window.accessibleDescription().startsWith("photo 2 of 2")) << window.accessibleDescription().toStdString();
    EXPECT_EQ(window.currentIndex(), 1);
    // The cut photo is not asked for again while the window moves on to the whole one.
    EXPECT_EQ(server.requestsTo("/photos/half.jpg").size(), 1);
}

} // namespace

// The player's windows carry the program's icon, as the set-up installs it
// for the desktop.
TEST(PlayerWindowTest, CarriesTheProgramsInstalledIcon)
{
    // Made before the data folder is looked up, so that the icon is written to and found in this
    // test's home.
    testsupport::TestHome home(false);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + "/icons/hicolor/64x64/apps";
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(QColor(255, 128, 0));
    ASSERT_TRUE(icon.save(folder + "/ravo-lumora.png"));

    PlayerWindow window(ShowDocument(), home.path());
    const QImage shown = window.windowIcon().pixmap(64, 64).toImage();
    ASSERT_FALSE(shown.isNull());
    // The file is one plain colour, so a match in the middle shows that the window took this image
    // and no other icon.
    EXPECT_EQ(shown.pixelColor(32, 32), QColor(255, 128, 0));
}
