/*
 * Lets the user pick a printer and a font for each of the two printer setups in the global
 * UtskriftsFormat record. The tab bar selects the setup, and Inst() hands out a reference into
 * that record, so every choice edits it in place; Andrad marks unsaved edits. Spara writes the
 * record to file. Avbryt and a No on closing read it back, and each show re-reads it, dropping
 * what was in memory.
 */
#include "core/forms/tfmskrivare.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/forms/tfmsparafil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabBar>

void FragaOmSparaUtskriftsformat(bool &andrad, const std::function<void()> &spara)
{
    // When nothing was edited, the user is not asked and the file is not read.
    if (andrad) {
        if (FragaOmSpara())
            spara();
        else
            LasSkrivUtskriftsformat(lsLas, UtskriftsFormat);
    }
    // Cleared after either branch, whatever spara did with the flag.
    andrad = false;
}

TfmSkrivare::TfmSkrivare(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmSkrivare");
    SattTag(this, 132);
    setModal(true);
    resize(460, 220);

    tcSkrivare = new QTabBar(this);
    tcSkrivare->setObjectName("tcSkrivare");
    tcSkrivare->addTab(HamtaText(txSkrivare) + " 1");
    tcSkrivare->addTab(HamtaText(txSkrivare) + " 2");
    lbSkrivare = SkapaEtikett(this, "lbSkrivare", txSkrivare);
    lbSkrivarNamn = new QLabel(this);
    lbSkrivarNamn->setObjectName("lbSkrivarNamn");
    lbProvText = new QLabel(this);
    lbProvText->setObjectName("lbProvText");
    lbProvText->setMinimumHeight(60);
    bnASkrivare = SkapaKnapp(this, "bnASkrivare", 132);
    bnAFont = SkapaKnapp(this, "bnAFont", 520);
    bnSpara = SkapaKnapp(this, "bnSpara", 591);
    bnAvbryt = SkapaKnapp(this, "bnAvbryt", 52);
    bnStang = SkapaKnapp(this, "bnStang", 131);

    auto *g = new QGridLayout(this);
    g->addWidget(tcSkrivare, 0, 0, 1, 5);
    g->addWidget(lbSkrivare, 1, 0);
    g->addWidget(lbSkrivarNamn, 1, 1, 1, 4);
    g->addWidget(lbProvText, 2, 0, 1, 5);
    g->addWidget(bnASkrivare, 3, 0);
    g->addWidget(bnAFont, 3, 1);
    g->addWidget(bnSpara, 3, 2);
    g->addWidget(bnAvbryt, 3, 3);
    g->addWidget(bnStang, 3, 4);

    connect(tcSkrivare, &QTabBar::currentChanged, this, &TfmSkrivare::tcSkrivareChange);
    connect(bnASkrivare, &QPushButton::clicked, this, &TfmSkrivare::bnASkrivareClick);
    connect(bnAFont, &QPushButton::clicked, this, &TfmSkrivare::bnAFontClick);
    connect(bnSpara, &QPushButton::clicked, this, &TfmSkrivare::bnSparaClick);
    connect(bnAvbryt, &QPushButton::clicked, this, &TfmSkrivare::bnAvbrytClick);
    connect(bnStang, &QPushButton::clicked, this, &TfmSkrivare::bnStangClick);

    AnpassaForm(this);
    SattFormtexter(this);
}

int TfmSkrivare::Installning() const
{
    // Tab index 0 is setup 1, so Inst() subtracts the 1 again.
    return tcSkrivare->currentIndex() + 1;
}

TSkrivarInst &TfmSkrivare::Inst()
{
    return UtskriftsFormat.Skrivare[Installning() - 1];
}

void TfmSkrivare::FormActivate()
{
    // With no printers installed the three choice buttons are disabled, but the record is still
    // read and shown.
    const bool skrivare = !SkrivarLista().isEmpty();
    if (!skrivare) Meddelande(HamtaText(txIngenSkrivare), mtVarning, MB_OK);
    bnASkrivare->setEnabled(skrivare);
    bnAFont->setEnabled(skrivare);
    bnSpara->setEnabled(skrivare);
    LasSkrivUtskriftsformat(lsLas, UtskriftsFormat);
    Andrad = false;
    VisaInstallning();
}

void TfmSkrivare::VisaInstallning()
{
    const QStringList lista = SkrivarLista();
    TSkrivarInst &inst = Inst();
    // A stored index past the end of the installed list is pulled back to the last printer; for
    // example, index 4 with three printers becomes 2. An empty list or a negative index shows an
    // empty name through value().
    if (!lista.isEmpty() && inst.SkrivarIndex > lista.size() - 1) inst.SkrivarIndex = int(lista.size()) - 1;
    lbSkrivarNamn->setText(lista.value(inst.SkrivarIndex));
    lbProvText->setFont(HamtaInstFont(inst));
    QPalette p = lbProvText->palette();
    p.setColor(QPalette::WindowText, HamtaInstFarg(inst));
    lbProvText->setPalette(p);
    lbProvText->setText(inst.FontNamn);
}

void TfmSkrivare::tcSkrivareChange()
{
    VisaInstallning();
}

void TfmSkrivare::bnASkrivareClick()
{
    // The print dialog opens on the setup's stored printer, and SkrivarIndex() afterwards reads
    // which one was chosen. A negative result leaves the setup as it was.
    ValjSkrivare(Inst().SkrivarIndex);
    QPrintDialog dialog(Skrivare(), this);
    if (KorDialog(dialog) != QDialog::Accepted) return;
    const int index = SkrivarIndex();
    if (index < 0) return;
    Inst().SkrivarIndex = index;
    Andrad = true;
    VisaInstallning();
}

void TfmSkrivare::bnAFontClick()
{
    QFontDialog dialog(HamtaInstFont(Inst()), this);
    if (KorDialog(dialog) != QDialog::Accepted) return;
    // Like the printer, the font goes straight into the in-memory record, and only Spara puts it
    // on file.
    SattInstFont(Inst(), dialog.currentFont());
    Andrad = true;
    VisaInstallning();
}

void TfmSkrivare::bnSparaClick()
{
    // Andrad stays set when the write fails, so closing asks again.
    if (LasSkrivUtskriftsformat(lsSkriv, UtskriftsFormat)) Andrad = false;
}

void TfmSkrivare::bnAvbrytClick()
{
    LasSkrivUtskriftsformat(lsLas, UtskriftsFormat);
    Andrad = false;
    VisaInstallning();
}

void TfmSkrivare::bnStangClick()
{
    reject();
}

void TfmSkrivare::reject()
{
    // Every way of closing comes here, whether the Stang button, Esc or the window's close, so
    // unsaved edits are always asked about.
    FragaOmSparaUtskriftsformat(Andrad, [this] { bnSparaClick(); });
    QDialog::reject();
}

void TfmSkrivare::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}
