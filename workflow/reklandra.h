#pragma once
// Claim maintenance without a window: PRELREKL.DB as a list of heading and
// claim lines per supplier, and the deletes and template changes made on
// it, each only on the row the line was built from.

#include "core/data/dbanrop.h"

#include <QList>
#include <QString>
#include <QStringList>

constexpr int ReklMallKolumn = 72;  // where a claim line's template number starts
constexpr int LvValBredd = 40;

// What a list line was built from: empty for a heading line.
struct TReklRadKalla {
    QString LopNr;
    QString TsId;
    QString Hanvisning;
};

// A heading line starts with "-----".
bool ArRubrikrad(const QString &rad);
// The id after the last "\" of a line (at most 15 characters).
QString RadId(const QString &rad);
QString ReklRubrikrad(const QString &lvNamn, const QString &lvId);
QString ReklRad(const TPost &prel, const QString &titel);

// The list of claim maintenance: lines, and in step with them what each was built from.
class TReklAndra {
public:
    QStringList liRekl;
    QList<TReklRadKalla> Kallor;
    QStringList cbLev;  // supplier name (40), " \" and id, each supplier once

    // Builds the lines from PRELREKL.DB in running-number order.
    void Bygg();
    // The line of the first heading of supplier `lvId`; -1 when none.
    int HittaLeverantor(const QString &lvId) const;
    // Deletes the rows of the selected claim lines, bottom up, and their
    // lines; heading lines are passed over. False when a line's row no
    // longer holds its journal and designation (another workstation rebuilt
    // the table): that row is left alone, and the caller tells the user and
    // builds the list again.
    bool TaBort(QList<int> valda);
    // Whether any of the lines is a claim line: only those can be deleted.
    bool HarReklamation(const QList<int> &valda) const;
    // Writes template `mallNr` (at most two characters) into the row of
    // claim line `rad` and into the line. False as for TaBort.
    bool AndraMall(int rad, int mallNr);
};

// The running number's row, when it still holds the line's journal and designation.
bool HittaReklRad(const TReklRadKalla &kalla, TPost &post);
