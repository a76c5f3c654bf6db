#pragma once
// A fresh single-user installation: directories, INI files, settings
// records, factory texts and every table, empty.

#include <QString>

// Directory names under the installation root, for directories 1..5.
QString InstallationsKatalog(const QString &rot, int nr);

// False with a reason when an installation is already there or a file cannot be made.
bool SkapaInstallation(const QString &rot, QString *fel);

// Reads the directories, the settings records and the program record of the
// installation the INI files name, binds the tables and opens the texts, as
// start-up does without its dialogs: for tools, tests and benchmarks.
void LaddaInstallation();

// The factory texts shipped with the program: number -> text.
QList<QPair<int, QString>> FabriksTexter();
