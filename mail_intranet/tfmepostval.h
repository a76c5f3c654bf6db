#pragma once
// The stored free e-mails, by subject or by date, all, sent or unsent; a new
// one or the chosen one opens in the editor.

#include <QDialog>

class QAction;
class QListWidget;
class QRadioButton;
class QToolButton;

class TfmEpostVal : public QDialog {
    Q_OBJECT
public:
    explicit TfmEpostVal(QWidget *parent = nullptr);

    QListWidget *liArende;
    QRadioButton *rbAmne;
    QRadioButton *rbRegTid;
    QRadioButton *rbAlla;
    QRadioButton *rbSanda;
    QRadioButton *rbUtkast;
    QAction *acNy, *acAndra, *acStang;
    QToolButton *bnNy, *bnAndra, *bnStang;

    void VisaLista();
    void bnNyClick();
    void bnAndraClick();
};
