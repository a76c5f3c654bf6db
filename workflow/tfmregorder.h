#pragma once
// One order to a supplier: the journal ordered, the orderer and the
// supplier's e-mail address, the remark, and for a new order the choice to
// create the journal at once with its recipients. Saved, deleted, printed
// and e-mailed as a document; the rules live in bestallning.

#include "workflow/bestallning.h"

#include <QDialog>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TfmMottagare;

class TfmRegOrder : public QDialog {
    Q_OBJECT
public:
    // The order id as OverforPost carries it; empty for a new order. `idag`
    // is today (YYYYMMDD); empty takes the system's date.
    explicit TfmRegOrder(const QString &id, QWidget *parent = nullptr, const QString &idag = {});

    // Edit1..Edit14 by their number; element 0 unused. Edit1..Edit13 carry
    // their field's Tag (field = Tag + 1); Edit14 shows today's date.
    std::array<QLineEdit *, 15> Editar{};
    QComboBox *cbLev;
    QComboBox *cbEmail;
    QPlainTextEdit *meAnm;
    QCheckBox *ckTsReg;
    QListWidget *liMottagare;
    QPushButton *bnNy;
    QPushButton *bnAndra;
    QListWidget *liLista;  // the order document, hidden
    QAction *acSpara, *acTaBort, *acSkrivUt, *acMaila, *acStang;
    QAction *meSkarmKopia;
    QToolButton *bnSpara, *bnTaBort, *bnSkrivUt, *bnMaila, *bnStang;
    TfmMottagare *Mottagardialog;  // the recipient dialog the form creates

    void FormActivate();
    void cbLevChange();
    void ckTsRegClick();
    void bnNyClick();
    void bnAndraClick();
    bool bnSparaClick();
    void bnTaBortClick();
    void SkapaLista();
    void bnSkrivUtClick();
    void bnMailaClick();
    // Enter in the edit of `tag` moves the focus on the cycle of the Tags;
    // the edit in focus and the one under the pointer are highlighted as in
    // the register windows.
    void Edit1KeyDown(int tag);

    const TBestallning &Bestallning() const { return m_best; }

protected:
    bool eventFilter(QObject *objekt, QEvent *handelse) override;

private:
    QLineEdit *EditMedTag(int tag) const;
    TBestallning LasFormular() const;
    void OppnaMottagare(int rad);
    QString ValtLeverantorsNamn() const;

    QString m_id;
    QString m_idag;
    QWidget *m_hover = nullptr;  // the edit under the pointer
    TBestallning m_best;
};
