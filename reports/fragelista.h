#pragma once
// The renewal inquiries without their window: per reader one page of the
// journals reaching the person that are due for renewal in a month range
// and come from suppliers in a name range, under the library's free text;
// readers with an e-mail address get the page as a row of pslista.db.

#include "reports/fastutskrift.h"

class TFragelista : public TFastUtskrift {
public:
    TFragelista();

    TNamnintervall Personer = TNamnintervall::Av({}, {});
    TNamnintervall Leverantorer = TNamnintervall::Av({}, {});
    int FranManad = 1;
    int TillManad = 12;
    bool Epost = true;
    QStringList Fritext;

    int AntalPersoner() const { return m_personer; }
    int Epostade() const { return m_epost; }

    void PNORub() override;
    // True when the journal line's renewal month and first supplier are in the ranges.
    bool Kvalificerar(const QString &rad) const;

protected:
    int Skriv() override;
    bool Behall() const override { return Sidor() > 0; }

private:
    void SkrivPerson(const TPost &ps, const QStringList &rader);

    TLasarraknare m_raknare;
    QString m_prisRubrik;
    int m_personer = 0;
    int m_epost = 0;
};
