#pragma once
// Preliminary claims: the supplier range and year of the run, over the
// window-free TPrelReklUtskrift.

#include "core/forms/tfmprtscr.h"
#include "workflow/prelrekl.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QToolButton;

class TfmUtPrelRekl : public TUtskriftsram {
    Q_OBJECT
public:
    explicit TfmUtPrelRekl(QWidget *parent = nullptr);
    ~TfmUtPrelRekl() override;

    QLabel *lbFrom;
    QLabel *lbTom;
    QLabel *lbRubrik;
    QComboBox *cbLvFrom;
    QComboBox *cbLvTom;
    QComboBox *cbUtgAr;
    QListWidget *liSort;
    QListWidget *liAnKom;
    QListWidget *liLista;
    QProgressBar *gaProgress;
    QAction *acAvbrytUtskrift;
    QToolButton *bnAvbrytUtskrift;
    QAction *acHelp;
    QToolButton *bnHelp;

    TPrelReklUtskrift Utskrift;
    // Today as the run sees it, YYYYMMDD; empty for the real day.
    QString Idag;

    void FormActivate() override;
    void bnUtskriftClick(QAction *sender) override;
    void PNORub() override;
    bool FNSidKontroll(int antal) override;
    void bnAvbrytUtskriftClick();
    void bnHelpClick();

protected:
    void SattSkriver(bool skriver) override;
};

extern TfmUtPrelRekl *fmUtPrelRekl;
