#pragma once
// One set of names for the shared tables, their fields and their two indexes,
// spelled as the schema catalogue spells them so that no call passes a bare
// number. The numbered routines keep their int parameters: a name converts to
// the very number the catalogue gives, as in SokPost(tbTsReg, ixSekundar, ...)
// and post[fTsReg::Titel].

// Tables by their component names.
enum TabellNr : int {
    tbTsReg = 1, tbPsReg = 2, tbLvReg = 3, tbGaReg = 4, tbAmReg = 5, tbTsAmne = 6, tbTsLev = 7,
    tbTsAnm = 8, tbRetur = 9, tbPsTsCirk = 10, tbPsTsDir = 11, tbAnKom = 12, tbTsLan = 13,
    tbPrelRekl = 14, tbRekl = 15, tbReklData = 16, PUser = 17, tbTexter = 18, tbAnsvar = 19,
    tbURL = 20, tbBiblInfo = 21, tbBiblData = 22, tbDagAnkom = 23, tbTocInfo = 24, tbTocData = 25,
    tbHTML = 26, tbBestall = 27, tbPsLista = 28, tbEpost = 29, tbWVillkor = 30, tbTsBest = 31,
    tbLosen = 32, tbWebStat = 33
};

// Index 0 is the primary key; 1 is the table's secondary index, if it has one.
enum IndexNr : int { ixPrimar = 0, ixSekundar = 1 };

// Fields by position from 1, which is also their element in a record buffer.
namespace fTsReg {
enum : int {
    TsId = 1, Titel = 2, F3 = 3, F4 = 4, F5 = 5, F6 = 6, F7 = 7, F8 = 8, F9 = 9, F10 = 10, F11 = 11,
    F12 = 12, F13 = 13, F14 = 14, F15 = 15, F16 = 16, F17 = 17, F18 = 18, F19 = 19, F20 = 20,
    F21 = 21, F22 = 22, F23 = 23, F24 = 24, F25 = 25
};
}

namespace fPsReg {
enum : int {
    PsId = 1, Namn = 2, F3 = 3, F4 = 4, F5 = 5, F6 = 6, F7 = 7, F8 = 8, F9 = 9, F10 = 10, F11 = 11,
    F12 = 12, F13 = 13, F14 = 14, F15 = 15, F16 = 16, F17 = 17, F18 = 18, F19 = 19, F20 = 20
};
}

namespace fLvReg {
enum : int {
    LvId = 1, Namn = 2, F3 = 3, F4 = 4, F5 = 5, F6 = 6, F7 = 7, F8 = 8, F9 = 9, F10 = 10, F11 = 11,
    F12 = 12, F13 = 13, F14 = 14, F15 = 15, F16 = 16, F17 = 17, F18 = 18, F19 = 19, F20 = 20
};
}

namespace fGaReg {
enum : int {
    TsId = 1, Ar = 2, F3 = 3, F4 = 4, F5 = 5, F6 = 6, F7 = 7, F8 = 8, F9 = 9, F10 = 10, F11 = 11,
    F12 = 12, F13 = 13, F14 = 14, F15 = 15, F16 = 16, F17 = 17, F18 = 18, F19 = 19, F20 = 20,
    F21 = 21, F22 = 22, F23 = 23, F24 = 24, F25 = 25
};
}

namespace fAmReg {
enum : int {
    AmKod = 1, Namn = 2, F3 = 3, F4 = 4, F5 = 5, F6 = 6, F7 = 7, F8 = 8, F9 = 9, F10 = 10
};
}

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

namespace fTsAmne { enum : int { TsId = 1, AmKod = 2 }; }
namespace fTsLev { enum : int { TsId = 1, LvId = 2 }; }
namespace fTsAnm { enum : int { TsId = 1, RadNr = 2, RadText = 3 }; }
namespace fRetur { enum : int { TsId = 1, ExNr = 2, Mottagare = 3 }; }
namespace fPsTsCirk { enum : int { PsId = 1, TsId = 2, ListNr = 3, Markering = 4, Position = 5 }; }
namespace fPsTsDir { enum : int { PsId = 1, TsId = 2, Typ = 3, Antal = 4 }; }

