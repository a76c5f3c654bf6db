#pragma once
// Letter and list templates: one small text file per template in the
// global-files directory, line 1 the description and then the body lines,
// read and written whole through LasSkrivBrevmall.

#include <QString>
#include <QStringList>

// The template kinds, by the word that starts their file names.
enum MallSort : int { msKrav = 0, msCirk = 1, msRekl = 2 };

constexpr int MallRadBredd = 70;   // a body line as the editors and printouts see it
constexpr int MallLagradBredd = 80; // at most this much of a stored line counts
constexpr int TomMallRader = 15;   // a missing template reads as this many blank lines

// "krav1.frm", "cirk3.frm", "rekl10.frm"; empty for an unknown kind.
QString BrevmallNamn(int sort, int nr);
// The template's path in the global-files directory. A file there whose name
// differs only in letter case (copied from an older installation) is the one
// meant, and its own spelling is returned.
QString BrevmallFil(int sort, int nr);

// Mode lsLas reads into `beskrivning` (cut to `kapacitet`) and `rader` (each
// exactly MallRadBredd characters), a missing file as TomMallRader blank
// lines and no description. Any other mode writes: the description and the
// body up to its last non-blank line (at least one line), right-trimmed and
// cut to MallLagradBredd. A write goes to a file beside the template that
// replaces it only when whole, so a failed save leaves the old template.
// False, after a message naming the file, when the file cannot be read or
// written; a failed read leaves `rader` empty.
bool LasSkrivBrevmall(int mode, int sort, int nr, int kapacitet, QString &beskrivning, QStringList &rader);

// Writes `bytes` to a file beside `fil` and renames it over `fil` only when
// all of it is on disk; false, `fil` untouched, otherwise.
bool SkrivHelFil(const QString &fil, const QByteArray &bytes);
