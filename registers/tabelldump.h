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

// Loads the dump's records into the table built anew from the catalogue
// in `katalog`, which must lie beside the global-files directory on one
// disk: what the dump would do to the table, tried while the table stays as
// it is. A record of three fields in a dump of the distribution rows or the
// intranet texts is an older layout and is converted. A bad line, a taken
// key, a failed write or `fortsatt` turning false throws DumpFel (orsak
// empty when stopped) and leaves no file. So does a line of neither the
// table's field count nor an older layout's, a value far beyond its field's
// size (a numeric field's beyond any number's), and a last line without its
// line break. A dump of no bytes is an empty table. Returns the number of
// rows loaded.
qint64 ProvaDump(int tabell, const QString &fil, const QString &katalog, const std::function<bool()> &fortsatt);

// Puts the table that ProvaDump built in `katalog` in the numbered table's
// place: its rows replace the table's in one exclusive transaction, or its
// file replaces a table file of an older shape. Throws DumpFel when it
// cannot, the table left as it was. Returns the number of rows.
qint64 SattInProvad(int tabell, const QString &katalog);
