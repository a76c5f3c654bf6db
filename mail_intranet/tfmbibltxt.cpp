/*
 * Edits one library notice in a modal dialog. FormActivate reads the notice by id, or builds a new
 * one dated today, into the fields. Spara copies the fields back and stores them, and done asks
 * about unsaved changes before any close. The Andrad flag is set by every field's change signal
 * and cleared after each load, save or delete. Storage errors arrive as TabellFel and are shown,
 * not passed on; a brAndrad result reloads the form from the table.
 */
#include "mail_intranet/tfmbibltxt.h"

#include "core/data/dbanrop.h"
#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TfmBiblTxt::TfmBiblTxt(const QString &id, QWidget *parent, const QString &idag)
    : QDialog(parent), m_idag(idag.isEmpty() ? DagensDatum() : idag)
{
    setObjectName("fmBiblTxt");
    setModal(true);
    auto *knappar = new QHBoxLayout;
    bnImportera = LaggTillAtgard(this, knappar, acImportera, "Importera", 541, "Ctrl+I");
    bnTaBort = LaggTillAtgard(this, knappar, acTaBort, "TaBort", 616, "Ctrl+Del");
    bnSpara = LaggTillAtgard(this, knappar, acSpara, "Spara", 591, "Ctrl+S");
    bnAvbryt = LaggTillAtgard(this, knappar, acAvbryt, "Avbryt", 52, "Ctrl+Z");
    bnSkrivUt = LaggTillAtgard(this, knappar, acSkrivUt, "SkrivUt", 114, "Ctrl+P");
    bnHjalp = LaggTillAtgard(this, knappar, acHjalp, "Hjalp", 141, "Ctrl+H");
    bnStang = LaggTillAtgard(this, knappar, acStang, "Stang", 131, "Ctrl+Q");
    knappar->addStretch();
    // The screen-copy action lives only in the context menu and prints the form, like SkrivUt.
    meSkarmKopia = new QAction(this);
    meSkarmKopia->setObjectName("meSkarmKopia");
    SattTag(meSkarmKopia, 778);
    addAction(meSkarmKopia);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    const auto edit = [this](const char *namn, int langd) {
        auto *e = new QLineEdit(this);
        e->setObjectName(namn);
        e->setMaxLength(langd);
        return e;
    };
    edArende = edit("edArende", 100);
    edPublFrom = edit("edPublFrom", 8);
    edPublTom = edit("edPublTom", 8);
    meText = new QPlainTextEdit(this);
    meText->setObjectName("meText");

    auto *falt = new QFormLayout;
    falt->addRow(SkapaEtikett(this, "lbArende", 632), edArende);
    falt->addRow(SkapaEtikett(this, "lbPubl", 625));
    falt->addRow(SkapaEtikett(this, "lbPublFrom", 335), edPublFrom);
    falt->addRow(SkapaEtikett(this, "lbPublTom", 336), edPublTom);
    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(falt);
    yttre->addWidget(meText, 1);

    connect(acImportera, &QAction::triggered, this, &TfmBiblTxt::bnImporteraClick);
    connect(acTaBort, &QAction::triggered, this, &TfmBiblTxt::bnTaBortClick);
    connect(acSpara, &QAction::triggered, this, [this] { bnSparaClick(); });
    connect(acAvbryt, &QAction::triggered, this, &TfmBiblTxt::bnAvbrytClick);
    connect(acSkrivUt, &QAction::triggered, this, &TfmBiblTxt::bnSkrivUtClick);
    connect(meSkarmKopia, &QAction::triggered, this, &TfmBiblTxt::bnSkrivUtClick);
    connect(acHjalp, &QAction::triggered, this, [] { VisaHjalp(); });
    // Stang closes through accept, which still passes through done and its question about unsaved
    // changes.
    connect(acStang, &QAction::triggered, this, &QDialog::accept);
    // The text counts as much as the subject and the dates.
    for (QLineEdit *e : {edArende, edPublFrom, edPublTom})
        connect(e, &QLineEdit::textChanged, this, [this] { Andrad = true; });
    connect(meText, &QPlainTextEdit::textChanged, this, [this] { Andrad = true; });

    SattTag(this, 633);
    SattFormtexter(this);
    resize(640, 460);
    AnpassaForm(this);
    // The id is set before FormActivate, which reads the notice by it.
    m_notis.Id = id;
    FormActivate();
}

void TfmBiblTxt::FormActivate()
{
    TBiblNotis lagrad;
    bool finns = false;
    try {
        // A read error is shown, and the form then goes on as for a missing notice, with a new
        // one.
        finns = LasNotis(m_notis.Id, lagrad);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    m_notis = finns ? lagrad : NyNotis(m_idag);
    edArende->setText(m_notis.Arende);
    edPublFrom->setText(m_notis.PublFrom);
    edPublTom->setText(m_notis.PublTom);
    meText->setPlainText(m_notis.Rader.join(u'\n'));
    // Delete is offered only for a notice that was found.
    acTaBort->setEnabled(finns);
    // This is cleared last, because filling the fields above fires their textChanged signals and
    // sets Andrad.
    Andrad = false;
}

bool TfmBiblTxt::Spara()
{
    // The subject is required; blanks alone count as empty.
    if (edArende->text().trimmed().isEmpty()) {
        Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
        edArende->setFocus();
        return false;
    }
    TBiblNotis n = m_notis;
    n.Arende = edArende->text().trimmed();
    n.PublFrom = edPublFrom->text();
    n.PublTom = edPublTom->text();
    // An empty text is stored as one empty line, since split with empty parts kept returns one
    // part.
    n.Rader = meText->toPlainText().split(u'\n');
    try {
        // The save works from a copy, so m_notis is untouched on failure. On brAndrad the message
        // is shown and the form reloads, which drops the edits and clears Andrad.
        if (SparaNotis(n) == brAndrad) {
            VisaFelruta(NotisAndrad);
            FormActivate();
            return false;
        }
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return false;
    }
    m_notis = n;
    Andrad = false;
    return true;
}

bool TfmBiblTxt::bnSparaClick()
{
    if (!Spara()) return false;
    // accept reaches done with Andrad already cleared by Spara, so it closes without asking.
    accept();
    return true;
}

void TfmBiblTxt::bnTaBortClick()
{
    // Without an id there is nothing to delete.
    if (m_notis.Id.isEmpty()) return;
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    try {
        if (TaBortNotis(m_notis) == brAndrad) {
            VisaFelruta(NotisAndrad);
            FormActivate();
            return;
        }
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return;
    }
    // After deleting, Notis() returns an empty notice and the close skips the save question.
    m_notis = TBiblNotis();
    Andrad = false;
    accept();
}

void TfmBiblTxt::bnAvbrytClick()
{
    // Cancel reloads the stored notice, dropping the edits, and leaves the dialog open.
    FormActivate();
}

void TfmBiblTxt::bnImporteraClick()
{
    ImporteraText(this, meText);
}

void TfmBiblTxt::bnSkrivUtClick()
{
    SkrivUtFormbild(this);
}

void TfmBiblTxt::done(int resultat)
{
    if (Andrad) {
        // Yes saves first, and a failed save keeps the dialog open. No, or a successful save,
        // clears Andrad and lets the close go ahead.
        if (Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNO) == ID_YES && !Spara()) return;
        Andrad = false;
    }
    QDialog::done(resultat);
}
