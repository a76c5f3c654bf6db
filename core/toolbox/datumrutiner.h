#pragma once
// Dates as YYYYMMDD and times as HHMMSS, with the system's own day arithmetic.

#include <QString>

QString DagensDatum();
QString AktuellTid();

// Adds (or, with a negative count, subtracts) days on a calendar of fixed
// 365-day years without leap days. The century stays as written, so a year
// past 99 keeps its last two digits; a result before the century borrows from
// the previous one. A text that is not a date YYYYMMDD is returned unchanged.
QString LaggTillDagar(const QString &datum, int dagar);
