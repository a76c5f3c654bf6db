#pragma once
// The intranet visit statistics window: the eleven counters summed over a
// period, printed as a picture of the window.

#include <QDialog>

class QAction;
class QDateEdit;
class QLabel;
class QListWidget;
class QToolButton;

class TfmWebStatistik : public QDialog {
    Q_OBJECT
public:
    explicit TfmWebStatistik(QWidget *parent = nullptr);

    QLabel *lbRubrik;
    QLabel *lbPeriod;
    QLabel *lbFrom;
    QLabel *lbTom;
    QDateEdit *dtFrom;
    QDateEdit *dtTom;
    QListWidget *liLista;
    QToolButton *bnBerakna;
    QToolButton *bnSkrivUt;
    QToolButton *bnHelp;
    QToolButton *bnAvsluta;
    QAction *meSkarmKopia;

    void FormActivate();
    void PLVisaStatistik();
    void bnSkrivUtClick();

protected:
    void showEvent(QShowEvent *e) override;
};
