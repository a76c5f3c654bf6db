/*
 * Builds three tabs for output kinds 1 to 3: circulation list, claim letter and work lists. Each
 * tab's printer combo and margin button carry their kind number through SattLage, and every
 * handler edits UtskriftsFormat.Lista[kind - 1]. Printer, layout and margin choices are written
 * straight into the global UtskriftsFormat. The spin box values are copied into it only by
 * bnSparaClick. FormActivate and Cancel reload the stored format with
 * LasSkrivUtskriftsformat(lsLas), and Andrad tracks whether there are changes not yet written.
 */
#include "core/forms/tfmlistinst.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/forms/tfmmarginal.h"
#include "core/forms/tfmskrivare.h"
#include "core/forms/tfmsparafil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <memory>

namespace {

// Creates a widget owned by agare and gives it the object name namn.
template <class T>
T *Ny(QWidget *agare, const char *namn)
{
    auto *w = new T(agare);
    w->setObjectName(namn);
    return w;
}

// The lower limit is always 1; for example, seBredd allows 1 to 15.
QSpinBox *NySpin(QWidget *agare, const char *namn, int max)
{
    auto *s = Ny<QSpinBox>(agare, namn);
    s->setRange(1, max);
    return s;
}

}  // namespace

TfmListInst::TfmListInst(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmListInst");
    setWindowTitle("Utskriftsformat");
    setModal(true);

    tbListInst = Ny<QTabWidget>(this, "tbListInst");
    tsCirklista = Ny<QWidget>(tbListInst, "tsCirklista");
    tsReklamationsbrev = Ny<QWidget>(tbListInst, "tsReklamationsbrev");
    tsArbetslistor = Ny<QWidget>(tbListInst, "tsArbetslistor");
    tbListInst->addTab(tsCirklista, "Cirklista");
    tbListInst->addTab(tsReklamationsbrev, "Reklamationsbrev");
    tbListInst->addTab(tsArbetslistor, "Arbetslistor");

    cbSkrivareC = Ny<QComboBox>(tsCirklista, "cbSkrivareC");
    rbLista = Ny<QRadioButton>(tsCirklista, "rbLista");
    rbLista->setText("Lista");
    rbEtikett = Ny<QRadioButton>(tsCirklista, "rbEtikett");
    rbEtikett->setText("Etiketter");
    seBredd = NySpin(tsCirklista, "seBredd", 15);
    seHojd = NySpin(tsCirklista, "seHojd", 20);
    bnLMarginal = Ny<QPushButton>(tsCirklista, "bnLMarginal");
    auto *c = new QFormLayout(tsCirklista);
    c->addRow(HamtaText(txSkrivare), cbSkrivareC);
    c->addRow(rbLista, rbEtikett);
    c->addRow("Etiketter per sida", seBredd);
    c->addRow("Rader per etikett", seHojd);
    c->addRow(bnLMarginal);

    cbSkrivareR = Ny<QComboBox>(tsReklamationsbrev, "cbSkrivareR");
    seFOver = NySpin(tsReklamationsbrev, "seFOver", 300);
    seFLeft = NySpin(tsReklamationsbrev, "seFLeft", 300);
    bnRMarginal = Ny<QPushButton>(tsReklamationsbrev, "bnRMarginal");
    auto *r = new QFormLayout(tsReklamationsbrev);
    r->addRow(HamtaText(txSkrivare), cbSkrivareR);
    r->addRow("Fönster från överkant (mm)", seFOver);
    r->addRow("Fönster från vänster (mm)", seFLeft);
    r->addRow(bnRMarginal);

    cbSkrivareA = Ny<QComboBox>(tsArbetslistor, "cbSkrivareA");
    bnAMarginal = Ny<QPushButton>(tsArbetslistor, "bnAMarginal");
    auto *a = new QFormLayout(tsArbetslistor);
    a->addRow(HamtaText(txSkrivare), cbSkrivareA);
    a->addRow(bnAMarginal);

    bnSpara = SkapaKnapp(this, "bnSpara", 591);
    bnAvbryt = SkapaKnapp(this, "bnAvbryt", 52);
    bnStang = SkapaKnapp(this, "bnStang", 131);
    auto *knappar = new QHBoxLayout;
    knappar->addWidget(bnSpara);
    knappar->addWidget(bnAvbryt);
    knappar->addWidget(bnStang);
    auto *g = new QGridLayout(this);
    g->addWidget(tbListInst, 0, 0);
    g->addLayout(knappar, 1, 0);

    AnpassaForm(this);
    SattFormtexter(this);
    // Every tab's caption reads whole.
    tbListInst->setMinimumWidth(tbListInst->tabBar()->sizeHint().width() + 24);
    // The kind each combo and margin button serves, and each layout button's layout.
    const QList<QComboBox *> kombos{cbSkrivareC, cbSkrivareR, cbSkrivareA};
    const QList<QPushButton *> marginaler{bnLMarginal, bnRMarginal, bnAMarginal};
    // typ + 1 is the kind number, from 1 to 3, that the handlers read back with HamtaLage.
    for (int typ = 0; typ < 3; ++typ) {
        SattLage(kombos[typ], typ + 1);
        SattLage(marginaler[typ], typ + 1);
        marginaler[typ]->setText(HamtaText(602));
        // activated is sent only when the user picks an entry, so filling the combos in
        // FormActivate writes nothing into the format.
        connect(kombos[typ], &QComboBox::activated, this, [this, k = kombos[typ]] { cbSkrivareChange(k); });
        connect(marginaler[typ], &QPushButton::clicked, this, [this, b = marginaler[typ]] { bnMarginalClick(b); });
    }
    // Layout 1 is a list and layout 2 is labels; both apply to the circulation list only.
    SattLage(rbLista, 1);
    SattLage(rbEtikett, 2);
    for (QRadioButton *rb : {rbLista, rbEtikett})
        connect(rb, &QRadioButton::clicked, this, [this, rb] { rbLayoutClick(rb); });
    // VisaVarden blocks these signals while it sets the values, so only user changes set Andrad.
    for (QSpinBox *s : {seBredd, seHojd, seFOver, seFLeft})
        connect(s, &QSpinBox::valueChanged, this, [this] { Andrad = true; });
    connect(bnSpara, &QPushButton::clicked, this, &TfmListInst::bnSparaClick);
    connect(bnAvbryt, &QPushButton::clicked, this, &TfmListInst::bnAvbrytClick);
    connect(bnStang, &QPushButton::clicked, this, &TfmListInst::bnStangClick);
}

