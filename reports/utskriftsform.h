#pragma once
// The frame every fixed printout shares: the output buttons, cancel,
// printer and font choice, the page buffer, the page heading and page
// check, and the run around the printout's own walk of its records.

#include "core/forms/tfmprtscr.h"

class QAction;
class QListWidget;
class QProgressBar;
class QToolButton;

class TUtskriftsform : public TUtskriftsram {
    Q_OBJECT
public:
    // typ: the output kind; rubrik: text number of the title in the page
    // heading; buffert: the name of the hidden page buffer of the form.
    TUtskriftsform(int typ, int rubrik, const QString &buffert = QStringLiteral("liLista"),
                   QWidget *parent = nullptr);

    QWidget *paUrval;  // the printout's own selection
    QListWidget *Sidbuffert;
    QProgressBar *gaProgress;

    QAction *acAvbrytUtskrift;
    QToolButton *bnAvbrytUtskrift;

    void FormActivate() override;
    void bnUtskriftClick(QAction *sender) override;
    void PNORub() override;
    void PNSpeedBar(int antal);
    void bnAvbrytUtskriftClick();

protected:
    // The end of every printout's constructor: placement and texts.
    void FormCreate();
    void LaggTillRad(const QString &rad);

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

    void hideEvent(QHideEvent *e) override;
    void SattSkriver(bool skriver) override;

private:
    int m_rubrik;
};
