/*
 * Shows a prompt with a "do not show again" box and records the answer. Mode and message sit in a
 * static outside the form, so callers set them before it is constructed, when its texts are
 * chosen. The click handlers read them again to decide what to store, and tell the caller the
 * outcome through blnPromptCancel or blnSkipRefreshNotice.
 */
#include "foundation/frmDoNotShowMeAgaingMsg.h"

#include <QLabel>

#include "foundation/AppState.h"
#include "foundation/modMessages.h"
#include "platform/Database.h"
#include "platform/DefaultInstance.h"
#include "platform/controls/ctCheck.h"

namespace {

// Mode 1 is the refresh notice. In mode 0 a non-empty message replaces the standard text and also
// selects which option writeOption updates.
struct PromptState {
    int mode = 0;
    QString message;
};

PromptState &state()
{
    static PromptState s;
    return s;
}

const DoNotShowPrompt::Design kDesign = {
    "frmDoNotShowMeAgaingMsg",
    "Album Update",
    "Depending on the Internet Speed, and the number of Albums, this can be a time consuming activity. "
    "Please do "
    "be patient. Do you want to update the Albums? ",
    5655,
};

// The statements are fixed; only the stored yes/no value is bound.
bool storeOption(const QString &statement, bool value, QString *failure)
{
    // Both failing paths write through failure, so it must not be null.
    if (!objConnection) {
        *failure = QStringLiteral("The database is not open.");
        return false;
    }
    platform::DbError error;
    if (objConnection->execute(statement, {value}, &error))
        return true;
    *failure = error.description;
    return false;
}

} // namespace

frmDoNotShowMeAgaingMsg::frmDoNotShowMeAgaingMsg() : DoNotShowPrompt(kDesign)
{
    btnYes = placeAnswerButton(QStringLiteral("btnYes"), QStringLiteral("Yes"), 3660);
    btnNo = placeAnswerButton(QStringLiteral("btnNo"), QStringLiteral("No"), 4830);
    btnYes.onClick(this, [this] { btnYes_Click(); });
    btnNo.onClick(this, [this] { btnNo_Click(); });

    // Load.
    if (state().mode == 1) {
        lblmsg1->setText(QStringLiteral("Refreshing will re-load the page. Continue?"));
        chkDoNotShowMeAgain->setCaption(
            QStringLiteral("Don't show this message again until I exit the program"));
        // With Yes hidden, the No button is the only answer button and acts as OK, so btnNo_Click
        // handles the confirmation in mode 1.
        if (btnYes.widget())
            btnYes.widget()->hide();
        btnNo.setCaption(QStringLiteral("OK"));
        lblFormTitle->setText(QStringLiteral("Refresh"));
        lblFormTitle->adjustSize();
    } else if (state().mode == 0 && !state().message.isEmpty()) {
        lblmsg1->setText(state().message);
    }
    btnClose.setToolTip(QStringLiteral("Close"));
}

// The mode survives but the message does not, so a caller must set the message again for each new
// form.
frmDoNotShowMeAgaingMsg::~frmDoNotShowMeAgaingMsg()
{
    // Unload.
    state().message.clear();
}

frmDoNotShowMeAgaingMsg &frmDoNotShowMeAgaingMsg::instance()
{
    return platform::DefaultInstance<frmDoNotShowMeAgaingMsg>::get();
}

bool frmDoNotShowMeAgaingMsg::isLoaded()
{
    return platform::DefaultInstance<frmDoNotShowMeAgaingMsg>::isLoaded();
}

int frmDoNotShowMeAgaingMsg::Mode()
{
    return state().mode;
}

// Does not change the texts of a form already built, but its buttons will act on the new mode.
void frmDoNotShowMeAgaingMsg::setMode(int mode)
{
    state().mode = mode;
}

QString frmDoNotShowMeAgaingMsg::SetMessage()
{
    return state().message;
}

void frmDoNotShowMeAgaingMsg::SetMessage(const QString &message)
{
    state().message = message;
}

void frmDoNotShowMeAgaingMsg::writeOption()
{
    // A ticked box (Value 1) means stop asking, so false is stored.
    const bool ask = chkDoNotShowMeAgain->Value() != 1;
    QString failure;
    bool stored = false;
    if (!state().message.isEmpty()) {
        // Set before the database write, so the choice holds in memory even if saving fails.
        OptionCache.blnAlbumsUpdatePrompt = ask;
        // There is no WHERE clause, so every row of tblOption is updated.
        stored = storeOption(QStringLiteral("update tblOption set blnAlbumsUpdatePrompt = ?"), ask, &failure);
    } else {
        stored = storeOption(QStringLiteral("update tblOption set StartupBool = ?"), ask, &failure);
    }
    if (!stored) {
        QString title = strAppTitle;
        funcMessageDisplay(999, 16, title, QStringLiteral("Your choice could not be saved.\n") + failure);
    }
}

void frmDoNotShowMeAgaingMsg::btnYes_Click()
{
    // Must come before close(): the destructor clears the message that writeOption uses to pick
    // the option.
    writeOption();
    blnPromptCancel = false;
    close();
}

void frmDoNotShowMeAgaingMsg::btnNo_Click()
{
    if (state().mode == 0) {
        blnPromptCancel = true;
        // Answering No still saves the tick.
        writeOption();
    } else if (state().mode == 1 && chkDoNotShowMeAgain->Value() != 0) {
        blnSkipRefreshNotice = true;
    }
    close();
}

// Counts as a cancel in both modes, and a ticked box is ignored.
void frmDoNotShowMeAgaingMsg::btnClose_Click()
{
    if (state().mode == 0 || state().mode == 1)
        blnPromptCancel = true;
    close();
}
