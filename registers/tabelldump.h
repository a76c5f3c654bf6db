#pragma once
// A table's rows as a text dump and back: one record a line, the fields
// joined by chr(1), a line that would reach 253 characters closed with
// chr(2) and continued with the next field on the next line, Windows-1252
// with CR LF. Nothing is lost on the way: line breaks become chr(3) and
// chr(4), a character Windows-1252 cannot hold and chr(0)..chr(5) in a value
// become chr(5) and six hex digits of the code point, and a value whose
// storage class the field's plain text would not give back is marked:
// chr(5) "N" is NULL, chr(5) "T" the empty text of a numeric field, chr(5)
// "B" and hex a blob. Older dumps, which hold none of these, read as before.

#include "core/data/tabellkatalog.h"
#include "core/data/tabellmotor.h"

#include <QString>
#include <QStringList>
#include <functional>

// A dump line that cannot be loaded: the dump's file name, the number of the
// record's first line (from 1) and why.
struct DumpFel {
    QString fil;
    qint64 rad = 0;
    QString orsak;
};

// The text of value `v` of field `falt0` (from 0) of a table, and back.
QString KodaDumpfalt(const TabellDef &def, int falt0, const Lagratvarde &v);
Lagratvarde AvkodaDumpfalt(const TabellDef &def, int falt0, const QString &text);

// Writes every row of the numbered table, read in one transaction, to
// `fil`, made anew and readable by its owner only. `fortsatt` is asked
// between rows; false stops the dump. Returns the number of rows, or -1 when
// stopped; a failed read or write throws DumpFel.
qint64 DumpaTabell(int tabell, const QString &fil, const std::function<bool()> &fortsatt);

// Empties the numbered table and loads the dump's records in one exclusive
// transaction; a record of three fields in a dump of the distribution rows
// is an older layout and is converted. A table file of an older shape is
// built anew from the catalogue, loaded and renamed over the old one. A bad line, a taken key, a failed
// write or `fortsatt` turning false leaves the table as it was and throws
// DumpFel (orsak empty when stopped). So does a line of neither the
// table's field count nor an older layout's, a text far beyond its field's
// size, a last line without its line break, and a dump of no bytes when the
// table holds rows, unless `tomTabell` says the backup wrote it so.
// Returns the number of rows loaded.
qint64 LasInDump(int tabell, const QString &fil, const std::function<bool()> &fortsatt, bool tomTabell = false);
