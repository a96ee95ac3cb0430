#include <gtest/gtest.h>

#include "album_browser/PhotoTable.h"
#include "album_browser/WebAlbumImport.h"
#include "album_viewer/WebAlbumPage.h"

namespace {

// The exported page, as the export writes it, reads back into the photo
// table as the import and the stored-album download see it.
TEST(WebAlbumReadBack, TheExportedPageReadsBackAsItsPhotos)
{
    WebAlbumPage::Input input;
    input.photos = {
        {"http://x/big0.jpg", "Fish & chips<br/>at &quot;Joe's&quot;", "http://x/t0.jpg", "http://fb/p0"},
        {"http://x/big1.jpg", "", "http://x/t1.jpg", "http://fb/p1"},
        {"http://x/big2.jpg", "<script>alert(1)</script>", "http://x/t2.jpg", "http://fb/p2"},
    };
    input.palette = QStringList(14, "#FFFFFF");
    const QString page = WebAlbumPage::compose(input);

    EXPECT_EQ(WebAlbumImport::PhotoLineCount(page), 3);
    QList<PhotoRow> table;
    qint32 first = 0;
    PhotoTable::Error error;
    ASSERT_TRUE(PhotoTable::ReadImportedWebAlbum(table, page, 3, true, first, &error)) << error.description.toStdString();
    ASSERT_EQ(table.size(), 3);
    EXPECT_EQ(table[0][0], "http://x/big0.jpg");
    EXPECT_EQ(table[0][6], " http://fb/p0");
    EXPECT_EQ(table[0][4], "http://x/t0.jpg");
    // The alt value as a browser reads it: the caption as markup that shows
    // the same text it showed before the export.
    EXPECT_EQ(table[0][1].toStdString(), "Fish &amp; chips<br/>at &quot;Joe&#39;s&quot;");
    EXPECT_EQ(table[2][1].toStdString(), "&lt;script&gt;alert(1)&lt;/script&gt;") << "read as text; nothing of it runs";
    EXPECT_EQ(table[1][3], "0");
}

} // namespace
