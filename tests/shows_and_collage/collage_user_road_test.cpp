/*
 * Drives the collage maker through its option and preview windows and checks the picture it
 * produces. The answers are queued on a ModalDriver before the maker starts; each one casts the
 * window to the type it expects, works its controls and presses a button. The output hooks record
 * the wallpaper call and keep the written bitmap in memory, and the final checks read that copy
 * and the Desktop file.
 */
#include <QLineEdit>
#include <QTest>

#include "CollageFixture.h"
#include "platform/controls/ctCheck.h"
#include "shows_and_collage/CollageCaptionEditor.h"
#include "shows_and_collage/frmCollageAddText.h"
#include "shows_and_collage/frmPrintOrvanto.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"

using namespace collagetest;

namespace {

// The named control is a wrapper, so the click goes to its ctButton1 child. A failed ASSERT
// returns from this helper only; the calling handler carries on.
void press(QWidget *window, const char *button)
{
    QWidget *found = window->findChild<QWidget *>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    QTest::mouseClick(found->findChild<QWidget *>(QStringLiteral("ctButton1")), Qt::LeftButton, {}, QPoint(5, 5));
}

// The whole road with the real windows: the options window answered as a
// user would, the print preview shown and closed, the picture on the Desktop.
TEST_F(CollageTest, UserChoosesInTheRealWindowsAndFindsTheCollageOnTheDesktop)
{
    maker->setOptionsRunner(&frmCollageAddText::run);
    frmLoadCollage::Outputs outputs;
    outputs.setWallpaper = [this](const QString &path) {
        calls << QStringLiteral("wallpaper:") + path;
        return false;
    };
    // Kept under the bare file name, so the lookup of Orvanto.BMP below does not depend on the
    // folder it was written to.
    outputs.bitmapWritten = [this](const QString &bitmap, const QImage &picture) {
        bitmaps.insert(QFileInfo(bitmap).fileName(), picture);
    };
    surface->setOutputs(outputs);

    testsupport::ModalDriver driver;
    driver.onModal(
        [](QWidget *window) {
            auto *options = qobject_cast<frmCollageAddText *>(window);
            ASSERT_NE(options, nullptr);
            options->WBCollage->setText(QString());
            QTest::keyClicks(options->WBCollage->field(), QStringLiteral("Our summer"));
            options->chkSave->setValue(1);
            press(window, "cmdPrintOrvanto");
        },
        QStringLiteral("frmCollageAddText"));
    driver.onModal(
        [this](QWidget *window) {
            auto *preview = qobject_cast<frmPrintOrvanto *>(window);
            ASSERT_NE(preview, nullptr);
            previewed = preview->FileName();
            testsupport::shoot(window, QStringLiteral("frmPrintOrvanto_collage.png"));
            press(window, "cmdCancel");
        },
        QStringLiteral("frmPrintOrvanto"));

    maker->MakeCollageForLocalPhotos(localPhotos({{400, 300}, {300, 400}, {350, 350}, {400, 300}, {300, 300}}));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(driver.handledCount(), 2);
    EXPECT_EQ(maker->caption(), QStringLiteral("Our summer"));
    EXPECT_EQ(previewed, strResourcePath + QStringLiteral("Orvanto.jpg"));
    EXPECT_TRUE(QFileInfo::exists(desktop + QStringLiteral("/Ravo -16Dec2013-104512AM.jpg")));
    const QImage picture = bitmaps.value(QStringLiteral("Orvanto.BMP"));
    ASSERT_FALSE(picture.isNull());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    picture.save(folder + QStringLiteral("/collage_local.png"));
    // The caption strip, captured from the window, lies under the cells: white text on black.
    int light = 0;
    // The label's top divided by 15 gives the first row scanned. 340 columns by 40 rows make 13600
    // pixels, of which more than 50 must be light.
    for (int x = 150; x < 490; ++x) {
        for (int y = surface->lblCollageMsgTop / 15; y < surface->lblCollageMsgTop / 15 + 40; ++y)
            light += picture.pixelColor(x, y).lightness() > 200 ? 1 : 0;
    }
    EXPECT_GT(light, 50);
}

} // namespace
