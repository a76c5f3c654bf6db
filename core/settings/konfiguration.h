#pragma once
// What the configuration and organisation dialogs save: this workstation's
// directories and number in the local settings record and the database's INI
// file, and the organisation's part of the global settings record.

#include "core/settings/installningar.h"

#include <QString>
#include <array>

// A directory edit holds at most this many characters, so the separator
// added on saving still fits the record's 150 positions.
constexpr int KatalogEditBredd = 149;
// Bytes 0..475 of "comglo.dat": the organisation's fields and the name order.
constexpr int ForetagsBytes = 476;

// True when Windows-1252 holds every character, so a record file stores the
// text as typed instead of "?".
bool ArAnsiText(const QString &text);

// The directory as stored: without the edit's final separators, plus one.
QString KatalogFranEdit(const QString &text);
// The directory as the edit shows it: without its final separator.
QString KatalogTillEdit(const QString &katalog);

// The workstation number a save stores: `valt` when the program record
// counts workstations, else 1.
int SparatArbStationsnummer(int valt, int antalArbStationer);

struct TKonfiguration {
    std::array<QString, 6> Katalog;  // 1..5, as typed
    int ArbStation = 1;
};

// Checks, then writes the local settings record and section "KATALOGER" of
// the database's INI file. False, after text 77 (or the file's own message)
// and with nothing written and ComLok as it was, when a directory is empty,
// too long or holds a character Windows-1252 cannot hold, or the workstation
// number is outside 1..MaxArbStation.
bool SparaKonfiguration(const TKonfiguration &k);

// The organisation fields of a record: texts and name order from ComGlo's layout.
TComGlo LasForetag();
// Reads "comglo.dat" again, puts bytes 0..475 of `foretag` (each text cut to
// its field) over it and writes it, under the record's lock (AndraComGlo),
// so option bytes that another workstation changed since the dialog opened,
// or saves at the same moment, are kept; ComGlo then holds the written
// record. False after text 77 when a text holds a character Windows-1252
// cannot hold, or after the file's message, with nothing written.
bool SparaForetag(const TComGlo &foretag);
