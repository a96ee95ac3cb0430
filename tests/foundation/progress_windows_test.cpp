/*
 * Tests two progress windows, the meter they show and the helpers that step a meter through a host
 * interface. One window holds the busy flag and the modal count from its creation to its end, and
 * can watch for a lost connection. The other can offer a Cancel button that asks for confirmation.
 * Both come into being on first use, even by a static setter, so settings read at creation have to
 * be written earlier. Those settings outlive the windows, so tear-down resets them.
 */
#include "foundation/frmProgress.h"
#include "foundation/frmProgressBar.h"

#include <gtest/gtest.h>

#include <limits>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "foundation/AppState.h"
#include "foundation/CollageSurface.h"
#include "foundation/HostWindow.h"
#include "foundation/MainWindow.h"
#include "foundation/ModalDialog.h"
#include "foundation/ProgressHost.h"
#include "foundation/frmMsgBox.h"
#include "platform/Colors.h"
#include "platform/DefaultInstance.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "platform/controls/ctMeter.h"
#include "support/EndProgramCatcher.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/Screenshots.h"

using platform::ctMeter;
using platform::tw;

namespace {

// Records what the progress window asks of the host window's collage surface
// and of the main window, in order, and hands out the host window's icon.
class FakeShell : public HostWindow, public CollageSurface, public MainWindow {
public:
    FakeShell()
    {
        // One plain colour, so that a later test can recognise this icon in the window by a single
        // pixel.
        QPixmap picture(16, 16);
        picture.fill(Qt::magenta);
        picture1 = QIcon(picture);
    }

    QIcon icon() override { return picture1; }
    void setTimer2Enabled(bool enabled) override
    {
        calls << (enabled ? QStringLiteral("Timer2 on") : QStringLiteral("Timer2 off"));
        // Copied at the moment of the call: the flag is down by the end in any case, and only its
        // value now shows which came first.
        processOnAtTimer2 = blnProcessOn;
    }
    void RemoveAllControls() override
    {
        calls << QStringLiteral("RemoveAllControls");
        // Notes whether the progress window still exists at this step, which its state after the
        // run couldn't tell.
        progressWindowUpAtRemove = frmProgressBar::isLoaded();
    }
    void setFormEnabled(bool enabled) override
    {
        calls << (enabled ? QStringLiteral("main enabled") : QStringLiteral("main disabled"));
    }

    QIcon picture1;
    QStringList calls;
    // This and the next flag start opposite to what the watchdog test expects, so a call that
    // never came fails the test.
    bool processOnAtTimer2 = true;
    bool progressWindowUpAtRemove = false;
};

// A clean application state around each test, with the fake host and main
// window installed and nothing allowed to end the program.
class ProgressWindowTest : public ::testing::Test {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        // One object plays all three roles, so the calls made to them land in a single list and
        // their order across roles can be compared.
        HostWindow::install(&host);
        CollageSurface::install(&host);
        MainWindow::install(&host);
    }

    void TearDown() override
    {
        // The windows go first, while the fake shell is still installed, so that whatever a
        // closing window asks still finds it. The roles are cleared last, before the host member
        // is destroyed.
        frmProgressBar::Unload();
        frmProgress::Unload();
        platform::DefaultInstance<frmMsgBox>::unload();
        frmProgress::setShowCancel(false);
        frmProgressBar::setStrParentForm(QString());
        // Runs deletions queued with deleteLater(), which wait for an event loop that isn't
        // running at this point.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HostWindow::install(nullptr);
        CollageSurface::install(nullptr);
        MainWindow::install(nullptr);
    }

