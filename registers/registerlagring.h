#pragma once
// A register record's save and deletion without a window. A save writes only
// what the window changed since it read the record: the record's fields and
// the rows of its link tables, each compared with the stored row under the
// tables' locks; where another workstation changed the same field or row
// meanwhile nothing is written. A new id or a deletion is carried into every
// table that refers to the record, and the whole change lands together: in
// one transaction over the tables, or, when it spans more files than one
// transaction may hold, with the earlier steps logged so that a failure or a
// kill is undone (at the failure, or by the next save of the register).

#include "core/data/dbanrop.h"

#include <QList>
#include <QString>
#include <optional>

// One link table of a record. Each row begins with the record's key: field 1
// its id, or, with an owner code, field 1 the code and field 2 the id. The
// rows as stored when the window read the record, the window's rows right
// after that read, and the window's rows now; the owner fields of the last
// two are not read.
struct TLankdel {
    int tabell = 0;
    QString agarkod;
    QList<TPost> laddade, visade, egna;
};

// A url.db row as SparaUrl would write it; none for a blank address or the
// bare default "http://www." in any case.
std::optional<TPost> Urlrad(const QString &agare, const QString &id, const QString &typ, int nummer,
                            const QString &adress);

// How a deletion treats a row that refers to the record: the row goes, or
// its field is emptied.
enum KaskadAtgard : int { kaRadera = 0, kaTomma = 1 };

// A table whose field `falt` refers to a register record, found by the
// leading field of `index` (ixIngen: by a filtered walk). `slaIhop`: a row
// whose new key another row holds already is dropped instead of moved.
// `under`: a table whose rows under the id of a deleted row (its field 1,
// as their leading key) go with it.
struct TKaskad {
    int tabell, index, falt;
    KaskadAtgard vidTaBort;
    bool slaIhop = false;
    int under = 0;
};

// The link tables of register `reg` with their owner codes, in save order,
// and the tables that refer to its records.
QList<TLankdel> Lanktabeller(int reg);
QList<TKaskad> Kaskadtabeller(int reg);

// The record's link rows as stored now, in `laddade` of each link table.
QList<TLankdel> LasLankdelar(int reg, const QString &id);

// What the window read and holds of a record. `visad` and `egen` hold the
// fields as they are stored (1..field count).
struct TPostlagring {
    int reg = 0;
    bool ny = false;
    QString gammal;  // the key read; empty for a new record
    TPost laddad;    // the record as read
    TPost visad;     // its fields as the window showed them
    TPost egen;      // the fields now
    QList<TLankdel> lankar;
};

enum Lagringsutfall : int {
    luSparad = 0,         // stored; nothing written when nothing changed
    luFinnsRedan = 1,     // the new key is another record's
    luBorttagen = 2,      // the record was deleted by another workstation
    luAndradAvAnnan = 3,  // another workstation changed a field or row this window changed: nothing written
};

// One row of a change: the row before (none: inserted) and after (none: deleted).
struct TRadandring {
    int tabell = 0;
    std::optional<TPost> fore, efter;
};

// The record on the stored row `lagrad`: the fields the window changed
// since the read, over the stored ones; nullopt when another workstation
// changed one of them to something else meanwhile.
std::optional<TPost> SkrivAndradeFalt(const TPostlagring &p, const TPost &lagrad);

// The changes of one link table: the window's additions, changes and
// removals over the rows stored now (`lagrade`, under the key read), moved
// to `ny` when the id changed; rows stored under `ny` before a new id
// belong to no record and go (`kvarglomda`). False when another workstation
// changed or removed a row the window changed.
bool JamforLankrader(const TLankdel &del, bool nyPost, const QString &gammal, const QString &ny,
                     const QList<TPost> &lagrade, const QList<TPost> &kvarglomda, QList<TRadandring> &andringar);

// Saves the record under the locks of its tables. Throws TabellFel with
// nothing changed when a write fails.
Lagringsutfall LagraRegisterpost(const TPostlagring &p);

// Deletes the record, its link rows and the rows of the tables that refer
// to it, together. False when there was no such record.
bool TaBortRegisterpost(int reg, const QString &nyckel);

// Undoes what a save or deletion of register `reg` that did not end left,
// under the locks of its tables; nothing when none is left.
void AterstallAvbrutenLagring(int reg);
