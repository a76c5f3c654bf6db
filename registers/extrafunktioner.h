#pragma once
// The installation-wide options of the extra functions (bytes 484-490 of
// the global settings record) and the three conditions that the intranet
// pages apply to their lists (WVillkor.db), without a window. The web
// module reads WVillkor.db, so its row format stays as it is.

#include "core/data/dbanrop.h"
#include "core/settings/installningar.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// The seven option bytes, in record order, with their ranges.
struct TExtraVal {
    int AntDagLan = 0;        // 0..99 default loan days
    int AntArgAnKom = 1;      // 1..99 years to keep arrival rows
    int DefaultMallCirk = 1;  // 1..4 default circulation-list template
    int DirektLista = 0;      // 0/1
    int CirkPris = 0;         // 0/1
    int Losen = 0;            // 0/1 login required and rights control on
    int IHLista = 0;          // 0/1
    bool operator==(const TExtraVal &) const = default;
};

// The options of the global settings record in memory, each held to its range.
TExtraVal HamtaExtraVal();
// Writes the options of `val` that differ from those of `laddad` (the
// record as the window read it), field by field under the record's lock
// (AndraComGloFalt): what another workstation wrote since, organisation and
// mail settings and other options alike, survives; an option both changed
// gives fsAndrad with its message, nothing written. A Faltsparning.
int SparaExtraVal(const TComGlo &laddad, const TExtraVal &val);
// Refusal of such a save.
inline const QString ExtraValAndrade =
    QStringLiteral("Annan arbetsstation har ändrat alternativen. Inget sparades: de läses in igen.");

// The three lists that carry a condition, in the order they are stored.
inline const QStringList VillkorsListor = {QStringLiteral("TSLI"), QStringLiteral("AMLI"), QStringLiteral("TSBS")};
inline const QString VillkorsNr = QStringLiteral("0001");
// The register whose fields a list's condition offers: the subject list
// the subject register's, the others the journal register's.
int VillkorsRegister(const QString &listKod);

// The operators by their stored number 1..6.
inline const QStringList VillkorsOperatorer = {"=", "<", ">", "<=", ">=", "<>"};
constexpr int AntalDagarMin = 1;
constexpr int AntalDagarMax = 15;

// One condition row. The chosen field is stored as its field number + 1,
// so 1 is "no condition" and the number does not move when a field name
// is blanked or named.
struct TVillkor {
    QString ListKod;
    int Falt = 0;          // field number of the register; 0 = no condition
    int Operator = 1;      // 1..6; 0 = none that the box holds
    QString Varde;         // as typed, at most 50 characters
    bool Numerisk = false; // compare as numbers
    int AntalDagar = AntalDagarMin;
    bool operator==(const TVillkor &) const = default;
};

// Field numbers in the order of a field box: 0 (no condition) first, then
// each field of the register whose name is not blank, in field order.
QList<int> Villkorsfalt(int reg);
// The field box's entries that go with Villkorsfalt: `ingen` first, then
// the trimmed names.
QStringList Villkorsfaltnamn(int reg, const QString &ingen);
// The entry of a field box that shows field `falt`; -1 when the box has
// none (a blanked name, a field beyond the register).
int Faltpost(const QList<int> &falt, int faltNr);

// The stored row of a list; false when there is none. Field position and
// operator outside their ranges read as -1 and 0, never a wrong choice.
bool LasVillkor(const QString &listKod, TVillkor &villkor);
// Replaces every row of WVillkor.db by `villkor` in one transaction under
// the table's lock: a reader sees the old rows or the new, never an empty
// or half-written table. Throws TabellFel (nothing changed) on failure.
void SparaVillkor(const QList<TVillkor> &villkor);
// The rows of the three lists as stored, in the order of VillkorsListor; an
// empty row where a list has none.
using TVillkorsrader = std::array<TPost, 3>;
TVillkorsrader LasVillkorsrader();
// A window's save: of the three lists' conditions `egna` (in the order of
// VillkorsListor), writes those that differ from `visade`, the conditions
// as the window showed them right after reading `laddade`. Each list's row
// alone, in one transaction under the table's lock; rows of other lists
// stay. False, with nothing written, when another workstation changed or
// removed the row of a list this window changed since `laddade` was read.
// Throws TabellFel (nothing changed) on failure.
bool SparaVillkor(const QList<TVillkor> &egna, const QList<TVillkor> &visade, const TVillkorsrader &laddade);
// Refusal of such a save.
inline const QString VillkorAndradeAvAnnan =
    QStringLiteral("Annan arbetsstation har ändrat villkoren. Inget sparades: de läses in igen.");
