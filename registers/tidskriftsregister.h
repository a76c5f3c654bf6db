#pragma once
// The journal register's rules without a window: the key check before a new id.

#include "core/data/dbanrop.h"

#include <QString>

// True when moving the journal's workflow rows, old volumes or day arrivals
// from `gammal` to `ny` would take a key another row holds.
bool TidskriftNyckelKrock(const QString &gammal, const QString &ny);
