#pragma once
// Issues not returned, without a window: per journal the issues that
// arrived within a date range and have neither come back nor been claimed,
// and the lines of a journal's block on the printout.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

constexpr int EjAterMax = 5;      // issues listed per journal
constexpr int EjAterSteg = 14;    // columns per issue slot
constexpr int EjAterBlockRader = 6;

struct TEjAterNummer {
    QString Hanvisning;  // volume ":" issue, at most 15 characters
    QString Datum;       // YYYY-MM-DD
};

// By journal id as stored, blanks and all, the first EjAterMax issues of each journal, in row-number
// order, whose arrival date lies in `fran`..`tom` (YYYYMMDD, both inclusive)
// and whose returned count and status are both "0". A journal with none is
// left out.
QHash<QString, QList<TEjAterNummer>> SamlaEjAter(const QString &fran, const QString &tom);

// A title range of two combo-box texts: right-trimmed, left-aligned to 25
// and upper-cased, compared in the order of the title index; an empty end
// is open, so empty bounds hold every journal.
struct TTitelintervall {
    QString From, To;
    static TTitelintervall Av(const QString &fran, const QString &till);
    bool Innehaller(const QString &titel) const;
};

// The block of a journal: an empty line, the title and id line, the
// designations and the dates in 14-column slots after their labels, an
// empty line and a dashed rule to column 74. `kol` gives the line text of
// a column counted from the left margin; `linje` the rule to a column.
QStringList EjAterBlock(const QString &titel, const QString &tsId, const QList<TEjAterNummer> &nummer,
                        QString (*kol)(int), QString (*linje)(int));
