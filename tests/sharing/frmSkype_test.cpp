// The Skype sender against a fake Skype.
#include "DropboxFixture.h"
#include "FakeSkype.h"

#include <QListWidget>

#include "foundation/ModalDialog.h"
#include "platform/DefaultInstance.h"
#include "foundation/ctlUnicodeCombo.h"
#include "sharing/frmSkype.h"
#include "support/ProgramGlobals.h"
#include "support/Screenshots.h"

using sharingtest::clickZeph;
using testsupport::ModalDriver;

namespace {

// Runs the Skype sender's window against a fake Skype and checks whom it lists, what it sends and
// which notice it ends with. Contacts and message are set before the window exists, because it
// reads them while it fills its list from the event loop. The run helper therefore polls until
// entries appear, lets the test click, and returns once the window has closed. Tests where the
// list may never fill show the window directly instead.
class SkypeTest : public testsupport::HomeTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        strResourcePath = home.resourcePath();
        windows.install();
        // The label is the first name that is not empty, then the second, then the handle: "Zoe
        // Zander", "Bobby", "carl.c". State 1 is listed as Online, and both 2 and 0 as Offline.
        skype.world->contacts = {
            {"Zoe Zander", "zz", "zoe.z", 1},
            {"", "Bobby", "bob.b", 2},
            {"", "", "carl.c", 0},
            {QString::fromUtf8("Ärger Anna"), "anna", "anna.a", 1},
        };
        frmSkype::Message("https://dl.example/x - hi");
    }
    void TearDown() override { testsupport::RecordingWindows::uninstall(); }

    // Shows the window; `act` runs once the contacts are listed.
    void run(const std::function<void(frmSkype &)> &act)
    {
        // Polled from the event loop, not waited for inside the driver: the
        // driver may run while the window itself is still filling its list.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            frmSkype *form = platform::DefaultInstance<frmSkype>::ifLoaded();
            if (form && form->ctlUnicodeCombo1->ListCount() > 0) {
                // Stopped first, so a click that runs the event loop cannot start `act` a second
                // time.
                poll.stop();
                act(*form);
            }
        });
        poll.start();
        ShowFormModal(frmSkype::instance());
        EXPECT_FALSE(frmSkype::isLoaded());
    }

    static QStringList entries(frmSkype &form)
    {
        QStringList list;
        for (int i = 0; i < form.ctlUnicodeCombo1->ListCount(); ++i)
            list << form.ctlUnicodeCombo1->ListText(i) + "|" + form.ctlUnicodeCombo1->ListCargo(i);
        return list;
    }

    // Sets every row, so handles not named are deselected. The ASSERT leaves only this helper; the
    // calling test goes on.
    static void select(frmSkype &form, const QStringList &handles)
    {
        auto *list = qobject_cast<QListWidget *>(form.ctlUnicodeCombo1->listWidget());
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < form.ctlUnicodeCombo1->ListCount(); ++i)
            list->item(i)->setSelected(handles.contains(form.ctlUnicodeCombo1->ListCargo(i)));
    }

    sharingtest::RecordingWindows windows;
    sharingtest::FakeSkypeInstalled skype;
};

} // namespace

TEST_F(SkypeTest, ListsContactsByNameWithStateSortedAndSendsToTheSelected)
{
    QStringList shown;
    QStringList selectedAtStart;
    run([&](frmSkype &form) {
        shown = entries(form);
        for (int i = 0; i < form.ctlUnicodeCombo1->ListCount(); ++i) {
            if (form.ctlUnicodeCombo1->IsSelected(i))
                selectedAtStart << form.ctlUnicodeCombo1->ListCargo(i);
        }
        select(form, {"bob.b", "anna.a"});
        testsupport::shoot(&form, "frmSkype.png").save("/tmp/i20-frmSkype.png");
        clickZeph(&form, "cmdSend");
    });
    // The order goes by character code, not by alphabet: B is 66, Z 90, c 99 and Ä 196, so carl.c
    // follows Zoe and Ärger comes last.
    EXPECT_EQ(shown, QStringList({"Bobby (Offline)|bob.b", "Zoe Zander (Online)|zoe.z", "carl.c (Offline)|carl.c",
                         QString::fromUtf8("Ärger Anna (Online)|anna.a")}))
        << shown.join("; ").toStdString();
    EXPECT_TRUE(selectedAtStart.isEmpty());
    ASSERT_EQ(skype.world->sent.size(), 2);
    EXPECT_EQ(skype.world->sent[0], qMakePair(QString("bob.b"), QString("https://dl.example/x - hi")));
    EXPECT_EQ(skype.world->sent[1].first, "anna.a");
    EXPECT_EQ(windows.calls, QStringList({"done"}));
}

