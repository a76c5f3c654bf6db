/*
 * Holds the rights-check switch and answers rights queries against the Behorighet set, optionally
 * warning when refused.
 */
#include "core/behorighet.h"

#include "core/funkts_u.h"
#include "core/globaler.h"

// Off until set; while off, HarBehorighet grants every right.
bool Rattighetskontroll = false;

bool HarBehorighet(int ratt, bool visaMeddelande)
{
    if (!Rattighetskontroll || Behorighet.count(ratt)) return true;
    if (visaMeddelande) Meddelande(HamtaText(628), 2, MB_OK);
    return false;
}
