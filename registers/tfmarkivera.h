#pragma once
// Archiving of old arrivals for a range of journals by title.

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TfmArkivera : public QDialog {
    Q_OBJECT
public:
    explicit TfmArkivera(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QComboBox *cbTsFrom;
    QComboBox *cbTsTom;
    QComboBox *cbUtgAr;
    QProgressBar *Gauge1;
    QPushButton *bnArkivera;
    QPushButton *bnAvbrytUtskrift;
    QPushButton *bnStang;

    void FormActivate();
    void bnArkiveraClick();
    void bnAvbrytUtskriftClick();
    void PNSpeedBar(int antal);

public slots:
    void reject() override;  // not while a run is going

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_kor = false;  // a run is going; the window stays
};
