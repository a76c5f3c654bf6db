#pragma once
// One loan: registered (Tag 1), changed (Tag 2) or returned (Tag 3), over
// the window-free loan rules. The opener sets the journal of a new loan and
// the loan's key text; after a save OverforPost.Text names the saved loan.
// The Tag is 0 after a save.

#include <QDialog>

#include "core/data/dbanrop.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmAndraLan : public QDialog {
    Q_OBJECT
public:
    explicit TfmAndraLan(QWidget *parent = nullptr);
    ~TfmAndraLan() override;

    QComboBox *cbNr;
    QComboBox *cbPerson;
    QLineEdit *Edit3;  // loan date
    QLineEdit *Edit4;  // due date
    QLineEdit *Edit5;  // waiting-list date
    QLineEdit *Edit6;  // last demand date
    QLineEdit *Edit7;  // remark
    QAction *acSpara;
    QPushButton *bnOk;
    QPushButton *bnAvbryt;

    // Today and the time of a new loan as the form sees them; empty for the real ones.
    QString Idag, Tid;
    // The journal of a new loan and the key text of the loan shown.
    QString TsId, Nyckeltext;

    void FormActivate();
    void bnOkClick();
    // The date edits' check when one is left, unless the focus goes to cancel.
    void Edit1Exit(QLineEdit *edit);
    // Focuses the control of check result `falt` (a LanFalt).
    void SetFokus(int falt);
    void VisaNamnborjan();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    QString m_tsId;
    QString m_nyckel;
    TPost m_laddad;
    bool m_sparar = false;  // the save checks every field and says it once
};

extern TfmAndraLan *fmAndraLan;

// Runs the loan dialog in mode `tag` for journal `tsId` and key text
// `nyckeltext`; true when the loan was saved (OverforPost.Text names it).
bool KorAndraLan(QWidget *agare, int tag, const QString &tsId, const QString &nyckeltext);
