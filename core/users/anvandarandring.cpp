#include "core/users/anvandarandring.h"

#include "core/data/tabellnamn.h"
#include "core/toolbox/funkts_u.h"

namespace {

// The row's own fields: a buffer may carry more beyond them.
bool SammaRad(const TPost &a, const TPost &b)
{
    for (int falt = fPUser::Anvandare; falt <= fPUser::Ledig3; ++falt)
        if (a[falt] != b[falt]) return false;
    return true;
}

}  // namespace

int AndraAnvandare(const TPost &laddad, const TPost &ny)
{
    if (SammaRad(ny, laddad)) return asOforandrad;
    const QString namn = laddad[fPUser::Anvandare];
    {
        const TabellSparr sparr(PUser);
        TPost nu;
        if (!SokPost(PUser, ixPrimar, namn, nu)) return asBorta;
        if (SammaRad(nu, laddad)) {
            SkrivOmPost(PUser, ixPrimar, namn, ny);
            return asSparad;
        }
    }
    // Told after the lock is let go: the box waits for the user.
    Meddelande(AnvandareAndrad, mtFel, MB_OK);
    return asAndrad;
}
