#pragma once
// The journal register's rules without a window: the journal's own link rows
// as the window saves and deletes them, the key check before a new id, and
// the id carried into every table that holds it.

#include "core/data/dbanrop.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Under the table's lock: deletes every row whose key begins with `agare`
// (key parts joined by NyckelSep), then inserts `rader`.
void ErsattLankrader(int tabell, const QString &agare, const QList<TPost> &rader);

// What the window holds of a journal beside the record: the rows of the
// remark, subject, supplier, return-route and responsible-person tables, each
// under the id to be saved, and web addresses 1-5.
struct TTidskriftLankar {
    QMap<int, QList<TPost>> Rader;  // by table
    QStringList Url;                // address n at n - 1
};

// The link tables in the order they are rewritten.
inline constexpr int TidskriftLanktabeller[] = {tbTsAnm, tbTsAmne, tbTsLev, tbRetur, tbAnsvar, tbURL};

// Replaces the journal's link rows, loaded under `gammal`, with the window's
// under `ny`. Rows left under a new id belong to no journal and go first.
// Every table is tried; the first engine error is thrown afterwards.
void LagraTidskriftLankar(const QString &gammal, const QString &ny, const TTidskriftLankar &lankar);

// Deletes the journal's link rows, web addresses included.
void TaBortTidskriftLankar(const QString &tsId);

// True when moving the journal's workflow rows, old volumes or day arrivals
// from `gammal` to `ny` would take a key another row holds.
bool TidskriftNyckelKrock(const QString &gammal, const QString &ny);

// The journal id in the other tables: loans, claims, arrivals, circulation
// and direct rows, preliminary claims, old volumes, day arrivals, orders and
// tables of contents. kaAndra writes `ny` where `gammal` stood; kaTaBort
// deletes those rows and the contents' lines, and leaves orders standing
// without a journal. Every table is tried; the first engine error is thrown
// afterwards.
void AndraTidskriftKopplade(int mode, const QString &gammal, const QString &ny);
