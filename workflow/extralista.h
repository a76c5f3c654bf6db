#pragma once
// The extra circulation list without a window: the rows that the user sets
// up by hand for circulation-list printing (any journal, any issue, a range
// of lists, the kinds of list and the number of sets), their checks, and the
// work file "extrali.dat" that keeps them between runs.

#include <QList>
#include <QString>
#include <QStringList>

// The seven cells of a row, as the grid holds them.
enum ExtraKolumn : int {
    ekTitel = 0,
    ekNummer = 1,  // volume ":" issue, or as typed
    ekForsta = 2,  // first list
    ekSista = 3,   // last list
    ekVal = 4,     // "x" or " " for circulation lists, direct copies, contents recipients
    ekAntal = 5,   // number of sets
    ekTsId = 6,
};
constexpr int ExtraKolumner = 7;
constexpr int ExtraNummerLangd = 15;  // an issue as typed
constexpr int ExtraTitelBredd = 32;   // the title part of a journal item

// "extrali.dat" in the local-files directory.
QString ExtraListaFil();

// The journals as items: the title padded to 32, "\", the id; in id order.
QStringList ListaExtraTidskrifter();
// The journal id of an item or of a typed "title\id": the text after the
// last "\", trimmed; empty without a "\".
QString ExtraTsId(const QString &text);
// The journal's issues: volume ":" issue of each arrival row, in row order.
QStringList ListaExtraNummer(const QString &tsId);
// What choosing journal `tsId` proposes: first list "0" when its circulating
// copies (slot 4) are below 1, else "1"; last list the slot 4 value as
// stored. `cirkEx` takes the circulating copies. False when there is no such
// journal.
bool ForeslaExtraListor(const QString &tsId, QString &forsta, QString &sista, int &cirkEx);
// True when `text` is no list number 0..cirkEx.
bool FelaktigtListnummer(const QString &text, int cirkEx);

// A row as the dialog shows it.
struct TExtraVal {
    QString Titel;   // the journal combo's text
    QString Nummer;
    QString Forsta, Sista;
    bool Cirk = true, Direkt = false, Innehall = false;
    int Antal = 1;
};
// The fields that the row's check can refuse.
enum ExtraFalt : int { efIngen = 0, efTitel = 1, efNummer = 2, efForsta = 3, efSista = 4 };
// The cells of the row `val`, after every field's check: a journal chosen
// from the list, or typed "title\id" whose id is a journal; an issue of at
// most 15 characters without control characters; list numbers 0..the
// journal's circulating copies. Returns the first field that fails
// (text 77), efIngen when `celler` holds the row.
int ByggExtraRad(const TExtraVal &val, QStringList &celler);
// The dialog's values of a stored row; the journal combo's text is the
// journal's item when it still exists.
TExtraVal TolkaExtraCeller(const QStringList &celler);

// Writes the rows that have a journal id, seven lines a row, in order,
// replacing the file. False when it could not be written; the file is then
// as it was.
bool SparaExtraLista(const QList<QStringList> &rader);

// What a load found.
struct TExtraLaddning {
    bool Finns = false;        // the file was there and could be read
    QList<QStringList> Rader;  // whole rows of a journal that exists
    QStringList Overhoppade;   // what was left out, one line each, for the user
};
// Reads the file: whole rows of seven lines only; a row without a journal
// id, or whose id is no journal, is left out and named in Overhoppade, as
// are the lines of an incomplete last row.
TExtraLaddning LasExtraLista();
// The message that names what a load left out.
QString ExtraOverhoppadeText(const QStringList &overhoppade);
