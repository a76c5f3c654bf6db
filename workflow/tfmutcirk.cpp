/*
 * Wraps the window-free TCirkUtskrift in a print form with three modes chosen by the Tag from
 * cuIdag to cuExtra. A Tag outside that range is treated as cuIdag, and each mode shows its own
 * panel. FormActivate opens the tables and prepares Utskrift only on the first call, guarded by
 * m_forberedd. bnUtskriftClick passes the mode, the output way, the arrival date and, for the
 * extra list, the grid rows parsed into TExtraRad. Grid rows are edited through a TfmExtraLista
 * dialog and are saved to or loaded from the extra-list file.
 */
#include "workflow/tfmutcirk.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "workflow/extralista.h"
#include "workflow/tfmextralista.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfmUtCirk::TfmUtCirk(QWidget *parent) : TUtskriftsram(TypCirkLista, parent)
{
    setObjectName("fmUtCirk");
    SattTag(this, 216);
    resize(560, 200);

    acAvbrytUtskrift = NyAction("acAvbrytUtskrift", {QKeySequence("Ctrl+X")});
    bnAvbrytUtskrift = NyKnapp("bnAvbrytUtskrift", 758, acAvbrytUtskrift);
    Verktygsrad()->insertWidget(3, bnAvbrytUtskrift);
    setTabOrder(bnFil, bnAvbrytUtskrift);

    pnIdag = new QWidget(this);
    pnIdag->setObjectName("pnIdag");
    lbIdag = SkapaEtikett(pnIdag, "lbIdag", 298);
    (new QVBoxLayout(pnIdag))->addWidget(lbIdag);

    pnDatum = new QWidget(this);
    pnDatum->setObjectName("pnDatum");
    lbDatum = SkapaEtikett(pnDatum, "lbDatum", 200);
    auto *lbAnkDatum = SkapaEtikett(pnDatum, "lbAnkDatum", 299);
    edAnkDatum = new QDateEdit(QDate::currentDate(), pnDatum);
    edAnkDatum->setObjectName("edAnkDatum");
    edAnkDatum->setDisplayFormat(DatumVisningsformat());
    edAnkDatum->setCalendarPopup(true);
    auto *d = new QVBoxLayout(pnDatum);
    d->addWidget(lbDatum);
    auto *rad = new QHBoxLayout;
    rad->addWidget(lbAnkDatum);
    rad->addWidget(edAnkDatum);
    rad->addStretch();
    d->addLayout(rad);

    pnExtra = new QWidget(this);
    pnExtra->setObjectName("pnExtra");
    lbExtra = SkapaEtikett(pnExtra, "lbExtra", 434);
    // Starts with one empty row, which bnNyClick fills before it adds any rows.
    sgExtra = new QTableWidget(1, ExtraKolumner, pnExtra);
    sgExtra->setObjectName("sgExtra");
    sgExtra->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgExtra->setSelectionMode(QAbstractItemView::SingleSelection);
    sgExtra->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgExtra->verticalHeader()->hide();
    QStringList rubriker;
    for (int t : {194, 303, 670, 671, 547, 552}) rubriker << HamtaText(t);
    // Six texts plus one empty header, matching the seven widths below.
    sgExtra->setHorizontalHeaderLabels(rubriker << QString());
    const int bredder[ExtraKolumner] = {180, 64, 44, 44, 44, 44, 0};
    for (int k = 0; k < ExtraKolumner; ++k) sgExtra->setColumnWidth(k, bredder[k]);
    // Hidden only from view; ExtraCeller still reads it, and bnAndraClick needs it.
    sgExtra->setColumnHidden(ekTsId, true);
    sgExtra->setMinimumHeight(160);
    bnNy = SkapaKnapp(pnExtra, "bnNy", 614);
    bnAndra = SkapaKnapp(pnExtra, "bnAndra", 566);
    bnTaBort = SkapaKnapp(pnExtra, "bnTaBort", 616);
    bnSpara = SkapaKnapp(pnExtra, "bnSpara", 591);
    bnSparade = SkapaKnapp(pnExtra, "bnSparade", 313);
    auto *extraKnappar = new QHBoxLayout;
    for (QPushButton *b : {bnNy, bnAndra, bnTaBort, bnSpara, bnSparade}) {
        // Off so that Enter in the dialog does not press whichever of these buttons has focus.
        b->setAutoDefault(false);
        extraKnappar->addWidget(b);
    }
    extraKnappar->addStretch();
    auto *e = new QVBoxLayout(pnExtra);
    e->addWidget(lbExtra);
    e->addWidget(sgExtra);
    e->addLayout(extraKnappar);

    gaProgress = new QProgressBar(this);
    gaProgress->setObjectName("gaProgress");

    auto *v = new QVBoxLayout(this);
    v->addLayout(Verktygsrad());
    v->addWidget(SkapaEtikett(this, "lbValj", 531));
    v->addWidget(pnIdag);
    v->addWidget(pnDatum);
    v->addWidget(pnExtra, 1);
    v->addWidget(gaProgress);

    AnpassaForm(this);
    SattFormtexter(this);
    SattKnapptexter();
    acAvbrytUtskrift->setText(HamtaText(HamtaTag(bnAvbrytUtskrift)));
    acAvbrytUtskrift->setEnabled(false);

    // Drops the base class's own slots for these two actions so that only ValjSkrivareFont, which
    // gets the triggering action, handles them.
    disconnect(acValjSkrivare, &QAction::triggered, this, nullptr);
    disconnect(acValjFont, &QAction::triggered, this, nullptr);
    for (QAction *a : {acValjSkrivare, acValjFont})
        connect(a, &QAction::triggered, this, [this, a] { ValjSkrivareFont(a); });
    connect(acAvbrytUtskrift, &QAction::triggered, this, &TfmUtCirk::bnAvbrytUtskriftClick);
    connect(bnNy, &QPushButton::clicked, this, &TfmUtCirk::bnNyClick);
    connect(bnAndra, &QPushButton::clicked, this, &TfmUtCirk::bnAndraClick);
    connect(sgExtra, &QTableWidget::cellDoubleClicked, this, &TfmUtCirk::bnAndraClick);
    connect(bnTaBort, &QPushButton::clicked, this, &TfmUtCirk::bnTaBortClick);
    connect(bnSpara, &QPushButton::clicked, this, &TfmUtCirk::bnSparaClick);
    connect(bnSparade, &QPushButton::clicked, this, &TfmUtCirk::bnSparadeClick);

    // qMax keeps a zero-step run from turning the bar into a busy indicator.
    Utskrift.SattAntalSteg = [this](int antal) {
        gaProgress->setValue(0);
        gaProgress->setMaximum(qMax(1, antal));
    };
    Utskrift.Steg = [this](int steg) {
        // processEvents lets the cancel action be handled between steps of a run.
        gaProgress->setValue(steg);
        QCoreApplication::processEvents();
    };
}

