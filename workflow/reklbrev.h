#pragma once
// Claim letters without a window: one letter per PRELREKL.DB row, merged
// from the supplier's claim template, printed per supplier or kept for the
// e-mail batch, and the claim recorded in TSANKOM.DB, REKL.DB and
// REKLDATA.DB.

#include "core/data/dbanrop.h"
#include "core/serials/ankomstlista.h"
#include "core/templates/mallfalt.h"

#include <QString>
#include <QStringList>
#include <functional>

// The modes of the run, carried in the form's Tag: every row from the
// claims menu, or the last row alone from the arrival window's claim step.
enum ReklBrevLage : int { rbAlla = 0, rbEnskild = 2 };

// REKL.DB states.
inline const QString ReklUtskriven = QStringLiteral("1");
inline const QString ReklVantarEpost = QStringLiteral("4");

// The key of a letter kept for the e-mail batch: journal id, chr(1), designation.
QString ReklMailNyckel(const QString &tsId, const QString &hanvisning);

// Marks the claimed issue in the journal's arrival list `lista` as stored:
// the first item of the designation's volume and issue. A stored row is
// changed only while it still holds that volume and issue; its date becomes
// `idag` unless it holds a real arrival date (copies of a partly delivered
// issue came that day). An item without a row is stored at its place, or
// after the journal's last row when that place is taken. False, nothing
// written, when the issue is not in the list or its row no longer holds it.
bool RegistreraAnkomstrad(const QString &tsId, const QString &hanvisning, const TAnkomstlista &lista,
                          const QString &idag);
// Replaces the claim's REKL.DB row: printed ("1", sent today) or waiting
// for e-mail ("4", not sent).
void RegistreraRekl(const QString &tsId, const QString &hanvisning, const QString &lvId, bool epost,
                    const QString &idag);
// Replaces the claim's letter lines, numbered "01" upward.
void RegistreraReklData(const QString &tsId, const QString &hanvisning, const QStringList &rader);

struct TReklBrevResultat {
    int Brev = 0;
    int Epost = 0;
    bool Startad = false;  // the output opened and the rows were read
};

class TReklBrevUtskrift {
public:
    // The work lists: the template, the field-code catalogue with its
    // values, the values of one group, the journal's arrival list, the page
    // being built, and the keys of the letters left for e-mail.
    QStringList meMall, liFalt, liVarde, liLista, liMail;
    TAnkomstlista liAnKom;

    bool Registrera = true;  // rbJa
    bool Epost = true;       // cbEpost

    std::function<void(int)> SattAntalSteg;
    std::function<void(int)> Steg;

    // The catalogue of the claim-letter kind and the register groups.
    void Forbered();
    // A run to output mode `satt` in mode `lage` with today as `idag`;
    // records when Registrera is set or the mode is rbEnskild. A claim
    // template without text ends it before it starts, after its message.
    TReklBrevResultat Kor(int satt, int lage, const QString &idag);

    // The stored issues of the journal at hand as its arrival list shows
    // them: row number, volume, issue and arrival date cut to their columns.
    struct TLagradUtgava {
        int RadNr = 0;
        QString Volym, Nummer, AnkDatum;
    };

private:
    void NySidaFor(bool skrivs);
    void FyllVarden(const TPost &prel, const QString &idag);
    // Marks the claimed issue in the arrival rows of the letter at hand, as
    // RegistreraAnkomstrad marks it in the journal's whole list.
    void RegistreraUtgava(const QString &tsId, const QString &hanvisning, const QString &idag);

    QList<TLagradUtgava> m_lagrade;
    QString m_lagradeTs;
    bool m_harTs = false;
    TPost m_tidskrift;

    TRegistergrupp m_ts, m_lv;
};
