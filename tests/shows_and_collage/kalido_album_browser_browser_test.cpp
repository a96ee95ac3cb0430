/*
 * Makes slideshows and games from within the album browser control and checks the show file, the
 * player start and the state the browser is left in. Albums come from the local database, from an
 * imported page on disk or from the Facebook service double. A show maker is installed for each
 * test and player starts are recorded instead of run, so a test finds the show file through the
 * path of the recorded start. Each road has to give the browser back, whether a show was made or
 * not.
 */
#include "album_browser/AlbumBrowserFixture.h"

#include <QDir>
#include <QMenu>
#include <QTimer>

#include "album_browser/KalidoShows.h"
#include "album_browser/WebAlbumMarkers.h"
#include "foundation/ShellHelpers.h"
#include "foundation/modMain.h"
#include "platform/controls/ctFrame.h"
#include "platform/ShowPlayer.h"
#include "platform/TextFile.h"
#include "platform/controls/ctDropMenu.h"
#include "shows_and_collage/KalidoPackage.h"
#include "shows_and_collage/KalidoShowsMaker.h"

namespace {

// The album browser with the program's show maker installed and the player
// starts recorded.
class KalidoAlbumBrowserTest : public abtest::AlbumBrowserTest {
protected:
    void SetUp() override
    {
        AlbumBrowserTest::SetUp();
        KalidoShows::install(&makeKalidoShows);
        // Returning true reports a started player. Only the arguments are kept, and the tests read
        // the player's path from them, so one start is expected to add one entry to the list.
        platform::ShowPlayer::setStarter([this](const QString &, const QStringList &arguments) {
            starts << arguments;
            return true;
        });
    }

    void TearDown() override
    {
        // The starter captures this fixture, so it is taken out before the fixture goes; a later
        // start would otherwise call into a dead object.
        platform::ShowPlayer::setStarter(nullptr);
        KalidoShows::install({});
        AlbumBrowserTest::TearDown();
    }

    QStringList starts;
};

// The message boxes by number.
using NumberedWindows = abtest::RecordingWindows;

// Stored albums (favourite photos and imported pages) made into slideshows.
class StoredShowTest : public KalidoAlbumBrowserTest {
protected:
    void SetUp() override
    {
        KalidoAlbumBrowserTest::SetUp();
        numbered.install();
    }

    // Writes only the album row. The count is just the stored number, and the photos have to be
    // added separately, in tblPhotos or as an imported page.
    qint32 addAlbum(bool imported, qint32 count)
    {
        objConnection->execute(
            "INSERT INTO tblAlbums (AlbumID, AlbumOwner, AlbumName, AlbumCreated, AlbumCover, Albummodified, "
            "object_id, AlbumPhoto_Count, AlbumLink, IsUserCreated, IsImported) VALUES ('', '1', 'Kept', 0, '', 5, "
            "'', ?, '', ?, ?)",
            {count, !imported, imported});
        // The row's own number becomes its AlbumID as well, so the same value serves as the
        // argument of DancePackageFromDatabase, as the key in tblPhotos and as the name of the
        // imported page.
        const qint32 id = qint32(objConnection->lastInsertId());
        objConnection->execute("UPDATE tblAlbums SET AlbumID = ? WHERE lngAlbumID = ?", {QString::number(id), id});
        return id;
    }

    void addStoredPhotos(qint32 album, const QStringList &urls)
    {
        for (const QString &url : urls) {
            objConnection->execute("INSERT INTO tblPhotos (lngAlbumID, strPhotoUrl, strCaption, dtPhotoAdded, "
                                   "strThumbnailUrl, strPhotoLink) VALUES (?, ?, 'c', '2013-01-02T03:04:05', 't', 'l')",
                {album, url});
        }
    }

    // The imported page of an album as the exporter writes it.
    void writeImportedPage(qint32 album, const QStringList &urls)
    {
        QString page = "<html><head><script>\r\nvar x;\r\n" + QString(WebAlbumStartMarker) + "\r\n";
        QString body;
        for (int i = 0; i < urls.size(); ++i) {
            page += "var myArray" + QString::number(i) + " = [\"" + QString(urls.at(i)).replace("/", "\\/")
                + "\", \"\", \"http:\\/\\/fb\\/p\"];\r\n";
            body += QStringLiteral("<img id=\"Photo%1\" alt=\"caption %1\" src=\"s%1\">").arg(i);
        }
        page += QString(WebAlbumEndMarker) + "\r\n</script></head><body>" + body + "</body></html>";
        QDir().mkpath(strDataPath + "Data");
        ASSERT_TRUE(platform::TextFile::write(strDataPath + QStringLiteral("Data/%1.html").arg(album), page));
    }

