/*
 * Shows a brief "Done!" notice that stays above other windows and goes away by itself. The
 * constructor does all the loading, including starting the timer, and the topmost state is
 * requested there and again whenever the window becomes active.
 */
#include "foundation/frmMsgAutoClose.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "foundation/AppState.h"
#include "foundation/DialogChrome.h"
#include "foundation/WindowHelpers.h"
#include "platform/Colors.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "platform/controls/ctImage.h"

using platform::tw;

frmMsgAutoClose::frmMsgAutoClose()
{
    setObjectName(QStringLiteral("frmMsgAutoClose"));
    setAttribute(Qt::WA_DeleteOnClose);
    DialogChrome::shapeWindow(this, kWidth, kHeight);

    Image1 = DialogChrome::backgroundPicture(this, QStringLiteral("Images/DoneBack.png"));
    Image1->setGeometry(0, 0, tw(kWidth), tw(kHeight));

    lblLoading = DialogChrome::plainLabel(this, QStringLiteral("lblLoading"), QStringLiteral("Done!"),
        platform::Fonts::calibri(9), platform::Colors::rgb(83, 109, 136), 615, 330);

    Timer1 = DialogChrome::closingTimer(this, kLifetimeMs);

    // Load.
    setWindowTitle(strAppTitle);
    // The countdown runs from construction, not from the moment of showing, so any delay between
    // the two shortens the time the notice is seen.
    Timer1->start();
    MakeWindowTopmost(this);
    DialogChrome::centreOnScreen(this);
}

frmMsgAutoClose::~frmMsgAutoClose()
{
    Timer1->stop();
}

frmMsgAutoClose &frmMsgAutoClose::instance()
{
    return platform::DefaultInstance<frmMsgAutoClose>::get();
}

bool frmMsgAutoClose::isLoaded()
{
    return platform::DefaultInstance<frmMsgAutoClose>::isLoaded();
}

void frmMsgAutoClose::SetTopMostWindow()
{
    MakeWindowTopmost(this);
}

void frmMsgAutoClose::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange is sent both on gaining and on losing activation; the second test lets only
    // the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SetTopMostWindow();
}

// QDialog's own handler, which closes on Esc, is not called.
void frmMsgAutoClose::keyPressEvent(QKeyEvent *event)
{
    // Only the timer closes the notice.
    event->accept();
}
