#pragma once
// The screen-template editor: the label editors and field placeholders of
// one of the 25 screen templates, placed, sized and captioned by dragging,
// and stored in the template's "small.dat" record. It lives for the whole
// run; the register and template chosen stay between showings.

#include "reports/skarmmall.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfmSkarmMall : public QDialog {
    Q_OBJECT
public:
    explicit TfmSkarmMall(QWidget *parent = nullptr);
    ~TfmSkarmMall() override;

    QRadioButton *rbTs, *rbPs, *rbLv, *rbGa, *rbAm;  // mode value 1..5: the register
    QRadioButton *rbM1, *rbm2, *RBm3, *rbM4, *rbM5;  // mode value 6..10: template value - 5
    QLabel *lbRegister, *lbMall, *lbHjalp;
    QWidget *pnYta;   // the plain widget the controls sit on
    // The template area's frame, widened to what its shown fields reach;
    // its corner is the base of every position.
    QFrame *Bevel2;
    std::array<QLineEdit *, AntalEtikettPositioner + 1> Edit{};  // [1..30]
    std::array<QLabel *, AntalFaltPositioner + 1> Panel{};       // [1..33]
    std::array<QLabel *, AntalFaltPositioner + 1> Namn{};        // a cut field name shown whole
    QPushButton *bnSpara, *bnStang, *bnAvbryt, *bnKopiera, *bnPast;

    int aktuelltRegister() const { return m_register; }
    int aktuellMall() const { return m_mall; }
    bool andrad() const { return m_andrad; }
    Dragmod dragmod() const { return m_drag.mod; }

    // At the first showing the journal register's first template; then the
    // current template laid out.
    void FormActivate();
    // Lays out the current template from its record; changes are dropped.
    // False, after the definition files' message and with nothing moved,
    // when the field names or the template cannot be read.
    bool FlyttaTillEdit();
    void RamaIn();
    // Stores the layout in the current template's record when it changed;
    // false after the definition files' message, with nothing written, and
    // when another workstation stored the template since it was read: it is
    // then laid out again.
    bool SkrivDB();
    void rbTsClick(QRadioButton *knapp);
    void Edit1Change();
    void bnSparaClick();
    void bnStangClick();
    void bnAvbrytClick();
    void bnKopieraClick();
    void bnPastClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    // Panel1MouseDown, Panel1MouseMove and Panel1MouseUp of every label
    // editor and placeholder.
    bool eventFilter(QObject *objekt, QEvent *e) override;

private:
    QPoint Bas() const;
    TMallbild Bild() const;
    // Asks text 70 when changes are pending: false when the user cancels or
    // the save fails.
    bool FragaOchSpara();
    void VisaVal();
    QRadioButton *Registerknapp(int reg) const;
    QRadioButton *Mallknapp(int mall) const;

    int m_register = 0;  // 0 until the first showing
    int m_mall = 1;
    double m_skala = 1.0;  // the scale the current layout was made with
    TSkarmmall m_laddad;   // the record the current layout was made from
    bool m_andrad = false;
    TDrag m_drag;
};

extern TfmSkarmMall *fmSkarmMall;
