#pragma once
// The library notices by subject or newest first, all of them or those
// before, during or after their publishing period; a new one or the chosen
// one opens in the editor.

#include <QDialog>

class QAction;
class QListWidget;
class QRadioButton;
class QToolButton;

class TfmBiblVal : public QDialog {
    Q_OBJECT
public:
    // `idag` is today (YYYYMMDD); empty for the system's date.
    explicit TfmBiblVal(QWidget *parent = nullptr, const QString &idag = {});

    QListWidget *liArende;
    QRadioButton *rbArende;
    QRadioButton *rbRegTid;
    QRadioButton *rbAlla;
    QRadioButton *rbFore;
    QRadioButton *rbUnder;
    QRadioButton *rbEfter;
    QAction *acNy, *acAndra, *acStang;
    QToolButton *bnNy, *bnAndra, *bnStang;

    // The filter chosen (BiblFilter).
    int Filter() const;
    void VisaLista();
    void bnNyClick();
    void bnAndraClick();

private:
    QString m_idag;
};
