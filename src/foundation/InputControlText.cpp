/*
 * Reads a text box's raw document text and turns Qt's paragraph and line separators into plain
 * newlines.
 */
#include "foundation/InputControlText.h"

#include <QPlainTextEdit>

namespace foundation {

QString textAreaValue(const QPlainTextEdit &area)
{
    QString text = area.document()->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

} // namespace foundation
