#pragma once

#include "sharing/AuthorizationPrompt.h"

// Announces the approval in the web browser that the Dropbox client is about to open.
class frmAuthorize : public AuthorizationPrompt {
    Q_OBJECT

public:
    frmAuthorize();

    static frmAuthorize &instance();
    static bool isLoaded();

    QLabel *lblHCMsg2 = nullptr;
    platform::ZephButton cmdAuthorize;
};
