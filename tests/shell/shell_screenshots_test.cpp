// Renders the shell's windows offscreen and keeps the pictures beside the
// test program (screenshots/*.png) for a look by eye; checks the sizes and
// colours a user would see.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include "ShellTestHelpers.h"
#include "foundation/AppState.h"
#include "platform/Colors.h"
#include "platform/Database.h"
#include "platform/DefaultInstance.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "shell/frmFeaturesNew.h"
#include "shell/frmRunAsAdmin.h"
#include "shell/frmSettings.h"
#include "shell/frmSplash.h"
#include "support/ProgramGlobals.h"
#include "support/Screenshots.h"
#include "support/TestHome.h"

using platform::tw;

namespace {

using testsupport::near;
using testsupport::ole;
using testsupport::shoot;

// Each test shows a window, lets the event queue run so that pending layout and paint work is
// done, then hands the window to shoot() and checks the returned image. The checks are EXPECT and
// not ASSERT, so a mismatch doesn't skip the clean-up at the end of a test.
class ShellScreenshots : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        strAppTitle = QStringLiteral("Ravo Lumora Deru - Vare - Orvanto");
        testsupport::ProgramGlobals::useHome(home);
        setConnection();
        // Joined onto strResourcePath, so that path must be set before this line runs.
        OptionCache.strKLDefaultMusicFile = strResourcePath + QStringLiteral("Music/Default Music.mp3");
        OptionCache.strKLDefaultImageFile = QStringLiteral("#800040");
        OptionCache.blnKLDefaultIncludeCaption = true;
        OptionCache.blnIncludeAlbumInfo = true;
    }
    void TearDown() override
    {
        // The windows go before the connection, and flushDeletes() runs in between, so that
        // deferred deletions are carried out while objConnection still exists.
        platform::DefaultInstance<frmSettings>::unload();
        frmSplash::Unload();
        shelltest::flushDeletes();
        delete objConnection;
        objConnection = nullptr;
    }
};

TEST_F(ShellScreenshots, Splash)
{
    frmSplash &splash = frmSplash::instance();
    splash.show();
    QCoreApplication::processEvents();
    const QImage image = shoot(&splash, QStringLiteral("frmSplash.png"));
    EXPECT_EQ(image.size(), QSize(tw(10290), tw(6330)));
    // As it stands on a grey desktop: only its shape shows (offscreen windows draw no masks).
    QImage onDesktop(image.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the grey must be laid down before anything is drawn
    // or compared.
    onDesktop.fill(QColor(96, 96, 96));
    QPainter painter(&onDesktop);
    // Clipping to the window's mask leaves the grey untouched wherever the splash has no shape.
    painter.setClipRegion(splash.mask());
    painter.drawImage(0, 0, image);
    painter.end();
    onDesktop.save(
        QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/frmSplash-shaped.png"));
    // The corner lies outside the mask and keeps the grey, while the centre lies inside it and
    // must match the unclipped picture.
    EXPECT_EQ(onDesktop.pixelColor(0, 0), QColor(96, 96, 96));
    EXPECT_EQ(onDesktop.pixelColor(image.width() / 2, image.height() / 2),
        image.pixelColor(image.width() / 2, image.height() / 2));
}

TEST_F(ShellScreenshots, RunAsAdminNotice)
{
    auto *notice = new frmRunAsAdmin;
    notice->show();
    QCoreApplication::processEvents();
    const QImage image = shoot(notice, QStringLiteral("frmRunAsAdmin.png"));
    EXPECT_EQ(image.size(), QSize(tw(11985), tw(9000)));
    // The Close button is shaded from &HAD7B63 at its top to &H5F3825 at its foot.
    const QRect button = notice->btnNo.widget()->geometry().translated(notice->fraButtons->pos());
    // These colours are written blue-green-red: 0xAD7B63 is red 0x63, green 0x7B, blue 0xAD, or
    // RGB (99, 123, 173).
    EXPECT_TRUE(near(image.pixelColor(button.left() + 6, button.top()), ole(0xAD7B63)));
    // QRect::bottom() is top + height - 1, so this samples the button's last row and not the one
    // below it.
    EXPECT_TRUE(near(image.pixelColor(button.left() + 6, button.bottom()), ole(0x5F3825)));
    delete notice;
}

TEST_F(ShellScreenshots, WelcomePicture)
{
    frmFeaturesNew &w = frmFeaturesNew::instance();
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(shoot(&w, QStringLiteral("frmFeaturesNew.png")).size(), QSize(tw(13500), tw(7875)));
    // TearDown() doesn't unload this window, so the test does it itself.
    platform::DefaultInstance<frmFeaturesNew>::unload();
}

TEST_F(ShellScreenshots, SettingsEveryPage)
{
    frmSettings &w = frmSettings::instance();
    w.show();
    QCoreApplication::processEvents();
    // The number picks both the page and its entry in btnMode; the name goes into the picture's
    // file name and the failure message.
    const std::pair<qint16, const char *> pages[] = {{frmSettings::PageUpdate, "update"},
        {frmSettings::PageCustomizing, "customizing"}, {frmSettings::PageMusic, "music"},
        {frmSettings::PageShare, "share"}, {frmSettings::PageAbout, "about"}};
    for (const auto &[index, name] : pages) {
        w.LoadTab(index);
        QCoreApplication::processEvents();
        const QImage image = shoot(&w, QStringLiteral("frmSettings-%1.png").arg(QLatin1String(name)));
        EXPECT_EQ(image.size(), QSize(tw(8160), tw(7395)));
        // Title bar shading, white body.
        EXPECT_TRUE(near(image.pixelColor(tw(4000), 0), ole(0x99593B)));
        EXPECT_EQ(image.pixelColor(tw(7900), tw(3000)), QColor(Qt::white));
        // The selected menu button is filled with the title colour.
        const QWidget *button = w.btnMode[index].widget();
        // The point is in the button's own coordinates, 6 pixels in from its right edge, and must
        // be mapped to the window because the picture starts at the window's corner.
        const QPoint inside = button->mapTo(&w, QPoint(button->width() - 6, 4));
        EXPECT_TRUE(near(image.pixelColor(inside), ole(0x99593B))) << name;
    }
    w.pbr1->show();
    // With a range of 1 to 4, the value 3 stands at (3 - 1) / (4 - 1), two thirds of the way.
    w.pbr1->setMinValue(1);
    w.pbr1->setMaxValue(4);
    w.pbr1->setValue(3);
    // The loop ended on the About page, so the update page is loaded again; this last picture is
    // only for the eye, with no check on it.
    w.LoadTab(frmSettings::PageUpdate);
    QCoreApplication::processEvents();
    shoot(&w, QStringLiteral("frmSettings-updating.png"));
}

} // namespace
