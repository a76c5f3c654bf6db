#pragma once
// Start-up globals shared by every form and routine of the run.

#include <QColor>
#include <set>

extern double Skalfaktor;        // 1.23 on screens above 96 dpi, else 1.0
extern double Skalfaktor2;       // 1.25 on screens above 96 dpi, else 1.0
extern int BasTop;               // child-window origin, vertical
extern int BasLeft;              // child-window origin, horizontal
extern int AntalArbStationer;    // workstations sharing the data (0 = single-user)
extern bool TerminalKlient;      // the database's INI file names a terminal-server client
extern int TerminalAnvandare;    // terminal user 1..25, 0 when not a terminal-server client
extern std::set<int> Behorighet; // rights of the running program, 0..7

// Light lavender background of every form.
inline const QColor FormFarg(226, 234, 254);
