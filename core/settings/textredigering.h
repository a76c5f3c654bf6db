#pragma once
// The rules of the interface-text editor: the texts table (tbTexter) read and
// written through the numbered-table layer, and the factory wording of the
// texts below FabriksTextGrans in "texters.dat" of the local-files directory.

#include <QString>

constexpr int FabriksTextGrans = 710;  // texts below this number have a factory wording
constexpr int FabriksTextPost = 81;    // length byte + 80 positions, Windows-1252

// The factory wording of text `nr`, right-trimmed; empty for a number from
// FabriksTextGrans on, and when "texters.dat" is missing or too short to hold it.
QString Fabrikstext(int nr);

// The index a search text goes by: ixPrimar for a whole number, otherwise
// ixSekundar (ixTextNamn, the Swedish order).
int SokIndex(const QString &sok);
// The number of the row a search stands on: the first at or after `sok` on
// SokIndex(sok), or the last row when none is; empty on an empty table. The
// search text reaches the table only as a bound value.
QString NarmasteText(const QString &sok);

// The text of number `nr`; false when no row has it.
bool LasText(int nr, QString &text);
// The highest number + 1 (1 on an empty table): what a new text will
// probably get, shown before it is saved.
int NastaTextnummer();

// What a change of a text came to.
enum Textsparning : int {
    tsSparad = 0,
    tsOforandrad = 1,  // the same text as read: nothing written
    tsAndrad = 2,      // another workstation changed or removed it since: nothing written
};
inline const QString TextAndrad =
    QStringLiteral("Annan arbetsstation har ändrat texten. Inget sparades: den läses in igen.");
// Rewrites text `nr` with `text`, under the table's lock, only when its row
// still holds `laddad`, the text as the dialog read it; otherwise TextAndrad
// is shown and tsAndrad returned. A lock that cannot be taken or a failed
// write throws TabellFel.
int AndraText(int nr, const QString &laddad, const QString &text);
// Stores a new text under the highest number + 1, taken at the moment of the
// insert; when another workstation took that number first, the next one.
// Returns the number it got. A failed write throws TabellFel.
int LaggTillText(const QString &text);
