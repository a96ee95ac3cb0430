#pragma once

// Window effects and placement, the cursor, safe focus, and the common look
// of the drop-down menus.

class QWidget;

namespace platform {
class ctDropMenu;
}

// Asks the window system to draw the window's shadow.
void AddDropShadow(QWidget *window);
// Keeps the window above the others, without moving or resizing it; while a
// message box or the fatal-error dialog is open, only once that has closed.
bool MakeWindowTopmost(QWidget *window);
// Centres the window on the primary screen's work area, 150 twips above the
// vertical centre; its size is not changed.
void CenterForm(QWidget *window);
// Lets the mouse move the window until the button is released; called from the
// mouse-press handlers of the title frames and labels of borderless windows.
void BeginFormDrag(QWidget *window);
// The mouse cursor's screen position in pixels.
int CursorX();
int CursorY();
// Gives the widget the focus when it is visible and enabled; otherwise, or
// when the focus cannot be taken, nothing happens.
void byteSetFocus(QWidget *target);
// Empties the menu and gives it the program's common look.
void ApplyDropMenuStyle(platform::ctDropMenu &menu);
