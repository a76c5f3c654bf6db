#pragma once
// Intranet texts and list templates without a window: the rows of
// LunHTML.DB by name, version and language, the list of page texts, the
// saves that keep another workstation's row, the template rules (names,
// pages, field codes, the 70-column lines) and what a test hands to the
// page preview. The web module reads the same rows, so the layout stays.

#include "mail_intranet/webbsida.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

inline const QString HtmlProduktion = QStringLiteral("P");
inline const QString HtmlTest = QStringLiteral("T");
constexpr int HtmlNamnBredd = 15;

// The languages the editors offer, by name (texts 508, 599, 686, 689, 690).
QStringList HtmlSprak();
// A language's code: the first character of its name.
QString SprakKod(const QString &sprak);
// The default language's code: the first character of text 219.
QString StandardSprak();
// The first language of `sprak` whose code is `kod`; -1 when none.
int SprakPlats(const QStringList &sprak, const QString &kod);

// A name as it is stored and as the preview looks it up: trimmed, in
// capitals, at most 15 characters.
QString HtmlNamn(const QString &namn);

// A row as the editor read it.
struct THtmlRad {
    QString Namn;  // as stored
    QString Beskrivning;
    QString Text;
    bool operator==(const THtmlRad &) const = default;
};

// One text or template in an editor: its key, what the window shows, and
// the stored row as read.
struct THtmlText {
    QString Namn;
    QString Version;
    QString Sprak;
    QString Beskrivning;
    QString Text;
    // A new text: a row already under its name belongs to someone else.
    bool Ny = false;
    // The row as read or last saved; none when there was none.
    std::optional<THtmlRad> Laddad;
};

// Reads the row of the name, version and language into `t` (description and
// text empty when there is none); a row stored under the name in other
// letters, before names were kept in capitals, is found as well.
bool LasHtmlText(THtmlText &t);

// Name and description of every test text in the language `sprak`,
// the templates ("WEB...") left out; in name order.
QList<QStringList> ListaHtmlTexter(const QString &sprak);

enum HtmlResultat : int {
    hrKlart = 0,
    hrTomtNamn = 1,        // text 561
    hrTomBeskrivning = 2,  // text 561
    hrNamnFinns = 3,       // text 84
    hrAndrad = 4           // another workstation changed the row since it was read
};
inline const QString HtmlRadAndrad = QStringLiteral(
    "Annan arbetsstation har ändrat eller tagit bort texten. Inget sparades: den läses in igen.");

// Stores `t` under the lock of LunHTML.DB, under its name in capitals:
// edits the row it read, inserts it when there was none. A new text whose
// name is taken gets hrNamnFinns; a row that another workstation stored,
// changed or deleted since it was read gives hrAndrad; nothing is written
// then. A row read under the name in other letters moves to the capitals.
// On hrKlart `t` holds the stored row and is no longer new. Engine errors
// reach the caller as TabellFel.
HtmlResultat SparaHtmlText(THtmlText &t);

// What the test of a text hands to the preview: the page of its name,
// built from the text on screen.
TWebbsidaUppdrag TextUppdrag(const THtmlText &t);

// List templates

constexpr int AntalInetMallar = 6;
constexpr int TestMallNr = 99;
constexpr int InetMallRader = 31;  // lines checked
constexpr int InetMallBredd = 70;  // characters kept of a checked line

// "WEB" and the number.
QString InetMallNamn(int nr);
// The page that shows template `nr` (1..6).
QString InetMallSida(int nr);
// The field-code sections offered beside template `nr` (1..6).
quint32 InetMallSektioner(int nr);
// Cuts a line longer than InetMallBredd to its first InetMallBredd
// characters; true when it cut. Blanks stay.
bool KortaInetMallrad(QString &rad);
// The text as stored: the checked lines cut and without trailing blanks.
QString StadaInetMall(const QString &text);

// Saves template `t` (name "WEB" + n) as SparaHtmlText does, its text
// tidied; hrTomBeskrivning, nothing stored, without a description.
HtmlResultat SparaInetMall(THtmlText &t);
// Stores the template on screen as the scratch row "WEB99" of its version and
// language, over whatever stood there, and fills `uppdrag` with what the
// test of template `nr` hands to the preview; hrTomBeskrivning, nothing
// stored, without a description.
HtmlResultat SparaTestmall(int nr, const THtmlText &t, TWebbsidaUppdrag &uppdrag);
