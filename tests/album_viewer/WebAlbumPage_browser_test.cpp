/*
 * Composes an album page, loads it in the program's embedded browser and uses it through scripts,
 * to check that its viewer works and that values from the web stay text. SetUp builds the input
 * from the fake service, plants hostile values in the first two photos, writes the page and waits
 * until it is loaded. The tests click elements and read the page's state back, comparing it with
 * the input kept in m_input. Links that open a window are caught by a signal spy, which has to
 * exist before the click.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "WebAlbumReadBack.h"
#include "album_viewer/WebAlbumPage.h"
#include "foundation/Escape.h"
#include "platform/BrowserHost.h"
#include "platform/TextFile.h"
#include "support/Screenshots.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServicesTest.h"

namespace {

// Used for loading the page, for each script and for waiting on a new window.
constexpr int kLimitMs = 30000;

// An exported page as the export writes it, opened in the program's browser
// (no road of the program shows it; the user's browser does).
class ExportedPageTest : public testsupport::FakeServicesTest {
protected:
    void SetUp() override
    {
        FakeServicesTest::SetUp();
        testsupport::facebook(server).useSmallDataSet();
        const auto album = testsupport::facebook(server).albums().first();
        const auto photos = testsupport::facebook(server).photosOf(album.aid);
        // Fatal, because the first two photos are changed by index below and the third is opened
        // in the viewer test.
        ASSERT_GE(photos.size(), 3);
        WebAlbumPage::Input input;
        for (const auto &photo : photos.mid(0, 9))
            input.photos.append({photo.srcBig, photo.caption, photo.src, photo.link});
        // Hostile values from the web: none of them may run.
        input.photos[0].caption = "Ann's <img src=x onerror=\"window.ran=1\"> &apos; <script>window.ran=2</script>";
        input.photos[1].link = "javascript:window.ran=3";
        // Quotes, a question mark and a comma in the address test both the markup it is written
        // into and the share query.
        input.photos[1].fullUrl = photos[1].srcBig + "?a='1',b=\"2\"";
        input.IncludeCaption = true;
        input.IncludeUserProfile = true;
        input.IncludeColorTheme = true;
        input.sTheme = "Vivid";
        // Makes fourteen colours of six digits; i = 3, for example, gives #3CC6FF.
        for (int i = 0; i < 14; ++i)
            input.palette << QStringLiteral("#%1CC%2").arg(QString::number(i % 10), QString::number(9 - i % 10)) + "FF";
        input.StrHeaderLine1 = "<b>Ann</b>'s \"Summer\"";
        input.StrHeaderLine2 = "This page was created using Ravo Lumora";
        input.strHeaderFont1 = "18px";
        input.strHeaderFont2 = "12px";
        input.StrHeaderAlign = "Center";
        input.StrFooterAlign = "Center";
        input.StrFooterText = "https://www.ravolumora.example/";
        input.headerBackColor = "#FFFFFF";
        input.headerForeColor = "#808080";
        input.footerBackColor = "#FFFFFF";
        input.footerForeColor = "#808080";
        input.profileId = "100001";
        input.profilePicture = server.url("/100001/picture");
        input.productSite = "https://www.ravolumora.example/";
        input.shareIcon = server.url("/rsrc.php/v1/yH/r/eIpbnVKI9lR.png");
        input.facebookWeb = "http://www.facebook.com";
        QFile css(home.resourcePath() + "LiveBase.css");
        if (css.open(QIODevice::ReadOnly))
            input.styleSheet = QString::fromLatin1(css.readAll());
        // Kept after the hostile values are in, so the tests compare with exactly what was
        // composed.
        m_input = input;
        const QString path = home.path() + "/album.html";
        ASSERT_TRUE(platform::TextFile::write(path, WebAlbumPage::compose(input)));
        // As the user's browser shows a saved page: with its pictures from the web.
        page.view()->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        page.resize(1000, 700);
        page.show();
        page.loadFile(path);
        ASSERT_TRUE(page.waitUntilComplete(kLimitMs));
    }

    // A script that fails or times out gives an empty value, which reads as "" or 0 and so shows
    // up in the expectation that follows.
    QVariant eval(const QString &script) { return page.evaluate(script, kLimitMs).value_or(QVariant()); }
    QString display(const QString &id) { return eval("document.getElementById('" + id + "').style.display").toString(); }
    void click(const QString &script)
    {
        // The trailing 0 gives the script a plain number as its result, since click itself returns
        // nothing. The short wait lets the page react before its state is read.
        eval(script + ".click(); 0");
        QTest::qWait(50);
    }

    platform::BrowserHost page;
    WebAlbumPage::Input m_input;
};

TEST_F(ExportedPageTest, GridViewerStepsAndOpenWork)
{
    EXPECT_EQ(display("thumbnailview"), "block");
    EXPECT_EQ(display("rightcolumn"), "none");
    QTest::qWait(500);
    testsupport::shoot(&page, "web_album_grid.png");

    click("document.getElementById('Button1')");
    EXPECT_EQ(display("thumbnailview"), "none");
    EXPECT_EQ(display("rightcolumn"), "block");
    EXPECT_EQ(display("leftcolumn"), "block");

    click("document.getElementById('Photo2')");
    // The index counts from zero, so Photo2 is the third photo and matches photos[2].
    EXPECT_EQ(eval("current").toInt(), 2);
    // getAttribute returns the address as written in the page, where the src property would return
    // it as resolved by the browser.
    EXPECT_EQ(eval("document.querySelector('#rightcolumn img').getAttribute('src')").toString(), m_input.photos[2].fullUrl);
    EXPECT_EQ(eval("document.getElementById('rightcolumn').style.width").toString(), "80%");

    // These links are found by their text. If none matches, the script fails and current keeps its
    // old value, so the next line reports it.
    click("Array.from(document.querySelectorAll('#rightcolumn a')).find(a => a.textContent == 'Next')");
    EXPECT_EQ(eval("current").toInt(), 3);
    click("Array.from(document.querySelectorAll('#rightcolumn a')).find(a => a.textContent == 'Previous')");
    EXPECT_EQ(eval("current").toInt(), 2);
    QTest::qWait(500);
    testsupport::shoot(&page, "web_album_viewer.png");

    QSignalSpy windows(&page, &platform::BrowserHost::newWindowRequested);
    click("Array.from(document.querySelectorAll('#rightcolumn a')).find(a => a.textContent == 'Open')");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows.isEmpty(); }, kLimitMs));
    EXPECT_EQ(windows.first().first().toUrl(), QUrl(m_input.photos[2].link));
}

TEST_F(ExportedPageTest, ShareIconOpensTheShareAddressWithItsQueryEncoded)
{
    QSignalSpy windows(&page, &platform::BrowserHost::newWindowRequested);
    click("document.querySelector('#LeftPhotoId1 span img')");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows.isEmpty(); }, kLimitMs));
    const QUrl shared = windows.first().first().toUrl();
    EXPECT_EQ(shared.toString(QUrl::RemoveQuery), "http://www.facebook.com/sharer/sharer.php");
    const QUrlQuery query(shared);
    // The address has its own question mark and equals sign. Getting it back whole from "u" shows
    // that it was encoded as one value and did not spill into the share query.
    EXPECT_EQ(query.queryItemValue("u", QUrl::FullyDecoded), Escape::urlInPage(m_input.photos[1].fullUrl));
    EXPECT_EQ(query.queryItemValue("t", QUrl::FullyDecoded), m_input.photos[1].caption);

    // Cleared so that first() is the window of the second click and not the one already checked.
    windows.clear();
    click("document.querySelector('#LeftPhotoId0 span img')");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !windows.isEmpty(); }, kLimitMs));
    QString caption = m_input.photos[0].caption;
    // Apostrophes reach the share title as an entity, so "Ann's" arrives as "Ann&apos;s".
    caption.replace("'", "&apos;");
    EXPECT_EQ(QUrlQuery(windows.first().first().toUrl()).queryItemValue("t", QUrl::FullyDecoded), caption);
}

TEST_F(ExportedPageTest, HostileCaptionsLinksAndAddressesRunNothing)
{
    click("document.getElementById('Button1')");
    click("document.getElementById('Photo0')");
    click("document.getElementById('Photo1')");
    click("Array.from(document.querySelectorAll('#rightcolumn a')).find(a => a.textContent == 'Open')");
    click("document.querySelector('#thumbnailview a')");
    // Leaves time for handlers that run late, such as the onerror of an image that fails to load.
    QTest::qWait(300);
    // Each planted script would set window.ran, so the type stays "undefined" only if none of them
    // ran.
    EXPECT_EQ(eval("typeof window.ran").toString(), "undefined");
    // The single script element is the page's own; the one in the caption must not have become an
    // element.
    EXPECT_EQ(eval("document.querySelectorAll('script').length").toInt(), 1);
    // Header lines write both quotes as the apostrophe entity.
    EXPECT_EQ(eval("document.querySelector('#upperframe > span').textContent").toString(), "<b>Ann</b>'s 'Summer'");
    // alt is read after the browser has decoded the attribute once, and it must still hold the
    // caption in its escaped form.
    EXPECT_EQ(eval("document.getElementById('Photo0').alt").toString(), WebAlbumPage::textAsMarkup(m_input.photos[0].caption));
}

} // namespace
