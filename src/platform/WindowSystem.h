#pragma once

#include <QColor>
#include <optional>

#include <Qt>

class QWidget;
class QWindow;

// How the program's windows behave toward the window manager and the task
// bar, whatever the desktop:
// - Only windows that ask for it get a task-bar entry; every other top-level
//   window is kept out of task bars and pagers (the window manager's
//   skip-taskbar state).
// - An alert (every message box, and any window marked as one) is never
//   covered by the program's own always-on-top windows: while one is open
//   they are held at the normal level, and they go back on top when the last
//   alert has closed.
// - A message box is at least as wide as its title needs.
// - Esc on a dialog that leaves Esc to QDialog takes the dialog's close road
//   (its closeEvent), as its close button does, instead of merely hiding it;
//   a dialog's own Esc handling and a message box's escape button stay.
namespace platform::WindowSystem {

// Puts the rules in force for the application; calling it again does nothing.
void install();

// Sets or clears one window flag; a window already shown keeps its place
// (and a modal one its exec()).
void setFlagKeepingPlace(QWidget *window, Qt::WindowType flag, bool on);

// The window keeps its task-bar entry (the main window, the modeless progress
// window) while no other window owns it.
void showInTaskBar(QWidget *window);
// Whether the rules have kept the window out of the task bar (set when it is
// shown, and given again to a native window the toolkit makes anew for it).
bool isKeptOutOfTaskBar(const QWidget *window);

// While the window is shown, no window of the program stays above it.
void markAlert(QWidget *window);
bool isAlertOpen();

// Keeps the window above the others; while an alert is open the wish is
// remembered and granted when the last alert closes.
void makeTopmost(QWidget *window);
// Whether the window is above the others now, or will be once the alerts close.
bool wantsTopmost(const QWidget *window);

// Asks the window manager directly to leave the window out of task bars and
// pagers (a no-op where there is no such window manager, as offscreen).
void setSkipTaskBar(QWindow *window);
// Whether the window's native window carries the skip-taskbar state now, as
// the X server holds it; nothing where it cannot be asked (offscreen).
std::optional<bool> hasSkipTaskBarState(QWindow *window);

// Has the X server fill the window with colour wherever the toolkit has not
// drawn yet: a window drawn through OpenGL shows black until its first frame
// otherwise (a no-op away from X).
void setNativeBackground(QWindow *window, const QColor &colour);

} // namespace platform::WindowSystem
