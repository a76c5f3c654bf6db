#pragma once
// The pick list: every record of one register in name order, narrowed by a
// search text; the chosen row comes back in AktuellPost, one cell per element.

#include "core/data/tabellnamn.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class TGrid;

class TfmRegLista : public QDialog {
    Q_OBJECT
public:
    explicit TfmRegLista(QWidget *parent = nullptr);
    ~TfmRegLista() override;

    QLabel *Label1;
    QLineEdit *edSok;
    QPushButton *bnValj;
    QPushButton *bnStang;
    QAction *acValj;
    QAction *acStang;
    TGrid *sgLista;

    // The form's Tag: llMedRetur offers the return destinations "*1" and
    // "*2" first; activation resets it to llVanlig.
    enum Listlage : int { llVanlig = 0, llMedRetur = 1 };
    int ListRegister = tbTsReg;  // tbTsReg, tbPsReg, tbLvReg or tbAmReg
    int Vald = 0;          // 1 when the user chose a row

    // Shows the list of register `reg` under caption text `rubrikText`;
    // true when a row was chosen, its cells then in AktuellPost 1...
    bool Valj(int reg, int rubrikText, bool medSpecial);

    void FormActivate();
    void FormCanResize();
    void edSokChange();
    void edSokKeyUp(int tangent);
    void sgListaDblClick();
    void bnValjClick();
    void bnStangClick();
    void FormDeactivate();
    void edSokMouseMove();
    void FormMouseMove();

protected:
    bool eventFilter(QObject *objekt, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *m_hover = nullptr;  // the field with the hover look
};

// The pick list made at start-up; null until then.
extern TfmRegLista *fmRegLista;

// Lets the user pick a record of register `reg` (1, 2, 3 or 5) under caption
// text `rubrikText`, with "*1" and "*2" offered first when `medSpecial`.
// True when something was chosen: its id in AktuellPost[fRegister::Id], its
// name in AktuellPost[fRegister::Namn]. Uses fmRegLista, or a list of its own before start-up made one.
bool ValjFranLista(int reg, int rubrikText, bool medSpecial = false);