QList<QWidget *> TfmListInst::Falt() const
{
    // All of these are enabled or disabled together; Cancel and Close are not in the list, so the
    // dialog can always be closed.
    return {cbSkrivareC, rbLista, rbEtikett, seBredd, seHojd, bnLMarginal, cbSkrivareR,
            seFOver, seFLeft, bnRMarginal, cbSkrivareA, bnAMarginal, bnSpara};
}

void TfmListInst::FormActivate()
{
    // Reads the stored format before anything else, even when there is no printer.
    LasSkrivUtskriftsformat(lsLas, UtskriftsFormat);
    Andrad = false;
    const bool skrivare = !SkrivarLista().isEmpty();
    for (QWidget *w : Falt()) w->setEnabled(skrivare);
    // With no printers, the fields stay disabled, the combos are not filled and no values are
    // shown.
    if (!skrivare) {
        Meddelande(HamtaText(txIngenSkrivare), mtVarning, MB_OK);
        return;
    }
    for (QComboBox *k : {cbSkrivareC, cbSkrivareR, cbSkrivareA}) {
        k->clear();
        // Entry 0 stands for printer 1 and entry 1 for printer 2.
        k->addItems({HamtaText(txSkrivare) + " 1", HamtaText(txSkrivare) + " 2"});
    }
    VisaVarden();
}

void TfmListInst::VisaVarden()
{
    const auto &l = UtskriftsFormat.Lista;
    // A stored printer number of 2 selects the second entry; any other value selects the first.
    cbSkrivareC->setCurrentIndex(l[0].Skrivare == 2 ? 1 : 0);
    cbSkrivareR->setCurrentIndex(l[1].Skrivare == 2 ? 1 : 0);
    cbSkrivareA->setCurrentIndex(l[2].Skrivare == 2 ? 1 : 0);
    (l[0].Layout == 2 ? rbEtikett : rbLista)->setChecked(true);
    // Keeps the setValue calls below from setting Andrad.
    const QSignalBlocker b1(seBredd), b2(seHojd), b3(seFOver), b4(seFLeft);
    seBredd->setValue(l[0].EtikettBredd);
    seHojd->setValue(l[0].EtikettHojd);
    seFOver->setValue(l[1].FonsterTopp);
    seFLeft->setValue(l[1].FonsterVanster);
}

void TfmListInst::cbSkrivareChange(QComboBox *kombo)
{
    // For example, choosing the second entry in cbSkrivareR (kind 2) sets Lista[1].Skrivare to 2.
    UtskriftsFormat.Lista[HamtaLage(kombo) - 1].Skrivare = kombo->currentIndex() + 1;
    Andrad = true;
}

void TfmListInst::rbLayoutClick(QAbstractButton *knapp)
{
    UtskriftsFormat.Lista[0].Layout = HamtaLage(knapp);
    Andrad = true;
}

void TfmListInst::bnMarginalClick(QPushButton *knapp)
{
    // l refers into the global format, so the new margins take effect at once, though they are
    // written to storage only by bnSparaClick.
    TListInst &l = UtskriftsFormat.Lista[HamtaLage(knapp) - 1];
    MarginalPost = {l.MarginalTopp, l.MarginalVanster, l.MarginalBotten};
    TfmMarginal *dialog = &Langlivat(fmMarginal, window());
    KorDialog(*dialog);
    // Tag 1 means the margin dialog saved; any other tag leaves the margins as they were.
    if (HamtaTag(dialog) != 1) return;
    l.MarginalTopp = MarginalPost.Topp;
    l.MarginalVanster = MarginalPost.Vanster;
    l.MarginalBotten = MarginalPost.Botten;
    Andrad = true;
}

void TfmListInst::bnSparaClick()
{
    TListInst &c = UtskriftsFormat.Lista[0];
    c.EtikettBredd = seBredd->value();
    c.EtikettHojd = seHojd->value();
    TListInst &r = UtskriftsFormat.Lista[1];
    r.FonsterTopp = seFOver->value();
    r.FonsterVanster = seFLeft->value();
    // Saving does not close the dialog; Andrad is cleared only when the write succeeds.
    if (LasSkrivUtskriftsformat(lsSkriv, UtskriftsFormat)) Andrad = false;
}

void TfmListInst::bnAvbrytClick()
{
    // Rereading also drops the printer, layout and margin choices already written into the global
    // format.
    LasSkrivUtskriftsformat(lsLas, UtskriftsFormat);
    Andrad = false;
    if (!SkrivarLista().isEmpty()) VisaVarden();
}

void TfmListInst::bnStangClick()
{
    reject();
}

void TfmListInst::reject()
{
    // Closes whether or not anything is saved.
    FragaOmSparaUtskriftsformat(Andrad, [this] { bnSparaClick(); });
    QDialog::reject();
}

void TfmListInst::showEvent(QShowEvent *e)
{
    // Runs on every show event, spontaneous ones included.
    FormActivate();
    QDialog::showEvent(e);
}
