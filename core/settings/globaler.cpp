/*
 * Definitions of the start-up globals, with unscaled, single-user defaults.
 */
#include "core/settings/globaler.h"

double Skalfaktor = 1.0;
double Skalfaktor2 = 1.0;
int BasTop = 0;
int BasLeft = 0;
int AntalArbStationer = 0;
bool TerminalKlient = false;
int TerminalAnvandare = 0;
std::set<int> Behorighet;
