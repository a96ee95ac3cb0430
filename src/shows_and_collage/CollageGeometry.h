#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The collage's geometry and colour walk, kept apart from the windows so that
// they can be checked without a display. Lengths are twips unless a name says
// pixels; a photo's natural size is in HIMETRIC units, which the fitting uses
// against the cell's twips number for number.
namespace CollageGeometry {

constexpr int TwipsPerPixel = 15;
constexpr int CanvasHeight = 10800;
constexpr int Margin = 165;
constexpr int MaxCells = 36;
// The design size of the caption editor, whose picture becomes the caption layer.
constexpr int CaptionWidth = 9600;
constexpr int CaptionHeight = 810;

// The side of the square grid: the square root of the photo number, rounded
// to the nearest whole number (a half to the even one).
int gridSide(int photoCount);
// A cell's side: 9275 / n with a caption, 10275 / n without, truncated.
int cellSide(int n, bool hasCaption);
// The canvas width: n cells and the two margins.
int canvasWidth(int n, int side);
// The cells row by row, one per chosen photo and never more than 36. Next to
// the first column or row a cell starts at 165; after it, neighbours overlap
// by a twip or two (the column's or row's number is taken off).
QList<QRect> cells(int photoCount, int chosen, bool hasCaption);

// Where a photo of natural size W x H goes in a cell of CW x CH.
struct Fit {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
Fit fitPhoto(qint64 W, qint64 H, int CW, int CH);

// A picture's natural size in HIMETRIC units, from its pixels at 96 dots an inch.
qint64 himetric(int pixels);

inline int pixels(int twips)
{
    return qRound(double(twips) / TwipsPerPixel);
}
QRect pixels(const QRect &twips);

// The colour walk through a palette of eight: 0 to 7 and over again, or with
// 16 photos or more 0 to 7, 7 down to 0, and so on. Each call answers the
// entry for the next cell and moves on.
struct PalettePosition {
    qint16 &index;
    bool &countDown;
    qint32 &downIndex;

    int next(int photoCount);
};

// The value of a stored colour text "&H00BBGGRR&" (also without the "&"s);
// 0 for a text that is none.
qint32 colourValue(const QString &text);

// The photo number the quick mode takes for a photo set of that size.
int quickPhotoCount(int photos);

} // namespace CollageGeometry
