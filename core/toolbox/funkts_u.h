#pragma once
// The common toolbox: numbered texts and the one message routine.

#include "core/toolbox/textnummer.h"

#include <QString>
#include <functional>

// Button flags and results as the system knows them.
constexpr int MB_OK = 0, MB_YESNOCANCEL = 3, MB_YESNO = 4;
constexpr int ID_OK = 1, ID_CANCEL = 2, ID_YES = 6, ID_NO = 7;
// Icons, as flags added to the buttons.
constexpr int MB_ICONSTOP = 16, MB_ICONQUESTION = 32, MB_ICONEXCLAMATION = 48, MB_ICONINFORMATION = 64;

struct Meddelanderuta {
    QString text;
    QString titel;
    int flaggor;  // icon flag + button flags
};

// Every message box of the program passes here. Tests install an answerer
// that records the box and returns a button, so no test blocks on a modal box.
using MeddelandeSvarare = std::function<int(const Meddelanderuta &)>;
void SattMeddelandeSvarare(MeddelandeSvarare svarare);
// What shows a box when no answerer is set; without one the box goes to stderr.
void SattMeddelandeVisare(MeddelandeSvarare visare);
int VisaMeddelanderuta(const Meddelanderuta &ruta);
// A routed text or title as a box on screen shows it: without the one blank
// that the routed form keeps in front of it.
QString VisadText(const QString &text);

// The texts many places share have names (core/toolbox/textnummer.h).
QString HamtaText(int nummer);  // empty when the number has no row
// Where HamtaText reads: the texts table (core/data/texter) sets it when it
// opens, so the message routine here needs no table of its own.
using TextKalla = std::function<QString(int nummer)>;
void SattTextKalla(TextKalla kalla);
// The kinds of Meddelande: each but the plain one has its title text and icon.
enum MeddelandeTyp : int { mtVarning = 0, mtFel = 1, mtInformation = 2, mtFraga = 3, mtVanlig = 4 };
int Meddelande(const QString &text, int typ, int knappar);
// An error box whose text shows whole, for reasons that name a file or a
// directory. Titled by text 510, or by its factory wording when the texts
// table is what cannot be read.
int VisaFelruta(const QString &text);

// The boxes several units share. "I/O-fel: kan inte läsa <fil>" for mode
// lsLas, "... skriva <fil>" for any other, then ", <tillagg>" when given; an
// error box that, like every Meddelande, shows 78 characters.
int VisaIOFel(int mode, const QString &fil, const QString &tillagg = {});
// "I/O-fel i <fil>: <vad>" in an error box that shows the reason whole.
int VisaFilfel(const QString &fil, const QString &vad);
inline const QString FunktionEjTillganglig = QStringLiteral("Den här funktionen är inte tillgänglig ännu.");
// An information box for a function that is not there yet.
int VisaEjTillganglig(const QString &text = FunktionEjTillganglig);

// Ends the program from anywhere: main() catches it and exits with the code.
struct ProgramAvslut {
    int kod;
};
[[noreturn]] void AvslutaProgram(int kod);
