#pragma once
// Tables of contents without a window: the head row in tocinfo.db, its lines
// in Tocdata.db, the contents id on the arrival row, the day-arrival
// row, and the mailing queue "cirkih.dat" that the contents batch reads.

#include <QString>
#include <QStringList>

// The kind of a table of contents (tocinfo.db field 6).
enum InnehallsTyp : int { itAdress = 1, itFil = 2, itText = 3 };

// What the arrival window hands over: the journal, the year, volume
// and issue, its row number and its contents id (blank for none).
struct TInnehallsval {
    QString TsId, Ar, Volym, Nummer, TocId;
    int RadNr = 0;
};
// From the journal id and the exchange text: year 1-5, volume 6-11, issue
// 12-21, row number 22-25, contents id 26-39.
TInnehallsval TolkaInnehallsval(const QString &tsId, const QString &text);

struct TInnehall {
    QString Id;  // empty until it is first saved
    QString Hanvisning, PublFrom, PublTom, TsId;
    int Typ = itAdress;
    QString Adress;      // the address or path of kinds 1 and 2
    QStringList Rader;   // the lines of kind 3
    QStringList Laddad;  // the stored rows as read (Lagrat), to see another workstation's save
};
// The stored head and lines of a table of contents as one list; empty when none.
QStringList Lagrat(const QString &id);

// One line per stored row, blank lines included, in line-number order.
QStringList LasInnehallsrader(const QString &id);
// The stored table of contents; false when there is none.
bool LasInnehall(const QString &id, TInnehall &toc);
// A new one for the issue: designation from year, volume and issue,
// published from today for ten days, kind 1.
TInnehall NyttInnehall(const TInnehallsval &val);

// What the check found missing or wrong, in the order the form asks.
enum InnehallsFel : int { ifInget = 0, ifHanvisning, ifPublFrom, ifPublTom, ifAdress, ifText };
// A publish date must be a date between 20000101 and 20500101.
bool FelaktigtPubliceringsdatum(const QString &datum);
InnehallsFel KontrolleraInnehall(const TInnehall &toc);

// A time-stamp id YYYYMMDDHHMMSS for a new row of `tabell` (keyed on it):
// now, or the next free second when another workstation took this one. Call
// under the table's lock, and insert before letting it go.
QString NyttTidId(int tabell);

enum InnehallsAtgard : int { iaSpara = 2, iaTaBort = 5 };
// Why UppDateraDB wrote nothing.
enum InnehallsResultat : int { irKlart = 0, irAnkomstSaknas = 1, irAndrad = 2 };
inline const QString AnkomstSaknas =
    QStringLiteral("Numret finns inte längre bland tidskriftens ankomster. Inget sparades.");
inline const QString InnehallAndrat = QStringLiteral(
    "Annan arbetsstation har ändrat eller tagit bort innehållsförteckningen. Inget sparades: den läses in igen.");
// Saves (iaSpara) or deletes (iaTaBort) the table of contents of the
// arrival row `radNr` of its journal. The arrival row is looked up first: when
// it is gone nothing at all is written; nor when another workstation saved or
// deleted the table of contents since it was read (irAndrad); a new one
// whose arrival row got the id of another workstation's meanwhile takes that
// id and is such a case. A save gives a new table of contents its id (`ny`
// set) and replaces the head row and every line row of the id, puts the id
// on the arrival row under the same lock, and adds the "IH" day-arrival
// row of the publish-from date; a delete removes head and lines and clears the arrival
// row's id, leaving the day-arrival row. Only field 15 of the arrival row
// is written, as it stands under the lock. Engine errors reach the caller as
// TabellFel.
InnehallsResultat UppDateraDB(TInnehall &toc, int atgard, int radNr, bool *ny = nullptr);

QString CirkIhFil();  // "cirkih.dat" in the local-files directory
QStringList LasCirkIh();
// Appends one id; false when the file cannot be written.
bool KoaInnehall(const QString &id);
// Removes the ids in `bort` from the queue as it stands now, so ids queued
// meanwhile stay; the file is written beside and renamed over the old one.
bool TaBortUrCirkIh(const QStringList &bort);
