#pragma once
// The link rows of one journal or one person turned into grid rows, list-box
// items and fixed-column lines. Each routine finds the owner's first row by
// key and walks on while the owner field equals the whole key; nothing is
// written. Person slots 1 and 3 and journal slots 3, 4 and 6 come from the
// slot maps in memory.

#include "core/data/dbanrop.h"
#include "core/toolbox/strangrutiner.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Subjects of a journal as grid rows {name, code}, in code order; a code
// without a subject record is left out.
QList<QStringList> VisaAmnen(const QString &tsId);
// The same subjects as items: code padded to the subject register's name-column width, "\", name.
QStringList ListaAmnen(const QString &tsId);
// Name of the journal's first subject; empty when it has none.
QString ForstaAmne(const QString &tsId);

// Suppliers as grid rows {name, id}; a supplier without a record keeps its id with an empty name.
QList<QStringList> VisaLeverantorer(const QString &tsId);
// The journal's first supplier into `post`; false (post untouched) when there is none.
bool HamtaLeverantor(const QString &tsId, TPost &post);

// Responsible persons in sequence order as grid rows {name, id}; a missing
// person keeps the id with an empty name.
QList<QStringList> VisaAnsvariga(const QString &tsId);
// Items: name padded to (listBredd div 8) + 5, "\", person id.
QStringList ListaAnsvariga(const QString &tsId, int listBredd);

// The return route in `antal` slots {slot number, text, id}: every slot starts
// as text 160 with "*1"; each row lands in slot min(sequence, antal), "*2" as
// text 179, a person as its name (a missing person leaves the slot). A row
// with a sequence below 1 has no slot and is skipped.
QList<QStringList> VisaReturlista(const QString &tsId, int antal);
// The same slots as lines: slot number (3), text padded as in ListaAnsvariga, "\", id.
QStringList SkrivReturlista(const QString &tsId, int antal, int listBredd);
// Return-person lines of the route's rows that name an existing person.
QStringList ListaReturpersoner(const QString &tsId);

// Direct-recipient lines of the rows whose trimmed kind is not empty and occurs
// in `typer` ("DB", "DI", "IH", "DIDB" ...) and whose person exists.
QStringList ListaDirektmottagare(const QString &tsId, const QString &typer);
// The persons tab's rows after the circulation lists: the direct copies
// ("DB", "DI") under text 267, the contents recipients ("IH") under text 63
// and the return persons under text 23, each section only where it has rows
// (none for an empty id); last the summary, text 244 with `antalCirk`, the
// direct count and the contents and return counts where those sections are
// shown, joined by "/". A person row is {id, name, slot 3, slot 1}, id and
// slots cut to `bredd`; a direct copy adds kind "/" copies, the copies cut to
// `exBredd`. Heading and summary rows are {"", text run out with "-"}.
QList<QStringList> VisaMottagaravsnitt(const QString &tsId, qsizetype antalCirk, int bredd, int exBredd);
// Column `kolumn` (1-based), `bredd` long, of a fixed-column line; trailing blanks removed.
QString LasKolumn(const QString &rad, int kolumn, int bredd);
QString LasKolumn(const QString &rad, TKolumn kol);

