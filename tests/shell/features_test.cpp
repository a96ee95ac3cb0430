// The welcome picture: a left click opens the maker's home page and leaves
// the picture open; Esc and the close button unload it.
#include <gtest/gtest.h>

#include <QTest>
#include <QUrl>

#include "ShellTestHelpers.h"
#include "foundation/AppState.h"
#include "foundation/ModalDialog.h"
#include "platform/DefaultInstance.h"
#include "platform/Shell.h"
#include "platform/Twips.h"
#include "shell/ShellPictures.h"
#include "shell/frmFeaturesNew.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/TestHome.h"

using platform::tw;

namespace {

// Shows the welcome picture window in a test home whose settings name the home page, and collects
// each address the window opens in a list instead of passing it to the desktop. A test gets its
// window from open(), sends it clicks or keys, then reads the list and asks unloaded() whether the
// window is gone. The settings and the open handler must be in place before the window is used.
class FeaturesNewTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        home.setSetting(QStringLiteral("Maker/HomePage"), QStringLiteral("https://maker.test/home"));
        // The handler captures this fixture, so TearDown must put the former handler back before
        // the fixture is destroyed.
        m_previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        platform::DefaultInstance<frmFeaturesNew>::unload();
        shelltest::flushDeletes();
        platform::Shell::setOpenHandler(m_previousOpen);
    }

    // A function that returns a value cannot use ASSERT, so a load error is noted with EXPECT and
    // the test goes on. Events are processed so that the window has handled its showing before a
    // test clicks on it.
    frmFeaturesNew &open()
    {
        frmFeaturesNew &window = frmFeaturesNew::instance();
        EXPECT_FALSE(window.loadError());
        window.show();
        QCoreApplication::processEvents();
        return window;
    }

    static bool unloaded()
    {
        shelltest::flushDeletes();
        return !frmFeaturesNew::isLoaded();
    }

    QStringList opened;

private:
    platform::Shell::OpenHandler m_previousOpen;
};

TEST_F(FeaturesNewTest, LooksAsLaidOut)
{
    frmFeaturesNew &w = open();
    EXPECT_EQ(w.size(), QSize(tw(13500), tw(7875)));
    EXPECT_EQ(ShellPictures::welcomePicture().size(), QSize(900, 527));
    EXPECT_EQ(w.btnClose.widget()->geometry(), QRect(tw(12915), tw(150), tw(465), tw(450)));
    EXPECT_EQ(w.btnClose.ToolTip(), QStringLiteral("Close"));
    EXPECT_EQ(w.btnClose.Caption(), QStringLiteral("r"));
    EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(FeaturesNewTest, ALeftClickOpensTheHomePageAndOtherButtonsDoNothing)
{
    frmFeaturesNew &w = open();
    // For a window of 900 by 525 pixels this is the point (300, 262), well away from the close
    // button, which starts at x 861.
    const QPoint onPicture(w.width() / 3, w.height() / 2);
    QTest::mouseClick(&w, Qt::RightButton, {}, onPicture);
    QTest::mouseClick(&w, Qt::MiddleButton, {}, onPicture);
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(&w, Qt::LeftButton, {}, onPicture);
    EXPECT_EQ(opened, QStringList({QStringLiteral("https://maker.test/home")}));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(FeaturesNewTest, EscClosesItEvenWhenTheCloseButtonHasTheFocus)
{
    frmFeaturesNew &w = open();
    QWidget *button = w.btnClose.widget();
    QWidget *inner = button->findChild<QWidget *>(QStringLiteral("ctButton1"));
    // Keys go to the inner control when there is one, as they would if the button had the focus,
    // so Esc has to find its way from there to the window.
    QWidget *focused = inner ? inner : button;
    // Other keys do nothing.
    QTest::keyClick(focused, Qt::Key_Return);
    QTest::keyClick(focused, Qt::Key_A);
    EXPECT_FALSE(unloaded());
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_TRUE(unloaded());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(FeaturesNewTest, ShownModallyItReturnsWhenItsCloseButtonIsPressed)
{
    testsupport::ModalDriver driver;
    // The callback is set first because ShowFormModal returns only once the window has closed. The
    // click on the picture must not end the modal run, only the press on the close button does.
    driver.onModal([](QWidget *window) {
        auto *features = static_cast<frmFeaturesNew *>(window);
        QTest::mouseClick(features, Qt::LeftButton, {}, QPoint(100, 300));
        shelltest::press(features->btnClose);
    });
    SetModalDialogOpen(true);
    ShowFormModal(frmFeaturesNew::instance());
    SetModalDialogOpen(false);
    EXPECT_EQ(driver.handledCount(), 1);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(unloaded());
}

} // namespace
