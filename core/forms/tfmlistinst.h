/*
 * Declares the print-format dialog class. Its widget members are public and carry the same names
 * as their object names. The private Falt gathers the fields that can be used only when a printer
 * exists.
 */
#pragma once
// The print-format dialog: per output kind the printer setup, the margins
// and the layout of circulation lists and claim letters.

#include <QDialog>

class QAbstractButton;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class TfmListInst : public QDialog {
    Q_OBJECT
public:
    explicit TfmListInst(QWidget *parent = nullptr);

    QTabWidget *tbListInst;
    QWidget *tsCirklista;
    QWidget *tsReklamationsbrev;
    QWidget *tsArbetslistor;
    QComboBox *cbSkrivareC;
    QRadioButton *rbLista;
    QRadioButton *rbEtikett;
    QSpinBox *seBredd;
    QSpinBox *seHojd;
    QPushButton *bnLMarginal;
    QComboBox *cbSkrivareR;
    QSpinBox *seFOver;
    QSpinBox *seFLeft;
    QPushButton *bnRMarginal;
    QComboBox *cbSkrivareA;
    QPushButton *bnAMarginal;
    QPushButton *bnSpara;
    QPushButton *bnAvbryt;
    QPushButton *bnStang;

    // Set by any user change to a printer, layout, spin box or margin; cleared on reading and
    // after a successful write.
    bool Andrad = false;

    void FormActivate();
    void VisaVarden();
    void cbSkrivareChange(QComboBox *kombo);
    void rbLayoutClick(QAbstractButton *knapp);
    void bnMarginalClick(QPushButton *knapp);
    void bnSparaClick();
    void bnAvbrytClick();
    void bnStangClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The widgets FormActivate enables or disables together, depending on whether any printer
    // exists.
    QList<QWidget *> Falt() const;
};
