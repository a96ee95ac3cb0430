/*
 * Counts time by the local calendar and clock: 1970-01-02 00:01 gives 86400 + 60 = 86460 seconds.
 */
#include "facebook/FacebookClock.h"

namespace {

qint64 localSeconds(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    const qint64 days = QDate(1970, 1, 1).daysTo(local.date());
    return days * 86400 + local.time().msecsSinceStartOfDay() / 1000;
}

} // namespace

qint64 localMinutesSince1970(const QDateTime &moment)
{
    // Division truncates towards zero, so negative seconds are rounded down: -61 gives -2.
    const qint64 seconds = localSeconds(moment);
    // Whole minutes, also for a moment before 1970.
    return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}

qint64 localSecondsSince1970(const QDateTime &moment)
{
    return localSeconds(moment);
}
