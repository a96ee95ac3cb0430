#include "foundation/ImageHelpers.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include "foundation/ShellHelpers.h"

namespace {

// The format the file's content shows, whatever its name says.
QByteArray contentFormat(QImageReader &reader)
{
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return {};
    return reader.format().toLower();
}

// The file name's own extension, if any, becomes ".jpg"; folders keep their names.
QString defaultJpegTarget(const QString &path)
{
    const qsizetype nameStart
        = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > nameStart)
        return path.left(dot) + QStringLiteral(".jpg");
    return path + QStringLiteral(".jpg");
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace

bool IsSupportedImageFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    const QByteArray format = contentFormat(reader);
    return format == "bmp" || format == "gif" || format == "jpeg" || format == "png";
}

QString ConvertImageToJpeg(const QString &path, bool deleteSource, const QString &target)
{
    QImageReader reader(path);
    const QByteArray format = contentFormat(reader);
    if (format.isEmpty())
        return {};
    if (format == "jpeg" || format == "jpg")
        return path;
    const QImage image = reader.read();
    if (image.isNull())
        return {};

    const QString destination = target.isEmpty() ? defaultJpegTarget(path) : target;
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        if (!writer.write(image))
            return {};
    }
    // Replaces any file at the target in one step, so a failed write leaves it as it was.
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size() || !file.commit())
        return {};
    // A target that is the source itself holds the result now.
    if (deleteSource && !sameFile(path, destination))
        DeleteFileQuiet(path);
    return destination;
}
