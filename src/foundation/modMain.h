#pragma once

#include <QString>
#include <QStringView>

// Text helpers every subsystem calls: database text, URL and markup
// encoding, paths and buffers, colours. None of them changes its arguments
// or anything outside its result.

// Database text. With forLike false: every apostrophe doubled, for text
// placed inside a quoted literal. With forLike true: a LIKE pattern that
// matches the text literally, for a pattern bound as a parameter and written
// "LIKE ? ESCAPE '\'" (see LikeEscapeClause): the escape character and both
// wildcards stand behind the escape character.
QString EscapeSqlText(const QString &text, bool forLike);
// The clause that goes after "LIKE ?" when the pattern came from EscapeSqlText.
inline constexpr QLatin1String LikeEscapeClause(" ESCAPE '\\'");

// Spaces off both ends; tabs and line breaks count as text, as stored
// values and placeholder checks have always treated them.
QString trimBlanks(const QString &text);
// True for a non-empty text of the digits 0-9 only (ids that go into
// addresses and queries).
bool isAsciiDigits(QStringView text);

// Comparisons without regard to case, over the whole of Unicode (the
// database's own UPPER and LIKE fold ASCII letters only).
bool sameTextNoCase(QStringView a, QStringView b);
bool containsTextNoCase(QStringView text, QStringView part);

// URL text, written by Escape (see there): UrlEncode is Escape::formValue,
// OAuthUrlEncode Escape::oauthValue, ToUtf8ByteString Escape::utf8AsCodePage.
QString UrlEncode(const QString &text);
QString OAuthUrlEncode(const QString &text);
QString ToUtf8ByteString(const QString &text);
// The text after the last "/"; the whole text without one.
QString JustUrlFileName(const QString &url);

// Markup. HtmlEncode is Escape::entities: the blank as "&nbsp;", quotes,
// "&", "<", ">" and U+2122 as entities.
QString HtmlEncode(const QString &text);
// Decodes one level of the entities HtmlEncode writes.
QString HtmlDecode(const QString &text);
// The exact inverse of HtmlEncode: each entity it writes is decoded once, in
// one pass from the left, so text that itself reads like an entity ("&trade;",
// "&amp;lt;") comes back as it was encoded. For values stored encoded that the
// user must get back exactly (the Kalido title lines).
QString HtmlDecodeStored(const QString &text);
// Escape::xml: text for an XML 1.0 document.
QString XmlEncode(const QString &text);

// Paths and buffers. The path helpers accept both "/" and "\" as separators.
QString JustFileName(const QString &path);
// The file name without an extension of two characters or more.
QString JustFileNameWithoutExtn(const QString &path);
// What follows the last "." of the whole path (folders included), with the
// dot when withDot; empty when there is no dot.
QString JustFileExtn(const QString &path, bool withDot);
// The text up to its first NUL, with every CR LF pair removed.
QString TrimNullString(const QString &text);
// A whole UTF-16LE text file without its byte-order mark. On failure shows
// the error in a message box and gives an empty text.
QString FileToString(const QString &path);

// Colours: Windows colour values (&HBBGGRR) to and from HTML "#RRGGBB".
QString ColorToHtml(quint32 colour);
// rrggbb is "RRGGBB" without the "#"; gives "&HBBGGRR".
QString HtmlToColorHex(const QString &rrggbb);
