/*
 * Compares a finished page with an end address by scheme, host, port, path and query in turn, and
 * the first mismatch answers false. Two helpers fill in what an address may leave out: the
 * scheme's usual port and the root path.
 */
#include "facebook/SignInAddress.h"

namespace {

int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("http"))
        return 80;
    if (scheme == QLatin1String("https"))
        return 443;
    return -1;
}

QString pathOf(const QUrl &url)
{
    const QString path = url.path(QUrl::FullyDecoded);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

} // namespace

bool isSignInEndPage(const QUrl &page, const QString &endAddress)
{
    if (endAddress.isEmpty() || !page.isValid())
        return false;
    const QUrl end(endAddress, QUrl::TolerantMode);
    if (!end.isValid() || end.isRelative() || end.host().isEmpty())
        return false;

    const QString endScheme = end.scheme().toLower();
    const QString pageScheme = page.scheme().toLower();
    if (pageScheme != endScheme
        && !(endScheme == QLatin1String("http") && pageScheme == QLatin1String("https")))
        return false;

    if (page.host().compare(end.host(), Qt::CaseInsensitive) != 0)
        return false;

    // Without a port of its own, the end address stands for the scheme's usual one.
    const int endPort = end.port(-1);
    const int pagePort = page.port(defaultPort(pageScheme));
    if (endPort == -1 ? pagePort != defaultPort(pageScheme) : pagePort != endPort)
        return false;

    if (pathOf(page).compare(pathOf(end), Qt::CaseInsensitive) != 0)
        return false;

    // An end address that stops at a bare "?" has an empty query here, so it puts no condition on
    // the page's query.
    const QString endQuery = end.query(QUrl::FullyEncoded);
    if (!endQuery.isEmpty() && !page.query(QUrl::FullyEncoded).startsWith(endQuery, Qt::CaseInsensitive))
        return false;
    return true;
}
