#pragma once

#include "facebook/FacebookMainForm.h"

// The main window as the Facebook client reaches it: passed on to the
// shell's main window while it is loaded, nothing otherwise.
class MainFormRoles final : public FacebookMainForm {
public:
    void FRMMainEnableDisableControls(bool bEnable) override;
    // The album browser placed on the main window; nullptr without one.
    ProgressHost *ctlFriendAlbum() override;
};
