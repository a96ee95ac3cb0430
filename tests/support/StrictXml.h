#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// A strict reading of a document the program wrote: empty when it is
// well-formed XML 1.0, else the reader's complaint with its line and column.
// Undeclared entities ("&nbsp;"), raw "<" or "&", NUL and other characters
// XML forbids are all complaints.
QString strictXmlError(const QByteArray &document);
QString strictXmlError(const QString &document);

// The text of every element of that local name, in document order (empty
// when the document is not well-formed).
QStringList strictXmlTexts(const QString &document, const QString &elementName);

} // namespace testsupport
