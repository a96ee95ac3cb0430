#pragma once

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "platform/Database.h"
#include "platform/SecretProtector.h"
#include "platform/Shell.h"
#include "sharing/clsDropbox.h"
#include "support/ModalDriver.h"
#include "support/fake_services/DropboxRoutes.h"
#include "support/fake_services/FakeServicesTest.h"
#include "support/fake_services/Fetch.h"

namespace sharingtest {

// Clicks the zephButton of that name in window the way the mouse does (on its inner button).
inline void clickZeph(QWidget *window, const QString &name)
{
    QWidget *button = window->findChild<QWidget *>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QWidget *inner = button->findChild<QWidget *>(QStringLiteral("ctButton1"));
    QTest::mouseClick(inner ? inner : button, Qt::LeftButton, {}, QPoint(5, 5));
}

// Answers the next modal window of that class by clicking its button of that name.
inline void answerWith(testsupport::ModalDriver &driver, const QString &windowClass, const QString &button)
{
    driver.onModal([button](QWidget *window) { clickZeph(window, button); }, windowClass);
}

// The notices and message boxes, recorded in order.
class RecordingWindows : public FoundationWindows {
public:
    void closeBusyWindow() override { calls << QStringLiteral("closeBusy"); }
    void showInternetNotice() override { calls << QStringLiteral("internetNotice"); }
    qint16 funcMessageDisplay(qint16 msgNo, qint16 buttons, QString &title, const QString &text) override
    {
        calls << QStringLiteral("message:%1:%2").arg(msgNo).arg(buttons);
        texts << text;
        if (title.isEmpty())
            title = QStringLiteral("Ravo");
        return 1;
    }
    void showDoneNotice() override { calls << QStringLiteral("done"); }
    void showCompletionNotice(quint8 msgType) override { calls << QStringLiteral("completion:%1").arg(msgType); }

    QStringList calls;
    QStringList texts;
};

// A fresh data root and database, the fake Dropbox on loopback with the
// program's keys set to the fake's, recorded notices, and a shell whose
// "open" is recorded (and, for the authorisation page, fetched the way the
// user's browser would, which approves the token).
class DropboxTest : public testsupport::FakeServicesTest {
protected:
    void SetUp() override
    {
        FakeServicesTest::SetUp();
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        platform::SecretProtector::resetForTesting();
        home.setSetting(QStringLiteral("Dropbox/ConsumerKey"), testsupport::DropboxService::consumerKey());
        home.setSetting(QStringLiteral("Dropbox/ConsumerSecret"), testsupport::DropboxService::consumerSecret());
        strDataPath = home.dataRoot();
        strResourcePath = home.resourcePath();
        strAppTitle = QStringLiteral("Ravo Lumora");
        setConnection();
        ASSERT_NE(objConnection, nullptr);
        blnOnline = true;
        FoundationWindows::install(&windows);
        clsDropbox::setDefaultTimeouts(1000, 1000);
        previousOpen = platform::Shell::setOpenHandler([this](const QUrl &url) {
            opened << url.toString(QUrl::FullyEncoded);
            if (!browserStarts)
                return false;
            if (approveInBrowser && url.path() == QLatin1String("/1/oauth/authorize"))
                testsupport::fetch(QStringLiteral("GET"), url.toString(QUrl::FullyEncoded));
            return true;
        });
    }

    void TearDown() override
    {
        platform::Shell::setOpenHandler(previousOpen);
        clsDropbox::setDefaultTimeouts(0, 0);
        FoundationWindows::install(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete objConnection;
        objConnection = nullptr;
        blnOnline = true;
        platform::SecretProtector::resetForTesting();
    }

    testsupport::DropboxService &fake() { return testsupport::dropbox(server); }

    // A row as a finished authorisation leaves it, for a token the fake knows.
    QPair<QString, QString> storeAuthorisedRow()
    {
        const auto issued = fake().issueAccessToken();
        EXPECT_TRUE(objConnection->execute(
            QStringLiteral("INSERT INTO tblDropBox (oauth_token, uid, oauth_token_secret) VALUES (?, ?, ?)"),
            {issued.first, testsupport::DropboxService::uid(),
                platform::SecretProtector::protect(issued.second).value()}));
        return issued;
    }

    std::unique_ptr<clsDropbox> makeClient()
    {
        auto client = std::make_unique<clsDropbox>();
        QObject::connect(client.get(), &UploadService::StatusChange, client.get(),
            [this](const QString &status) { statuses << status; });
        return client;
    }

    int dropboxRows()
    {
        const platform::RecordSet rs = objConnection->query(QStringLiteral("SELECT COUNT(*) AS n FROM tblDropBox"));
        return int(rs.integer("n"));
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    RecordingWindows windows;
    platform::Shell::OpenHandler previousOpen;
    QStringList opened;
    QStringList statuses;
    bool browserStarts = true;
    bool approveInBrowser = true;
};

} // namespace sharingtest
