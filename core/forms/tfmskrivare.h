#pragma once
// The printer setup dialog: printer and font of the two setups of the
// print-format record.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTabBar;
struct TSkrivarInst;

// Closing a print-format dialog: changes are saved by `spara` when the user
// says so, else read back from the file; either way none are left.
void FragaOmSparaUtskriftsformat(bool &andrad, const std::function<void()> &spara);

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
