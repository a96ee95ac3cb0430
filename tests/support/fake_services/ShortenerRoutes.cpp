/*
 * Answers each request from its query alone, with no state kept between calls: the handler checks
 * the arguments, derives a link from the long URL's hash and wraps success or failure in one XML
 * report.
 */
#include "support/fake_services/ShortenerRoutes.h"

#include <QCryptographicHash>

#include "support/fake_services/FakeServer.h"

namespace testsupport {

namespace {

FakeResponse shorten(const FakeRequest &request)
{
    const QString longUrl = request.queryValue(QStringLiteral("longUrl"));
    if (longUrl.isEmpty())
        return FakeResponse::xml(200, shortenerReport(500, QStringLiteral("MISSING_ARG_LONGURL"), {}));
    // Any non-empty login and key pass; with the long URL missing too, the answer is already 500,
    // not 203.
    if (request.queryValue(QStringLiteral("login")).isEmpty()
        || request.queryValue(QStringLiteral("apiKey")).isEmpty())
        return FakeResponse::xml(200, shortenerReport(203, QStringLiteral("You must be authenticated"), {}));

    // Escaped here because shortenerReport adds the element raw; a bare & from the URL would break
    // the XML.
    const QByteArray element = "<nodeKey>" + longUrl.toHtmlEscaped().toUtf8() + "</nodeKey><shortUrl>"
        + fakeShortLink(longUrl).toUtf8() + "</shortUrl>";
    return FakeResponse::xml(200, shortenerReport(0, {}, element));
}

} // namespace

QString fakeShortLink(const QString &longUrl)
{
    const QByteArray hash = QCryptographicHash::hash(longUrl.toUtf8(), QCryptographicHash::Sha1).toHex();
    // Seven of SHA-1's 40 hex digits leave 28 bits, so two long URLs could in principle share a
    // link.
    return QStringLiteral("https://short.example/") + QString::fromLatin1(hash.left(7));
}

QByteArray shortenerReport(int errorCode, const QString &errorMessage, const QByteArray &shortUrlElement)
{
    // Only code 0 yields OK; 203, for example, yields ERROR.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<shortener>\n  <errorCode>"
        + QByteArray::number(errorCode) + "</errorCode>\n  <errorMessage>"
        + errorMessage.toHtmlEscaped().toUtf8() + "</errorMessage>\n  <results>\n    <nodeKeyVal>"
        + shortUrlElement + "</nodeKeyVal>\n  </results>\n  <statusCode>" + (errorCode == 0 ? "OK" : "ERROR")
        + "</statusCode>\n</shortener>\n";
}

void registerShortenerRoutes(FakeServer &server)
{
    server.route("GET", QStringLiteral("/shorten"), shorten);
}

} // namespace testsupport
