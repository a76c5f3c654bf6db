#pragma once
// The report list and the designer without their windows: the list of
// report files, numbering, exclusive creation of a new report, deletion of
// a listed one, and the designer's entries, field lists and line rules.

#include "core/templates/rapportmall.h"

#include <QList>
#include <QString>
#include <QStringList>

constexpr int RapportBeskrivning = 70;  // the designer keeps this much of a description
constexpr int UttryckBredd = 70;        // a calculated column's expression

// One row of the report list: register name, description, file name.
struct TRapportrad {
    QString Register;
    QString Beskrivning;
    QString Fil;
};

// The report files "rapp*.frm" of the global-files directory in name order;
// `hogsta` gets the highest number among those named "rapp" + digits + ".frm".
QList<TRapportrad> ListaRapporter(int *hogsta = nullptr);
// The register's name (texts 31, 32, 33, 468, 680); empty outside 1..5.
QString Registernamn(int reg);

// Writes a new report under "rapp" + `nr` + ".frm", or under the next free
// number when another workstation took it meanwhile: the file is created
// exclusively, so no report replaces another. The name used; empty, after a
// message, when it could not be written.
QString SparaNyRapport(const TRapportmall &mall, int nr);
// Deletes a report of the list; false for a name the list does not hold.
bool TaBortRapport(const QString &fil);

// The entries of the designer's detail chooser: a six-character code and a
// text, the main entry first and then the related kinds in section order.
QStringList Detaljposter(int reg);
// The designer's field list for a heading section (0 page heading, 1 group
// heading, 2 group end, 3 report end) or a detail section (0 main, 1..8 related).
QStringList RubrikFalt(int reg, int sektion);
QStringList DetaljFalt(int reg, int sektion);
// The calculation dialog's field list for an entry of Detaljposter.
QStringList BerakningsFalt(const QString &post);

// The register part of a calculation line ("TS   ", "&PS.C"); empty for an undefined column.
QString Registerdel(const QString &rad);
// The expression of a calculation line: what follows "\", right-trimmed.
QString Uttryck(const QString &rad);
// "BE.n=" + the entry's first five characters + "\" + the expression made UttryckBredd wide.
QString Berakningsrad(const QString &rad, const QString &post, const QString &uttryck);
// Exactly BerakningAntal lines "BE.1".."BE.9": a line of the file keeps its
// place by its column number; missing columns are undefined.
QStringList NioBerakningar(const QStringList &rader);

// Lines longer than RapportRadBredd (after trimming, read at most
// RapportFilBredd long) cut to RapportRadBredd; true when any was cut.
bool KapaRader(QStringList &rader);
