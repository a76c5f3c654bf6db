/*
 * Builds the journal list window: two editable title boxes bound a range, and a yes/no pair
 * chooses a page per journal. FyllUrval loads the journal titles into both boxes once per opening.
 * LasUrval copies the range and the page choice into the TTidskriftslista that Korning hands to
 * the base form.
 */
#include "reports/tfmutts.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/toolbox/funkts_u.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

TfmUtTs::TfmUtTs(QWidget *parent) : TFastUtskriftsform(TypArbetslista, 225, QStringLiteral("liSort"), parent)
{
    setObjectName("fmUtTs");
    SattTag(this, 220);
    setProperty("HelpContext", 57);
    auto *g = new QGridLayout(paUrval);
    const auto etikett = [&](const char *namn, int tag) {
        auto *lb = new QLabel(paUrval);
        lb->setObjectName(namn);
        SattTag(lb, tag);
        return lb;
    };
    const auto kombo = [&](const char *namn) {
        auto *cb = new QComboBox(paUrval);
        cb->setObjectName(namn);
        cb->setEditable(true);
        return cb;
    };
    lbFrom = etikett("lbFrom", 162);
    lbTom = etikett("lbTom", 582);
    lbRubrik = etikett("lbRubrik", 58);
    cbTsFrom = kombo("cbTsFrom");
    cbTsTom = kombo("cbTsTom");
    rbNej = new QRadioButton(paUrval);
    rbNej->setObjectName("rbNej");
    SattTag(rbNej, 493);
    rbJa = new QRadioButton(paUrval);
    rbJa->setObjectName("rbJa");
    SattTag(rbJa, 492);
    rbNej->setChecked(true);
    g->addWidget(lbFrom, 0, 0);
    g->addWidget(cbTsFrom, 0, 1);
    g->addWidget(lbTom, 1, 0);
    g->addWidget(cbTsTom, 1, 1);
    g->addWidget(lbRubrik, 2, 0);
    g->addWidget(rbNej, 2, 1);
    g->addWidget(rbJa, 3, 1);
    connect(rbNej, &QRadioButton::clicked, this, [this] { rbClick(rbNej); });
    connect(rbJa, &QRadioButton::clicked, this, [this] { rbClick(rbJa); });
    FormCreate();
}

void TfmUtTs::rbClick(QRadioButton *knapp)
{
    knapp->setChecked(true);
    // "Yes" stores 2 and "No" stores 1. In TTidskriftslista, 2 feeds a page after every journal
    // and 1 feeds a page only at the end.
    m_sidbyte = knapp == rbJa ? 2 : 1;
}

void TfmUtTs::FyllUrval()
{
    // Once per opening: returning from a dialog keeps the user's choice.
    if (m_fylld) return;
    m_fylld = true;
    const QStringList poster = NamnposterAv(tbTsReg);
    for (QComboBox *cb : {cbTsFrom, cbTsTom}) {
        cb->clear();
        cb->addItems(poster);
        // Both boxes start blank, with no title selected.
        cb->setCurrentIndex(-1);
        cb->setEditText({});
    }
}

void TfmUtTs::LasUrval()
{
    // The texts are taken as they stand, typed or picked.
    Lista.Urval = TNamnintervall::Av(cbTsFrom->currentText(), cbTsTom->currentText());
    Lista.Sidbyte = m_sidbyte;
}

int TfmUtTs::AntalPoster()
{
    // Counts the whole journal table, not the selected range.
    return ::AntalPoster(tbTsReg);
}
