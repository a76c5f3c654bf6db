#pragma once
// Every shared table once: its number, component name, field namespace and
// file, its fields with their type and declared size, the length of its
// primary key, and its secondary index with that index's fields and whether
// its text sorts in Swedish name order. The schema catalogue
// (tabellkatalog.cpp) and the names of tables and fields (tabellnamn.h) both
// expand this list, so neither can drift from the other.
//
// LUNAVIK_TABELLER(X) calls X(nr, component, namespace, file, FIELDS,
// primary key fields, secondary index, (its fields), name order) per table;
// FIELDS(F) calls F(name, type, size) per field, the type T text, H integer,
// M memo, the size a number or one of the catalogue's widths.

#define LUNAVIK_FALT_TSREG(F) \
    F(TsId, T, TsId) F(Titel, T, Namn) F(F3, T, Fritt) F(F4, T, Fritt) F(F5, T, Fritt) \
    F(F6, T, Fritt) F(F7, T, Fritt) F(F8, T, Fritt) F(F9, T, Fritt) F(F10, T, Fritt) \
    F(F11, T, Fritt) F(F12, T, Fritt) F(F13, T, Fritt) F(F14, T, Fritt) F(F15, T, Fritt) \
    F(F16, T, Fritt) F(F17, T, Fritt) F(F18, T, Fritt) F(F19, T, Fritt) F(F20, T, Fritt) \
    F(F21, T, Fritt) F(F22, T, Fritt) F(F23, T, Fritt) F(F24, T, Fritt) F(F25, T, Fritt)

#define LUNAVIK_FALT_PSREG(F) \
    F(PsId, T, Id) F(Namn, T, Namn) F(F3, T, Fritt) F(F4, T, Fritt) F(F5, T, Fritt) F(F6, T, Fritt) \
    F(F7, T, Fritt) F(F8, T, Fritt) F(F9, T, Fritt) F(F10, T, Fritt) F(F11, T, Fritt) \
    F(F12, T, Fritt) F(F13, T, Fritt) F(F14, T, Fritt) F(F15, T, Fritt) F(F16, T, Fritt) \
    F(F17, T, Fritt) F(F18, T, Fritt) F(F19, T, Fritt) F(F20, T, Fritt)

#define LUNAVIK_FALT_LVREG(F) \
    F(LvId, T, Id) F(Namn, T, Namn) F(F3, T, Fritt) F(F4, T, Fritt) F(F5, T, Fritt) F(F6, T, Fritt) \
    F(F7, T, Fritt) F(F8, T, Fritt) F(F9, T, Fritt) F(F10, T, Fritt) F(F11, T, Fritt) \
    F(F12, T, Fritt) F(F13, T, Fritt) F(F14, T, Fritt) F(F15, T, Fritt) F(F16, T, Fritt) \
    F(F17, T, Fritt) F(F18, T, Fritt) F(F19, T, Fritt) F(F20, T, Fritt)

// Field 2 is the year; the name order of old volumes is on field 3.
#define LUNAVIK_FALT_GAREG(F) \
    F(TsId, T, TsId) F(Ar, T, 4) F(F3, T, Fritt) F(F4, T, Fritt) F(F5, T, Fritt) F(F6, T, Fritt) \
    F(F7, T, Fritt) F(F8, T, Fritt) F(F9, T, Fritt) F(F10, T, Fritt) F(F11, T, Fritt) \
    F(F12, T, Fritt) F(F13, T, Fritt) F(F14, T, Fritt) F(F15, T, Fritt) F(F16, T, Fritt) \
    F(F17, T, Fritt) F(F18, T, Fritt) F(F19, T, Fritt) F(F20, T, Fritt) F(F21, T, Fritt) \
    F(F22, T, Fritt) F(F23, T, Fritt) F(F24, T, Fritt) F(F25, T, Fritt)

#define LUNAVIK_FALT_AMREG(F) \
    F(AmKod, T, Id) F(Namn, T, Namn) F(F3, T, Fritt) F(F4, T, Fritt) F(F5, T, Fritt) F(F6, T, Fritt) \
    F(F7, T, Fritt) F(F8, T, Fritt) F(F9, T, Fritt) F(F10, T, Fritt)

#define LUNAVIK_FALT_TSAMNE(F) \
    F(TsId, T, TsId) F(AmKod, T, Id)

