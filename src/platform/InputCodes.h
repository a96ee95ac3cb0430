#pragma once

#include <QPointF>
#include <Qt>

class QKeyEvent;
class QMouseEvent;

namespace platform {

// The key code a Windows key event would carry for this key (A = 65, Enter =
// 13, F5 = 116, ...): the controls' key events and their hosts' handlers
// speak that numbering. Keys without a code in it give 0.
int windowsKeyCode(const QKeyEvent &event);

// The Button argument of the mouse events: 1 left, 2 right, 4 middle, added
// together for the buttons held during a move; other buttons count 0.
short mouseButtonCode(Qt::MouseButtons buttons);

// The Shift argument of the key and mouse events: 1 Shift, 2 Ctrl, 4 Alt,
// added together.
short shiftCode(Qt::KeyboardModifiers modifiers);

// The pointer's position in twips from the widget's top left, as the controls'
// mouse events report it.
QPointF positionInTwips(const QMouseEvent &event);

} // namespace platform
