/*
 * Holds three field-slot maps, all zeros at start, and reads a record's field through one.
 */
#include "core/deffiler.h"

TKoppling KopplingTs{};
TKoppling KopplingPs{};
TKoppling KopplingLv{};

QString SlotVarde(const TPost &post, const TKoppling &karta, int slot)
{
    if (slot < 1 || slot > 25) return {};
    const int falt = karta[slot];
    return falt >= 1 && falt <= 26 ? post[falt] : QString();
}
