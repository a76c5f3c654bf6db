#pragma once
// The single claim of the arrival window: one issue claimed at once through
// the claim letters.

#include "core/serials/ankomstlista.h"

#include <QString>
#include <functional>
#include <optional>

// The claim letter of the journal's last PRELREKL.DB row, made by the claim
// letters in single-claim mode; true when the letter was made. Until one is
// set, the claim step says that claim letters are not available and claims
// nothing.
using EnskildReklamation = std::function<bool(const QString &tsId)>;
void SattEnskildReklamation(EnskildReklamation visa);

// Claims the issue `post` through a temporary PRELREKL.DB row, which
// is gone again afterwards. Needs right 3 (text 628 without it). The issue counts as claimed before
// when its claim mark is above "0": it then gets the supplier's repeat-claim
// template and its previous claim date. When the letter was made, returns
// the record claimed (status "2", claim key, claim mark "2"), its date field
// today unless it holds a real arrival date, which stays; the claim's own
// date is kept in REKL.DB. The caller writes the record back.
std::optional<TAnkomstPost> RegistreraReklamation(const QString &tsId, TAnkomstPost post);
