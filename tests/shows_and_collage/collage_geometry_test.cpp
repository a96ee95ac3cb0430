/*
 * Checks the collage arithmetic against numbers worked out in advance: the grid of cells and its
 * canvas, where a photo lies in its cell, the walk through the palette, and small conversions.
 * Layout and fit cases are table rows run through one parameterised body, so a new case needs a
 * row and no new code. Nothing is drawn, and the tests share no state.
 */
#include <gtest/gtest.h>

#include "shows_and_collage/CollageGeometry.h"

using namespace CollageGeometry;

namespace {

struct LayoutCase {
    int photos;
    int n;
    int sideWithCaption;
    int widthWithCaption;
    int sideWithout;
    int widthWithout;
    QList<int> leftsWithCaption;
};

class CollageLayout : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(CollageLayout, CellsAndCanvasFollowThePhotoNumberAndTheCaption)
{
    const LayoutCase &c = GetParam();
    EXPECT_EQ(gridSide(c.photos), c.n);
    // The expected side is 9275 with a caption, or 10275 without, divided by n with the fraction
    // dropped; the canvas is n cells plus 330. For n = 3 that is 3091 and 3 * 3091 + 330 = 9603.
    EXPECT_EQ(cellSide(c.n, true), c.sideWithCaption);
    EXPECT_EQ(canvasWidth(c.n, cellSide(c.n, true)), c.widthWithCaption);
    EXPECT_EQ(cellSide(c.n, false), c.sideWithout);
    EXPECT_EQ(canvasWidth(c.n, cellSide(c.n, false)), c.widthWithout);

    const QList<QRect> cells = CollageGeometry::cells(c.photos, c.photos, true);
    // A wrong count must stop the test here, since at() below would read past the list.
    ASSERT_EQ(cells.size(), c.photos);
    for (int k = 0; k < c.n; ++k) {
        // Cell k lies in the first row, and k * n is the first cell of row k. For n = 3 the rows
        // start at cells 0, 3 and 6.
        EXPECT_EQ(cells.at(k).left(), c.leftsWithCaption.at(k)) << "column " << k + 1;
        // Rows step as columns do.
        EXPECT_EQ(cells.at(k * c.n).top(), c.leftsWithCaption.at(k)) << "row " << k + 1;
    }
    for (const QRect &cell : cells) {
        EXPECT_EQ(cell.width(), c.sideWithCaption);
        EXPECT_EQ(cell.height(), c.sideWithCaption);
    }
    for (const QRect &cell : CollageGeometry::cells(c.photos, c.photos, false))
        EXPECT_EQ(cell.width(), c.sideWithout);
}

// Later columns start a little under 165 + k * side: for n = 3, 3254 is 165 + 3091 - 2 and 6344 is
// 165 + 6182 - 3.
INSTANTIATE_TEST_SUITE_P(Table, CollageLayout,
    ::testing::Values(LayoutCase{1, 1, 9275, 9605, 10275, 10605, {165}},
        LayoutCase{4, 2, 4637, 9604, 5137, 10604, {165, 4800}},
        LayoutCase{9, 3, 3091, 9603, 3425, 10605, {165, 3254, 6344}},
        LayoutCase{16, 4, 2318, 9602, 2568, 10602, {165, 2481, 4798, 7115}}));

TEST(CollageLayout, CellsNeverOutnumberTheChosenPhotosOr36)
{
    EXPECT_EQ(cells(16, 3, true).size(), 3);
    EXPECT_EQ(cells(49, 49, true).size(), 36);
    EXPECT_TRUE(cells(0, 0, true).isEmpty());
    // A single cell stands at the margin.
    EXPECT_EQ(cells(1, 1, false).first(), QRect(165, 165, 10275, 10275));
}

struct FitCase {
    const char *name;
    qint64 W, H;
    int cell;
    Fit expected;
};

class CollageFit : public ::testing::TestWithParam<FitCase> { };

TEST_P(CollageFit, PhotoLiesInItsCellAsTheTableSays)
{
    const FitCase &c = GetParam();
    const Fit fit = fitPhoto(c.W, c.H, c.cell, c.cell);
    EXPECT_EQ(fit.left, c.expected.left) << c.name;
    EXPECT_EQ(fit.top, c.expected.top) << c.name;
    EXPECT_EQ(fit.width, c.expected.width) << c.name;
    EXPECT_EQ(fit.height, c.expected.height) << c.name;
}

// The photo's longer side loses 330 for two margins and the other follows in proportion. For the
// portrait, 3091 - 330 = 2761 high, 2761 * 4000 / 6000 = 1841 wide, and left is (3091 - 1841) / 2
// = 625.
INSTANTIATE_TEST_SUITE_P(Table, CollageFit,
    ::testing::Values(
        // Portrait, larger than the cell: a 165 margin top and bottom, centred across.
        FitCase{"portrait", 4000, 6000, 3091, {625, 165, 1841, 2761}},
        // Smaller than the cell: 330 less than its size, centred both ways (1483.5 rounds to even).
        FitCase{"small landscape", 2000, 1000, 4637, {1484, 1901, 1670, 835}},
        // Square takes the landscape branch: the margin at the sides.
        FitCase{"square", 8000, 8000, 3091, {165, 165, 2761, 2761}},
        // Nothing to draw: no size, nothing fitted.
        FitCase{"empty", 0, 0, 3091, {0, 0, 0, 0}}));

TEST(CollageFit, HimetricIsPixelsAt96DotsAnInch)
{
    EXPECT_EQ(himetric(96), 2540);
    EXPECT_EQ(himetric(1), 26);
    EXPECT_EQ(himetric(0), 0);
}

QList<int> walk(int cells, int photoCount)
{
    qint16 index = 0;
    bool countDown = false;
    qint32 downIndex = 0;
    PalettePosition position{index, countDown, downIndex};
    QList<int> entries;
    // next moves the position on, so one position has to serve all the cells; a new one for each
    // cell would repeat the first entry.
    for (int i = 0; i < cells; ++i)
        entries << position.next(photoCount);
    return entries;
}

TEST(CollagePalette, WalkUpThenBackDownFrom16Photos)
{
    // With 9 photos the walk starts over at 0 after 7. With 16 or 36 it turns round, so 7 and 0
    // come twice in a row at the turns.
    EXPECT_EQ(walk(9, 9), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(walk(16, 16), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(walk(36, 36), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4, 5, 6, 7,
                                7, 6, 5, 4, 3, 2, 1, 0, 0, 1, 2, 3}));
}

TEST(CollagePalette, StoredColourTextsAndQuickNumbers)
{
    EXPECT_EQ(colourValue(QStringLiteral("&H00E2A11B&")), 0xE2A11B);
    EXPECT_EQ(colourValue(QStringLiteral("&H0000DDFF&")), 0x00DDFF);
    EXPECT_EQ(colourValue(QStringLiteral("junk")), 0);
    // The result is the largest of 1, 4, 9 and 16 that the photos can fill, but at least 1: 15
    // photos give 9, and none still gives 1.
    const QList<QPair<int, int>> quick = {{0, 1}, {3, 1}, {4, 4}, {8, 4}, {9, 9}, {15, 9}, {16, 16}, {500, 16}};
    for (const auto &[photos, number] : quick)
        EXPECT_EQ(quickPhotoCount(photos), number) << photos;
}

} // namespace
