/*
 * Builds the directory dialog: one line edit for each directory number from kgProgram to kgExport,
 * plus a workstation number spin box. The local arrays and Katalogedit begin with an empty slot,
 * so a directory number indexes them directly. FormActivate fills the fields from HamtaKatalog and
 * ComLok, and bnSparaClick gathers them into a TKonfiguration for SparaKonfiguration. When the
 * save succeeds, it emits ArbStationSparad and closes the dialog.
 */
#include "core/forms/tfmkonfiguration.h"

#include "core/formkit/formstil.h"
#include "core/settings/globaler.h"
#include "core/settings/konfiguration.h"
#include "core/toolbox/funkts_u.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

TfmKonfiguration::TfmKonfiguration(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmKonfiguration");
    setModal(true);
    verktyg = SkapaVerktygsrad(this);
    auto *markering = new TFaltmarkering(this);

    lbProgram = SkapaEtikett(this, "lbProgram", 372);
    lbGloBalaFiler = SkapaEtikett(this, "lbGloBalaFiler", 373);
    lbLokalaFiler = SkapaEtikett(this, "lbLokalaFiler", 187);
    lbBackUp = SkapaEtikett(this, "lbBackUp", 375);
    lbExport = SkapaEtikett(this, "lbExport", 374);
    lbArbStation = SkapaEtikett(this, "lbArbStation", 463);
    auto *rubrik = SkapaEtikett(this, "lbKataloger", 64);
    const char *namn[] = {"", "edProgram", "edGloBalaFiler", "edLokalaFiler", "edBackUp", "edExport"};
    QLineEdit **edits[] = {nullptr, &edProgram, &edGloBalaFiler, &edLokalaFiler, &edBackUp, &edExport};
    QLabel *etiketter[] = {nullptr, lbProgram, lbGloBalaFiler, lbLokalaFiler, lbBackUp, lbExport};

    auto *rutnat = new QGridLayout;
    rutnat->addWidget(rubrik, 0, 0, 1, 2);
    // The directory number is also the grid row, under the heading in row 0; the workstation row
    // uses row 6.
    for (int nr = kgProgram; nr <= kgExport; ++nr) {
        auto *e = new QLineEdit(this);
        e->setObjectName(namn[nr]);
        e->setMaxLength(KatalogEditBredd);
        e->setMinimumWidth(fontMetrics().horizontalAdvance(u'x') * 50);
        markering->folj(e);
        connect(e, &QLineEdit::textEdited, this, [this] { m_andrad = true; });
        *edits[nr] = e;
        rutnat->addWidget(etiketter[nr], nr, 0);
        rutnat->addWidget(e, nr, 1);
    }
    seArbStation = new QSpinBox(this);
    seArbStation->setObjectName("seArbStation");
    // The lock files tell workstations 1..99 apart.
    seArbStation->setRange(1, MaxArbStation);
    // valueChanged also fires on setValue, which is why FormActivate clears the flag only after
    // setting the value.
    connect(seArbStation, &QSpinBox::valueChanged, this, [this] { m_andrad = true; });
    rutnat->addWidget(lbArbStation, 6, 0);
    rutnat->addWidget(seArbStation, 6, 1, Qt::AlignLeft);
    rutnat->setColumnStretch(1, 1);

    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(verktyg.rad);
    yttre->addLayout(rutnat);
    yttre->addStretch();

    connect(verktyg.acSpara, &QAction::triggered, this, &TfmKonfiguration::bnSparaClick);
    connect(verktyg.acAvbryt, &QAction::triggered, this, &TfmKonfiguration::bnAvbrytClick);
    connect(verktyg.acKopiera, &QAction::triggered, this, [this] { KopieraFokusEdit(this, verktyg.acPast); });
    connect(verktyg.acPast, &QAction::triggered, this, [this] { KlistraInFokusEdit(this); });
    connect(verktyg.acStang, &QAction::triggered, this, &TfmKonfiguration::bnStangClick);

    SattFormtexter(this);
    setWindowTitle(HamtaText(378));
    adjustSize();
    AnpassaForm(this);
}

QLineEdit *TfmKonfiguration::Katalogedit(int nr) const
{
    QLineEdit *const edits[] = {nullptr, edProgram, edGloBalaFiler, edLokalaFiler, edBackUp, edExport};
    // Any number outside kgProgram..kgExport gives nullptr.
    return nr >= kgProgram && nr <= kgExport ? edits[nr] : nullptr;
}

void TfmKonfiguration::FormActivate()
{
    for (int nr = kgProgram; nr <= kgExport; ++nr) Katalogedit(nr)->setText(KatalogTillEdit(HamtaKatalog(nr)));
    // The workstation row is shown only while AntalArbStationer is above 0.
    const bool antal = AntalArbStationer > 0;
    lbArbStation->setVisible(antal);
    seArbStation->setVisible(antal);
    // A stored number outside the spin box range is clamped into it; for example, 0 shows as 1.
    seArbStation->setValue(std::clamp(ComLok.ArbStation, 1, MaxArbStation));
    edProgram->setFocus();
    // Must come after setValue, because setValue emits valueChanged and would set the flag again.
    m_andrad = false;
}

void TfmKonfiguration::bnSparaClick()
{
    TKonfiguration k;
    for (int nr = kgProgram; nr <= kgExport; ++nr) k.Katalog[nr] = Katalogedit(nr)->text();
    k.ArbStation = SparatArbStationsnummer(seArbStation->value(), AntalArbStationer);
    // If SparaKonfiguration refuses the values, the dialog stays open with them.
    if (!SparaKonfiguration(k)) return;
    m_andrad = false;
    // Emits ComLok.ArbStation as it stands after saving, not the spin box value.
    emit ArbStationSparad(ComLok.ArbStation);
    accept();
}

void TfmKonfiguration::bnAvbrytClick()
{
    // Cancel rereads the stored values and clears the flag; the dialog stays open.
    FormActivate();
}

void TfmKonfiguration::bnStangClick()
{
    reject();
}

void TfmKonfiguration::reject()
{
    // bnSparaClick closes the dialog only when the save succeeds; declining the offer clears the
    // flag and closes.
    if (m_andrad && FragaOmSpara()) {
        bnSparaClick();
        return;
    }
    m_andrad = false;
    QDialog::reject();
}

void TfmKonfiguration::showEvent(QShowEvent *e)
{
    // Show events from the window system, such as restoring the window, do not reread the values,
    // so unsaved edits survive them.
    if (!e->spontaneous()) FormActivate();
    QDialog::showEvent(e);
}
