#pragma once
// The report runner: up to nine conditions on the fields of the template's
// register, then the report to the printer, the screen or a file. The run
// itself is TRapportkorning; the template's sections wait in hidden holders.

#include "reports/rapportkorning.h"
#include "reports/utskriftsform.h"

#include <QList>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QRadioButton;

class TfmUtRapport : public TUtskriftsform {
    Q_OBJECT
public:
    explicit TfmUtRapport(QWidget *parent = nullptr);

    QPlainTextEdit *meSortering;
    QPlainTextEdit *meGruppVillkor;
    QListWidget *liBerakning;
    QPlainTextEdit *meSidRubrik;
    QPlainTextEdit *meGruppRubrik;
    QPlainTextEdit *meGruppSlut;
    QPlainTextEdit *meRapportSlut;
    QPlainTextEdit *meDetalj;
    QList<QPlainTextEdit *> meD;  // meD1..meD8, sections "11" to "18"
    QListWidget *liFalt;
    QLineEdit *edFalt;
    QList<QLineEdit *> Edit;             // Edit1..Edit9
    QList<QRadioButton *> RadioButton;   // RadioButton1..RadioButton16, an "or" and an "and" per row 2..9
    QLabel *lbEllerOch;

    // The template's register and description as read.
    int Register() const { return m_register; }
    QString Beskrivning() const { return m_beskrivning; }
    // The template as the holders hold it.
    TRapportmall Rapportmall() const;
    // The "and" choice of rows 1..9 (row 1 has none).
    QList<bool> OchVal() const;
    // The last run's selection count, -1 before any.
    int SenastAntal() const { return m_senastAntal; }

    void FormActivate() override;
    void bnUtskriftClick(QAction *sender) override;
    void PNORub() override;
    void PNSpeedBar(int varde, int max);
    void liFaltDblClick(QListWidgetItem *item);
    void edFaltDblClick();

protected:
    int SkrivPoster() override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    void FyllFaltlista();

    TRapportkorning *m_korning = nullptr;
    int m_register = 1;
    QString m_beskrivning;
    QLineEdit *m_senastRad = nullptr;
    int m_senastAntal = -1;
    int m_visat = 0;  // the gauge's value as last shown
};
