#pragma once
// The definition files of the five registers: field names ("register.dat"),
// field-slot maps ("regkoppl.dat"), screen templates ("small.dat") and the
// search lists' column widths ("gridpos.dat").

#include "core/dbanrop.h"

#include <QString>
#include <array>

// Slot s (1..25) holds the field number that plays role s; 0 = not mapped.
using TKoppling = std::array<int, 26>;

extern TKoppling KopplingTs;  // map 1, journals
extern TKoppling KopplingPs;  // map 2, persons
extern TKoppling KopplingLv;  // map 3, suppliers

// The text of the field that a slot maps to in a record; empty when the slot is not mapped.
QString SlotVarde(const TPost &post, const TKoppling &karta, int slot);
