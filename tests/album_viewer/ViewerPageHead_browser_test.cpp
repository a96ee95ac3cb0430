// The viewer's page head (the shipped style sheet inlined, with its sizing
// scripts) and taking an element out of the shown page.
#include "ViewerFixture.h"

#include "foundation/AppState.h"
#include "platform/TextFile.h"

using viewertest::ViewerTest;

namespace {

class ViewerPageHeadTest : public ViewerTest { };

TEST_F(ViewerPageHeadTest, HeadCarriesTheStyleSheetAndSizesTheColumns)
{
    openDirect(viewertest::plainPhotos(3));
    const QString head = viewer().BuildPageHead();
    const QString styleSheet
        = platform::TextFile::read(strDataPath + QStringLiteral("Resources/LiveBase.css")).value_or(QString());
    // A style sheet that can't be read becomes an empty text and stops the test here, since the
    // comparison below could otherwise pass with nothing inlined.
    ASSERT_FALSE(styleSheet.isEmpty());
    EXPECT_TRUE(head.startsWith(QStringLiteral("<html><head><style type=\"text/css\">") + styleSheet
        + QStringLiteral("</style>")));
    EXPECT_FALSE(head.contains(QStringLiteral("</script>"))) << "the caller closes the script";

    // The caller finishes the head: a page with two of the three columns.
    const QString page = head
        + QStringLiteral("function ready() { return 1; }\r\n   </script></head><body>"
                         "<div id=\"frame1\" style=\"position:absolute;top:20px;left:0\">a</div>"
                         "<div id=\"leftcolumn\" style=\"position:absolute;top:50px;left:100px\">b</div>"
                         "<table id=\"t\"><tbody><tr style=\"display:none\"><td>c</td></tr></tbody></table>"
                         "</body></html>");
    // The finished page goes through a file, so the browser parses the head and runs its scripts
    // as it would for a real page.
    const QString path = strDataPath + QStringLiteral("HTMLText/head.html");
    ASSERT_TRUE(platform::TextFile::write(path, page, platform::TextFile::Encoding::Utf8));
    // A separate browser shows this page, which leaves the viewer's own page untouched.
    platform::BrowserHost browser;
    browser.resize(600, 500);
    browser.show();
    browser.loadFile(path);
    ASSERT_TRUE(browser.waitUntilComplete(kLimitMs));
    // The value of the last expression, the array, comes back. ready() was appended by the test,
    // so its result shows that the added function landed in the script block the head had left
    // open.
    const QVariantList sized = browser
                                   .evaluate(QStringLiteral(
                                       "resize(); loopThroughTable('t');"
                                       "[window.innerHeight, document.getElementById('frame1').style.height,"
                                       " document.getElementById('leftcolumn').style.height,"
                                       " document.querySelector('#t tr').style.display,"
                                       " getComputedStyle(document.body).color, ready()]"),
                                       kLimitMs)
                                   .value_or(QVariant())
                                   .toList();
    ASSERT_EQ(sized.size(), 6) << "the scripts ran without an error (rightcolumn is missing)";
    const int inner = sized.at(0).toInt();
    // A column's height is the window's inner height less its own top and a fixed 106. With an
    // inner height of 500 that makes 374px for frame1 and 344px for leftcolumn, and reading the
    // real height keeps the check independent of the window system.
    EXPECT_EQ(sized.at(1).toString(), QStringLiteral("%1px").arg(inner - 20 - 106));
    EXPECT_EQ(sized.at(2).toString(), QStringLiteral("%1px").arg(inner - 50 - 106));
    // The row started as hidden, so this value can just come from loopThroughTable.
    EXPECT_EQ(sized.at(3).toString(), QStringLiteral("inline"));
    EXPECT_EQ(sized.at(4).toString(), QStringLiteral("rgb(59, 89, 153)")) << "the inlined style sheet applies";
}

TEST_F(ViewerPageHeadTest, RemoveElementByIdTakesOutOnlyThatElement)
{
    openDirect(viewertest::plainPhotos(3));
    // Makes sure the element exists beforehand, as its absence later would prove nothing
    // otherwise.
    ASSERT_TRUE(read(QStringLiteral("!!document.getElementById('DateTime_1')")).toBool());
    viewer().RemoveElementById(QStringLiteral("no such element"));
    // An id with quotes and script in it has to be treated as a plain name. Run as code it would
    // empty the body, and the thumbnail count below would drop to 0.
    viewer().RemoveElementById(QStringLiteral("x'); document.body.innerHTML=''; ('"));
    viewer().RemoveElementById(QStringLiteral("DateTime_1"));
    // Polled, so the test doesn't rely on the removal being finished when the call returns. The
    // two calls that must change nothing were made earlier, so damage from them would show in the
    // checks that follow.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !read(QStringLiteral("!!document.getElementById('DateTime_1')")).toBool(); }, kLimitMs));
    EXPECT_EQ(thumbnails(), 3) << "the rest of the page stays";
    EXPECT_TRUE(read(QStringLiteral("!!document.getElementById('MainTableCont')")).toBool());
}

} // namespace