void TfmUtCirk::FormActivate()
{
    // Any Tag outside cuIdag..cuExtra falls back to cuIdag.
    const int lage = HamtaTag(this) >= cuIdag && HamtaTag(this) <= cuExtra ? HamtaTag(this) : cuIdag;
    pnIdag->setVisible(lage == cuIdag);
    pnDatum->setVisible(lage == cuVissDag);
    pnExtra->setVisible(lage == cuExtra);
    setProperty("HelpContext", lage == cuIdag ? 68 : lage == cuVissDag ? 56 : 69);
    LasSkrivComGlo(lsLas);
    // Journal titles are reloaded on every activation in extra mode; after a table error the list
    // stays empty.
    if (lage == cuExtra) {
        TfmExtraLista *dialog = ExtraDialog();
        dialog->cbTitel->clear();
        try {
            dialog->cbTitel->addItems(ListaExtraTidskrifter());
        } catch (const TabellFel &e) {
            VisaTabellFel(e);
        }
    }
    // Tables are opened and Utskrift prepared once per form, not on every activation.
    if (m_forberedd) return;
    for (int t : {tbPsReg, tbTsReg, tbPsTsCirk, tbPsTsDir, tbAnKom, tbAnsvar, tbRetur}) OppnaTabell(t);
    Utskrift.Forbered();
    m_forberedd = true;
}

QList<TExtraRad> TfmUtCirk::ExtraRader() const
{
    QList<TExtraRad> rader;
    // Rows are parsed against today's date, not against edAnkDatum.
    const QString idag = QDate::currentDate().toString("yyyyMMdd");
    for (int r = 0; r < sgExtra->rowCount(); ++r) {
        const TExtraRad rad = TolkaExtraRad(ExtraCeller(r), idag);
        // Only rows with Omgangar above zero go to the run.
        if (rad.Omgangar > 0) rader << rad;
    }
    return rader;
}

void TfmUtCirk::bnUtskriftClick(QAction *sender)
{
    if (Skriver()) return;
    // Printing started before any activation still gets the tables and preparation.
    if (!m_forberedd) FormActivate();
    const int lage = HamtaTag(this) >= cuIdag && HamtaTag(this) <= cuExtra ? HamtaTag(this) : cuIdag;
    // Same clamping as in the claim form: Tag 1..3 becomes 0..2, and other values are pinned to
    // the ends.
    const int satt = qBound(1, HamtaTag(sender), 3) - 1;
    UtskriftsNamn = HamtaUtskriftsnamn();
    SattSkriver(true);
    // The date picker's value is passed in every mode; grid rows only in cuExtra.
    Utskrift.Kor(lage, satt, edAnkDatum->date().toString("yyyyMMdd"), lage == cuExtra ? ExtraRader() : QList<TExtraRad>{});
    SattSkriver(false);
}

void TfmUtCirk::PNORub()
{
    Utskrift.PNORub();
}

// Tells whether Utskrift's page check began a new page by comparing SidNr before and after it.
bool TfmUtCirk::FNSidKontroll(int antal)
{
    const int sida = SidNr;
    Utskrift.FNSidKontroll(antal);
    return SidNr != sida;
}

