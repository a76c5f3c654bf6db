/*
 * Defines the margin dialog and two globals: MarginalPost, which carries the values in and out,
 * and fmMarginal. The first instance sets fmMarginal to itself, and its destructor clears the
 * pointer only if it still points there. Each show copies MarginalPost into the spin boxes and
 * sets the Tag to 0. Saving writes the values back and sets the Tag to 1, and any other way of
 * closing sets the Tag to 0.
 */
#include "core/forms/tfmmarginal.h"

#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TMarginalPost MarginalPost;
TfmMarginal *fmMarginal = nullptr;

namespace {

QSpinBox *NyMarginal(QWidget *agare, const char *namn)
{
    auto *s = new QSpinBox(agare);
    s->setObjectName(namn);
    // Margins run from 1 to 300, so a stored 0 shows as 1.
    s->setRange(1, 300);
    return s;
}

}  // namespace

TfmMarginal::TfmMarginal(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmMarginal");
    setModal(true);

    lbRubrik = SkapaEtikett(this, "lbRubrik", 522);
    lbOver = SkapaEtikett(this, "lbOver", 360);
    lbLeft = SkapaEtikett(this, "lbLeft", 357);
    lbUnder = SkapaEtikett(this, "lbUnder", 133);
    seOver = NyMarginal(this, "seOver");
    seLeft = NyMarginal(this, "seLeft");
    seUnder = NyMarginal(this, "seUnder");
    bnSpara = SkapaKnapp(this, "bnSpara", 591);
    bnStang = SkapaKnapp(this, "bnStang", 131);

    auto *g = new QGridLayout(this);
    g->addWidget(lbRubrik, 0, 0, 1, 2);
    g->addWidget(lbOver, 1, 0);
    g->addWidget(seOver, 1, 1);
    g->addWidget(lbLeft, 2, 0);
    g->addWidget(seLeft, 2, 1);
    g->addWidget(lbUnder, 3, 0);
    g->addWidget(seUnder, 3, 1);
    g->addWidget(bnSpara, 4, 0);
    g->addWidget(bnStang, 4, 1);

    connect(bnSpara, &QPushButton::clicked, this, &TfmMarginal::bnSparaClick);
    connect(bnStang, &QPushButton::clicked, this, &TfmMarginal::bnStangClick);

    AnpassaForm(this);
    SattFormtexter(this);
    // The Tag carries the outcome, so the caption is set here.
    setWindowTitle(HamtaText(602));
    // Only the first instance becomes fmMarginal; later instances leave the pointer unchanged.
    if (!fmMarginal) fmMarginal = this;
}

TfmMarginal::~TfmMarginal()
{
    if (fmMarginal == this) fmMarginal = nullptr;
}

void TfmMarginal::FormActivate()
{
    SattTag(this, 0);
    seOver->setValue(MarginalPost.Topp);
    seLeft->setValue(MarginalPost.Vanster);
    seUnder->setValue(MarginalPost.Botten);
}

void TfmMarginal::bnSparaClick()
{
    MarginalPost.Topp = seOver->value();
    MarginalPost.Vanster = seLeft->value();
    MarginalPost.Botten = seUnder->value();
    // The Tag is set before done, so a caller that reads it after the dialog ends sees 1.
    SattTag(this, 1);
    done(QDialog::Accepted);
}

void TfmMarginal::bnStangClick()
{
    reject();
}

void TfmMarginal::reject()
{
    // QDialog sends Escape and the window's close button here too, so every close without saving
    // leaves Tag 0.
    SattTag(this, 0);
    QDialog::reject();
}

void TfmMarginal::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}