#define LUNAVIK_FALT_TSLEV(F) \
    F(TsId, T, TsId) F(LvId, T, Id)

#define LUNAVIK_FALT_TSANM(F) \
    F(TsId, T, TsId) F(RadNr, H, 0) F(RadText, T, Rad)

// Destination: a person id or "*2".
#define LUNAVIK_FALT_RETUR(F) \
    F(TsId, T, TsId) F(ExNr, H, 0) F(Mottagare, T, Id)

#define LUNAVIK_FALT_PSTSCIRK(F) \
    F(PsId, T, Id) F(TsId, T, TsId) F(ListNr, T, 3) F(Markering, T, 2) \
    F(Position, T, 2) /* text: "05" and "5" place a reader differently */

#define LUNAVIK_FALT_PSTSDIR(F) \
    F(PsId, T, Id) F(TsId, T, TsId) F(Typ, T, 4) F(Antal, T, 4)

#define LUNAVIK_FALT_ANKOM(F) \
    F(TsId, T, TsId) F(RadNr, H, 0) F(Ar, T, 4) F(Volym, T, 5) F(Nummer, T, 9) F(AnkDatum, T, Datum) \
    F(VolPerAr, T, 3) F(NrPerVol, T, 3) F(ExForvantade, T, 3) F(ExAnkomna, T, 3) F(ExRetur, T, 3) \
    F(Status, T, 6) F(BevDatum, T, Datum) F(BevText, T, 55) F(TocId, T, TidId)

// Person id is fifteen "0" for a borrower outside the person register.
#define LUNAVIK_FALT_TSLAN(F) \
    F(TsId, T, TsId) F(PsId, T, Id) F(Hanvisning, T, Hanvisning) F(LanTid, T, TidId) \
    F(ForfDatum, T, Datum) F(KravDatum, T, Datum) F(AntalKrav, T, 3) F(VanteDatum, T, Datum) \
    F(Anmarkning, T, 60) F(Aterlamnad, T, 1) F(LantagarNamn, T, 55)

#define LUNAVIK_FALT_PRELREKL(F) \
    F(LopNr, H, 0) F(LvId, T, Id) F(TsId, T, TsId) F(Hanvisning, T, Hanvisning) \
    F(ForraKrav, T, Datum) F(Exemplar, T, 7) F(MallNr, T, 2)

#define LUNAVIK_FALT_REKL(F) \
    F(TsId, T, TsId) F(Hanvisning, T, Hanvisning) F(LvId, T, Id) F(Status, T, 1) \
    F(ReklDatum, T, Datum) F(SandDatum, T, Datum)

#define LUNAVIK_FALT_REKLDATA(F) \
    F(TsId, T, TsId) F(Hanvisning, T, Hanvisning) F(RadNr, H, 0) F(RadText, T, 120)

// The password holds a salted hash, not the typed text.
#define LUNAVIK_FALT_PUSER(F) \
    F(Anvandare, T, 30) F(Losen, T, 200) F(Ratt0, T, 1) F(Ratt1, T, 1) F(Ratt2, T, 1) F(Ratt3, T, 1) \
    F(Ratt4, T, 1) F(Ratt5, T, 1) F(Ratt6, T, 1) F(Ledig1, T, 10) F(Ledig2, T, 10) F(Ledig3, T, 10)

#define LUNAVIK_FALT_TEXTER(F) \
    F(TextNr, H, 0) F(TextNamn, T, 255)

#define LUNAVIK_FALT_ANSVAR(F) \
    F(TsId, T, TsId) F(SekvNr, H, 0) F(PsId, T, Id)

// Owner "TS", "PS" or "LV"; kind "M" e-mail or "U" web address.
#define LUNAVIK_FALT_URL(F) \
    F(Agare, T, 2) F(Id, T, Id) F(Typ, T, 1) F(Nr, H, 0) F(Adress, T, 250)

#define LUNAVIK_FALT_BIBLINFO(F) \
    F(Id, T, Id) F(Arende, T, Namn) F(PublFrom, T, Datum) F(PublTom, T, Datum)

#define LUNAVIK_FALT_BIBLDATA(F) \
    F(Id, T, Id) F(RadNr, H, 0) F(RadText, T, Rad)

// Kind "H" issue arrived, "IH" table of contents registered.
#define LUNAVIK_FALT_DAGANKOM(F) \
    F(Datum, T, Datum) F(TsId, T, TsId) F(Typ, T, 2)

