#pragma once

#include "sharing/AuthorizationPrompt.h"

// Waits while the user approves the program on the Dropbox web site.
class frmCompleteAuthorization : public AuthorizationPrompt {
    Q_OBJECT

public:
    frmCompleteAuthorization();

    static frmCompleteAuthorization &instance();
    static bool isLoaded();

    platform::ZephButton cmdCompleteAuthorization;
};
