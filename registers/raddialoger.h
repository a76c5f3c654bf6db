#pragma once
// The rules of the person window's two row dialogs: one circulation row (list
// number, mark, position) and one direct-distribution row (kind, copies),
// exchanged through AktuellRad. Nothing here writes a table; the person
// window stores the rows when the person is saved.

#include <QString>

// The row a dialog edits. An empty journal id after the dialog means that
// the row is to be removed.
struct TAktuellRad {
    QString TsId;       // at most 10 characters
    QString Titel;      // at most 80
    QString ListNr;     // circulation: at most 3
    QString Markering;  // circulation: at most 2
    QString Position;   // circulation: at most 2
    // Circulation: the journal's number of circulating copies, held whole
    // (a journal may circulate up to 512 lists).
    int ListAntal = 0;
    QString Antal;  // direct: copies, at most 2
    QString Typ;    // direct: kind, at most 4
};

extern TAktuellRad AktuellRad;

// The edits of the circulation dialog by Tag, and of the direct dialog.
enum CirkEdit : int { ceListNr = 1, ceMarkering = 2, cePosition = 3 };
enum DirEdit : int { deTyp = 1, deAntal = 2 };

// True when the text of circulation edit `tag` is not valid: list number
// empty or 1..listAntal; mark empty or the code of text 545 in any case;
// position empty or 1..49.
bool FelaktigtCirkFalt(int tag, const QString &text, int listAntal);
// True when the text of direct edit `tag` is not valid: kind "DI", "IH" or
// "DB" in any case; copies 1..99. Neither may be empty.
bool FelaktigtDirFalt(int tag, const QString &text);

// Stores the edits' values in `rad` when every one is valid and returns 0;
// otherwise the Tag of the first invalid edit, and `rad` is untouched.
// Values are kept as the tables keep them: trailing blanks cut, cut to their
// width, the mark and the kind in capitals.
int LagraCirkVarden(TAktuellRad &rad, const QString &listNr, const QString &markering, const QString &position);
int LagraDirVarden(TAktuellRad &rad, const QString &typ, const QString &antal);

// Empties the row: the person window then drops it.
void TomRad(TAktuellRad &rad);
