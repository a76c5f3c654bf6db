#pragma once
// Claim maintenance: the preliminary claims per supplier, where claims are
// dropped or given another letter template, over the window-free TReklAndra.

#include "workflow/reklandra.h"

#include <QDialog>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QToolButton;

class TfmAndraRekl : public QDialog {
    Q_OBJECT
public:
    explicit TfmAndraRekl(QWidget *parent = nullptr);
    ~TfmAndraRekl() override;

    QLabel *lbLev;
    QLabel *lbRubrik;
    QComboBox *cbLev;
    QListWidget *liRekl;
    QAction *acTaBort;
    QAction *acAndra;
    QAction *acHelp;
    QAction *acAvsluta;
    QToolButton *bnTaBort;
    QToolButton *bnAndra;
    QToolButton *bnHelp;
    QToolButton *bnAvsluta;

    TReklAndra Lista;
    // Shows the template choice for the running number in OverforPost.Id;
    // true when a template was chosen (its number in OverforPost.Nr).
    std::function<bool()> ValjMall;

    void FormActivate();
    void cbLevClick();
    void bnTaBortClick();
    void bnAndraClick();
    void bnHelpClick();
    void bnAvslutaClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void VisaListan();
    void ByggOm();
};

extern TfmAndraRekl *fmAndraRekl;
