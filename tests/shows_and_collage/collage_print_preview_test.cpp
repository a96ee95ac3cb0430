/*
 * Shows the collage print preview real JPEG files and checks what its picture, clicks and order
 * button lead to. The fixture writes a picture into the test's home folder and puts recorders in
 * place of the shell's open handler and the print order window. A click on the picture therefore
 * ends up in one list of paths and an order in another. Each test sets the file name first,
 * because the picture, the click and the order all work from it.
 */
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include "album_browser/PrintOrderWindow.h"
#include "platform/Shell.h"
#include "shows_and_collage/frmPrintOrvanto.h"
#include "support/Screenshots.h"
#include "support/TestHome.h"

namespace {

class CollagePreview : public testsupport::HomeTest {
protected:
    void SetUp() override
    {
        // The URL is turned back into a plain path so that it can be compared with the file name
        // given to the window.
        previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        PrintOrderWindow::install([this](const QString &files) { ordered << files; });
        // A name with characters that mean something in markup stays a plain path.
        path = home.path() + QStringLiteral("/a \"<b>&amp; Orvanto.jpg");
        write(Qt::red, 960, 720);
    }

    void TearDown() override
    {
        // Both recorders capture this fixture, which is gone after the test, so neither may stay
        // installed.
        platform::Shell::setOpenHandler(previousOpen);
        PrintOrderWindow::install({});
    }

    // Writing again replaces the file at the same path. A failed save leaves only this helper, not
    // the test body that called it.
    void write(Qt::GlobalColor colour, int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(path, "JPEG"));
    }

    platform::Shell::OpenHandler previousOpen;
    QStringList opened;
    QStringList ordered;
    QString path;
};

TEST_F(CollagePreview, ShowsTheFileAndRefreshShowsItsEdits)
{
    frmPrintOrvanto window;
    ASSERT_FALSE(window.loadError());
    window.setFileName(path);
    window.show();
    EXPECT_EQ(window.FileName(), path);
    EXPECT_EQ(window.pictureToolTip(), QStringLiteral("Click to open/edit"));
    ASSERT_FALSE(window.shownPicture().isNull());
    // JPEG is lossy, so the red is held against a threshold and not against exactly 255.
    EXPECT_GT(window.shownPicture().pixelColor(10, 10).red(), 200);
    // The picture fills the preview's height; a wider one scrolls across.
    EXPECT_LE(window.picture->height(), window.WBPreview->viewport()->height());
    // With a viewport 500 pixels high, the picture must be 480 to 500 high.
    EXPECT_GE(window.picture->height(), window.WBPreview->viewport()->height() - 20);
    testsupport::shoot(&window, QStringLiteral("frmPrintOrvanto.png"));

    // Only the contents change, not the path, so a picture kept from the first load would still be
    // red and fail the blue check.
    write(Qt::blue, 480, 720);
    window.Label2_Click();
    EXPECT_EQ(window.pictureToolTip(), QStringLiteral("Click to Open/Edit"));
    EXPECT_GT(window.shownPicture().pixelColor(10, 10).blue(), 200);
}

TEST_F(CollagePreview, ClickEditsOnceAndMenusAndBrowserKeysDoNothing)
{
    frmPrintOrvanto window;
    window.setFileName(path);
    window.show();
    // A double-click as the window system delivers it: a click, then the
    // second press as a double-click, then its release.
    QTest::mouseClick(window.picture, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(opened, QStringList{path});
    const QPointF at(20, 20);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, window.picture->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.picture, &second);
    // No button is held any more once the release arrives, hence NoButton for the state.
    QMouseEvent release(QEvent::MouseButtonRelease, at, window.picture->mapToGlobal(at), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.picture, &release);
    EXPECT_EQ(opened.size(), 1) << "a double-click edits as its first click does, no more";

    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20), window.picture->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(QCoreApplication::sendEvent(window.picture, &menu));

    const QList<QPair<int, Qt::KeyboardModifiers>> refused = {{Qt::Key_K, Qt::ControlModifier},
        {Qt::Key_L, Qt::ControlModifier}, {Qt::Key_N, Qt::ControlModifier}, {Qt::Key_O, Qt::ControlModifier},
        {Qt::Key_F5, Qt::NoModifier}, {Qt::Key_Backspace, Qt::NoModifier}};
    for (const auto &[key, modifiers] : refused)
        EXPECT_FALSE(frmPrintOrvanto::previewKeyPasses(key, modifiers)) << key;
    EXPECT_TRUE(frmPrintOrvanto::previewKeyPasses(Qt::Key_Right, Qt::NoModifier));
    // K is refused only together with Control, so the modifier counts as well as the key.
    EXPECT_TRUE(frmPrintOrvanto::previewKeyPasses(Qt::Key_K, Qt::NoModifier));
}

TEST_F(CollagePreview, OrderingHandsTheSameFileEachTime)
{
    frmPrintOrvanto window;
    window.setFileName(path);
    window.cmdPrintOrvanto_Click();
    window.cmdPrintOrvanto_Click();
    EXPECT_EQ(ordered, (QStringList{path, path}));
}

TEST_F(CollagePreview, MissingFileLeavesThePreviewEmpty)
{
    frmPrintOrvanto window;
    window.setFileName(home.path() + QStringLiteral("/gone.jpg"));
    EXPECT_TRUE(window.shownPicture().isNull());
}

} // namespace
