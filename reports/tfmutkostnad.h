#pragma once
// The cost-per-reader window: a title range, the detail switch and the
// department level over TKostnadslista.

#include "reports/kostnadslista.h"
#include "reports/tfmfastutskrift.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

class TfmUtKostnad : public TFastUtskriftsform {
    Q_OBJECT
public:
    explicit TfmUtKostnad(QWidget *parent = nullptr);

    QLabel *lbRubrik;
    QComboBox *cbTsFrom;
    QComboBox *cbTsTom;
    QRadioButton *rbNej;
    QRadioButton *rbJa;
    QSpinBox *seRedNiva;

    TKostnadslista Lista;

protected:
    TFastUtskrift &Korning() override { return Lista; }
    void FyllUrval() override;
    void LasUrval() override;
    int AntalPoster() override;

private:
    bool m_fylld = false;
};
