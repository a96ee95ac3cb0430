/*
 * Shows the upload advice prompt, built on the shared DoNotShowPrompt layout with its own text and
 * an OK button. OK and the close button both end in answer(), which stores the choice and then
 * closes the window.
 */
#include "foundation/frmUploadDoNotShowMsg.h"

#include "foundation/AppState.h"
#include "foundation/WindowHelpers.h"
#include "platform/DefaultInstance.h"
#include "platform/controls/ctCheck.h"

namespace {

const DoNotShowPrompt::Design kDesign = {
    "frmUploadDoNotShowMsg",
    "Photo Upload",
    "If you intend uploading several Collages or Wallpapers to Facebook, please maintain a gap of a few "
    "minutes "
    "between each upload. Else, an upload may not be successful.",
    4560,
};

} // namespace

frmUploadDoNotShowMsg::frmUploadDoNotShowMsg() : DoNotShowPrompt(kDesign)
{
    btnYes = placeAnswerButton(QStringLiteral("btnYes"), QStringLiteral("OK"), 4785);
    btnYes.onClick(this, [this] { answer(); });

    // Load.
    MakeWindowTopmost(this);
}

frmUploadDoNotShowMsg &frmUploadDoNotShowMsg::instance()
{
    return platform::DefaultInstance<frmUploadDoNotShowMsg>::get();
}

bool frmUploadDoNotShowMsg::isLoaded()
{
    return platform::DefaultInstance<frmUploadDoNotShowMsg>::isLoaded();
}

void frmUploadDoNotShowMsg::answer()
{
    // Written on either outcome, so leaving the box unticked turns the advice on even if the flag
    // was off before.
    blnShowUploadAdvice = chkDoNotShowMeAgain->Value() != 1;
    close();
}

void frmUploadDoNotShowMsg::btnClose_Click()
{
    answer();
}
