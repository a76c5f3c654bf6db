#pragma once
// The subscription renewals window: a supplier range and the renewal months
// over TFornyelselista.

#include "reports/fornyelselista.h"
#include "reports/tfmfastutskrift.h"

class QComboBox;
class QSpinBox;

class TfmUtPrenNy : public TFastUtskriftsform {
    Q_OBJECT
public:
    explicit TfmUtPrenNy(QWidget *parent = nullptr);

    QComboBox *cbLvFrom;
    QComboBox *cbLvTom;
    QSpinBox *seFrom;
    QSpinBox *seTom;

    TFornyelselista Lista;

protected:
    TFastUtskrift &Korning() override { return Lista; }
    void FyllUrval() override;
    void LasUrval() override;
    int AntalPoster() override;

private:
    bool m_fylld = false;
};
