#pragma once
// The about box: product, version and the supplier's contact texts.

#include <QDialog>

class QLabel;
class QPushButton;

class TfmOm : public QDialog {
    Q_OBJECT
public:
    explicit TfmOm(QWidget *parent = nullptr);

    QLabel *imProdukt;
    QLabel *lbProdukt;
    QLabel *lbVersion;
    QLabel *lbBeskrivning;
    QLabel *lbUpphovsratt;
    QLabel *lbLicens;
    QLabel *lbSupport;
    QLabel *lbTelefon;
    QLabel *lbEpost;
    QLabel *lbWebbplats;
    QLabel *lbAdress;
    QLabel *lbRattigheter;
    QPushButton *bnOK;
};
