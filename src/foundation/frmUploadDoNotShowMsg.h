#pragma once

#include "foundation/DoNotShowPrompt.h"

// The upload advice: OK or the close button leave blnShowUploadAdvice off
// when the box is ticked and on otherwise.
class frmUploadDoNotShowMsg : public DoNotShowPrompt {
    Q_OBJECT

public:
    frmUploadDoNotShowMsg();

    static frmUploadDoNotShowMsg &instance();
    static bool isLoaded();

    platform::ZephButton btnYes;

protected:
    void btnClose_Click() override;

private:
    void answer();
};
