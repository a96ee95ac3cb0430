/*
 * Checks the HTML that PreviewPage builds, byte for byte, against a stored page, and can rewrite
 * that page on request.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "WebAlbumReadBack.h"
#include "album_viewer/frmImagePreview.h"

namespace {

// The preview page of one photo, compared with its stored copy
// (RL_WRITE_GOLDEN=1 writes it afresh).
TEST(PreviewPage, MatchesTheStoredPage)
{
    const QString page = frmImagePreview::PreviewPage("/home/ann/.local/share/Quorvel/RavoLumora Deru - Vare/",
        "Ann's <b>Photos</b> & more", "https://photos.example/big/1.jpg?a=1&b=\"2\"",
        "Ann's (50%) \"best\" - day<br/><script>alert(1)</script>");
    const QString golden = QStringLiteral(RL_TEST_DATA_DIR "/album_viewer/preview_page.html");
    if (qEnvironmentVariableIsSet("RL_WRITE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(page.toUtf8());
    }
    QFile stored(golden);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.toUtf8(), stored.readAll());
    // These two checks still mean something when the stored page was just rewritten from this very
    // output and the comparison above cannot fail.
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_FALSE(page.contains("<b>"));
}

} // namespace
