#pragma once
// Rows that refer to a master record, kept in step by hand (the tables have
// no constraints); the day-arrival rows; the address rows of url.db; the
// claim rows of one issue.

#include <QString>
#include <QStringList>

// Mode 5 deletes every row of the table that refers to `gammalNyckel`; any
// other mode sets field `falt0` (0 = field 1) of those rows to `nyttVarde`.
// With an index the rows are found by key on its leading field, otherwise by
// walking the whole table. Rows match on the whole field, never a prefix.
void AndraKopplade(int tabell, int index, int mode, int falt0, const QString &gammalNyckel,
                   const QString &nyttVarde);

// Operation 2 adds the row (date, journal, kind) when missing; 5 deletes it.
void UppdateraDagankomst(int operation, const QString &datum, const QString &tsId, const QString &typ);

QString HamtaEpost(const QString &agare, const QString &id, int nummer);
// The non-empty e-mail addresses 1, 2 and 3 of a record, in that order.
QStringList EpostAdresser(const QString &agare, const QString &id);
QString HamtaUrl(const QString &agare, const QString &id, int nummer);  // "http://www." when none
void SparaUrl(const QString &agare, const QString &id, const QString &typ, int nummer, const QString &adress);

// volume + ":" + issue, at most 15 characters.
QString Reklamationsnyckel(const QString &volym, const QString &nummer);
void TaBortReklamation(const QString &tsId, const QString &reklNyckel);
