/*
 * Builds pages with WebAlbumPage::compose from plain in-memory input and checks the markup as
 * text, with no window or service involved. A shared base input is changed by each case, composed,
 * and compared byte for byte with a stored page; the same page is then parsed by
 * webalbumtest::readBack and matched to the photos that went in. Separate tests pin the grid's
 * shape, the colour sequence, and how titles, captions and addresses are written when they hold
 * quotes, tags or script.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include "WebAlbumReadBack.h"
#include "album_viewer/WebAlbumPage.h"
#include "foundation/Escape.h"

using WebAlbumPage::Input;
using WebAlbumPage::Photo;

namespace {

// The number k runs through the address, caption, thumbnail and link, so a row that reads back
// under the wrong index fails the comparison.
QList<Photo> photos(int count)
{
    QList<Photo> list;
    for (int k = 0; k < count; ++k) {
        const QString n = QString::number(k);
        list.append({"https://photos.example/big/" + n + ".jpg", "Caption " + n,
            "https://photos.example/small/" + n + ".jpg", "https://www.facebook.com/photo.php?fbid=" + n});
    }
    return list;
}

// Fourteen different greys, since two equal entries would hide a shifted colour counter. The level
// is 16 + i * 16 in two hex digits: i = 0 gives #101010, i = 9 gives #A0A0A0 and i = 13 gives
// #E0E0E0.
QStringList vividPalette()
{
    QStringList palette;
    for (int i = 0; i < 14; ++i)
        palette << QStringLiteral("#%1%1%1").arg(QString::number(16 + i * 16, 16).toUpper(), 2, QLatin1Char('0'));
    return palette;
}

QStringList chessPalette()
{
    QStringList palette;
    for (int i = 0; i < 14; ++i)
        palette << (i % 2 == 0 ? QStringLiteral("#000000") : QStringLiteral("#EEEEEE"));
    return palette;
}

// The starting point each case changes. Colours are off here, so a case that wants painted cells
// must set IncludeColorTheme itself; the theme and palette alone are not enough.
Input baseInput(int count)
{
    Input input;
    input.photos = photos(count);
    input.IncludeCaption = true;
    input.IncludeUserProfile = true;
    input.IncludeColorTheme = false;
    input.sTheme = "Classic";
    input.palette = vividPalette();
    input.StrHeaderLine1 = "Ann's Photos - Summer";
    input.StrHeaderLine2 = "This page was created using Ravo Lumora";
    input.strHeaderFont1 = "18px";
    input.strHeaderFont2 = "12px";
    input.StrHeaderAlign = "Center";
    input.StrFooterAlign = "Center";
    input.StrFooterText = "https://www.ravolumora.example/";
    input.headerBackColor = "#FFFFFF";
    input.headerForeColor = "#808080";
    input.footerBackColor = "#FFFFFF";
    input.footerForeColor = "#808080";
    input.profileId = "100001";
    input.profilePicture = "https://graph.example/100001/picture";
    input.styleSheet = ".divPhoto { border: 0; }";
    input.productSite = "https://www.ravolumora.example/";
    input.shareIcon = "https://static.example/rsrc.php/v1/yH/r/eIpbnVKI9lR.png";
    input.facebookWeb = "http://www.facebook.com";
    return input;
}

// Addresses compare as the web reads them: "%2C" is ",".
QString decoded(const QString &url)
{
    return QUrl::fromPercentEncoding(url.toUtf8());
}

// One named change to the base input. The name does double duty as the stored page's file name and
// the test's name suffix, so it must be unique and hold only letters, digits and underscores.
struct GoldenCase {
    const char *name;
    std::function<void(Input &)> shape;
};

void PrintTo(const GoldenCase &c, std::ostream *os)
{
    *os << c.name;
}

class WebAlbumPageGolden : public ::testing::TestWithParam<GoldenCase> {};

// The page of each case, compared with its stored copy. RL_WRITE_GOLDEN=1
// writes the stored copies afresh (look at the difference before committing).
TEST_P(WebAlbumPageGolden, MatchesTheStoredPageAndReadsBack)
{
    Input input = baseInput(7);
    GetParam().shape(input);
    const QString page = WebAlbumPage::compose(input);

    // Renaming a case also means renaming its stored page, because the path is built from the
    // name.
    const QString golden = QStringLiteral(RL_TEST_DATA_DIR "/album_viewer/%1.html").arg(GetParam().name);
    // The file object closes at the end of this block, which flushes it before it is opened again
    // below. A writing run therefore compares the page with itself and proves only the read-back
    // part.
    if (qEnvironmentVariableIsSet("RL_WRITE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(page.toUtf8());
    }
    QFile stored(golden);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << golden.toStdString();
    EXPECT_EQ(page.toUtf8(), stored.readAll()) << GetParam().name;

    // Every page reads back through the import and the stored-album reader.
    const webalbumtest::ReadBack read = webalbumtest::readBack(page);
    ASSERT_TRUE(read.ours);
    // A negative photosDone stands for a pass that ran to its end, so the page must hold all
    // photos. With 10 photos and photosDone = 4 it must hold exactly 4.
    const qsizetype done = input.photosDone < 0 ? input.photos.size() : input.photosDone;
    ASSERT_EQ(read.count, done);
    EXPECT_EQ(decoded(read.cover), input.photos.first().thumbnail);
    for (int k = 0; k < read.count; ++k) {
        const Photo &photo = input.photos.at(k);
        const auto &row = read.rows.at(k);
        EXPECT_EQ(decoded(row.fullUrl), photo.fullUrl);
        // The leading space is the one after the comma in the photo line; the reader splits at
        // commas and does not trim.
        EXPECT_EQ(decoded(row.link), " " + decoded(Escape::webLink(photo.link)));
        EXPECT_EQ(decoded(row.thumbnail), photo.thumbnail);
        // With captions off the alt text must be empty even though the photo still has a caption.
        EXPECT_EQ(row.caption, input.IncludeCaption ? WebAlbumPage::textAsMarkup(photo.caption) : QString());
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, WebAlbumPageGolden,
    ::testing::Values(
        GoldenCase {"seven_photos", [](Input &) {}},
        GoldenCase {"eight_photos", [](Input &in) { in.photos = photos(8); }},
        GoldenCase {"captions_off",
            [](Input &in) {
                in.IncludeCaption = false;
                in.photos[0].caption = "Ann's day";
            }},
        GoldenCase {"apostrophes",
            [](Input &in) {
                // The caption is already markup while the header lines are plain text, so quotes
                // reach the page by both routes.
                in.photos[0].caption = "Ann's &quot;best&quot; day<br/>by the sea";
                in.StrHeaderLine1 = "Ann's \"Summer\"";
                in.StrHeaderLine2 = "Made by Ann's friend";
            }},
        GoldenCase {"line_two_with_dot", [](Input &in) { in.StrHeaderLine2 = "Made with care."; }},
        GoldenCase {"classic_cells",
            [](Input &in) {
                in.IncludeColorTheme = true;
                in.sTheme = "Classic";
            }},
        GoldenCase {"chess_board_cells",
            [](Input &in) {
                in.photos = photos(14);
                in.IncludeColorTheme = true;
                in.blnChessBoard = true;
                in.palette = chessPalette();
            }},
        GoldenCase {"vivid_cells",
            [](Input &in) {
                in.photos = photos(16);
                in.IncludeColorTheme = true;
                in.sTheme = "Vivid";
            }},
        GoldenCase {"cancelled_at_four_of_ten",
            [](Input &in) {
                // Stops inside the first row of seven: 4 photos are on the page and the other 6
                // must leave no trace in the photo lines.
                in.photos = photos(10);
                in.photosDone = 4;
            }},
        GoldenCase {"one_photo", [](Input &in) { in.photos = photos(1); }},
        GoldenCase {"hostile_values",
            [](Input &in) {
                // The raw comma and double quote matter to the reader too: it splits photo lines
                // at commas and strips quotes, so the address survives only if both are
                // percent-encoded.
                in.photos[0] = {"https://photos.example/big/a,b\"c'd<e>.jpg",
                    "<script>alert(1)</script> &apos; ' \"quoted\"",
                    "https://photos.example/small/x\"onerror=\"alert(2).jpg", "javascript:alert(3)"};
                in.photos[1].link = "https://www.facebook.com/photo.php?fbid=1&set=a,1";
                in.StrHeaderLine1 = "<img src=x onerror=alert(4)>";
                in.profilePicture = "javascript:alert(5)";
            }}),
    [](const ::testing::TestParamInfo<GoldenCase> &info) { return std::string(info.param.name); });

TEST(WebAlbumPage, GridRowsHoldSevenCellsAndFillTheLastWithBlanks)
{
    // Seven cells to a row, with blanks up to the next multiple of seven: 8 photos need 2 rows or
    // 14 cells, which leaves 6 blanks, while 7 and 14 fill their rows and leave none.
    const struct {
        int photos;
        int rows;
        int blanks;
    } cases[] = {{7, 1, 0}, {8, 2, 6}, {1, 1, 6}, {14, 2, 0}};
    for (const auto &c : cases) {
        Input input = baseInput(c.photos);
        const QString page = WebAlbumPage::compose(input);
        // Only the part between these two ids is counted, so that rows and cells of other tables
        // on the page do not disturb the totals.
        const qsizetype gridAt = page.indexOf("id=\"thumbnailview\"");
        const QString grid = page.mid(gridAt, page.indexOf("id=\"leftcolumn\"") - gridAt);
        EXPECT_EQ(grid.count("<td style=\"width:13%; text-align:center;\">&nbsp;</td>"), c.blanks) << c.photos;
        EXPECT_EQ(grid.count("<img class=\"divPhoto\""), c.photos) << c.photos;
        // Each photo cell has an inner table of two rows; the grid's own rows are the rest.
        EXPECT_EQ(grid.count("<tr>") - 2 * c.photos, c.rows) << c.photos;
    }
}

// The colour index belongs to the photo and not to its column. Photos 0 to 13 take the palette in
// order across both rows, and photos 14 and 15 start again at entries 0 and 1.
TEST(WebAlbumPage, ColourCounterRunsAcrossRowsAndStartsAgainAfterFourteen)
{
    Input input = baseInput(16);
    input.IncludeColorTheme = true;
    // Written in lower case on purpose of the check: the theme name must be matched without regard
    // to case for these cells to be painted.
    input.sTheme = "vivid";
    const QString page = WebAlbumPage::compose(input);
    QStringList seen;
    // Collects each bgcolor on the whole page, so the count of 16 also shows that nothing besides
    // the photo cells uses that attribute.
    const QRegularExpression colour("bgcolor=\"([^\"]+)\"");
    for (const auto &match : colour.globalMatch(page))
        seen << match.captured(1);
    ASSERT_EQ(seen.size(), 16);
    EXPECT_EQ(seen.mid(0, 14), input.palette);
    EXPECT_EQ(seen.mid(14), input.palette.mid(0, 2));
}

// With colours on, the theme name decides whether a photo cell is written at all. Eight photos
// still take two rows, so the second row keeps its 6 blanks.
TEST(WebAlbumPage, AnUnknownThemeWritesNoCellForItsPhotos)
{
    Input input = baseInput(8);
    input.IncludeColorTheme = true;
    input.sTheme = "Neon";
    const QString page = WebAlbumPage::compose(input);
    EXPECT_EQ(page.count("bgcolor="), 0);
    // The grid holds no photo cell, but the last row's blanks are still there.
    EXPECT_EQ(page.count("<td style=\"width:13%; height:100%;"), 0);
    EXPECT_EQ(page.count("&nbsp;</td>"), 6);
}

TEST(WebAlbumPage, ValuesFromTheWebRunNothing)
{
    Input input = baseInput(2);
    input.photos[0] = {"https://p.example/a'b.jpg", "x');alert(1);('", "https://p.example/t.jpg", "javascript:alert(2)"};
    const QString page = WebAlbumPage::compose(input);
    // The share call gets its values as script strings inside an attribute.
    EXPECT_TRUE(page.contains("onclick=\"fshare(&#39;https://p.example/a%27b.jpg&#39;,&#39;x\\u0026apos;);alert(1);(\\u0026apos;&#39;);\""))
        << page.toStdString();
    EXPECT_FALSE(page.contains("javascript:alert(2)"));
    EXPECT_FALSE(page.contains("<script>alert"));
}

TEST(WebAlbumPage, TextAsMarkupKeepsLineBreaksAndQuotesAndShowsTheRestAsText)
{
    // Line breaks and &quot; pass through as markup; a bare ampersand, other tags and apostrophes
    // are turned into entities.
    EXPECT_EQ(WebAlbumPage::textAsMarkup("a<br/>&quot;b&quot; & <i>c</i> 'd'"),
        "a<br/>&quot;b&quot; &amp; &lt;i&gt;c&lt;/i&gt; &#39;d&#39;");
    // The second argument is what a double quote is written as, here the same entity as an
    // apostrophe.
    EXPECT_EQ(WebAlbumPage::textAsMarkup("\"x\" 'y'", "&#39;"), "&#39;x&#39; &#39;y&#39;");
}

} // namespace
