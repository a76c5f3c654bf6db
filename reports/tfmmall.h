#pragma once
// The letter and list template editors: one design in three
// configurations, the claim letters (TfmReklMall), the circulation lists
// (TfmCirkMall) and the demand letter (TfmKravMall).

#include "core/templates/brevmall.h"
#include "reports/mallredigering.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

class TfmMall : public QDialog {
    Q_OBJECT
public:
    QPlainTextEdit *meMall;
    QLabel *lbLinjal1;
    QLabel *lbLinjal2;
    QLabel *lbBeskrivning;
    QLineEdit *edBeskrivning;
    QListWidget *liFalt;
    QLineEdit *edFalt;
    QLabel *lbMall;
    QList<QRadioButton *> rbMall;  // rbMall1.., index 0 = template 1
    QToolButton *bnSpara;
    QToolButton *bnAvbryt;
    QToolButton *bnKopiera;
    QToolButton *bnPast;
    QToolButton *bnHelp;
    QToolButton *bnStang;

    int MallNr() const { return m_nr; }
    bool Andrad() const { return m_andrad; }

    void FormActivate();
    void meMallChange();
    void edBeskrivningChange();
    void liFaltDblClick(QListWidgetItem *item);
    void edFaltDblClick();
    bool SkrivDb();
    void bnSparaClick();
    void bnAvbrytClick();
    void bnStangClick();
    void rbMallClick(int nr);
    void bnKopieraClick();
    void bnPastClick();
    void bnHelpClick();

public slots:
    void reject() override;  // as Stäng

protected:
    TfmMall(int sort, const char *namn, QWidget *parent);
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    void LasMall();
    void Stang();

    TMallEditor m_editor;
    int m_nr = 1;
    bool m_andrad = false;
    bool m_laser = false;
    bool m_last = false;  // read once shown; later activations keep the edits
    TFilavtryck m_avtryck;  // the template as read, for the save to compare with
};

class TfmReklMall : public TfmMall {
    Q_OBJECT
public:
    explicit TfmReklMall(QWidget *parent = nullptr);
};

class TfmCirkMall : public TfmMall {
    Q_OBJECT
public:
    explicit TfmCirkMall(QWidget *parent = nullptr);
};

class TfmKravMall : public TfmMall {
    Q_OBJECT
public:
    explicit TfmKravMall(QWidget *parent = nullptr);
};
