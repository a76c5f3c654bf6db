#pragma once
// Prints what another form hands over: a grid, or a list of lines whose
// first six are the heading; with page headings and page numbers.

#include <QDialog>

class QAction;
class QListWidget;
class QProgressBar;
class QToolButton;
class TGrid;

class TfmPrtScr : public QDialog {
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

    bool Skriver() const { return m_skriver; }

    void FormActivate();
    void ValjUtskriftSatt(QAction *sender);
    void bnUtskriftClick(QAction *sender);
    void PNORub();
    bool FNSidKontroll(int antal);
    void SkrivareFontClick(QAction *sender);
    void bnAvslutaClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString Rubrikrad(int i) const;
    QString Gridrad(int rad, int medel) const;
    QStringList Sidrader() const;
    void SattSkriver(bool skriver);

    int m_rubrikAntal = 5;
    bool m_gridRubrik = false;
    bool m_skriver = false;
};

extern TfmPrtScr *fmPrtScr;
