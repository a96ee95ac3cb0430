/*
 * Keeps the settings of a tooltip and makes a TipWindow from them on Create. Style, centring and
 * the two times are read there alone, so they have to be set first, while the other setters also
 * pass their value to a live window. The window has no parent and is deleted here, through Create,
 * Destroy or the destructor.
 */
#include "button_control/clsTooltip.h"

#include <QWidget>

#include "button_control/TipWindow.h"
#include "platform/Colors.h"

namespace {

QColor tipColour(qint32 value)
{
    // The tooltip takes plain RGB values; anything else shows as black, as a
    // zero does.
    return platform::Colors::toQColor(value & 0x00FFFFFF, Qt::black);
}

} // namespace

clsTooltip::clsTooltip(QObject *parent) : QObject(parent)
{
}

clsTooltip::~clsTooltip()
{
    Destroy();
}

bool clsTooltip::Create(QWidget *ParentHwnd)
{
    if (m_window) {
        delete m_window.data();
        m_state = platform::TTIDestoryed;
    }
    m_toolWindow = ParentHwnd;
    m_window = new TipWindow(m_style == platform::TTBalloon);
    m_window->addTool(ParentHwnd, m_centered, m_tipText);
    // Either a title or an icon is enough here; setIcon and setTitle pass the pair to a live
    // window when both are set.
    if (!m_title.isEmpty() || m_icon != platform::TTNoIcon)
        m_window->setTitle(m_icon, m_title);
    if (m_foreColor != 0)
        m_window->setTextColor(tipColour(m_foreColor));
    m_state = platform::TTLoaded;
    if (m_backColor != 0)
        m_window->setBackColor(tipColour(m_backColor));
    m_window->setAutoPopTime(m_visibleTime);
    m_window->setInitialTime(m_delayTime);
    return false;
}

void clsTooltip::setIcon(ttIconType vData)
{
    m_icon = vData;
    if (m_window && !m_title.isEmpty() && m_icon != platform::TTNoIcon)
        m_window->setTitle(m_icon, m_title);
}

void clsTooltip::setForeColor(qint32 vData)
{
    m_foreColor = vData;
    if (m_window)
        m_window->setTextColor(tipColour(vData));
}

void clsTooltip::setTitle(const QString &vData)
{
    m_title = vData;
    if (m_window && !m_title.isEmpty() && m_icon != platform::TTNoIcon)
        m_window->setTitle(m_icon, m_title);
}

void clsTooltip::setBackColor(qint32 vData)
{
    m_backColor = vData;
    if (m_window)
        m_window->setBackColor(tipColour(vData));
}

void clsTooltip::setTipText(const QString &vData)
{
    m_tipText = vData;
    if (m_window)
        m_window->updateTipText(vData);
}

void clsTooltip::Destroy()
{
    // The QPointer clears itself on deletion, so window() then returns nullptr and a second
    // Destroy finds nothing to delete.
    if (m_window)
        delete m_window.data();
    m_state = platform::TTIDestoryed;
}

TipWindow *clsTooltip::window() const
{
    return m_window;
}
