#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QFileDialog;

// File work the show roads share: the common dialog's multi-select answer,
// the UTF-16 show-file writers with their owners' messages, the index page.
namespace KalidoFiles {

// The dialog's answer as one text: a single full path, or the folder and then
// each file name, separated by NUL characters. Empty when cancelled.
QString dialogAnswer(QFileDialog &dialog, const QString &title, bool refuseReadOnly);
// Tests answer in place of the dialog (the text as dialogAnswer gives it);
// an empty function shows the dialog again.
using DialogRunner = std::function<QString(QFileDialog &dialog, const QString &title)>;
void setDialogRunner(DialogRunner runner);

// Splits an answer at NUL characters: one part is a full path; with more, the
// first is the folder and each later one a file name in it.
QStringList splitAnswer(const QString &answer);

// The foundation's UTF-16 writer, its failure told with the information icon.
bool WriteUnicodeTextFile(const QString &owner, const QString &path, const QString &text);

// "index.html" in the Resources folder from "IndexRaw.html", every
// "##upload##" replaced by the stem. False when it could not be written.
bool writeIndexPage(const QString &stem);

// The Desktop's "Ravo Lumora" folder, created when missing; empty when the
// Desktop is unknown or the folder cannot be made.
QString ravoFolder();

} // namespace KalidoFiles
