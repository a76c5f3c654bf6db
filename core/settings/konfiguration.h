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
inline const QString ForetagAndrat =
    QStringLiteral("Annan arbetsstation har ändrat uppgifterna. Inget sparades: de läses in igen.");
// Stores the organisation fields (bytes 0..475) that `ny` changes from
// `laddad`, the record as the dialog read it, field by field under the
// record's lock (AndraComGloFalt): fields another workstation changed since
// are kept, option bytes too; ComGlo then holds the written record. A field
// that the other workstation changed as well refuses the save: ForetagAndrat
// is shown and fsAndrad returned. fsOforandrad, nothing written, when `ny`
// changes nothing. fsFel after text 77 when a text holds a character
// Windows-1252 cannot hold, or after the file's message, nothing written.
int SparaForetag(const TComGlo &laddad, const TComGlo &ny);
