/*
 * Copies pictures into a 24-bit bitmap and checks its bytes, then builds from it the region of
 * pixels that are not magenta and shapes widgets with that region. The usual path is a QImage into
 * CreateFromPicture, the bitmap into Create with the transparent colour, and the region into
 * setApplied as a widget's mask. The region must match the picture pixel by pixel, and the shape
 * keeps a list of its windows so that it can take the masks off again.
 */
#include "foundation/cDIBSection.h"
#include "foundation/cDIBSectionRegion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include <QPainter>
#include <QWidget>

namespace {

// Magenta reads the same with red and blue exchanged, so this value and the QColor below name one
// colour.
constexpr int Magenta = 0xFF00FF; // &HBBGGRR
const QColor magenta(255, 0, 255);

// A picture with magenta holes in a fixed random pattern, and pixels that
// miss magenta by one in a single byte (those stay opaque).
QImage speckledPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::mt19937 random(20120815);
    const QColor nearMisses[]
        = {QColor(254, 0, 255), QColor(255, 1, 255), QColor(255, 0, 254), Qt::white, QColor(30, 60, 90)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rolls 0 to 3 give magenta, about 40 percent; 4 to 9 pick by roll % 5, so 7 gives
            // entry 2 and both 4 and 9 give entry 4. The seed is fixed, so a failure repeats.
            const unsigned roll = random() % 10;
            picture.setPixelColor(x, y, roll < 4 ? magenta : nearMisses[roll % 5]);
        }
    }
    return picture;
}

void expectRegionIsTheOpaquePixels(const QRegion &region, const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool opaque = picture.pixelColor(x, y) != magenta;
            ASSERT_EQ(region.contains(QPoint(x, y)), opaque) << x << "," << y;
        }
    }
    // The loop looks only inside the picture; this catches a region that reaches beyond it.
    EXPECT_TRUE(
        QRect(0, 0, picture.width(), picture.height()).contains(region.boundingRect()) || region.isEmpty());
}

class BytesPerScanLine : public ::testing::TestWithParam<std::pair<int, int>> { };

// A pixel takes 3 bytes and a row is rounded up to a multiple of 4: 5 pixels need 15 bytes and get
// 16, 4 pixels need 12 and get no padding.
TEST_P(BytesPerScanLine, RowsArePaddedToFourBytes)
{
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(GetParam().first, 2));
    EXPECT_EQ(dib.BytesPerScanLine(), GetParam().second);
    EXPECT_EQ(dib.image().bytesPerLine(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Widths, BytesPerScanLine,
    ::testing::Values(
        std::pair {1, 4}, std::pair {3, 12}, std::pair {4, 12}, std::pair {5, 16}, std::pair {800, 2400}));

TEST(cDIBSection, CopiesAPictureAsBlueGreenRedBytes)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    picture.setPixelColor(0, 0, QColor(10, 20, 30));
    picture.setPixelColor(2, 1, QColor(200, 100, 50));

    cDIBSection dib;
    dib.CreateFromPicture(picture);
    ASSERT_NE(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    const uchar *bits = dib.DIBSectionBitsPtr();
    EXPECT_EQ((std::vector<int> {bits[0], bits[1], bits[2]}), (std::vector<int> {30, 20, 10}));
    // Row 1 starts one padded scan line in, 12 bytes for 3 pixels, and pixel 2 lies 2 * 3 = 6
    // bytes further. Rows run from the top down, and QColor(200, 100, 50) is stored as 50, 100,
    // 200.
    const uchar *secondRow = bits + dib.BytesPerScanLine();
    EXPECT_EQ(
        (std::vector<int> {secondRow[6], secondRow[7], secondRow[8]}), (std::vector<int> {50, 100, 200}));
}

TEST(cDIBSection, LoadPictureBltCopiesFromAnOffset)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::black);
    picture.setPixelColor(2, 1, Qt::red);
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(2, 2));
    // The offset is in the source: its pixel (2, 1) lands at (0, 0).
    dib.LoadPictureBlt(picture, 2, 1);
    EXPECT_EQ(dib.image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(dib.image().pixelColor(1, 1), QColor(Qt::black));
}

