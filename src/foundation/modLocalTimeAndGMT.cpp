#include "foundation/modLocalTimeAndGMT.h"

#include <cmath>

#include <QLocale>
#include <QTimeZone>

QDateTime UnixTimeToDate(double seconds)
{
    // Past about 292 billion years the count no longer fits a date.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.2e15)
        return {};
    return QDateTime::fromSecsSinceEpoch(std::llround(seconds), Qt::UTC);
}

QDateTime UtcToLocal(const QDateTime &utc)
{
    if (!utc.isValid())
        return {};
    // The fields are taken as UTC whatever the value says of itself, and the
    // zone's rules for that moment decide the offset, daylight saving included.
    return QDateTime(utc.date(), utc.time(), Qt::UTC).toLocalTime();
}

QString UnixTimeToText(double seconds)
{
    const QDateTime local = UtcToLocal(UnixTimeToDate(seconds));
    if (!local.isValid())
        return {};
    return QLocale().toString(local, QStringLiteral("ddd dd MMM yyyy HH:mm"));
}
