#pragma once

#include <QDateTime>
#include <QString>

// Unix times to dates and display text.

// 1970-01-01 00:00:00 UTC plus the seconds, rounded to whole seconds; an
// invalid date for a count that is not a finite number.
QDateTime UnixTimeToDate(double seconds);
// The local date and time of a UTC date, by the time-zone rules in force at
// that date (its own daylight-saving state, not today's).
QDateTime UtcToLocal(const QDateTime &utc);
// The local date and time as "DDD dd MMM yyyy hh:mm" (24-hour clock), with
// day and month names in the user's language.
QString UnixTimeToText(double seconds);
