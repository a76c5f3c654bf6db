#pragma once
// Loans without a window: the loan lines of the lists, the selections of
// the loan views, the journal's issues to lend, and the save of one loan
// (new, changed or returned) in TSLAN.DB.

#include "core/data/dbanrop.h"
#include "core/toolbox/overforpost.h"

#include <QString>
#include <QStringList>

// Person id of a borrower who is not in the person register.
inline const QString UtomstaendePsId = QString(15, QChar(u'0'));
constexpr int LanHanvisningBredd = 15;
constexpr int LanAnmarkningBredd = 60;
constexpr int LanNamnBredd = 55;
inline const QString LanUte = QStringLiteral("0");
inline const QString LanAterlamnat = QStringLiteral("1");

// The modes of the loan dialog, carried in its Tag.
enum LanLage : int { llNytt = 1, llAndra = 2, llAterlamna = 3 };
// The selections of all loans, by their radio buttons' Tags.
enum LanUrval : int { luAlla = 1, luEjForfallna = 2, luForfallna = 3, luKrav = 4, luVantelista = 5 };

// The key of a table search: the four parts joined by chr(1).
QString LanSokNyckel(const TLanNyckel &lan);
QString LanSokNyckel(const QString &nyckeltext);
// The loan of a key text; false when there is none.
bool LasLan(const QString &nyckeltext, TPost &rad);
// The key text of a row.
QString LanNyckeltextAvRad(const TPost &rad);
// The key text after the last " \" of a list line.
QString LanNyckelAvRad(const QString &rad);

// List lines made from ListaLan lines, each ending in " \" and the key text.
QString RegLanRad(const QString &lanrad);   // one journal's loans
QString PersLanRad(const QString &lanrad);  // one person's loans
QString AllaLanRad(const QString &lanrad);  // all loans, and the demand list
// The part of a list line before its key, for printing.
QString UtanNyckel(const QString &rad);
// Whether a ListaLan line is in selection `urval` on day `idag` (YYYYMMDD).
bool IUrval(const QString &lanrad, int urval, const QString &idag);

// A journal's loans not returned as RegLanRad lines, in key order.
QStringList ListaTidskriftslan(const QString &tsId);
// A person's loans not returned as PersLanRad lines.
QStringList ListaPersonslan(const QString &psId);
// Every loan not returned in selection `urval`, as AllaLanRad lines.
QStringList ListaAllaLan(int urval, const QString &idag);

// The issues a journal's loan may name: volume ":" issue of each arrival
// history line, blanks round the parts removed.
QStringList ListaLanbaraNummer(const QString &tsId);
// Persons for the borrower list: the name cut to 26 and padded to 28, "\", the id.
QStringList ListaLantagare();

// What the loan dialog shows and the user types.
struct TLanUppgifter {
    QString Hanvisning;  // cbNr
    QString Lantagare;   // cbPerson: "name\id" or a free name
    QString LanDatum;    // Edit3
    QString ForfDatum;   // Edit4
    QString VanteDatum;  // Edit5
    QString KravDatum;   // Edit6
    QString Anmarkning;  // Edit7
};

// The loan's values in a new loan: loan date `idag`, due date `idag` plus
// the loan days of the global settings.
TLanUppgifter NyttLan(const QString &idag);
// The values shown for a stored loan.
TLanUppgifter LanUppgifter(const TPost &rad);

// The controls of the dialog a check may point at.
enum LanFalt : int { lfInget = 0, lfLantagare, lfHanvisning, lfLanDatum, lfForfDatum, lfVanteDatum, lfKravDatum };
// The first field that is not valid: a borrower or designation that is
// empty or holds a control character, a borrower "\" id that names no
// person, a date outside 19850101-20500101, or no loan date.
int KontrolleraLan(const TLanUppgifter &u);

enum LanSparaUtfall : int { lsSparad = 0, lsOgiltig, lsBorta, lsKrock };
struct TLanSparat {
    int Utfall = lsOgiltig;
    int Falt = lfInget;  // the failing field when Utfall is lsOgiltig
    QString Nyckeltext;  // the saved loan's key text
};

// Saves the loan under the TSLAN.DB lock. llNytt stores a new loan of
// journal `tsId` at time `tid` (HHMMSS; a time taken that day takes the
// next free second). llAndra and llAterlamna rewrite the loan of
// `nyckeltext`, which the dialog loaded as `laddad`: a field the user left
// keeps what another workstation stored since; when both changed a field
// differently, or the loan is gone, nothing is written. The demand count is
// kept; llAterlamna marks the loan returned.
TLanSparat SparaLan(int lage, const QString &tsId, const QString &nyckeltext, const TPost &laddad,
                    const TLanUppgifter &u, const QString &tid);
