#pragma once
// The supplier register without a window: the field rules of the supplier
// map, the supplier's addresses in url.db and its journals.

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

// The url.db rows of the addresses for supplier `lvId`: one per address
// that is not blank or the bare web default, trailing blanks cut.
QList<TPost> Leverantorsadressrader(const QString &lvId, const TLevAdresser &adresser);

