#pragma once

// The application-wide record of whether one of the program's modal windows
// or message boxes is open. The tray icon reads it to ignore clicks while the
// user is busy with such a window; nesting is counted so that an inner window
// closing does not clear the record of an outer one.

class QDialog;

// true raises one level, false lowers one; the flag stays up while levels remain.
void SetModalDialogOpen(bool open);
bool IsModalDialogOpen();

// Shows the window modally and returns its exec() result. When no modal window
// is up yet, the record is raised around the show and lowered afterwards, also
// when the window could not be shown. Afterwards the window that was active
// before it, if still shown, is raised and has the keyboard again.
int ShowFormModal(QDialog &window);

// Whether the album viewer window exists (shown or merely hidden).
bool IsWebSlideShowOpen();
