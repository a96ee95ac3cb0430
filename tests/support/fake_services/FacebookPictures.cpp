/*
 * Draws synthetic pictures, encodes them as JPEG and keeps the bytes for the life of the process,
 * so that a repeated request costs a lookup and a small splice. photo() and picture() fetch the
 * shared bytes through cached(), then withComment() puts the caller's tag into a copy, which
 * tagOf() can read back. The tag must stay out of the cache keys and the cached bytes, as one
 * stored picture serves many tags.
 */
#include "support/fake_services/FacebookPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include "support/fake_services/FacebookData.h"

namespace testsupport {

namespace {

// A picture with the detail of a photograph as far as JPEG is concerned:
// gradients, a few flat blobs and grain, so that it compresses like one.
QImage drawPicture(int width, int height, quint32 seed, int grain)
{
    QImage image(width, height, QImage::Format_RGB32);
    // All draws come from this one seeded generator in a fixed order, so adding or moving one
    // changes everything drawn after it.
    QRandomGenerator rng(seed);
    struct Blob {
        double x, y, r2;
        int red, green, blue;
    };
    Blob blobs[6];
    for (Blob &blob : blobs) {
        // The radius grows with the width: 40 to 239 pixels at 720 wide, about 5.6 to 33 at 100
        // wide.
        const double r = (40 + rng.bounded(200)) * width / 720.0;
        blob = {double(rng.bounded(width)), double(rng.bounded(height)), r * r, int(rng.bounded(256)),
            int(rng.bounded(256)), int(rng.bounded(256))};
    }
    const double phase = rng.bounded(100) / 10.0;
    auto clamp = [](double value) { return value < 0 ? 0 : value > 255 ? 255 : int(value); };
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double red = 255.0 * x / width;
            double green = 255.0 * y / height;
            double blue = 128 + 100 * std::sin((x + y) * 720.0 / width / 37.0 + phase);
            for (const Blob &blob : blobs) {
                const double dx = x - blob.x;
                const double dy = y - blob.y;
                // Blobs may overlap; the last one that covers the pixel gives its colour.
                if (dx * dx + dy * dy < blob.r2) {
                    red = blob.red;
                    green = blob.green;
                    blue = blob.blue;
                }
            }
            // One draw serves all three channels, which makes the grain grey. A grain of 12 gives
            // -12 to 12, so a red of 250 can reach 262 and needs the clamp.
            const int noise = grain > 0 ? int(rng.bounded(2 * grain + 1)) - grain : 0;
            line[x] = qRgb(clamp(red + noise), clamp(green + noise), clamp(blue + noise));
        }
    }
    return image;
}

QByteArray encode(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

// A comment segment right after the start-of-image marker.
QByteArray withComment(const QByteArray &jpeg, const QString &tag)
{
    if (jpeg.size() < 2 || tag.isEmpty())
        return jpeg;
    // The segment's length field has 16 bits and counts its own two bytes, so the text is cut well
    // below 65533. A tag of 10 bytes gives length 12, stored as 00 0C.
    const QByteArray text = tag.toUtf8().left(60000);
    const int length = int(text.size()) + 2;
    QByteArray segment;
    segment.append(char(0xFF)).append(char(0xFE)).append(char(length >> 8)).append(char(length & 0xFF));
    segment.append(text);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

struct Cache {
    std::mutex mutex;
    QHash<QString, QByteArray> pictures;
};

Cache &cache()
{
    static Cache instance;
    return instance;
}

QByteArray cached(const QString &key, const std::function<QByteArray()> &make)
{
    Cache &store = cache();
    // The lock is held while make() draws, so each key is drawn once and other callers wait.
    // make() must not call cached() itself, since the mutex is not recursive.
    std::lock_guard lock(store.mutex);
    auto it = store.pictures.constFind(key);
    if (it == store.pictures.constEnd())
        it = store.pictures.insert(key, make());
    return *it;
}

} // namespace

QByteArray FacebookPictures::photo(int variant, char kind, const QString &tag)
{
    variant = std::clamp(variant, 0, FacebookDataSet::pictureVariants() - 1);
    const QString key = QStringLiteral("photo-%1-%2").arg(variant).arg(QLatin1Char(kind));
    const QByteArray jpeg = cached(key, [variant, kind] {
        int width = 0;
        int height = 0;
        FacebookDataSet::pictureSize(variant, 'n', &width, &height);
        // The smaller kinds are scaled from this full-size drawing, so that they show the same
        // picture. Grain rises with the variant, 12 for 0 and 18 for 1, which makes the files
        // compress less well.
        const QImage big = drawPicture(width, height, 4200 + quint32(variant), 12 + 6 * variant);
        if (kind == 'n')
            return encode(big, 85);
        FacebookDataSet::pictureSize(variant, kind, &width, &height);
        return encode(big.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 85);
    });
    return withComment(jpeg, tag);
}

QByteArray FacebookPictures::picture(const QString &type, const QString &tag)
{
    int width = 50;
    int height = 50;
    if (type == QLatin1String("small")) {
        height = 63;
    } else if (type == QLatin1String("normal")) {
        width = 100;
        height = 125;
    } else if (type == QLatin1String("large")) {
        width = 200;
        height = 250;
    }
    const QString key = QStringLiteral("picture-%1x%2").arg(width).arg(height);
    const QByteArray jpeg
        = cached(key, [width, height] { return encode(drawPicture(width, height, 77, 6), 85); });
    return withComment(jpeg, tag);
}

QString FacebookPictures::tagOf(const QByteArray &jpeg)
{
    // Only a comment directly behind the two-byte start marker is found, which is where
    // withComment() puts it.
    if (jpeg.size() < 6 || uchar(jpeg.at(2)) != 0xFF || uchar(jpeg.at(3)) != 0xFE)
        return {};
    const int length = (uchar(jpeg.at(4)) << 8) | uchar(jpeg.at(5));
    return QString::fromUtf8(jpeg.mid(6, length - 2));
}

} // namespace testsupport
