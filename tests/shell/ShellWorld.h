#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTest>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/HostWindow.h"
#include "foundation/MainWindow.h"
#include "foundation/clsFBCallback.h"
#include "foundation/frmProgressBar.h"
#include "foundation/frmSck.h"
#include "foundation/modMessages.h"
#include "platform/Database.h"
#include "platform/DefaultInstance.h"
#include "platform/Registry.h"
#include "shell/AlbumBrowserControl.h"
#include "shell/CollageMaker.h"
#include "shell/FacebookClient.h"
#include "shell/HostCollage.h"
#include "shell/ProgramRandom.h"
#include "shell/frmLoad.h"
#include "shell/frmMain.h"
#include "shell/frmSettings.h"
#include "shell/frmSplash.h"
#include "shell/modGeneric.h"
#include "ShellTestHelpers.h"
#include "support/RecordingWindows.h"
#include "support/fake_services/FakeServer.h"

namespace shelltest {

// The busy window, the notices and the message boxes, written into a log
// (shared with the fake client, so the order of both shows); a message box
// answers `answer`.
class RecordingWindows : public testsupport::RecordingWindows {
public:
    explicit RecordingWindows(QStringList &log) : testsupport::RecordingWindows(log) { answer = IDYES; }
};

// Waits until no released request object is left waiting for its answer
// (the probes the program sent), so that none answers into the next test.
inline void waitForPendingRequests()
{
    const bool idle = QTest::qWaitFor([] { return qApp->findChildren<clsFBCallback *>().isEmpty(); }, 10000);
    EXPECT_TRUE(idle) << "a request of the program is still waiting for its answer";
    flushDeletes();
}

// Ends a test's talk with the fake services: answers still on their way are
// let in for a moment first, then the server refuses whatever is left. Refusing
// at once could reset a connection the client had only just made, which its
// network stack does not always report: that request would then wait out its
// whole time limit.
inline void endServerTalk(testsupport::FakeServer &server)
{
    (void)QTest::qWaitFor([] { return qApp->findChildren<clsFBCallback *>().isEmpty(); }, 1000);
    server.setRefusingConnections(true);
    waitForPendingRequests();
}

// Unloads the program's windows and lets go of what a test installed: the
// hosts, the clients, the database connection. The flags and options are the
// business of the fixture's testsupport::ProgramGlobals, which puts them back
// also after an assertion ended the test early.
inline void resetProgramState()
{
    frmMain::Unload();
    frmLoad::Unload();
    frmSplash::Unload();
    frmSck::Unload();
    frmProgressBar::Unload();
    platform::DefaultInstance<frmSettings>::unload();
    flushDeletes();
    releaseInstanceLock();
    HostWindow::install(nullptr);
    MainWindow::install(nullptr);
    FoundationWindows::install(nullptr);
    HostCollage::install(nullptr);
    FacebookClient::install({});
    CollageMaker::install({});
    AlbumBrowserControl::install({});
    ProgramRandom::setSource({});
    platform::Registry::setReadOnlyForTesting(false);
    objFacebook = nullptr;
    objCollageMaker = nullptr;
    delete objConnection;
    objConnection = nullptr;
}

} // namespace shelltest
