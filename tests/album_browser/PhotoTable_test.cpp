/*
 * Checks how photo rows are built from an online XML answer, from the stored table and from an
 * exported web page read back in. All three fill the same columns: picture address, caption,
 * object id, date, thumbnail, a "0" and the link. The first two sources turn line breaks in
 * captions into HTML and give a single empty row when there is no photo, while the page reader
 * reports failure instead. Removal of duplicates and decoding of character references are tested
 * separately.
 */
#include <gtest/gtest.h>

#include "album_browser/PhotoTable.h"
#include "album_browser/WebAlbumMarkers.h"
#include "foundation/AppState.h"
#include "platform/Database.h"
#include "support/ProgramGlobals.h"
#include "support/TestHome.h"

namespace {

QString photoXml(const QList<QStringList> &photos)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><fql_query_response list=\"true\">");
    // A missing column becomes empty text through value(), so {"a"} is a photo with only its big
    // address. Values go in unescaped, so callers must write them as valid XML.
    for (const QStringList &p : photos) {
        xml += QStringLiteral("<photo><pid>1_1</pid><src_big>%1</src_big><src>%2</src><caption>%3</caption>"
                              "<object_id>%4</object_id><created>%5</created><link>%6</link></photo>")
                   .arg(p.value(0), p.value(1), p.value(2), p.value(3), p.value(4), p.value(5));
    }
    return xml + QStringLiteral("</fql_query_response>");
}

TEST(PhotoTableFql, ReadsTheColumnsAndMakesCaptionsHtmlReady)
{
    // Line breaks are written as character references because an XML parser turns a raw CR LF into
    // a single LF. CR LF becomes one break, LF CR two and a lone CR one; quotes stay escaped.
    const QList<PhotoRow> rows = PhotoTable::DownloadPhotoXML(photoXml({
        {"http://x/b1.jpg", "http://x/s1.jpg", "a&#13;&#10;b", "o1", "100", "http://fb/p1"},
        {"http://x/b2.jpg", "http://x/s2.jpg", "a&#10;&#13;b", "o2", "200", "http://fb/p2"},
        {"http://x/b3.jpg", "http://x/s3.jpg", "say &quot;hi&quot;&#13;x", "o3", "300", "http://fb/p3"},
    }));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (PhotoRow {"http://x/b1.jpg", "a<br/>b", "o1", "100", "http://x/s1.jpg", "0", "http://fb/p1"}));
    EXPECT_EQ(rows[1][1], "a<br/><br/>b") << "LF CR gives two";
    EXPECT_EQ(rows[2][1], "say &quot;hi&quot;<br/>x");
}

TEST(PhotoTableFql, AnAnswerWithoutPhotosLeavesOneEmptyPhoto)
{
    // A result of one row is therefore no proof of a photo; the row has to be compared with an
    // empty one. CountPhotos does tell the cases apart, with -1 for an unreadable answer.
    for (const QString &answer : {photoXml({}), QStringLiteral("not xml"), QString()}) {
        const QList<PhotoRow> rows = PhotoTable::DownloadPhotoXML(answer);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0], PhotoRow {});
    }
    EXPECT_EQ(PhotoTable::CountPhotos(photoXml({{"a"}, {"b"}})), 2);
    EXPECT_EQ(PhotoTable::CountPhotos(photoXml({{"a"}}).chopped(5)), -1) << "a cut-off answer is no answer";
}

class StoredPhotosTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        HomeTest::SetUp();
        strDataPath = home.dataRoot();
        setConnection();
        ASSERT_NE(objConnection, nullptr);
    }
    void TearDown() override
    {
        // The connection is a global, so it is reset to null after deletion to keep a later test
        // from using a dead pointer.
        delete objConnection;
        objConnection = nullptr;
    }
    void addPhoto(qint32 album, const QVariant &url, const QString &caption)
    {
        // A failed ASSERT leaves only this helper and not the calling test. The url is a QVariant
        // so that a database Null can be stored as well as text.
        ASSERT_TRUE(objConnection->execute(
            "INSERT INTO tblPhotos (lngAlbumID, strPhotoUrl, strCaption, dtPhotoAdded, strThumbnailUrl, strPhotoLink) "
            "VALUES (?, ?, ?, '2013-05-06T07:08:09', 'thumb', 'link')",
            {album, url, caption}));
    }
};

TEST_F(StoredPhotosTest, StoredRowsKeepDoubleQuotesAndTurnLineBreaks)
{
    addPhoto(7, "http://x/1.jpg", "a\r\nb \"q\"");
    addPhoto(7, "http://x/2.jpg", "a\n\rb");
    // A photo of another album, which the query for album 7 must leave out.
    addPhoto(8, "http://x/other.jpg", "");
    PhotoTable::Error error;
    const QList<PhotoRow> rows = PhotoTable::FillDownloadArrFavPhoto("7", &error);
    EXPECT_FALSE(error.isError());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0], "http://x/1.jpg");
    EXPECT_EQ(rows[0][1], "a<br/>b \"q\"");
    EXPECT_EQ(rows[0][2], "");
    // Only checked for being filled, since the date's text form is not what this test is about.
    EXPECT_FALSE(rows[0][3].isEmpty());
    EXPECT_EQ(rows[0][4], "thumb");
    EXPECT_EQ(rows[0][5], "0");
    EXPECT_EQ(rows[0][6], "link");
    EXPECT_EQ(rows[1][1], "a<br/><br/>b");

    const QList<PhotoRow> none = PhotoTable::FillDownloadArrFavPhoto("9", &error);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0], PhotoRow {});

    // A QVariant built from a type alone is null and is stored as a database Null, which is not
    // the same as an empty string.
    addPhoto(10, QVariant(QMetaType(QMetaType::QString)), "x");
    PhotoTable::FillDownloadArrFavPhoto("10", &error);
    EXPECT_EQ(error.number, 94) << "a Null text is the stored road's error";
}

