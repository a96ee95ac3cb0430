/*
 * Checks that pictures are recognised by their bytes and not by their names, and how
 * ConvertImageToJpeg chooses its target and treats the source. The result is the path of the JPEG,
 * which is the source itself if that already was one, or empty text if the source cannot be read.
 * Each test writes its own small files below the fixture's home folder and then looks at what is
 * left on disk.
 */
#include "foundation/ImageHelpers.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

// A 1x1 GIF: Qt reads GIF but cannot write it.
const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=");

class ImageHelpersTest : public testsupport::HomeTest {
protected:
    QString dir() const { return home.path() + "/pics/"; }

    QString save(const QString &name, const char *format)
    {
        const QString path = dir() + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The sides differ, so a picture that came back turned or with another size would be
        // noticed.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir() + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed and its buffer written out when file goes out of scope, before the
        // caller opens the path.
        file.write(bytes);
        return path;
    }

    static QByteArray formatOf(const QString &path)
    {
        QImageReader reader(path);
        // Makes the reader ignore the extension, which these tests deliberately get wrong in
        // places.
        reader.setDecideFormatFromContent(true);
        return reader.format();
    }
};

TEST_F(ImageHelpersTest, SupportedFormatsAreJudgedByContent)
{
    EXPECT_TRUE(IsSupportedImageFile(save("a.png", "PNG")));
    EXPECT_TRUE(IsSupportedImageFile(save("a.bmp", "BMP")));
    EXPECT_TRUE(IsSupportedImageFile(save("a.jpg", "JPEG")));
    EXPECT_TRUE(IsSupportedImageFile(write("a.gif", kGif)));
    EXPECT_TRUE(IsSupportedImageFile(save("png-named.txt", "PNG")));
    // Qt can write and read PPM, so the refusal comes from the list of supported formats and not
    // from a failed read.
    EXPECT_FALSE(IsSupportedImageFile(save("a.ppm", "PPM")));
    EXPECT_FALSE(IsSupportedImageFile(write("fake.jpg", "not a picture")));
    EXPECT_FALSE(IsSupportedImageFile(dir() + "missing.png"));
    EXPECT_FALSE(IsSupportedImageFile(dir()));
}

TEST_F(ImageHelpersTest, DefaultTargetChangesOnlyTheFileNamesExtension)
{
    // The folder carries the same extension as the file, so replacing the first or every ".PNG" in
    // the path would point to a folder that does not exist.
    const QString source = save("album.PNG/photo.PNG", "PNG");
    const QString target = ConvertImageToJpeg(source, true, QString());
    EXPECT_EQ(target, dir() + "album.PNG/photo.jpg");
    EXPECT_EQ(formatOf(target), "jpeg");
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(QImage(target).size(), QSize(8, 6));
}

TEST_F(ImageHelpersTest, ExistingTargetIsReplacedAndTheSourceKeptWhenNotAsked)
{
    const QString source = save("collage.bmp", "BMP");
    const QString target = write("out/collage.jpg", "old");
    EXPECT_EQ(ConvertImageToJpeg(source, false, target), target);
    EXPECT_EQ(formatOf(target), "jpeg");
    EXPECT_TRUE(QFileInfo::exists(source));
}

TEST_F(ImageHelpersTest, JpegSourceIsReturnedUntouchedEvenWithATarget)
{
    const QString source = save("photo.jpeg", "JPEG");
    // Both the request to delete and the other target are ignored for a JPEG.
    EXPECT_EQ(ConvertImageToJpeg(source, true, dir() + "other.jpg"), source);
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_FALSE(QFileInfo::exists(dir() + "other.jpg"));
}

TEST_F(ImageHelpersTest, PictureMisnamedAsJpgIsConvertedInPlaceAndKept)
{
    const QString source = save("wrong.jpg", "PNG");
    // The default target has the same path as the source here, so deleting the source after the
    // conversion would delete the result.
    EXPECT_EQ(ConvertImageToJpeg(source, true), source);
    EXPECT_EQ(formatOf(source), "jpeg");
}

TEST_F(ImageHelpersTest, UnreadableSourceGivesEmptyText)
{
    EXPECT_EQ(ConvertImageToJpeg(dir() + "missing.png", true), "");
    const QString junk = write("junk.png", "junk");
    EXPECT_EQ(ConvertImageToJpeg(junk, true), "");
    // Deletion was asked for, but a failed conversion must leave the source in place.
    EXPECT_TRUE(QFileInfo::exists(junk));
}

} // namespace
