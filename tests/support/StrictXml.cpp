/*
 * Runs Qt's streaming XML parser over a document to its end and reports either the parse error or
 * the text of chosen elements.
 */
#include "support/StrictXml.h"

#include <QXmlStreamReader>

namespace testsupport {

namespace {

QString errorOf(QXmlStreamReader &reader)
{
    while (!reader.atEnd())
        reader.readNext();
    if (!reader.hasError())
        return {};
    return QStringLiteral("%1 at %2:%3")
        .arg(reader.errorString())
        .arg(reader.lineNumber())
        .arg(reader.columnNumber());
}

} // namespace

QString strictXmlError(const QByteArray &document)
{
    QXmlStreamReader reader(document);
    return errorOf(reader);
}

QString strictXmlError(const QString &document)
{
    QXmlStreamReader reader(document);
    return errorOf(reader);
}

QStringList strictXmlTexts(const QString &document, const QString &elementName)
{
    QXmlStreamReader reader(document);
    QStringList texts;
    while (!reader.atEnd()) {
        reader.readNext();
        // readElementText moves on to the closing tag, so a nested element of the same name adds
        // to the outer text and gets no entry itself.
        if (reader.isStartElement() && reader.name() == elementName)
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (reader.hasError())
        return {};
    return texts;
}

} // namespace testsupport
