#include "album_browser/AlbumBrowserFixture.h"

#include <QDir>
#include <QMenu>
#include <QTimer>

#include "album_browser/KalidoShows.h"
#include "foundation/modMain.h"
#include "platform/controls/ctFrame.h"
#include "platform/ShowPlayer.h"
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
        KalidoShows::setMaker(&makeKalidoShows);
        platform::ShowPlayer::setStarter([this](const QString &, const QStringList &arguments) {
            starts << arguments;
            return true;
        });
    }

    void TearDown() override
    {
        platform::ShowPlayer::setStarter(nullptr);
        KalidoShows::setMaker({});
        AlbumBrowserTest::TearDown();
    }

    QStringList starts;
};

TEST_F(KalidoAlbumBrowserTest, ViewKalidoBuildsTheShowOfTheShownAlbumAndStartsIt)
{
    ctlFriendAlbum &ctl = makeControl();
    ASSERT_TRUE(waitForAnswer());
    testsupport::FacebookAlbum album;
    for (const auto &candidate : fb().albums()) {
        if (candidate.photoCount > 1 && ctl.hasCell(candidate.aid)) {
            album = candidate;
            break;
        }
    }
    ASSERT_FALSE(album.aid.isEmpty()) << "no shown album with photos";

    ctl.EnableDisable(false);
    ctl.ViewKalido(album.aid, QString(), QStringLiteral("Jigsaw"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !blnBusy; }, abtest::kLimitMs));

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
    QTimer::singleShot(200, &ctl, [&] {
        auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr);
        shown->close();
    });
    ctl.cmdLocalPhotos_Click();
    for (int item = 1; item <= ctl.ctLocalDropMenu->ItemCount(); ++item)
        offered << ctl.ctLocalDropMenu->ItemText(item);
    EXPECT_EQ(offered, KalidoPackage::localMenuItems());
    EXPECT_EQ(offered.size(), 6);
}

} // namespace