namespace fAnKom {
enum : int {
    TsId = 1, RadNr = 2, Ar = 3, Volym = 4, Nummer = 5, AnkDatum = 6, VolPerAr = 7, NrPerVol = 8,
    ExForvantade = 9, ExAnkomna = 10, ExRetur = 11, Status = 12, BevDatum = 13, BevText = 14,
    TocId = 15
};
}

namespace fTsLan {
enum : int {
    TsId = 1, PsId = 2, Hanvisning = 3, LanTid = 4, ForfDatum = 5, KravDatum = 6, AntalKrav = 7,
    VanteDatum = 8, Anmarkning = 9, Aterlamnad = 10, LantagarNamn = 11
};
}

namespace fPrelRekl {
enum : int {
    LopNr = 1, LvId = 2, TsId = 3, Hanvisning = 4, ForraKrav = 5, Exemplar = 6, MallNr = 7
};
}

namespace fRekl {
enum : int {
    TsId = 1, Hanvisning = 2, LvId = 3, Status = 4, ReklDatum = 5, SandDatum = 6
};
}

namespace fReklData { enum : int { TsId = 1, Hanvisning = 2, RadNr = 3, RadText = 4 }; }

namespace fPUser {
enum : int {
    Anvandare = 1, Losen = 2, Ratt0 = 3, Ratt1 = 4, Ratt2 = 5, Ratt3 = 6, Ratt4 = 7, Ratt5 = 8,
    Ratt6 = 9, Ledig1 = 10, Ledig2 = 11, Ledig3 = 12
};
}

namespace fTexter { enum : int { TextNr = 1, TextNamn = 2 }; }
namespace fAnsvar { enum : int { TsId = 1, SekvNr = 2, PsId = 3 }; }
namespace fURL { enum : int { Agare = 1, Id = 2, Typ = 3, Nr = 4, Adress = 5 }; }
namespace fBiblInfo { enum : int { Id = 1, Arende = 2, PublFrom = 3, PublTom = 4 }; }
namespace fBiblData { enum : int { Id = 1, RadNr = 2, RadText = 3 }; }
namespace fDagAnkom { enum : int { Datum = 1, TsId = 2, Typ = 3 }; }

namespace fTocInfo {
enum : int {
    Id = 1, Hanvisning = 2, PublFrom = 3, PublTom = 4, TsId = 5, Typ = 6, Nummer = 7
};
}

namespace fTocData { enum : int { Id = 1, RadNr = 2, RadText = 3 }; }
namespace fHTML { enum : int { Namn = 1, Version = 2, Sprak = 3, Beskrivning = 4, HtmlText = 5 }; }

namespace fBestall {
enum : int {
    Id = 1, Titel = 2, LevText = 3, Bestallare = 4, Kontakt = 5, Telefon = 6, Epost = 7, LvId = 8,
    Issn = 9, Falt10 = 10, Falt11 = 11, Falt12 = 12, TsId = 13, DatumFrom = 14, DatumTom = 15,
    Ledig16 = 16, Ledig17 = 17, EpostNr = 18, Anmarkning = 19
};
}

namespace fPsLista { enum : int { PsId = 1, Typ = 2, Datum = 3, Skickad = 4, ListText = 5 }; }

namespace fEpost {
enum : int {
    Id = 1, Amne = 2, SandDatum = 3, SandLista = 4, MeddText = 5, Bilagor = 6
};
}

namespace fWVillkor {
enum : int {
    ListKod = 1, VillkorNr = 2, FaltPos = 3, Operator = 4, Varde = 5, Jamforelse = 6, AntalDagar = 7
};
}

namespace fTsBest { enum : int { PsId = 1, Tid = 2, Falt3 = 3, Falt4 = 4, Falt5 = 5 }; }
namespace fLosen { enum : int { PsId = 1, Losen = 2 }; }

namespace fWebStat {
enum : int {
    Datum = 1, Raknare1 = 2, Raknare2 = 3, Raknare3 = 4, Raknare4 = 5, Raknare5 = 6, Raknare6 = 7,
    Raknare7 = 8, Raknare8 = 9, Raknare9 = 10, Raknare10 = 11, Raknare11 = 12
};
}
