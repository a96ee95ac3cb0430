/*
 * Passes the Facebook client's requests to the main window; with none loaded, they do nothing or
 * answer nullptr.
 */
#include "app/MainFormRoles.h"

#include "shell/AlbumBrowserControl.h"
#include "shell/frmMain.h"

void MainFormRoles::FRMMainEnableDisableControls(bool bEnable)
{
    if (frmMain *main = frmMain::ifLoaded())
        main->FRMMainEnableDisableControls(bEnable);
}

ProgressHost *MainFormRoles::ctlFriendAlbum()
{
    frmMain *main = frmMain::ifLoaded();
    return main ? main->ctlFriendAlbum : nullptr;
}
