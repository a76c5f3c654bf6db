#pragma once
// The arrival statistics window: arrivals and copies per month of a chosen
// year, printed as a picture of the window.

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QToolButton;

class TfmVisaStatistik : public QDialog {
    Q_OBJECT
public:
    explicit TfmVisaStatistik(QWidget *parent = nullptr);

    QLabel *lbRubrik;
    QLabel *lbAr;
    QComboBox *cbAr;
    QListWidget *liLista;
    QToolButton *bnBerakna;
    QToolButton *bnSkrivUt;
    QToolButton *bnHelp;
    QToolButton *bnAvsluta;
    QAction *meSkarmKopia;
    QProgressBar *gaProgress;

    void FormActivate();
    void bnBeraknaClick();
    void bnSkrivUtClick();

protected:
    void showEvent(QShowEvent *e) override;
};

// The tool bar of both statistics windows: compute, print, help, quit, and
// the pop-up entry printing the window.
void ByggStatistikram(QDialog *form, QToolButton *&berakna, QToolButton *&skrivUt, QToolButton *&hjalp,
                      QToolButton *&avsluta, QAction *&skarmKopia);
