#pragma once

#include <QString>
#include <QStringView>

// Text for the XML files and bodies the program writes (show files, the
// gallery's "data.xml", the print service's SOAP body, Atom entries). Every
// value that goes into such a file passes through here, so a quote, "<", "&"
// or a control character from a web answer can neither break the document
// nor add elements of its own.
namespace XmlText {

// The value escaped for element content and for attribute values in either
// quote: the five markup characters as entities, tab, line feed and carriage
// return (and the other line separators) as numeric references so that they
// survive attribute normalisation, and every character XML 1.0 does not
// allow (NUL and the other C0 controls, lone surrogates, U+FFFE, U+FFFF)
// dropped.
QString escape(QStringView text);

// Whether a code point may appear in an XML 1.0 document at all.
bool isXmlChar(char32_t c);

} // namespace XmlText
