#pragma once
// The designer of one report template (TfmRappMall) and its dialog for one
// calculated column (TfmBerakning). The sections shown one at a time wait in
// hidden holders; the rules live in rapportdesign.

#include "core/templates/rapportmall.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

class TfmRappMall : public QDialog {
    Q_OBJECT
public:
    // Tag 0 opens a new report from the model, 1 the report named in OverforPost.
    explicit TfmRappMall(QWidget *parent = nullptr);

    QRadioButton *rbTs, *rbPs, *rbLv, *rbGa, *rbAm;
    QLineEdit *edBeskrivning;
    QPlainTextEdit *meSortering;
    QPlainTextEdit *meGruppVillkor;
    QListWidget *liBerakning;
    QToolButton *bnAndra;
    QPlainTextEdit *meRubrik;
    QComboBox *cbRubriker;
    QPlainTextEdit *meDetalj;
    QComboBox *cbDetaljer;
    QPlainTextEdit *meSidRubrik, *meGruppRubrik, *meGruppSlut, *meRapportSlut;
    QList<QPlainTextEdit *> meD;  // meD1 (section "10") .. meD9 (section "18")
    QRadioButton *rbRubriker, *rbDetaljer;
    QListWidget *liFalt;
    QLineEdit *edFalt;
    QToolButton *bnSpara, *bnAvbryt, *bnTest, *bnKopiera, *bnPast, *bnStang;

    int Register() const { return m_register; }
    bool Andrad() const { return m_andrad; }
    // The template as the form holds it, the shown memos included.
    TRapportmall Rapportmall() const;

    void FormActivate();
    void rbTsClick(int reg);
    void cbRubrikerClick(int index);
    void cbDetaljerClick(int index);
    void liFaltDblClick(QListWidgetItem *item);
    void edFaltDblClick();
    void bnAndraClick();
    bool bnSparaClick();
    void bnStangClick();
    void bnAvbrytClick();
    void bnTestClick();
    void bnKopieraClick();
    void bnPastClick();

public slots:
    void reject() override;  // as Stäng

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    void LasMall();
    void VisaMall(const TRapportmall &mall);
    void LagraMemo();
    void FyllFaltlista();
    void MemoAndrad(QPlainTextEdit *me);
    QPlainTextEdit *Rubrikhallare(int index) const;

    QString m_filnamn;
    bool m_ny = false;
    bool m_last = false;
    bool m_laser = false;
    bool m_andrad = false;
    TFilavtryck m_avtryck;  // the template as read, for the save to compare with
    int m_register = 1;
    int m_rubrik = 0;
    int m_detalj = 0;
};

class TfmBerakning : public QDialog {
    Q_OBJECT
public:
    // Tag: the index of the line of `lista` to edit; `reg` the report's register.
    TfmBerakning(int reg, QListWidget *lista, QWidget *parent = nullptr);

    QComboBox *cbRegister;
    QListWidget *liFalt;
    QLineEdit *edBerakning;
    QLabel *lbRegister;
    QLabel *lbBerakning;
    QToolButton *bnSpara;
    QToolButton *bnStang;

    void FormActivate();
    void cbRegisterClick(int index);
    void liFaltDblClick(QListWidgetItem *item);
    void bnSparaClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    int m_register;
    QListWidget *m_lista;
};
