#pragma once
// The routing order of a journal: which readers get which of its circulating
// copies ("lists"), and in which order each copy travels. Nothing is written.

#include <QString>
#include <QStringList>

// A routing item is 57 characters: columns 1-2 the list number, 33-47 the
// person id, 48-57 the display mark (1-based columns).
constexpr int CirkPostLangd = 57;

// List numbers are two digits and 99 means "not placed", so a journal has at
// most 98 lists; a larger count in the journal record is read as 98.
constexpr int MaxCirkListor = 98;

// Replaces `lista` with one item per reader, sorted; within one list number
// the items are in travel order. The journal's record must be in AktuellPost,
// which is only read.
void ByggCirkulationslista(const QString &tsId, QStringList &lista);

// The number of readers on the copy that `psId` is on; 0 when the journal is
// missing or the person is on no list. Reads the journal into AktuellPost and
// builds the order into `arbetslista`.
int RaknaPaCirkLista(const QString &tsId, const QString &psId, QStringList &arbetslista);
