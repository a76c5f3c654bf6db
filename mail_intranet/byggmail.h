#pragma once
// E-mail batches without a window: the objects of a batch kind, the message
// each object (or each supplier's run of claims) makes, and the sending with
// its bookkeeping, which marks only what the server accepted.

#include "mail_intranet/epost.h"

#include <QString>
#include <QStringList>
#include <functional>

// The kinds of batch, carried in the batch form's Tag.
enum BatchSlag : int {
    bsInnehall = 1,       // tables of contents queued in cirkih.dat (main menu)
    bsReklamation = 2,    // claims waiting to be mailed (main menu)
    bsReklamationer = 3,  // the claims the claim letters just recorded
    bsEttInnehall = 4,    // one table of contents, from its own window
    bsPersonlista = 5,    // person lists, from the printouts that store them
    bsPersonlistaMeny = 6 // person lists, from the main menu
};
// The batch form's Tag after a batch in which the server accepted a message.
constexpr int BatchSkickad = 99;

// The object's key: the text after the last "\".
QString ObjektNyckel(const QString &rad);

// The object lines of a batch, in the order the kind lists them: kinds 1 and
// 4 take the ids of `nycklar` (kind 1: the queue when `nycklar` is empty),
// kind 2 the waiting claims, kind 3 the claims of `nycklar` (journal id,
// chr(1), issue designation), kinds 5 and 6 the unsent lists of `typ`.
QStringList SamlaObjekt(int slag, const QString &typ, const QStringList &nycklar = {});

struct TBatchMeddelande {
    QString Amne;
    QStringList Text;
    QStringList Mottagare;  // name in columns 1-25, address from column 26
    QString Bilaga;         // empty for none
};
// The address of a recipient line: column 26 on, right-trimmed.
QString MottagarAdress(const QString &rad);

// The message of a table of contents; returns its number of recipients.
int FLByggTocMail(const QString &id, TBatchMeddelande &m);
// The claims of one supplier from object `fran` on, while the supplier stays
// the same; returns how many objects the message takes.
int FLByggReklMail(const QStringList &objekt, int fran, TBatchMeddelande &m);
// A person's list of type `typ`.
void FLByggPsMail(const QString &psId, const QString &typ, TBatchMeddelande &m);
// The message of object `fran` by kind; returns how many objects it takes.
int ByggMeddelande(int slag, const QString &typ, const QStringList &objekt, int fran, TBatchMeddelande &m);

struct TBatchResultat {
    int Skickade = 0;     // addresses in messages the server accepted
    int Mottagare = 0;    // recipient lines of the messages tried
    int Accepterade = 0;  // messages the server accepted
    bool Avbruten = false;  // the batch stopped: no settings, or no server
    bool Stoppad = false;   // the user stopped it
    int Objekt = 0;         // objects of the batch
    int Kvar = 0;           // objects a stop by the user left unsent
    QStringList Ejskickade; // each recipient or message the server refused, with its reply (EjMottagna)
};

// What a window gives a batch: `Steg` after each message with the objects
// done and all of them; `SkaAvbryta`, asked between messages and while one
// is on its way, stops the batch when it answers true.
struct TBatchStyrning {
    std::function<void(int, int)> Steg;
    std::function<bool()> SkaAvbryta;
};
// Sends the batch: one connection, one message per object (per supplier for
// claims). A message without a recipient line is skipped; one with a missing
// attachment is not sent and its box names the file; a connection failure
// shows text 181 and ends the batch. Only the objects of accepted messages
// are marked: kind 1 takes their ids (and those of deleted tables of
// contents) out of the queue, kinds 2 and 3 give their claims today's mailed
// date, kinds 5 and 6 set the lists' sent mark. Settings without a server or
// library address stop the batch with a message before anything is sent.
// A stop by the user ends the batch before the next message; a message it
// cut short counts as not sent. A message the server accepted for some of
// its recipients counts as sent and is marked; the recipients it refused
// are listed, and a message it refused for all is listed and not marked.
TBatchResultat SkickaBatch(int slag, const QString &typ, const QStringList &objekt,
                           const TBatchStyrning &styrning = {});
// Information text 51 with the counts: sent "(" recipient lines ")".
QString BatchRapport(const TBatchResultat &r);
// After a stop by the user: that the batch was stopped and how many of its
// objects were left unsent; empty when it was not stopped.
QString StoppRapport(const TBatchResultat &r);
