#pragma once
// Free e-mails without a window: messages stored in epost.db as drafts or as
// sent, their list, the journal's recipients offered for a send list, and
// the sending, which dates a message sent only when the server accepted it.

#include <QList>
#include <QString>
#include <QStringList>

struct TFriEpost {
    QString Id;  // empty until it is first saved
    QString Amne;
    QString SandDatum;       // YYYYMMDD; empty while not sent
    QStringList SandLista;   // display text "\" addresses separated by ";"
    QString Text;
    QStringList Bilagor;     // full file names
    QStringList Laddad;      // the stored row as read, to see another workstation's save
};

// The categories of the list of messages.
enum EpostKategori : int { ekAlla = 0, ekSanda = 1, ekUtkast = 2 };
// Items: subject 40, id 8 in 12, sent date 8 in 14, "\" id; by subject
// (first to last) or by id (newest first).
QStringList ListaFriEpost(bool efterAmne, int kategori);

bool LasFriEpost(const QString &id, TFriEpost &epost);
// Replaces the stored message under the lock; a new one gets its id (the
// next free second when another workstation took this one). False, nothing
// written, when another workstation changed or deleted it since it was read.
bool SparaFriEpost(TFriEpost &epost);
inline const QString EpostAndrad = QStringLiteral(
    "Annan arbetsstation har ändrat eller tagit bort meddelandet. Inget sparades: det läses in igen.");
void TaBortFriEpost(const QString &id);

// What the check found blank, in the order the form asks; 0 when nothing.
enum FriEpostFel : int { feInget = 0, feAmne, feText, feSandLista };
FriEpostFel KontrolleraFriEpost(const TFriEpost &epost);

// A person's send-list line: the first 23 characters of the name and a
// blank, then "\" and the first e-mail address; no "\" without an address.
QString Personrad(const QString &psId);
// The journal's groups for the send list: the circulation lists by list
// number, the direct copies ("DB", "DI"), the contents recipients ("IH") and
// the return persons, each group under its heading line. A person on leave
// (person slot 6 set, unless a date before today) is left out. `forval`
// gets the indexes of the lines with an address.
QStringList TidskriftensMottagare(const QString &tsId, QList<int> *forval = nullptr);

// The addresses of the send list: each line's part after the first "\",
// split at ";"; `kandidater` counts every part, the result holds the
// non-blank ones.
QStringList SandListansAdresser(const QStringList &sandLista, int &kandidater);

struct TFriEpostResultat {
    int Skickade = 0;
    int Kandidater = 0;
    bool Visas = false;  // the count is to be shown: something was tried
    QStringList Ejskickade;  // what the server refused, with its replies (EjMottagna)
};
// Sends the message to the send list. Accepted, for one recipient or more
// (those refused are listed in the result): the sent date becomes today
// and, when `lagrad`, the message is saved again; when another workstation
// changed it meanwhile, only its sent date is written. A connection failure shows
// text 181; a missing attachment a box naming it; settings without a server
// or library address a box before anything is sent. Nothing is marked sent
// then.
TFriEpostResultat SkickaFriEpost(TFriEpost &epost, bool lagrad);
