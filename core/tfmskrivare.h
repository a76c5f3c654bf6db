#pragma once
// The printer setup dialog: printer and font of the two setups of the
// print-format record.

#include <QDialog>

class QLabel;
class QPushButton;
class QTabBar;
struct TSkrivarInst;

class TfmSkrivare : public QDialog {
    Q_OBJECT
public:
    explicit TfmSkrivare(QWidget *parent = nullptr);

    QTabBar *tcSkrivare;
    QLabel *lbSkrivare;
    QLabel *lbSkrivarNamn;
    QLabel *lbProvText;
    QPushButton *bnASkrivare;
    QPushButton *bnAFont;
    QPushButton *bnSpara;
    QPushButton *bnAvbryt;
    QPushButton *bnStang;

    bool Andrad = false;

    int Installning() const;  // 1 or 2, the current tab
    void FormActivate();
    void VisaInstallning();
    void tcSkrivareChange();
    void bnASkrivareClick();
    void bnAFontClick();
    void bnSparaClick();
    void bnAvbrytClick();
    void bnStangClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    TSkrivarInst &Inst();
};
