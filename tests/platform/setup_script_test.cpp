#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Stands in for apt-get and sudo: records the call and does nothing else.
void writeRecorder(const QString &path, const QString &log)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '%1'\n").arg(log).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The suite runs after the package script, so everything it names is there:
// a second run must find nothing missing and leave apt alone (no update, no
// install), which also catches a name dpkg can never report as installed.
TEST(SetupScript, SecondRunLeavesAptAlone)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString log = bin.filePath(QStringLiteral("calls.log"));
    writeRecorder(bin.filePath(QStringLiteral("apt-get")), log);
    writeRecorder(bin.filePath(QStringLiteral("sudo")), log);

    QProcess setup;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    setup.setProcessEnvironment(env);
    setup.start(QStringLiteral("bash"),
        {QDir(QStringLiteral(RL_TEST_DATA_DIR "/../../scripts"))
                .absoluteFilePath(QStringLiteral("setup.sh"))});
    ASSERT_TRUE(setup.waitForFinished(60000));
    EXPECT_EQ(setup.exitCode(), 0) << setup.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(log)) << "setup.sh called apt: "
                                     << setup.readAllStandardOutput().toStdString();
}

} // namespace
