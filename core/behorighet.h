#pragma once
// Rights of the running program.

// Rights are checked when login is required; fixed at start-up for the whole
// run, so a form that re-reads the global settings cannot switch it off.
extern bool Rattighetskontroll;

// True when rights are not checked or the right is in `Behorighet`; otherwise
// false, after numbered text 628 when `visaMeddelande` is set.
bool HarBehorighet(int ratt, bool visaMeddelande = true);
