#pragma once
// Archiving old arrivals: each journal's year summed into its old-volume row
// by the sources of map 4, and the arrival rows that are summed and past the
// journal's keep period deleted with their claims.

#include "core/data/dbanrop.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

// The items of the title boxes, in the Swedish order of the titles: title
// left-aligned in 25 + "\" + journal id.
QStringList ArkivTidskrifter();

// Whether a journal title lies in the range: the bounds are the first 25
// characters of the boxes' texts, padded to 25, compared in Swedish order;
// an empty bound is open.
bool IArkivintervall(const QString &titel, const QString &fran, const QString &till);

// Years a journal keeps its arrival rows: the field of journal slot 10 when
// the slot is mapped, else the global default; 0 becomes 1.
int Sparperiod(const TPost &tidskrift);

// The summary of a journal's year Y: the issues that came short, as
// "volume:issue(arrived/expected)", at most 75 characters; text 586 when the
// journal has no arrival of the year, empty when every issue came whole.
QString Ankomstsammanfattning(const QString &tsId, const QString &ar);

// The run: every journal of the range, in id order, until the end or the
// shared cancel flag. `idag` is the run's date; `framsteg` gets the number
// of journals walked so far. Returns the number of journals in the range;
// `utanSammanfattning` gets the number of journal years whose arrival rows
// were old enough to go but stay, since no old-volume row sums them up.
// The run holds its locks once and writes in rounds of journals; a kill
// leaves every claim reachable from an arrival row that still stands, and
// the mark ArkiveringsMarke, which the run removes when it ends.
int Arkivera(const QString &fran, const QString &till, const QString &ar, const QDate &idag,
             const std::function<void(int)> &framsteg = {}, int *utanSammanfattning = nullptr);

// The mark of an archiving under way: its start, year and range.
inline const QString ArkiveringsMarke = QStringLiteral("arkivering.dat");
// What the next start says when an archiving did not end; empty when none.
QString AvbrutenArkivering();

// The closing message: text 587 and the number of journals, and the number
// of years kept for want of a summary when there are any.
QString Arkivslut(int antal, int utanSammanfattning);
