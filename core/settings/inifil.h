#pragma once
// INI files in the INI directory, read and written by section and key the
// Windows way: names compared without regard to case, values as written.

#include <QString>

// $LUNAVIK_WINDIR, else $XDG_CONFIG_HOME/lunavik (~/.config/lunavik); ends in '/'.
QString IniKatalog();

QString LasIniVarde(const QString &fil, const QString &sektion, const QString &nyckel,
                    const QString &standard);
// Adds the section or key when missing; keeps every other line as it stands.
bool SkrivIniVarde(const QString &fil, const QString &sektion, const QString &nyckel,
                   const QString &varde);
