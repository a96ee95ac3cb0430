/*
 * Stands in for everything around an album download, so that it runs without a real browser window
 * or a person answering prompts. Windows answers the message boxes, Host serves the browser's
 * state from plain fields and logs many of the calls made on it, and DownloadTest installs the
 * former and points the latter at a temporary folder. A test sets the host's fields, passes its
 * download to run, and then looks at the log, the meter values and the files written.
 */
#pragma once

#include <functional>

#include <QDir>
#include <QTemporaryDir>

#include "album_browser/AlbumDownload.h"
#include "facebook/FacebookFixture.h"
#include "foundation/ModalHold.h"
#include "foundation/modMessages.h"

namespace dltest {

// The message boxes answered as a test wants, and the two end notices recorded.
class Windows : public fbtest::RecordingWindows {
public:
    qint16 funcMessageDisplay(qint16 msgNo, qint16 buttons, QString &title, const QString &text) override
    {
        // The base class handles the message first and its answer is dropped. The low three bits
        // of buttons give the kind of box, 4 being Yes/No: 36 & 7 is 4 and returns yesNoAnswer, 33
        // & 7 is 1 and returns IDOK.
        RecordingWindows::funcMessageDisplay(msgNo, buttons, title, text);
        return (buttons & 7) == 4 ? yesNoAnswer : qint16(IDOK);
    }
    void showDoneNotice() override { calls << QStringLiteral("Done!"); }
    void showCompletionNotice(quint8 type) override { calls << QStringLiteral("completion:%1").arg(type); }

    qint16 yesNoAnswer = IDYES;
};

// The album browser as the download sees it.
class Host : public AlbumDownloadHost {
public:
    qint32 viewType() const override { return view; }
    QString currentOwner() const override { return owner; }
    QString actionLink() const override { return link; }
    QString actionId() const override { return id; }
    bool takeCancelRequest() override
    {
        // Reading the request also clears it, so setting cancel once is reported once.
        const bool was = cancel;
        cancel = false;
        return was;
    }
    clsFacebook *facebook() override { return client; }
    void EnableDisable(bool enable) override { calls << QStringLiteral("EnableDisable:%1").arg(enable); }
    void EnableDisableControls(bool enable) override
    {
        calls << QStringLiteral("EnableDisableControls:%1").arg(enable);
    }
    void DisableTimer() override { calls << QStringLiteral("DisableTimer"); }
    void CheckProgressCaption() override { calls << QStringLiteral("CheckProgressCaption"); }
    ModalHold &activityHold() override { return hold; }
    void showProgressFrame(bool visible) override
    {
        frameVisible = visible;
        calls << QStringLiteral("frame:%1").arg(visible);
    }
    void setProgressRange(int minimum, int maximum) override
    {
        meterMin = minimum;
        meterMax = maximum;
    }
    void setProgressValue(int value) override
    {
        // The value is stored before the callback runs, so onMeter sees the current state and can,
        // for example, set cancel at a chosen point of the download.
        meterValue = value;
        meterValues << value;
        if (onMeter)
            onMeter(value);
    }
    void setProgressCaption(const QString &pbr) override { pbrCaption = pbr; }
    void setProgressTitle(const QString &update) override { updateCaption = update; }
    QString browseForFolder(const QString &title, const QString &) override
    {
        calls << QStringLiteral("browse:") + title;
        return folderAnswer;
    }

    qint32 view = 0;
    QString owner = QStringLiteral("Friends");
    QString link = QStringLiteral("http://fb/album");
    QString id;
    bool cancel = false;
    // Null until a test sets it; the host does not own the client and never deletes it.
    clsFacebook *client = nullptr;
    ModalHold hold;
    QStringList calls;
    bool frameVisible = false;
    // A start of -1 tells a meter that was never set from one set to 0.
    qint32 meterMin = -1;
    qint32 meterMax = -1;
    qint32 meterValue = -1;
    QList<qint32> meterValues;
    QString pbrCaption;
    QString updateCaption;
    QString folderAnswer;
    std::function<void(qint32)> onMeter;
};

class DownloadTest : public fbtest::FacebookTest {
protected:
    void SetUp() override
    {
        FacebookTest::SetUp();
        FoundationWindows::install(&dwindows);
        ASSERT_TRUE(folder.isValid());
        // QTemporaryDir::path ends without a slash, so one is added. The modal counters below are
        // globals that outlive a single test and must start from zero.
        host.folderAnswer = folder.path() + QLatin1Char('/');
        intModalDialogCount = 0;
        blnModalDialog = false;
    }
    void TearDown() override
    {
        // The windows object is a member of this fixture, so the global pointer to it is cleared
        // before the fixture goes away.
        FoundationWindows::install(nullptr);
        FacebookTest::TearDown();
    }

    // Runs a download to its end.
    bool run(AlbumDownload &download, const QString &aid, int timeoutMs = 30000)
    {
        bool ended = false;
        // Connected before the start, so an end signalled from within DownloadAlbum itself is not
        // missed. The result is false when timeoutMs passes first.
        QObject::connect(&download, &AlbumDownload::finished, &download, [&] { ended = true; });
        download.DownloadAlbum(aid);
        return QTest::qWaitFor([&] { return ended; }, timeoutMs);
    }

    // Hidden files are included so that leftovers show up too, and sorting by name gives lists
    // that can be compared directly.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    Windows dwindows;
    Host host;
    QTemporaryDir folder;
};

} // namespace dltest
