#pragma once
// Cost per reader without its window: per journal of a title range what its
// copies cost, what the circulating copies cost per reader and how the
// readers spread over departments; then the sums per owner and department.

#include "reports/fastutskrift.h"

#include <QMap>

// One summary item (liAgare): an owner code or a department group, L(10).
struct TKostnadspost {
    int Tidskrifter = 0;
    double Total = 0;
    double Cirkulation = 0;
    int Lasare = 0;
    double Lasarkostnad = 0;
};

class TKostnadslista : public TFastUtskrift {
public:
    TKostnadslista();

    TNamnintervall Urval = TNamnintervall::Av({}, {});
    bool Detalj = true;  // false prints only the summaries
    int Niva = 11;

    // The summary items of the last run, by key.
    const QMap<QString, TKostnadspost> &Agare() const { return m_agare; }

    void PNORub() override;

protected:
    int Skriv() override;

private:
    void SkrivTidskrift(const TPost &ts);
    void SkrivSammanstallning();
    TKostnadspost &Post(const QString &nyckel) { return m_agare[Fast(nyckel, 10)]; }

    TLasarraknare m_raknare;
    QMap<QString, TKostnadspost> m_agare;
};
