#include "platform/controls/ctMeter.h"

#include <QPainter>

#include "platform/Colors.h"

namespace platform {

namespace {

// The dialogs' dark blue for the bar, a light grey for the well and its edge.
constexpr qint32 kBarColor = 0x99593B;
constexpr qint32 kWellColor = 0xF7F7F7;
constexpr qint32 kEdgeColor = 0xB4B4B4;

} // namespace

ctMeter::ctMeter(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ctMeter::setMinValue(qint32 value)
{
    m_min = value;
    update();
}

void ctMeter::setMaxValue(qint32 value)
{
    m_max = value;
    update();
}

void ctMeter::setValue(qint32 value)
{
    m_value = value;
    update();
}

double ctMeter::filledFraction() const
{
    // Widened first: the span of two 32-bit values can overflow 32 bits.
    const qint64 span = qint64(m_max) - qint64(m_min);
    if (span <= 0)
        return m_value >= m_max ? 1.0 : 0.0;
    const double fraction = double(qint64(m_value) - qint64(m_min)) / double(span);
    return qBound(0.0, fraction, 1.0);
}

void ctMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect whole = rect();
    painter.fillRect(whole, Colors::toQColor(kWellColor, Qt::white));
    const QRect inner = whole.adjusted(1, 1, -1, -1);
    const int filled = int(inner.width() * filledFraction() + 0.5);
    if (filled > 0)
        painter.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()),
            Colors::toQColor(kBarColor, Qt::darkBlue));
    painter.setPen(Colors::toQColor(kEdgeColor, Qt::gray));
    painter.drawRect(whole.adjusted(0, 0, -1, -1));
}

} // namespace platform
