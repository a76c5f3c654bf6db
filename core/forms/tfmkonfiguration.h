#pragma once
// This workstation's five directories and its number, saved to the local
// settings record and the database's INI file.

#include "core/forms/tfmverktygsrad.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;

class TfmKonfiguration : public QDialog {
    Q_OBJECT
public:
    explicit TfmKonfiguration(QWidget *parent = nullptr);

    QLabel *lbProgram, *lbGloBalaFiler, *lbLokalaFiler, *lbBackUp, *lbExport, *lbArbStation;
    QLineEdit *edProgram;
    QLineEdit *edGloBalaFiler;
    QLineEdit *edLokalaFiler;
    QLineEdit *edBackUp;
    QLineEdit *edExport;
    QSpinBox *seArbStation;
    TVerktygsrad verktyg;

    bool andrad() const { return m_andrad; }

    void FormActivate();
    // Saves and closes; stays open after the message when the values are refused.
    void bnSparaClick();
    void bnAvbrytClick();
    void bnStangClick();
    void reject() override;

signals:
    // Saved with this workstation number, for the main window's status bar.
    void ArbStationSparad(int nummer);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *Katalogedit(int nr) const;
    bool m_andrad = false;
};
