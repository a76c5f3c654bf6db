#pragma once
// The persons on leave: a list to print or to pick a person from, whom the
// person register then shows.

#include "reports/tjanstlediga.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QToolButton;

class TfmVisaTjanstlediga : public QDialog {
    Q_OBJECT
public:
    explicit TfmVisaTjanstlediga(QWidget *parent = nullptr);

    QLabel *lbRubrik;
    QLabel *lbTjanstLedig;
    QListWidget *liLista;
    QToolButton *bnVisaPerson;
    QToolButton *bnSkrivUt;
    QToolButton *bnAvsluta;

    void FormActivate();
    void bnVisaPersonClick();
    void bnAvslutaClick();
    void bnSkrivUtClick();
    // The person chosen to be shown; empty when none.
    const QString &ValdPerson() const { return m_vald; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString m_vald;
};

// Shows the list modally: the chosen person's id, empty when none was chosen.
QString ValjTjanstledig(QWidget *parent);
