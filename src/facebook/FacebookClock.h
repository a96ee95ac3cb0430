#pragma once

#include <QDateTime>
#include <QtGlobal>

// The program's stored time values that count from 1970-01-01 00:00 on the
// local clock (not Coordinated Universal Time): access minutes and the
// import time of an imported album.

// Whole minutes from 1970-01-01 00:00 to the local date and time of `moment`.
qint64 localMinutesSince1970(const QDateTime &moment);
// Whole seconds from 1970-01-01 00:00 to the local date and time of `moment`.
qint64 localSecondsSince1970(const QDateTime &moment);
