/*
 * A modal form for one order: read by id in FormActivate, or, if none is stored, a new order dated
 * idag, which defaults to today. Edit1..Edit13 are bound to order fields through the Tag in
 * EditTag. LasFormular writes the form back over the stored copy m_best, and bnSparaClick checks
 * and saves it, optionally creating a journal with the recipient rows of liMottagare, which
 * TfmMottagare is given as its list. Print and mail first build the order document into the hidden
 * liLista and pass its rows on.
 */
#include "workflow/tfmregorder.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/formkit/lankvisning.h"
#include "core/forms/tfmprtscr.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "workflow/tfmmottagare.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The Tag of Edit1..Edit13 (element 0 and Edit14 carry none).
constexpr std::array<int, 15> EditTag = {0, 2, 3, 4, 5, 6, 1, 8, 9, 10, 11, 13, 14, 12, 0};

// Copies the rows' text in list order; an empty list gives an empty result.
QStringList Poster(const QListWidget *lista)
{
    QStringList rader;
    for (int i = 0; i < lista->count(); ++i) rader << lista->item(i)->text();
    return rader;
}

}  // namespace

// An empty idag means today's date from DagensDatum; the date is used for a new order and shown in
// Edit14.
TfmRegOrder::TfmRegOrder(const QString &id, QWidget *parent, const QString &idag)
    : QDialog(parent), m_id(id), m_idag(idag.isEmpty() ? DagensDatum() : idag)
{
    setObjectName("fmRegOrder");
    setModal(true);
    const auto action = [this](const char *namn, int tag, const char *tangent) {
        return SkapaAction(this, namn, tag, {QKeySequence(tangent)}, Qt::WindowShortcut);
    };
    acSpara = action("acSpara", 591, "Ctrl+S");
    acTaBort = action("acTaBort", 616, "Ctrl+Del");
    acSkrivUt = action("acSkrivUt", 114, "Ctrl+P");
    acMaila = action("acMaila", 57, "Ctrl+M");
    acStang = action("acStang", 131, "Ctrl+Q");
    bnSpara = SkapaVerktygsknapp(this, "bnSpara", acSpara);
    bnTaBort = SkapaVerktygsknapp(this, "bnTaBort", acTaBort);
    bnSkrivUt = SkapaVerktygsknapp(this, "bnSkrivUt", acSkrivUt);
    bnMaila = SkapaVerktygsknapp(this, "bnMaila", acMaila);
    bnStang = SkapaVerktygsknapp(this, "bnStang", acStang);
    auto *knappar = new QHBoxLayout;
    for (QToolButton *b : {bnSpara, bnTaBort, bnSkrivUt, bnMaila, bnStang}) knappar->addWidget(b);
    knappar->addStretch();
    // The screen-copy item is reached only through the dialog's right-click menu
    // (ActionsContextMenu) and prints as acSkrivUt does.
    meSkarmKopia = new QAction(this);
    meSkarmKopia->setObjectName("meSkarmKopia");
    SattTag(meSkarmKopia, 778);
    addAction(meSkarmKopia);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    for (int k = 1; k <= 14; ++k) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(k));
        // Only tagged edits get a field length; Edit14 has no Tag and gets its length of 8 below.
        if (EditTag[k] > 0) {
            SattTag(e, EditTag[k]);
            e->setMaxLength(BestallningsLangd(EditTag[k]));
        }
        // All 14 edits go through eventFilter for Enter navigation and for focus and hover
        // styling.
        e->installEventFilter(this);
        Editar[k] = e;
    }
    // Edit13 is filled only by code, including the journal id after a save; Edit14 shows the date.
    Editar[13]->setReadOnly(true);
    Editar[14]->setReadOnly(true);
    Editar[14]->setMaxLength(8);
    QFont fast("Monospace");
    fast.setStyleHint(QFont::TypeWriter);
    cbLev = new QComboBox(this);
    cbLev->setObjectName("cbLev");
    cbLev->setFont(fast);
    cbEmail = new QComboBox(this);
    cbEmail->setObjectName("cbEmail");
    meAnm = new QPlainTextEdit(this);
    meAnm->setObjectName("meAnm");
    ckTsReg = new QCheckBox(this);
    ckTsReg->setObjectName("ckTsReg");
    SattTag(ckTsReg, 726);
    liMottagare = new QListWidget(this);
    liMottagare->setObjectName("liMottagare");
    liMottagare->setFont(fast);
    bnNy = SkapaKnapp(this, "bnNy", 614);
    bnAndra = SkapaKnapp(this, "bnAndra", 566);
    liLista = new QListWidget(this);
    liLista->setObjectName("liLista");
    // Never shown: holds the document built by SkapaLista for printing and mail.
    liLista->hide();

    auto *rutnat = new QGridLayout;
    int rad = 0;
    const auto falt = [&](const char *etikett, int text, QWidget *w) {
        rutnat->addWidget(SkapaEtikett(this, etikett, text), rad, 0);
        rutnat->addWidget(w, rad, 1);
        ++rad;
    };
    falt("lbDatum", 14, Editar[14]);
    falt("lbLev", txLeverantor, cbLev);
    falt("Label1", 725, Editar[1]);
    falt("Label2", 717, Editar[2]);
    falt("Label3", 712, Editar[3]);
    falt("Label4", 572, Editar[4]);
    falt("Label5", 370, Editar[5]);
    falt("lbEmail", 370, cbEmail);
    falt("Label6", txTitel, Editar[6]);
    falt("Label7", 743, Editar[7]);
    falt("Label8", 718, Editar[8]);
    falt("Label9", 318, Editar[9]);
    falt("Label10", 670, Editar[10]);
    falt("Label11", 625, Editar[11]);
    falt("Label12", 335, Editar[12]);
    falt("Label13", 199, Editar[13]);
    auto *hoger = new QVBoxLayout;
    hoger->addWidget(ckTsReg);
    hoger->addWidget(SkapaEtikett(this, "lbMottagare", 727));
    hoger->addWidget(liMottagare, 1);
    auto *mottagarknappar = new QHBoxLayout;
    mottagarknappar->addWidget(bnNy);
    mottagarknappar->addWidget(bnAndra);
    mottagarknappar->addStretch();
    hoger->addLayout(mottagarknappar);
    hoger->addWidget(meAnm, 1);
    auto *mitt = new QHBoxLayout;
    mitt->addLayout(rutnat, 1);
    mitt->addLayout(hoger, 1);
    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(mitt, 1);

    connect(acSpara, &QAction::triggered, this, [this] { bnSparaClick(); });
    connect(acTaBort, &QAction::triggered, this, &TfmRegOrder::bnTaBortClick);
    connect(acSkrivUt, &QAction::triggered, this, &TfmRegOrder::bnSkrivUtClick);
    connect(meSkarmKopia, &QAction::triggered, this, &TfmRegOrder::bnSkrivUtClick);
    connect(acMaila, &QAction::triggered, this, &TfmRegOrder::bnMailaClick);
    connect(acStang, &QAction::triggered, this, &QDialog::accept);
    connect(cbLev, &QComboBox::currentIndexChanged, this, &TfmRegOrder::cbLevChange);
    connect(ckTsReg, &QCheckBox::toggled, this, &TfmRegOrder::ckTsRegClick);
    connect(bnNy, &QPushButton::clicked, this, &TfmRegOrder::bnNyClick);
    connect(bnAndra, &QPushButton::clicked, this, &TfmRegOrder::bnAndraClick);
    connect(liMottagare, &QListWidget::itemDoubleClicked, this, &TfmRegOrder::bnAndraClick);

    SattTag(this, 719);
    SattFormtexter(this);
    resize(820, 560);
    AnpassaForm(this);
    // Parented to this dialog and kept for its whole life.
    Mottagardialog = new TfmMottagare(this);
    Mottagardialog->Lista = liMottagare;
    // The order is loaded once, here at construction, and not again on each show.
    FormActivate();
}

