#pragma once
// One row of the extra circulation list, entered or changed. The opener
// fills cbTitel with the journals (ListaExtraTidskrifter), sets the Tag to
// -1 for a new row or to the row's number with its cells in Celler, and
// after OK (result Accepted) finds the row's seven cells in Celler.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfmExtraLista : public QDialog {
    Q_OBJECT
public:
    explicit TfmExtraLista(QWidget *parent = nullptr);
    ~TfmExtraLista() override;

    QStringList Celler;  // in: the row being changed; out: the row as stored

    QLabel *lbTitel;
    QLabel *lbNr;
    QLabel *lbFrom;
    QLabel *lbTom;
    QLabel *lbAntal;
    QComboBox *cbTitel;  // title padded to 32, "\", id
    QComboBox *cbNr;     // the journal's issues; up to 15 characters typed
    QLineEdit *edFrom;
    QLineEdit *edTom;
    QGroupBox *gbUtskrift;
    QCheckBox *cbCirk;
    QCheckBox *cbDirekt;
    QCheckBox *cbInneHall;
    QSpinBox *seAntal;
    QPushButton *bnOk;
    QPushButton *bnAvbryt;

    void FormActivate();
    // On a new journal: its issues and the proposed lists.
    void cbNrClick();
    // The check of a list-number edit; on failure text 77 and the focus back.
    bool edFromExit(QLineEdit *sender);
    void bnOkClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    void SattFokus(QWidget *falt);
    int m_cirkEx = 0;            // circulating copies of the journal chosen
    bool m_aterstaller = false;  // the focus is being put back after a failed check
};

extern TfmExtraLista *fmExtraLista;
