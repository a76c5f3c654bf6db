#pragma once
// The five directories, the two INI files and the four settings records,
// read and written whole, byte for byte at their fixed offsets.

#include "core/toolbox/ansi.h"

#include <QString>
#include <array>
#include <functional>

constexpr int ComGloStorlek = 491;
constexpr int ComLokStorlek = 988;
constexpr int ProgramPostStorlek = 100;
constexpr int UtskriftsFormatStorlek = 284;
// Workstation numbers 1..MaxArbStation; 0 = no workstation number.
constexpr int MaxArbStation = 99;

inline const QString StandardDatabas = QStringLiteral("LUNAVIK7");
inline const QString DatabasIni = QStringLiteral("DATABAS7.INI");

struct TComGlo {
    QString Namn, Avd, UtdAdr, PAdr, Tele, Fax, EMail, SMTPServer, SMTPId, KontaktPerson, Domain;
    int NamnOrdning = 0;  // 1 surname first
    int AntDagLan = 0;
    int AntArgAnKom = 0;
    int DefaultMallCirk = 0;
    int DirektLista = 0;
    int CirkPris = 0;
    int Losen = 0;  // 1 = login required and rights enforced
    int IHLista = 0;
    FastPost ra{ComGloStorlek};  // the record as read: reserved bytes survive a write
};

struct TComLok {
    std::array<QString, 6> Katalog;  // 1..5; each ends in the separator
    int ArbStation = 0;
    std::array<int, 6> Skarmmall{};   // per register 1..5
    std::array<int, 6> NamnBredd{};   // per register 1..5
    QString AnvNamn;
    FastPost ra{ComLokStorlek};
};

struct TSkrivarInst {
    int SkrivarIndex = 0;
    QString FontNamn;
    int FontFarg = 0;
    int FontHojd = 0;
    int FontStorlek = 0;
    int FontStil = 0;  // bold 1, italic 2, underline 4, strike-out 8
};

struct TListInst {
    int Skrivare = 1;
    int Layout = 1;
    int MarginalTopp = 0, MarginalVanster = 0, MarginalBotten = 0;
    int FonsterTopp = 0, FonsterVanster = 0;
    int EtikettBredd = 0, EtikettHojd = 0;
};

struct TUtskriftsFormat {
    std::array<TSkrivarInst, 2> Skrivare;  // setups 1 and 2
    std::array<TListInst, 5> Lista;        // output kinds 0..4
    FastPost ra{UtskriftsFormatStorlek};
};

struct TProgramPost {
    int AntalArbStationer = 0;
    FastPost ra{ProgramPostStorlek};
};

extern TComGlo ComGlo;
extern TComLok ComLok;
extern TUtskriftsFormat UtskriftsFormat;
extern TProgramPost ProgramPost;
extern std::array<QString, 6> IniKataloger;  // 1..5 as read from the database's INI file

// The five directories by number; a directory's path ends in the separator.
enum KatalogNr : int { kgProgram = 1, kgGlobala = 2, kgLokala = 3, kgBackup = 4, kgExport = 5 };
QString HamtaKatalog(int nr);
// Key of directory 1..5 in section "KATALOGER".
QString KatalogNyckel(int nr);
QString HamtaDatabasAlias();
QString LasFleraDatabaser();
// Refuses a database name that could reach outside the INI directory.
bool GiltigtDatabasnamn(const QString &namn);
// A missing directory key shows the literal message and ends the program.
void LasIniKataloger(const QString &databas);
QString MedSeparator(const QString &katalog);
QString UtanSeparator(const QString &katalog);

// Mode lsLas reads, lsSkriv writes. False (after a message naming the file) on failure;
// a failed read leaves the record in memory as it was. A local record whose
// workstation number is outside 0..MaxArbStation is refused.
bool LasSkrivComGlo(int mode);
// Reads "comglo.dat", lets `andra` change the bytes the caller owns and
// writes it, all under the file's lock (FilSparr), so two workstations that
// save different parts at one moment both keep theirs; ComGlo then holds the
// written record. False after the file's (or the lock's) message, nothing written.
bool AndraComGlo(const std::function<void(FastPost &)> &andra);
// As AndraComGlo, but nothing is written when `andra` returns false.
bool AndraComGloOm(const std::function<bool(FastPost &)> &andra);

// What a save of a loaded record's fields came to.
enum Faltsparning : int {
    fsSparad = 0,
    fsOforandrad = 1,  // nothing changed since the load: nothing written
    fsAndrad = 2,      // another workstation changed a field this one changed too: nothing written
    fsFel = 3,         // the file's or the lock's message shown: nothing written
};
// Writes the fields of the global settings record that `ny` changes from
// `laddad` (the record as a window read it), field by field under the
// record's lock: a field that another workstation changed since the load
// keeps its value unless this one changed it too, which gives fsAndrad.
// Texts compare without trailing blanks, as the windows show them.
int AndraComGloFalt(const TComGlo &laddad, const TComGlo &ny);
bool LasSkrivComLok(int mode);
bool LasSkrivUtskriftsformat(int mode, TUtskriftsFormat &post);
// A missing program record shows text 608 and ends the program.
bool LasSkrivProgramfil(int mode, const QString &namn, TProgramPost &post);

QString ComLokFil();
QString UtskriftsformatFil();

// Packing, shared with the installation.
TComGlo PackaUppComGlo(const FastPost &p);
FastPost PackaComGlo(const TComGlo &c);
TComLok PackaUppComLok(const FastPost &p);
FastPost PackaComLok(const TComLok &c);
TUtskriftsFormat PackaUppUtskriftsformat(const FastPost &p);
FastPost PackaUtskriftsformat(const TUtskriftsFormat &u);
