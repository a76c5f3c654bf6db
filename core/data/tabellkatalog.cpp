#include "core/data/tabellkatalog.h"

#include "core/data/tabellista.h"

#include <iterator>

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

#define LUNAVIK_FALTDEF(namn, typ, storlek) {#namn, typ, storlek},
#define LUNAVIK_TABELLDEF(nr, komp, ns, fil, falt, nyckel, sek, sekfalt, namnordning) \
    {nr, #komp, fil, {falt(LUNAVIK_FALTDEF)}, nyckel, sek, std::vector<int> LUNAVIK_LISTA sekfalt, namnordning},
#define LUNAVIK_NUMMER(nr, ...) nr,

// A table's number is its place in the list, which HamtaTabellDef relies on.
constexpr bool NumreradIOrdning()
{
    constexpr int nummer[] = {LUNAVIK_TABELLER(LUNAVIK_NUMMER)};
    for (int i = 0; i < int(std::size(nummer)); ++i)
        if (nummer[i] != i + 1) return false;
    return std::size(nummer) == AntalTabeller;
}
static_assert(NumreradIOrdning());

const std::vector<TabellDef> &Katalog()
{
    static const std::vector<TabellDef> katalog = {LUNAVIK_TABELLER(LUNAVIK_TABELLDEF)};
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