TEST(cDIBSection, APictureThatCannotBeHeldLeavesTheObjectEmpty)
{
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(4, 4));
    // A null picture also drops the 4 by 4 bitmap made before it.
    dib.CreateFromPicture(QImage());
    EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_TRUE(dib.image().isNull());
    EXPECT_FALSE(dib.Create(0, 5));

    ASSERT_TRUE(dib.Create(4, 4));
    dib.ClearUp();
    EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
}

TEST(cDIBSectionRegion, RegionExcludesExactlyTheMagentaPixels)
{
    // Three widths have row padding (37 pixels take 111 bytes of 112); 64 pixels take exactly 192.
    for (const QSize size : {QSize(37, 23), QSize(5, 7), QSize(1, 1), QSize(64, 3)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage picture = speckledPicture(size.width(), size.height());
        cDIBSection dib;
        dib.CreateFromPicture(picture);
        cDIBSectionRegion shape;
        shape.Create(dib, Magenta);
        ASSERT_TRUE(shape.hasRegion());
        expectRegionIsTheOpaquePixels(shape.region(), picture);
    }
}

TEST(cDIBSectionRegion, PaddingBytesNeverReachTheRegion)
{
    // Five pixels take 15 bytes of a 16-byte row; the spare byte and the
    // bytes of a last opaque pixel must not combine into a sixth one.
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(magenta);
    picture.setPixelColor(4, 1, Qt::white);
    cDIBSection dib;
    dib.CreateFromPicture(picture);
    for (int y = 0; y < dib.Height(); ++y)
        dib.DIBSectionBitsPtr()[y * dib.BytesPerScanLine() + 15] = 0x12;
    cDIBSectionRegion shape;
    shape.Create(dib, Magenta);
    EXPECT_EQ(shape.region(), QRegion(4, 1, 1, 1));
}

TEST(cDIBSectionRegion, EdgesOfTheColumns)
{
    // Column 0 transparent from the top row, column 2 transparent down to the
    // bottom row, column 1 opaque.
    QImage picture(3, 4, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 2; ++y)
        picture.setPixelColor(0, y, magenta);
    for (int y = 1; y < 4; ++y)
        picture.setPixelColor(2, y, magenta);
    cDIBSection dib;
    dib.CreateFromPicture(picture);
    cDIBSectionRegion shape;
    shape.Create(dib, Magenta);
    expectRegionIsTheOpaquePixels(shape.region(), picture);
    EXPECT_EQ(shape.region(), QRegion(0, 0, 3, 4) - QRegion(0, 0, 1, 2) - QRegion(2, 1, 1, 3));
}

TEST(cDIBSectionRegion, NoMagentaGivesTheFullRectangleAllMagentaNothing)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    cDIBSection dib;
    dib.CreateFromPicture(picture);
    cDIBSectionRegion shape;
    shape.Create(dib, Magenta);
    EXPECT_EQ(shape.region(), QRegion(0, 0, 20, 10));

    picture.fill(magenta);
    dib.CreateFromPicture(picture);
    shape.Create(dib, Magenta);
    // Having a region and the region being empty are separate: a wholly magenta picture yields an
    // empty one that still exists.
    EXPECT_TRUE(shape.hasRegion());
    EXPECT_TRUE(shape.region().isEmpty());

    QWidget window;
    window.resize(20, 10);
    // The mask has to hold some area outside the 20 by 10 window, as Qt treats an empty mask as
    // none.
    shape.setApplied(&window, true);
    EXPECT_FALSE(window.mask().isEmpty()) << "an empty mask would show the whole window";
    EXPECT_TRUE(window.mask().intersected(window.rect()).isEmpty()) << "the window shows nothing";
}

TEST(cDIBSectionRegion, TheRegionOutlivesThePicture)
{
    const QImage picture = speckledPicture(9, 9);
    cDIBSectionRegion shape;
    {
        cDIBSection dib;
        dib.CreateFromPicture(picture);
        // The region has to be complete when Create returns, because the bitmap is destroyed at
        // the end of this block.
        shape.Create(dib, Magenta);
    }
    expectRegionIsTheOpaquePixels(shape.region(), picture);
}

class ShapedWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        picture = speckledPicture(30, 20);
        dib.CreateFromPicture(picture);
        shape.Create(dib, Magenta);
        for (QWidget *window : {&first, &second, &stranger})
            window->resize(30, 20);
    }

    QImage picture;
    cDIBSection dib;
    cDIBSectionRegion shape;
    // Declared after shape, the widgets are destroyed before it, so the shape's own clean-up can
    // meet windows that are already gone.
    QWidget first, second, stranger;
};

TEST_F(ShapedWindows, ApplyingTwiceKeepsOneEntry)
{
    shape.setApplied(&first, true);
    shape.setApplied(&second, true);
    shape.setApplied(&first, true);
    // Applying again leaves the list in order of first use.
    EXPECT_EQ(shape.windows(), (QList<QWidget *> {&first, &second}));
    EXPECT_EQ(first.mask(), shape.region());
    EXPECT_EQ(second.mask(), shape.region());
}

TEST_F(ShapedWindows, RemovingGivesTheRectangleBackAndLeavesOthersShaped)
{
    shape.setApplied(&first, true);
    shape.setApplied(&second, true);
    stranger.setMask(QRegion(0, 0, 3, 3));
    shape.setApplied(&stranger, false);
    EXPECT_TRUE(stranger.mask().isEmpty()) << "a window never added still loses its region";
    EXPECT_EQ(shape.windows().size(), 2);

    shape.setApplied(&first, false);
    EXPECT_TRUE(first.mask().isEmpty());
    EXPECT_EQ(shape.windows(), (QList<QWidget *> {&second}));
    EXPECT_EQ(second.mask(), shape.region());
}

TEST_F(ShapedWindows, DestroyTakesTheRegionOffEveryWindow)
{
    shape.setApplied(&first, true);
    shape.setApplied(&second, true);
    shape.Destroy();
    EXPECT_TRUE(first.mask().isEmpty());
    EXPECT_TRUE(second.mask().isEmpty());
    EXPECT_TRUE(shape.windows().isEmpty());
    EXPECT_FALSE(shape.hasRegion());
    shape.Destroy(); // nothing left to do
    EXPECT_FALSE(shape.hasRegion());
}

TEST_F(ShapedWindows, ReleasingTheObjectUnshapesItsWindowsAndADeletedWindowIsSkipped)
{
    // Made with new so that it can be deleted while still applied; the shape has to notice this
    // before its own end, or it would clear the mask of a dead widget.
    auto *gone = new QWidget;
    {
        cDIBSectionRegion local;
        local.Create(dib, Magenta);
        local.setApplied(&first, true);
        local.setApplied(gone, true);
        delete gone;
        EXPECT_EQ(local.windows(), (QList<QWidget *> {&first}));
    }
    EXPECT_TRUE(first.mask().isEmpty());
}

// How long this takes is measured in bench/widgets_bench.cpp; here, that the
// splash-sized shape is exact and held in few bands.
TEST(cDIBSectionRegion, SplashSizedPictureShapesIntoFewBands)
{
    QImage picture(800, 554, QImage::Format_RGB32);
    picture.fill(magenta);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // A pen would widen the shape by its own width and spoil the exact 780 by 534 bounds
        // checked below.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 40, 160));
        painter.drawRoundedRect(QRect(10, 10, 780, 534), 60, 60);
    }
    cDIBSection dib;
    dib.CreateFromPicture(picture);
    cDIBSectionRegion shape;
    shape.Create(dib, Magenta);
    expectRegionIsTheOpaquePixels(shape.region(), picture);
    EXPECT_EQ(shape.region().boundingRect(), QRect(10, 10, 780, 534));
    EXPECT_TRUE(shape.region().contains(QPoint(400, 277)));
    // Inside the bounding rectangle but cut off by the corner: the arc's centre is near (70, 70),
    // about 82 px away, and its radius is 60.
    EXPECT_FALSE(shape.region().contains(QPoint(12, 12)));
    // The rounded corners take 60 rows at the top and 60 at the bottom; the 414 rows between are
    // equal and can be one band, so about 121 bands are enough.
    EXPECT_LT(shape.region().rectCount(), 200) << "rows that match the row above share one band";
}

} // namespace
