/*
 * Turns a point in time into the text for dated names, asking the installed clock first and the
 * system clock when none is set.
 */
#include "foundation/TimeStamp.h"

#include <QLocale>

namespace {

std::function<QDateTime()> &installedClock()
{
    // Built on first use, so a clock can be set even while other statics are still being
    // initialised.
    static std::function<QDateTime()> installed;
    return installed;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString TimeStamp()
{
    return TimeStamp(installedClock() ? installedClock()() : QDateTime::currentDateTime());
}

QString TimeStamp(const QDateTime &localTime)
{
    // The default locale is the system's unless a test fixes another.
    const QLocale locale;
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    // Hours 0 and 12 both have remainder 0 and become 12: 00:05 gives 12 with the AM text, 13:05
    // gives 01 with the PM text.
    int hour = time.hour() % 12;
    if (hour == 0)
        hour = 12;
    const QString designator = time.hour() < 12 ? locale.amText() : locale.pmText();
    return twoDigits(date.day()) + locale.monthName(date.month(), QLocale::ShortFormat)
        + QString::number(date.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') + twoDigits(hour)
        + twoDigits(time.minute()) + twoDigits(time.second()) + designator;
}

void setTimeStampClock(std::function<QDateTime()> installed)
{
    installedClock() = std::move(installed);
}
