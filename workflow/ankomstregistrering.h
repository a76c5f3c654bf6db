#pragma once
// Arrival registration without a window: the marks the arrival window puts
// on a journal's arrival list, the rules of a row from the arrival-row
// dialog, and the save that writes the list back to TSANKOM.DB with the
// day-arrival rows and the print queue of arrived issues.

#include "core/data/dbanrop.h"
#include "core/serials/ankomstlista.h"

#include <QString>
#include <QStringList>

// Copies of the journal that circulate: the leading number of journal slot 4.
int CirkulerandeEx(const TPost &tidskrift);

// Item `index` arrives today with every expected copy. False, nothing
// changed, when it already has an arrival date.
bool MarkeraAnkommen(TAnkomstlista &lista, int index);
// One more copy of item `index` is back. False when every arrived copy is.
bool RegistreraAterkomst(TAnkomstlista &lista, int index);

// The record of a new row after item `index`: year, volume, numbering and
// expected copies from the item after it, or from the item itself when it
// is the last; no issue, dates, copies, claim or contents of its own.
TAnkomstPost NyAnkomstrad(const TAnkomstlista &lista, int index);

// The modes of the arrival-row dialog, carried in its Tag: it opens for a new
// row or a change, and hands the mode back when the row is to be applied,
// alAvbruten when it is not.
enum AnkomstLage : int { alAvbruten = 0, alNy = 1, alAndra = 2 };

// What one row from the dialog did to the list.
struct TAnkomstandring {
    bool Tillampad = false;   // false: cancelled, or no item to apply it to; nothing changed
    int Rad = -1;             // the item the row is now: the new one, or the one changed
    int Stopp = 0;            // above 0: an arrived item whose issue disagrees stopped the numbering there
    bool Reklamerad = false;  // claimed in the dialog: the claim goes on record at once
    bool Numrering = false;   // the journal's numbering changed and is to be stored with the arrivals
};

// Applies the row `efter` from the dialog in mode `lage` (alNy: a new item
// after item `vald`; alAndra: item `vald` changed) where `fore` is the
// record as the dialog got it. The item is marked changed. The items after
// it are numbered anew when its year, volume, volumes per year, issues per
// volume or expected copies changed, or in alAndra its issue; they then take
// its volumes per year, issues per volume and expected copies. `numrering`,
// the journal's numbering to store, takes those of the three that this row
// changed: an old row keeps the numbering of its own time. A claim mark "2"
// the record did not have before is a claim made in the dialog.
TAnkomstandring TillampaAnkomstandring(TAnkomstlista &lista, TLaddadeRader &laddade, int lage, int vald,
                                       const TAnkomstPost &fore, const TAnkomstPost &efter,
                                       TAnkomstPost &numrering);

// The print-queue line of a saved item: journal id 10, volume ":" issue 15,
// arrival date 8, the last list already circulating 3, the last list to
// circulate 3. Lists run 1..circulating copies; empty when no new list is
// due, so a list that already circulates is never queued again.
QString CirkBestRad(const QString &tsId, const TAnkomstPost &post, int cirkEx);
QString CirkBestFil();  // "cirkbest.dat" in the local-files directory
// Appends one line; false when the file cannot be written.
bool SkrivCirkBest(const QString &rad);

// Told when a save met another workstation's rows and wrote nothing.
inline const QString AndratPaAnnanStation =
    QStringLiteral("Annan arbetsstation har ändrat listan. Inget sparades: gör om dina ändringar.");

// Writes the list to the journal's rows 1..count under the table's lock:
// an item at a new place (or new) replaces the row at its place, a changed
// item in place is rewritten, others are left alone and not read; rows above
// the count go, unless another workstation stored them since the load. A
// changed item whose arrived copies changed adds the day-arrival row of its
// arrival date and queues its lists; an item whose claim was taken back
// loses its claim rows. Each written item is marked
// saved in `lista`, and `laddade` takes the rows as written, so an
// interrupted save that is run again repeats nothing. The engine's errors
// reach the caller as TabellFel; a queue line that cannot be written is
// reported and the save goes on.
// A row that another workstation stored or changed since the load is never
// written over: an item this list did not change leaves it as it stands, and
// this list's changed fields go onto it where the other did not change them.
// Nothing at all is written, and the result is false, when the two collide:
// both changed one field, one renumbered the issue whose row the other
// changed, or an item inserted or removed here moved onto a changed row.
// The caller then tells the user (AndratPaAnnanStation) and loads the list
// again.
bool LagraAnkomster(const QString &tsId, TAnkomstlista &lista, TLaddadeRader &laddade, int cirkEx);

// Records at once the claim just made on item `index`: its stored row gets
// the claim date and status; an item without one is stored now, at its
// place when that row is free, else after the journal's last row, and
// carries that row number from then on. `laddade` takes what was written.
void LagraReklamation(const QString &tsId, TAnkomstlista &lista, TLaddadeRader &laddade, int index);

// Volumes per year, issues per volume and expected copies into journal
// slots 1-3 of the stored record, under the table's lock; a blank value and
// the journal's other fields stay as stored.
void LagraNumrering(const QString &tsId, const TAnkomstPost &post);

// Replaces the journal's remark rows: one per line that is not blank,
// numbered by its place among all lines.
void LagraAnmarkningar(const QString &tsId, const QStringList &rader);
