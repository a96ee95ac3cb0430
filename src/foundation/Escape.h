#pragma once

#include <array>
#include <string>

#include <QString>
#include <QStringView>

// Every value the program writes into a page, a script, an address or an XML
// file goes through here, escaped for the place it goes, so that a quote,
// "<", "&" or a line separator in it (from a web answer, a stored album or
// the user) can neither end that place nor add markup or code of its own.
// Page writers pick the function for the place; writers that compose
// thousands of cells build their own fast tables from table() below, so
// every kind of escape is defined once, here.
namespace Escape {

// Page markup.

// Element text: "&", "<", ">" and the double quote as entities.
QString markupText(QStringView text);
// An attribute value in either quote: markupText and the apostrophe as
// "&#39;".
QString attribute(QStringView text);
// Text that shows every blank and quote through one more decoding, the
// program's stored form for the Kalido caption lines: "&", "<", ">", the
// blank as "&nbsp;", the double quote as "&quot;", the apostrophe as
// "&apos;" and (unless keepTrademark) U+2122 as "&trade;".
QString entities(QStringView text, bool keepTrademark = false);
// Text as an element's inner markup reads back (the serialisation HTML
// gives a text node): "&", "<", ">" and the no-break space as entities.
QString serializedText(QStringView text);

// Scripts.

// A single-quoted script string, quotes included, that can stand anywhere a
// script does (an inline script element, an event attribute once escaped
// as one): every character but letters, digits, the blank, characters
// above ASCII and punctuation that ends nothing is written "\uXXXX", so
// "</script>", "&", both quotes and U+2028/U+2029 never appear as such.
QString scriptString(QStringView text);
// The inside of a single-quoted string of a script handed straight to the
// engine, never written into markup: only the apostrophe, the backslash,
// control characters and U+2028/U+2029 are escaped, which keeps the long
// markup carried this way short.
QString engineScriptText(QStringView text);
// The inside of a single-quoted script string that stands in a
// double-quoted attribute: engineScriptText (DEL too), then attribute (the
// apostrophe as "\&#39;").
QString scriptInAttribute(QStringView text);

// Addresses.

// Form encoding of a query value: ASCII letters and digits stay, the blank
// becomes "+", every other character "%" and two upper-case hexadecimal
// digits of its code in Windows code page 1252; a character outside the
// code page is written as its UTF-8 bytes, one escape each.
QString formValue(QStringView text);
// OAuth 1.0 signing: letters, digits and ".-_" stay, every other character
// as its code page 1252 escape ("%3F" when it has none).
QString oauthValue(QStringView text);
// The text's UTF-8 bytes, one character per byte (the code-page-1252
// character for that byte), so that formValue then escapes every byte.
QString utf8AsCodePage(QStringView text);
// An address that goes into a quoted attribute, a script string or one of
// the exported page's photo lines: the double quote, apostrophe, backslash,
// "<", ">", "," CR and LF percent-encoded; everything else as it is.
QString urlInPage(QStringView url);
// The address when it is http or https (blanks trimmed), urlInPage;
// otherwise empty, so "javascript:" and the like never become a link.
QString webLink(QStringView url);

// XML 1.0 (show files, the gallery's "data.xml", SOAP bodies, Atom
// entries).

// The value for element content and attribute values in either quote: the
// five markup characters as entities, tab, line feed and carriage return
// (and the other line separators) as numeric references so that they
// survive attribute normalisation, and every character XML 1.0 does not
// allow (NUL and the other C0 controls, lone surrogates, U+FFFE, U+FFFF)
// dropped.
QString xml(QStringView text);

// Colours in pages.

// A colour as a bgcolor attribute can hold it: rgb() colours as #RRGGBB,
// which the engine reads there (it reads no rgb()), and any other colour
// text unchanged.
QString colourHex(const QString &colour);
// The same, ready to stand between an attribute's double quotes. Every page
// that paints cells writes its colours through this.
QString colourAttribute(const QString &colour);

// The tables behind the page and script escapes, for writers that apply
// them in bulk.
enum class Kind { MarkupText, Attribute, Entities, SerializedText, EngineScript, ScriptInAttribute };

struct Table {
    // What each ASCII character becomes; empty: it stays.
    std::array<std::string, 128> ascii;
    // One character above ASCII with a replacement (0: none).
    char16_t wide = 0;
    std::string wideText;
    // What U+2028 and U+2029 become; empty: they stay.
    std::array<std::string, 2> lineBreaks;
};

const Table &table(Kind kind);

} // namespace Escape
