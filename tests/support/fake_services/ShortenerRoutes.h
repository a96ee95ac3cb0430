#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The URL-shortening service: GET "/shorten" with version, longUrl, login,
// apiKey and format=xml answers 200 with an XML report whose shortUrl element
// holds fakeShortLink(longUrl). Without a long link, login or key it answers
// 200 with the service's error report, which has no shortUrl element.

// The short link the fake service gives for a long one (the same every time).
QString fakeShortLink(const QString &longUrl);

// A report as the service writes it; shortUrlElement is spliced in as it stands
// (pass "" for a report without one).
QByteArray shortenerReport(int errorCode, const QString &errorMessage, const QByteArray &shortUrlElement);

} // namespace testsupport
