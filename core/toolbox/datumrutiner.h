#pragma once
// Dates as YYYYMMDD and times as HHMMSS, with the system's own day arithmetic.

#include <QDate>
#include <QString>

QString DagensDatum();
QString AktuellTid();

// Adds (or, with a negative count, subtracts) days on a calendar of fixed
// 365-day years without leap days. The century stays as written, so a year
// past 99 keeps its last two digits; a result before the century borrows from
// the previous one. A text that is not a date YYYYMMDD is returned unchanged.
QString LaggTillDagar(const QString &datum, int dagar);

// A date as a clerk reads it, on screen and on paper: the Swedish short form
// (2026-12-13), the same whatever the machine's locale.
QString VisatDatum(const QDate &datum);
// The same for a date kept as YYYYMMDD; an empty text or one that is no such
// date is shown as it stands.
QString VisatDatum(const QString &datum);
// The display format that gives a date edit that form.
QString DatumVisningsformat();