void TfmUtCirk::bnAvbrytUtskriftClick()
{
    if (!FragaAvbrytUtskrift()) return;
    acAvbrytUtskrift->setEnabled(false);
    // Hidden once cancelling is confirmed; SattSkriver shows it again at the next start or end of
    // printing.
    bnAvbrytUtskrift->hide();
}

void TfmUtCirk::ValjSkrivareFont(QAction *sender)
{
    SkrivareFontClick(sender);
}

void TfmUtCirk::SattSkriver(bool skriver)
{
    TUtskriftsram::SattSkriver(skriver);
    acAvbrytUtskrift->setEnabled(skriver);
    bnAvbrytUtskrift->setVisible(true);
}

QStringList TfmUtCirk::ExtraCeller(int rad) const
{
    QStringList celler;
    // A cell without an item reads as empty, so the list always has ExtraKolumner entries.
    for (int k = 0; k < ExtraKolumner; ++k)
        celler << (sgExtra->item(rad, k) ? sgExtra->item(rad, k)->text() : QString());
    return celler;
}

void TfmUtCirk::SattExtraCeller(int rad, const QStringList &celler)
{
    // Missing entries become empty cells, so an empty list blanks the row, as bnTaBortClick does.
    for (int k = 0; k < ExtraKolumner; ++k) sgExtra->setItem(rad, k, new QTableWidgetItem(celler.value(k)));
}

// A dialog made at start-up, fmExtraLista, wins; otherwise one child dialog is made on first use
// and reused.
TfmExtraLista *TfmUtCirk::ExtraDialog()
{
    if (fmExtraLista) return fmExtraLista;
    if (!m_extraDialog) m_extraDialog = new TfmExtraLista(this);
    return m_extraDialog;
}

void TfmUtCirk::OppnaExtraLista(int rad)
{
    TfmExtraLista *dialog = ExtraDialog();
    // The dialog receives the row index in its Tag, with -1 for a new row.
    SattTag(dialog, rad);
    dialog->Celler = rad >= 0 ? ExtraCeller(rad) : QStringList();
    // A cancelled dialog leaves the grid as it was.
    if (KorDialog(*dialog) != QDialog::Accepted) return;
    if (rad < 0) {
        // A new row goes last; an empty last row takes it.
        rad = sgExtra->rowCount();
        // Example: with 3 rows and an all-blank last row, row 2 is reused; otherwise row 3 is
        // inserted. With no rows, row 0 is inserted.
        const QStringList sista = rad > 0 ? ExtraCeller(rad - 1) : QStringList{QString()};
        if (rad > 0 && sista.join(QString()).trimmed().isEmpty())
            --rad;
        else
            sgExtra->insertRow(rad);
    }
    SattExtraCeller(rad, dialog->Celler);
    // After a new row is placed, the dialog's Tag holds its real index.
    SattTag(dialog, rad);
    sgExtra->setCurrentCell(rad, 0);
    sgExtra->viewport()->update();
}

void TfmUtCirk::bnNyClick()
{
    OppnaExtraLista(-1);
}

void TfmUtCirk::bnAndraClick()
{
    const int rad = sgExtra->currentRow();
    // A row without a journal id, such as a blank or deleted one, cannot be edited.
    if (rad < 0 || ExtraCeller(rad).value(ekTsId).trimmed().isEmpty()) return;
    OppnaExtraLista(rad);
}

void TfmUtCirk::bnTaBortClick()
{
    const int rad = sgExtra->currentRow();
    if (rad < 0) return;
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    // Deleting blanks the cells but keeps the row, so the row count stays the same and a blank
    // last row is reused by the next new entry.
    SattExtraCeller(rad, QStringList());
}

void TfmUtCirk::bnSparaClick()
{
    QList<QStringList> rader;
    for (int r = 0; r < sgExtra->rowCount(); ++r) rader << ExtraCeller(r);
    // A grid with no rows writes nothing.
    if (rader.isEmpty()) return;
    if (!SparaExtraLista(rader))
        Meddelande(QStringLiteral("%1 kunde inte skrivas.").arg(ExtraListaFil()), mtFel, MB_OK);
}

void TfmUtCirk::bnSparadeClick()
{
    TExtraLaddning laddning;
    try {
        laddning = LasExtraLista();
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return;
    }
    // With no saved list the grid is left as it is.
    if (!laddning.Finns) return;
    sgExtra->clearContents();
    // One extra row after the loaded ones is kept blank for the next new entry.
    sgExtra->setRowCount(int(laddning.Rader.size()) + 1);
    for (int r = 0; r < laddning.Rader.size(); ++r) SattExtraCeller(r, laddning.Rader[r]);
    SattExtraCeller(int(laddning.Rader.size()), QStringList());
    // One line for each row left out, more than a plain message box holds.
    if (!laddning.Overhoppade.isEmpty())
        VisaMeddelanderuta({' ' + ExtraOverhoppadeText(laddning.Overhoppade), ' ' + HamtaText(txVarning).left(78),
                            MB_ICONEXCLAMATION + MB_OK});
}
