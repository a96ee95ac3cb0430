/*
 * Sets up what the album browser tests share: recorded windows, a counting upload client, a host
 * window and the fixture. SetUp builds the environment from the bottom up, with server, data home,
 * database, stored account and then the client; TearDown takes it apart from the control's host
 * downwards. A test then calls makeControl, waits with waitForAnswer and looks at the drawn page
 * through read.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "album_browser/AlbumBrowserGlobals.h"
#include "album_browser/UploadService.h"
#include "album_browser/ctlFriendAlbum.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/DialogChrome.h"
#include "foundation/FoundationWindows.h"
#include "foundation/modMessages.h"
#include "platform/BrowserHost.h"
#include "platform/Database.h"
#include "platform/SecretProtector.h"
#include "support/ProgramGlobals.h"
#include "support/RecordingWindows.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServicesTest.h"

namespace abtest {

// Generous: the engine starts its helper processes on first use.
constexpr int kLimitMs = 30000;

// The busy window, the notices and the message boxes, recorded in order.
class RecordingWindows : public testsupport::RecordingWindows {
public:
    // A message box is recorded as "message:", its buttons value, a colon and its text; the first
    // argument is dropped. Boxes are answered with Yes unless a test changes the answer.
    RecordingWindows()
    {
        records.message = [](qint16, qint16 buttons, const QString &text) {
            return QStringLiteral("message:%1:").arg(buttons) + text;
        };
        answer = IDYES;
    }
};

// A Dropbox client that only counts how many were made.
class CountingUploadService : public UploadService {
public:
    qint32 CreateAccount() override { return 0; }
    bool IsAuthoriseUserExist() override { return false; }
    QString UploadFile(const QString &) override { return {}; }
    QString UploadFolder(const QString &) override { return {}; }
    QString FileExistOnDB(const QString &) override { return {}; }
    QString ShareFormat() const override { return {}; }
    void ShareFormat(const QString &) override { }
    // Raised by the factory that SetUp installs, not by a constructor. Being static it outlives a
    // single test, so SetUp also sets it back to zero.
    static inline int made = 0;
};

// A host window with the title-bar buttons the busy switch reaches by name.
class HostWindow : public QWidget {
public:
    HostWindow()
    {
        setObjectName(QStringLiteral("frmMain"));
        // The buttons list keeps this order, so its first entry is btnExit.
        for (const char *name : {"btnExit", "btnSignOut", "btnMinimize", "btnSearchSetting", "btnMoreInfo",
                 "btnClose", "btnHome", "btnHelp"}) {
            const platform::CreatedControl made = DialogChrome::placeButton(this, QString::fromLatin1(name),
                DialogChrome::commandButtonBag(QString::fromLatin1(name)), 0, 0, 300, 300);
            buttons << platform::ZephButton(made.control);
        }
    }
    QList<platform::ZephButton> buttons;
};

// A fresh data root and database, the fake Facebook on loopback, the signed-in
// demo account with three stored friends, and the album browser in a host.
class AlbumBrowserTest : public testsupport::FakeServicesTest {
protected:
    testsupport::ProgramGlobals globals;

    void SetUp() override
    {
        FakeServicesTest::SetUp();
        // Taken out of the environment before the protector is reset, so that the protector starts
        // again without being pointed at the desktop's session bus.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        platform::SecretProtector::resetForTesting();
        testsupport::ProgramGlobals::useHome(home);
        strAppTitle = QStringLiteral("Ravo Lumora");
        strBtnBackColor = strBtnBackColorTo = strBtnMaskColor = QStringLiteral("16777215");
        setConnection();
        ASSERT_NE(objConnection, nullptr);
        OptionCache.sTheme = QStringLiteral("Classic");
        windows.install();
        CountingUploadService::made = 0;
        UploadService::install([] {
            ++CountingUploadService::made;
            return std::make_unique<CountingUploadService>();
        });
        // The data set must be chosen before storeAccount, which copies its friends into the
        // database.
        fb().useSmallDataSet();
        storeAccount();
        client = std::make_unique<clsFacebook>();
    }

    void TearDown() override
    {
        // The host goes first, and deferred deletions are run at once, while the client and the
        // connection still exist for anything that uses them on its way out.
        delete host;
        host = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        client.reset();
        UploadService::install({});
        testsupport::RecordingWindows::uninstall();
        delete objConnection;
        objConnection = nullptr;
        platform::SecretProtector::resetForTesting();
    }

    testsupport::FacebookService &fb() { return testsupport::facebook(server); }

    // The account's own row carries the protected token and IsFriend 0; the friends' rows have no
    // token and IsFriend -1. The friends' ids are also collected in friendIds, in the order they
    // are stored.
    void storeAccount()
    {
        const auto account = testsupport::FacebookAccount::demo();
        const QString stored
            = platform::SecretProtector::protect(testsupport::FacebookService::demoToken()).value();
        ASSERT_TRUE(objConnection->execute(
            QStringLiteral(
                "INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, strAccessToken, "
                "AccountType, IsFriend) VALUES (?, ?, ?, ?, 'user', 0)"),
            {account.id, account.name, account.name, stored}));
        fb().readData([this](const testsupport::FacebookDataSet &data) {
            for (const testsupport::FacebookProfile &person : data.friends()) {
                friendIds << person.id;
                objConnection->execute(
                    QStringLiteral("INSERT INTO tblFacebook (strFaceBookID, strUserName, strFullName, "
                                   "AccountType, IsFriend) VALUES (?, ?, ?, 'user', -1)"),
                    {person.id, person.name, person.name});
            }
        });
    }

    // The control in its host, made and (unless told not to) set up.
    ctlFriendAlbum &makeControl(bool setUp = true)
    {
        host = new HostWindow;
        host->resize(1000, 700);
        // The control gets a function rather than a pointer, so it asks for the client the fixture
        // holds at that moment.
        control = new ctlFriendAlbum(host, [this] { return client.get(); });
        control->setPageWaitLimit(kLimitMs);
        control->setGeometry(0, 0, 1000, 700);
        host->show();
        control->SetParent(host);
        if (setUp)
            control->UserControlInitialize();
        return *control;
    }

    // Waits until the album list answer has been drawn and the control is given back.
    bool waitForAnswer(int answers = 1, int timeoutMs = kLimitMs)
    {
        // Both conditions are needed: blnBusy may still be false before the request goes out. The
        // count is a total, so a test waiting for a second answer passes 2.
        return QTest::qWaitFor([&] { return fb().fqlRequests().size() >= answers && !blnBusy; }, timeoutMs);
    }

    QVariant read(const QString &script)
    {
        // A script that gives no value fails the test but does not stop it; the caller goes on
        // with a null QVariant, which cellsOnPage turns into 0.
        const std::optional<QVariant> value = control->vwrSocialMessages->evaluate(script, kLimitMs);
        EXPECT_TRUE(value.has_value()) << script.toStdString();
        return value.value_or(QVariant());
    }

    // Rendering reaches the page by a script that runs a moment later.
    int cellsOnPage()
    {
        return read(QStringLiteral("document.querySelectorAll('#MainTableCont td[id^=AlbumCell]').length"))
            .toInt();
    }

    RecordingWindows windows;
    std::unique_ptr<clsFacebook> client;
    HostWindow *host = nullptr;
    ctlFriendAlbum *control = nullptr;
    QStringList friendIds;
};

} // namespace abtest
