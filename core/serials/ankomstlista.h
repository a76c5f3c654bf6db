#pragma once
// A journal's arrival list: every issue from the first registered one to the
// twelfth after the last arrived one, one packed item of 172 characters a
// line, as the arrival window, the claim run and the claim letters hold it.

#include "core/data/dbanrop.h"
#include "core/data/tabellnamn.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <limits>

// One issue of a journal. The first fifteen fields mirror f2..f15 of
// TSANKOM.DB; the last five exist only while a list is loaded.
struct TAnkomstPost {
    int RadNr = 0;             // row number in the table, 0 for an item not yet stored
    QString Ar;                // 4
    QString Volym;             // 5
    QString Nummer;            // 9; a double issue is written a/b
    QString AnkDatum;          // 8, YYYYMMDD; the latest claim date of a claimed issue
    QString VolPerAr;          // 3
    QString NrPerVol;          // 3
    QString ExForvantade;      // 3
    QString ExAnkomna;         // 3
    QString ExRetur;           // 3
    QString Status;            // 6: "0" open, "1" discontinued, "2" claimed
    QString BevDatum;          // 8
    QString BevText;           // 55
    QString ExAnkomnaLaddade;  // 3, copies arrived when the list was loaded
    QString Andrad;            // 1: "1" changed since loading
    QString ReklNyckel;        // 15: volume ":" issue of a claimed issue
    QString ReklMarke;         // 1: "1" claimed when loaded, "2" claimed since, "0" none
    QString TocId;             // 14
};

// Shared by the arrival window, the arrival-row dialog and the claim step.
extern TAnkomstPost AnkomstPost;

constexpr int AnkomstLangd = 172;
// Items beyond the last arrived issue that a loaded list always holds.
constexpr int AntalForvantade = 12;

// A record and its TSANKOM.DB row: every reader and writer of a row goes
// through these two. A row read fills the in-memory fields as loaded: copies
// arrived as loaded, not changed, and the claim key of a claimed issue.
TPost AnkomstTillRad(const QString &tsId, int radNr, const TAnkomstPost &post);
TAnkomstPost RadTillAnkomst(const TPost &rad);

// What a loaded list was loaded from, for the save to compare the table
// with: the journal's rows by row number (a number not here had no row) and
// the items as loaded. An item inserted or removed moves every item after
// it; `Flyttade` is the first item that may have moved since the load.
struct TLaddadeRader {
    QMap<int, TPost> Rader;
    QStringList Poster;
    int Flyttade = std::numeric_limits<int>::max();
};

void PackaAnkomst(const TAnkomstPost &post, QString &text);

// Clears what belongs to one issue alone (row, dates, watch, contents, copies
// arrived and returned, claim), leaving the numbering: an expected issue.
void TomForvantad(TAnkomstPost &post);
void PackaUppAnkomst(const QString &text, TAnkomstPost &post);

// Loads the journal's rows of TSANKOM.DB in row order and appends the expected
// issues. The journal's record must be in AktuellPost: a journal without rows
// takes its numbering from journal slots 1-3. Returns the index of the last
// arrived item, -1 when none; `toppIndex` gets the item to show first;
// `laddade` what the list was loaded from.
int LaddaAnkomstlista(const QString &tsId, QStringList &lista, int *toppIndex = nullptr,
                      TLaddadeRader *laddade = nullptr);

// Marks the record changed, packs it and puts it in place of item `index`.
void ErsattAnkomst(QStringList &lista, TAnkomstPost &post, int index);

// An item inserted at `index` or removed from it; the items after it have
// moved since the load.
void InfogaAnkomst(QStringList &lista, TLaddadeRader &laddade, int index, const QString &text);
void TaBortAnkomst(QStringList &lista, TLaddadeRader &laddade, int index);

// Numbers the items after `rad` on from its issue. Returns 0 when it ran to
// the end; `rad` itself when that item cannot start a numbering (its issue,
// year or volume is not a number); else the index of the arrived item whose
// issue disagrees, where it stopped.
int NumreraAnkomster(int rad, QStringList &lista);