    // The show file beside the player last started.
    QString lastShow() const
    {
        // Needs at least one recorded start, since last() may not be called on an empty list;
        // callers assert that first.
        QFile show(QFileInfo(starts.last()).path() + "/gallery.xml");
        if (!show.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = show.readAll();
        // The text is UTF-16 behind a two-byte mark. A file of 10 bytes therefore gives (10 - 2) /
        // 2 = 4 characters.
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    }

    NumberedWindows numbered;
};

TEST_F(StoredShowTest, ABuiltSlideshowHoldsEveryPhotoOfTheStoredAlbum)
{
    ctlFriendAlbum &ctl = makeControl(false);
    // The second address carries an ampersand, which is why the check further down looks for the
    // XmlEncode form of each address.
    const QStringList urls {"http://photos.test/a/1.jpg", "http://photos.test/a/2.jpg?x=1&y=2",
        "http://photos.test/a/3.jpg"};
    const qint32 imported = addAlbum(true, 3);
    writeImportedPage(imported, urls);
    const qint32 favourite = addAlbum(false, 2);
    // The favourite album gets the first two addresses only, so a show built from the wrong source
    // would have the wrong count.
    addStoredPhotos(favourite, urls.mid(0, 2));

    const struct {
        qint32 album;
        int photos;
    } cases[] {{imported, 3}, {favourite, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.album);
        numbered.calls.clear();
        // The browser is disabled by hand before each run, so that the blnBusy check afterwards
        // tests whether this run gave it back.
        ctl.EnableDisable(false);
        ctl.DancePackageFromDatabase(QString::number(c.album));
        ASSERT_FALSE(starts.isEmpty());
        EXPECT_TRUE(starts.last().endsWith("/gallery.exe")) << starts.last().toStdString();
        const QString show = lastShow();
        // The count in the header and the number of photo entries are checked separately, because
        // one could be right while the other is not.
        EXPECT_TRUE(show.contains(QStringLiteral("photocount='%1'>").arg(c.photos))) << show.toStdString();
        EXPECT_EQ(show.count("<photo nos="), c.photos);
        for (int i = 0; i < c.photos; ++i)
            EXPECT_TRUE(show.contains("<url>" + XmlEncode(urls.at(i)) + "</url>")) << i;
        EXPECT_TRUE(numbered.calls.contains("closeBusy"));
        EXPECT_TRUE(numbered.numbers.isEmpty());
        EXPECT_FALSE(blnBusy) << "the browser is given back";
    }
    EXPECT_EQ(starts.size(), 2);
}

// No stored row, no stored photos, a page that is not ours: no show, 602, the browser back.
TEST_F(StoredShowTest, AnAlbumThatMakesNoShowSays602AndGivesTheBrowserBack)
{
    ctlFriendAlbum &ctl = makeControl(false);
    const qint32 empty = addAlbum(false, 0);
    // The row claims two photos, but the page written for it below has neither the start nor the
    // end marker, so the stored count alone must not lead to a show.
    const qint32 foreignPage = addAlbum(true, 2);
    QDir().mkpath(strDataPath + "Data");
    ASSERT_TRUE(platform::TextFile::write(
        strDataPath + QStringLiteral("Data/%1.html").arg(foreignPage), "<html><body>not an album</body></html>"));
    for (const QString &album : {QStringLiteral("999"), QString::number(empty), QString::number(foreignPage)}) {
        SCOPED_TRACE(album.toStdString());
        numbered.numbers.clear();
        ctl.EnableDisable(false);
        ctl.DancePackageFromDatabase(album);
        EXPECT_EQ(numbered.numbers, QList<qint16>({602}));
        EXPECT_FALSE(blnBusy);
        EXPECT_FALSE(ctl.fraProgressBar->isVisible());
    }
    EXPECT_TRUE(starts.isEmpty());
    // isEmpty() also holds for a folder that does not exist, so this passes whether or not the
    // parent folder was made.
    EXPECT_TRUE(QDir(GetSpecialFolderPath(CSIDL_DESKTOP) + "/Ravo Lumora").isEmpty());
}

TEST_F(KalidoAlbumBrowserTest, ViewKalidoBuildsTheShowOfTheShownAlbumAndStartsIt)
{
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForAnswer());
    testsupport::FacebookAlbum album;
    for (const auto &candidate : fb().albums()) {
        // A photo count above one is not enough: the album must also have a cell on the shown
        // page, because its name is read from that cell at the end.
        if (candidate.photoCount > 1 && ctl.hasCell(candidate.aid)) {
            album = candidate;
            break;
        }
    }
    ASSERT_FALSE(album.aid.isEmpty()) << "no shown album with photos";

    ctl.EnableDisable(false);
    ctl.ViewKalido(album.aid, QString(), QStringLiteral("Jigsaw"));
    // The photo list is fetched from the service, so the show is finished only when the browser is
    // no longer busy. Nothing after this may be checked earlier.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !blnBusy; }, abtest::kLimitMs));

    // Looks for the query among the others, as filling the page asks the service too.
    EXPECT_TRUE(fb().fqlQueries().contains(
        "SELECT pid, src_big, src, caption, object_id, created, link FROM photo WHERE aid='" + album.aid
        + "' order by rand()  LIMIT 5000"));
    EXPECT_EQ(ctl.arrPhotos().size(), album.photoCount);
    ASSERT_EQ(starts.size(), 1);
    const QString player = starts.first();
    EXPECT_TRUE(player.endsWith("Jigsaw.exe")) << player.toStdString();
    // The show names the album and its owner as the page's cell holds them.
    QFile show(QFileInfo(player).path() + "/Jigsaw.xml");
    ASSERT_TRUE(show.open(QIODevice::ReadOnly));
    const QByteArray bytes = show.readAll();
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.contains(XmlEncode(ctl.cellValues(album.aid).albumName))) << text.toStdString();
    EXPECT_FALSE(ctl.fraProgressBar->isVisible());
}

TEST_F(KalidoAlbumBrowserTest, LocalPhotosButtonOffersTheSixLocalItems)
{
    ctlFriendAlbum &ctl = makeControl(false);
    QStringList offered;
    // The timer is set before the click so that the menu can be closed from the event loop while
    // it is open.
    QTimer::singleShot(200, &ctl, [&] {
        auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        shown->close();
    });
    ctl.cmdLocalPhotos_Click();
    // Menu items are numbered from 1, so the loop runs up to and including ItemCount().
    for (int item = 1; item <= ctl.ctLocalDropMenu->ItemCount(); ++item)
        offered << ctl.ctLocalDropMenu->ItemText(item);
    EXPECT_EQ(offered, KalidoPackage::localMenuItems());
    EXPECT_EQ(offered.size(), 6);
}

} // namespace
