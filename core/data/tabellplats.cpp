/*
 * Holds one process-wide table-place source, replaced whole by SattTabellplats and asked again at
 * each query, so nothing is cached here.
 */
#include "core/data/tabellplats.h"

namespace {

TTabellplats &Plats()
{
    static TTabellplats plats;
    return plats;
}

}  // namespace

void SattTabellplats(TTabellplats plats)
{
    Plats() = std::move(plats);
}

QString Tabellkatalog()
{
    return Plats().katalog ? Plats().katalog() : QString();
}

int EgenArbStation()
{
    return Plats().arbStation ? Plats().arbStation() : 0;
}

bool FleraAnvandare()
{
    // An unset function counts as a single user.
    return Plats().fleraAnvandare && Plats().fleraAnvandare();
}
