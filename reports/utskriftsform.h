#pragma once
// The frame every fixed printout shares: the output buttons, cancel,
// printer and font choice, the page buffer, the page heading and page
// check, and the run around the printout's own walk of its records.

#include <QDialog>

class QAction;
class QListWidget;
class QProgressBar;
class QToolButton;

class TUtskriftsform : public QDialog {
    Q_OBJECT
public:
    // typ: the output kind; rubrik: text number of the title in the page
    // heading; buffert: the name of the hidden page buffer of the form.
    TUtskriftsform(int typ, int rubrik, const QString &buffert = QStringLiteral("liLista"),
                   QWidget *parent = nullptr);

    QWidget *paUrval;  // the printout's own selection
    QListWidget *Sidbuffert;
    QProgressBar *gaProgress;

    QObject *alNavigator;
    QAction *acSkrivare;
    QAction *acSkarm;
    QAction *acFil;
    QAction *acValjSkrivare;
    QAction *acValjFont;
    QAction *acAvbrytUtskrift;
    QAction *acAvsluta;
    QToolButton *bnSkrivare;
    QToolButton *bnSkarm;
    QToolButton *bnFil;
    QToolButton *bnAvbrytUtskrift;
    QToolButton *bnValjSkrivare;
    QToolButton *bnValjFont;
    QToolButton *bnAvsluta;

    int UtskriftsTyp() const { return m_typ; }
    bool Skriver() const { return m_skriver; }

    void FormActivate();
    void ValjUtskriftSatt(QAction *sender);
    void bnUtskriftClick(QAction *sender);
    virtual void PNORub();
    virtual bool FNSidKontroll(int antal);
    void PNSpeedBar(int antal);
    void bnAvbrytUtskriftClick();
    void SkrivareFontClick(QAction *sender);
    void bnAvslutaClick();
    void reject() override;

protected:
    // The end of every printout's constructor: placement and texts.
    void FormCreate();
    void LaggTillRad(const QString &rad);
    QStringList Sidrader() const;

    virtual void OppnaTabeller() {}
    virtual void FyllUrval() {}
    virtual void LasUrval() {}
    virtual int AntalPoster() { return 0; }
    // Walks the records while Avbryt is not set, calling PNSpeedBar after
    // each; returns the number of items printed.
    virtual int SkrivPoster() = 0;
    // False when every item already ended with a page break.
    virtual bool SkrivSistaSidan() const { return true; }
    virtual void VisaResultat(int antal);
    virtual void FormDeactivate() {}

    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void SattSkriver(bool skriver);

    int m_typ;
    int m_rubrik;
    bool m_skriver = false;
};
