#pragma once

#include <QString>

class QPlainTextEdit;

namespace foundation {

// Text helpers shared by the Unicode text boxes.

// Trims blanks (spaces) only: tabs and line breaks count as text, as the
// placeholder check has always treated them.
QString trimBlanks(const QString &text);

// A text area's value exactly as typed: line breaks as "\n", no-break spaces
// kept (QPlainTextEdit::toPlainText turns them into plain spaces).
QString textAreaValue(const QPlainTextEdit &area);

} // namespace foundation
