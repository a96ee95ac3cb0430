/*
 * Keeps the installed maker in a function-local static, built at its first use, so installing
 * can't come too early; ofMainWindow looks the live control up afresh each time.
 */
#include "shell/AlbumBrowserControl.h"

#include "shell/frmMain.h"

namespace {

AlbumBrowserControl::Factory &factory()
{
    static AlbumBrowserControl::Factory made;
    return made;
}

} // namespace

void AlbumBrowserControl::install(Factory maker)
{
    factory() = std::move(maker);
}

AlbumBrowserControl *AlbumBrowserControl::create(QWidget *parent)
{
    return factory() ? factory()(parent) : nullptr;
}

AlbumBrowserControl *AlbumBrowserControl::ofMainWindow()
{
    frmMain *main = frmMain::ifLoaded();
    return main ? main->ctlFriendAlbum : nullptr;
}
