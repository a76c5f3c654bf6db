#pragma once
// Circulation list printing: arrived today (Tag 1), arrived on a given day
// (Tag 2) or the extra list (Tag 3), over the window-free TCirkUtskrift.

#include "core/print/tfmprtscr.h"
#include "workflow/cirkutskrift.h"

class QAction;
class QDateEdit;
class QLabel;
class QProgressBar;
class QTableWidget;
class QToolButton;
class QWidget;

class TfmUtCirk : public TUtskriftsram {
    Q_OBJECT
public:
    explicit TfmUtCirk(QWidget *parent = nullptr);

    QWidget *pnIdag;
    QWidget *pnDatum;
    QWidget *pnExtra;
    QLabel *lbIdag;
    QLabel *lbDatum;
    QLabel *lbExtra;
    QDateEdit *edAnkDatum;
    QTableWidget *sgExtra;  // set up by the extra list
    QProgressBar *gaProgress;
    QAction *acAvbrytUtskrift;
    QToolButton *bnAvbrytUtskrift;

    TCirkUtskrift Utskrift;

    void FormActivate() override;
    void bnUtskriftClick(QAction *sender) override;
    void PNORub() override;
    bool FNSidKontroll(int antal) override;
    void bnAvbrytUtskriftClick();
    void ValjSkrivareFont(QAction *sender);

protected:
    void SattSkriver(bool skriver) override;

private:
    QList<TExtraRad> ExtraRader() const;
    bool m_forberedd = false;
};