    // Lets a closed window's deferred deletion run.
    static void settle()
    {
        // Runs events and timers for 30 ms; the call after it catches a deletion still in the
        // queue.
        QTest::qWait(30);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QColor colourAt(QWidget *window, QPoint point)
    {
        // Draws the window and its children into an image, so windows lying over it don't matter.
        // The point is in image pixels, which match widget coordinates when the device pixel ratio
        // is 1.
        return window->grab().toImage().pixelColor(point);
    }

    // Shaded fills are sampled between their two colours: near is close enough.
    static bool near(const QColor &seen, const QColor &wanted)
    {
        // Up to 2 steps out of 255 in each channel pass. Alpha isn't compared.
        return qAbs(seen.red() - wanted.red()) <= 2 && qAbs(seen.green() - wanted.green()) <= 2
            && qAbs(seen.blue() - wanted.blue()) <= 2;
    }

    FakeShell host;
    testsupport::EndProgramCatcher endProgram;
};

// --- the meter -------------------------------------------------------------

struct MeterCase {
    // Minimum, maximum and value may stand in any relation: the rows include values outside the
    // bounds and bounds that are equal.
    qint32 min;
    qint32 max;
    qint32 value;
    double filled;
};

class MeterFill : public ::testing::TestWithParam<MeterCase> { };

TEST_P(MeterFill, ShowsWhereValueStandsBetweenItsBounds)
{
    const MeterCase c = GetParam();
    ctMeter meter;
    meter.setMinValue(c.min);
    meter.setMaxValue(c.max);
    meter.setValue(c.value);
    // No clamping on write: with bounds 1 and 3 a value of 4 reads back as 4, and only the filled
    // share stops at 1.0.
    EXPECT_EQ(meter.Value(), c.value) << "the value is kept as written";
    // The share is the distance from the minimum over the width of the range: 2 between 1 and 3
    // gives 1/2. Equal bounds leave no width to divide by, so a value above them counts as full
    // and one below as empty. The widest row spans 4294967295, more than 32 signed bits hold, so
    // the subtraction needs a wider type.
    EXPECT_NEAR(meter.filledFraction(), c.filled, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeterFill,
    ::testing::Values(MeterCase {0, 100, 0, 0.0}, MeterCase {0, 100, 5, 0.05}, MeterCase {1, 3, 2, 0.5},
        MeterCase {1, 3, 4, 1.0}, // one past the maximum after the last item
        MeterCase {10, 20, 5, 0.0}, MeterCase {1, 1, 2, 1.0}, MeterCase {5, 5, 4, 0.0},
        MeterCase {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), 0, 0.5}));

TEST(ctMeter, FullMeterIsPaintedToItsEndAndAnEmptyOneNot)
{
    ctMeter meter;
    meter.resize(100, 20);
    meter.setValue(0);
    // Sampled at 90 of 100 pixels, a place that the fill reaches only when the meter is nearly
    // full.
    const QColor well = meter.grab().toImage().pixelColor(90, 10);
    meter.setValue(150);
    const QColor full = meter.grab().toImage().pixelColor(90, 10);
    EXPECT_NE(well, full);
    // The same colour near both ends shows one unbroken fill.
    EXPECT_EQ(full, meter.grab().toImage().pixelColor(5, 10));
}

// --- the progress host role --------------------------------------------------

class NoMeterHost : public ProgressHost {
public:
    // A host may answer with no meter, so the helpers have to check the pointer before using it.
    // ProgressStatus() isn't overridden; the base is expected to give null.
    ctMeter *ProgressBar() override { return nullptr; }
};

TEST_F(ProgressWindowTest, HostMeterCountsItemsAndEndsOnePastItsMaximum)
{
    // Held as the interface type, so the helpers reach the meter through the virtual call, as they
    // would for another host.
    ProgressHost *window = &frmProgressBar::instance();
    beginProgress(window, 3);
    ctMeter *meter = window->ProgressBar();
    EXPECT_EQ(meter->MinValue(), 1);
    EXPECT_EQ(meter->MaxValue(), 3);
    EXPECT_EQ(meter->Value(), 1);
    // The meter starts at 1, so three steps take it through 2 and 3 to 4.
    for (int item = 0; item < 3; ++item)
        stepProgress(window);
    EXPECT_EQ(meter->Value(), 4);
    EXPECT_DOUBLE_EQ(meter->filledFraction(), 1.0);

    // A count of 0 taken as it stands would put the maximum below the minimum of 1.
    beginProgress(window, 0);
    EXPECT_EQ(meter->MaxValue(), 1) << "an empty list still has a maximum of 1";
}

TEST(ProgressHost, HostWithoutMeterOrNoHostReceivesNothingAndNoError)
{
    NoMeterHost host;
    beginProgress(&host, 5);
    stepProgress(&host);
    beginProgress(nullptr, 5);
    stepProgress(nullptr);
    EXPECT_EQ(host.ProgressStatus(), nullptr);
}

// --- frmProgressBar ------------------------------------------------------------

TEST_F(ProgressWindowTest, ProgressBarHoldsTheInterfaceBusyFromCreationToClose)
{
    enum class Close { ByItself, ByUnload };
    // Both ways of ending the window go through the same checks, as each must restore the globals
    // once and not twice.
    for (const Close how : {Close::ByItself, Close::ByUnload}) {
        SCOPED_TRACE(how == Close::ByItself ? "closed" : "unloaded");
        SetModalDialogOpen(true); // an outer window already up
        blnProcessOn = true; // the caller's work still running

        // Writing the caption alone creates the window, before any show.
        frmProgressBar::setProgressBarCaption(
            QStringLiteral("Updating Friends/Pages - Please do be patient."));
        frmProgressBar &window = frmProgressBar::instance();
        EXPECT_TRUE(frmProgressBar::isLoaded());
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(blnBusy);
        EXPECT_TRUE(blnModalDialog);
        // One for the outer window raised above, one for this window, though it has not been shown
        // yet.
        EXPECT_EQ(intModalDialogCount, 2);
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_NEAR(window.geometry().center().x(), work.center().x(), 1);
        // The centre lies 150 twips above the middle of the usable screen area, with a pixel of
        // play for rounding.
        EXPECT_NEAR(window.geometry().center().y(), work.center().y() - tw(150), 1);

        window.Show();
        EXPECT_TRUE(window.isVisible());
        if (how == Close::ByItself)
            window.close();
        else
            frmProgressBar::Unload();
        // close() may leave the deletion to the event loop, so the window counts as gone only
        // after this.
        settle();

        EXPECT_FALSE(frmProgressBar::isLoaded());
        EXPECT_FALSE(blnBusy);
        // The window clears this flag although the caller set it, so a caller can't count on it
        // after the window has closed.
        EXPECT_FALSE(blnProcessOn);
        EXPECT_EQ(intModalDialogCount, 1) << "lowered exactly once";
        EXPECT_TRUE(blnModalDialog);
        // Takes back the outer raise, so that the second round starts from a count of 0 as well.
        SetModalDialogOpen(false);
    }
}

TEST_F(ProgressWindowTest, NewProgressBarShowsItsDesignTextsWhateverWasStored)
{
    // Two of the four writes below go to static settings, the other two straight to the window's
    // widgets. Only the static ones are expected to survive the unload.
    frmProgressBar::setProgressBarCaption(QStringLiteral("Earlier caption"));
    frmProgressBar::setStrParentForm(QStringLiteral("MAIN"));
    frmProgressBar::instance().lblPbrCaption->setText(QStringLiteral("Creating Photo Collage..."));
    frmProgressBar::instance().pbr1->setValue(40);
    frmProgressBar::Unload();

    frmProgressBar &window = frmProgressBar::instance();
    EXPECT_EQ(window.lblUpdateCaption->text(), QStringLiteral("Progress..."));
    EXPECT_EQ(window.lblPbrCaption->text(), QStringLiteral("Please wait..."));
    EXPECT_EQ(window.pbr1->Value(), 0);
    // "MAIN" is still stored, as the last line shows, yet creation doesn't act on it: writing the
    // mode is what arms the timer.
    EXPECT_FALSE(window.Timer1->isActive()) << "a new window starts with the watchdog off";
    EXPECT_EQ(frmProgressBar::ProgressBarCaption(), QStringLiteral("Earlier caption"));
    EXPECT_EQ(frmProgressBar::strParentForm(), QStringLiteral("MAIN"));
}

TEST_F(ProgressWindowTest, ParentModeArmsTheWatchdogOnlyWhenExactlyMain)
{
    for (const QString &mode : {QStringLiteral("main"), QStringLiteral("Main"), QStringLiteral("MAIN ")}) {
        // Each spelling differs from MAIN only in case or by a trailing blank. The first write
        // also creates the window.
        frmProgressBar::setStrParentForm(mode);
        EXPECT_FALSE(frmProgressBar::instance().Timer1->isActive()) << mode.toStdString();
    }
    frmProgressBar::setStrParentForm(QStringLiteral("MAIN"));
    EXPECT_TRUE(frmProgressBar::instance().Timer1->isActive());
    EXPECT_EQ(frmProgressBar::instance().Timer1->interval(), frmProgressBar::kWatchdogInterval);
    EXPECT_EQ(frmProgressBar::kWatchdogInterval, 3000);
}

struct WatchdogCase {
    const char *name;
    // Whether MAIN is written once before the row's own mode, which starts the timer whatever that
    // mode is.
    bool armed;
    const char *parentMode; // the stored mode at the tick
    bool localActivity;
    bool online;
    // True in one row only: timer running, mode still MAIN, activity not local and connection
    // down. Each other row changes at least one of these.
    bool acts;
};

class ProgressBarWatchdog : public ProgressWindowTest, public ::testing::WithParamInterface<WatchdogCase> { };

TEST_P(ProgressBarWatchdog, AbandonsTheCollageOnlyWhenAnOnlineActivityLostTheConnection)
{
    const WatchdogCase c = GetParam();
    frmProgressBar &window = frmProgressBar::instance();
    window.Show();
    if (c.armed)
        frmProgressBar::setStrParentForm(QStringLiteral("MAIN"));
    // Written after arming, so the timer can be running while another mode is stored. The Friends
    // row shows that each tick reads the mode again, and that a change of mode doesn't stop the
    // timer.
    frmProgressBar::setStrParentForm(QString::fromLatin1(c.parentMode));
    window.Timer1->setInterval(10); // the real 3000 ms, shortened for the test
    blnLocalActivity = c.localActivity;
    blnOnline = c.online;
    blnProcessOn = true;

    // Room for up to twelve ticks of 10 ms, so a missing action isn't just a tick that had not
    // come yet.
    QTest::qWait(120); // many ticks

    if (c.acts) {
        settle();
        EXPECT_FALSE(frmProgressBar::isLoaded());
        // Comparing the whole list checks the order and also that each step ran once; a second
        // tick acting again would make it longer.
        EXPECT_EQ(host.calls,
            QStringList({QStringLiteral("main enabled"), QStringLiteral("Timer2 off"),
                QStringLiteral("RemoveAllControls")}));
        EXPECT_FALSE(host.processOnAtTimer2) << "blnProcessOn is off before the loader stops";
        EXPECT_TRUE(host.progressWindowUpAtRemove) << "the window closes last";
        EXPECT_FALSE(blnBusy);
        EXPECT_FALSE(blnProcessOn);
        EXPECT_EQ(intModalDialogCount, 0);
        // isLoaded() speaks only for the shared instance. Going through the top-level windows
        // shows that the widget itself is gone.
        for (const QWidget *top : QApplication::topLevelWidgets())
            EXPECT_NE(top->objectName(), QStringLiteral("frmProgressBar"));
    } else {
        EXPECT_TRUE(frmProgressBar::isLoaded());
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(QStringLiteral(", ")).toStdString();
        EXPECT_TRUE(blnBusy);
        EXPECT_TRUE(blnProcessOn);
        EXPECT_EQ(window.Timer1->isActive(), c.armed) << "an armed watchdog keeps watching";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressBarWatchdog,
    ::testing::Values(WatchdogCase {"OnlineCollageLostConnection", true, "MAIN", false, false, true},
        WatchdogCase {"ConnectionUp", true, "MAIN", false, true, false},
        WatchdogCase {"LocalActivityOffline", true, "MAIN", true, false, false},
        WatchdogCase {"LocalActivityOnline", true, "MAIN", true, true, false},
        WatchdogCase {"ModeChangedAfterArming", true, "Friends", false, false, false},
        WatchdogCase {"LowerCaseModeNeverArms", false, "main", false, false, false},
        WatchdogCase {"NotArmedOffline", false, "", false, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProgressWindowTest, WatchdogFiresOnTheTickAfterTheConnectionDropsAndOnlyOnce)
{
    frmProgressBar &window = frmProgressBar::instance();
    window.Show();
    frmProgressBar::setStrParentForm(QStringLiteral("MAIN"));
    window.Timer1->setInterval(10);
    // Several ticks pass with the connection up. Nothing here sets blnOnline, so the test relies
    // on it being on from the start.
    QTest::qWait(60);
    ASSERT_TRUE(frmProgressBar::isLoaded());
    EXPECT_TRUE(host.calls.isEmpty());

    blnOnline = false;
    QTest::qWait(60);
    settle();
    EXPECT_FALSE(frmProgressBar::isLoaded());
    EXPECT_EQ(host.calls.count(QStringLiteral("RemoveAllControls")), 1);
}

TEST_F(ProgressWindowTest, WatchdogWithoutHostOrMainWindowStillClosesTheWindow)
{
    // Undoes part of SetUp, so the watchdog finds neither a collage surface nor a main window to
    // call and has to skip those steps without leaving out the close.
    CollageSurface::install(nullptr);
    MainWindow::install(nullptr);
    frmProgressBar::instance().Show();
    frmProgressBar::setStrParentForm(QStringLiteral("MAIN"));
    frmProgressBar::instance().Timer1->setInterval(10);
    blnOnline = false;
    QTest::qWait(60);
    settle();
    EXPECT_FALSE(frmProgressBar::isLoaded());
    EXPECT_FALSE(blnBusy);
}

TEST_F(ProgressWindowTest, ProgressBarOwnedByTheCollageParentGoesWithIt)
{
    auto *parent = new QWidget;
    parent->show();
    frmProgressBar &window = frmProgressBar::instance();
    // Giving a widget a new parent normally moves it, so the place is noted first and must be the
    // same afterwards.
    const QPoint place = window.pos();
    window.Show(parent);
    // Despite its parent it stays a window of its own and isn't drawn inside the parent.
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.parentWidget(), parent);
    EXPECT_EQ(window.pos(), place);
    // Qt destroys children with their parent. Neither close() nor Unload() is called here, so the
    // flag and the count must be restored on this path too.
    delete parent;
    EXPECT_FALSE(frmProgressBar::isLoaded());
    EXPECT_FALSE(blnBusy);
    EXPECT_EQ(intModalDialogCount, 0);
}

TEST_F(ProgressWindowTest, ProgressBarLayoutFollowsTheDesign)
{
    frmProgressBar::setProgressBarCaption(QStringLiteral("Updating Friends/Pages - Please do be patient."));
    frmProgressBar &window = frmProgressBar::instance();
    window.pbr1->setMaxValue(100);
    window.pbr1->setMinValue(0);
    window.pbr1->setValue(5);
    window.Show();
    QTest::qWait(20);
    testsupport::shoot(&window, QStringLiteral("frmProgressBar.png"));

    EXPECT_EQ(window.size(), QSize(tw(6210), tw(1710)));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ravo Lumora Deru - Vare - Orvanto"));
    // Samples the middle of the 16 pixel icon; magenta means that it came from the installed host
    // window.
    EXPECT_EQ(window.windowIcon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::magenta));
    EXPECT_EQ(window.fraPbrTitle->geometry(), QRect(0, 0, tw(6210), tw(390)));
    EXPECT_EQ(window.lblUpdateCaption->pos(), QPoint(tw(120), tw(90)));
    EXPECT_TRUE(window.lblUpdateCaption->font().bold());
    EXPECT_DOUBLE_EQ(window.lblUpdateCaption->font().pointSizeF(), 9.75);
    EXPECT_EQ(window.ctFrame0->geometry(), QRect(0, tw(390), tw(6210), tw(660)));
    EXPECT_EQ(window.pbr1->geometry(), QRect(tw(150), tw(165), tw(5880), tw(330)));
    // The two bands overlap by 15 twips: the upper one ends at 390 + 660 = 1050, this one starts
    // at 1035. It ends at 1710, the window's full height.
    EXPECT_EQ(window.ctFrame1->geometry(), QRect(0, tw(1035), tw(6210), tw(675)));
    EXPECT_EQ(window.lblPbrCaption->geometry().topLeft(), QPoint(tw(165), tw(210)));
    EXPECT_EQ(window.lblPbrCaption->width(), tw(4875));
    EXPECT_TRUE(window.lblPbrCaption->wordWrap());
    EXPECT_EQ(window.lblPbrCaption->palette().color(QPalette::WindowText), QColor(0x3B, 0x59, 0x99));

    EXPECT_TRUE(near(colourAt(&window, {2, 0}), QColor(0x3B, 0x59, 0x99))) << "the title bar's top";
    // Rows count from 0, so the band's last one is a pixel less than its height.
    EXPECT_TRUE(near(colourAt(&window, {2, tw(390) - 1}), QColor(0x25, 0x38, 0x5F)))
        << "the title bar's bottom";
    EXPECT_EQ(colourAt(&window, {2, tw(390) + 3}), QColor(Qt::white)) << "the meter band";
    EXPECT_TRUE(near(colourAt(&window, {2, tw(1035)}), QColor(0xF2, 0xF2, 0xF2))) << "the status band's top";
    // The meter's position is relative to its frame, so the frame's top of 390 is added to 165. At
    // 5 of 100 the fill covers about 294 of 5880 twips, and 2 pixels from the left edge is well
    // inside it.
    EXPECT_EQ(colourAt(&window, {tw(150) + 2, tw(390) + tw(165) + 5}), QColor(0x3B, 0x59, 0x99))
        << "the meter's filled start";
}

// --- frmProgress ----------------------------------------------------------------

class ProgressDialogTest : public ProgressWindowTest {
protected:
    void SetUp() override
    {
        ProgressWindowTest::SetUp();
        // What an earlier caller of the Yes/No box may have left behind.
        frmMsgBox::SetMessage(QStringLiteral("Earlier question"));
        // These three settings are the reverse of what the cancel question needs, so seeing Yes
        // and No later proves that the dialog sets them itself.
        frmMsgBox::ShowCancel(true);
        frmMsgBox::ShowYes(false);
        frmMsgBox::ShowNo(false);
    }

    void TearDown() override
    {
        // The Yes/No box keeps its text and buttons in static settings too, so they are cleared
        // before the common tear-down.
        frmMsgBox::SetMessage(QString());
        frmMsgBox::ShowCancel(false);
        ProgressWindowTest::TearDown();
    }

    // Answers the next Yes/No box with its button of that name (btnYes, btnNo,
    // btnClose), noting the question and the buttons it offered.
    void answerConfirmation(const char *buttonName)
    {
        // Has to be registered before the click, which doesn't return while the box is open. The
        // window name at the end limits the handler to that box, which is also what makes the cast
        // below valid.
        driver.onModal(
            [this, buttonName](QWidget *window) {
                auto *box = static_cast<frmMsgBox *>(window);
                asked << box->lblMessage->text();
                QStringList offered;
                for (const platform::ZephButton *button : {&box->btnYes, &box->btnNo, &box->btnCancel}) {
                    // Asks about each button relative to the box, so the answer doesn't depend on
                    // the box itself being on screen.
                    if (button->widget()->isVisibleTo(box))
                        offered << button->Caption();
                }
                buttons << offered.join(QLatin1Char('/'));
                clickZephButton(box->findChild<QWidget *>(QString::fromLatin1(buttonName)));
            },
            QStringLiteral("frmMsgBox"));
    }

    static void clickZephButton(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        // The button is a container, and the click has to go to the inner widget. A failing ASSERT
        // here ends only this helper; the caller goes on.
        QWidget *inner = button->findChild<QWidget *>(QStringLiteral("ctButton1"));
        ASSERT_NE(inner, nullptr);
        QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Needs the dialog to be loaded already: instance() would otherwise create a new one and click
    // on that.
    static void clickCancel() { clickZephButton(frmProgress::instance().btnCancel.widget()); }

    testsupport::ModalDriver driver;
    QStringList asked;
    QStringList buttons;
};

TEST_F(ProgressDialogTest, CancelButtonShowsOnlyWhenAskedForBeforeCreation)
{
    // Writing the title already creates the window, with the Cancel flag still down.
    frmProgress::setTitle(QStringLiteral("Uploading"));
    frmProgress::setShowCancel(true); // too late for this window
    frmProgress::instance().show();
    // The button exists even when it isn't offered; it is only hidden.
    ASSERT_FALSE(frmProgress::instance().btnCancel.isNull());
    EXPECT_FALSE(frmProgress::instance().btnCancel.widget()->isVisible());
    frmProgress::Unload();

    frmProgress::setStatus(QStringLiteral("Saving")); // the flag set above decides this window
    frmProgress::instance().show();
    EXPECT_TRUE(frmProgress::instance().btnCancel.widget()->isVisible());
}

TEST_F(ProgressDialogTest, CancelAsksAreYouSureAndOnlyYesCancels)
{
    frmProgress::setShowCancel(true);
    frmProgress::setTitle(QStringLiteral("Progress"));
    frmProgress::instance().show();

    answerConfirmation("btnNo");
    clickCancel();
    EXPECT_TRUE(driver.idle());
    EXPECT_EQ(asked, QStringList {QStringLiteral("Are you sure?")});
    // One entry, as this is the first question. The box offered no Cancel, although the set-up had
    // switched it on.
    EXPECT_EQ(buttons, QStringList {QStringLiteral("Yes/No")}) << "Yes and No only, whatever was left";
    EXPECT_EQ(frmMsgBox::ReturnCode(), frmMsgBox::No);
    EXPECT_TRUE(frmProgress::isLoaded());
    EXPECT_TRUE(frmProgress::instance().isVisible());
    EXPECT_FALSE(frmProgress::Cancel());

    // Closing the box without a choice has to count as No, or a stray close would stop the
    // caller's work.
    answerConfirmation("btnClose"); // the box closed without an answer
    clickCancel();
    EXPECT_TRUE(driver.idle());
    EXPECT_TRUE(frmProgress::instance().isVisible());
    EXPECT_FALSE(frmProgress::Cancel());

    answerConfirmation("btnYes");
    clickCancel();
    EXPECT_TRUE(driver.idle());
    settle();
    EXPECT_FALSE(frmProgress::isLoaded());
    // The answer is kept outside the window, because the caller asks for it once the window is
    // gone.
    EXPECT_TRUE(frmProgress::Cancel()) << "readable after the dialog closed";
    EXPECT_EQ(intModalDialogCount, 0) << "the Yes/No box leaves the modal-dialog record alone";

    // This write creates a new window, and creation resets the answer. A caller has to read
    // Cancel() before touching the dialog again.
    frmProgress::setValue(3); // a new window starts with the flag down again
    EXPECT_FALSE(frmProgress::Cancel());
}

TEST_F(ProgressDialogTest, CancelConfirmedWhileShownModallyEndsTheModalShow)
{
    frmProgress::setShowCancel(true);
    // The click waits until the driver's own turn is over, so that the driver
    // can answer the Yes/No box that the click opens.
    driver.onModal(
        [](QWidget *) { QTimer::singleShot(0, [] { clickCancel(); }); }, QStringLiteral("frmProgress"));
    // Registered before the modal show starts, as no line after it runs until the dialog has
    // closed.
    answerConfirmation("btnYes");
    // A way out if the cancel doesn't work: after five seconds the dialog is ended from here, so
    // the test fails on Cancel() below and doesn't hang.
    QTimer::singleShot(5000, [] {
        if (frmProgress::isLoaded())
            frmProgress::instance().done(QDialog::Accepted);
    });
    ShowFormModal(frmProgress::instance());
    EXPECT_TRUE(driver.idle());
    EXPECT_TRUE(frmProgress::Cancel());
    settle();
    EXPECT_FALSE(frmProgress::isLoaded());
}

TEST_F(ProgressDialogTest, EscapeDoesNotCloseTheDialog)
{
    frmProgress::instance().show();
    // QDialog rejects itself on Escape by default, so the dialog has to take that key away from
    // the base class.
    QTest::keyClick(&frmProgress::instance(), Qt::Key_Escape);
    EXPECT_TRUE(frmProgress::instance().isVisible());
}

TEST_F(ProgressDialogTest, MeterMembersReachTheMeterOfANewWindowStartingAtZero)
{
    frmProgress::setMaxValue(10);
    // The maximum was written first, and that alone created the window, with its value at 0.
    EXPECT_EQ(frmProgress::Value(), 0);
    frmProgress::setMinValue(2);
    frmProgress::setValue(7);
    // Reads the meter itself, to show that the static setters write through to it and don't just
    // store numbers.
    const ctMeter *meter = frmProgress::instance().pbrStatus;
    EXPECT_EQ(meter->MinValue(), 2);
    EXPECT_EQ(meter->MaxValue(), 10);
    EXPECT_EQ(frmProgress::Value(), 7);
}

TEST_F(ProgressDialogTest, ProgressDialogLayoutFollowsTheDesign)
{
    frmProgress::setShowCancel(true);
    frmProgress::setTitle(QStringLiteral("Uploading Photos"));
    frmProgress::setStatus(QStringLiteral("Uploading 3 of 12..."));
    frmProgress::setMaxValue(12);
    frmProgress::setValue(3);
    frmProgress &window = frmProgress::instance();
    window.show();
    QTest::qWait(20);
    testsupport::shoot(&window, QStringLiteral("frmProgress.png"));

    EXPECT_EQ(window.size(), QSize(tw(5130), tw(2445)));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The three bands leave a rim of 75 twips: 5130 less two rims is 4980. Downwards, 75 + 750 +
    // 900 + 645 + 75 makes the window height of 2445, so a change to one band moves the ones below
    // it.
    EXPECT_EQ(window.fraDropbox->geometry(), QRect(tw(75), tw(75), tw(4980), tw(750)));
    EXPECT_EQ(window.lblTitle->pos(), QPoint(tw(255), tw(165)));
    EXPECT_DOUBLE_EQ(window.lblTitle->font().pointSizeF(), 15.75);
    EXPECT_EQ(window.lblTitle->palette().color(QPalette::WindowText), QColor(0xC1, 0x06, 0x06));
    EXPECT_EQ(window.ctFrame2->geometry(), QRect(tw(75), tw(825), tw(4980), tw(900)));
    EXPECT_EQ(window.pbrStatus->geometry(), QRect(tw(165), tw(195), tw(4635), tw(300)));
    EXPECT_EQ(window.lblStatus->geometry(), QRect(tw(165), tw(525), tw(3225), tw(225)));
    EXPECT_EQ(window.lblStatus->palette().color(QPalette::WindowText), QColor(0x5B, 0x5B, 0x5B));
    EXPECT_EQ(window.ctFrame3->geometry(), QRect(tw(75), tw(1725), tw(4980), tw(645)));
    // Starts at 255 and ends at 4785 twips within its frame. The thickness is one real pixel, not
    // a converted size.
    EXPECT_EQ(window.Line1->geometry(), QRect(tw(255), 0, tw(4785 - 255), 1));
    EXPECT_EQ(window.btnCancel.widget()->geometry(), QRect(tw(3735), tw(165), tw(1065), tw(345)));
    EXPECT_EQ(window.btnCancel.Caption(), QStringLiteral("Cancel"));

    // Two pixels in from the corner lies in the rim, outside the bands, so the window's own
    // background shows.
    EXPECT_EQ(colourAt(&window, {2, 2}), QColor(0xC1, 0x06, 0x06)) << "the rim";
    EXPECT_EQ(colourAt(&window, {tw(75) + 2, tw(75) + 2}), QColor(Qt::white)) << "the title band";
    // Both of these points are on the rule's row. 300 twips into the frame is past its start at
    // 255 and so black; 100 is before it and so white.
    EXPECT_EQ(colourAt(&window, {tw(75) + tw(300), tw(1725)}), QColor(Qt::black)) << "the rule";
    EXPECT_EQ(colourAt(&window, {tw(75) + tw(100), tw(1725)}), QColor(Qt::white)) << "left of the rule";
}

} // namespace
