#pragma once
// The journals-per-department window: a department range, the level, the
// percentage and the distribution rule over TAvdelningslista.

#include "reports/avdelningslista.h"
#include "reports/tfmfastutskrift.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

class TfmUtAvdelning : public TFastUtskriftsform {
    Q_OBJECT
public:
    explicit TfmUtAvdelning(QWidget *parent = nullptr);

    QComboBox *cbAvdFrom;
    QComboBox *cbAvdTom;
    QSpinBox *seRedNiva;
    QSpinBox *seProcent;
    QRadioButton *rbLikFormig;
    QRadioButton *rbExakt;

    TAvdelningslista Lista;

protected:
    TFastUtskrift &Korning() override { return Lista; }
    void FyllUrval() override;
    void LasUrval() override;
    int AntalPoster() override { return int(Lista.Grupper.size()); }
    void VisaResultat(int antal) override;

private:
    bool m_fylld = false;
};
