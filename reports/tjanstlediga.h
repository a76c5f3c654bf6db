#pragma once
// The persons on leave without their window: every reader whose on-leave
// field (person slot 6) is filled in, and the lines the list prints.

#include <QList>
#include <QString>
#include <QStringList>

struct TTjanstledig {
    QString Text;  // name L(30), on-leave field L(40), "\", id
    QString PsId;  // kept beside the text: a name may hold "\"
};

// False when the person map has no slot 6.
bool HarTjanstledigFalt();
// In name order.
QList<TTjanstledig> ListaTjanstlediga();
// What the list-print form gets: the caption upper-cased, four blank lines,
// the heading, the items.
QStringList Tjanstledigutskrift(const QString &rubrik, const QString &underrubrik,
                                const QList<TTjanstledig> &poster);
