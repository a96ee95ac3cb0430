// The features page window: it opens the page of the Resources folder and
// waits for it, drags by its title bar and closes by its two buttons.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>

#include "ShellTestHelpers.h"
#include "foundation/AppState.h"
#include "platform/BrowserHost.h"
#include "platform/DefaultInstance.h"
#include "platform/Twips.h"
#include "shell/frmFeatures.h"
#include "support/Screenshots.h"
#include "support/TestHome.h"

using platform::tw;

namespace {

class FeaturesTest : public testsupport::HomeTest {
protected:
    void SetUp() override { strResourcePath = home.resourcePath(); }
    void TearDown() override
    {
        platform::DefaultInstance<frmFeatures>::unload();
        shelltest::flushDeletes();
        strResourcePath.clear();
    }
};

TEST_F(FeaturesTest, LoadingOpensTheFeaturesPageWithoutItsBorder)
{
    frmFeatures &w = frmFeatures::instance();
    ASSERT_FALSE(w.loadError());
    // The load has waited for the page.
    EXPECT_TRUE(w.WebBrowser1->isComplete());
    EXPECT_EQ(w.WebBrowser1->url().toLocalFile(), home.resourcePath() + frmFeatures::PageFile);
    EXPECT_EQ(w.WebBrowser1->title(), QStringLiteral("Snapshot of Features and Benefits"));
    const std::optional<QVariant> border
        = w.WebBrowser1->evaluate(QStringLiteral("document.body.style.borderWidth"));
    ASSERT_TRUE(border.has_value());
    EXPECT_EQ(border->toString(), QStringLiteral("0px"));

    EXPECT_EQ(w.size(), QSize(tw(12570), tw(10110)));
    EXPECT_EQ(w.lblCaption->text(), QStringLiteral("Snapshot of Features and Benefits"));
    EXPECT_EQ(w.btnClose.ToolTip(), QStringLiteral("Close Window"));
    EXPECT_EQ(w.cmdCancel.Caption(), QStringLiteral("Close"));
    EXPECT_EQ(w.btnShare.Caption(), QStringLiteral("Share"));

    // A picture for a look by eye, beside the test program.
    w.show();
    QTest::qWait(500);
    testsupport::shoot(&w, QStringLiteral("frmFeatures.png"));
}

TEST_F(FeaturesTest, ShareDoesNothingAndBothClosesUnloadIt)
{
    for (const bool viaTitleBar : {false, true}) {
        frmFeatures &w = frmFeatures::instance();
        w.show();
        shelltest::press(w.btnShare);
        shelltest::flushDeletes();
        ASSERT_TRUE(frmFeatures::isLoaded());
        EXPECT_TRUE(w.isVisible());
        shelltest::press(viaTitleBar ? w.btnClose : w.cmdCancel);
        shelltest::flushDeletes();
        EXPECT_FALSE(frmFeatures::isLoaded());
    }
}

} // namespace
