// Renders the small windows offscreen and keeps the pictures beside the test
// program (screenshots/*.png) for a look by eye; checks the colours and sizes
// a user would see.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>

#include "foundation/AppState.h"
#include "foundation/frmDoNotShowMeAgaingMsg.h"
#include "foundation/frmEditMsgAutoClose.h"
#include "foundation/frmInternetConnection.h"
#include "foundation/frmMsgAutoClose.h"
#include "foundation/frmMsgBox.h"
#include "foundation/frmSck.h"
#include "platform/Colors.h"
#include "platform/Twips.h"
#include "support/ModalDriver.h"
#include "support/ProgramGlobals.h"
#include "support/Screenshots.h"
#include "support/TestHome.h"

#include <QMessageBox>

#include "foundation/modMessages.h"

using platform::tw;

namespace {

using testsupport::near;
using testsupport::ole;
using testsupport::shoot;

// Sets the title and resource path before a test creates any window and clears them afterwards.
// TearDown unloads only frmSck; the tests delete the other windows they create themselves.
class DialogScreenshots : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        strAppTitle = QStringLiteral("Ravo Lumora Orvanto");
        strResourcePath = home.resourcePath();
    }
    void TearDown() override
    {
        // The busy window test leaves its second instance loaded, so it is removed here, also when
        // a check fails earlier.
        frmSck::Unload();
        strResourcePath.clear();
        strAppTitle.clear();
    }
};

// The form depends on whether a message was set before the window is created: none gives the long
// one, a message gives the short one. Unloading in between makes the second instance() build a new
// window.
TEST_F(DialogScreenshots, BusyWindowBothForms)
{
    frmSck::instance().show();
    // Lets the pending show and paint events run, so that the picture is taken of a laid-out
    // window.
    QCoreApplication::processEvents();
    const QImage longForm = shoot(&frmSck::instance(), QStringLiteral("frmSck-long.png"));
    EXPECT_EQ(longForm.size(), QSize(tw(4500), tw(750)));
    frmSck::Unload();

    frmSck::SetMessage(QStringLiteral("Busy"));
    frmSck::instance().show();
    QCoreApplication::processEvents();
    const QImage shortForm = shoot(&frmSck::instance(), QStringLiteral("frmSck-short.png"));
    EXPECT_EQ(shortForm.size(), QSize(tw(2520), tw(885)));
}

TEST_F(DialogScreenshots, InternetNotice)
{
    auto &notice = frmInternetConnection::instance();
    notice.show();
    QCoreApplication::processEvents();
    const QImage image = shoot(&notice, QStringLiteral("frmInternetConnection.png"));
    EXPECT_EQ(image.size(), QSize(tw(6000), tw(2205)));
    // Samples the first and the last pixel row of the title band, 390 twips high. The two colours
    // differ because the band is shaded from top to bottom, and near() allows for small
    // deviations, while the plain body below must be exactly white.
    EXPECT_TRUE(near(image.pixelColor(tw(3000), 0), ole(0x99593B)));
    EXPECT_TRUE(near(image.pixelColor(tw(3000), tw(390) - 1), ole(0x5F3825)));
    EXPECT_EQ(image.pixelColor(tw(3000), tw(1000)), QColor(Qt::white));
    delete &notice;
}

// The message and the missing Cancel button are static settings, made before instance() creates
// the box. The size is checked for this two-button form.
TEST_F(DialogScreenshots, YesNoBox)
{
    frmMsgBox::SetMessage(QStringLiteral("Are you sure?"));
    frmMsgBox::ShowCancel(false);
    auto &box = frmMsgBox::instance();
    box.show();
    QCoreApplication::processEvents();
    const QImage image = shoot(&box, QStringLiteral("frmMsgBox.png"));
    EXPECT_EQ(image.size(), QSize(tw(3735), tw(2280)));
    EXPECT_TRUE(near(image.pixelColor(tw(1000), 0), ole(0x99593B)));
    EXPECT_EQ(image.pixelColor(tw(3000), tw(1000)), QColor(Qt::white));
    // The buttons' own colour.
    EXPECT_TRUE(near(image.pixelColor(tw(1350 + 60), tw(1605 + 195 + 30)), ole(0xAD7B63)));
    delete &box;
}

// Takes pictures of three windows in turn, deleting each before the next. Only the prompt's size
// is checked; the other two pictures are just for viewing.
TEST_F(DialogScreenshots, PromptAndNotices)
{
    frmDoNotShowMeAgaingMsg::setMode(0);
    frmDoNotShowMeAgaingMsg::SetMessage(
        QStringLiteral("Depending on the Internet Speed, and the number of Albums, this can be a time "
                       "consuming activity. Please "
                       "do be patient. Continue?"));
    auto &prompt = frmDoNotShowMeAgaingMsg::instance();
    prompt.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(
        shoot(&prompt, QStringLiteral("frmDoNotShowMeAgaingMsg.png")).size(), QSize(tw(6000), tw(2730)));
    delete &prompt;

    auto &done = frmMsgAutoClose::instance();
    done.show();
    QCoreApplication::processEvents();
    shoot(&done, QStringLiteral("frmMsgAutoClose.png"));
    delete &done;

    // The message type is static and outlives the window. It is chosen before instance() and put
    // back to 0 at the end, so later tests do not inherit 2.
    frmEditMsgAutoClose::setMsgType(2);
    auto &completion = frmEditMsgAutoClose::instance();
    completion.show();
    QCoreApplication::processEvents();
    shoot(&completion, QStringLiteral("frmEditMsgAutoClose-2.png"));
    delete &completion;
    frmEditMsgAutoClose::setMsgType(0);
}

TEST_F(DialogScreenshots, NumberedBox)
{
    testsupport::ModalDriver driver;
    // Registered before the call below, because funcMessageDisplay() does not return until its box
    // is closed. The handler takes the picture while the box is open and then ends it with
    // done(0).
    driver.onModal([](QWidget *window) {
        shoot(window, QStringLiteral("funcMessageDisplay-602.png"));
        static_cast<QMessageBox *>(window)->done(0);
    });
    // A local copy is passed, so the call cannot change the global title through this argument.
    QString title = strAppTitle;
    funcMessageDisplay(602, 64, title);
    // Without this check the test would pass even if no box had appeared and no picture had been
    // taken.
    EXPECT_EQ(driver.handledCount(), 1);
}

} // namespace
