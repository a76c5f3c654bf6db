#pragma once
// The orders by title or by date; a new order or the chosen one opens in
// the order form.

#include <QDialog>

class QAction;
class QListWidget;
class QRadioButton;
class QToolButton;

class TfmBestVal : public QDialog {
    Q_OBJECT
public:
    explicit TfmBestVal(QWidget *parent = nullptr);

    QListWidget *liBestallning;
    QRadioButton *rbTitel;  // order 1: by title
    QRadioButton *rbDatum;  // order 0: by the order's date and time
    QAction *acNy, *acAndra, *acStang;
    QToolButton *bnNy, *bnAndra, *bnStang;

    void FormActivate();
    // Fills the list in the chosen order; the first line, or line `rad`, is selected.
    void FlyttaTillEdit(int rad = 0);
    void bnNyClick();
    void bnAndraClick();
    void rbTitelClick();

private:
    bool m_efterTitel = true;
};
