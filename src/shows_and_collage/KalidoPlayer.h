#pragma once

#include <functional>

#include <QString>

// Starting a show: our own player (ravo-lumora-player) is run on the player
// file of a show folder; nothing in the folder is executed.
namespace KalidoPlayer {

// False when the player could not be started.
bool start(const QString &playerFile);

// Tests record the starts instead; an empty starter restores the real one.
using Starter = std::function<bool(const QString &playerFile)>;
void setStarter(Starter starter);

} // namespace KalidoPlayer
