// The listing's rules on their own: no control, no page, no web engine.
#include <gtest/gtest.h>

#include "album_browser/AlbumAnswers.h"
#include "album_browser/AlbumListing.h"

namespace {

// One row drives both halves of an owner change: what is asked for and reset at the start, and
// what stays enabled afterwards. The fields above the blank of the count are inputs, the rest are
// expected results.
struct OwnerCase {
    const char *name;
    const char *filter;    // strOwnerFilter as the caller set it
    const char *lastCount; // strLastAlbumCount before the change
    const char *asked;     // the owner the client is asked for
    qint32 viewType;
    qint32 ownerListIndex; // 7: left as it was
    bool updateEnabled;
    int more; // -1 left as it is, 0 disabled, 1 enabled
};

class OwnerChange : public ::testing::TestWithParam<OwnerCase> { };

TEST_P(OwnerChange, AsksForTheOwnerAndSaysWhatStaysEnabled)
{
    const OwnerCase &c = GetParam();
    AlbumListing listing;
    // The table expects 0, 1 or an untouched 7 here, so 7 cannot be mistaken for a value the
    // change wrote. The page key and view type 1 are likewise set so that the resets below are
    // visible.
    listing.lngOwnerListIndex = 7;
    listing.strPageKey = QStringLiteral("1300000000");
    listing.lngViewType = 1;
    listing.strLastAlbumCount = QString::fromLatin1(c.lastCount);
    const QString filter = QString::fromLatin1(c.filter);

    // Both arguments are the same text in this test, so it does not tell which one becomes
    // strCurrentOwner.
    EXPECT_EQ(listing.beginOwnerChange(filter, filter), QString::fromLatin1(c.asked));
    EXPECT_EQ(listing.strCurrentOwner, filter);
    EXPECT_TRUE(listing.strPageKey.isEmpty()) << "a new owner starts at the first page";
    EXPECT_EQ(listing.lngViewType, c.viewType);
    EXPECT_EQ(listing.lngOwnerListIndex, c.ownerListIndex);
    // The next page of an online listing asks for the same owner.
    EXPECT_EQ(listing.ownerToRequest(filter), QString::fromLatin1(c.asked));

    // No answer is drawn in between, so the decision rests on the count set above. For owner
    // 100001, a count of 0 turns both off, 50 leaves the more state alone and 51 turns it on.
    const AlbumListing::AfterOwnerChange after = listing.afterOwnerChange(filter);
    EXPECT_EQ(after.updateEnabled, c.updateEnabled);
    // An unset optional means "leave it as it is" and differs from one holding false, which
    // disables. Comparing only the truth value would mix up the two.
    if (c.more < 0)
        EXPECT_FALSE(after.moreEnabled.has_value());
    else
        EXPECT_EQ(after.moreEnabled, std::optional<bool>(c.more == 1));
}

// The count decides only for a single owner in these rows: Friends with 51 and Pages with 0 both
// leave the more state alone. The comma in the last filter goes with view type 5, where the other
// rows get 0.
INSTANTIATE_TEST_SUITE_P(Owners, OwnerChange,
    ::testing::Values(OwnerCase { "Everyone", "", "0", "Friends", 0, 0, true, -1 },
        OwnerCase { "AllFriends", "Friends", "51", "Friends", 0, 0, true, -1 },
        OwnerCase { "AllPages", "Pages", "0", "Pages", 0, 1, true, -1 },
        OwnerCase { "OwnerWithoutAlbums", "100001", "0", "100001", 0, 7, false, 0 },
        OwnerCase { "OwnerWithAFullPage", "100001", "51", "100001", 0, 7, true, 1 },
        OwnerCase { "OwnerWithFifty", "100001", "50", "100001", 0, 7, true, -1 },
        OwnerCase { "OwnerList", "100001,100002", "12", "100001,100002", 5, 7, true, -1 }),
    [](const auto &info) { return std::string(info.param.name); });

// No owner is set first, so the opening expectation also relies on the state a new listing starts
// with. Each later line changes one condition, and each change alone is enough to give up the
// listing.
TEST(AlbumListing, TheOwnerListedOnlineIsKeptUnlessTheGridStandsInItsPlace)
{
    AlbumListing listing;
    EXPECT_TRUE(listing.keepsListing(QStringLiteral("Friends"), false));
    EXPECT_FALSE(listing.keepsListing(QStringLiteral("Friends"), true));
    EXPECT_FALSE(listing.keepsListing(QStringLiteral("Pages"), false));
    listing.lngViewType = 1;
    EXPECT_FALSE(listing.keepsListing(QStringLiteral("Friends"), false)) << "a stored view is left";
}

TEST(AlbumListing, AWholeAnswerSetsTheCountAndOnlyAFullOneOffersMore)
{
    struct Case {
        QString answer;
        bool parsed;
        qsizetype albums;
        bool more;
    };
    // The limit lies between 50 and 51: 51 albums mean there is more to fetch, 50 do not. The last
    // row cuts 30 characters off the end, which leaves the closing tags incomplete and the XML
    // unreadable.
    const Case cases[] = {
        { abtest::ownerAnswer(QStringLiteral("100001"), 1, 51), true, 51, true },
        { abtest::ownerAnswer(QStringLiteral("100001"), 1, 50), true, 50, false },
        { abtest::answerXml(QString()), true, 0, false },
        // An error page of Facebook's is a whole answer that lists nothing.
        { abtest::errorXml(18), true, 0, false },
        { QString(), false, 0, false },
        { QStringLiteral("<html><body>502 Bad Gateway"), false, 0, false },
        { abtest::ownerAnswer(QStringLiteral("100001"), 1, 3).chopped(30), false, 0, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.left(120).toStdString());
        AlbumListing listing;
        // Starting from the state of a full page shows that a shorter answer really overwrites
        // both values: with 50 albums the count must become "50" and the flag must drop to false.
        listing.strLastAlbumCount = QStringLiteral("51");
        listing.blnMoreAvailable = true;
        const AlbumPage::AlbumAnswer answer = AlbumPage::parseAlbumAnswer(c.answer);
        ASSERT_EQ(answer.parsed, c.parsed);
        if (!answer.parsed)
            continue; // the control draws nothing and keeps the paging as it was
        EXPECT_EQ(answer.albums.size(), c.albums);
        listing.albumAnswerDrawn(answer.albums.size());
        EXPECT_EQ(listing.strLastAlbumCount, QString::number(c.albums));
        EXPECT_EQ(listing.blnMoreAvailable, c.more);
        // The static check takes the count as text, and it has to agree with the flag that
        // albumAnswerDrawn stored.
        EXPECT_EQ(AlbumListing::fullPage(listing.strLastAlbumCount), c.more);
    }
}

TEST(AlbumListing, TheSearchKeepsAlbumsWhoseNameAndDescriptionBothHoldTheText)
{
    // The first album matches in name and description whatever the case, the second has the text
    // only in its name and the third only in its description. Only 1_1 may pass, so a match in
    // either field alone is not enough.
    const QString answer = abtest::answerXml(
        abtest::albumXml(QStringLiteral("1_1"), QStringLiteral("1"), QStringLiteral("Beach day"),
            QStringLiteral("3"), {}, {}, QStringLiteral("At the BEACH"))
        + abtest::albumXml(QStringLiteral("1_2"), QStringLiteral("1"), QStringLiteral("Beach"),
            QStringLiteral("3"))
        + abtest::albumXml(QStringLiteral("1_3"), QStringLiteral("1"), QStringLiteral("Snow"),
            QStringLiteral("3"), {}, {}, QStringLiteral("beach far away")));
    // The result is again XML text rather than a list of albums, which is why it goes back through
    // parseAlbumAnswer before it is checked.
    const std::optional<QString> kept = AlbumListing::filterSearchAnswer(answer, QStringLiteral("beach"));
    ASSERT_TRUE(kept.has_value());
    const AlbumPage::AlbumAnswer read = AlbumPage::parseAlbumAnswer(*kept);
    ASSERT_TRUE(read.parsed);
    ASSERT_EQ(read.albums.size(), 1);
    EXPECT_EQ(read.albums.constFirst().aid, QStringLiteral("1_1"));

    // Unreadable input gives no value at all, whereas the readable error page below gives one. A
    // caller can therefore tell a broken answer from a search that found nothing.
    for (const QString &broken : { QString(), QStringLiteral("<html>502</html>"), answer.chopped(40) })
        EXPECT_FALSE(AlbumListing::filterSearchAnswer(broken, QStringLiteral("beach")).has_value())
            << broken.left(60).toStdString();
    EXPECT_TRUE(AlbumListing::filterSearchAnswer(abtest::errorXml(4), QStringLiteral("beach")).has_value());

    // Unlike albumAnswerDrawn, this call takes no count, so more is offered after a search however
    // many albums were kept.
    AlbumListing listing;
    listing.searchAnswerDrawn();
    EXPECT_TRUE(listing.blnMoreAvailable);
}

TEST(AlbumListing, MoreContinuesTheViewShown)
{
    const std::pair<qint32, AlbumListing::NextPage> cases[] = {
        { 0, AlbumListing::NextPage::Online },
        { 1, AlbumListing::NextPage::Stored },
        { 2, AlbumListing::NextPage::Stored },
        { 3, AlbumListing::NextPage::Nothing },
        { 4, AlbumListing::NextPage::Stored },
        { 5, AlbumListing::NextPage::OwnerList },
    };
    AlbumListing listing;
    // The same listing is reused and only the view type changes, so both answers follow from that
    // field. View 3 has no next page, yet its offset still follows the cells; view 5 is the one
    // exception here.
    for (const auto &[view, next] : cases) {
        listing.lngViewType = view;
        EXPECT_EQ(listing.nextPage(), next) << view;
        EXPECT_EQ(listing.offsetFollowsCells(), view != 5) << view;
    }
    listing.strPageKey = QStringLiteral("k1");
    listing.pageDrawn(QString());
    EXPECT_EQ(listing.strPageKey, QStringLiteral("k1")) << "a page without a key keeps the last";
    listing.pageDrawn(QStringLiteral("k2"));
    EXPECT_EQ(listing.strPageKey, QStringLiteral("k2"));
}

TEST(AlbumListing, StoredViewsAndSortingStartAtTheFirstPage)
{
    // A new listing for each view keeps the owner and page key of one round out of the next.
    for (const qint32 view : { 1, 2, 4 }) {
        AlbumListing listing;
        listing.strCurrentOwner = QStringLiteral("100001");
        listing.strPageKey = QStringLiteral("k");
        QString filter = QStringLiteral("100001");
        // The filter is passed by reference and comes back as "All" for all three views. The
        // current owner follows it for views 1 and 4, while view 2 keeps 100001.
        listing.openStoredView(view, filter);
        EXPECT_EQ(listing.lngViewType, view);
        EXPECT_EQ(filter, QStringLiteral("All"));
        EXPECT_TRUE(listing.strPageKey.isEmpty());
        EXPECT_EQ(listing.strCurrentOwner, view == 2 ? QStringLiteral("100001") : QStringLiteral("All"));
    }

    AlbumListing listing;
    listing.strPageKey = QStringLiteral("k");
    // The return value tells whether the listing has to start over. With false the page key
    // survives; with true the key is cleared and the owner is taken from the second argument.
    EXPECT_FALSE(listing.chooseSortOrder(3, QStringLiteral("Pages")));
    EXPECT_EQ(listing.byteSortOrder, 2);
    EXPECT_EQ(listing.strPageKey, QStringLiteral("k"));
    EXPECT_TRUE(listing.chooseSortOrder(1, QStringLiteral("Pages")));
    EXPECT_EQ(listing.byteSortOrder, 1);
    EXPECT_EQ(listing.strCurrentOwner, QStringLiteral("Pages"));
    EXPECT_TRUE(listing.strPageKey.isEmpty());

    // The position in this array is the index passed to accessMode, for example 1 gives NOT30 and
    // 4 gives TODAY. The loop limit has to stay equal to the array's length.
    const char *modes[] = { "", "NOT30", "ACCESS30", "ACCESS7", "TODAY", "" };
    for (int index = 0; index < 6; ++index)
        EXPECT_EQ(AlbumListing::accessMode(index), QString::fromLatin1(modes[index])) << index;
}

} // namespace
