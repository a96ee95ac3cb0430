/*
 * Fakes the album browser and the Dropbox client while package code runs, and pins the clock,
 * locale and options that its output depends on. A test fills Host with rows, names and a client,
 * runs a package against it, then reads the recorded calls, the meter and the arguments given to
 * the show player. Host and Dropbox append to their lists in call order, so sequence can be
 * checked as well as content. KalidoTest sets the global hooks and compares finished files with
 * golden text.
 */
#pragma once

#include <QDateTime>
#include <QDir>
#include <QLocale>

#include "album_browser/DropboxPrompt.h"
#include "album_browser/KalidoHost.h"
#include "album_browser/PhotoTable.h"
#include "album_browser/ShareDialog.h"
#include "album_browser/UploadService.h"
#include "facebook/FacebookFixture.h"
#include "foundation/ModalDialog.h"
#include "foundation/ModalHold.h"
#include "foundation/ShellHelpers.h"
#include "foundation/TimeStamp.h"
#include "foundation/modMain.h"
#include "shell/ProgramRandom.h"
#include "platform/HttpRequest.h"
#include "platform/ShowPlayer.h"
#include "support/TestFiles.h"

namespace kalidotest {

// A folder's file names, sorted as bytes.
inline QStringList filesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    // By default entryList sorts without regard to case; this sort compares code units, so "B.jpg"
    // comes before "a.jpg".
    std::sort(names.begin(), names.end());
    return names;
}

