#pragma once
// One loan, read only: the loan of the key text the opener sets.

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;

class TfmVisaLan : public QDialog {
    Q_OBJECT
public:
    explicit TfmVisaLan(QWidget *parent = nullptr);
    ~TfmVisaLan() override;

    // Journal title, issue, borrower, loan date, due date, waiting-list date,
    // last demand date, remark.
    QLineEdit *edTitel, *edNr, *edLantagare, *edLanDatum, *edForfDatum, *edVanteDatum, *edKravDatum, *edAnmarkning;

    QString Nyckeltext;

    void FormActivate();

protected:
    void showEvent(QShowEvent *e) override;
};

extern TfmVisaLan *fmVisaLan;

// Shows the loan of `nyckeltext` and returns when the window is closed.
void VisaLan(QWidget *agare, const QString &nyckeltext);
// Prints loan lines through the list printout: the heading in lines 0-5, the body after.
void SkrivUtLanlista(QWidget *agare, const QStringList &rader);
