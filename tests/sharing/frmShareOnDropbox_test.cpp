// The "Upload to Dropbox" prompt: the flags each answer leaves behind.
#include "DropboxFixture.h"

#include <QCoreApplication>
#include <QLabel>

#include "album_browser/DropboxPrompt.h"
#include "platform/controls/ctCheck.h"
#include "platform/controls/ctFrame.h"
#include "sharing/frmShareOnDropbox.h"
#include "support/ProgramGlobals.h"
#include "support/Screenshots.h"

using sharingtest::clickZeph;
using testsupport::ModalDriver;

namespace {

// Checks which flags and cached options the upload prompt leaves behind for each answer, and
// whether its texts fit. Most tests go through DropboxPrompt::show, which reaches the real form by
// the function installed in SetUp, while a ModalDriver callback ticks the box and clicks inside
// the running dialog. The results are program globals, so they are read after show has returned.
// The layout test skips show and opens the form's shared instance itself.
class ShareOnDropboxTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        strResourcePath = home.resourcePath();
        windows.install();
        DropboxPrompt::install(&frmShareOnDropbox::run);
    }
    void TearDown() override
    {
        DropboxPrompt::install(nullptr);
        testsupport::RecordingWindows::uninstall();
        // Both flags are globals and would carry one test's answer into the next; the closing and
        // offline tests expect false without setting it first.
        blnUploadToDropbox = false;
        blnShareDropboxLink = false;
    }

    sharingtest::RecordingWindows windows;
};

} // namespace

TEST_F(ShareOnDropboxTest, EachAnswerSetsItsFlags)
{
    // btnNo still uploads and only gives up the link: upload true, share false. btnAbort expects
    // both flags false and the two cached options just as the loop set them, false and true.
    const struct {
        const char *format;
        const char *button;
        bool mediaTicked;
        bool upload, share, shareOption, includeTheme;
    } cases[] = {
        {"", "btnYes", true, true, true, true, true},
        {"", "btnYes", false, true, true, true, false},
        {"", "btnNo", true, true, false, true, true},
        {"HTML", "btnYes", true, true, true, true, false}, // the hidden box does not count
        {"HTML", "btnNo", true, true, false, true, false},
        {"", "btnAbort", true, false, false, false, true},
        {"HTML", "btnAbort", true, false, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.button + (c.mediaTicked ? " ticked" : " clear"));
        OptionCache.blnShareDropbox = false;
        OptionCache.blnIncludeDBTheme = true;
        // Starts at the opposite of the expected value, so a row passes only if the prompt writes
        // the flag. For btnAbort it starts true and has to end false.
        blnShareDropboxLink = !c.share;
        ModalDriver driver;
        QString note;
        bool mediaShown = false;
        driver.onModal([&](QWidget *window) {
            auto *prompt = static_cast<frmShareOnDropbox *>(window);
            // Copied out while the prompt is up, because the form is unloaded by the time show
            // returns.
            note = prompt->Label1->text();
            mediaShown = prompt->chkDropboxMediaFiles->isVisible();
            EXPECT_EQ(prompt->chkDropboxMediaFiles->Value(), 1) << "ticked each time it opens";
            prompt->chkDropboxMediaFiles->setValue(c.mediaTicked ? 1 : 0);
            clickZeph(window, c.button);
        });
        DropboxPrompt::show(c.format);
        EXPECT_EQ(driver.handledCount(), 1);
        EXPECT_EQ(blnUploadToDropbox, c.upload);
        EXPECT_EQ(blnShareDropboxLink, c.share);
        EXPECT_EQ(OptionCache.blnShareDropbox, c.shareOption);
        EXPECT_EQ(OptionCache.blnIncludeDBTheme, c.includeTheme);
        const bool html = QString(c.format) == "HTML";
        EXPECT_EQ(mediaShown, !html);
        EXPECT_EQ(note, html ? "Note: Depending on the size of the file, the uploading activity can be a time consuming process."
                             : "Note: Depending on the size of the Media files, the uploading activity can be a time consuming process.");
        EXPECT_EQ(frmShareOnDropbox::GameFormat(), "") << "cleared after the showing";
        EXPECT_FALSE(frmShareOnDropbox::isLoaded());
    }
}

TEST_F(ShareOnDropboxTest, OfflineYesIsRefusedAndThePromptStaysOpen)
{
    blnOnline = false;
    ModalDriver driver;
    bool stillOpen = false;
    driver.onModal([&](QWidget *window) {
        testsupport::shoot(window, "frmShareOnDropbox.png").save("/tmp/i20-frmShareOnDropbox.png");
        // Yes and No each raise the internet notice, hence two entries in the calls. The window
        // must survive both for btnAbort to reach it and let show return.
        clickZeph(window, "btnYes");
        clickZeph(window, "btnNo");
        stillOpen = window->isVisible();
        clickZeph(window, "btnAbort");
    });
    DropboxPrompt::show("");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(windows.calls, QStringList({"internetNotice", "internetNotice"}));
    EXPECT_FALSE(blnUploadToDropbox);
    EXPECT_FALSE(OptionCache.blnShareDropbox);
}

TEST_F(ShareOnDropboxTest, ClosingCountsAsCancel)
{
    ModalDriver driver;
    // No button is involved. Both flags are false beforehand, so this shows that closing sets
    // neither.
    driver.onModal([](QWidget *window) { window->close(); });
    DropboxPrompt::show("");
    EXPECT_FALSE(blnUploadToDropbox);
    EXPECT_FALSE(blnShareDropboxLink);
}

// Every text of the prompt shows whole: each label is tall enough for its
// wrapped lines and ends above the next control and above the button bar.
TEST_F(ShareOnDropboxTest, EveryLineOfItsTextsShowsAboveTheButtons)
{
    for (const char *format : {"", "HTML"}) {
        SCOPED_TRACE(format);
        // Without DropboxPrompt::show the format has to be set by hand, before the instance is
        // asked for.
        frmShareOnDropbox::GameFormat(QString::fromLatin1(format));
        auto &prompt = frmShareOnDropbox::instance();
        prompt.show();
        QCoreApplication::processEvents();
        testsupport::shoot(&prompt, QStringLiteral("frmShareOnDropbox-%1.png").arg(format[0] ? format : "show"));
        const int bar = prompt.fraButtons->y();
        // For HTML the tick box is hidden, so the control under lblDBHC is Label1.
        QWidget *below = prompt.chkDropboxMediaFiles->isVisibleTo(&prompt) ? static_cast<QWidget *>(prompt.chkDropboxMediaFiles)
                                                                          : prompt.Label1;
        for (QLabel *label : {prompt.lblDBHC, prompt.Label1}) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            // bottom() is the last row inside the label: with y 10 and height 20 it is 29, which
            // just clears a bar at 30.
            EXPECT_LE(label->geometry().bottom(), bar - 1);
        }
        EXPECT_LE(prompt.lblDBHC->geometry().bottom(), below->y() - 1);
        if (prompt.chkDropboxMediaFiles->isVisibleTo(&prompt)) {
            EXPECT_LE(prompt.chkDropboxMediaFiles->geometry().bottom(), prompt.Label1->y() - 1);
        }
        prompt.close();
        // Lets events queued by the close run before the next format asks for instance() again.
        QCoreApplication::processEvents();
    }
}
