#pragma once
// The print engine: a printout hands over one page at a time as text lines
// with column codes, and the engine writes it to the printer, the screen
// preview file or a text file, with columns in the target's own units.

#include <QColor>
#include <QFile>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
struct TSkrivarInst;

// Output modes; StangUtskrift also takes 3, which aborts the printer job.
enum { UtSkrivare = 0, UtSkarm = 1, UtTextfil = 2, UtAvbrytJobb = 3 };
// Output kinds: the entry of the print-format record a printout uses.
enum { TypCirkLista = 0, TypReklBrev = 1, TypArbetslista = 2 };

// The printer of the program's own, after the platform's printers.
inline const QString PdfSkrivare = QStringLiteral("PDF-fil");

// A column code is this character followed by the character whose code is
// the column minus one.
inline constexpr QChar KolumnKod{u'\t'};
// Dash fill. A control character that cannot be typed and that no stored
// text holds, so a name never turns into dashes.
inline constexpr QChar StreckMarke{u'\x01'};

// The preview file: one record a page, 100 texts of a length byte and 120
// positions; the text of two code-1 characters ends the page.
constexpr int SkarmRader = 100;
constexpr int SkarmBredd = 120;
constexpr int SkarmPostStorlek = SkarmRader * (SkarmBredd + 1);
inline const QString SkarmSlut = QStringLiteral("\x01\x01");

// Engine state shared with the printout forms.
extern int UtskriftSatt;
extern QFont UtskriftsFont;
extern QColor UtskriftsFarg;
extern int SkrivarUpplosning;
extern int RadHojd;
extern int TeckenBredd;
extern int RaderPerSida;
extern int ToppMarginal;
extern int VansterMarginal;
extern int CirkListTyp;
extern int EtikettBredd;
extern int EtikettAntal;
extern int SidNr;
extern int RadNr;
extern bool Avbryt;
// The cancel button of a running printout: asks text 82 and sets Avbryt on
// Yes; true when the run is to stop.
bool FragaAvbrytUtskrift();
extern QFile TextFil;
extern QString TextFilNamn;  // chosen in the save dialog; mode 2 writes it
extern int AntalSidor;
extern int AktuellSida;
// The file "PDF-fil" prints into. When empty, each job asks for one.
extern QString PdfFil;
// The name of the running printout; the save dialogs propose it as the file name.
extern QString UtskriftsNamn;

// Which printers the list offers. Tests choose a fixed list so that a run
// does not depend on the printers of the machine.
enum class Skrivarurval { Systemets, BaraPdf, Inga };
extern Skrivarurval SkrivarUrval;

QStringList SkrivarLista();
int StandardSkrivare();  // index of the default printer, -1 when the list is empty
QPrinter *Skrivare();
int SkrivarIndex();      // index of the engine's printer in the list, -1 when not in it
void ValjSkrivare(int index);
// The printer of the kind's setup, or the default one when its index is not in the list.
void ValjTypensSkrivare(int typ);

// A setup of the print-format record as a font and colour, and back.
QFont HamtaInstFont(const TSkrivarInst &inst);
QColor HamtaInstFarg(const TSkrivarInst &inst);
void SattInstFont(TSkrivarInst &inst, const QFont &font);

void SattSkrivarFont(int typ);
bool StartaUtskrift(int typ);
// False when the target cannot be opened (no file chosen, or not writable).
bool OppnaUtskrift(int satt);
// Mode 1 returns 1 when the user stopped the printout in the preview, else 0.
int NySida(int satt, const QStringList &rader);
void StangUtskrift(int satt);

QString PositionsText(int kolumn);
QString JusteraKolumn(int satt, const QString &rad);
int TextBredd(int satt, const QString &text);
int MedelTeckenBredd(int satt);
int MmTillEnhetX(int mm);
int MmTillEnhetY(int mm);
// A line as the text file holds it: dash fill applied, column codes as blanks.
QString TextfilRad(const QString &rad);
// A file name made of a printout's name, with the extension: characters no
// file name may hold become blanks; "Utskrift" when nothing is left.
QString ForeslaFilnamn(const QString &namn, const QString &andelse);

QString SkarmFilNamn();
QStringList LasSkarmsida(int sida);  // page 1..AntalSidor

// The preview window shows each screen page here and returns 1 to stop,
// 0 to go on; without one the pages only go to the preview file.
using SidVisare = std::function<int(const QStringList &rader)>;
void SattSidVisare(SidVisare visare);
// The save dialog for "PDF-fil", proposing the printout's name: the chosen
// file, empty when cancelled.
using PdfFragare = std::function<QString(const QString &namn)>;
void SattPdfFragare(PdfFragare fragare);
