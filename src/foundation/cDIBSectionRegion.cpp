#include "foundation/cDIBSectionRegion.h"

#include <vector>

#include <QWidget>

#include "foundation/cDIBSection.h"

namespace {

// One row's opaque runs as [left, right) pairs.
using Runs = std::vector<int>;

void opaqueRuns(const uchar *row, int width, uchar blue, uchar green, uchar red, Runs &runs)
{
    runs.clear();
    int x = 0;
    while (x < width) {
        while (x < width && row[3 * x] == blue && row[3 * x + 1] == green && row[3 * x + 2] == red)
            ++x;
        if (x == width)
            break;
        const int left = x;
        while (x < width && !(row[3 * x] == blue && row[3 * x + 1] == green && row[3 * x + 2] == red))
            ++x;
        runs.push_back(left);
        runs.push_back(x);
    }
}

// An empty mask means "no mask" to Qt, so a window that must show nothing
// gets a region that lies wholly outside it.
QRegion maskFor(const QRegion &region)
{
    return region.isEmpty() ? QRegion(-1, -1, 1, 1) : region;
}

} // namespace

cDIBSectionRegion::~cDIBSectionRegion()
{
    Destroy();
}

void cDIBSectionRegion::Create(const cDIBSection &cDib, int lTransColor)
{
    Destroy();
    const uchar red = lTransColor & 0xFF;
    const uchar green = (lTransColor >> 8) & 0xFF;
    const uchar blue = (lTransColor >> 16) & 0xFF;

    // The opaque pixels, gathered row by row as runs; rows with the same runs
    // as the row above widen that band, so the region is built in one go in
    // the banded form QRegion keeps, not by uniting rectangles one by one.
    const QImage &image = cDib.image();
    const int width = image.isNull() ? 0 : cDib.Width();
    const int height = image.isNull() ? 0 : cDib.Height();
    std::vector<QRect> rects;
    Runs band;
    Runs row;
    int bandTop = 0;
    auto closeBand = [&](int bottom) {
        for (size_t i = 0; i < band.size(); i += 2)
            rects.emplace_back(QPoint(band[i], bandTop), QPoint(band[i + 1] - 1, bottom - 1));
    };
    for (int y = 0; y < height; ++y) {
        opaqueRuns(image.constScanLine(y), width, blue, green, red, row);
        if (y > 0 && row == band)
            continue;
        closeBand(y);
        band.swap(row);
        bandTop = y;
    }
    closeBand(height);

    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    m_region = region;
}

void cDIBSectionRegion::setApplied(QWidget *hWnd, bool bState)
{
    if (!hWnd)
        return;
    if (bState) {
        if (!m_windows.contains(hWnd))
            m_windows.append(hWnd);
        if (m_region)
            hWnd->setMask(maskFor(*m_region));
        else
            hWnd->clearMask();
    } else {
        hWnd->clearMask();
        m_windows.removeOne(hWnd);
    }
    hWnd->update();
}

void cDIBSectionRegion::Destroy()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows)) {
        if (window) {
            window->clearMask();
            window->update();
        }
    }
    m_windows.clear();
    m_region.reset();
}

QList<QWidget *> cDIBSectionRegion::windows() const
{
    QList<QWidget *> windows;
    for (const QPointer<QWidget> &window : m_windows) {
        if (window)
            windows.append(window);
    }
    return windows;
}
