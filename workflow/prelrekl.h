#pragma once
// Preliminary claims without a window: the system's own day numbers, the
// claim rules over one journal's arrival list, and the run that lists the
// issues to claim per supplier and rebuilds PRELREKL.DB from them.

#include "core/data/dbanrop.h"
#include "core/serials/ankomstlista.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The day number the claim rules compare: year × 365 + month × 30 + day of
// a YYYYMMDD date, each part by its leading number; an empty date is 0.
// No leap days and no real month lengths: stored claims and thresholds
// were made with it.
double Dagnummer(const QString &datum);
// Days between two issues: 365 / (volumes per year × issues per volume),
// a product of 0 counting as 1.
double Reklintervall(const QString &volPerAr, const QString &nrPerVol);
// Days of grace after an issue is due: 15 for an interval above 30, half the
// interval from 10 to 30, 5 below 10.
double Reklrespit(double intervall);

constexpr int StandardTroskel = 15;  // days before a claimed issue is claimed again

// A supplier as the claims use it: first-claim and repeat-claim templates
// (slot 1, "1" when empty; one number serves for both) and the days before
// a claim is repeated (slot 2, StandardTroskel when empty).
struct TReklLeverantor {
    QString LvId;
    QString Namn;
    QString ForstaMall = QStringLiteral("1");
    QString UpprepadMall = QStringLiteral("1");
    int Troskel = StandardTroskel;
};
TReklLeverantor ReklLeverantor(const TPost &lev);
// By id; a supplier that is not found has an empty id, a blank name and the defaults.
TReklLeverantor LasReklLeverantor(const QString &lvId);

// The date a claimed issue's repeat is counted from: the claim date of its
// REKL.DB row, else the date of its arrival item.
QString SenasteReklDatum(const QString &tsId, const TAnkomstPost &post);

// The items of one journal's list to claim, in the order they are claimed:
// the short earlier issues up to the last arrival (open ones at once,
// claimed ones when more than `troskel` days have passed since
// `reklDatum(i)`), then either the first item when nothing has arrived, or
// the first item after the last arrived or claimed one once it is overdue.
QList<int> ValjReklamationer(const TAnkomstlista &lista, double idag, int troskel,
                             const std::function<QString(int)> &reklDatum);

// The year filter of the run: an entry holding "-" admits every year.
bool AllaAr(const QString &ar);

constexpr int LvNamnBredd = 25;
// The journals of the run in supplier-name and title order: supplier name
// (25), title (25), journal id (10), supplier id (15). `fran` and `till`
// are the range ends as the user chose them (empty: open end); a journal
// without expected copies or with the no-claim mark is left out.
QStringList ValjTidskrifter(const QString &fran, const QString &till);

// One PRELREKL.DB row made by the run.
struct TPrelReklRad {
    QString LvId, TsId, Hanvisning, ForraKrav, Exemplar, MallNr;
};
TPrelReklRad BildaPrelReklRad(const QString &tsId, const TAnkomstPost &post, const TReklLeverantor &lev,
                              const QString &forraKrav);

// The run: output, page headings per supplier, the claim lines, and the
// rows of PRELREKL.DB, whose lock it holds throughout so that another
// workstation's claim step waits for it.
class TPrelReklUtskrift {
public:
    QStringList liSort;      // the journals, as ValjTidskrifter gives them
    TAnkomstlista liAnKom;   // the arrival list of the journal at hand
    QStringList liLista;     // the page being built

    // Told the number of journals, then each one done; the form moves its
    // gauge and lets window messages run (a cancel among them).
    std::function<void(int)> SattAntalSteg;
    std::function<void(int)> Steg;

    // Runs to output mode `satt` (UtSkrivare, UtSkarm, UtTextfil) for the
    // supplier range and year entry as chosen, with today as `idag`
    // (YYYYMMDD). The list is replaced in one transaction. Returns the rows
    // written, -1 when the output could not be started, the table not
    // locked or a table failed (yesterday's list then stands whole).
    int Kor(int satt, const QString &fran, const QString &till, const QString &ar, const QString &idag);

    void PNORub();
    void FNSidKontroll(int antal);

private:
    void Reklamera(const TAnkomstPost &post, const QString &tsId, const QString &forraKrav);

    TReklLeverantor m_lev;
    QString m_ar;
    QString m_idag;
    bool m_nyLeverantor = false;
    int m_lopNr = 0;
    int m_antal = 0;
};
