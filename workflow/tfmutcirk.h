#pragma once
// Circulation list printing: arrived today (Tag 1), arrived on a given day
// (Tag 2) or the extra list (Tag 3), over the window-free TCirkUtskrift.

#include "core/forms/tfmprtscr.h"
#include "workflow/cirkutskrift.h"

class QAction;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;
class TfmExtraLista;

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
    // The extra list: one row a grid row, the cells of ExtraKolumn; a row
    // without a journal id is free and prints nothing.
    QTableWidget *sgExtra;
    QPushButton *bnNy;
    QPushButton *bnAndra;
    QPushButton *bnTaBort;
    QPushButton *bnSpara;
    QPushButton *bnSparade;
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
    void bnNyClick();
    void bnAndraClick();
    void bnTaBortClick();
    void bnSparaClick();
    void bnSparadeClick();

protected:
    void SattSkriver(bool skriver) override;

private:
    QList<TExtraRad> ExtraRader() const;
    QStringList ExtraCeller(int rad) const;
    void SattExtraCeller(int rad, const QStringList &celler);
    // The row dialog for row `rad`, -1 for a new one.
    void OppnaExtraLista(int rad);
    TfmExtraLista *ExtraDialog();
    TfmExtraLista *m_extraDialog = nullptr;  // own, when none was made at start-up
    bool m_forberedd = false;
};
