#pragma once
// The margin dialog: top, left and bottom margin of one output kind, handed
// over and back through MarginalPost; its Tag says 1 saved, 0 closed.

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

struct TMarginalPost {
    int Topp = 0;
    int Vanster = 0;
    int Botten = 0;
};
extern TMarginalPost MarginalPost;

class TfmMarginal : public QDialog {
    Q_OBJECT
public:
    explicit TfmMarginal(QWidget *parent = nullptr);
    ~TfmMarginal() override;

    QLabel *lbRubrik;
    QLabel *lbOver;
    QLabel *lbLeft;
    QLabel *lbUnder;
    QSpinBox *seOver;
    QSpinBox *seLeft;
    QSpinBox *seUnder;
    QPushButton *bnSpara;
    QPushButton *bnStang;

    void FormActivate();
    void bnSparaClick();
    void bnStangClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
};

extern TfmMarginal *fmMarginal;