QLineEdit *TfmRegOrder::EditMedTag(int tag) const
{
    // Searches Edit1..Edit13 only and returns the first edit with the tag; tag 1 gives Edit6. A
    // tag that no edit carries gives nullptr.
    for (int k = 1; k <= 13; ++k)
        if (EditTag[k] == tag) return Editar[k];
    return nullptr;
}

QString TfmRegOrder::ValtLeverantorsNamn() const
{
    return cbLev->currentIndex() < 0 ? QString() : LeverantorsNamn(cbLev->currentText());
}

void TfmRegOrder::FormActivate()
{
    TBestallning lagrad;
    bool finns = false;
    // Blocked so that clearing, refilling and setting the supplier do not run cbLevChange, which
    // would overwrite Edit1 and the e-mail list.
    const QSignalBlocker sparrLev(cbLev);
    cbLev->clear();
    try {
        cbLev->addItems(ListaLeverantorer());
        finns = LasBestallning(m_id, lagrad);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    m_best = finns ? lagrad : NyBestallning(m_idag);
    cbLev->setCurrentIndex(-1);
    const QString lvId = m_best.Falt[fBestall::LvId];
    // Selects the row whose supplier id matches. With no match, or an order without a supplier,
    // the index stays -1.
    for (int i = 0; i < cbLev->count() && !lvId.isEmpty(); ++i)
        if (LeverantorsId(cbLev->itemText(i)) == lvId) cbLev->setCurrentIndex(i);
    for (int k = 1; k <= 13; ++k) {
        const int tag = EditTag[k];
        Editar[k]->setText(m_best.Falt[BestallningsFalt(tag)].left(BestallningsLangd(tag)));
    }
    // Edit14 always gets m_idag, for a stored order too.
    Editar[14]->setText(m_idag);
    meAnm->setPlainText(m_best.Falt[fBestall::Anmarkning]);
    liMottagare->clear();
    cbEmail->clear();
    {
        const QSignalBlocker sparrTs(ckTsReg);
        // Ticked only for a stored order that already has a journal; the blocker keeps
        // ckTsRegClick from running here.
        ckTsReg->setChecked(finns && !m_best.Falt[fBestall::TsId].trimmed().isEmpty());
    }
    // The journal choice is open only on a new order; bnSparaClick locks it after a save.
    ckTsReg->setEnabled(!finns);
    if (finns) {
        try {
            liMottagare->addItems(ListaBestallningsmottagare(m_best.Falt[fBestall::TsId]));
            // A missing, zero or negative e-mail number selects the first address, so nr 0 becomes
            // 1.
            const int nr = m_best.Falt[fBestall::EpostNr].trimmed().toInt();
            ListaEpost(QStringLiteral("LV"), lvId, nr > 0 ? nr : 1, cbEmail);
        } catch (const TabellFel &fel) {
            VisaTabellFel(fel);
        }
    }
    acTaBort->setEnabled(finns);
    acMaila->setEnabled(finns);
    // The recipient buttons start off; only ckTsRegClick turns them on.
    bnNy->setEnabled(false);
    bnAndra->setEnabled(false);
}

void TfmRegOrder::cbLevChange()
{
    cbEmail->clear();
    // No supplier selected, or one without an id, leaves the e-mail list empty.
    const QString lvId = cbLev->currentIndex() < 0 ? QString() : LeverantorsId(cbLev->currentText());
    if (lvId.isEmpty()) return;
    try {
        TPost lev;
        // Choosing a supplier overwrites Edit1 with that supplier's value, cut to Edit1's field
        // length.
        if (SokPost(tbLvReg, ixPrimar, lvId, lev))
            Editar[1]->setText(SlotVarde(lev, KopplingLv, 3).left(BestallningsLangd(EditTag[1])));
        ListaEpost(QStringLiteral("LV"), lvId, 1, cbEmail);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
}

void TfmRegOrder::ckTsRegClick()
{
    // Needs both conditions: after a save the box is disabled, so the buttons go off even while it
    // stays ticked.
    const bool pa = ckTsReg->isChecked() && ckTsReg->isEnabled();
    bnNy->setEnabled(pa);
    bnAndra->setEnabled(pa);
}

void TfmRegOrder::OppnaMottagare(int rad)
{
    Mottagardialog->Lista = liMottagare;
    // Tag -1 asks for a new recipient; otherwise it is the row to change.
    Mottagardialog->Tag = rad;
    Mottagardialog->FormActivate();
    KorDialog(*Mottagardialog);
}

void TfmRegOrder::bnNyClick()
{
    OppnaMottagare(-1);
}

void TfmRegOrder::bnAndraClick()
{
    // The double-click also arrives here, so the button state is checked again; with no row
    // selected nothing happens.
    if (!bnAndra->isEnabled() || liMottagare->currentRow() < 0) return;
    OppnaMottagare(liMottagare->currentRow());
}

TBestallning TfmRegOrder::LasFormular() const
{
    // Starts from m_best, so stored fields that the form does not show carry over unchanged.
    TBestallning b = m_best;
    for (int k = 1; k <= 13; ++k) b.Falt[BestallningsFalt(EditTag[k])] = Editar[k]->text();
    b.Falt[fBestall::LvId] = cbLev->currentIndex() < 0 ? QString() : LeverantorsId(cbLev->currentText());
    // One-based: no address selected gives 0, and the first address gives 1.
    b.Falt[fBestall::EpostNr] = QString::number(cbEmail->currentIndex() + 1);
    b.Falt[fBestall::Anmarkning] = meAnm->toPlainText();
    return b;
}

bool TfmRegOrder::bnSparaClick()
{
    TBestallning b = LasFormular();
    // The supplier is checked before the title; each failure puts focus on the missing field and
    // keeps the form open.
    switch (KontrolleraBestallning(b)) {
    case bfInget:
        break;
    case bfLeverantor:
        Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
        cbLev->setFocus();
        return false;
    case bfTitel:
        Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
        Editar[6]->setFocus();
        return false;
    }
    // A journal is made only for a new order (no id yet) with the box ticked.
    const bool skapa = ckTsReg->isChecked() && b.Falt[fBestall::Id].isEmpty();
    if (skapa) {
        // The first faulty recipient row is selected and nothing is saved; for example, 2 selects
        // the third row.
        const int fel = FelaktigMottagarrad(Poster(liMottagare));
        if (fel >= 0) {
            Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
            liMottagare->setCurrentRow(fel);
            liMottagare->setFocus();
            return false;
        }
    }
    SparaBestallningResultat resultat = sbSparad;
    bool fel = false;
    try {
        resultat = SparaBestallning(b, skapa, skapa ? Poster(liMottagare) : QStringList());
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        fel = true;
    }
    // A journal made before a failure keeps its id on the form, so the
    // next save does not make another.
    Editar[13]->setText(b.Falt[fBestall::TsId]);
    m_best.Falt[fBestall::TsId] = b.Falt[fBestall::TsId];
    if (fel) return false;
    switch (resultat) {
    case sbSparad:
        break;
    case sbAndrad:
        // On sbAndrad the form is reloaded from storage, dropping the user's edits, and the dialog
        // stays open.
        VisaFelruta(BestallningAndrad);
        FormActivate();
        return false;
    case sbFulltRegister:
        VisaFelruta(IngetLedigtTsId);
        return false;
    }
    // Only a full success replaces m_best and takes the order id from b.
    m_best = b;
    m_id = b.Falt[fBestall::Id];
    if (!b.Falt[fBestall::TsId].isEmpty()) {
        const QSignalBlocker sparrTs(ckTsReg);
        ckTsReg->setChecked(true);
    }
    // After any success the journal box is locked, and through ckTsRegClick the recipient buttons
    // go off.
    ckTsReg->setEnabled(false);
    ckTsRegClick();
    acTaBort->setEnabled(true);
    acMaila->setEnabled(true);
    return true;
}

void TfmRegOrder::bnTaBortClick()
{
    // An order that was never saved has no id, so there is nothing to delete.
    if (m_best.Falt[fBestall::Id].isEmpty()) return;
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    try {
        TBestallning b = m_best;
        // On sbAndrad the form is reloaded instead of closed.
        if (UppDateraBestall(b, baTaBort) == sbAndrad) {
            VisaFelruta(BestallningAndrad);
            FormActivate();
            return;
        }
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return;
    }
    // Closes the dialog only after a delete with no error and no conflict.
    accept();
}

void TfmRegOrder::SkapaLista()
{
    liLista->clear();
    // Built from the form as it stands, saved or not, with the supplier name and the date in
    // Edit14.
    liLista->addItems(SkapaBestallningsdokument(LasFormular(), ValtLeverantorsNamn(), Editar[14]->text()));
}

void TfmRegOrder::bnSkrivUtClick()
{
    if (cbLev->currentIndex() < 0) {
        Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
        cbLev->setFocus();
        return;
    }
    SkapaLista();
    TfmPrtScr *fm = &Langlivat(fmPrtScr, window());
    // With Grid set to null, the print form works from the rows copied next.
    fm->Grid = nullptr;
    fm->liLista->clear();
    fm->liLista->addItems(Poster(liLista));
    KorDialog(*fm);
}

void TfmRegOrder::bnMailaClick()
{
    // Trailing spaces are dropped; an empty address only shows a message.
    const QString adress = TrimHoger(cbEmail->currentText());
    if (adress.isEmpty()) {
        Meddelande(HamtaText(370) + u' ' + HamtaText(txFinnsInte).toLower(), mtInformation, MB_OK);
        return;
    }
    SkapaLista();
    // Closing is disabled while MailaBestallning runs and enabled again afterwards.
    acStang->setEnabled(false);
    MailaBestallning(LasFormular(), Poster(liLista), adress);
    acStang->setEnabled(true);
}

void TfmRegOrder::Edit1KeyDown(int tag)
{
    // Moves to the edit carrying the next tag from NastaFokusTag; if no edit carries it, focus
    // stays.
    if (QLineEdit *nasta = EditMedTag(NastaFokusTag(tag))) nasta->setFocus();
}

bool TfmRegOrder::eventFilter(QObject *objekt, QEvent *handelse)
{
    auto *edit = qobject_cast<QLineEdit *>(objekt);
    // Only line edits are handled; every other object goes straight to QDialog.
    if (!edit) return QDialog::eventFilter(objekt, handelse);
    switch (handelse->type()) {
    case QEvent::KeyPress: {
        const int tangent = static_cast<QKeyEvent *>(handelse)->key();
        // Enter in a tagged edit moves focus and is consumed; in Edit14, which has no tag, it
        // passes on.
        if ((tangent == Qt::Key_Return || tangent == Qt::Key_Enter) && HamtaTag(edit) > 0) {
            Edit1KeyDown(HamtaTag(edit));
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        FaltAktivt(edit);
        break;
    case QEvent::FocusOut:
        FaltNormal(edit);
        break;
    case QEvent::Enter:
        // FaltHover gets the previously hovered edit and returns the new one, which m_hover keeps;
        // Leave passes nullptr.
        m_hover = FaltHover(edit, m_hover);
        break;
    case QEvent::Leave:
        m_hover = FaltHover(nullptr, m_hover);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objekt, handelse);
}
