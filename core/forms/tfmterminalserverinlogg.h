#pragma once
// Asks a terminal-server client which terminal user (1..25) it is.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfmTerminalServerInLogg : public QDialog {
    Q_OBJECT
public:
    explicit TfmTerminalServerInLogg(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *edUser;
    QPushButton *bnOK;
    QPushButton *bnAvbryt;

    void FormActivate();
    void bnOKClick();
    void bnAvbrytClick();

protected:
    void showEvent(QShowEvent *e) override;
};

// Start-up: sets `TerminalAnvandare`; cancelling ends the program (ProgramAvslut).
void VisaTerminalInloggning();
