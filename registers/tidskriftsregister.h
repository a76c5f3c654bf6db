#pragma once
// The journal register's rules without a window: the key check before a new id.

#include "core/data/dbanrop.h"

#include <QList>
#include <QString>
#include <QStringList>

// True when moving the journal's workflow rows, old volumes or day arrivals
// from `gammal` to `ny` would take a key another row holds.
bool TidskriftNyckelKrock(const QString &gammal, const QString &ny);

// Journals that link table `lanktabell` (field 1 the journal id, its
// secondary index led by the other register's id: tbTsAmne, tbTsLev) ties to
// record `id`, as rows of their fields 1..25 in journal order; a link to a
// journal that does not exist is left out.
QList<QStringList> LankadeTidskrifter(int lanktabell, const QString &id);
