#pragma once
// Issues not returned: per journal in a title range, the issues that arrived
// within a date range and have not come back, on the printout skeleton.

#include "reports/utskriftsform.h"

class QComboBox;
class QLineEdit;

class TfmUtEjAter : public TUtskriftsform {
    Q_OBJECT
public:
    explicit TfmUtEjAter(QWidget *parent = nullptr);

    QLineEdit *edDatFrom;
    QLineEdit *edDatTom;
    QComboBox *cbTsFrom;
    QComboBox *cbTsTom;

    // Today as the form sees it, YYYYMMDD; empty for the real day.
    QString Idag;

    void bnUtskriftClick(QAction *sender) override;
    void PNORub() override;

protected:
    void OppnaTabeller() override;
    void FyllUrval() override;
    int AntalPoster() override;
    int SkrivPoster() override;
};
