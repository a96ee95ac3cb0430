/*
 * Checks how the player is looked up on PATH and started with a show copy as its argument. A shell
 * script under the player's name writes down its working folder and argument, which the test then
 * reads. The last test replaces the launch with a recorder, so no process starts.
 */
#include "platform/ShowPlayer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// PATH for the length of a test.
class PathScope {
public:
    // The old PATH is saved before the body overwrites it, and comes back even when an ASSERT
    // leaves the test early.
    explicit PathScope(const QByteArray &path) : m_saved(qgetenv("PATH")) { qputenv("PATH", path); }
    ~PathScope() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

bool writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + body);
    file.close();
    // Without the execute bit the script would be neither found on PATH nor started.
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ShowPlayer, StartsOurPlayerOnTheCopyAndNeverTheCopyItself)
{
    QTemporaryDir bin;
    QTemporaryDir show;
    ASSERT_TRUE(bin.isValid() && show.isValid());
    const QString seen = bin.filePath("seen.txt");
    ASSERT_TRUE(writeScript(bin.filePath("ravo-lumora-player"),
        "pwd > '" + seen.toUtf8() + "'\necho \"$1\" >> '" + seen.toUtf8() + "'\n"));
    // A show copy that would leave a mark if anything ran it.
    const QString copy = show.filePath("Ann's Photos.exe");
    ASSERT_TRUE(writeScript(copy, "touch '" + show.filePath("ran").toUtf8() + "'\n"));

    PathScope path(bin.path().toUtf8());
    EXPECT_EQ(platform::ShowPlayer::playerProgram(), bin.filePath("ravo-lumora-player"));
    ASSERT_TRUE(platform::ShowPlayer::start(copy));
    // The player runs as a separate process, so the file is polled until both lines, the folder
    // and the argument, have ended.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(seen);
            return file.open(QIODevice::ReadOnly) && file.readAll().count('\n') == 2;
        },
        10000));
    QFile file(seen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The space and apostrophe in the name must arrive within one argument.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), show.path() + "\n" + copy + "\n");
    EXPECT_FALSE(QFile::exists(show.filePath("ran")));
}

TEST(ShowPlayer, MissingPlayerOrShowIsAFailure)
{
    QTemporaryDir show;
    // The copy exists, so the missing player is what makes the start fail.
    const QString copy = show.filePath("gallery.exe");
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    PathScope path(show.path().toUtf8()); // a folder without the player
    EXPECT_TRUE(platform::ShowPlayer::playerProgram().isEmpty());
    EXPECT_FALSE(platform::ShowPlayer::start(copy));
}

TEST(ShowPlayer, RecorderTakesTheStart)
{
    QStringList recorded;
    platform::ShowPlayer::setStarter([&](const QString &program, const QStringList &arguments) {
        recorded << program << arguments;
        // start() hands this result back, hence the false expected below.
        return false;
    });
    EXPECT_FALSE(platform::ShowPlayer::start("/tmp/x/data copy.exe"));
    // The starter outlives the test and the lambda refers to a local list, so it has to be taken
    // out again.
    platform::ShowPlayer::setStarter({});
    EXPECT_EQ(recorded, QStringList({"ravo-lumora-player", "/tmp/x/data copy.exe"}));
}

} // namespace
