#pragma once
// The rules of the letter and list template editors and of the claim
// template choice, without a window.

#include <QString>
#include <QStringList>

// An editor's configuration: the kind it edits, how many templates, the
// sections of its field-code catalogue, the numbered text that names it.
struct TMallEditor {
    int Sort = 0;
    int Antal = 1;
    quint32 Sektioner = 0;
    int Namntext = 0;
};
TMallEditor MallEditor(int sort);
// Text 529, a blank and the editor's name, in lower case unless text 219 is "T".
QString MallRubrik(int sort);

constexpr int MallKontrollRader = 20;   // lines checked as the user types
constexpr int EditorKapacitet = 70;     // description as the editors hold it
constexpr int ValKapacitet = 50;        // description as the choice dialog shows it
constexpr int AntalReklMallar = 10;

// A line whose right-trimmed text (of its first 120 characters) is longer
// than MallRadBredd is cut to its first MallRadBredd characters; true when cut.
bool KortaMallrad(QString &rad);
// The code a catalogue line offers: its first 23 characters, right-trimmed.
QString KatalogKod(const QString &rad);

// The choice dialog's entries: per claim template with a description, the
// number right-aligned in two, a blank and the description (cut to ValKapacitet).
QStringList ListaReklamationsmallar();
// The template an entry names (0 for none).
int MallnummerIPost(const QString &post);
// The entry whose first two characters are `mallNr` right-aligned in two; -1 for none.
int HittaMallpost(const QStringList &poster, const QString &mallNr);

// What the choice dialog shows of a preliminary claim.
struct TPrelReklVisning {
    bool Finns = false;
    QString Hanvisning;
    QString Leverantor;  // text 561 when the supplier is missing
    QString Titel;
    QString MallNr;
};
TPrelReklVisning LasPrelReklVisning(const QString &lopNr);
