#pragma once
// Orders without a window: the order rows of bestall.db, the order list, the
// recipient lines, the journal a new order can create with its remarks and
// recipients, the order document and its e-mail.

#include "core/data/dbanrop.h"
#include "core/toolbox/strangrutiner.h"

#include <QString>
#include <QStringList>

// The order form's edits carry their field in the Tag: field = Tag + 1.
constexpr int BestallningsFalt(int tag)
{
    return tag + 1;
}
// The edits by Tag in the order Enter moves the focus; Tag 12 (the journal
// id) is never entered.
inline const QList<int> FokusOrdning = {2, 3, 4, 5, 6, 1, 8, 9, 10, 11, 13, 14};
// The Tag that Enter in the edit of `tag` moves to.
int NastaFokusTag(int tag);
// The maximum length of the edit of `tag`; 0 for a Tag without an edit.
int BestallningsLangd(int tag);

struct TBestallning {
    TPost Falt;          // the row by fBestall fields; Falt[fBestall::Id] empty until first saved
    QStringList Laddad;  // the stored row as read, to see another workstation's save
};
// Days from the order date to the second date of a new order.
constexpr int BestallningsDagar = 61;
// A new order on `idag`: the dates, and the orderer, contact, telephone and
// address from the organisation data.
TBestallning NyBestallning(const QString &idag);
bool LasBestallning(const QString &id, TBestallning &b);

// The order list: title 30, two blanks, the order date, two blanks, the
// supplier's name 25 (empty when the supplier is gone), ten blanks, "\" and
// the order id; by title or by id (the order's date and time).
QStringList ListaBestallningar(bool efterTitel);
// The supplier combo's items: name 30, "\", id; in name order.
QStringList ListaLeverantorer();
// The recipient dialog's persons: name 30, "\", id padded to 15; in name order.
QStringList ListaPersoner();
// The recipients of a journal made from an order: name 30, "\", person id.
QStringList ListaBestallningsmottagare(const QString &tsId);

// A supplier item's parts: name before the "\" (right-trimmed), id after it.
QString LeverantorsNamn(const QString &item);
QString LeverantorsId(const QString &item);

// A recipient line: the person entry padded to 46, the kind to 4, the copies to 4.
namespace kolMottagare {
constexpr TKolumn Person{1, 46}, Typ{47, 4}, Antal{51, 4};
}
QString Mottagarrad(const QString &person, const QString &typ, const QString &antal);
// The person id of a line: after its "\", at most 15 characters, right-trimmed.
QString MottagarPsId(const QString &rad);

// What a recipient line's check found wrong; the form asks in this order.
enum MottagarFel : int { mfInget = 0, mfTyp, mfAntal, mfPerson };
bool GiltigLeveranstyp(const QString &typ);  // "DI", "IH" or "DB", in any case
bool GiltigtAntal(const QString &antal);     // a whole number 1..99
MottagarFel KontrolleraMottagare(const QString &person, const QString &typ, const QString &antal);
// The first recipient line that does not pass that check; -1 when all do.
int FelaktigMottagarrad(const QStringList &rader);

// What an order's check found missing; the focus goes to the supplier, then the title.
enum BestallningsFel : int { bfInget = 0, bfLeverantor, bfTitel };
BestallningsFel KontrolleraBestallning(const TBestallning &b);

enum SparaBestallningResultat : int {
    sbSparad = 0,     // stored
    sbAndrad = 1,     // another workstation changed or deleted the order since it was read: nothing written
    sbFulltRegister = 2  // no journal id 1..9999 free: nothing written
};
inline const QString BestallningAndrad = QStringLiteral(
    "Annan arbetsstation har ändrat eller tagit bort beställningen. Inget sparades: den läses in igen.");
inline const QString IngetLedigtTsId =
    QStringLiteral("Det finns inget ledigt tidskriftsnummer (1-9999). Inget sparades.");
// The smallest journal id 1..9999 that is not a key; empty when none is free.
// Call under the journals' lock and insert before letting it go.
QString LedigtTsId();
// The journal a new order creates, each table under its lock in turn: the
// journal with the title and the slot defaults (volumes and issues 1,
// copies 0, price 0 where mapped), the remark lines of `anmarkning` that are
// not blank at their memo positions, a direct row per recipient line. Its
// id; empty, and nothing written, when no id 1..9999 is free. Engine errors
// reach the caller as TabellFel.
QString SkapaBestallningsTidskrift(const QString &titel, const QString &anmarkning, const QStringList &mottagare);

// The modes of UppDateraBestall.
enum BestallAtgard : int { baSpara = 2, baTaBort = 5 };
// Writes (baSpara) or deletes (baTaBort) the order row under the order
// table's lock. A new order takes its id, the next free second when another
// workstation took this one; a stored one is replaced whole, or deleted,
// unless another workstation changed or deleted it since it was read
// (sbAndrad, nothing written). Engine errors reach the caller as TabellFel.
SparaBestallningResultat UppDateraBestall(TBestallning &b, int atgard);
// Saves the order: a new order with `skapaTidskrift` and no journal id yet
// first gets its journal (SkapaBestallningsTidskrift) in field 13, then the
// row is written (UppDateraBestall).
SparaBestallningResultat SparaBestallning(TBestallning &b, bool skapaTidskrift, const QStringList &mottagare);

// The order document: text 719 in capitals, the date `idag` and the
// supplier's name, the supplier's and the orderer's fields, the journal's
// fields, then the remark lines; each label in 25 characters.
QStringList SkapaBestallningsdokument(const TBestallning &b, const QString &levNamn, const QString &idag);

inline const QString OgiltigMottagaradress =
    QStringLiteral("E-postadressen \"%1\" är ogiltig. Inget skickades.");
// Sends the document as one message to `adress` from the library's address
// under the orderer's name, subject text 719, ", " and the title. Says what
// stopped it (settings, an invalid address: nothing sent), the server's
// reply when it refused the message, text 181 for any other failure, and
// text 51 "  1(1)" only when the server accepted it; true then.
bool MailaBestallning(const TBestallning &b, const QStringList &dokument, const QString &adress);
