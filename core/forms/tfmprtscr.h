#pragma once
// Prints what another form hands over: a grid, or a list of lines whose
// first six are the heading; with page headings and page numbers.

#include <QDialog>
#include <QKeySequence>
#include <QList>

class QAction;
class QHBoxLayout;
class QListWidget;
class QProgressBar;
class QToolButton;
class TGrid;

// What every printout form shares: the output buttons with printer and font
// choice and Avsluta, the page check, and no closing or second run while
// one prints.
class TUtskriftsram : public QDialog {
    Q_OBJECT
public:
    QObject *alNavigator;
    QAction *acSkrivare;
    QAction *acSkarm;
    QAction *acFil;
    QAction *acValjSkrivare;
    QAction *acValjFont;
    QAction *acAvsluta;
    QToolButton *bnSkrivare;
    QToolButton *bnSkarm;
    QToolButton *bnFil;
    QToolButton *bnValjSkrivare;
    QToolButton *bnValjFont;
    QToolButton *bnAvsluta;

    int UtskriftsTyp() const { return m_typ; }
    bool Skriver() const { return m_skriver; }

    virtual void FormActivate() = 0;
    // The printout's name, which the save dialogs propose: the caption.
    virtual QString HamtaUtskriftsnamn() const;
    void ValjUtskriftSatt(QAction *sender);
    virtual void bnUtskriftClick(QAction *sender) = 0;
    virtual void PNORub() = 0;
    virtual bool FNSidKontroll(int antal);
    void SkrivareFontClick(QAction *sender);
    void bnAvslutaClick();
    void reject() override;

protected:
    // typ: the output kind.
    explicit TUtskriftsram(int typ, QWidget *parent = nullptr);

    // An action of alNavigator, on the form; a tool button showing it.
    QAction *NyAction(const char *namn, const QList<QKeySequence> &tangenter);
    QToolButton *NyKnapp(const char *namn, int tag, QAction *action);
    // The row of output buttons, for the form's layout.
    QHBoxLayout *Verktygsrad() const { return m_verktyg; }
    // After SattFormtexter: the actions' texts come from their buttons'
    // numbers, and then their Tags choose the target and the dialog.
    void SattKnapptexter();
    QStringList Sidrader() const;
    virtual void SattSkriver(bool skriver);

    void showEvent(QShowEvent *e) override;

    QListWidget *m_sida = nullptr;  // the page being built, set by the form

private:
    void VisaFramsteg();

    QHBoxLayout *m_verktyg;
    int m_typ;
    bool m_skriver = false;
};

class TfmPrtScr : public TUtskriftsram {
    Q_OBJECT
public:
    explicit TfmPrtScr(QWidget *parent = nullptr);
    ~TfmPrtScr() override;

    // Set by the caller: the grid to print, or none. With a grid liLista
    // holds the heading lines (the grid's title row, row 0, is added on the
    // first run); without one, the heading in lines 0..5 and the body from 6.
    TGrid *Grid = nullptr;
    QListWidget *liLista;
    QListWidget *liSort;  // the page being built
    QProgressBar *gaProgress;

    void FormActivate() override;
    // The list's title, line 0 of liLista.
    QString HamtaUtskriftsnamn() const override;
    void bnUtskriftClick(QAction *sender) override;
    void PNORub() override;

private:
    QString Rubrikrad(int i) const;
    void BeraknaKolumnbredder(int medel);
    QString Gridrad(int rad) const;

    int m_rubrikAntal = 5;
    bool m_gridRubrik = false;
    QList<int> m_bredder;  // characters per grid column, the separating blank not counted
};

extern TfmPrtScr *fmPrtScr;
