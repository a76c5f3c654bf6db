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

// The rows of link table `tabell` (circulation, direct, url.db, losen.db)
// that `lankar` make for person `psId`: a row per grid row that names a
// journal, e-mail address 1 unless blank, the password unless empty.
QList<TPost> Personlankrader(int tabell, const QString &psId, const TPersonLankar &lankar);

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
