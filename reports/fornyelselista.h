#pragma once
// The subscription renewals without their window: per supplier of a name
// range one page, addressed to the supplier, of the journals it delivers
// whose renewal month lies in a month range, with the coming period.

#include "reports/fastutskrift.h"

#include <array>

// The subscription period of renewal month `manad` (1-12) seen from `idag`:
// "MM.YY-MM.YY".
QString Prenumerationsperiod(int manad, const QDate &idag);

// The address block of a supplier's page, each line cut to 36: the name, then
// the first three fields from field 3 on that the supplier map gives no other
// role (claim templates, claim days, order text).
std::array<QString, 4> Leverantorsadress(const TPost &lv);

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
    std::array<QString, 4> m_adress;  // Leverantorsadress of the page's supplier
};
