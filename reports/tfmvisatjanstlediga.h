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

protected:
    void showEvent(QShowEvent *e) override;
};

// Shows the list modally: the chosen person's id (also in OverforPost.Id),
// empty when none was chosen.
QString ValjTjanstledig(QWidget *parent);
