#pragma once
// The subscription renewals without their window: per supplier of a name
// range one page, addressed to the supplier, of the journals it delivers
// whose renewal month lies in a month range, with the coming period.

#include "reports/fastutskrift.h"

#include <array>

// The subscription period of renewal month `manad` (1-12) seen from `idag`:
// "MM.YY-MM.YY".
QString Prenumerationsperiod(int manad, const QDate &idag);

class TFornyelselista : public TFastUtskrift {
public:
    TFornyelselista();

    TNamnintervall Leverantorer = TNamnintervall::Av({}, {});
    int FranManad = 1;
    int TillManad = 12;

    void PNORub() override;

protected:
    int Skriv() override;
    bool Behall() const override { return Sidor() > 0; }

private:
    std::array<QString, 4> m_adress;  // the supplier's fields 2-5
};
