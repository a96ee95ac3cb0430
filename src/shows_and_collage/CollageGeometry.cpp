/*
 * Lays out a square photo grid in twips, fits photos into its cells and picks palette entries, all
 * by plain arithmetic. gridSide gives the n that cellSide divides by, cells builds the rectangles
 * from both, and fitPhoto places one photo inside one cell. Only PalettePosition::next changes
 * anything, and what it changes belongs to the caller, who lends it by reference.
 */
#include "shows_and_collage/CollageGeometry.h"

#include <cmath>

namespace CollageGeometry {

namespace {

// Round to nearest with a half going to the even neighbour: the collage
// layouts' pixel positions are worked out with that rounding.
qint64 nearest(double value)
{
    // nearbyint follows the current floating-point rounding mode, by default half to even: 2.5
    // gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(value));
}

} // namespace

int gridSide(int photoCount)
{
    if (photoCount <= 0)
        return 0;
    // The grid can hold fewer cells than there are photos: 12 photos give 3 (9 cells), 13 give 4
    // (16 cells).
    return int(nearest(std::sqrt(double(photoCount))));
}

int cellSide(int n, bool hasCaption)
{
    if (n <= 0)
        return 0;
    return (hasCaption ? 9275 : 10275) / n;
}

int canvasWidth(int n, int side)
{
    return n * side + 2 * Margin;
}

QList<QRect> cells(int photoCount, int chosen, bool hasCaption)
{
    QList<QRect> list;
    const int n = gridSide(photoCount);
    const int side = cellSide(n, hasCaption);
    for (int j = 1; j <= n; ++j) {
        for (int k = 1; k <= n; ++k) {
            if (list.size() >= chosen || list.size() >= MaxCells)
                return list;
            // For n = 3 without a caption a side is 3425, so the columns start at 165, 3588 and
            // 7012, overlapping by 2 and then 1.
            const int left = k == 1 ? Margin : (k - 1) * side + Margin - k;
            const int top = j == 1 ? Margin : (j - 1) * side + Margin - j;
            list.append(QRect(left, top, side, side));
        }
    }
    return list;
}

Fit fitPhoto(qint64 W, qint64 H, int CW, int CH)
{
    Fit fit;
    if (W <= 0 || H <= 0)
        return fit;
    // The longer side decides, and a square photo takes the second branch. A 3000 x 4000 photo in
    // a 3425 cell gets height 3095 and top 165, then width 2321 and left 552.
    if (H > W) {
        if (CH > H) {
            fit.height = int(H - 330);
            fit.top = int(nearest((CH - fit.height) / 2.0));
        } else {
            fit.height = int(nearest(CH - 330.0));
            fit.top = Margin;
        }
        fit.width = int(nearest(double(fit.height) * double(W) / double(H)));
        fit.left = int(nearest((CW - fit.width) / 2.0));
    } else {
        if (CW > W) {
            fit.width = int(W - 330);
            fit.left = int(nearest((CW - fit.width) / 2.0));
        } else {
            fit.width = int(nearest(CW - 330.0));
            fit.left = Margin;
        }
        fit.height = int(nearest(double(fit.width) * double(H) / double(W)));
        fit.top = int(nearest((CH - fit.height) / 2.0));
    }
    return fit;
}

qint64 himetric(int pixels)
{
    return nearest(double(pixels) * 2540.0 / 96.0);
}

QRect pixels(const QRect &twips)
{
    return QRect(pixels(twips.left()), pixels(twips.top()), pixels(twips.width()), pixels(twips.height()));
}

int PalettePosition::next(int photoCount)
{
    if (index > 7) {
        index = 0;
        // The photo number counts only at this turn. Entry 7 comes twice running, as the last
        // upward and first downward step, and so does 0 at the other end.
        if (photoCount >= 16) {
            countDown = true;
            downIndex = 7;
        } else {
            countDown = false;
        }
    }
    const int chosen = countDown ? downIndex : index;
    if (countDown) {
        --downIndex;
        if (downIndex < 0) {
            countDown = false;
            index = 0;
        }
    } else {
        ++index;
    }
    return chosen;
}

qint32 colourValue(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    if (digits.endsWith(QLatin1Char('&')))
        digits.chop(1);
    bool ok = false;
    const quint32 value = digits.toUInt(&ok, 16);
    return ok ? qint32(value) : 0;
}

// For one photo or more the result is a square number no larger than the set, so gridSide finds an
// exact root and no cell stays empty.
int quickPhotoCount(int photos)
{
    if (photos <= 3)
        return 1;
    if (photos <= 8)
        return 4;
    if (photos <= 15)
        return 9;
    return 16;
}

} // namespace CollageGeometry
