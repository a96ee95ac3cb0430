#pragma once

#include <QList>
#include <QPair>
#include <QString>

// OAuth 1.0 request signing with HMAC-SHA1 (RFC 5849), as the Dropbox client
// signs every call. Values and names are percent-encoded the RFC's way: the
// unreserved characters stay, everything else is written as the bytes of its
// UTF-8 form; a service decodes and encodes again by the same rule when it
// checks the signature, so any other encoding would not match.
namespace OAuthSignature {

using Parameters = QList<QPair<QString, QString>>;

// RFC 5849 section 3.6.
QString encode(const QString &text);

// The parameters as "name=value" pairs, both encoded, sorted by name (then
// value) and joined by "&".
QString normalizedParameters(const Parameters &parameters);

// method "&" encode(baseUrl) "&" encode(normalizedParameters). baseUrl is the
// address without its query, the path as it goes over the wire.
QString baseString(const QString &method, const QString &baseUrl, const Parameters &parameters);

// Base64 of HMAC-SHA1 over the base string's UTF-8 bytes with the key
// encode(consumerSecret) "&" encode(tokenSecret).
QString sign(const QString &baseString, const QString &consumerSecret, const QString &tokenSecret);

} // namespace OAuthSignature
