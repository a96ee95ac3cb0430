#pragma once

#include <QString>

class QPlainTextEdit;

namespace foundation {

// Text helpers shared by the Unicode text boxes.

// A text area's value exactly as typed: line breaks as "\n", no-break spaces
// kept (QPlainTextEdit::toPlainText turns them into plain spaces).
QString textAreaValue(const QPlainTextEdit &area);

} // namespace foundation
