/*
 * Takes pictures of widgets and measures colours in them, for checks on how a window is drawn.
 */
#include "support/Screenshots.h"

#include <cmath>

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include "platform/Colors.h"

namespace testsupport {

QImage shoot(QWidget *window, const QString &fileName)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QImage image = window->grab().toImage();
    image.save(QDir(folder).filePath(fileName));
    return image;
}

QColor ole(qint32 value)
{
    return platform::Colors::toQColor(value, Qt::magenta);
}

// Allows a difference of 3 in each channel: 100 matches 103 but not 104. Alpha is ignored.
bool near(const QColor &seen, const QColor &wanted)
{
    return qAbs(seen.red() - wanted.red()) <= 3 && qAbs(seen.green() - wanted.green()) <= 3
        && qAbs(seen.blue() - wanted.blue()) <= 3;
}

namespace {

// Undoes the sRGB curve per channel, then weights the results to a luminance from 0 for black to 1
// for white.
double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

} // namespace

double captionContrast(QWidget *control)
{
    const QImage image = control->grab().toImage();
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        // Takes the face two pixels in, or at the last column of a narrower image, anew for each
        // row so that a vertical gradient does not count as contrast.
        const double face = luminance(image.pixelColor(qMin(2, image.width() - 1), y));
        for (int x = 0; x < image.width(); ++x) {
            const double seen = luminance(image.pixelColor(x, y));
            // Black on white gives (1 + 0.05) / (0 + 0.05) = 21.
            best = qMax(best, (qMax(seen, face) + 0.05) / (qMin(seen, face) + 0.05));
        }
    }
    return best;
}

} // namespace testsupport
