#include <gtest/gtest.h>

#include "album_browser/ctlFriendAlbum.h"

namespace {

TEST(AlbumBrowserLayout, StretchesTheBandsAndThePageToTheControl)
{
    const ctlFriendAlbum::Arrangement a = ctlFriendAlbum::arrange(20000, 9000, 1200);
    EXPECT_EQ(a.topBand, QRect(0, 0, 20000, 1020));
    EXPECT_EQ(a.secondBand, QRect(0, 1020, 20000, 930));
    EXPECT_EQ(a.page, QRect(0, 1950, 20000, 7050));
    EXPECT_EQ(a.fraNone, a.page);
    // The banner and the like-us button sit centred together, 260 to the right.
    EXPECT_EQ(a.bannerLeft, (20000 - 6780 - 2010) / 2 + 260);
    EXPECT_EQ(a.likeUsLeft, a.bannerLeft + 6780);
    // Count label, line and "More" read right to left, 165 apart.
    EXPECT_EQ(a.moreLeft, 19400);
    EXPECT_EQ(a.countLineX, 19235);
    EXPECT_EQ(a.countLabelLeft, 19235 - 165 - 1200);
    EXPECT_EQ(a.setThemeLeft, 20000 - 1305);
    EXPECT_EQ(a.imgThemeLeft, 20000 - 1305 - 735 - 165);
    EXPECT_EQ(a.progressFrame, QRect((20000 - 6210) / 2, (9000 - 1710) / 2, 6210, 1710));
    EXPECT_EQ(a.dropboxPanel, QRect((20000 - 6210) / 2, (9000 - 1620) / 2, 6210, 1620));
}

} // namespace
