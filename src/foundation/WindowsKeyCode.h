#pragma once

class QKeyEvent;

namespace foundation {

// The key code a Windows key event would carry for this key (A = 65, Enter =
// 13, F5 = 116, ...): hosts of the text and list controls compare key codes in
// that numbering. Keys without a code in it give 0.
int windowsKeyCode(const QKeyEvent &event);

} // namespace foundation
