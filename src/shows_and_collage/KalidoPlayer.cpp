#include "shows_and_collage/KalidoPlayer.h"

#if __has_include("platform/ShowPlayer.h")
#include "platform/ShowPlayer.h"
#define RL_HAVE_SHOW_PLAYER 1
#endif

namespace KalidoPlayer {
namespace {
Starter &starter()
{
    static Starter instance;
    return instance;
}
} // namespace

bool start(const QString &playerFile)
{
    if (starter())
        return starter()(playerFile);
#ifdef RL_HAVE_SHOW_PLAYER
    return platform::ShowPlayer::start(playerFile);
#else
    // The platform's player start is not part of this build yet.
    return false;
#endif
}

void setStarter(Starter value)
{
    starter() = std::move(value);
}

} // namespace KalidoPlayer