// Found by journal and publish-from date.
#define LUNAVIK_FALT_TOCINFO(F) \
    F(Id, T, TidId) F(Hanvisning, T, 50) F(PublFrom, T, Datum) F(PublTom, T, Datum) F(TsId, T, TsId) \
    F(Typ, T, 2) F(Nummer, T, 10)

#define LUNAVIK_FALT_TOCDATA(F) \
    F(Id, T, TidId) F(RadNr, H, 0) F(RadText, T, Rad)

// Version "P" production or "T" test; language is one character.
#define LUNAVIK_FALT_HTML(F) \
    F(Namn, T, 15) F(Version, T, 1) F(Sprak, T, 1) F(Beskrivning, T, Namn) F(HtmlText, M, 0)

#define LUNAVIK_FALT_BESTALL(F) \
    F(Id, T, TidId) F(Titel, T, Namn) F(LevText, T, 30) F(Bestallare, T, 48) F(Kontakt, T, 36) \
    F(Telefon, T, 20) F(Epost, T, 150) F(LvId, T, Id) F(Issn, T, 10) F(Falt10, T, 25) \
    F(Falt11, T, 20) F(Falt12, T, 20) F(TsId, T, TsId) F(DatumFrom, T, Datum) F(DatumTom, T, Datum) \
    F(Ledig16, T, 10) F(Ledig17, T, 10) F(EpostNr, T, 2) F(Anmarkning, M, 0)

// Type "T" journal list or "P" renewal inquiry.
#define LUNAVIK_FALT_PSLISTA(F) \
    F(PsId, T, Id) F(Typ, T, 1) F(Datum, T, Datum) F(Skickad, T, TidId) F(ListText, M, 0)

#define LUNAVIK_FALT_EPOST(F) \
    F(Id, T, Id) F(Amne, T, Namn) F(SandDatum, T, Datum) F(SandLista, M, 0) F(MeddText, M, 0) \
    F(Bilagor, M, 0)

// The condition number is the fixed code "0001" that the web module keys on.
#define LUNAVIK_FALT_WVILLKOR(F) \
    F(ListKod, T, 4) F(VillkorNr, T, 4) F(FaltPos, T, 3) F(Operator, T, 1) F(Varde, T, 50) \
    F(Jamforelse, T, 1) F(AntalDagar, T, 2)

// Written by the intranet web module; field 2 begins with the order time.
#define LUNAVIK_FALT_TSBEST(F) \
    F(PsId, T, Id) F(Tid, T, 30) F(Falt3, T, Namn) F(Falt4, M, 0) F(Falt5, M, 0)

#define LUNAVIK_FALT_LOSEN(F) \
    F(PsId, T, Id) F(Losen, T, 50)

// Written by the intranet web module: a date and eleven visit counters.
#define LUNAVIK_FALT_WEBSTAT(F) \
    F(Datum, T, 20) F(Raknare1, T, 10) F(Raknare2, T, 10) F(Raknare3, T, 10) F(Raknare4, T, 10) \
    F(Raknare5, T, 10) F(Raknare6, T, 10) F(Raknare7, T, 10) F(Raknare8, T, 10) F(Raknare9, T, 10) \
    F(Raknare10, T, 10) F(Raknare11, T, 10)

