#include "picture/WholePicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace WholePicture {

namespace {

// A JPEG cut short still decodes, grey below the cut, with a warning the
// reader keeps to itself; its last bytes tell: a whole JPEG ends with the
// end-of-image marker.
bool jpegEndsWhole(const QByteArray &bytes)
{
    if (!bytes.startsWith("\xFF\xD8"))
        return true; // not a JPEG: the decoder's word stands
    // Some writers pad after the marker; allow a little trailing slack.
    const qsizetype tail = qMin<qsizetype>(bytes.size(), 64);
    return bytes.right(tail).contains("\xFF\xD9");
}

bool decodeAll(const QByteArray &bytes, QImage *image)
{
    if (bytes.isEmpty())
        return false;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return false;
    // Judging alone needs every byte decoded, not every pixel: a JPEG read at
    // an eighth of its size still walks all of its data, at a fraction of the cost.
    if (!image && reader.format() == "jpeg") {
        const QSize full = reader.size();
        if (full.isValid())
            reader.setScaledSize(QSize(qMax(1, full.width() / 8), qMax(1, full.height() / 8)));
    }
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return false;
    if (image)
        *image = std::move(decoded);
    return true;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool decodes(const QByteArray &bytes, QImage *image)
{
    return jpegEndsWhole(bytes) && decodeAll(bytes, image);
}

bool decodesOwn(const QByteArray &bytes, QImage *image)
{
    return decodeAll(bytes, image);
}

bool decodesOwnFile(const QString &path, QImage *image)
{
    return decodeAll(contentOf(path), image);
}

} // namespace WholePicture
