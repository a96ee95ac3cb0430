#include "foundation/WholeAnswer.h"
#include "platform/WholePicture.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray picture(const char *format)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

struct JsonCase {
    const char *name;
    int status;
    const char *text;
    bool whole;
};

class WholeAnswerJson : public testing::TestWithParam<JsonCase> { };

TEST_P(WholeAnswerJson, TakesOnlyAWholeObjectWithItsKeysAfterA2xx)
{
    const JsonCase &c = GetParam();
    const JsonValue value = WholeAnswer::jsonObject(c.status, QString::fromUtf8(c.text), {u"uid", u"url"});
    EXPECT_EQ(value.isDictionary(), c.whole) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Answers, WholeAnswerJson,
    testing::Values(JsonCase {"whole", 200, R"({"uid":"7","url":"https://dl.example/x"})", true},
        JsonCase {"created", 201, R"({"uid":"7","url":"u"})", true},
        JsonCase {"cut half-way", 200, R"({"uid":"7","url":"https://dl.drop)", false},
        JsonCase {"cut after the root", 200, "{", false},
        JsonCase {"a key missing", 200, R"({"uid":"7"})", false},
        JsonCase {"a key null", 200, R"({"uid":"7","url":null})", false},
        JsonCase {"a list, not an object", 200, R"([{"uid":"7","url":"u"}])", false},
        JsonCase {"a refusal with the keys", 500, R"({"uid":"7","url":"u"})", false},
        JsonCase {"no answer at all", 0, "", false},
        JsonCase {"garbage", 200, "\x01\x02<html>", false}),
    [](const testing::TestParamInfo<JsonCase> &info) {
        std::string name;
        for (const char *p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(WholeAnswer, XmlMustParseWithItsRootAfterA2xx)
{
    const QByteArray whole = "<?xml version=\"1.0\"?><Envelope><Body>x</Body></Envelope>";
    EXPECT_TRUE(WholeAnswer::isWholeXml(200, whole, u"Envelope"));
    EXPECT_TRUE(WholeAnswer::isWholeXml(200, whole));
    EXPECT_FALSE(WholeAnswer::isWholeXml(200, whole, u"feed"));
    EXPECT_FALSE(WholeAnswer::isWholeXml(200, whole.left(whole.size() / 2), u"Envelope"));
    EXPECT_FALSE(WholeAnswer::isWholeXml(200, QByteArray("<Envelope>"), u"Envelope"));
    EXPECT_FALSE(WholeAnswer::isWholeXml(503, whole, u"Envelope"));
    EXPECT_FALSE(WholeAnswer::isWholeXml(200, QByteArray("not xml"), {}));
    EXPECT_TRUE(WholeAnswer::isWholeXml(200, QString::fromUtf8(whole), u"Envelope"));
    EXPECT_FALSE(WholeAnswer::isWholeXml(200, QString::fromUtf8(whole.left(30)), u"Envelope"));
}

TEST(WholeAnswer, APictureMustDecodeWhole)
{
    const QByteArray jpeg = picture("JPG");
    const QByteArray png = picture("PNG");
    EXPECT_TRUE(WholeAnswer::isWholePicture(jpeg));
    EXPECT_TRUE(WholeAnswer::isWholePicture(png));
    EXPECT_FALSE(WholeAnswer::isWholePicture(jpeg.left(jpeg.size() / 2)));
    EXPECT_FALSE(WholeAnswer::isWholePicture(png.left(png.size() / 2)));
    EXPECT_FALSE(WholeAnswer::isWholePicture("<html><body>Not found</body></html>"));
    EXPECT_FALSE(WholeAnswer::isWholePicture(QByteArray()));
}

// Many cameras write data after a JPEG's end marker (a motion clip, a maker's
// trailer). Such a photo of the user's own is whole; the same bytes over the
// network could be a transfer cut short and are refused.
TEST(WholeAnswer, AnOwnPhotoMayCarryDataAfterItsEnd)
{
    const QByteArray withTrailer = picture("JPG") + QByteArray(4096, 'm');
    EXPECT_TRUE(WholePicture::decodesOwn(withTrailer));
    EXPECT_FALSE(WholeAnswer::isWholePicture(withTrailer));
    EXPECT_FALSE(WholePicture::decodesOwn("<html><body>Not found</body></html>"));
}

} // namespace
