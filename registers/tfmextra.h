#pragma once
// The extra functions: the installation-wide options of the global settings
// record and the conditions the intranet pages apply to their journal,
// subject and journal-order lists.

#include "registers/extrafunktioner.h"

#include <QDialog>
#include <QList>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmExtraFunk : public QDialog {
    Q_OBJECT
public:
    explicit TfmExtraFunk(QWidget *parent = nullptr);

    QSpinBox *seAntDagLan;
    QSpinBox *seAntArgAnKom;
    QSpinBox *seDefaultMallCirk;
    QCheckBox *chDirektLista;
    QCheckBox *chCirkPris;
    QCheckBox *chLosen;
    QCheckBox *chIHLista;

    QLabel *lbVillkor;
    QGroupBox *gbTs;
    QComboBox *cbTsFalt;
    QComboBox *cbTsOperator;
    QLineEdit *edTsVarde;
    QCheckBox *chTsNumerisk;
    QGroupBox *gbAm;
    QComboBox *cbAmFalt;
    QComboBox *cbAmOperator;
    QLineEdit *edAmVarde;
    QCheckBox *chAmNumerisk;
    QGroupBox *gbTsBest;
    QComboBox *cbTsBestFalt;
    QComboBox *cbTsBestOperator;
    QLineEdit *edTsBestVarde;
    QCheckBox *chTsBestNumerisk;
    QSpinBox *seAntDagarW;
    QPushButton *bnSpara;
    QPushButton *bnStang;

    void FormActivate();
    // Saves and closes (the form's Tag 1); a failed save keeps it open with
    // what was entered.
    void bnSparaClick();
    void bnStangClick();

    // The controls as the dialog would save them.
    TExtraVal Alternativ() const;
    QList<TVillkor> Villkor() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    // The controls of one list's condition, in the order of VillkorsListor.
    struct Villkorsrad {
        QComboBox *falt;
        QComboBox *op;
        QLineEdit *varde;
        QCheckBox *numerisk;
        QList<int> faltNr;  // field number of each entry of `falt`
    };
    std::array<Villkorsrad, 3> m_villkor{};
    // The settings record as read, the conditions' rows as read, and the
    // conditions as the window showed them then.
    TComGlo m_laddadComGlo;
    TVillkorsrader m_laddadeVillkor;
    QList<TVillkor> m_visadeVillkor;
    bool m_aktiverad = false;
};
