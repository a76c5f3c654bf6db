#pragma once
// The renewal inquiries window: person and supplier ranges, the renewal
// months and the free text ("fragli.dat") over TFragelista; mailed pages go
// to the e-mail batch afterwards.

#include "reports/fragelista.h"
#include "reports/tfmfastutskrift.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

class TfmUtFragLi : public TFastUtskriftsform {
    Q_OBJECT
public:
    explicit TfmUtFragLi(QWidget *parent = nullptr);

    QComboBox *cbPsFrom;
    QComboBox *cbPsTom;
    QComboBox *cbLvFrom;
    QComboBox *cbLvTom;
    QSpinBox *seFrom;
    QSpinBox *seTom;
    QGroupBox *gbUtskrift;
    QCheckBox *cbEpost;
    QPlainTextEdit *meText;

    TFragelista Lista;

protected:
    TFastUtskrift &Korning() override { return Lista; }
    void FyllUrval() override;
    void LasUrval() override;
    int AntalPoster() override;
    void VisaResultat(int antal) override;
    void EfterKorning() override;
    void FormDeactivate() override;

private:
    bool m_fylld = false;
};

// The month boxes of the renewal printouts: 1 to 12, typed values refused,
// From never above To.
void KopplaManader(QSpinBox *fran, QSpinBox *till);
