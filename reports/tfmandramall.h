#pragma once
// The choice of the claim-letter template for one preliminary claim, named
// by OverforPost.Id; the chosen number comes back in OverforPost.Nr and the
// form's Tag is 1 when one was chosen.

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfmAndraMall : public QDialog {
    Q_OBJECT
public:
    explicit TfmAndraMall(QWidget *parent = nullptr);

    QComboBox *cbMall;
    QLabel *lbTitel;
    QLabel *lbLeverantor;
    QLabel *lbNummer;
    QPlainTextEdit *meMall;
    QPushButton *bnSpara;
    QPushButton *bnHelp;
    QPushButton *bnStang;
    QPushButton *bnOk;

    void FormActivate();
    void bnOkClick();

protected:
    void showEvent(QShowEvent *e) override;
};
