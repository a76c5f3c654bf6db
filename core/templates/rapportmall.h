#pragma once
// Report templates: one text file per own report in the global-files
// directory ("rapp" + number + ".frm"), plus the model "rappmall.def" and
// the test copy "rapptest.tmp". Every line starts with a two-digit section
// code; LasRapportmall reads and writes a template whole.

#include "core/templates/brevmall.h"

#include <QString>
#include <QStringList>
#include <array>

constexpr int RapportRadBredd = 116;  // a detail line as the runner prints it
constexpr int RapportFilBredd = 120;  // a stored line holds at most this much, code included
constexpr int BerakningAntal = 9;     // calculated columns BE.1 to BE.9
constexpr int DetaljAntal = 9;        // detail sections "10" to "18"
constexpr int TomDetaljRader = 15;    // the main detail of the empty template

inline const QString RapportModell = QStringLiteral("rappmall.def");
inline const QString RapportTest = QStringLiteral("rapptest.tmp");

struct TRapportmall {
    int Register = 1;  // tbTsReg .. tbAmReg
    QString Beskrivning;
    QStringList Sortering;   // "03"
    QStringList Grupp;       // "04"
    QStringList Berakning;   // "05": "BE.n", and for a defined column "=", register part, "\", expression
    QStringList SidRubrik;   // "06"
    QStringList GruppRubrik; // "07"
    QStringList GruppSlut;   // "08"
    QStringList RapportSlut; // "09"
    std::array<QStringList, DetaljAntal> Detalj;  // "10" (the record) and "11" to "18" (related kinds)
};

// The template of a missing file: register 1, nine undefined columns and
// TomDetaljRader blank detail lines.
TRapportmall TomRapportmall();

// A name the routines accept: a bare file name, no directory part and no "..".
bool GiltigtRapportnamn(const QString &filnamn);
// "rapp12.frm" gives 12; 0 for any other name ("rapp.frm", "rappx.frm").
int Rapportnummer(const QString &filnamn);
QString RapportFilnamn(int nr);

// Mode lsLas reads `filnamn` from the global-files directory into `mall`
// (the empty template when it does not exist): the description cut to
// `kapacitet`, the detail sections exactly RapportRadBredd wide, a register
// outside 1..5 read as 1. Any other mode writes `mall` whole beside the old
// file and renames it into place, so a failed write leaves the old template.
// False, after a message, for a name that is not bare or a file that cannot
// be read or written; a failed read leaves the empty template. With
// `avtryck` a read fills it and a write goes through ErsattOandradFil.
bool LasRapportmall(int mode, const QString &filnamn, TRapportmall &mall, int kapacitet,
                    TFilavtryck *avtryck = nullptr);

// The file's lines as LasRapportmall writes them, without line ends.
QStringList RapportmallRader(const TRapportmall &mall);
