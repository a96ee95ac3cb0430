#pragma once

#include <functional>

#include <QDateTime>
#include <QString>

// Folder and file names dated with the local time, "DDMMMYYYY-HHMMSSAMPM":
// two-digit day, the (system) locale's abbreviated month name, four-digit year,
// a hyphen, the two-digit 12-hour hour, minutes, seconds and the locale's
// AM/PM designator ("16Dec2013-104512AM").
QString TimeStamp();
QString TimeStamp(const QDateTime &localTime);

// The clock TimeStamp() reads; an empty function goes back to the system clock.
void setTimeStampClock(std::function<QDateTime()> clock);
