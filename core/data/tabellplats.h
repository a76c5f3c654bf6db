#pragma once
// Where the shared tables and their lock files live, and which workstation
// writes to them. The data layer asks at each use, through the source the
// settings hand it when they are linked in (core/settings/installningar.cpp),
// so a directory or workstation number changed in the settings holds at once.

#include <QString>
#include <functional>

struct TTabellplats {
    std::function<QString()> katalog;      // the directory of the global files, ending in the separator
    std::function<int()> arbStation;       // 0 = no workstation number
    std::function<bool()> fleraAnvandare;  // workstation number and workstation count both above 0
};
void SattTabellplats(TTabellplats plats);

// What the source answers; with none set: no directory, no workstation, one user.
QString Tabellkatalog();
int EgenArbStation();
bool FleraAnvandare();
