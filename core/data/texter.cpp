#include "core/data/texter.h"

#include "core/data/tabellmotor.h"
#include "core/data/tabellnamn.h"
#include "core/data/tabellplats.h"
#include "core/toolbox/funkts_u.h"

#include <memory>

namespace {

std::unique_ptr<Tabell> &Textertabell()
{
    static std::unique_ptr<Tabell> t;
    return t;
}

QString LasText(int nummer)
{
    auto &t = Textertabell();
    if (!t || !t->oppen()) return {};
    try {
        if (!t->sokNyckel({QString::number(nummer)})) return {};
    } catch (const TabellFel &) {
        return {};
    }
    return t->falt(fTexter::TextNamn);
}

}  // namespace

void OppnaTexter()
{
    auto &t = Textertabell();
    if (!t) t = std::make_unique<Tabell>(*HamtaTabellDef(tbTexter));
    t->sattKatalog(Tabellkatalog());
    SattTextKalla(LasText);
    t->oppna();
}

void StangTexter()
{
    if (Textertabell()) Textertabell()->stang();
}
