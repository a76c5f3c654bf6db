#pragma once
// The content of the intranet pages, built from the tables as the web module
// builds it: column and merge templates, the lists of journals, arrivals and
// orders, a person's and a journal's page, the order form and the language
// selector. No window; today's date comes from the caller. Table data is
// HTML-escaped where it is shown; templates and texts are taken as they are.

#include "core/data/dbanrop.h"
#include "registers/extrafunktioner.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

inline const QString WebbModul = QStringLiteral("webluv.dll");
inline const QString FormStart = QStringLiteral("<FORM METHOD=\"post\"><BIG><PRE>");
inline const QString FormSlut = QStringLiteral("</BIG></PRE></FORM>");

// What one page is built for.
struct TWebbkontext {
    QString Version;     // "P" or "T"
    QString Sprak;       // language code of the texts
    QString Mall;        // the template on screen; replaces every stored template when not empty
    QDate Idag;
    QString Modul = WebbModul;
};

// The text of the intranet text or template `namn` for the version and
// language; empty when there is no such row.
QString HamtaFragment(const QString &namn, const QString &version, const QString &sprak);
// The list template `namn` ("WEB2", "WEB4", "WEB99"), or the one on screen.
QString HamtaMall(const TWebbkontext &ktx, const QString &namn);

// One line of a column template.
struct TMallkolumn {
    int Kod = 0;
    QString Etikett;  // blanks round it removed
    int Bredd() const { return int(Etikett.size()) + 1; }
};
// The lines up to the first that begins with "#"; code from characters 1-2,
// label from 3-22.
QList<TMallkolumn> LasKolumnmall(const QString &mall);
// "[x]": first character "[", third "]".
bool ArKryssruta(const QString &etikett);

// A link to `atgard` of the web module for record `id`, padded with blanks
// after it to `bredd` visible characters. Without an id: the text alone
// ("[ ]" for a check-box shaped one), padded.
QString HTMLLank(const QString &modul, const QString &atgard, const QString &id, const QString &text, int bredd);
// Column of web address `nr` of the record: a link with the label as text,
// or "[ ]"/blanks when the record has no such address.
QString UrlKolumn(const QString &agare, const QString &etikett, int bredd, int nr, const QString &id);
// The label when `villkor` holds, else "[ ]"/blanks; padded to `bredd`.
QString MarkKolumn(bool villkor, const QString &etikett, int bredd);
// Whether `post` meets the list condition; no field chosen always does.
bool UppfyllerVillkor(const TVillkor &villkor, const TPost &post);
// The journal carries the intranet mark: slot 14 mapped, leading number above 0.
bool HarIntranetmarkering(const TPost &tidskrift);
// Position 1-15 of `text` in `tabell` as two characters, two blanks when absent.
QString SokKod(const QString &text, const QStringList &tabell);

// Exactly five lines: the record's web addresses 1-5, empty where missing.
QStringList HamtaUrlLista(const QString &agare, const QString &id);
QStringList ListaTsAmnen(const QString &tsId);
QStringList ListaTsLeverantorer(const QString &tsId);  // "name\id"
QStringList ListaTsAnmarkningar(const QString &tsId);
// The journal's arrival lines up to the last arrived, claimed or watched issue.
QStringList ListaWebAnkomster(const QString &tsId);

// The template line with its bracket placeholders replaced from the filled
// catalogue. Values of codes that begin with one of `htmlKoder` are markup
// and go in as they are; every other value is table data: cut or padded by
// its own characters, then escaped.
QString ErsattWebbkoder(const QString &rad, const QStringList &lista, const QStringList &htmlKoder = {});

// The list line of a journal: columns 1-5, the title as a link padded to
// 100, "<BR>".
QString ListRad(const TWebbkontext &ktx, const QString &tsId, const QString &titel,
                const QList<TMallkolumn> &mall, const QString &atgard);
// What a title list lists: the journals, under the list settings "TSLI",
// or the subjects, under "AMLI".
enum class TListslag { Tidskrifter, Amnen };
// The records whose title or name begins with `sok` (or, for "*text",
// contains it) and meet the list condition of their kind, in a form block.
// Journals must carry the intranet mark and get the columns of "WEB2";
// those columns are a journal's web addresses, so a subject's line is its
// name as a link alone.
QString ByggTitellista(const TWebbkontext &ktx, const QString &sok, const QString &atgard,
                       TListslag slag = TListslag::Tidskrifter);
// Every order whose dates hold today, newest first.
QString ByggBestallda(const TWebbkontext &ktx);
// The check boxes of the journals a person may order: marked ones first.
QString ByggBestallningsformular(const QString &psId);
// The SELECT of the languages in the template, `sprak` selected.
QString ByggSprakval(const QString &mall, const QString &sprak);
// Issues and tables of contents of the list condition's period, by day.
QString ByggAnkomstlista(const TWebbkontext &ktx);
// The person's page; empty when there is no such person.
QString ByggMinaTs(const TWebbkontext &ktx, const QString &psId);
// The journal's page; the block without lines when there is no such journal.
QString ByggTsEnstaka(const TWebbkontext &ktx, const QString &tsId);
