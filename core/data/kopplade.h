#pragma once
// Rows that refer to a master record, kept in step by hand (the tables have
// no constraints); the day-arrival rows; the address rows of url.db; the
// claim rows of one issue and the single claim of the arrival window.

#include <QString>
#include <QStringList>
#include <functional>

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

// The claim letter of the journal's last PRELREKL.DB row, made by the claim
// letters in single-claim mode; true when the letter was made. Until one is
// set, the claim step says that claim letters are not available and claims
// nothing.
using EnskildReklamation = std::function<bool(const QString &tsId)>;
void SattEnskildReklamation(EnskildReklamation visa);

// Claims the issue in AnkomstPost through a temporary PRELREKL.DB row, which
// is gone again afterwards. Needs right 3 (text 628 without it). The issue counts as claimed before
// when its claim mark is above "0": it then gets the supplier's repeat-claim
// template and its previous claim date. True when the letter was made: the
// record is then claimed (status "2", claim key, claim mark "2") and its date
// field becomes today, unless it holds a real arrival date, which stays; the
// claim's own date is kept in REKL.DB. The caller writes the record back.
bool RegistreraReklamation(const QString &tsId);
