/*
 * Gives tests of the Facebook client a fresh database, a fake service and recorders in place of
 * the program's windows. SetUp installs the window recorders as program-wide roles, so calls the
 * client makes on them end up in string lists in the order they were made. A test then normally
 * stores an account, builds a client with makeClient(), and reads `events`, `statuses` and
 * `answers`, which the client's signals fill. TearDown takes this apart starting with the client,
 * and deletes the database connection only after the roles are cleared.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QObject>
#include <QStringList>
#include <QTest>

#include "facebook/AlbumViewerWindow.h"
#include "facebook/FacebookMainForm.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "foundation/MainWindow.h"
#include "foundation/ProgressHost.h"
#include "platform/controls/ctMeter.h"
#include "platform/Database.h"
#include "platform/SecretProtector.h"
#include "support/ProgramGlobals.h"
#include "support/RecordingWindows.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServicesTest.h"

namespace fbtest {

// The busy window, the notices and the message boxes, recorded in order.
using RecordingWindows = testsupport::RecordingWindows;

// The album viewer, recorded member by member.
class RecordingViewer : public AlbumViewerWindow {
public:
    void Unload() override { calls << QStringLiteral("Unload"); }
    void AlbumId(const QString &id) override { calls << QStringLiteral("AlbumId:") + id; }
    void PhotoID(const QString &id) override { calls << QStringLiteral("PhotoID:") + id; }
    void OwnerName(const QString &name) override { calls << QStringLiteral("OwnerName:") + name; }
    // Only the member's name goes into `calls`, and the text is kept apart, so tests can compare
    // the call list without repeating whole XML documents.
    void PhotoXML(const QString &xml) override
    {
        calls << QStringLiteral("PhotoXML");
        photoXml = xml;
    }
    void AlbumXML(const QString &xml) override
    {
        calls << QStringLiteral("AlbumXML");
        albumXml = xml;
    }
    void oFacebook(clsFacebook *client) override
    {
        calls << QStringLiteral("oFacebook");
        facebook = client;
    }
    void Show() override { calls << QStringLiteral("Show"); }
    void setEnabled(bool enabled) override { calls << QStringLiteral("Enabled:%1").arg(enabled); }

    QStringList calls;
    QString photoXml;
    QString albumXml;
    // Only noted, not owned; it dangles once the client is destroyed.
    clsFacebook *facebook = nullptr;
};

// A progress host (the progress window, the settings window, ...) with a
// meter, noting the meter's state each time the client reaches for it.
class RecordingHost : public QObject, public ProgressHost {
public:
    struct MeterState {
        qint32 min;
        qint32 max;
        qint32 value;
    };

    // The snapshot is taken before the caller gets the meter, so it shows what the client's
    // previous step left behind. The state after the client's last change is never in `seen`,
    // which is why the two methods below also look at the meter itself.
    platform::ctMeter *ProgressBar() override
    {
        if (!hasMeter)
            return nullptr;
        seen.append({meter.MinValue(), meter.MaxValue(), meter.Value()});
        // Runs in the middle of the client's work, after the snapshot, so a test can change the
        // meter or step in at that point.
        if (onReach)
            onReach(meter);
        return &meter;
    }
    QLabel *ProgressStatus() override { return &status; }

    // Whether the meter ever stood past its maximum when the client came back to it.
    bool everPastMaximum() const
    {
        return std::any_of(seen.cbegin(), seen.cend(), [](const MeterState &s) { return s.value > s.max; })
            || meter.Value() > meter.MaxValue();
    }
    // Lists the maxima in the order they were set. Repeats in a row count once, and snapshots with
    // a maximum of 100 are passed over: 100, 5, 5, 8 with the meter now at 8 gives 5, 8.
    QList<qint32> maxima() const
    {
        QList<qint32> list;
        for (const MeterState &state : seen) {
            if (state.max != 100 && (list.isEmpty() || list.last() != state.max))
                list << state.max;
        }
        // The present maximum is added even if it is 100, unless it equals the last one listed.
        if (list.isEmpty() || list.last() != meter.MaxValue())
            list << meter.MaxValue();
        return list;
    }

    platform::ctMeter meter;
    QLabel status;
    // Set to false, it imitates a host without a progress bar; ProgressBar() then gives null and
    // records nothing.
    bool hasMeter = true;
    QList<MeterState> seen;
    std::function<void(platform::ctMeter &)> onReach;
};

// The main window: a progress host named frmMain, whose Enabled and album
// browser the client reaches through the main-window roles.
class RecordingMainForm : public RecordingHost, public FacebookMainForm, public MainWindow {
public:
    RecordingMainForm() { setObjectName(QStringLiteral("frmMain")); }

    void FRMMainEnableDisableControls(bool bEnable) override
    {
        calls << QStringLiteral("FRMMainEnableDisableControls:%1").arg(bEnable);
    }
    void setFormEnabled(bool enabled) override { calls << QStringLiteral("Enabled:%1").arg(enabled); }
    ProgressHost *ctlFriendAlbum() override { return &albumBrowser; }

    QStringList calls;
    // A host of its own, so progress shown in the album browser is recorded apart from that of the
    // main window.
    RecordingHost albumBrowser;
};

// A fresh data root and database, the fake Facebook on loopback and the
// windows replaced by recorders.
class FacebookTest : public testsupport::FakeServicesTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        FakeServicesTest::SetUp();
        // The secret key goes to the test home's key file, never to a desktop keyring.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        platform::SecretProtector::resetForTesting();
        testsupport::ProgramGlobals::useHome(home);
        strAppTitle = QStringLiteral("Ravo Lumora");
        setConnection();
        // The helpers below use the connection without checking it. A failed assertion in SetUp
        // also keeps the test body from running.
        ASSERT_NE(objConnection, nullptr);
        // A program-wide flag that would otherwise carry over from one test to the next.
        blnViewerAlbumSwitch = false;
        windows.install();
        // The role keeps pointing at this fixture's member, so TearDown must withdraw it before
        // the fixture is gone.
        AlbumViewerWindow::install(&viewer);
    }

    void TearDown() override
    {
        // The client goes first, while the windows and the database it may still use in its
        // destructor exist.
        client.reset();
        // SetUp does not install the two main-window roles; they are cleared here for the tests
        // that do.
        FacebookMainForm::install(nullptr);
        MainWindow::install(nullptr);
        testsupport::RecordingWindows::uninstall();
        AlbumViewerWindow::install(nullptr);
        // No event loop runs after the test, so objects waiting for deleteLater() are destroyed
        // now, before the connection is deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A test may already have deleted the connection and set it to null, which delete accepts.
        delete objConnection;
        objConnection = nullptr;
        blnViewerAlbumSwitch = false;
        platform::SecretProtector::resetForTesting();
    }

    testsupport::FacebookService &fb() { return testsupport::facebook(server); }

    // Stores the demo account as signed in: its row with the token protected.
    void storeSignedInAccount(const QString &token = testsupport::FacebookService::demoToken())
    {
        const auto account = testsupport::FacebookAccount::demo();
        // The token has to be stored in protected form: a plain one in this column does not count
        // as a signed-in account.
        const QString stored = platform::SecretProtector::protect(token).value();
        ASSERT_TRUE(objConnection->execute(
            QStringLiteral(
                "INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, strAccessToken, "
                "AccountType, IsFriend) VALUES (?, ?, ?, ?, 'user', 0)"),
            {account.id, account.name, account.name, stored}));
    }

    // A client as the start-up makes it, after the account was stored.
    clsFacebook &makeClient()
    {
        // The new client is built before the assignment destroys the old one. A test that acts out
        // a restart must call client.reset() first, or both exist for a moment.
        client = std::make_unique<clsFacebook>();
        // The signals are connected only after construction, so anything raised by the constructor
        // is not recorded. `statuses` and `answers` are not cleared and keep what an earlier
        // client in the same test left.
        events.clear();
        // The client is also the context object, so the connections end with it.
        QObject::connect(
            client.get(), &clsFacebook::StatusChange, client.get(), [this](const QString &status) {
                events << QStringLiteral("StatusChange");
                statuses << status;
            });
        QObject::connect(client.get(), &clsFacebook::AlbumLoadComplete, client.get(),
            [this] { events << QStringLiteral("AlbumLoadComplete"); });
        QObject::connect(client.get(), &clsFacebook::AlbumUpdateCompleted, client.get(),
            [this] { events << QStringLiteral("AlbumUpdateCompleted"); });
        QObject::connect(client.get(), &clsFacebook::AlbumUpdateCancelled, client.get(),
            [this] { events << QStringLiteral("AlbumUpdateCancelled"); });
        QObject::connect(client.get(), &clsFacebook::AlbumInfoQueried, client.get(),
            [this] { events << QStringLiteral("AlbumInfoQueried"); });
        QObject::connect(
            client.get(), &clsFacebook::AlbumInfoRecieved, client.get(), [this](const QString &xml) {
                events << QStringLiteral("AlbumInfoRecieved");
                // Album information and search results share this list; the entries of `events`
                // tell which kind an answer was.
                answers << xml;
            });
        QObject::connect(
            client.get(), &clsFacebook::AlbumSearchRecieved, client.get(), [this](const QString &xml) {
                events << QStringLiteral("AlbumSearchRecieved");
                answers << xml;
            });
        return *client;
    }

    clsFacebook &signedInClient()
    {
        storeSignedInAccount();
        return makeClient();
    }

    bool waitForEvent(const QString &event, int timeoutMs = 10000)
    {
        // Runs the event loop while it waits, so network replies can arrive. It returns at once if
        // the event is already listed; to wait for a second one of the same kind, clear `events`
        // first.
        return QTest::qWaitFor([&] { return events.contains(event); }, timeoutMs);
    }

    // Gives the first column of the first row. -1 means that no row was found, which keeps a
    // missing row apart from a stored 0.
    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        const platform::RecordSet rs = objConnection->query(sql, params);
        return rs.eof() ? -1 : rs.rows().first().first().toLongLong();
    }

    RecordingWindows windows;
    RecordingViewer viewer;
    // Declared after the recorders, so it is destroyed before them even if TearDown did not
    // release it.
    std::unique_ptr<clsFacebook> client;
    QStringList events;
    QStringList statuses;
    QStringList answers;
};

} // namespace fbtest
