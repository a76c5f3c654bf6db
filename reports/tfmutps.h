#pragma once
// The person list window: persons by name or by department, the options and
// the free text ("perli.dat") over TPersonlista; mailed blocks go to the
// e-mail batch afterwards.

#include "reports/personlista.h"
#include "reports/tfmfastutskrift.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

class TfmUtPs : public TFastUtskriftsform {
    Q_OBJECT
public:
    explicit TfmUtPs(QWidget *parent = nullptr);

    QRadioButton *rbPerson;
    QRadioButton *rbAvd;
    QLabel *lbPsFrom;
    QLabel *lbPsTom;
    QComboBox *cbPsFrom;
    QComboBox *cbPsTom;
    QComboBox *cbAvdFrom;
    QComboBox *cbAvdTom;
    QSpinBox *seRedNiva;
    QCheckBox *cbPerson;
    QCheckBox *cbEpost;
    QRadioButton *rbLikFormig;
    QRadioButton *rbExakt;
    QLabel *lbText;
    QPlainTextEdit *meText;

    TPersonlista Lista;

    void rbUrvalClick();

protected:
    TFastUtskrift &Korning() override { return Lista; }
    void FyllUrval() override;
    void LasUrval() override;
    int AntalPoster() override;
    void VisaResultat(int antal) override;
    void EfterKorning() override;
    void FormDeactivate() override;
    // F12 prints a picture of the form and Shift+F1 closes it from the person boxes.
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    bool m_fylld = false;
};
