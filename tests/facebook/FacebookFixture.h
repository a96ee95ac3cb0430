#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTest>

#include "facebook/AlbumViewerWindow.h"
#include "facebook/FacebookCallerForm.h"
#include "facebook/FacebookWindows.h"
#include "facebook/clsFacebook.h"
#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "platform/Database.h"
#include "platform/SecretProtector.h"
#include "support/fake_services/FacebookService.h"
#include "support/fake_services/FakeServicesTest.h"

namespace fbtest {

// The busy window and the message boxes, recorded in order.
class RecordingWindows : public FacebookWindows, public FoundationWindows {
public:
    void showBusyWindow(const QString &message) override { calls << QStringLiteral("busy:") + message; }
    void closeBusyWindow() override { calls << QStringLiteral("closeBusy"); }
    qint16 messageDisplay(qint16 msgNo, qint16 buttons, const QString &title, const QString &text) override
    {
        calls << QStringLiteral("message:%1:%2").arg(msgNo).arg(buttons);
        titles << title;
        texts << text;
        return 1;
    }
    void showInternetNotice() override { calls << QStringLiteral("internetNotice"); }

    QStringList calls;
    QStringList titles;
    QStringList texts;
};

// The album viewer, recorded member by member.
class RecordingViewer : public AlbumViewerWindow {
public:
    void Unload() override { calls << QStringLiteral("Unload"); }
    void AlbumId(const QString &id) override { calls << QStringLiteral("AlbumId:") + id; }
    void PhotoID(const QString &id) override { calls << QStringLiteral("PhotoID:") + id; }
    void OwnerName(const QString &name) override { calls << QStringLiteral("OwnerName:") + name; }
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
    clsFacebook *facebook = nullptr;
};

class RecordingMeter : public FacebookMeter {
public:
    qint32 MinValue() const override { return min; }
    void setMinValue(qint32 value) override { min = value; }
    qint32 MaxValue() const override { return max; }
    void setMaxValue(qint32 value) override
    {
        max = value;
        maxima << value;
    }
    qint32 Value() const override { return value; }
    void setValue(qint32 newValue) override
    {
        value = newValue;
        if (value > max)
            exceeded = true;
        if (onValue)
            onValue(newValue);
    }

    qint32 min = 0;
    qint32 max = 0;
    qint32 value = 0;
    QList<qint32> maxima;
    bool exceeded = false;
    std::function<void(qint32)> onValue;
};

// A progress host: the progress window, the settings window, the main window...
class RecordingCallerForm : public QObject, public FacebookCallerForm {
public:
    explicit RecordingCallerForm(const QString &name) : m_name(name) { }

    QString Name() const override { return m_name; }
    FacebookMeter *ProgressBar() override { return hasMeter ? &meter : nullptr; }
    void setProgressStatus(const QString &caption) override { calls << QStringLiteral("status:") + caption; }
    void FRMMainEnableDisableControls(bool bEnable) override
    {
        calls << QStringLiteral("FRMMainEnableDisableControls:%1").arg(bEnable);
    }
    void setEnabled(bool enabled) override { calls << QStringLiteral("Enabled:%1").arg(enabled); }

    RecordingMeter meter;
    bool hasMeter = true;
    QStringList calls;

private:
    QString m_name;
};

// A fresh data root and database, the fake Facebook on loopback and the
// windows replaced by recorders.
class FacebookTest : public testsupport::FakeServicesTest {
protected:
    void SetUp() override
    {
        FakeServicesTest::SetUp();
        // The secret key goes to the test home's key file, never to a desktop keyring.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        platform::SecretProtector::resetForTesting();
        strDataPath = home.dataRoot();
        strResourcePath = home.resourcePath();
        strAppTitle = QStringLiteral("Ravo Lumora");
        setConnection();
        ASSERT_NE(objConnection, nullptr);
        blnOnline = true;
        blnAlbumLoadDone = true;
        blnBusy = false;
        blnViewerAlbumSwitch = false;
        FacebookWindows::setInstance(&windows);
        FoundationWindows::setInstance(&windows);
        AlbumViewerWindow::setInstance(&viewer);
    }

    void TearDown() override
    {
        client.reset();
        FacebookCallerForm::setMainAlbumBrowser(nullptr);
        FacebookWindows::setInstance(nullptr);
        FoundationWindows::setInstance(nullptr);
        AlbumViewerWindow::setInstance(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete objConnection;
        objConnection = nullptr;
        blnOnline = true;
        blnAlbumLoadDone = true;
        blnBusy = false;
        blnViewerAlbumSwitch = false;
        platform::SecretProtector::resetForTesting();
    }

    testsupport::FacebookService &fb() { return testsupport::facebook(server); }

    // Stores the demo account as signed in: its row with the token protected.
    void storeSignedInAccount(const QString &token = testsupport::FacebookService::demoToken())
    {
        const auto account = testsupport::FacebookAccount::demo();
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
        client = std::make_unique<clsFacebook>();
        events.clear();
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
        return QTest::qWaitFor([&] { return events.contains(event); }, timeoutMs);
    }

    qint64 count(const QString &sql, const QVariantList &params = {})
    {
        const platform::RecordSet rs = objConnection->query(sql, params);
        return rs.eof() ? -1 : rs.rows().first().first().toLongLong();
    }

    RecordingWindows windows;
    RecordingViewer viewer;
    std::unique_ptr<clsFacebook> client;
    QStringList events;
    QStringList statuses;
    QStringList answers;
};

} // namespace fbtest
