#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "foundation/AppState.h"
#include "foundation/FoundationWindows.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "sharing/OrvantoCancel.h"
#include "support/TestFiles.h"
#include "support/fake_services/FakeServicesTest.h"
#include "support/fake_services/PrintServiceRoutes.h"

namespace orvantotest {

// The notices and message boxes, recorded in order.
class RecordingWindows : public FoundationWindows {
public:
    // Closing the busy window leaves no entry, so a test can compare the whole of calls with the
    // notices it expects.
    void closeBusyWindow() override { }
    void showInternetNotice() override { calls << QStringLiteral("internetNotice"); }
    qint16 funcMessageDisplay(qint16 msgNo, qint16 buttons, QString &title, const QString &text) override
    {
        // The + binds tighter than <<, so each message is one entry: number 570 with buttons 16
        // gives "message:570:16", and a text "x" would make it "message:570:16:x".
        calls << QStringLiteral("message:%1:%2").arg(msgNo).arg(buttons) + (text.isEmpty() ? QString() : ":" + text);
        titles << title;
        // The answer is 1 whichever buttons were offered, and it comes at once, so no test waits
        // for a user.
        return 1;
    }
    void showDoneNotice() override { calls << QStringLiteral("done"); }
    void showCompletionNotice(quint8 type) override { calls << QStringLiteral("completion:%1").arg(type); }

    QStringList calls;
    QStringList titles;
};

class CancelFlag : public OrvantoCancel {
public:
    bool Cancel() const override { return value; }
    void setCancel(bool cancel) override { value = cancel; }
    bool value = false;
};

// A home whose print-service addresses lead to the fake service, with the
// partner values the goldens were written with.
class OrvantoTest : public testsupport::FakeServicesTest {
protected:
    void SetUp() override
    {
        FakeServicesTest::SetUp();
        home.setSetting(QStringLiteral("PrintService/PartnerId"), QStringLiteral("417"));
        home.setSetting(QStringLiteral("PrintService/PartnerPassword"), QStringLiteral("tplw#8652"));
        home.setSetting(QStringLiteral("PrintService/PartnerSourceId"), QStringLiteral("305"));
        FoundationWindows::install(&windows);
        strDataPath = home.dataRoot();
        strResourcePath = home.resourcePath();
        setConnection();
        // A failure here skips the test body, but TearDown still runs; deleting a null connection
        // there does nothing.
        ASSERT_NE(objConnection, nullptr);
        strAppTitle = QStringLiteral("Ravo Lumora Deru - Vare - Orvanto");
        blnOnline = true;
        QDir(home.path()).mkpath(QStringLiteral("photos"));
    }

    void TearDown() override
    {
        FoundationWindows::install(nullptr);
        // Objects handed to deleteLater would wait for an event loop. Delivering their deletion
        // now destroys them while the connection still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete objConnection;
        objConnection = nullptr;
        // A test may have gone offline, and this global outlives the fixture.
        blnOnline = true;
        FakeServicesTest::TearDown();
    }

    testsupport::PrintService &service() { return testsupport::printService(server); }

    // A picture file in the home's photo folder.
    QString photo(const QString &name, const QByteArray &bytes = QByteArray(300, 'p'))
    {
        const QString path = home.path() + QStringLiteral("/photos/") + name;
        EXPECT_TRUE(testsupport::writeFile(path, bytes));
        return path;
    }

    // Writes count pictures and returns their paths joined by tabs, empty for 0. Each differs in
    // size and content: photo1.jpg is 101 bytes of "b", photo2.jpg 102 bytes of "c".
    QString photos(int count)
    {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << photo(QStringLiteral("photo%1.jpg").arg(i), QByteArray(100 + i, char('a' + i)));
        return list.join(QLatin1Char('\t'));
    }

    static QByteArray golden(const QString &name)
    {
        return testsupport::contentOf(QStringLiteral(RL_TEST_DATA_DIR "/sharing/") + name);
    }

    // Installed by address, so it has to stay alive until TearDown has installed null.
    RecordingWindows windows;
};

} // namespace orvantotest
