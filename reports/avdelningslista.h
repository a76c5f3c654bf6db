#pragma once
// Journals per department without the window: per department group one page
// of every journal reaching the group's readers, with the readers, the
// group's share of the circulation cost, the direct copies and their cost.

#include "reports/fastutskrift.h"

#include <QHash>
#include <QMap>

// One journal of a group (an item of liAvd).
struct TAvdTidskrift {
    QString Titel;
    QString TsId;
    int Lasare = 0;
    int Exemplar = 0;
    double Pris = 0;
    double Cirkulerande = 0;
    qint64 Andel = 0;  // the exact share, in hundredths
};

// The costs of one line: `procent` scales them all; `allaLasare` is the
// journal's circulation rows in all.
struct TAvdKostnad {
    double PerLasare = 0;
    double Cirkulation = 0;
    double Direkt = 0;
};
TAvdKostnad BeraknaAvdKostnad(const TAvdTidskrift &t, int allaLasare, int procent, bool exakt);

class TAvdelningslista : public TFastUtskrift {
public:
    TAvdelningslista();

    QStringList Grupper;  // group keys in order
    int Niva = 50;
    int Procent = 100;
    bool Exakt = false;

    void PNORub() override;
    // Adds one person's journal lines ("CD") to the group's journals.
    void PLLagraAvdTs(const QString &psId, const QStringList &rader, QMap<QString, TAvdTidskrift> &avd);

protected:
    int Skriv() override;
    bool Behall() const override { return Sidor() > 0; }

private:
    // Readers on the list that `psId` is on (RaknaPaCirkLista), each reader
    // and journal taken from those the run read.
    int PaLista(const QString &tsId, const QString &psId);

    TLasarraknare m_raknare;
    QHash<QString, QHash<QString, int>> m_paLista;  // journal id, RaknaPaCirkLista
    QHash<QString, TPost> m_lasare;       // the exact shares' readers, by id
    QHash<QString, TPost> m_tidskrifter;  // and their journals
    QString m_grupp;
};
