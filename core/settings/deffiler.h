#pragma once
// The definition files of the five registers: field names ("register.dat"),
// field-slot maps ("regkoppl.dat"), screen templates ("small.dat") and the
// search lists' column widths ("gridpos.dat"). Each is a headerless file of
// fixed records, read and written one record at a time, byte for byte.

#include "core/data/dbanrop.h"
#include "core/toolbox/ansi.h"

#include <QString>
#include <QStringList>
#include <array>

constexpr int RegisterPostStorlek = 1044;
constexpr int RegKopplPostStorlek = 100;
constexpr int SkarmmallStorlek = 3528;
constexpr int GridposStorlek = 100;

// The five registers, and their slot maps, go by their tables' numbers:
// tbTsReg journals, tbPsReg persons, tbLvReg suppliers, tbGaReg old volumes,
// tbAmReg subjects.
constexpr int FaltAntal(int reg)
{
    constexpr int antal[] = {0, 25, 20, 20, 25, 10};
    return reg >= tbTsReg && reg <= tbAmReg ? antal[reg] : 0;
}

// Slot s (1..25) holds the field number that plays role s; 0 = not mapped.
using TKoppling = std::array<int, 26>;

extern TKoppling KopplingTs;  // map tbTsReg, journals
extern TKoppling KopplingPs;  // map tbPsReg, persons
extern TKoppling KopplingLv;  // map tbLvReg, suppliers

// The text of the field that a slot maps to in a record; empty when the slot is not mapped.
QString SlotVarde(const TPost &post, const TKoppling &karta, int slot);

// One register's field names. The attribute bytes and unused text positions
// live in `ra`, the record as read, and go back to the file unchanged.
struct TRegisterPost {
    int Antal = 0;
    std::array<QString, 41> Namn;  // 1..40, at most 20 characters each
    FastPost ra{RegisterPostStorlek};
};

struct TMalletikett {
    int Nr = 0, Top = 0, Left = 0, Width = 0, Height = 0;
    quint8 Synlig = 0;  // 1 = shown
    QString Text;       // at most 40 characters
};

struct TMallfalt {
    int Nr = 0, Top = 0, Left = 0, Width = 0, Height = 0;
    quint8 Synlig = 0;
};

// One screen template. Entry k (1..40) places Label<k> and Edit<k>, or for k
// above 25 the list, grid or memo whose Tag is k; pixels at 96 dpi.
struct TSkarmmall {
    // Counts of visible fields and of visible labels as the template editor
    // stores them; the layout does not read them.
    std::array<qint32, 2> Huvud{};
    std::array<TMalletikett, 41> Etikett;
    std::array<TMallfalt, 41> Falt;
    FastPost ra{SkarmmallStorlek};
};

// Width of search-list column c (1..25); 0 = not set.
using TGridpos = std::array<int, 26>;

// Mode lsLas reads, lsSkriv writes one record. False after an error message naming the
// file when the file is missing, has the wrong size, or the record number is
// out of range; a failed read leaves `post` as it was.
bool LasSkrivRegister(int mode, int reg, TRegisterPost &post);
bool LasSkrivRegKoppl(int mode, int karta, TKoppling &post);

// A window's save of one register's field names: `ny` over `laddad`, the
// record as the window read it. Nothing is written when `ny` names every
// field as `laddad` does; under the lock of "register.dat" the record must
// still be as read, else FaltnamnAndrade is shown. A Faltsparning; on
// fsSparad `laddad` is the record as written.
int SparaRegisterpost(int reg, TRegisterPost &laddad, const TRegisterPost &ny);
inline const QString FaltnamnAndrade =
    QStringLiteral("Annan arbetsstation har ändrat fältnamnen. Inget sparades: de läses in igen.");
// The same for field-slot maps 1..4 under the lock of "regkoppl.dat": each
// map `nya` changes from `laddade` must still be as read.
using TKartor = std::array<TKoppling, 5>;
int SparaRegKoppl(TKartor &laddade, const TKartor &nya);
inline const QString KopplingarAndrade =
    QStringLiteral("Annan arbetsstation har ändrat kopplingarna. Inget sparades: de läses in igen.");
bool LasSkrivSkarmmall(int mode, int reg, int mall, TSkarmmall &post);
bool LasSkrivGridpos(int mode, int reg, TGridpos &post);

// "TS", "PS", "LV", "GA", "AM" for registers tbTsReg..tbAmReg; empty otherwise.
QString RegisterKod(int reg);

// Adds the register's section to a field-code catalogue: a heading from
// numbered text `rubrik`, one line per named field, then the extra entries.
void ListaRegisterfalt(int reg, int rubrik, QStringList &lista);

// Maps tbTsReg, tbPsReg and tbLvReg into KopplingTs, KopplingPs, KopplingLv; a
// map that cannot be read keeps its value.
bool LaddaKopplingar();

// The factory definition files of a new installation: "register.dat",
// "regkoppl.dat" and "small.dat" in the global directory, "gridpos.dat" in the
// local one. Refuses to overwrite a file that is already there.
bool SkrivFabriksDefinitioner(const QString &globalKatalog, const QString &lokalKatalog, QString *fel);
