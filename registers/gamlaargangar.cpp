/*
 * Validates the key fields of an old-volume record, journal id and year; every other field passes
 * unchecked.
 */
#include "registers/gamlaargangar.h"

#include "core/data/tabellnamn.h"
#include "core/toolbox/strangrutiner.h"

bool OgiltigtArgangsfalt(int k, const QString &tsId, const QString &ar)
{
    if (k != fGaReg::TsId && k != fGaReg::Ar) return false;
    if (k == fGaReg::Ar && FelaktigtVarde(vtHeltal, ar, ForstaArgang, SistaArgang)) return true;
    return FelaktigtVarde(vtHeltal, tsId, 1, 9999);
}
