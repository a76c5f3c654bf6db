#pragma once
// Rows that refer to a master record, kept in step by hand (the tables have
// no constraints); the day-arrival rows; the address rows of url.db; the
// claim rows of one issue.

#include <QString>
#include <QStringList>

// The modes of AndraKopplade: kaTaBort deletes every row of the table that
// refers to `gammalNyckel`; kaAndra (as any mode but kaTaBort) sets field
// `falt0` (0 = field 1, so fX::Namn - 1) of those rows to `nyttVarde`. With an
// index the rows are found by key on its leading field; with ixIngen by
// walking the whole table. Rows match on the whole field, never a prefix.
enum KoppladAtgard : int { kaAndra = 2, kaTaBort = 5 };
constexpr int ixIngen = -1;
void AndraKopplade(int tabell, int index, int mode, int falt0, const QString &gammalNyckel,
                   const QString &nyttVarde);

// The operations of UppdateraDagankomst: daLaggTill adds the row (date,
// journal, kind) when missing; daTaBort deletes it.
enum DagankomstAtgard : int { daLaggTill = 2, daTaBort = 5 };
void UppdateraDagankomst(int operation, const QString &datum, const QString &tsId, const QString &typ);

QString HamtaEpost(const QString &agare, const QString &id, int nummer);
// The non-empty e-mail addresses 1, 2 and 3 of a record, in that order.
QStringList EpostAdresser(const QString &agare, const QString &id);
QString HamtaUrl(const QString &agare, const QString &id, int nummer);  // "http://www." when none
void SparaUrl(const QString &agare, const QString &id, const QString &typ, int nummer, const QString &adress);

// volume + ":" + issue, at most 15 characters.
QString Reklamationsnyckel(const QString &volym, const QString &nummer);
void TaBortReklamation(const QString &tsId, const QString &reklNyckel);
