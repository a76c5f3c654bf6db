/*
 * Lists the report templates in a three-column table (register, description, file). Every action
 * works on the file in column 2 of the current row. Tag 2 shows only the print button, which opens
 * TfmUtRapport on the chosen file. Any other tag shows new, change, delete and copy, which open
 * the TfmRappMall designer or change the stored templates. The file name reaches each dialog
 * through OverforPost.Id. After a designer run, a delete or a copy, FormActivate rereads the list
 * and m_hogsta, from which the next new file name is built.
 */
#include "reports/tfmrappval.h"

#include "core/formkit/formstil.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/overforpost.h"
#include "reports/rapportdesign.h"
#include "reports/tfmrappmall.h"
#include "reports/tfmutrapport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfmRappVal::TfmRappVal(int tag, QWidget *parent) : QDialog(parent)
{
    setObjectName("fmRappVal");
    setModal(true);
    SattTag(this, tag);
    resize(720, 420);

    auto *verktyg = new QHBoxLayout;
    bnNy = LaggTillVerktygsknapp(this, verktyg, "bnNy", 614);
    bnAndra = LaggTillVerktygsknapp(this, verktyg, "bnAndra", 566);
    bnTaBort = LaggTillVerktygsknapp(this, verktyg, "bnTaBort", 616);
    bnKopiera = LaggTillVerktygsknapp(this, verktyg, "bnKopiera", 21);
    bnSkrivUt = LaggTillVerktygsknapp(this, verktyg, "bnSkrivUt", 114);
    bnStang = LaggTillVerktygsknapp(this, verktyg, "bnStang", 131);
    verktyg->addStretch();

    sgMallar = new QTableWidget(0, 3, this);
    sgMallar->setObjectName("sgMallar");
    sgMallar->setHorizontalHeaderLabels({HamtaText(474), HamtaText(245), QString()});
    sgMallar->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgMallar->setSelectionMode(QAbstractItemView::SingleSelection);
    sgMallar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgMallar->verticalHeader()->hide();
    sgMallar->horizontalHeader()->setStretchLastSection(true);
    flMallar = new QListWidget(this);
    flMallar->setObjectName("flMallar");
    flMallar->hide();

    auto *v = new QVBoxLayout(this);
    v->addLayout(verktyg);
    v->addWidget(sgMallar, 1);

    connect(bnNy, &QToolButton::clicked, this, &TfmRappVal::bnNyClick);
    connect(bnAndra, &QToolButton::clicked, this, &TfmRappVal::bnAndraClick);
    connect(bnTaBort, &QToolButton::clicked, this, &TfmRappVal::bnTaBortClick);
    connect(bnKopiera, &QToolButton::clicked, this, &TfmRappVal::bnKopieraClick);
    connect(bnSkrivUt, &QToolButton::clicked, this, &TfmRappVal::bnSkrivUtClick);
    connect(bnStang, &QToolButton::clicked, this, &QDialog::reject);
    connect(sgMallar, &QTableWidget::cellDoubleClicked, this, &TfmRappVal::sgMallarDblClick);

    AnpassaForm(this);
    SattFormtexter(this);
    // Tag 2 takes title text 337 and shows only bnSkrivUt; any other tag shows the four managing
    // buttons and hides the print button.
    setWindowTitle(HamtaText(tag == 2 ? 337 : 401));
    const bool hantera = tag != 2;
    bnSkrivUt->setVisible(!hantera);
    for (QToolButton *b : {bnNy, bnAndra, bnTaBort, bnKopiera}) b->setVisible(hantera);
}

void TfmRappVal::showEvent(QShowEvent *e)
{
    // The table is filled before the base showEvent, so it is already full when the dialog first
    // appears.
    FormActivate();
    QDialog::showEvent(e);
}

void TfmRappVal::FormActivate()
{
    // ListaRapporter also sets m_hogsta, which new and copy use to name the next file.
    const QList<TRapportrad> rader = ListaRapporter(&m_hogsta);
    // The current row is read before the refill so the selection can be put back.
    const int vald = sgMallar->currentRow();
    sgMallar->setRowCount(int(rader.size()));
    flMallar->clear();
    for (int r = 0; r < rader.size(); ++r) {
        const QStringList celler{rader[r].Register, rader[r].Beskrivning, rader[r].Fil};
        for (int c = 0; c < 3; ++c) sgMallar->setItem(r, c, new QTableWidgetItem(celler[c]));
        flMallar->addItem(rader[r].Fil);
    }
    // The old row is clamped to the new list, so the selection survives a delete. For example, row
    // 4 with three rows left becomes row 2, and no selection (-1) becomes row 0.
    if (!rader.isEmpty()) sgMallar->setCurrentCell(qBound(0, vald, int(rader.size()) - 1), 0);
}

QString TfmRappVal::ValdFil() const
{
    const int r = sgMallar->currentRow();
    // Column 2 holds the file name; currentRow is -1 when no row is current.
    const QTableWidgetItem *item = r >= 0 ? sgMallar->item(r, 2) : nullptr;
    return item ? item->text() : QString();
}

void TfmRappVal::OppnaDesigner(int tag, const QString &fil)
{
    // The designer reads its file from OverforPost.Id, so the name is set before the dialog is
    // constructed. Tag 0 starts a new template and tag 1 edits an existing one.
    OverforPost.Id = fil;
    TfmRappMall fm(this);
    SattTag(&fm, tag);
    KorDialog(fm);
    // The list is reread whether or not the designer saved anything.
    FormActivate();
}

void TfmRappVal::bnNyClick()
{
    // A new template takes the number after the highest; with m_hogsta at 7 it gets the file name
    // for 8.
    OppnaDesigner(0, RapportFilnamn(m_hogsta + 1));
}

void TfmRappVal::bnAndraClick()
{
    const QString fil = ValdFil();
    if (fil.isEmpty()) return;
    // In the managing mode, change opens the designer. Only tag 2 runs the report instead.
    if (HamtaTag(this) != 2) {
        OppnaDesigner(1, fil);
        return;
    }
    OverforPost.Id = fil;
    TfmUtRapport fm(this);
    KorDialog(fm);
}

void TfmRappVal::bnSkrivUtClick()
{
    // Print and double-click both go through bnAndraClick, so they run the report under tag 2 and
    // open the designer otherwise.
    bnAndraClick();
}

void TfmRappVal::sgMallarDblClick()
{
    bnAndraClick();
}

void TfmRappVal::bnTaBortClick()
{
    const QString fil = ValdFil();
    if (fil.isEmpty()) return;
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    TaBortRapport(fil);
    FormActivate();
}

void TfmRappVal::bnKopieraClick()
{
    const QString fil = ValdFil();
    if (fil.isEmpty()) return;
    TRapportmall mall;
    // If the template cannot be read, nothing is asked and nothing is written.
    if (!LasRapportmall(lsLas, fil, mall, RapportBeskrivning)) return;
    const QString ny = RapportFilnamn(m_hogsta + 1);
    if (Meddelande(HamtaText(404) + ' ' + ny, mtFraga, MB_YESNO) != ID_YES) return;
    // The copy is saved under m_hogsta + 1, the same number the file name shown in the question
    // was built from.
    SparaNyRapport(mall, m_hogsta + 1);
    FormActivate();
}
