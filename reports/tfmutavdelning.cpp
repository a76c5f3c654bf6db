/*
 * Builds the selection panel of the journals-per-department printout and turns it into a
 * TAvdelningslista run. FyllUrval fills both department boxes once per opening. LasUrval copies
 * the level, the percentage, the distribution rule and the chosen run of department codes into
 * Lista. VisaResultat reports the count afterwards. The base form reaches Lista through Korning.
 */
#include "reports/tfmutavdelning.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/toolbox/funkts_u.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

TfmUtAvdelning::TfmUtAvdelning(QWidget *parent)
    : TFastUtskriftsform(TypArbetslista, 11, QStringLiteral("liLista"), parent)
{
    setObjectName("fmUtAvdelning");
    SattTag(this, 11);
    setProperty("HelpContext", 60);
    // The grid sits on paUrval. Row 0 holds the department range, row 1 the level, row 2 the
    // percentage, and row 3 the distribution buttons across all three columns.
    auto *g = new QGridLayout(paUrval);
    cbAvdFrom = new QComboBox(paUrval);
    cbAvdFrom->setObjectName("cbAvdFrom");
    cbAvdTom = new QComboBox(paUrval);
    cbAvdTom->setObjectName("cbAvdTom");
    seRedNiva = new QSpinBox(paUrval);
    seRedNiva->setObjectName("seRedNiva");
    // FyllUrval later sets the same maximum of 50 and moves the value up to it, so each opening
    // starts at the full level.
    seRedNiva->setRange(1, 50);
    seProcent = new QSpinBox(paUrval);
    seProcent->setObjectName("seProcent");
    // The percentage runs from 0 to 1000 and starts at 100.
    seProcent->setRange(0, 1000);
    seProcent->setValue(100);
    auto *lbAvd = SkapaEtikett(paUrval, "lbAvd", 62);
    lbAvd->setBuddy(cbAvdFrom);
    auto *lbNiva = new QLabel(QStringLiteral("Nivå (tecken):"), paUrval);
    lbNiva->setObjectName("lbNiva");
    lbNiva->setBuddy(seRedNiva);
    auto *lbProcent = SkapaEtikett(paUrval, "lbProcent", 447);
    lbProcent->setBuddy(seProcent);
    // The two distribution buttons get a parent of their own because Qt makes radio buttons
    // exclusive per parent widget, so these two form one group.
    auto *fordelning = new QWidget(paUrval);
    rbLikFormig = new QRadioButton(LikformigFordelning, fordelning);
    rbLikFormig->setObjectName("rbLikFormig");
    SattLage(rbLikFormig, 1);
    rbExakt = new QRadioButton(ExaktFordelning, fordelning);
    rbExakt->setObjectName("rbExakt");
    SattLage(rbExakt, 2);
    // Even distribution is the default; LasUrval keeps only whether rbExakt is checked.
    rbLikFormig->setChecked(true);
    auto *h = new QHBoxLayout(fordelning);
    h->addWidget(rbLikFormig);
    h->addWidget(rbExakt);
    g->addWidget(lbAvd, 0, 0);
    g->addWidget(cbAvdFrom, 0, 1);
    g->addWidget(cbAvdTom, 0, 2);
    g->addWidget(lbNiva, 1, 0);
    g->addWidget(seRedNiva, 1, 1);
    g->addWidget(lbProcent, 2, 0);
    g->addWidget(seProcent, 2, 1);
    g->addWidget(fordelning, 3, 0, 1, 3);
    FormCreate();
}

void TfmUtAvdelning::FyllUrval()
{
    // Once per opening: returning from a dialog keeps the user's choices.
    if (m_fylld) return;
    m_fylld = true;
    // Both boxes get the same list, so an index in either box names the same code; LasUrval
    // depends on this.
    const QStringList koder = Avdelningskoder(50, 50);
    for (QComboBox *cb : {cbAvdFrom, cbAvdTom}) {
        cb->clear();
        cb->addItems(koder);
        // Index -1 leaves a box blank, which LasUrval reads as an open end of the range.
        cb->setCurrentIndex(-1);
    }
    seRedNiva->setMaximum(50);
    seRedNiva->setValue(seRedNiva->maximum());
}

void TfmUtAvdelning::LasUrval()
{
    Lista.Niva = seRedNiva->value();
    Lista.Procent = seProcent->value();
    Lista.Exakt = rbExakt->isChecked();
    // A blank From starts at the first code and a blank To ends at the last. With 6 codes, From
    // blank and To at index 3 give codes 0..3, and both blank give all 6. If From lies after To,
    // the loop adds nothing.
    const int fran = qMax(0, cbAvdFrom->currentIndex());
    const int till = cbAvdTom->currentIndex() < 0 ? cbAvdTom->count() - 1 : cbAvdTom->currentIndex();
    QStringList koder;
    // Both ends take their texts from cbAvdFrom, which works because the two lists are identical.
    for (int i = fran; i <= till; ++i) koder << cbAvdFrom->itemText(i);
    Lista.Grupper = Avdelningsgrupper(koder, Lista.Niva);
}

void TfmUtAvdelning::VisaResultat(int antal)
{
    Meddelande(QString::number(antal) + u' ' + HamtaText(707), mtInformation, MB_OK);
}
