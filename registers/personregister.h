#pragma once
// The person register's rules without a window: a person's circulation and
// direct-distribution rows, e-mail address and intranet password as the
// window loads and saves them, the duplicate check of the direct rows, the
// person id carried into every table that names the person, and the rows of
// the journals and loans tabs.

#include "core/data/dbanrop.h"

#include <QList>
#include <QString>
#include <QStringList>

// The id chosen in a list window (the persons on leave) for the person
// window to show; empty: the window starts at the first person.
extern QString ValtId;

// A circulation row ("PSTSCIRK.DB") with its journal's title.
struct TCirkRad {
    QString TsId, Titel, ListNr, Markering, Position;
};
// A direct-distribution row ("PSTSDIR.DB") with its journal's title.
struct TDirRad {
    QString TsId, Titel, Typ, Antal;
};

// What the window shows of a person beside the record: as loaded, and as
// the user left it.
struct TPersonLankar {
    QList<TCirkRad> Cirk;
    QList<TDirRad> Dir;
    QString Epost;  // e-mail address 1
    QString Losen;  // intranet password; empty: none
};

// The person's rows in key order, each with its journal's title (empty when
// the journal is missing); e-mail 1 and the password, trailing blanks cut.
TPersonLankar LasPersonLankar(const QString &psId);

// The journal's title and its number of circulating copies (journal slot 4,
// read as a leading number); false when there is no such journal.
bool HamtaTidskrift(const QString &tsId, QString &titel, int &listAntal);

// The later of the first two rows that name the same journal with the same
// kind (trailing blanks cut, any case), titled or not; -1 when none do. Such
// rows would take one key.
int DubblettDirRad(const QList<TDirRad> &rader);

// How a save of the link rows went.
enum PersonLagring : int {
    plSparad = 0,  // every change of the window is stored
    plKrock = 1,   // another workstation changed a row this window changed too: its row stays
};

// Writes the window's link rows after the person record was saved. `gammal`
// is the id the rows were loaded under, `ny` the id saved; `nyPost`: a new
// person, whose rows replace whatever the tables hold under its id. For a
// stored person, each table is read again under its lock and only the rows
// the window changed since `laddade` are written, so rows that another
// workstation stored or changed meanwhile stay; a row both changed keeps the
// other's version and the result is plKrock. Every row of the person moves to
// `ny`; of the addresses only e-mail 1 is written ("PS", id, "M", 1), others
// move with the id. Each table's rows are written in one transaction under
// its lock. An engine error throws TabellFel once every table has been tried.
PersonLagring LagraPersonLankar(const QString &gammal, const QString &ny, bool nyPost,
                                const TPersonLankar &laddade, const TPersonLankar &egna);

// Deletes the person's own rows: circulation, direct, every address of
// owner "PS" and the password.
void TaBortPersonLankar(const QString &psId);

// The person id in the other tables: loans, responsible persons, return
// routes, sent lists and intranet orders. kaAndra writes `ny` where `gammal`
// stood, kaTaBort deletes those rows. Every table is tried; the first engine
// error is thrown afterwards.
void AndraPersonKopplade(int mode, const QString &gammal, const QString &ny);

// True when moving the person's loans, sent lists or intranet orders from
// `gammal` to `ny` would take a key another row holds.
bool PersonNyckelKrock(const QString &gammal, const QString &ny);

// The journals tab: the person's journals in sections circulation (text
// 266), direct copies (267), return (23) and contents (63), each under its
// heading row {"", heading run out with "-"}; a row {id, title, list number
// or copies and kind, amount}; the amount (the journal's price, slot 6) only
// `medBelopp`; last the summary row with text 273, the count and, with
// `medBelopp`, the sum.
QList<QStringList> PersonensTidskrifter(const QString &psId, bool medBelopp);
// The loans tab: the person's loans not returned, {title, issue, loan date,
// due date, demand date, remark}.
QList<QStringList> PersonensLan(const QString &psId);
