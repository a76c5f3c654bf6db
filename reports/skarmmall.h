#pragma once
// The rules of the screen-template editor without its window: where a
// template puts its label editors and field placeholders, what a drag does
// to one of them, and what goes back into the template's record.

#include "core/settings/deffiler.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>

constexpr int MallBredd = 536;           // the template area, in template units
constexpr int MallHojd = 272;
constexpr int AntalEtikettPositioner = 30;  // Edit1..Edit30
constexpr int AntalFaltPositioner = 33;     // Panel1..Panel33
constexpr int Kantmarginal = 10;         // pixels from the right edge that size the width
constexpr int Bottenmarginal = 8;        // pixels from the bottom edge that size the height
constexpr int MinstaStorlek = 10;        // a width or height must stay above this
constexpr int EtikettHojd = 20;          // the stored height of every label
constexpr int FaltHojd = 20;             // the stored height of a field below ListaForsta

// Positions ListaForsta..ListaSista are lists, grids and the remark memo,
// whose height can be changed.
constexpr int ListaForsta = 26;
constexpr int ListaSista = 30;
constexpr bool ArListposition(int pos) { return pos >= ListaForsta && pos <= ListaSista; }

enum Dragmod : int { dmIngen = 0, dmFlytta = 1, dmBredd = 2, dmHojd = 3 };
enum Pekarform : int { pfPil, pfBredd, pfHojd };

// The pointer's shape over a label editor (`etikett`) or a field placeholder
// at position `pos`, of size `storlek`, with the pointer at `p` inside it.
Pekarform HamtaPekarform(bool etikett, int pos, QSize storlek, QPoint p);
// What pressing the button starts under that shape.
Dragmod DragmodFor(Pekarform form);

struct TDrag {
    Dragmod mod = dmIngen;
    QPoint start;  // where the button was pressed, inside the control
};

// A pointer move to `p` (inside the control) during drag `d` of the control
// at position `pos` with geometry `r`. Moving keeps the start point and goes
// by AvrundaSteg5 and AvrundaSteg5Y, in steps of 5; sizing moves the start point with the edge and
// refuses a width or height of MinstaStorlek or less. True when `r` changed.
bool Dra(TDrag &d, int pos, QRect &r, QPoint p);

// The label editors and field placeholders of one template on screen: index
// = position; geometry in the editor's pixels.
struct TMallbild {
    std::array<QRect, AntalEtikettPositioner + 1> Etikett{};
    std::array<QString, AntalEtikettPositioner + 1> Rubrik{};
    std::array<QRect, AntalFaltPositioner + 1> Falt{};
    std::array<QString, AntalFaltPositioner + 1> Faltnamn{};
    std::array<bool, AntalFaltPositioner + 1> FaltSynligt{};
};

// The name a placeholder shows: the register's field name up to its field
// count, the numbered text of an extra position of journals and persons
// (lists, counts), else empty.
QString PlatsNamn(int reg, int pos, const TRegisterPost &falt);
// A placeholder is shown up to the register's field count and at its extra positions.
bool PlatsSynlig(int reg, int pos);

// The template laid out at scale `skala` from the base corner `bas`.
TMallbild LaggUtMall(int reg, const TSkarmmall &mall, const TRegisterPost &falt, double skala, QPoint bas);
// The editor's layout back into the record: the entries of positions that
// have a control, each hidden when it lies right of or below the template
// area; every other entry stays as read. The header gets the counts of
// visible fields and of visible labels.
void LagraMall(const TMallbild &bild, double skala, QPoint bas, TSkarmmall &mall);

// What a save of a template came to.
enum Skarmmallsparning : int {
    smSparad = 0,
    smOforandrad = 1,  // laid out as read: nothing written
    smAndrad = 2,      // another workstation stored the template since: nothing written
    smFel = 3,         // the definition files' or the lock's message shown: nothing written
};
inline const QString SkarmmallAndrad =
    QStringLiteral("Annan arbetsstation har ändrat skärmmallen. Inget sparades: den läses in igen.");
// Stores `bild` (LagraMall) in template `mall` of register `reg` over
// `laddad`, the record as the editor read it and laid out at `skala` from
// `bas`. Nothing is written when `bild` places and captions every control as
// that layout did. Under the lock of "small.dat" the record must still be as
// read; otherwise SkarmmallAndrad is shown, once the lock is let go. On
// smSparad `laddad` is the record as written.
int SparaSkarmmall(int reg, int mall, TSkarmmall &laddad, const TMallbild &bild, double skala, QPoint bas);
