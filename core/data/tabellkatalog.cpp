#include "core/data/tabellkatalog.h"

namespace {

constexpr FaltTyp T = FaltTyp::Text;
constexpr FaltTyp H = FaltTyp::Heltal;
constexpr FaltTyp M = FaltTyp::Memo;

// Common widths. Journal ids are 1..9999 but travel in 10-character columns;
// person, supplier and subject ids are kept to 15 characters by every form.
constexpr int TsId = 10;
constexpr int Id = 15;
constexpr int Namn = 100;
constexpr int Datum = 8;
constexpr int Hanvisning = 15;  // volume ":" issue
constexpr int TidId = 14;       // YYYYMMDDHHMMSS
constexpr int Fritt = 120;      // user-defined register field: the register checks 120 characters
constexpr int Rad = 255;        // one memo line stored as a row

// Key fields first; the primary key is the first nyckelFalt fields.
const std::vector<TabellDef> &Katalog()
{
    static const std::vector<TabellDef> katalog = {
        {1, "tbTsReg", "TSREG.DB",
         {{"TsId", T, TsId}, {"Titel", T, Namn},
          {"F3", T, Fritt}, {"F4", T, Fritt}, {"F5", T, Fritt}, {"F6", T, Fritt},
          {"F7", T, Fritt}, {"F8", T, Fritt}, {"F9", T, Fritt}, {"F10", T, Fritt},
          {"F11", T, Fritt}, {"F12", T, Fritt}, {"F13", T, Fritt}, {"F14", T, Fritt},
          {"F15", T, Fritt}, {"F16", T, Fritt}, {"F17", T, Fritt}, {"F18", T, Fritt},
          {"F19", T, Fritt}, {"F20", T, Fritt}, {"F21", T, Fritt}, {"F22", T, Fritt},
          {"F23", T, Fritt}, {"F24", T, Fritt}, {"F25", T, Fritt}},
         1, "ixTitel", {2, 1}, true},

        {2, "tbPsReg", "PSREG.DB",
         {{"PsId", T, Id}, {"Namn", T, Namn},
          {"F3", T, Fritt}, {"F4", T, Fritt}, {"F5", T, Fritt}, {"F6", T, Fritt},
          {"F7", T, Fritt}, {"F8", T, Fritt}, {"F9", T, Fritt}, {"F10", T, Fritt},
          {"F11", T, Fritt}, {"F12", T, Fritt}, {"F13", T, Fritt}, {"F14", T, Fritt},
          {"F15", T, Fritt}, {"F16", T, Fritt}, {"F17", T, Fritt}, {"F18", T, Fritt},
          {"F19", T, Fritt}, {"F20", T, Fritt}},
         1, "ixPsNamn", {2, 1}, true},

        {3, "tbLvReg", "LVREG.DB",
         {{"LvId", T, Id}, {"Namn", T, Namn},
          {"F3", T, Fritt}, {"F4", T, Fritt}, {"F5", T, Fritt}, {"F6", T, Fritt},
          {"F7", T, Fritt}, {"F8", T, Fritt}, {"F9", T, Fritt}, {"F10", T, Fritt},
          {"F11", T, Fritt}, {"F12", T, Fritt}, {"F13", T, Fritt}, {"F14", T, Fritt},
          {"F15", T, Fritt}, {"F16", T, Fritt}, {"F17", T, Fritt}, {"F18", T, Fritt},
          {"F19", T, Fritt}, {"F20", T, Fritt}},
         1, "ixLevNamn", {2, 1}, true},

        // Field 2 is the year; the name order of old volumes is on field 3.
        {4, "tbGaReg", "GAREG.DB",
         {{"TsId", T, TsId}, {"Ar", T, 4},
          {"F3", T, Fritt}, {"F4", T, Fritt}, {"F5", T, Fritt}, {"F6", T, Fritt},
          {"F7", T, Fritt}, {"F8", T, Fritt}, {"F9", T, Fritt}, {"F10", T, Fritt},
          {"F11", T, Fritt}, {"F12", T, Fritt}, {"F13", T, Fritt}, {"F14", T, Fritt},
          {"F15", T, Fritt}, {"F16", T, Fritt}, {"F17", T, Fritt}, {"F18", T, Fritt},
          {"F19", T, Fritt}, {"F20", T, Fritt}, {"F21", T, Fritt}, {"F22", T, Fritt},
          {"F23", T, Fritt}, {"F24", T, Fritt}, {"F25", T, Fritt}},
         2, "ixGaTitel", {3, 1, 2}, true},

        {5, "tbAmReg", "AMREG.DB",
         {{"AmKod", T, Id}, {"Namn", T, Namn},
          {"F3", T, Fritt}, {"F4", T, Fritt}, {"F5", T, Fritt}, {"F6", T, Fritt},
          {"F7", T, Fritt}, {"F8", T, Fritt}, {"F9", T, Fritt}, {"F10", T, Fritt}},
         1, "ixAmNamn", {2, 1}, true},

        {6, "tbTsAmne", "TSAMNE.DB",
         {{"TsId", T, TsId},
          {"AmKod", T, Id}},
         2, "ixAmneKod", {2, 1}, false},

        {7, "tbTsLev", "TSLEV.DB",
         {{"TsId", T, TsId},
          {"LvId", T, Id}},
         2, "ixLvTs", {2, 1}, false},

        {8, "tbTsAnm", "TSANM.DB",
         {{"TsId", T, TsId},
          {"RadNr", H, 0},
          {"RadText", T, Rad}},
         2, "", {}, false},

        // Destination: a person id or "*2".
        {9, "tbRetur", "TSRETUR.DB",
         {{"TsId", T, TsId},
          {"ExNr", H, 0},
          {"Mottagare", T, Id}},
         2, "ixPerson", {3, 1, 2}, false},

        {10, "tbPsTsCirk", "PSTSCIRK.DB",
         {{"PsId", T, Id},
          {"TsId", T, TsId},
          {"ListNr", T, 3},
          {"Markering", T, 2},
          {"Position", T, 2}},  // text: "05" and "5" place a reader differently
         2, "ixTsPs", {2, 1}, false},

        {11, "tbPsTsDir", "PSTSDIR.DB",
         {{"PsId", T, Id},
          {"TsId", T, TsId},
          {"Typ", T, 4},
          {"Antal", T, 4}},
         3, "ixTsPs", {2, 1, 3}, false},

        {12, "tbAnKom", "TSANKOM.DB",
         {{"TsId", T, TsId},
          {"RadNr", H, 0},
          {"Ar", T, 4},
          {"Volym", T, 5},
          {"Nummer", T, 9},
          {"AnkDatum", T, Datum},
          {"VolPerAr", T, 3},
          {"NrPerVol", T, 3},
          {"ExForvantade", T, 3},
          {"ExAnkomna", T, 3},
          {"ExRetur", T, 3},
          {"Status", T, 6},
          {"BevDatum", T, Datum},
          {"BevText", T, 55},
          {"TocId", T, TidId}},
         2, "", {}, false},

        // Person id is fifteen "0" for a borrower outside the person register.
        {13, "tbTsLan", "TSLAN.DB",
         {{"TsId", T, TsId},
          {"PsId", T, Id},
          {"Hanvisning", T, Hanvisning},
          {"LanTid", T, TidId},
          {"ForfDatum", T, Datum},
          {"KravDatum", T, Datum},
          {"AntalKrav", T, 3},
          {"VanteDatum", T, Datum},
          {"Anmarkning", T, 60},
          {"Aterlamnad", T, 1},
          {"LantagarNamn", T, 55}},
         4, "ixPsTs", {2, 1, 3, 4}, false},

        {14, "tbPrelRekl", "PRELREKL.DB",
         {{"LopNr", H, 0},
          {"LvId", T, Id},
          {"TsId", T, TsId},
          {"Hanvisning", T, Hanvisning},
          {"ForraKrav", T, Datum},
          {"Exemplar", T, 7},
          {"MallNr", T, 2}},
         1, "", {}, false},

        {15, "tbRekl", "REKL.DB",
         {{"TsId", T, TsId},
          {"Hanvisning", T, Hanvisning},
          {"LvId", T, Id},
          {"Status", T, 1},
          {"ReklDatum", T, Datum},
          {"SandDatum", T, Datum}},
         2, "ixLvRekl", {3, 1, 2}, false},

        {16, "tbReklData", "REKLDATA.DB",
         {{"TsId", T, TsId},
          {"Hanvisning", T, Hanvisning},
          {"RadNr", H, 0},
          {"RadText", T, 120}},
         3, "", {}, false},

        // The password holds a salted hash, not the typed text.
        {17, "PUser", "PUSER.DB",
         {{"Anvandare", T, 30},
          {"Losen", T, 200},
          {"Ratt0", T, 1}, {"Ratt1", T, 1}, {"Ratt2", T, 1}, {"Ratt3", T, 1},
          {"Ratt4", T, 1}, {"Ratt5", T, 1}, {"Ratt6", T, 1},
          {"Ledig1", T, 10}, {"Ledig2", T, 10}, {"Ledig3", T, 10}},
         1, "", {}, false},

        {18, "tbTexter", "TEXTER.DB",
         {{"TextNr", H, 0},
          {"TextNamn", T, 255}},
         1, "ixTextNamn", {2, 1}, true},

        {19, "tbAnsvar", "TSANSVAR.DB",
         {{"TsId", T, TsId},
          {"SekvNr", H, 0},
          {"PsId", T, Id}},
         2, "", {}, false},

        // Owner "TS", "PS" or "LV"; kind "M" e-mail or "U" web address.
        {20, "tbURL", "url.db",
         {{"Agare", T, 2},
          {"Id", T, Id},
          {"Typ", T, 1},
          {"Nr", H, 0},
          {"Adress", T, 250}},
         4, "", {}, false},

        {21, "tbBiblInfo", "biblinfo.db",
         {{"Id", T, Id},
          {"Arende", T, Namn},
          {"PublFrom", T, Datum},
          {"PublTom", T, Datum}},
         1, "ixArende", {2, 1}, true},

        {22, "tbBiblData", "BiblData.db",
         {{"Id", T, Id},
          {"RadNr", H, 0},
          {"RadText", T, Rad}},
         2, "", {}, false},

        // Kind "H" issue arrived, "IH" table of contents registered.
        {23, "tbDagAnkom", "dagankom.db",
         {{"Datum", T, Datum},
          {"TsId", T, TsId},
          {"Typ", T, 2}},
         3, "", {}, false},

        // Found by journal and publish-from date.
        {24, "tbTocInfo", "tocinfo.db",
         {{"Id", T, TidId},
          {"Hanvisning", T, 50},
          {"PublFrom", T, Datum},
          {"PublTom", T, Datum},
          {"TsId", T, TsId},
          {"Typ", T, 2},
          {"Nummer", T, 10}},
         1, "ixTsNr", {5, 3, 1}, false},

        {25, "tbTocData", "Tocdata.db",
         {{"Id", T, TidId},
          {"RadNr", H, 0},
          {"RadText", T, Rad}},
         2, "", {}, false},

        // Version "P" production or "T" test; language is one character.
        {26, "tbHTML", "LunHTML.DB",
         {{"Namn", T, 15},
          {"Version", T, 1},
          {"Sprak", T, 1},
          {"Beskrivning", T, Namn},
          {"HtmlText", M, 0}},
         3, "", {}, false},

        {27, "tbBestall", "bestall.db",
         {{"Id", T, TidId},
          {"Titel", T, Namn},
          {"LevText", T, 30},
          {"Bestallare", T, 48},
          {"Kontakt", T, 36},
          {"Telefon", T, 20},
          {"Epost", T, 150},
          {"LvId", T, Id},
          {"Issn", T, 10},
          {"Falt10", T, 25},
          {"Falt11", T, 20},
          {"Falt12", T, 20},
          {"TsId", T, TsId},
          {"DatumFrom", T, Datum},
          {"DatumTom", T, Datum},
          {"Ledig16", T, 10},
          {"Ledig17", T, 10},
          {"EpostNr", T, 2},
          {"Anmarkning", M, 0}},
         1, "ixTitel", {2, 1}, true},

        // Type "T" journal list or "P" renewal inquiry.
        {28, "tbPsLista", "pslista.db",
         {{"PsId", T, Id},
          {"Typ", T, 1},
          {"Datum", T, Datum},
          {"Skickad", T, TidId},
          {"ListText", M, 0}},
         2, "ixTypIdNr", {2, 1}, false},

        {29, "tbEpost", "epost.db",
         {{"Id", T, Id},
          {"Amne", T, Namn},
          {"SandDatum", T, Datum},
          {"SandLista", M, 0},
          {"MeddText", M, 0},
          {"Bilagor", M, 0}},
         1, "ixAmne", {2, 1}, true},

        // The condition number is the fixed code "0001" that the web module keys on.
        {30, "tbWVillkor", "WVillkor.db",
         {{"ListKod", T, 4},
          {"VillkorNr", T, 4},
          {"FaltPos", T, 3},
          {"Operator", T, 1},
          {"Varde", T, 50},
          {"Jamforelse", T, 1},
          {"AntalDagar", T, 2}},
         2, "", {}, false},

        // Written by the intranet web module; field 2 begins with the order time.
        {31, "tbTsBest", "TSBEST.db",
         {{"PsId", T, Id},
          {"Tid", T, 30},
          {"Falt3", T, Namn},
          {"Falt4", M, 0},
          {"Falt5", M, 0}},
         2, "", {}, false},

        {32, "tbLosen", "losen.db",
         {{"PsId", T, Id},
          {"Losen", T, 50}},
         1, "", {}, false},

        // Written by the intranet web module: a date and eleven visit counters.
        {33, "tbWebStat", "Webstat.DB",
         {{"Datum", T, 20},
          {"Raknare1", T, 10}, {"Raknare2", T, 10}, {"Raknare3", T, 10},
          {"Raknare4", T, 10}, {"Raknare5", T, 10}, {"Raknare6", T, 10},
          {"Raknare7", T, 10}, {"Raknare8", T, 10}, {"Raknare9", T, 10},
          {"Raknare10", T, 10}, {"Raknare11", T, 10}},
         1, "", {}, false},
    };
    return katalog;
}

}  // namespace

const TabellDef *HamtaTabellDef(int tabell)
{
    if (tabell < 1 || tabell > AntalTabeller)
        return nullptr;
    return &Katalog()[tabell - 1];
}

const char *IndexNamn(int tabell, int index)
{
    const TabellDef *def = HamtaTabellDef(tabell);
    if (!def || index != 1)
        return "";
    return def->sekIndex;
}
