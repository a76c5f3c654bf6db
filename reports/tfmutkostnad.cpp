/*
 * Builds the cost-per-reader panel: a title range, a yes/no choice and a department level.
 * LasUrval copies these into TKostnadslista, and the title lists are filled once per opening.
 */
#include "reports/tfmutkostnad.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/toolbox/funkts_u.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The caption tag of the level label.
constexpr int txAvdelningsniva = 791;  // "Avdelningsnivå"

}  // namespace

TfmUtKostnad::TfmUtKostnad(QWidget *parent)
    : TFastUtskriftsform(TypArbetslista, 282, QStringLiteral("liLista"), parent)
{
    setObjectName("fmUtKostnad");
    SattTag(this, 282);
    setProperty("HelpContext", 59);
    auto *g = new QGridLayout(paUrval);
    // Makes a named label on paUrval that carries the given text tag.
    const auto etikett = [&](const char *namn, int tag) {
        auto *lb = new QLabel(paUrval);
        lb->setObjectName(namn);
        SattTag(lb, tag);
        return lb;
    };
    g->addWidget(etikett("lbFrom", 162), 0, 0);
    g->addWidget(etikett("lbTom", 582), 1, 0);
    lbRubrik = etikett("lbRubrik", 597);
    cbTsFrom = new QComboBox(paUrval);
    cbTsFrom->setObjectName("cbTsFrom");
    cbTsTom = new QComboBox(paUrval);
    cbTsTom->setObjectName("cbTsTom");
    for (QComboBox *cb : {cbTsFrom, cbTsTom}) cb->setEditable(true);
    rbNej = new QRadioButton(paUrval);
    rbNej->setObjectName("rbNej");
    SattTag(rbNej, 493);
    rbJa = new QRadioButton(paUrval);
    rbJa->setObjectName("rbJa");
    SattTag(rbJa, 492);
    // Nej is the default, so a fresh panel gives Detalj true.
    rbNej->setChecked(true);
    seRedNiva = new QSpinBox(paUrval);
    seRedNiva->setObjectName("seRedNiva");
    seRedNiva->setRange(1, 15);
    // The level can be 1 to 15 and starts at 11.
    seRedNiva->setValue(11);
    g->addWidget(cbTsFrom, 0, 1);
    g->addWidget(cbTsTom, 1, 1);
    g->addWidget(lbRubrik, 2, 0);
    g->addWidget(rbNej, 2, 1);
    g->addWidget(rbJa, 3, 1);
    g->addWidget(etikett("lbRedNiva", txAvdelningsniva), 4, 0);
    g->addWidget(seRedNiva, 4, 1);
    FormCreate();
}

void TfmUtKostnad::FyllUrval()
{
    // Once per opening: returning from a dialog keeps the user's choices.
    if (m_fylld) return;
    m_fylld = true;
    const QStringList poster = NamnposterAv(tbTsReg);
    for (QComboBox *cb : {cbTsFrom, cbTsTom}) {
        cb->clear();
        cb->addItems(poster);
        cb->setCurrentIndex(-1);
        cb->setEditText({});
    }
}

void TfmUtKostnad::LasUrval()
{
    Lista.Urval = TNamnintervall::Av(cbTsFrom->currentText(), cbTsTom->currentText());
    // Detalj is the inverse of rbJa: checking Ja turns detail off.
    Lista.Detalj = !rbJa->isChecked();
    Lista.Niva = seRedNiva->value();
}

int TfmUtKostnad::AntalPoster()
{
    // Progress is measured over the whole title register.
    return ::AntalPoster(tbTsReg);
}
