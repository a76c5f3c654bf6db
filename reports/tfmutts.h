/*
 * Declares the journal list form: its selection widgets and the TTidskriftslista that it returns
 * to the base form as the run.
 */
#pragma once
// The journal list window: a title range and the page-per-journal switch
// over TTidskriftslista.

#include "reports/tfmfastutskrift.h"
#include "reports/tidskriftslista.h"

class QComboBox;
class QLabel;
class QRadioButton;

class TfmUtTs : public TFastUtskriftsform {
    Q_OBJECT
public:
    explicit TfmUtTs(QWidget *parent = nullptr);

    QLabel *lbFrom;
    QLabel *lbTom;
    QLabel *lbRubrik;
    QComboBox *cbTsFrom;
    QComboBox *cbTsTom;
    QRadioButton *rbNej;
    QRadioButton *rbJa;

    TTidskriftslista Lista;

    void rbClick(QRadioButton *knapp);

protected:
    TFastUtskrift &Korning() override { return Lista; }
    void FyllUrval() override;
    void LasUrval() override;
    int AntalPoster() override;

private:
    // 1 for "No" and 2 for "Yes", matching the button the constructor checks.
    int m_sidbyte = 1;
    bool m_fylld = false;
};