TEST(PhotoTableDuplicates, KeepsTheFirstPhotoOfEachAddress)
{
    // Only the first column is compared. Rows 3 and 5 repeat "a" and "b" and are dropped, which
    // leaves the captions 1, 2 and 4 in their original order.
    const QList<PhotoRow> rows {
        {"a", "1"}, {"b", "2"}, {"a", "3"}, {"A", "4"}, {"b", "5"}};
    const QList<PhotoRow> kept = PhotoTable::RemoveDuplicatePhotos(rows);
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[0][1], "1");
    EXPECT_EQ(kept[1][1], "2");
    EXPECT_EQ(kept[2][1], "4") << "compared case-sensitively";
    EXPECT_EQ(PhotoTable::RemoveDuplicatePhotos({{"", "x"}, {"c", "y"}}).size(), 1)
        << "an empty address matches the empty starting photo";
}

// A page in the exported form: photo lines between the markers and the
// thumbnails of the photo column.
QString exportedPage()
{
    const QString crlf = "\r\n";
    QString page = "<html><head><link rel=\"image_src\" href=\"http:\\/\\/x\\/cover.jpg\" />    <script type=\"text/javascript\">"
        + crlf + "function resize() {}" + crlf + QString(WebAlbumStartMarker) + crlf;
    // The script escapes each slash as \/, which the reader has to undo. The middle entry is empty
    // because the caption is taken from the alt text of the matching thumbnail.
    page += "var myArray0 = [\"http:\\/\\/x\\/big0.jpg\", \"\", \"http:\\/\\/fb\\/p0\"];" + crlf;
    page += "var myArray1 = [\"http:\\/\\/x\\/big1.jpg\", \"\", \"http:\\/\\/fb\\/p1\"];" + crlf;
    page += QString(WebAlbumEndMarker) + crlf + "var ArrMain = [];" + crlf + "</script></head>";
    // The images vary on purpose: named and numeric references, an alt in single quotes, and an
    // escaped & in an address. The commented-out image repeats the id Photo1 and must be ignored,
    // or its text would replace the empty caption.
    page += "<body onload=\"resize()\"><form action=\"\"><div id=\"leftcolumn\">"
            "<img class=\"divPhoto\" id=\"Photo0\" onclick=\"javascript:loadPhoto(0)\" alt=\"Fish &amp; chips &lt;b&gt; &#39;x&#39; &quot;q&quot;\" src=\"http://x/t0.jpg\" />"
            "<img class=\"divPhoto\" id=\"Photo1\" alt='' src=\"http://x/t1.jpg?a=1&amp;b=2\" />"
            "<!-- <img id=\"Photo1\" alt=\"commented\"> --></div></form></body></html>";
    return page;
}

TEST(ImportedWebAlbum, ReadsThePhotoLinesAndTheThumbnails)
{
    QList<PhotoRow> table;
    qint32 first = 0;
    PhotoTable::Error error;
    // The count passed in has to fit the page, here two lines and two images.
    ASSERT_TRUE(PhotoTable::ReadImportedWebAlbum(table, exportedPage(), 2, true, first, &error)) << error.description.toStdString();
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[0], (PhotoRow {"http://x/big0.jpg", "Fish & chips <b> 'x' \"q\"", "", "0", "http://x/t0.jpg", "0", " http://fb/p0"}))
        << "column 6 keeps the blank after the comma";
    EXPECT_EQ(table[1][4], "http://x/t1.jpg?a=1&b=2");
    EXPECT_EQ(table[1][1], "");
}

TEST(ImportedWebAlbum, APageThatDoesNotHoldTheCountFails)
{
    // Each case breaks one condition: a count of zero, three photos where the page holds two, a
    // missing end marker, and no page at all. Failure has to show both in the return value and in
    // the error object.
    const struct {
        const char *name;
        QString page;
        qint32 count;
    } cases[] = {
        {"count 0", exportedPage(), 0},
        {"more photos than lines and elements", exportedPage(), 3},
        {"markers missing", QString(exportedPage()).remove(QString(WebAlbumEndMarker)), 2},
        {"empty page", QString(), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<PhotoRow> table;
        qint32 first = 0;
        PhotoTable::Error error;
        EXPECT_FALSE(PhotoTable::ReadImportedWebAlbum(table, c.page, c.count, true, first, &error));
        EXPECT_TRUE(error.isError());
    }
}

TEST(ImportedWebAlbum, CharacterReferences)
{
    // Decoding makes a single pass, so &amp;amp; becomes &amp; and not a bare &. Hex 41 gives A
    // and decimal 66 gives B, while an unknown name and a lone & stay as they are.
    EXPECT_EQ(PhotoTable::DecodeCharacterReferences("a &amp;amp; &#x41;&#66; &bogus; & &nbsp;"),
        QString("a &amp; AB &bogus; & ") + QChar(0xA0));
}

} // namespace
