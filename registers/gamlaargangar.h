#pragma once
// The old-volume register without a window: a record is one journal's year,
// keyed by journal id and year.

#include <QString>

constexpr int ForstaArgang = 1901;
constexpr int SistaArgang = 2050;

// True when field k of an old volume is invalid with journal id `tsId` and
// year `ar` as typed: the year must be an integer 1901..2050, and for fields
// 1 and 2 the journal id an integer 1..9999. Other fields are free text.
bool OgiltigtArgangsfalt(int k, const QString &tsId, const QString &ar);
