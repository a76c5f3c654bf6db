#pragma once
// One set of names for the shared tables, their fields and their two indexes,
// spelled as the schema catalogue spells them so that no call passes a bare
// number. The numbered routines keep their int parameters: a name converts to
// the very number the catalogue gives, as in SokPost(tbTsReg, ixSekundar, ...)
// and post[fTsReg::Titel].

#include "core/data/tabellista.h"

// Tables by their component names.
#define LUNAVIK_TABELLNR(nr, komp, ...) komp = nr,
enum TabellNr : int { LUNAVIK_TABELLER(LUNAVIK_TABELLNR) };
#undef LUNAVIK_TABELLNR

// Index 0 is the primary key; 1 is the table's secondary index, if it has one.
enum IndexNr : int { ixPrimar = 0, ixSekundar = 1 };

// Fields by position from 1, which is also their element in a record
// buffer (element 0 carries nothing): fTsReg::Titel, fAnKom::Status.
#define LUNAVIK_FALTNAMN(namn, typ, storlek) namn,
#define LUNAVIK_FALTNAMNRYMD(nr, komp, ns, fil, falt, ...) \
    namespace ns { enum : int { Inget, falt(LUNAVIK_FALTNAMN) }; }
LUNAVIK_TABELLER(LUNAVIK_FALTNAMNRYMD)
#undef LUNAVIK_FALTNAMNRYMD
#undef LUNAVIK_FALTNAMN

// Fields that the registers share: each keeps its id in field 1, and all but
// the old volumes their name (a journal's title) in field 2.
namespace fRegister {
constexpr int Id = fTsReg::TsId;
constexpr int Namn = fTsReg::Titel;
}
static_assert(fPsReg::PsId == fRegister::Id && fLvReg::LvId == fRegister::Id && fGaReg::TsId == fRegister::Id
              && fAmReg::AmKod == fRegister::Id);
static_assert(fPsReg::Namn == fRegister::Namn && fLvReg::Namn == fRegister::Namn
              && fAmReg::Namn == fRegister::Namn);
