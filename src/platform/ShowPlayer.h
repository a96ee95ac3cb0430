#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace platform {

// Our own show player, ravo-lumora-player, started on a copy of a show file
// (the player stand-in copied beside its show description). The player is
// found beside the program or on PATH; a show file is never run as a program
// and never handed to the desktop's handler for its type.
namespace ShowPlayer {

inline const QString ProgramName = QStringLiteral("ravo-lumora-player");

// The player's path, or empty when it is not installed.
QString playerProgram();

// Starts the player, detached, on showFile (its folder as working folder).
// False when the player is missing or cannot be started.
bool start(const QString &showFile);

// Tests record the starts instead: the handler gets the program and its
// arguments and answers whether the start succeeded. An empty handler
// restores the real start; the previous handler is returned.
using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;
Starter setStarter(Starter starter);

} // namespace ShowPlayer
} // namespace platform
