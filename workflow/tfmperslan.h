#pragma once
// Loans per person: a read-only person browser on the person register's
// screen template with name or code search, the person's circulation and
// direct-copy counts and the person's loans.

#include "core/formkit/funkkomp.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;

class TfmPersLan : public QDialog {
    Q_OBJECT
public:
    explicit TfmPersLan(QWidget *parent = nullptr);
    ~TfmPersLan() override;

    QWidget *paPerson;  // Edit<f> and Label<f> laid out by the screen template
    QLineEdit *edSok;
    QRadioButton *rbSokNamn;
    QRadioButton *rbSokKod;
    QListWidget *liSok;
    QLineEdit *edCirk;  // journals whose circulation lists hold the person
    QLineEdit *edDB;    // direct copies "DB"
    QLineEdit *edDI;    // direct copies "DI"
    QLabel *lbRubrik;
    QListWidget *liLan;
    QAction *acForsta, *acForegaende, *acNasta, *acSista;
    QAction *acMer;
    QAction *acSkrivUt;
    QAction *acAvsluta;
    QToolButton *bnForsta, *bnForegaende, *bnNasta, *bnSista;
    QToolButton *bnMer;
    QToolButton *bnSkrivUt;
    QToolButton *bnAvsluta;

    // The person shown; kept across activations.
    QString PsId() const { return m_psId; }

    void FormActivate();
    // Shows person `psId`; false when there is none.
    bool VisaPerson(const QString &psId);
    void Navigera(int atgard);
    void edSokChange();
    void edSokReturn();
    void liSokClick();
    void bnAndraClick();
    void bnSkrivUtClick();
    QStringList Utskriftsrader() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    int Index() const;
    TSkarmlayout m_layout;
    QString m_psId;
};
