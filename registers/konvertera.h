#pragma once
// Start-up conversion: settings and definition files of older layouts, the
// text patch files, and the tables whose structure has changed. Every step
// tests whether it is needed and does nothing otherwise, so all of them run
// on every start. A step that fails shows why and leaves its file or table
// as it was; the original of everything converted is kept as a ".old" file.

#include <QList>
#include <QString>
#include <QStringList>

// Each routine returns false after an error message when its step failed;
// true when the step was done or not needed. A file smaller than its current
// layout is converted only when it has exactly an older layout's size; any
// other size is refused and the file left as it is.

// From the main window's creation, before the settings are read.
bool KonverteraFiler();    // every converter below, in start-up order
bool KonverteraComlok2();  // "comlok.dat" of 268..987 bytes: the 268-byte layout
bool LasTextdiff();        // "textdiff.dat": replaces existing texts only

// After login.
bool UppgraderaPsTsDir();   // tbPsTsDir of three fields
bool UppgraderaLunHtml();   // tbHTML of three fields
// The factory texts that a text table made by an earlier version lacks are
// added; a text that is there keeps its wording.
bool LaggTillNyaFabrikstexter();
bool UppgraderaVidStart();  // SkapaGridpos, "textdiff8.dat", new factory texts, tbURL's address field
bool SkapaGridpos();        // "gridpos.dat" when missing

// The converters that KonverteraFiler runs, in its order.
bool KonverteraGloprg();
bool KonverteraComlok();  // "comlok.dat" under 268 bytes: the 240-byte layout
bool KonverteraRegkoppl();
bool KonverteraRegister();
bool KonverteraSmall();
bool KonverteraUtskform();
bool KonverteraComglo();

// Table dump lines: the fields joined by chr(1); a line that would reach 253
// characters is closed with chr(2) and the next line starts with the field.
QStringList SkapaDumpRader(const QStringList &falt);
// The records of dump lines, continued lines joined.
QList<QStringList> DelaDumpRader(const QStringList &rader);
