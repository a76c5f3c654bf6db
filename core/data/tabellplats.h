#pragma once
// Where the shared tables and their lock files live, and which workstation
// writes to them. The data layer asks at each use and the settings answer
// (core/settings/installningar.cpp), so a directory or workstation number
// changed in the settings holds at once.

#include <QString>

QString Tabellkatalog();  // the directory of the global files, ending in the separator
int EgenArbStation();     // 0 = no workstation number
bool FleraAnvandare();    // workstation number and workstation count both above 0
