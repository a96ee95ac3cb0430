#pragma once

class QKeyEvent;

namespace platform {

// The key code a Windows key event would carry for this key (A = 65, Enter =
// 13, F5 = 116, ...): the controls' key events and their hosts' handlers
// speak that numbering. Keys without a code in it give 0.
int windowsKeyCode(const QKeyEvent &event);

} // namespace platform
