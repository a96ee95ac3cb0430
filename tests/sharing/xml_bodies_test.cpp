// The XML the sharing clients send stays well-formed whatever the values.
#include "OrvantoFixture.h"

#include "sharing/clsGoogle.h"
#include "sharing/clsOrvanto.h"
#include "support/StrictXml.h"

namespace {

const QString Hostile = QStringLiteral("it's \"q\" <a> & &nbsp; b") + QChar(0) + QChar(0x1B) + QChar(0x2028)
    + QStringLiteral("</Filename><x>file:///etc/passwd");
// What XML 1.0 can carry of it.
const QString Readable = QStringLiteral("it's \"q\" <a> & &nbsp; b") + QChar(0x2028)
    + QStringLiteral("</Filename><x>file:///etc/passwd");

using XmlBodiesTest = orvantotest::OrvantoTest;

TEST_F(XmlBodiesTest, TheUploadEnvelopeOfAHostileFileNameParsesStrictly)
{
    // A file name has no "/" of its own: the folder's part is cut off.
    const QString name = QString(Hostile).replace(QLatin1Char('/'), QLatin1Char('|'));
    // Changed in the same way as the name, so "</Filename>" is expected back as "<|Filename>".
    const QString readable = QString(Readable).replace(QLatin1Char('/'), QLatin1Char('|'));
    clsOrvanto client;
    const QByteArray body
        = client.uploadEnvelope(QByteArray("\xFF\xD8\x00\x01", 4), QStringLiteral("/p/") + name);
    ASSERT_EQ(testsupport::strictXmlError(body), QString());
    EXPECT_EQ(testsupport::strictXmlTexts(QString::fromUtf8(body), QStringLiteral("Filename")),
        QStringList {readable});
    // The "<x>" in the name must stay text and not become an element.
    EXPECT_EQ(testsupport::strictXmlTexts(QString::fromUtf8(body), QStringLiteral("x")), QStringList());
}

TEST_F(XmlBodiesTest, AtomEntriesOfHostileNamesParseStrictly)
{
    const QByteArray folder = clsGoogle::folderEntry(Hostile);
    ASSERT_EQ(testsupport::strictXmlError(folder), QString());
    EXPECT_EQ(testsupport::strictXmlTexts(QString::fromUtf8(folder), QStringLiteral("title")),
        QStringList {Readable});

    const QByteArray body = clsGoogle::attachmentBody(Hostile, Hostile, QStringLiteral("jpeg"), "bytes");
    // Skips the four characters of the blank line that ends the part's headers. If it is missing,
    // indexOf gives -1 and start becomes 3, which the assertion below catches.
    const qsizetype start = body.indexOf("\r\n\r\n") + 4;
    const qsizetype end = body.indexOf("\r\n--END_OF_PART", start);
    ASSERT_GT(start, 3);
    const QByteArray entry = body.mid(start, end - start);
    ASSERT_EQ(testsupport::strictXmlError(entry), QString());
    EXPECT_EQ(testsupport::strictXmlTexts(QString::fromUtf8(entry), QStringLiteral("summary")),
        QStringList {Readable});
}

} // namespace
