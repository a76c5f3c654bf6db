#pragma once
// The login dialog of start-up.

#include <QDialog>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class TfmLosen : public QDialog {
    Q_OBJECT
public:
    explicit TfmLosen(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *edUser;
    QLineEdit *edLosen;
    QPushButton *bnOK;
    QPushButton *bnAvbryt;

    void FormActivate();
    void edUserKeyPress();
    void edLosenKeyPress();
    void bnOKClick();
    void bnAvbrytClick();

protected:
    void showEvent(QShowEvent *e) override;
};

// The user name and password rows of the login and of the user form, as
// rows 0 and 1 of the grid returned.
QGridLayout *SkapaNamnOchLosen(QWidget *form, QLabel *&lbNamn, QLineEdit *&edNamn, QLabel *&lbLosen,
                               QLineEdit *&edLosen);

// Start-up: logs the user in; cancelling ends the program (ProgramAvslut).
void VisaInloggning();
