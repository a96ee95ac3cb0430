/*
 * Puts up a frameless start-up window cut to the shape of its picture, with a waiting line that
 * gains dots. The constructor does all the set-up and starts the timer, so a caller only has to
 * show the window. Each tick then either redraws the dots or closes the window. Whichever way the
 * window goes, hideEvent turns its disappearance into the closed signal, which Main uses to bring
 * up the busy window while the probe is unanswered.
 */
#include "shell/frmSplash.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "foundation/AppState.h"
#include "foundation/DialogChrome.h"
#include "foundation/WindowHelpers.h"
#include "foundation/cDIBSection.h"
#include "platform/DefaultInstance.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "shell/ShellPictures.h"

using platform::tw;

namespace {

QLabel *copyLine(QWidget *parent, const QString &name, const QString &text, const QFont &font, qint32 colour,
    int leftTwips, int topTwips)
{
    QLabel *label = DialogChrome::plainLabel(parent, name, text, font, colour, leftTwips, topTwips);
    // A click anywhere on the splash, its text included, closes it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

frmSplash::frmSplash()
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(tw(kWidth), tw(kHeight));
    setFocusPolicy(Qt::StrongFocus);

    lblCopy[2] = copyLine(
        this, QStringLiteral("lblCopy2"), ConnectingText, platform::Fonts::calibri(12), 0x0080FF, 3210, 4260);
    // Wide enough for the line with its three dots.
    lblCopy[2]->setFixedWidth(tw(6600));
    lblCopy[1] = copyLine(this, QStringLiteral("lblCopy1"),
        QStringLiteral("Copyright \u00A9 Quorvel. All rights reserved. Ravo Lumora is protected by copyright "
                       "law and international treaties."),
        platform::Fonts::calibri(8.25), 0xFFFFFF, 480, 5130);
    lblCopy[0] = copyLine(this, QStringLiteral("lblCopy0"),
        QStringLiteral("Ravo Lumora uses the Facebook Graph API and is not endorsed by or affiliated with "
                       "Facebook, Inc."),
        platform::Fonts::calibri(8.25), 0xFFFFFF, 480, 5445);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kTickInterval);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

    // Load.
    m_dotCount = 0;
    m_elapsed = 0;
    m_picture = QPixmap::fromImage(ShellPictures::splashPicture());
    // The shape is cut from the same picture that paintEvent draws unscaled at the origin, so
    // outline and pixels line up.
    cDIBSection dib;
    dib.CreateFromPicture(ShellPictures::splashPicture());
    m_region.Create(dib, ShellPictures::SplashKeyColour);
    m_region.setApplied(this, true);
    update();
    Timer1->start();
    AddDropShadow(this);

    DialogChrome::centreOnScreen(this);
}

frmSplash::~frmSplash() = default;

frmSplash &frmSplash::instance()
{
    return platform::DefaultInstance<frmSplash>::get();
}

bool frmSplash::isLoaded()
{
    return platform::DefaultInstance<frmSplash>::isLoaded();
}

void frmSplash::Unload()
{
    platform::DefaultInstance<frmSplash>::unload();
}

void frmSplash::Timer1_Timer()
{
    Timer1->stop();
    // Runs 1, 2, 3, 1 and so on; zero occurs only before the first tick.
    m_dotCount = m_dotCount == 3 ? 1 : m_dotCount + 1;
    // Adds the nominal interval, not measured time: 800, 1600, 2400, 3200. A blocked event loop
    // therefore delays the closing.
    m_elapsed += Timer1->interval();
    // While offline the dots keep cycling past this limit, until a click or Unload.
    if (blnOnline && m_elapsed >= 3000) {
        // The timer is already stopped here, so no further tick reaches a window awaiting
        // deletion.
        close();
        return;
    }
    lblCopy[2]->setText(ConnectingText + QLatin1Char(' ') + QString(m_dotCount, QLatin1Char('.')));
    Timer1->start();
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void frmSplash::hideEvent(QHideEvent *event)
{
    // The signal runs its directly connected slots before this handler returns.
    QWidget::hideEvent(event);
    emit closed();
}

void frmSplash::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing the button outside the window after pressing inside leaves it open.
    if (rect().contains(event->position().toPoint()))
        close();
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    // Accepted keys go no further, so typing does not dismiss the splash.
    event->accept();
}

void frmSplash::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}
