#pragma once
// The supplier register without a window: the field rules of the supplier
// map, the supplier's addresses in url.db, its journals, and the id carried
// into the journal links, the claims and the orders when a supplier is
// re-keyed or deleted.

#include "core/data/dbanrop.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// True when `text` is not a valid value for supplier field k under the slot
// rules: slot 1 (claim-letter templates) a comma list of integers 1..10,
// slot 2 (days before a claim) an integer 1..50; both may be empty. A field
// that neither slot names is always valid here.
bool OgiltigtLeverantorsfalt(int k, const QString &text);

// The supplier's addresses as the window shows them: 1..3 e-mail ("M"),
// 4..6 web ("U"); element 0 unused. A missing web address reads as the
// default "http://www.", a missing e-mail address as "".
using TLevAdresser = std::array<QString, 7>;
constexpr int AntalLevEpost = 3;
TLevAdresser HamtaLeverantorsadresser(const QString &lvId);

// What a save of the addresses did.
enum AdressUtfall : int {
    auSparat = 0,   // every change of the window is stored
    auKrock = 1,    // another workstation changed an address the window changed too: none of the window's changes is stored
};

// Stores the addresses under the lock of url.db. An address the window left
// as it was loaded keeps what is stored now, so another workstation's change
// since the load survives; one the window changed is written, unless the
// stored one changed too (a collision: nothing of the window's is written).
// When the id changed (gammalId to nyttId) every row of the supplier moves
// to the new id, rows the window does not show included.
AdressUtfall SparaLeverantorsadresser(const QString &gammalId, const QString &nyttId, const TLevAdresser &laddade,
                                      const TLevAdresser &visade);

// Journals that the supplier delivers, as rows of their fields 1..25, in
// journal order; a link to a journal that does not exist is left out.
QList<QStringList> LeverantorensTidskrifter(const QString &lvId);

// Carries an id change into TSLEV.DB, PRELREKL.DB, REKL.DB and bestall.db
// (the addresses move with SparaLeverantorsadresser). A table that fails is
// reported with its error and the others still follow.
void AndraLeverantorsId(const QString &gammal, const QString &ny);
// After a supplier is deleted: its journal links and addresses go, the
// claims and orders keep their rows with the supplier field emptied.
void TaBortLeverantorsLankar(const QString &lvId);
