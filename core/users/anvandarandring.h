#pragma once
// A change of one user (name, password hash, rights) as the users dialog
// saves it: written only over the row as the dialog read it.

#include "core/data/dbanrop.h"

#include <QString>

// What a change of a user came to.
enum Anvandarsparning : int {
    asSparad = 0,
    asOforandrad = 1,  // the same row as read: nothing written
    asAndrad = 2,      // another workstation changed the user since: nothing written
    asBorta = 3,       // another workstation deleted the user since: nothing written
};
inline const QString AnvandareAndrad =
    QStringLiteral("Annan arbetsstation har ändrat användaren. Inget sparades: den läses in igen.");

// Writes `ny` over the user row that was read as `laddad`, under the users
// table's lock, only when the row of that name still holds `laddad`;
// AnvandareAndrad is shown, once the lock is let go, when it does not. A new
// name that is taken, a lock that cannot be taken or a failed write throws
// TabellFel.
int AndraAnvandare(const TPost &laddad, const TPost &ny);
