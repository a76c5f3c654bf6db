#pragma once
// The loans of one journal, kept for the window's whole life: new loans,
// changes and returns through the loan dialog.

#include <QDialog>

class QAction;
class QLabel;
class QListWidget;
class QToolButton;

class TfmRegLan : public QDialog {
    Q_OBJECT
public:
    // The journal always comes from the opener.
    explicit TfmRegLan(const QString &tsId, QWidget *parent = nullptr);
    ~TfmRegLan() override;

    QLabel *lbRubrik;
    QListWidget *liLan;
    QAction *acNy;
    QAction *acAndra;      // Tag 2: change
    QAction *acAterLamna;  // Tag 3: return
    QAction *acAvsluta;
    QToolButton *bnNy;
    QToolButton *bnAndra;
    QToolButton *bnAterLamna;
    QToolButton *bnAvsluta;

    QString TsId() const { return m_tsId; }
    void FormActivate();
    void bnNyClick();
    // The dialog in the mode of `action`'s Tag for the selected line.
    void bnAndraClick(QAction *action);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Fyll();
    QString m_tsId;
};

// The journal register's loans button: the loans of `tsId`, modal, freed after.
void VisaTidskriftslan(QWidget *agare, const QString &tsId);
// The menu code without a journal: says where loans are reached, opens nothing.
void VisaLanUtanTidskrift();
