#pragma once
// The routing order of a journal: which readers get which of its circulating
// copies ("lists"), and in which order each copy travels. Nothing is written.

#include "core/data/dbanrop.h"

#include <QHash>
#include <QString>
#include <QStringList>

// A routing item is 57 characters of fixed columns (1-based): list number
// 1-2, sort code 3-4, kind 5, group value 6-15, secondary code 16-17, display
// column 18-30, mark code 31-32, person id 33-47, display mark 48-57. Only
// PackaCirkPost and PackaUppCirkPost know the columns; callers read lista,
// psId and markering.
constexpr int CirkPostLangd = 57;
// The list number of a reader not yet placed.
constexpr int EjPlacerad = 99;

struct TCirkPost {
    int lista = 0;
    int kod = 0;
    QChar typ = u'N';  // 'A' responsible person, 'C' group head while grouping, 'N' any other reader
    QString grupp;
    int sekundar = 0;
    QString visning;
    int markKod = 0;
    QString psId;
    QString markering;
};

// Number columns hold 0..99, a larger value 99; texts are padded with blanks
// and cut to their columns.
QString PackaCirkPost(const TCirkPost &post);
// Texts come back without trailing blanks; a column the item does not reach
// is blank, empty or 0.
TCirkPost PackaUppCirkPost(const QString &post);

// List numbers are two digits and 99 means "not placed", so a journal has at
// most 98 lists; a larger count in the journal record is read as 98.
constexpr int MaxCirkListor = 98;

// Replaces `lista` with one item per reader of journal `tsId`, sorted; within
// one list number the items are in travel order. The number of lists and the
// department come from the journal's record `tidskrift`. `personer`, when
// given, holds person records already read, by id: a reader found there is
// not searched again, and every person searched and found is added.
void ByggCirkulationslista(const QString &tsId, const TPost &tidskrift, QStringList &lista,
                           QHash<QString, TPost> *personer = nullptr);

// The readers of journal `tsId` by person id, each with the number of readers
// on the copy that the person's first item is on; empty when the journal is
// missing. A person on none of its lists is absent, so counts as 0; so is an
// id longer than the item's 15 columns, never taken for the one it was cut
// to. Builds the order once for all its readers, from `tidskrift` and
// `personer` when a run has read them (ByggCirkulationslista), else from the
// tables.
QHash<QString, int> RaknaPaCirkLista(const QString &tsId, const TPost *tidskrift = nullptr,
                                     QHash<QString, TPost> *personer = nullptr);