// The text of a UTF-16LE file with its byte-order mark.
inline QString utf16Text(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return {};
    // Skips the two mark bytes without looking at them. Six bytes give (6 - 2) / 2 = 2 code units,
    // and an odd last byte is dropped by the division.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// The notices as well as the message boxes.
using Windows = fbtest::RecordingWindows;

// The album browser as the packages see it, recorded.
class Host : public KalidoHost {
public:
    QList<QStringList> photoTable() const override { return rows; }
    void DownloadPhotoXML(const QString &answer) override
    {
        // A new answer replaces the rows, so photoTable never mixes two answers.
        rows.clear();
        for (const PhotoRow &photo : PhotoTable::DownloadPhotoXML(answer))
            rows << QStringList(photo.begin(), photo.end());
    }
    QString albumOwnerName() const override { return owner; }
    QString albumName() const override { return album; }
    QString albumOwnerId() const override { return ownerId; }
    bool taggedPhotosMode() const override { return tagged; }
    QString listedOwner() const override { return listed; }
    bool showsOnlineOrFavouriteAlbums() const override { return onlineView; }
    QString signedInName() const override { return QStringLiteral("Pat Signed-In"); }
    QString signedInPictureUrl() const override { return QStringLiteral("http://graph.test/100/picture"); }
    QString ownerPictureUrl(const QString &id) const override
    {
        return QStringLiteral("http://graph.test/") + id + QStringLiteral("/picture");
    }
    QString fqlAddress(const QString &fql) const override { return client ? client->fqlAddress(fql) : QString(); }
    void showProgress(const QString &title, int maximum) override
    {
        calls << QStringLiteral("showProgress:%1:%2").arg(title).arg(maximum);
    }
    void setProgressCaption(const QString &caption) override { lastCaption = caption; }
    // Stores the value, runs onMeter, then compares with cancelAt. As cancelAt is read last, a
    // callback may set it to the current value and cancel at this very step. With cancelAt at 3,
    // the calls for 1 and 2 pass and the call for 3 cancels.
    void setProgressValue(int value) override
    {
        meter = value;
        if (onMeter)
            onMeter(value);
        if (cancelAt == value) {
            // What the progress frame's Cancel does after "Are you sure?".
            cancelRequest = true;
            // The request is set before the release, so code that resumes from the hold finds it
            // waiting.
            hold.release();
        }
    }
    void hideProgress() override { calls << QStringLiteral("hideProgress"); }
    // The frame's own verbs come only through showProgress and hideProgress above.
    void showProgressFrame(bool) override { }
    void setProgressTitle(const QString &) override { }
    void setProgressRange(int, int) override { }
    void EnableDisableControls(bool enable) override
    {
        calls << QStringLiteral("EnableDisableControls:%1").arg(enable);
    }
    // Reading clears the request, so one cancel is reported once; the next call answers false
    // until a cancel is raised again.
    bool takeCancelRequest() override
    {
        const bool was = cancelRequest;
        cancelRequest = false;
        return was;
    }
    ModalHold &activityHold() override { return hold; }
    void EnableDisable(bool enable) override { calls << QStringLiteral("EnableDisable:%1").arg(enable); }
    void DisableTimer() override { calls << QStringLiteral("DisableTimer"); }
    bool Cancel() const override { return cancelSlot; }
    void Cancel(bool value) override { cancelSlot = value; }
    clsFacebook *facebook() override { return client; }
    UploadService *uploadService() override { return upload; }
    void hideDropboxPanel() override { calls << QStringLiteral("hideDropboxPanel"); }
    QWidget *dialogParent() override { return nullptr; }

    QList<QStringList> rows;
    QString owner = QStringLiteral("Renée & <Co>");
    QString album = QStringLiteral("Trip 'n \"Fun\"");
    QString ownerId = QStringLiteral(" 100001 ");
    bool tagged = false;
    QString listed;
    bool onlineView = true;
    clsFacebook *client = nullptr;
    UploadService *upload = nullptr;
    // One log for several methods, so their relative order shows. Captions and meter values stay
    // out of it and keep just their latest value.
    QStringList calls;
    QString lastCaption;
    int meter = -1;
    int cancelAt = -1;
    // Called with each value the meter is set to.
    std::function<void(int)> onMeter;
    bool cancelRequest = false;
    bool cancelSlot = false;
    ModalHold hold;
};

// A Dropbox client that records what it is asked.
class Dropbox : public UploadService {
public:
    qint32 CreateAccount() override
    {
        calls << QStringLiteral("CreateAccount");
        return authorise;
    }
    bool IsAuthoriseUserExist() override
    {
        calls << QStringLiteral("IsAuthoriseUserExist");
        return authorised;
    }
    QString UploadFile(const QString &path) override { return path; }
    QString UploadFolder(const QString &tabFileList) override
    {
        calls << QStringLiteral("UploadFolder");
        // split keeps empty parts: a list ending in a tab is stored with an empty last entry. Each
        // upload replaces the list of the one before.
        uploaded = tabFileList.split(QLatin1Char('\t'));
        return link;
    }
    // Answers with a link whatever the path, so a file counts as present even when nothing was
    // uploaded.
    QString FileExistOnDB(const QString &path) override
    {
        calls << QStringLiteral("FileExistOnDB:") + path;
        return QStringLiteral("https://dl.test/Music/") + JustFileName(path);
    }
    QString ShareFormat() const override { return format; }
    void ShareFormat(const QString &value) override { format = value; }

    bool authorised = true;
    qint32 authorise = 1;
    QString link = QStringLiteral("https://dl.test/show/index.html");
    QString format;
    QStringList calls;
    QStringList uploaded;
};

// The hooks, the locale and the options are process-wide, so whatever SetUp or a test changes
// there has to be undone in TearDown, or it carries into the next test.
class KalidoTest : public fbtest::FacebookTest {
protected:
    void SetUp() override
    {
        fbtest::FacebookTest::SetUp();
        // The expected folder names carry an English month and AM, so the machine's own locale
        // must not decide them.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The clock stands still at this moment. folder() spells the same moment out by hand, so
        // the two have to change together.
        setTimeStampClock([] { return QDateTime(QDate(2013, 12, 16), QTime(10, 45, 12)); });
        notices.install();
        OptionCache = OptionCacheValues();
        OptionCache.strKLDefaultCaption = QStringLiteral("My Show");
        // Starts no process: the arguments are recorded and the caller is told that the start
        // worked. The lambda holds this, so it must be removed before the fixture is destroyed.
        platform::ShowPlayer::setStarter([this](const QString &program, const QStringList &arguments) {
            EXPECT_EQ(program, platform::ShowPlayer::ProgramName);
            starts << arguments;
            return true;
        });
        desktop = GetSpecialFolderPath(CSIDL_DESKTOP);
        modalCountAtStart = intModalDialogCount;
    }

    void TearDown() override
    {
        platform::ShowPlayer::setStarter(nullptr);
        platform::HttpRequest::setTimeLimitDivisorForTesting(1);
        setTimeStampClock(nullptr);
        ProgramRandom::setSource(nullptr);
        DropboxPrompt::install(nullptr);
        ShareDialog::install(nullptr);
        QLocale::setDefault(QLocale::system());
        OptionCache = OptionCacheValues();
        blnUploadToDropbox = false;
        blnShareDropboxLink = false;
        testsupport::RecordingWindows::uninstall();
        fbtest::FacebookTest::TearDown();
    }

    // A golden file of tests/data/shows_and_collage, in which "@HOME@"
    // stands for the test's home folder; RL_WRITE_GOLDEN=1 writes it instead.
    void expectGolden(const QString &path, const QString &golden) const
    {
        const QString goldenPath = QStringLiteral(RL_TEST_DATA_DIR "/shows_and_collage/") + golden;
        const QByteArray actual = testsupport::contentOf(path);
        const QByteArray bom("\xFF\xFE", 2);
        auto utf16 = [&bom](const QString &text) {
            return bom + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        };
        // A writing run stores the actual text with the home path replaced, then still goes on to
        // the comparison, which reads back the file just written.
        if (qEnvironmentVariableIntValue("RL_WRITE_GOLDEN") == 1)
            testsupport::writeFile(goldenPath, utf16(utf16Text(actual).replace(home.path(), "@HOME@")));
        // The file's bytes are compared raw, while the golden text is rebuilt with a mark in
        // front. A file written without its mark therefore fails even when the text agrees.
        EXPECT_EQ(actual, utf16(utf16Text(testsupport::contentOf(goldenPath)).replace("@HOME@", home.path())))
            << golden.toStdString();
    }

    // Each row holds an address and a caption, numbered from 1; a count of 0 gives no rows. The
    // addresses contain "&", which HTML and XML output has to escape.
    static QList<QStringList> photos(int count)
    {
        QList<QStringList> rows;
        for (int i = 1; i <= count; ++i)
            rows << QStringList {QStringLiteral("https://photos.test/big/%1.jpg?a=1&b=2").arg(i),
                QStringLiteral("Caption %1").arg(i)};
        return rows;
    }

    // For "Show" the result ends in "Show16Dec2013-104512AM/"; the closing slash lets a caller
    // append a file name directly.
    QString folder(const QString &word) const
    {
        return desktop + QStringLiteral("/Ravo Lumora/") + word + QStringLiteral("16Dec2013-104512AM/");
    }

    Windows notices;
    QString desktop;
    QStringList starts;
    int modalCountAtStart = 0;
};

} // namespace kalidotest
