/*
 * Builds the subscription renewals panel: a supplier range and a month pair, copied into
 * TFornyelselista. The supplier lists are filled once per opening.
 */
#include "reports/tfmutprenny.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/toolbox/funkts_u.h"
#include "reports/tfmutfragli.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

TfmUtPrenNy::TfmUtPrenNy(QWidget *parent)
    : TFastUtskriftsform(TypArbetslista, 349, QStringLiteral("liSort"), parent)
{
    setObjectName("fmUtPrenNy");
    setProperty("HelpContext", 61);
    auto *g = new QGridLayout(paUrval);
    // Makes a named, tagged label and places it in the grid at the given row and column.
    const auto etikett = [&](const char *namn, int tag, int rad, int kol) {
        auto *lb = new QLabel(paUrval);
        lb->setObjectName(namn);
        SattTag(lb, tag);
        g->addWidget(lb, rad, kol);
    };
    etikett("lbLevFrom", 362, 0, 0);
    etikett("lbLevTom", 363, 1, 0);
    etikett("lbPeriodFrom", 335, 2, 0);
    etikett("lbPeriodTom", 336, 3, 0);
    cbLvFrom = new QComboBox(paUrval);
    cbLvFrom->setObjectName("cbLvFrom");
    cbLvTom = new QComboBox(paUrval);
    cbLvTom->setObjectName("cbLvTom");
    seFrom = new QSpinBox(paUrval);
    seFrom->setObjectName("seFrom");
    seTom = new QSpinBox(paUrval);
    seTom->setObjectName("seTom");
    for (QComboBox *cb : {cbLvFrom, cbLvTom}) cb->setEditable(true);
    // The same month coupling as the inquiries window: 1 to 12, stepping only, and From never
    // above To.
    KopplaManader(seFrom, seTom);
    g->addWidget(cbLvFrom, 0, 1);
    g->addWidget(cbLvTom, 1, 1);
    g->addWidget(seFrom, 2, 1);
    g->addWidget(seTom, 3, 1);
    FormCreate();
    // Text 74 is kept as it is when the language code is "T" and is lower-cased otherwise, then
    // placed after the print-of text in the title.
    const QString forn = HamtaText(txSprakkod) == QStringLiteral("T") ? HamtaText(74) : HamtaText(74).toLower();
    setWindowTitle(HamtaText(txUtskriftAv) + u' ' + forn);
}

void TfmUtPrenNy::FyllUrval()
{
    // Once per opening: returning from a dialog keeps the user's choices.
    if (m_fylld) return;
    m_fylld = true;
    const QStringList poster = NamnposterAv(tbLvReg);
    for (QComboBox *cb : {cbLvFrom, cbLvTom}) {
        cb->clear();
        cb->addItems(poster);
        cb->setCurrentIndex(-1);
        cb->setEditText({});
    }
}

void TfmUtPrenNy::LasUrval()
{
    Lista.Leverantorer = TNamnintervall::Av(cbLvFrom->currentText(), cbLvTom->currentText());
    Lista.FranManad = seFrom->value();
    Lista.TillManad = seTom->value();
}

int TfmUtPrenNy::AntalPoster()
{
    // Progress is measured over the supplier register.
    return ::AntalPoster(tbLvReg);
}
