#pragma once

#include <QByteArray>
#include <QString>

// How long ShortenUrl waits for the service. The request blocks the GUI
// thread, so a service that does not answer must not hold it for long.
inline constexpr int ShortenUrlTimeoutMs = 10000;
// The limit in force; ShortenUrlTimeoutMs unless a test set a shorter one.
int shortenUrlTimeLimit();
void setShortenUrlTimeLimit(int milliseconds);

// The short form of longLink from the URL-shortening service (the settings
// "Shortener/Base", "Shortener/Login" and "Shortener/ApiKey"), for posts that
// must stay short. Never fails towards its caller: when the service cannot be
// reached, does not answer in time or gives no usable short link, longLink
// comes back unchanged; so does a server error (5xx) and an answer nested
// deeper than any the service writes. Shows nothing and logs nothing (the address carries
// the account's key).
QString ShortenUrl(const QString &longLink);

// The short link in a service answer, trimmed; empty unless the status is 2xx
// and the body is whole XML, nested no deeper than the service writes, whose
// first "shortUrl" holds an http or https address.
QString ShortLinkFromAnswer(int status, const QByteArray &answer);
