/*
 * Feeds whole, cut and refused answers to the checks that decide whether a downloaded JSON object,
 * XML document or picture may be used. For JSON and XML a check combines the HTTP status, a
 * successful parse and the expected keys or root; for pictures it decodes the bytes. Several
 * truncated inputs are cut from good ones, so such a case differs from its accepted twin only in
 * what is missing.
 */
#include "foundation/WholeAnswer.h"
#include "picture/WholePicture.h"

#include <QBuffer>
#include <QImage>

#include <utility>

#include <gtest/gtest.h>

namespace {

// The buffer writes straight into bytes, so the encoded file is there as soon as save returns.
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
    // The two names at the end are the keys that must be present and not null; a refused answer
    // comes back as a value that is no dictionary.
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
        // GoogleTest accepts only letters, digits and underscores in a test name, so "cut
        // half-way" becomes cut_half_way. The cast matters because std::isalnum is undefined for
        // negative char values.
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
    // The start tag is complete but never closed, so the root name matches and the parse still has
    // to fail.
    EXPECT_FALSE(WholeAnswer::isWholeXml(200, QByteArray("<Envelope>"), u"Envelope"));
    EXPECT_FALSE(WholeAnswer::isWholeXml(503, whole, u"Envelope"));
    EXPECT_FALSE(WholeAnswer::isWholeXml(200, QByteArray("not xml"), {}));
    EXPECT_TRUE(WholeAnswer::isWholeXml(200, QString::fromUtf8(whole), u"Envelope"));
    // The declaration takes 21 characters, so 30 end just before the bracket that closes the
    // Envelope tag.
    EXPECT_FALSE(WholeAnswer::isWholeXml(200, QString::fromUtf8(whole.left(30)), u"Envelope"));
}

// The roads that read the answer take the parse from here: a service's own
// error document, or a 5xx's body, parsed but is not whole; a cut text did
// not parse at all.
TEST(WholeAnswer, AnXmlAnswerIsReadOnceAndToldParsedOrWhole)
{
    const QString list = QStringLiteral("<fql_query_response><user><uid>1</uid></user></fql_query_response>");
    const QString refused = QStringLiteral("<error_response><error_code>190</error_code></error_response>");
    const WholeAnswer::XmlAnswer read = WholeAnswer::readXml(200, list, u"fql_query_response");
    EXPECT_TRUE(read.parsed && read.whole);
    ASSERT_NE(read.document, nullptr);
    EXPECT_EQ(read.document->select_nodes("//uid").size(), 1u);
    // The first pair has a good status and the wrong root, the second the right root and a bad
    // status; either alone is enough to lose whole.
    for (const auto &[status, text] : {std::pair {200, refused}, std::pair {500, list}}) {
        const WholeAnswer::XmlAnswer answer = WholeAnswer::readXml(status, text, u"fql_query_response");
        EXPECT_TRUE(answer.parsed) << text.toStdString();
        EXPECT_FALSE(answer.whole) << status;
    }
    // Thirty characters end inside the opening uid tag.
    const WholeAnswer::XmlAnswer cut = WholeAnswer::readXml(200, list.left(30), u"fql_query_response");
    EXPECT_FALSE(cut.parsed || cut.whole);
}

TEST(WholeAnswer, APictureMustDecodeWhole)
{
    const QByteArray jpeg = picture("JPG");
    const QByteArray png = picture("PNG");
    EXPECT_TRUE(WholeAnswer::isWholePicture(jpeg));
    EXPECT_TRUE(WholeAnswer::isWholePicture(png));
    // Half a file still begins with its format's signature, so looking at the first bytes would
    // not be enough.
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