TEST_F(SkypeTest, NothingSelectedStillSaysDone)
{
    run([](frmSkype &form) { clickZeph(&form, "cmdSend"); });
    EXPECT_TRUE(skype.world->sent.isEmpty());
    EXPECT_EQ(windows.calls, QStringList({"done"}));
}

TEST_F(SkypeTest, RefusedMessageEndsWithErrorsNotice)
{
    skype.world->refusedHandles = {"zoe.z"};
    run([](frmSkype &form) {
        // Zoe stands before carl.c in the list, so his message shows that a refusal does not stop
        // the rest.
        select(form, {"zoe.z", "carl.c"});
        clickZeph(&form, "cmdSend");
    });
    ASSERT_EQ(skype.world->sent.size(), 1);
    EXPECT_EQ(skype.world->sent[0].first, "carl.c");
    EXPECT_EQ(windows.calls, QStringList({"completion:1"}));
}

TEST_F(SkypeTest, CancelSendsNothing)
{
    run([](frmSkype &form) {
        // Someone is selected first, so that nothing sent is due to the cancel and not to an empty
        // selection.
        select(form, {"zoe.z"});
        clickZeph(&form, "cmdCancel");
    });
    EXPECT_TRUE(skype.world->sent.isEmpty());
    EXPECT_TRUE(windows.calls.isEmpty());
}

TEST_F(SkypeTest, FailedAttachClosesSilently)
{
    skype.world->attaches = false;
    // Shown without run, whose poll would wait for entries that never come. The window has to
    // close itself for this call to return.
    ShowFormModal(frmSkype::instance());
    EXPECT_FALSE(frmSkype::isLoaded());
    EXPECT_EQ(skype.world->attachCalls, 1);
    EXPECT_TRUE(windows.calls.isEmpty());
}

// The window deleted in either of the waits that fill its list: nothing
// runs on the freed window and nothing is sent or told.
TEST_F(SkypeTest, DeletedWhileItsListFillsLeavesNoWindow)
{
    for (const int wait : {1, 2}) {
        SCOPED_TRACE(wait);
        // Zero timers fire one event round apart: the window queues its
        // filling behind the first, so the next ones land in its waits.
        std::function<void(int)> deleteAfter = [&](int rounds) {
            // `rounds` is copied, as the parameter is gone when the timer fires. With 1, the first
            // timer only queues another and the second unloads; with 2 it is the third.
            QTimer::singleShot(0, [&, rounds] {
                if (rounds > 0)
                    deleteAfter(rounds - 1);
                else
                    platform::DefaultInstance<frmSkype>::unload();
            });
        };
        // Made before deleteAfter, so the window's own timer is queued ahead of the deleting ones.
        // After the modal call `form` is freed, so the checks use only the static isLoaded.
        frmSkype &form = frmSkype::instance();
        deleteAfter(wait);
        ShowFormModal(form);
        EXPECT_FALSE(frmSkype::isLoaded());
        EXPECT_TRUE(skype.world->sent.isEmpty());
        EXPECT_TRUE(windows.calls.isEmpty());
    }
}

// Uses the client that create() gives, with no fake installed. Friends must return no value at
// all, which is different from an empty list.
TEST(SkypeShipped, FindsNoSkype)
{
    const auto client = platform::SkypeClient::create();
    EXPECT_FALSE(client->Attach(100));
    EXPECT_FALSE(client->Friends().has_value());
}
