#pragma once

#include "foundation/DoNotShowPrompt.h"

// Mode 0: the album-update prompt (Yes/No), whose box turns the prompt off for
// good in the options. Mode 1: the refresh notice (OK), whose box turns it off
// until the program exits. The answer is left in blnPromptCancel,
// blnSkipRefreshNotice and the options.
class frmDoNotShowMeAgaingMsg : public DoNotShowPrompt {
    Q_OBJECT

public:
    frmDoNotShowMeAgaingMsg();
    ~frmDoNotShowMeAgaingMsg() override;

    static frmDoNotShowMeAgaingMsg &instance();
    static bool isLoaded();

    // Both outlive the window: Mode keeps its value, SetMessage is emptied by each unload.
    static int Mode();
    static void setMode(int mode);
    static QString SetMessage();
    static void SetMessage(const QString &message);

    platform::ZephButton btnYes;
    platform::ZephButton btnNo;

protected:
    void btnClose_Click() override;

private:
    void btnYes_Click();
    void btnNo_Click();
    // Writes the option the prompt stands for, from the check box.
    void writeOption();
};
