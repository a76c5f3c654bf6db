#pragma once
// Letter and list templates: one small text file per template in the
// global-files directory, line 1 the description and then the body lines,
// read and written whole through LasSkrivBrevmall.

#include "core/toolbox/helfil.h"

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

// What a later save of a file compares it with: whether it was there when
// it was read and a digest of its bytes. `Andrad` tells the caller that a
// save was refused because the file changed since: it is to be read again.
struct TFilavtryck {
    bool Last = false;  // set by a read; a save compares only then
    bool Finns = false;
    QByteArray Summa;
    bool Andrad = false;
};
// The print of `bytes` read from an existing file, or of a missing file.
TFilavtryck Filavtryck(const QByteArray &bytes);
TFilavtryck SaknadFil();

inline const QString MallAndrad =
    QStringLiteral("Annan arbetsstation har ändrat mallen. Inget sparades: den läses in igen.");

// The results of ErsattOandradFil.
enum Filersattning : int { feSparad = 0, feAndrad = 1, feLast = 2, feFel = 3 };
// Every template save: under the file's lock, replaces `fil` with `bytes`
// (SkrivHelFil), but only when the file is still as `laddad` was read, and
// then makes `laddad` the print of what was written. A file that another
// workstation changed, made or removed since is left as it is: MallAndrad
// is shown, `laddad.Andrad` set, feAndrad. feLast when the lock could not
// be taken (already said), feFel when the write failed (not yet said). An
// unread `laddad` is not compared.
int ErsattOandradFil(const QString &fil, const QByteArray &bytes, TFilavtryck &laddad);

// Mode lsLas reads into `beskrivning` (cut to `kapacitet`) and `rader` (each
// exactly MallRadBredd characters), a missing file as TomMallRader blank
// lines and no description. Any other mode writes: the description and the
// body up to its last non-blank line (at least one line), right-trimmed and
// cut to MallLagradBredd. A write goes to a file beside the template that
// replaces it only when whole, so a failed save leaves the old template.
// False, after a message naming the file, when the file cannot be read or
// written; a failed read leaves `rader` empty. With `avtryck` a read fills
// it and a write goes through ErsattOandradFil.
bool LasSkrivBrevmall(int mode, int sort, int nr, int kapacitet, QString &beskrivning, QStringList &rader,
                      TFilavtryck *avtryck = nullptr);

// A template read by LasSkrivBrevmall that holds text to print: false, after
// a message naming the template, when none of its body lines holds any (a
// missing file reads so; a circulation template's "&" lines are no text).
// A run that prints letters or lists from it ends there and records nothing.
bool KollaBrevmall(int sort, int nr, const QStringList &rader);
