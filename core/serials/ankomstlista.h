#pragma once
// A journal's arrival list: every issue from the first registered one to the
// twelfth after the last arrived one, one record an issue, as the arrival
// window, the claim run and the claim letters hold it. The packed item of
// 172 characters is made only where a text is exchanged.

#include "core/data/dbanrop.h"
#include "core/data/tabellnamn.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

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

    bool operator==(const TAnkomstPost &) const = default;
};
// A record's texts move with their memory: a list of thousands grows, and
// takes an item in or out, without copying them.
Q_DECLARE_TYPEINFO(TAnkomstPost, Q_RELOCATABLE_TYPE);

// Shared by the arrival window, the arrival-row dialog and the claim step.
extern TAnkomstPost AnkomstPost;

// The items of a list, in list order. Every record in it is as KapaAnkomst
// leaves it: each value within its width in the packed item.
using TAnkomstlista = QList<TAnkomstPost>;

constexpr int AnkomstLangd = 172;
// Items beyond the last arrived issue that a loaded list always holds.
constexpr int AntalForvantade = 12;

// A record and its TSANKOM.DB row: every reader and writer of a row goes
// through these two. A row read fills the in-memory fields as loaded: copies
// arrived as loaded, not changed, and the claim key of a claimed issue.
TPost AnkomstTillRad(const QString &tsId, int radNr, const TAnkomstPost &post);
TAnkomstPost RadTillAnkomst(const TPost &rad);

// Rows by row number. A whole journal's rows go in on every load, row after
// row in their order, so they are kept packed in one text, field after
// field: no record or node is made for each, and a journal read again fills
// the memory of the last read without growing it.
class TRadkarta {
public:
    // The row numbered `nr`; nullopt when there is none.
    std::optional<TPost> hitta(int nr) const;
    // Puts the row in as row `nr`, in place of one there.
    void satt(int nr, const TPost &rad);
    void taBort(int nr);
    const QList<int> &nummer() const { return m_nr; }
    bool isEmpty() const { return m_nr.isEmpty(); }
    // No rows, the memory kept.
    void tom();

private:
    qsizetype plats(int nr) const;
    qsizetype packa(const TPost &rad);
    QList<int> m_nr;           // ascending
    QList<qsizetype> m_start;  // where row m_nr[i] starts in m_text
    QString m_text;
};

// What a loaded list was loaded from, for the save to compare the table
// with: the journal's rows by row number (a number not here had no row) and
// the expected issues the list held, by their place from 1 (an item stored
// in a row is not here). An item inserted or removed moves every item after
// it; `Flyttade` is the first item that may have moved since the load.
struct TLaddadeRader {
    TRadkarta Rader;
    QMap<int, TAnkomstPost> Forvantade;
    int Flyttade = std::numeric_limits<int>::max();

    // Nothing loaded; the rows' memory kept for the next load.
    void tom();
};

// The packed item of a record, and the record of an item: every value cut
// from its columns and right-trimmed.
void PackaAnkomst(const TAnkomstPost &post, QString &text);
void PackaUppAnkomst(const QString &text, TAnkomstPost &post);
// Cuts every value to its width in the packed item and drops its trailing
// blanks: the record as packing and unpacking would leave it.
void KapaAnkomst(TAnkomstPost &post);

// The arrival grid's cells of an item: year, volume, issue, arrival date,
// the copies and the state as shown, then the rest of the packed item from
// the watch date on, which the grid keeps hidden.
QStringList BildaAnkomstceller(const TAnkomstPost &post);
// The watch grid's cells of an item: year, volume, issue, watch date, watch
// text; empty when the item has no watch date or text.
QStringList BildaBevakningsceller(const TAnkomstPost &post);
// What the table-of-contents form is handed for the issue: year, volume and
// issue as the packed item holds them (21 characters), the row number (4)
// and the contents id (14).
QString PackaInnehallsval(const TAnkomstPost &post);

// Clears what belongs to one issue alone (row, dates, watch, contents, copies
// arrived and returned, claim), leaving the numbering: an expected issue.
void TomForvantad(TAnkomstPost &post);

// Loads the rows of journal `tsId` from TSANKOM.DB in row order and appends
// the expected issues. A journal without rows takes its numbering from slots
// 1-3 of its record `tidskrift`. Returns the index of the last arrived item,
// -1 when none; `toppIndex` gets the item to show first; `laddade` what the
// list was loaded from.
int LaddaAnkomstlista(const QString &tsId, const TPost &tidskrift, TAnkomstlista &lista, int *toppIndex = nullptr,
                      TLaddadeRader *laddade = nullptr);

// Marks the record changed and puts it in place of item `index`.
void ErsattAnkomst(TAnkomstlista &lista, TAnkomstPost &post, int index);

// An item inserted at `index` or removed from it; the items after it have
// moved since the load.
void InfogaAnkomst(TAnkomstlista &lista, TLaddadeRader &laddade, int index, const TAnkomstPost &post);
void TaBortAnkomst(TAnkomstlista &lista, TLaddadeRader &laddade, int index);

// Numbers the items after `rad` on from its issue. Returns 0 when it ran to
// the end; `rad` itself when that item cannot start a numbering (its issue,
// year or volume is not a number); else the index of the arrived item whose
// issue disagrees, where it stopped.
int NumreraAnkomster(int rad, TAnkomstlista &lista);
