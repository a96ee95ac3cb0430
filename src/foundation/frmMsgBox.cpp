/*
 * Asks a question with up to three buttons and keeps the answer where callers can read it after
 * the window is gone. Callers set the message and flags first, then run exec() on the instance,
 * then read ReturnCode(). The constructor copies the stored settings into the layout once, so
 * changing them later does not alter an open box. Clicks go through answer(), while any other
 * close is recorded as Cancel.
 */
#include "foundation/frmMsgBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include "foundation/AppState.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctFrame.h"
#include "platform/WindowSystem.h"

namespace {

// Lives for the whole run, so settings carry over from one showing to the next unless the caller
// sets them again. The initial returnCode of 0 equals Yes and means nothing until a box has been
// run.
struct MsgBoxState {
    QString message;
    bool showYes = false;
    bool showNo = false;
    bool showCancel = false;
    int returnCode = 0;
};

MsgBoxState &state()
{
    static MsgBoxState s;
    return s;
}

// Places in twips, one step of 1155 apart: a button width of 1050 plus a gap of 105, so 195 + 1155
// = 1350 and 1350 + 1155 = 2505.
constexpr int kYesLeft = 195;
constexpr int kNoLeft = 1350;
constexpr int kCancelLeft = 2505;

} // namespace

frmMsgBox::frmMsgBox()
{
    setObjectName(QStringLiteral("frmMsgBox"));
    platform::WindowSystem::markAlert(this);
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    DialogChrome::TitleBar bar = DialogChrome::buildTitleBar(this, kWidth, 390, strAppTitle);
    fraTitleBar = bar.frame;
    lblCaption = bar.caption;
    btnClose = bar.close;
    m_loadError = bar.error;
    btnClose.onClick(this, [this] { answer(Cancel); });

    fraControls = DialogChrome::band(this, QStringLiteral("fraControls"), 0, 375, kWidth, 1245, 0xFFFFFF);
    // The label's own design text is never shown: an unset message leaves the band empty.
    lblMessage = DialogChrome::wrappedLabel(fraControls, QStringLiteral("lblMessage"), state().message,
        platform::Fonts::calibri(9), 0x5B5B5B, 105, 225, kWidth - 2 * 105);

    fraButtons
        = DialogChrome::band(this, QStringLiteral("fraButtons"), 0, 1605, kWidth, 675, 0xF2F2F2, 0xFFFFFF);
    btnYes = placeCommand(QStringLiteral("btnYes"), QStringLiteral("Yes"), kYesLeft, Yes);
    btnNo = placeCommand(QStringLiteral("btnNo"), QStringLiteral("No"), kNoLeft, No);
    btnCancel = placeCommand(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), kCancelLeft, Cancel);

    // The button widgets may not exist after a failure, so the layout code below must not reach
    // for them.
    if (m_loadError)
        return;
    // Without Cancel, Yes moves from 195 to 1350 and No from 1350 to 2505, and both show whatever
    // ShowYes and ShowNo were set to.
    if (!state().showCancel) {
        // Yes and No stand at the right of the band, Cancel hidden.
        btnYes.widget()->move(platform::tw(kNoLeft), btnYes.widget()->y());
        btnNo.widget()->move(platform::tw(kCancelLeft), btnNo.widget()->y());
        btnCancel.widget()->hide();
    } else {
        // Designed places: a hidden button leaves its gap.
        btnYes.widget()->setVisible(state().showYes);
        btnNo.widget()->setVisible(state().showNo);
        btnCancel.widget()->setVisible(true);
    }
    DialogChrome::centreOnScreen(this);
}

platform::ZephButton frmMsgBox::placeCommand(
    const QString &objectName, const QString &caption, int leftTwips, int code)
{
    platform::ZephButton button
        = DialogChrome::placeCommandButton(fraButtons, objectName, caption, leftTwips, 195, 1050, 315, m_loadError);
    if (!button.isNull())
        button.onClick(this, [this, code] { answer(code); });
    return button;
}

frmMsgBox &frmMsgBox::instance()
{
    return platform::DefaultInstance<frmMsgBox>::get();
}

bool frmMsgBox::isLoaded()
{
    return platform::DefaultInstance<frmMsgBox>::isLoaded();
}

void frmMsgBox::SetMessage(const QString &message)
{
    state().message = message;
}

void frmMsgBox::ShowYes(bool show)
{
    state().showYes = show;
}

void frmMsgBox::ShowNo(bool show)
{
    state().showNo = show;
}

void frmMsgBox::ShowCancel(bool show)
{
    state().showCancel = show;
}

// Reaching the button may create the window, which fixes the message and flags at that point. Set
// those before any caption.
void frmMsgBox::SetYesCaption(const QString &caption)
{
    instance().btnYes.setCaption(caption);
}

void frmMsgBox::SetNoCaption(const QString &caption)
{
    instance().btnNo.setCaption(caption);
}

int frmMsgBox::ReturnCode()
{
    return state().returnCode;
}

int frmMsgBox::exec()
{
    if (m_loadError) {
        // No click or close event will happen for a window that never opens, so the answer is
        // recorded here; otherwise the previous one would remain.
        state().returnCode = Cancel;
        DialogChrome::logLoadFailure(objectName(), m_loadError);
        delete this;
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

// m_answered is set before done() so that a close event caused by it cannot replace the code with
// Cancel. Callers should read ReturnCode() and not the result of exec(): Yes is 0, the same number
// as QDialog::Rejected.
void frmMsgBox::answer(int code)
{
    m_answered = true;
    state().returnCode = code;
    done(code);
}

void frmMsgBox::keyPressEvent(QKeyEvent *event)
{
    // The box is answered with the mouse only.
    event->accept();
}

void frmMsgBox::closeEvent(QCloseEvent *event)
{
    // Any close that is not an answer counts as Cancel.
    if (!m_answered)
        state().returnCode = Cancel;
    QDialog::closeEvent(event);
}