#define LUNAVIK_TABELLER(X) \
    X(1, tbTsReg, fTsReg, "TSREG.DB", LUNAVIK_FALT_TSREG, 1, "ixTitel", (2, 1), true) \
    X(2, tbPsReg, fPsReg, "PSREG.DB", LUNAVIK_FALT_PSREG, 1, "ixPsNamn", (2, 1), true) \
    X(3, tbLvReg, fLvReg, "LVREG.DB", LUNAVIK_FALT_LVREG, 1, "ixLevNamn", (2, 1), true) \
    X(4, tbGaReg, fGaReg, "GAREG.DB", LUNAVIK_FALT_GAREG, 2, "ixGaTitel", (3, 1, 2), true) \
    X(5, tbAmReg, fAmReg, "AMREG.DB", LUNAVIK_FALT_AMREG, 1, "ixAmNamn", (2, 1), true) \
    X(6, tbTsAmne, fTsAmne, "TSAMNE.DB", LUNAVIK_FALT_TSAMNE, 2, "ixAmneKod", (2, 1), false) \
    X(7, tbTsLev, fTsLev, "TSLEV.DB", LUNAVIK_FALT_TSLEV, 2, "ixLvTs", (2, 1), false) \
    X(8, tbTsAnm, fTsAnm, "TSANM.DB", LUNAVIK_FALT_TSANM, 2, "", (), false) \
    X(9, tbRetur, fRetur, "TSRETUR.DB", LUNAVIK_FALT_RETUR, 2, "ixPerson", (3, 1, 2), false) \
    X(10, tbPsTsCirk, fPsTsCirk, "PSTSCIRK.DB", LUNAVIK_FALT_PSTSCIRK, 2, "ixTsPs", (2, 1), false) \
    X(11, tbPsTsDir, fPsTsDir, "PSTSDIR.DB", LUNAVIK_FALT_PSTSDIR, 3, "ixTsPs", (2, 1, 3), false) \
    X(12, tbAnKom, fAnKom, "TSANKOM.DB", LUNAVIK_FALT_ANKOM, 2, "", (), false) \
    X(13, tbTsLan, fTsLan, "TSLAN.DB", LUNAVIK_FALT_TSLAN, 4, "ixPsTs", (2, 1, 3, 4), false) \
    X(14, tbPrelRekl, fPrelRekl, "PRELREKL.DB", LUNAVIK_FALT_PRELREKL, 1, "", (), false) \
    X(15, tbRekl, fRekl, "REKL.DB", LUNAVIK_FALT_REKL, 2, "ixLvRekl", (3, 1, 2), false) \
    X(16, tbReklData, fReklData, "REKLDATA.DB", LUNAVIK_FALT_REKLDATA, 3, "", (), false) \
    X(17, PUser, fPUser, "PUSER.DB", LUNAVIK_FALT_PUSER, 1, "", (), false) \
    X(18, tbTexter, fTexter, "TEXTER.DB", LUNAVIK_FALT_TEXTER, 1, "ixTextNamn", (2, 1), true) \
    X(19, tbAnsvar, fAnsvar, "TSANSVAR.DB", LUNAVIK_FALT_ANSVAR, 2, "", (), false) \
    X(20, tbURL, fURL, "url.db", LUNAVIK_FALT_URL, 4, "", (), false) \
    X(21, tbBiblInfo, fBiblInfo, "biblinfo.db", LUNAVIK_FALT_BIBLINFO, 1, "ixArende", (2, 1), true) \
    X(22, tbBiblData, fBiblData, "BiblData.db", LUNAVIK_FALT_BIBLDATA, 2, "", (), false) \
    X(23, tbDagAnkom, fDagAnkom, "dagankom.db", LUNAVIK_FALT_DAGANKOM, 3, "", (), false) \
    X(24, tbTocInfo, fTocInfo, "tocinfo.db", LUNAVIK_FALT_TOCINFO, 1, "ixTsNr", (5, 3, 1), false) \
    X(25, tbTocData, fTocData, "Tocdata.db", LUNAVIK_FALT_TOCDATA, 2, "", (), false) \
    X(26, tbHTML, fHTML, "LunHTML.DB", LUNAVIK_FALT_HTML, 3, "", (), false) \
    X(27, tbBestall, fBestall, "bestall.db", LUNAVIK_FALT_BESTALL, 1, "ixTitel", (2, 1), true) \
    X(28, tbPsLista, fPsLista, "pslista.db", LUNAVIK_FALT_PSLISTA, 2, "ixTypIdNr", (2, 1), false) \
    X(29, tbEpost, fEpost, "epost.db", LUNAVIK_FALT_EPOST, 1, "ixAmne", (2, 1), true) \
    X(30, tbWVillkor, fWVillkor, "WVillkor.db", LUNAVIK_FALT_WVILLKOR, 2, "", (), false) \
    X(31, tbTsBest, fTsBest, "TSBEST.db", LUNAVIK_FALT_TSBEST, 2, "", (), false) \
    X(32, tbLosen, fLosen, "losen.db", LUNAVIK_FALT_LOSEN, 1, "", (), false) \
    X(33, tbWebStat, fWebStat, "Webstat.DB", LUNAVIK_FALT_WEBSTAT, 1, "", (), false)

// A parenthesised list of field numbers as braces.
#define LUNAVIK_LISTA(...) {__VA_ARGS__}
