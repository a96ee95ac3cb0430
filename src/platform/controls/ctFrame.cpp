/*
 * Paints a flat or two-colour background with an optional border over it, and reports mouse
 * presses as a signal. The setters only store a value and ask for a repaint, and paintEvent reads
 * that state afresh. They can therefore run in any order, and Qt merges several pending updates
 * into one paint.
 */
#include "platform/controls/ctFrame.h"

#include "platform/Colors.h"
#include "platform/InputCodes.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

ctFrame::ctFrame(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    // With this attribute Qt does not erase what was there before, so paintEvent has to cover the
    // whole rect; both of its fill branches do.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ctFrame::setBackColor(qint32 colour)
{
    m_backColor = colour;
    update();
}

void ctFrame::setBackColor2(qint32 colour)
{
    m_backColor2 = colour;
    update();
}

void ctFrame::setFillStyle(int fill)
{
    m_fill = fill;
    update();
}

void ctFrame::setBorderColor(qint32 colour)
{
    m_borderColor = colour;
    update();
}

void ctFrame::setBorderWidth(int width)
{
    m_borderWidth = qMax(0, width);
    update();
}

void ctFrame::setShade(qint32 from, qint32 to, int fill)
{
    m_backColor = from;
    m_backColor2 = to;
    m_fill = fill;
    update();
}

void ctFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor from = Colors::toQColor(m_backColor, Qt::white);
    if (m_fill == Solid) {
        painter.fillRect(rect(), from);
    } else {
        const QColor to = Colors::toQColor(m_backColor2, from);
        // Any fill value other than Solid and Horizontal is shaded top to bottom.
        QLinearGradient shade = m_fill == Horizontal ? QLinearGradient(0, 0, width(), 0)
                                                     : QLinearGradient(0, 0, 0, height());
        shade.setColorAt(0, from);
        shade.setColorAt(1, to);
        painter.fillRect(rect(), shade);
    }
    if (m_borderWidth > 0 && Colors::isValid(m_borderColor)) {
        QPen pen(Colors::toQColor(m_borderColor, Qt::gray));
        pen.setWidth(m_borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // The pen straddles the rectangle's line, so the outline moves in by half the width to
        // stay inside the widget. At width 3 on a frame 100 pixels wide, the side lines centre on
        // columns 1 and 98 and cover 0-2 and 97-99.
        const int inset = m_borderWidth / 2;
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1 + (m_borderWidth % 2 ? 0 : 1),
                                         -inset - 1 + (m_borderWidth % 2 ? 0 : 1)));
    }
}

void ctFrame::mousePressEvent(QMouseEvent *event)
{
    const QPointF at = positionInTwips(*event);
    emit MouseDown(
        mouseButtonCode(event->button()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
    QFrame::mousePressEvent(event);
}

} // namespace platform
