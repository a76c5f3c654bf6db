#pragma once
// The old-volume register: the shared register window over GAREG.DB, one
// journal's year per record, keyed by journal id and year. No tabs, no link
// rows, no cascade.

#include "registers/tfmregister.h"

class TfmRegGa : public TfmRegister {
    Q_OBJECT
public:
    explicit TfmRegGa(QWidget *parent = nullptr);
    ~TfmRegGa() override;

    // Every activation shows the journal's volume of the year selected in
    // the list again, as another window may have written it meanwhile;
    // never over changes not yet saved.
    void FormActivate() override;
    // The year (column 1) of the list's selected row.
    QString HamtaUtgAr() const;
    bool KontrollFalt(int k) override;

protected:
    void VisaLankar() override;

private:
    QString m_tsId;  // journal id and year of the record last shown
    QString m_ar;
    bool m_forsta = true;
};
