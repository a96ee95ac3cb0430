// The splash window's self-closing, its shape and its click; the
// administrator-rights notice, whose every way out ends the program.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "foundation/AppState.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "shell/ShellPictures.h"
#include "shell/frmRunAsAdmin.h"
#include "shell/frmSplash.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "ShellTestHelpers.h"

using platform::tw;

namespace {

// One splash exists at a time, reached through instance(). A test that leaves it open, as the
// offline one does, would hand it on to the next test, so the fixture unloads it after each test.
class SplashTest : public ::testing::Test {
protected:
    testsupport::ProgramGlobals globals;

    void TearDown() override
    {
        frmSplash::Unload();
    }

    // Shows the splash and samples its animated line until it closes or timeoutMs pass.
    QStringList watch(int timeoutMs, qint64 *closedAfterMs = nullptr)
    {
        // The splash may be deleted when it closes itself; the QPointer then turns null, and the
        // loop can test it without touching a dead window.
        QPointer<frmSplash> splash = &frmSplash::instance();
        splash->show();
        QElapsedTimer clock;
        clock.start();
        QStringList lines;
        while (clock.elapsed() < timeoutMs) {
            if (!splash || !splash->isVisible()) {
                // Written only on this path, so a caller's starting value of -1 survives when the
                // time runs out with the splash still up.
                if (closedAfterMs)
                    *closedAfterMs = clock.elapsed();
                break;
            }
            const QString line = splash->lblCopy[2]->text();
            // Repeated samples of the same text collapse into one entry, but a text that comes
            // back later is added again: one dot, two, three, then one gives four entries.
            if (lines.isEmpty() || lines.constLast() != line)
                lines << line;
            // Waiting this way runs the event loop, without which the splash's timer could not
            // tick.
            QTest::qWait(20);
        }
        return lines;
    }
};

QString dotted(int dots)
{
    // dotted(2) is the text, a space and two dots. dotted(0) would still end in the space, so the
    // lists use the bare text for the state before the first tick.
    return frmSplash::ConnectingText + QLatin1Char(' ') + QString(dots, QLatin1Char('.'));
}

TEST_F(SplashTest, WhileOnlineItCountsThreeDotsAndClosesItselfAtTheFourthTick)
{
    qint64 closedAfter = -1;
    const QStringList lines = watch(6000, &closedAfter);
    EXPECT_EQ(lines, QStringList({frmSplash::ConnectingText, dotted(1), dotted(2), dotted(3)}));
    // Four even ticks within these bounds put one tick between 775 and 1200 ms.
    EXPECT_GE(closedAfter, 3100);
    EXPECT_LT(closedAfter, 4800);
}

TEST_F(SplashTest, OfflineItStaysAndTheDotsStartAgainAtOne)
{
    blnOnline = false;
    qint64 closedAfter = -1;
    // Long enough for the fourth tick, where an online splash would close, and short enough to
    // stop before a second dot returns.
    const QStringList lines = watch(3700, &closedAfter);
    EXPECT_EQ(closedAfter, -1);
    EXPECT_EQ(lines, QStringList({frmSplash::ConnectingText, dotted(1), dotted(2), dotted(3), dotted(1)}));
    // Asserted before instance() is used, because instance() would make a new window if the old
    // one were gone.
    ASSERT_TRUE(frmSplash::isLoaded());
    EXPECT_TRUE(frmSplash::instance().isVisible());
}

TEST_F(SplashTest, AClickClosesItAtOnceAndAKeyDoesNothing)
{
    frmSplash &splash = frmSplash::instance();
    splash.show();
    QTest::keyClick(&splash, Qt::Key_Escape);
    QTest::keyClick(&splash, Qt::Key_Return);
    EXPECT_TRUE(splash.isVisible());

    QPointer<frmSplash> watched = &splash;
    // On the text line: the labels let clicks through to the window.
    QTest::mouseClick(&splash, Qt::LeftButton, {}, splash.lblCopy[2]->geometry().center());
    // The null test stands first, so a splash deleted by the click is not dereferenced.
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
}

TEST_F(SplashTest, StandsCentredWithTheMagentaOfItsPictureCutAway)
{
    frmSplash &splash = frmSplash::instance();
    EXPECT_EQ(splash.size(), QSize(tw(frmSplash::kWidth), tw(frmSplash::kHeight)));
    // Integer centres of odd and even sizes differ by rounding, so a distance of two pixels
    // passes.
    const QPoint offCentre = splash.frameGeometry().center() - splash.screen()->geometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    const QImage &picture = ShellPictures::splashPicture();
    ASSERT_EQ(picture.size(), splash.size());
    const QRegion shape = splash.mask();
    // Qt reports an empty region for a window without a mask, so this tells a missing shape from a
    // wrong one.
    ASSERT_FALSE(shape.isEmpty());
    int checked = 0;
    for (int y = 0; y < picture.height(); y += 7) {
        for (int x = 0; x < picture.width(); x += 7) {
            const bool key = picture.pixel(x, y) == qRgb(255, 0, 255);
            EXPECT_EQ(shape.contains(QPoint(x, y)), !key) << x << "," << y;
            ++checked;
        }
    }
    // Keeps the loop from passing on a tiny picture: at one sample per 7 by 7 pixels, a thousand
    // samples need roughly 49,000 pixels.
    EXPECT_GT(checked, 1000);
    // The corners are cut away, the middle is kept.
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(picture.width() - 1, picture.height() - 1)));
    EXPECT_TRUE(shape.contains(QPoint(picture.width() / 2, picture.height() / 2)));
}

