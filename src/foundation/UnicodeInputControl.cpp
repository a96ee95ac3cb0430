/*
 * Serves one replaceable inner widget: a fresh one goes through adoptInner, the one it replaces
 * through retireInner, and enabling and delayed focus reach the current one through innerWidget().
 */
#include "foundation/UnicodeInputControl.h"

UnicodeInputControl::UnicodeInputControl(QWidget *parent) : QWidget(parent)
{
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_tmrFocus.setInterval(100);
    m_tmrFocus.setSingleShot(true);
    connect(&m_tmrFocus, &QTimer::timeout, this, &UnicodeInputControl::tmrFocus_Timer);
}

bool UnicodeInputControl::Enabled() const
{
    const QWidget *inner = innerWidget();
    // Asked relative to this control, so a disabled container does not make the inner widget read
    // as disabled.
    return inner && inner->isEnabledTo(this);
}

void UnicodeInputControl::setEnabled(bool bEnabled)
{
    if (QWidget *inner = innerWidget())
        inner->setEnabled(bEnabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void UnicodeInputControl::SetSuperfocus()
{
    // A second request does not restart a running wait, so repeated calls cannot keep putting the
    // focus off.
    if (!m_tmrFocus.isActive())
        m_tmrFocus.start();
}

void UnicodeInputControl::tmrFocus_Timer()
{
    m_tmrFocus.stop();
    QWidget *inner = innerWidget();
    if (!inner)
        return;
    inner->setFocus(Qt::OtherFocusReason);
    onSuperfocus();
}

void UnicodeInputControl::retireInner(QWidget *inner)
{
    // Cut off first, because the widget lives on until the event loop deletes it.
    inner->disconnect(this);
    inner->removeEventFilter(this);
    inner->hide();
    inner->deleteLater();
}

void UnicodeInputControl::adoptInner(QWidget *inner)
{
    inner->setFont(controlFont(13));
    inner->setContextMenuPolicy(Qt::PreventContextMenu);
    inner->installEventFilter(this);
    setFocusProxy(inner);
}

QFont UnicodeInputControl::controlFont(int pixelSize)
{
    QFont font(QStringLiteral("Carlito"));
    font.setPixelSize(pixelSize);
    return font;
}
