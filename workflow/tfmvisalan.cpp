/*
 * Shows one loan read-only in eight labelled fields. Each time the dialog is shown, FormActivate
 * reads the loan for Nyckeltext and fills the fields, so Nyckeltext must be set before showing.
 * VisaLan reuses the registered dialog or makes one that lives only for the call. SkrivUtLanlista
 * loads lines into the shared print-screen window and runs it.
 */
#include "workflow/tfmvisalan.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/forms/tfmprtscr.h"
#include "core/links/lankrader.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "workflow/lan.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

TfmVisaLan *fmVisaLan = nullptr;

TfmVisaLan::TfmVisaLan(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmVisaLan");
    setModal(true);
    auto *f = new QFormLayout(this);
    const auto falt = [&](const char *namn, int text) {
        auto *e = new QLineEdit(this);
        e->setObjectName(namn);
        e->setReadOnly(true);
        // A whole title or borrower's name is read here, not a few letters of it.
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 50);
        f->addRow(new QLabel(HamtaText(text), this), e);
        return e;
    };
    edTitel = falt("edTitel", 194);
    edNr = falt("edNr", 303);
    edLantagare = falt("edLantagare", 648);
    edLanDatum = falt("edLanDatum", 649);
    edForfDatum = falt("edForfDatum", 653);
    edVanteDatum = falt("edVanteDatum", 646);
    edKravDatum = falt("edKravDatum", 647);
    edAnmarkning = falt("edAnmarkning", 128);
    AnpassaForm(this);
    setWindowTitle(HamtaText(643));
    if (!fmVisaLan) fmVisaLan = this;
}

TfmVisaLan::~TfmVisaLan()
{
    if (fmVisaLan == this) fmVisaLan = nullptr;
}

void TfmVisaLan::showEvent(QShowEvent *e)
{
    // The fields are filled before the base class shows the dialog, so the data appears already in
    // place.
    FormActivate();
    QDialog::showEvent(e);
}

void TfmVisaLan::FormActivate()
{
    TPost rad;
    const bool finns = LasLan(Nyckeltext, rad);
    // When no loan is found, the default TLanUppgifter is used and the title is left empty.
    const TLanUppgifter u = finns ? LanUppgifter(rad) : TLanUppgifter();
    edTitel->setText(finns ? Registernamn(tbTsReg, rad[fTsLan::TsId]) : QString());
    edNr->setText(u.Hanvisning);
    // Only the part of the borrower text before a backslash is shown, trimmed: "Name  \12" shows
    // "Name".
    const qsizetype snedstreck = u.Lantagare.indexOf(u'\\');
    edLantagare->setText(snedstreck < 0 ? u.Lantagare : u.Lantagare.left(snedstreck).trimmed());
    edLanDatum->setText(VisatDatum(u.LanDatum));
    edForfDatum->setText(VisatDatum(u.ForfDatum));
    edVanteDatum->setText(VisatDatum(u.VanteDatum));
    edKravDatum->setText(VisatDatum(u.KravDatum));
    edAnmarkning->setText(u.Anmarkning);
    // A text longer than its field shows its beginning.
    for (QLineEdit *e : findChildren<QLineEdit *>()) e->setCursorPosition(0);
}

void VisaLan(QWidget *agare, const QString &nyckeltext)
{
    // A key that ArIngetLan rejects opens no dialog.
    if (ArIngetLan(nyckeltext)) return;
    // egen owns the dialog only when none is registered. That dialog registers itself in its
    // constructor and is deleted, and unregistered, once KorDialog returns.
    std::unique_ptr<TfmVisaLan> egen;
    TfmVisaLan *fm = fmVisaLan;
    if (!fm) {
        egen = std::make_unique<TfmVisaLan>(agare);
        fm = egen.get();
    }
    fm->Nyckeltext = nyckeltext;
    KorDialog(*fm);
}

void SkrivUtLanlista(QWidget *agare, const QStringList &rader)
{
    TfmPrtScr *fm = &Langlivat(fmPrtScr, agare->window());
    // Grid is cleared and the list contents are replaced by rader before the window is run.
    fm->Grid = nullptr;
    fm->liLista->clear();
    fm->liLista->addItems(rader);
    KorDialog(*fm);
}