TEST_F(SplashTest, UnloadingTwiceDoesNothingMore)
{
    frmSplash::instance().show();
    frmSplash::Unload();
    EXPECT_FALSE(frmSplash::isLoaded());
    frmSplash::Unload();
    EXPECT_FALSE(frmSplash::isLoaded());
}

TEST(RunAsAdminNotice, ItsPictureFillsTheWindowAboveTheButtonBar)
{
    auto *notice = new frmRunAsAdmin;
    ASSERT_FALSE(notice->loadError()) << notice->loadError().description.toStdString();
    EXPECT_EQ(notice->size(), QSize(tw(frmRunAsAdmin::kWidth), tw(frmRunAsAdmin::kHeight)));
    EXPECT_EQ(ShellPictures::runAsAdminPicture().size(), QSize(799, 554));
    EXPECT_EQ(notice->fraButtons->height(), tw(675));
    // QRect::bottom() is the last row inside the rectangle, hence height minus one for a bar that
    // touches the lower edge.
    EXPECT_EQ(notice->fraButtons->geometry().bottom(), notice->height() - 1);
    EXPECT_EQ(notice->btnNo.Caption(), QStringLiteral("Close"));
    EXPECT_TRUE(notice->windowFlags().testFlag(Qt::FramelessWindowHint));
    delete notice;
}

// Each way out of the notice, taken while it sits in its modal loop.
struct NoticeExit {
    const char *name;
    std::function<void(frmRunAsAdmin &)> leave;
    // GoogleTest finds this by argument lookup and prints the name in place of the struct's raw
    // bytes.
    friend void PrintTo(const NoticeExit &c, std::ostream *os) { *os << c.name; }
};

class RunAsAdminExit : public ::testing::TestWithParam<NoticeExit> { };

TEST_P(RunAsAdminExit, EndsTheProgram)
{
    // The block runs in a child process, so ending the program does not end the test run. The
    // driver is armed before exec(), which blocks; its callback then takes the exit from inside
    // the loop. Code 3 cannot match the expected 0.
    EXPECT_EXIT(
        {
            frmRunAsAdmin &notice = frmRunAsAdmin::instance();
            testsupport::ModalDriver driver;
            driver.onModal([&](QWidget *) { GetParam().leave(notice); });
            notice.exec();
            std::_Exit(3); // the notice returned instead
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Shell, RunAsAdminExit,
    ::testing::Values(NoticeExit {"CloseButton", [](frmRunAsAdmin &n) { shelltest::press(n.btnNo); }},
        NoticeExit {"Escape", [](frmRunAsAdmin &n) { QTest::keyClick(&n, Qt::Key_Escape); }},
        NoticeExit {"WindowClose", [](frmRunAsAdmin &n) { n.close(); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
