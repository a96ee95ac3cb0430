/*
 * Finds the show player and starts it as a separate process with the show file as its argument. An
 * installed starter is asked before the player or the file is looked for, so neither has to exist
 * then.
 */
#include "platform/ShowPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform::ShowPlayer {

namespace {

Starter &installedStarter()
{
    static Starter starter;
    return starter;
}

} // namespace

QString playerProgram()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(ProgramName);
    const QFileInfo info(beside);
    if (info.isFile() && info.isExecutable())
        return info.absoluteFilePath();
    return QStandardPaths::findExecutable(ProgramName);
}

bool start(const QString &showFile)
{
    // Made absolute because the player runs in the show's folder, where a relative path would no
    // longer fit.
    const QString show = QFileInfo(showFile).absoluteFilePath();
    if (Starter &starter = installedStarter())
        return starter(ProgramName, {show});
    const QString program = playerProgram();
    if (program.isEmpty() || !QFileInfo(show).isFile())
        return false;
    return QProcess::startDetached(program, {show}, QFileInfo(show).absolutePath());
}

Starter setStarter(Starter starter)
{
    Starter previous = std::move(installedStarter());
    installedStarter() = std::move(starter);
    return previous;
}

} // namespace platform::ShowPlayer
