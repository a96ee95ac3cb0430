/*
 * Checks the rules behind the viewer's pages without opening a window: texts and numbers go into
 * ViewerPage functions and the results are compared literally, down to single blanks. The
 * functions form a chain, in which photo XML becomes rows, rows become grid cells, and a click on
 * a cell stores a short command in the Hidden1 field that parseCommand takes apart again. A change
 * to the text on one side of that chain therefore needs the same change on the other. The test for
 * neighbouring albums is the one that needs a database, which its fixture opens through the
 * program's globals.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "album_viewer/ViewerPage.h"
#include "foundation/AppState.h"
#include "platform/Database.h"
#include "support/ProgramGlobals.h"
#include "support/TestHome.h"

namespace {

// Each inner list follows the order pid, big address, small address, caption, object id, created,
// link. A list that is too short gives empty elements, and values are inserted unescaped, so they
// must be valid XML text.
QString photoXml(const QList<QStringList> &photos)
{
    QString xml
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><fql_query_response list=\"true\">");
    for (const QStringList &p : photos) {
        xml += QStringLiteral("<photo><pid>%1</pid><src_big>%2</src_big><src>%3</src><caption>%4</caption>"
                              "<object_id>%5</object_id><created>%6</created><link>%7</link></photo>")
                   .arg(p.value(0), p.value(1), p.value(2), p.value(3), p.value(4), p.value(5), p.value(6));
    }
    return xml + QStringLiteral("</fql_query_response>");
}

// Line breaks are written as character references because an XML parser turns a raw CR LF into a
// single LF, and the reader would never see the CR.
const QString ThreePhotos = photoXml({
    {"10_1", "http://x/big1.jpg", "http://x/s1.jpg", "one", "o1", "100", "http://fb/p1"},
    {"10_2", "http://x/big2.jpg", "http://x/s2.jpg", "two&#13;&#10;lines", "o2", "200", "http://fb/p2"},
    {"10_3", "http://x/big3.jpg", "http://x/s3.jpg", "a&#13;b&#10;c", "o3", "300", "http://fb/p3"},
});

TEST(PhotoXML, ReadsEveryColumnAndFindsTheCurrentPhoto)
{
    struct Case {
        QString pid;
        qint32 current;
    };
    for (const Case &c : {Case {"10_3", 2}, Case {"unknown", 0}, Case {"", 0}}) {
        // Starts at a value that is no valid index, so a reader that left it unset would be
        // noticed. An unknown or empty pid must give 0, the first photo.
        qint32 current = -7;
        const QList<PhotoRow> rows = ViewerPage::readPhotoXml(ThreePhotos, c.pid, current);
        EXPECT_EQ(current, c.current) << c.pid.toStdString();
        ASSERT_EQ(rows.size(), 3);
    }
    qint32 current = 0;
    const QList<PhotoRow> rows = ViewerPage::readPhotoXml(ThreePhotos, QString(), current);
    // The row's order differs from the XML: big address, caption, object id, created, small
    // address, selection mark, link. The mark starts as "0" and the pid is not kept.
    EXPECT_EQ(rows[0],
        (PhotoRow {"http://x/big1.jpg", "one", "o1", "100", "http://x/s1.jpg", "0", "http://fb/p1"}));
    EXPECT_EQ(rows[1][1], "two<br/>lines") << "CR LF is one break";
    EXPECT_EQ(rows[2][1], "a<br/>b<br/>c") << "a lone CR and a lone LF are one break each";
    // Text that can't be parsed gives no rows, so callers have to cope with an empty list.
    EXPECT_TRUE(ViewerPage::readPhotoXml("not xml", {}, current).isEmpty());
}

TEST(BuildAlbumTitle, OwnerNameFromTheOpenerTheLookupOrNone)
{
    const QString details = "<fql_query_response><album><owner>42</owner><name>Summer &amp; Sea</name>"
                            "<created>1300000000</created></album></fql_query_response>";
    // Stands in for the stored names and knows just owner 42, so a result with "Stored Name"
    // proves that the owner id from the XML was passed on.
    auto lookup = [](const QString &id) { return id == "42" ? QString("Stored Name") : QString(); };

    // A name given by the opener wins over the lookup, and the entity in the album's name comes
    // out as a plain ampersand.
    ViewerPage::AlbumTitle given = ViewerPage::buildAlbumTitle(details, "Renée", lookup);
    EXPECT_EQ(given.ownerId, "42");
    EXPECT_EQ(given.titleOnly, "Renée's Photos - Summer & Sea");
    EXPECT_EQ(given.albumTitle, "Renée's Photos - Summer & Sea");

    EXPECT_EQ(
        ViewerPage::buildAlbumTitle(details, "", lookup).albumTitle, "Stored Name's Photos - Summer & Sea");

    // With no name from either source the two titles part ways: albumTitle drops the possessive,
    // titleOnly keeps it with nothing in front.
    const ViewerPage::AlbumTitle nameless
        = ViewerPage::buildAlbumTitle(details, "", [](const QString &) { return QString(); });
    EXPECT_EQ(nameless.albumTitle, "Photos - Summer & Sea");
    EXPECT_EQ(nameless.titleOnly, "'s Photos - Summer & Sea");

    // An album without an owner element is reported through hasOwner.
    EXPECT_FALSE(ViewerPage::buildAlbumTitle("<album><name>x</name></album>", "A", lookup).hasOwner);

    // The grid's label shows just the total. The single photo's label turns the index, which
    // counts from zero, into a position, so 4 becomes 5.
    EXPECT_EQ(ViewerPage::titleLabel(true, 4, 150), "Photos - (150)");
    EXPECT_EQ(ViewerPage::titleLabel(false, 4, 150), "Photos - 5 / 150");
}

TEST(SetToolTips, NameTheOwnerOnTheAlbumButtons)
{
    const auto tips = ViewerPage::toolTips("Ann");
    const QList<std::pair<QString, QString>> expected {{"btnClose", "Close"}, {"btnRefresh", "Refresh"},
        {"btnAlbum", "View as Thumbnails"}, {"btnUpdate", "Update Album"},
        {"btnDownload", "Order via Orvanto"}, {"btnPrint", "Print Preview"},
        {"btnGallery", "Share as Collage"}, {"btnPrevAlbum", "Show Previous Album by Ann"},
        {"btnNextAlbum", "Show Next Album by Ann"}, {"btnMinimize", "Minimize"},
        {"btnMaximize", "Restore Down"}};
    // The lists are compared as a whole, so the order of the buttons counts as well as their
    // texts.
    EXPECT_EQ(tips, expected);
    EXPECT_EQ(ViewerPage::toolTips("").at(7).second, "Show Previous Album by ");
}

TEST(WritePageSkeleton, GridAndSinglePhotoSkeletons)
{
    const QString grid = ViewerPage::skeletonText("/home/u/.local/share/Q/R/", true);
    const QStringList lines = grid.split("\r\n");
    // Stops here on a wrong count, since the indexed checks below would otherwise read past the
    // end of the list.
    ASSERT_EQ(lines.size(), 21);
    // The data path is joined to the file's name without a separator, so it has to end in a slash.
    EXPECT_EQ(lines[0],
        "<html><head><LINK href=\"/home/u/.local/share/Q/R/Resources/LiveBase.css\" "
        "rel=\"stylesheet\" type=\"text/css\">    <script type=\"text/javascript\">");
    EXPECT_EQ(lines.mid(1, 7),
        QStringList({"function loopThroughTable(id) {",
            "   rows=document.getElementById(id).getElementsByTagName(\"TR\");",
            "   for (var j=0; j<rows.length; j++)  {", "   rows[j].style.display=\"inline\";",
            "    rows[j].style.height=\"auto\";", "    }", "   }"}));
    EXPECT_EQ(lines[8], "function EmbedYoutube(sVideoID,obj){");
    EXPECT_EQ(lines[10], "obj.style.border= \"#bdc7d8 1px solid\";");
    EXPECT_EQ(lines[12], "function EmbedFB(sVideoID,obj){");
    EXPECT_EQ(lines[16], "function EmbedSWF(sVideoID,obj){");
    EXPECT_EQ(lines[20],
        "   </script></head><body><form action=\"\"><input id=\"Hidden1\" type=\"hidden\" />"
        "<table id=\"MainTableCont\" class=\"style1\" style=\"margin-left: 5px\" cellspacing=\"10px\"><tbody>"
        "</tbody></table></form><br/></body></html>");

    // Backslashes in the path become slashes in the link. The false flag selects the single
    // photo's table, which is 99% wide and has no cell spacing.
    const QString single = ViewerPage::skeletonText("C:\\Data\\", false);
    EXPECT_TRUE(single.startsWith("<html><head><LINK href=\"C:/Data/Resources/LiveBase.css\""));
    EXPECT_TRUE(
        single.endsWith("<table id=\"MainTableCont\" width=\"99%\" class=\"style1\" "
                        "style=\"margin-left:5px\" cellspacing=\"0\"><tbody></tbody></table></form><br/>"
                        "</body></html>"));
}

TEST(BuildThumbnailGrid, CellTexts)
{
    // The part that all grid cells share. It ends inside the opening tag, so each expectation can
    // add its own onclick.
    const QString span
        = "<span class=\"ZephLinkNormal\" onmouseover=\"javascript:this.className='ZephLinkHover'\" "
          "onmouseout=\"javascript:this.className='ZephLinkNormal'\" ";
    // The click stores a four-letter verb and the photo's index, "chec12", and the box's id
    // carries the same index, so script can find it again.
    EXPECT_EQ(ViewerPage::checkCellContent(12, false),
        span
            + "onclick=\"javascript:document.getElementById('Hidden1').value='chec12'\">"
              "<input id=\"checkbox_12\" type=\"checkbox\" /></span>");
    EXPECT_EQ(ViewerPage::checkCellContent(0, true),
        span
            + "onclick=\"javascript:document.getElementById('Hidden1').value='chec0'\">"
              "<input id=\"checkbox_0\" type=\"checkbox\" checked=\"True\"/></span>");
    EXPECT_EQ(ViewerPage::photoCellContent(3, "http://x/a.jpg?w=1&h=2"),
        span
            + "onclick=\"javascript:document.getElementById('Hidden1').value='albu3'\">"
              "<img style=\"width:100px;\" src=\"http://x/a.jpg?w=1&amp;h=2\" /></span>");
    // An address that tries to leave its attribute stays inside it.
    EXPECT_EQ(ViewerPage::photoCellContent(0, "x\"'><script>alert(1)</script>"),
        span
            + "onclick=\"javascript:document.getElementById('Hidden1').value='albu0'\">"
              "<img style=\"width:100px;\" src=\"x&quot;&#39;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\" "
              "/></span>");
    // The number here is a row and not a photo: 19 is the last row already shown.
    EXPECT_EQ(ViewerPage::showNextLink(19),
        "<span class=\"ZephLinkBlue\" onmouseover=\"javascript:this.className='ZephLinkBlueHover'\" "
        "onmouseout=\"javascript:this.className='ZephLinkBlue'\" "
        "onclick=\"javascript:document.getElementById('Hidden1').value='next19'\">Show Next</span>");
    EXPECT_EQ(ViewerPage::countCaption(70, 150), "Showing Photos: 70 of 150");

    // Eight photos at seven to a row leave one for the second row, so six pairs of blank cells
    // fill it up.
    QList<PhotoRow> photos(8, PhotoRow {"b", "c", "o", "1", "s", "0", "l"});
    int shown = 0;
    const QString second = ViewerPage::gridRowHtml(photos, 1, &shown);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(second.count("<td class=\"AlbumCheck\">&nbsp;</td><td class=\"AlbumPhoto\">&nbsp;</td>"), 6);
    EXPECT_TRUE(second.startsWith("<tr><td class=\"AlbumCheck\">" + span));
    // Seven pairs of check and photo cells make fourteen. The counter is added to and not reset: 1
    // from the row before plus 7 gives 8.
    EXPECT_EQ(ViewerPage::gridRowHtml(photos, 0, &shown).count("<td "), 14);
    EXPECT_EQ(shown, 8);
}

TEST(LoadThumbnailSet, LastRowAndBatchEnds)
{
    struct Case {
        int photos;
        int lastRow;
        int firstEnd;
        QList<int> nextEnds; // the nominal ends of the batches after the first
    };
    // Rows hold seven photos and count from zero: 70 photos end in row 9, 71 need row 10, and no
    // photos give -1. The first batch covers at most ten rows, so it ends at row 9 or at the last
    // row if that comes sooner.
    for (const Case &c : {Case {0, -1, -1, {}}, Case {70, 9, 9, {}}, Case {71, 10, 9, {11}},
             Case {150, 21, 9, {19, 22}}, Case {7, 0, 0, {}}, Case {8, 1, 1, {}}}) {
        SCOPED_TRACE(c.photos);
        EXPECT_EQ(ViewerPage::lastRow(c.photos), c.lastRow);
        EXPECT_EQ(ViewerPage::firstBatchEnd(c.lastRow), c.firstEnd);
        QList<int> ends;
        // With 150 photos the ends run 9, 19, 22, where the final one lies one past last row 21.
        // Each end must exceed the rows shown so far, or this loop would not finish. For no photos
        // -1 is not below -1, so there is no batch.
        for (int shown = c.firstEnd; shown < c.lastRow; shown = ends.last())
            ends << ViewerPage::nominalBatchEnd(shown, c.lastRow);
        EXPECT_EQ(ends, c.nextEnds);
    }
}

TEST(EscapeMarkup, EntitiesInOrder)
{
    struct Case {
        QString in;
        QString out;
    };
    // The ampersand has to be replaced first, or the entities made for the other characters would
    // be escaped again and "<b>" would come out as "&amp;lt;b&amp;gt;". Text that already looks
    // like an entity or a break is escaped like the rest.
    for (const Case &c : {Case {"", ""}, Case {"a&b", "a&amp;b"}, Case {"<b>", "&lt;b&gt;"},
             Case {"Ann's  cat", "Ann&apos;s&nbsp;&nbsp;cat"}, Case {"\"q\"", "&quot;q&quot;"},
             Case {"&amp;", "&amp;amp;"}, Case {"x<br/>y", "x&lt;br/&gt;y"}}) {
        EXPECT_EQ(ViewerPage::EscapeMarkup(c.in), c.out) << c.in.toStdString();
    }
}

TEST(OdocOnclick, CommandsFromThePage)
{
    using ViewerPage::Verb;
    struct Case {
        QString value;
        bool busy;
        Verb verb;
        int index;
        QString key;
    };
    // 150 photos: rows 0..21, photos 0..149.
    const Case cases[] = {
        {"next9", false, Verb::Next, 9, ""},
        {"next21", false, Verb::Next, 21, ""},
        {"next22", false, Verb::None, -1, ""},
        {"chec149", false, Verb::Check, 149, ""},
        {"chec150", false, Verb::None, -1, ""},
        {"albu0", false, Verb::Album, 0, ""},
        {"albu", false, Verb::None, -1, ""},
        {"albu-1", false, Verb::None, -1, ""},
        {"albu1e2", false, Verb::None, -1, ""},
        {"albu 3", false, Verb::None, -1, ""},
        {"albu99999999999", false, Verb::None, -1, ""},
        {"chec3", true, Verb::None, -1, ""},
        {"next9", true, Verb::None, -1, ""},
        {"", false, Verb::None, -1, ""},
        {"zzzz1", false, Verb::None, -1, ""},
        {"NEXT9", false, Verb::None, -1, ""},
        {"back", false, Verb::Back, -1, ""},
        {"thmbanything", false, Verb::Thumbnails, -1, ""},
        {"shacK1", false, Verb::HideComments, -1, "K1"},
        {"comm7", false, Verb::ShowComment, -1, "7"},
    };
    // After the verb just plain digits count: "1e2" would be 100 and in range as a number, yet it
    // is refused, as are a sign, a blank, a missing number and one too large for the index. Verbs
    // are case-sensitive, and while the viewer is busy the check and next commands give None.
    for (const Case &c : cases) {
        // Both limits are inclusive and belong to different verbs: 21 is the last row for "next",
        // 149 the last photo for "chec".
        const ViewerPage::Command command = ViewerPage::parseCommand(c.value, c.busy, 21, 149);
        EXPECT_EQ(command.verb, c.verb) << c.value.toStdString();
        // Commands without a number leave the index at -1, so it must not be used before the verb
        // is known.
        EXPECT_EQ(command.index, c.index) << c.value.toStdString();
        EXPECT_EQ(command.key, c.key) << c.value.toStdString();
    }
}

TEST(ShowNextInImagePreview, WrapsAndPreviousStopsAtTheFirst)
{
    // Going forward wraps from the last photo to the first, and a single photo leads back to
    // itself.
    EXPECT_EQ(ViewerPage::nextPhoto(0, 3), 1);
    EXPECT_EQ(ViewerPage::nextPhoto(2, 3), 0);
    EXPECT_EQ(ViewerPage::nextPhoto(0, 1), 0);
    EXPECT_EQ(ViewerPage::previousPhoto(2), 1);
    // Going back doesn't wrap. The first photo gives no value, which callers must tell apart from
    // index 0.
    EXPECT_EQ(ViewerPage::previousPhoto(0), std::nullopt);
}

class FindAdjacentAlbums : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        // The data path must be set before setConnection, which takes no argument and leaves its
        // result in the global objConnection.
        strDataPath = home.dataRoot();
        setConnection();
        // A failure here ends SetUp and keeps the test's body from running with a null connection.
        ASSERT_NE(objConnection, nullptr);
        // Owner 1's albums, most recently changed first: a3, a1, a2.
        for (const auto &[aid, owner, modified] :
            {std::tuple {"1_a1", "1", 200}, std::tuple {"1_a2", "1", 100}, std::tuple {"1_a3", "1", 300},
                std::tuple {"2_b1", "2", 500}}) {
            ASSERT_TRUE(objConnection->execute(
                "INSERT INTO tblAlbums (AlbumID, AlbumOwner, Albummodified) VALUES (?, ?, ?)",
                {aid, owner, modified}));
        }
    }
    void TearDown() override
    {
        // The connection is a global that the test has to free. Setting it to null keeps later
        // code from using the deleted object.
        delete objConnection;
        objConnection = nullptr;
    }
};

TEST_F(FindAdjacentAlbums, NewestMiddleOldestOnlyAndMissing)
{
    using ViewerPage::adjacentAlbums;
    // Albums are ordered from the latest change to the oldest, so "previous" means changed more
    // recently. The first album has an empty previous although owner 2 has a newer one, which
    // shows that other owners are left out.
    auto found = adjacentAlbums(*objConnection, "1", "1_a3");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->previous, "");
    EXPECT_EQ(found->next, "1_a1");
    found = adjacentAlbums(*objConnection, "1", "1_a1");
    EXPECT_EQ(found->previous, "1_a3");
    EXPECT_EQ(found->next, "1_a2");
    found = adjacentAlbums(*objConnection, "1", "1_a2");
    EXPECT_EQ(found->previous, "1_a1");
    EXPECT_EQ(found->next, "");
    found = adjacentAlbums(*objConnection, "2", "2_b1");
    EXPECT_EQ(found->previous, "");
    EXPECT_EQ(found->next, "");
    // An unknown album gives no result at all, unlike an album at the end of the list, which gives
    // an empty neighbour.
    EXPECT_FALSE(adjacentAlbums(*objConnection, "1", "9_zz"));
    EXPECT_FALSE(adjacentAlbums(*objConnection, "2", "1_a1")) << "another owner's album";
    // The owner's id has to be compared as a value. As part of the SQL text this one would match
    // each row, and the album would be found.
    EXPECT_FALSE(adjacentAlbums(*objConnection, "1' OR '1'='1", "1_a1"));
}

} // namespace