// The columns of the lines the lists below return.
namespace kolPerson {  // Personkolumner: recipients, return persons, direct rows
constexpr TKolumn Namn{1, 35}, PsId{36, 15}, Slot3{51, 15}, Slot1{66, 15};
constexpr TKolumn Antal{81, 5}, Typ{86, 4};  // direct-recipient lines only
}  // namespace kolPerson
namespace kolHistorik {  // ListaAnkomsthistorik
constexpr TKolumn Ar{1, 5}, Volym{6, 6}, Nummer{12, 10}, AnkDatum{22, 9}, Exemplar{31, 9}, Tillstand{40, 9},
    BevDatum{49, 8}, ExAnkomna{57, 3}, ExForvantade{60, 3}, ExRetur{63, 3}, Status{66, 1}, VolPerAr{67, 3},
    NrPerVol{70, 3}, RadNr{73, 4}, TocId{77, 14};
}  // namespace kolHistorik
namespace kolLan {  // ListaLan
constexpr TKolumn TsId{1, 10}, PsId{11, 15}, Hanvisning{26, 15}, LanTid{41, 14}, ForfDatum{55, 8}, KravDatum{63, 8},
    AntalKrav{71, 1}, VanteDatum{72, 8}, Anmarkning{80, 60}, Aterlamnad{140, 1}, Titel{141, 55}, Lantagare{196, 55};
}  // namespace kolLan
// A section row's text of the persons tab: run out with "-" to 100.
QString FyllUtMedStreck(const QString &text);
// Contents-recipient lines of the "IH" rows, sorted by person slot 1 then name
// and spread over `antalGrupper` groups (fewer than 1 counts as 1): each group
// gets Count div N lines, the first Count mod N one more.
QStringList ListaInnehallsmottagare(const QString &tsId, int antalGrupper);
// Replaces `lista` with e-mail recipient lines (name 24, a blank, address 1):
// circulation readers when `typer` holds "CI", then direct recipients of the
// kinds "DB", "DI", "IH" that occur in `typer`; sorted by name. Returns the
// number of lines that have an address.
int ListaEpostmottagare(const QString &typer, const QString &tsId, QStringList &lista);

// Remark lines of a journal, library-notice lines, and a table of contents as
// one text (its stored pieces joined as they stand).
QStringList VisaAnmarkning(const QString &tsId);
QStringList VisaBiblText(const QString &id);
QString VisaTocText(const QString &id);

// Arrival-history lines in row order. Unless `behall` is set, the lines after
// the last row that holds anything (arrival date, status above "0", watch,
// contents) are dropped; all of them when none does.
QStringList ListaAnkomsthistorik(const QString &tsId, bool behall);

// The journal columns of the lines below, for a run that reads one state of
// the tables throughout: each journal is searched once, not once a line.
struct TTidskriftsminne {
    struct TKolumner {
        QString text;
        bool finns = false;
    };
    QHash<QString, TKolumner> kolumner;
};

// Journal-of-a-person lines for the link letters in the order C, D, R, I, each
// when it occurs in `bokstaver`. With `minne` a journal's columns are taken
// from it when it holds them, and kept there.
QStringList ListaPersonensTs(const QString &psId, const QString &bokstaver, TTidskriftsminne *minne = nullptr);

// The name of the register record with the id, read alone: the table's
// cursor stays where it stood. Empty when there is none.
QString Registernamn(int tabell, const QString &id);

// Loan lines on ixPrimar (journal first) or ixSekundar (person first) of the rows whose
// leading index field equals `nyckel` (every row when it is empty) and whose
// returned flag equals `tillstand`.
QStringList ListaLan(const QString &nyckel, int index, const QString &tillstand);
// The loan line of one TSLAN.DB row, as ListaLan lists it.
QString LanRad(const TPost &rad);

// The flag of a register's list items: the id first or the name first.
enum ListpostOrdning : int { loIdForst = 0, loNamnForst = 1 };
// Appends an item of record `post` of register `reg`: loIdForst
// gives the id padded to the register's name-column width, "\", the name;
// loNamnForst (as any flag but loIdForst) the name padded to
// trunc(trunc(listBredd / 10) / Skalfaktor) + 8 - that width, "\", the id.
void LaggTillListpost(QStringList &lista, const TPost &post, int reg, int flagga, int listBredd);
// Reads the record named by item `index` from table `tabell` into `post`:
// with loIdForst the id is the part before the first "\", otherwise the part
// after the last; blanks round it removed, cut to 20. False, `post`
// untouched, when there is no such item or record.
bool HamtaListpost(const QStringList &lista, int index, int tabell, int flagga, TPost &post);

int RaknaCirkPersoner(const QString &tsId);
int RaknaCirkTidskrifter(const QString &psId);
// Sum of the leading numbers of the copies of the direct rows of `nyckel` with
// kind `typ`: a person's rows for owner "PS", else a journal's.
int SummaPoster(const QString &nyckel, const QString &agare, const QString &typ);
