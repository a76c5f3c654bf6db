#pragma once
// One numbered text changed, beside its factory wording, or a new text added.
// The Tag brings the text's number in, or -1 for a new text; after closing it
// holds 1 when the text was saved, 0 when not. Nr() is the saved number.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfmRegTxt : public QDialog {
    Q_OBJECT
public:
    explicit TfmRegTxt(QWidget *parent = nullptr);

    QLabel *lbNrRubrik;
    QLabel *lbNr;
    QLabel *lbTextNamn;
    QLineEdit *edTextNamn;
    QLabel *lbOrgText;
    QLineEdit *edOrgText;
    QPushButton *bnLagra;
    QPushButton *bnAvbryt;

    int Nr() const { return m_nr; }

    void FormActivate();
    // Saves and closes; an engine error is shown and the dialog stays open,
    // and a text that another workstation changed since it was read is
    // read again.
    void LagraText();
    void bnAvbrytClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Shows text m_nr as stored now (the next number while it is new).
    void VisaText();

    int m_nr = -1;  // -1 while the text is new
    QString m_laddad;  // the text as read, which a change compares with
};
