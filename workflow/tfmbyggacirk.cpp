/*
 * Edits one journal's circulation list. Redigering holds the readers in liLasare and a cut block
 * in liSort, and the grid shows the readers below heading row 0. Each non-spontaneous show reloads
 * the list for TsId and the person list beside it. Cut and paste share one action pair, and which
 * action is enabled follows whether liSort is empty. A double-clicked person is added after the
 * current row. Remove, lock and unlock go through Redigering, which returns a text number when it
 * refuses. Closing asks whether to save changed work, and a Tag of 1 after a save decides between
 * accept and reject.
 */
#include "workflow/tfmbyggacirk.h"

#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/forms/tfmprtscr.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "workflow/ankomstregistrering.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

TfmByggaCirk *fmByggaCirk = nullptr;

namespace {

// These are the help contexts for the grid and for the person list; eventFilter switches between
// them as the person list gains and loses focus.
constexpr int HjalpLista = 44;
constexpr int HjalpPersoner = 45;
constexpr int FastaKolumner = 344;  // the grid's columns but the name's

}  // namespace

TfmByggaCirk::TfmByggaCirk(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmByggaCirk");
    setModal(true);

    const auto action = [this](const char *namn, int tag, const QList<QKeySequence> &tangenter) {
        return SkapaAction(this, namn, tag, tangenter, Qt::WindowShortcut);
    };
    acSpara = action("acSpara", 591, {QKeySequence("Ctrl+S"), QKeySequence(Qt::Key_F3)});
    acTaBort = action("acTaBort", 616, {QKeySequence("Ctrl+D"), QKeySequence("Shift+F3")});
    acAvbryt = action("acAvbryt", 52, {QKeySequence("Ctrl+Z"), QKeySequence("Shift+F1")});
    acLock = action("acLock", 540, {QKeySequence("Ctrl+L"), QKeySequence(Qt::Key_F6)});
    acUnLock = action("acUnLock", 596, {QKeySequence("Ctrl+Alt+L")});
    acKlipp = action("acKlipp", 477, {QKeySequence("Ctrl+C"), QKeySequence(Qt::Key_F5)});
    acKlistra = action("acKlistra", 606, {QKeySequence("Ctrl+V"), QKeySequence("Shift+F5")});
    acSkrivUt = action("acSkrivUt", 114, {QKeySequence("Ctrl+P"), QKeySequence(Qt::Key_F12)});
    acAvsluta = action("acAvsluta", 131, {QKeySequence("Ctrl+Q")});

    bnSpara = SkapaVerktygsknapp(this, "bnSpara", acSpara);
    bnTaBort = SkapaVerktygsknapp(this, "bnTaBort", acTaBort);
    bnAvbryt = SkapaVerktygsknapp(this, "bnAvbryt", acAvbryt);
    bnLock = SkapaVerktygsknapp(this, "bnLock", acLock);
    bnUnLock = SkapaVerktygsknapp(this, "bnUnLock", acUnLock);
    bnKlipp = SkapaVerktygsknapp(this, "bnKlipp", acKlipp);
    bnKlistra = SkapaVerktygsknapp(this, "bnKlistra", acKlistra);
    bnSkrivUt = SkapaVerktygsknapp(this, "bnSkrivUt", acSkrivUt);
    bnAvsluta = SkapaVerktygsknapp(this, "bnAvsluta", acAvsluta);
    auto *knappar = new QHBoxLayout;
    for (QToolButton *b : {bnSpara, bnTaBort, bnAvbryt, bnLock, bnUnLock, bnKlipp, bnKlistra, bnSkrivUt, bnAvsluta})
        knappar->addWidget(b);
    knappar->addStretch();

    sgPsLista = new TGrid(this);
    sgPsLista->setObjectName("sgPsLista");
    sgPsLista->sattKolumner(5);
    QStringList rubriker;
    for (int t : {115, 122, 127, 265, 762}) rubriker << HamtaText(t);
    sgPsLista->sattRadCeller(0, rubriker);
    sgPsLista->setSelectionMode(QAbstractItemView::ExtendedSelection);

    lbPersoner = SkapaEtikett(this, "lbPersoner", 603);
    cbCombo = new QListWidget(this);
    cbCombo->setObjectName("cbCombo");
    cbCombo->installEventFilter(this);
    auto *personer = new QVBoxLayout;
    personer->addWidget(lbPersoner);
    personer->addWidget(cbCombo, 1);

    auto *innehall = new QHBoxLayout;
    innehall->addWidget(sgPsLista, 3);
    innehall->addLayout(personer, 1);
    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(innehall, 1);

    connect(acSpara, &QAction::triggered, this, &TfmByggaCirk::bnSparaClick);
    connect(acTaBort, &QAction::triggered, this, &TfmByggaCirk::bnTaBortClick);
    connect(acAvbryt, &QAction::triggered, this, &TfmByggaCirk::bnAvbrytClick);
    // One handler serves both actions: 1 locks and 2 unlocks.
    connect(acLock, &QAction::triggered, this, [this] { bnLockClick(1); });
    connect(acUnLock, &QAction::triggered, this, [this] { bnLockClick(2); });
    // Cut and paste share one handler. What it does depends on liSort, not on which action fired.
    connect(acKlipp, &QAction::triggered, this, &TfmByggaCirk::bnFlyttaClick);
    connect(acKlistra, &QAction::triggered, this, &TfmByggaCirk::bnFlyttaClick);
    connect(acSkrivUt, &QAction::triggered, this, &TfmByggaCirk::bnSkrivUtClick);
    connect(acAvsluta, &QAction::triggered, this, &TfmByggaCirk::bnAvslutaClick);
    connect(cbCombo, &QListWidget::itemDoubleClicked, this, &TfmByggaCirk::cbComboDblClick);

    SattFormtexter(this);
    setWindowTitle(HamtaText(519));
    resize(900, 560);
    AnpassaForm(this);
    SattTag(this, 0);
    setProperty("HelpContext", HjalpLista);
    SattFlyttaLage();

    if (!fmByggaCirk) fmByggaCirk = this;
}

TfmByggaCirk::~TfmByggaCirk()
{
    if (fmByggaCirk == this) fmByggaCirk = nullptr;
}

// Reuses the shared form, or builds one that is destroyed on return. TsId is set before KorDialog
// so that the show loads that journal.
void VisaCirkulationsredigering(const QString &tsId)
{
    std::unique_ptr<TfmByggaCirk> egen;
    TfmByggaCirk *fm = fmByggaCirk;
    if (!fm) {
        egen = std::make_unique<TfmByggaCirk>();
        fm = egen.get();
    }
    fm->TsId = tsId;
    KorDialog(*fm);
}

void TfmByggaCirk::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows, such as restoring a minimized window, don't reload, so unsaved edits
    // survive them.
    if (!e->spontaneous()) FormActivate();
}

void TfmByggaCirk::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Column 1 takes the width the other columns leave, but never less than 80. A viewport 600
    // wide gives 600 - 344 = 256.
    sgPsLista->sattKolumnbredd(1, std::max(80, sgPsLista->viewport()->width() - FastaKolumner));
}

bool TfmByggaCirk::eventFilter(QObject *objekt, QEvent *e)
{
    if (objekt == cbCombo && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        setProperty("HelpContext", e->type() == QEvent::FocusIn ? HjalpPersoner : HjalpLista);
    return QDialog::eventFilter(objekt, e);
}

void TfmByggaCirk::FormActivate()
{
    SattTag(this, 0);
    for (int k : {0, 2, 3, 4}) sgPsLista->sattKolumnbredd(k, 80);
    sgPsLista->sattKolumnbredd(1, std::max(80, sgPsLista->viewport()->width() - FastaKolumner));
    FlyttaTillEdit();
    // Read at every opening: the form lives for the whole run and persons come and go.
    cbCombo->clear();
    try {
        // The list's width is passed as width / 9 - 5, at least 1, so a list 270 wide passes 25.
        cbCombo->addItems(ListaCirkPersoner(std::max(1, cbCombo->width() / 9 - 5)));
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

void TfmByggaCirk::FlyttaTillEdit()
{
    try {
        Redigering.FlyttaTillEdit(TsId);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
    // The list is redrawn and the cut and paste state is reset even after a table error.
    VisaLista();
    SattFlyttaLage();
}

void TfmByggaCirk::VisaLista()
{
    const QList<TCirkRedPost> &poster = Redigering.liLasare;
    // The grid gets one row more than there are readers, for the heading row 0; reader i goes to
    // row i + 1.
    sgPsLista->sattRader(int(poster.size()) + 1);
    for (int i = 0; i < poster.size(); ++i) sgPsLista->sattRadCeller(i + 1, CirkRedGridrad(poster[i]));
}

void TfmByggaCirk::SattFlyttaLage()
{
    const bool klippta = !Redigering.liSort.isEmpty();
    acKlipp->setEnabled(!klippta);
    acKlistra->setEnabled(klippta);
}

QList<int> TfmByggaCirk::ValdaPoster() const
{
    QList<int> valda;
    for (const QModelIndex &i : sgPsLista->selectionModel()->selectedRows()) valda << i.row();
    // The rows are sorted because selectedRows gives them in no set order.
    std::sort(valda.begin(), valda.end());
    return valda;
}

int TfmByggaCirk::ValdPost() const
{
    const QModelIndex i = sgPsLista->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TfmByggaCirk::MarkeraPoster(const QList<int> &poster)
{
    QItemSelectionModel *urval = sgPsLista->selectionModel();
    urval->clearSelection();
    // Rows outside liLasare are skipped. Each selected row becomes current in turn without
    // changing the selection, so the last valid row ends up current.
    for (int i : poster) {
        if (i < 0 || i >= Redigering.liLasare.size()) continue;
        const QModelIndex index = sgPsLista->model()->index(i, 0);
        urval->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        urval->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
}

void TfmByggaCirk::bnFlyttaClick()
{
    if (Redigering.liSort.isEmpty()) {
        QList<int> rubriker;
        // On refusal, Klipp fills rubriker with the rows at fault. These are deselected after the
        // message, and the others stay selected.
        const int fel = Redigering.Klipp(ValdaPoster(), &rubriker);
        if (fel) {
            Meddelande(HamtaText(fel), mtVarning, MB_OK);
            for (int i : std::as_const(rubriker))
                sgPsLista->selectionModel()->select(sgPsLista->model()->index(i, 0),
                                                    QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            return;
        }
        VisaLista();
        SattFlyttaLage();
        return;
    }
    // Paste goes after the current row, and the count is taken before Klistra runs. The pasted
    // block is then selected: with current row 3 and 2 lines cut, rows 4 and 5 are selected.
    const int efter = ValdPost();
    const qsizetype antal = Redigering.liSort.size();
    if (const int fel = Redigering.Klistra(efter)) {
        Meddelande(HamtaText(fel), mtVarning, MB_OK);
        return;
    }
    VisaLista();
    QList<int> nya;
    for (int i = 1; i <= antal; ++i) nya << efter + i;
    MarkeraPoster(nya);
    SattFlyttaLage();
}

void TfmByggaCirk::cbComboDblClick()
{
    const QListWidgetItem *valt = cbCombo->currentItem();
    if (!valt) return;
    // The person id is the text after the last backslash, trimmed.
    const QString psId = valt->text().section(u'\\', -1).trimmed();
    try {
        TPost person;
        // An id that is not found in the person table is ignored without a message.
        if (!SokPost(tbPsReg, ixPrimar, psId, person)) return;
        const int efter = ValdPost();
        if (const int fel = Redigering.LaggTill(efter, person)) {
            Meddelande(HamtaText(fel), mtVarning, MB_OK);
            return;
        }
        VisaLista();
        MarkeraPoster({efter + 1});
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

void TfmByggaCirk::bnTaBortClick()
{
    const QList<int> valda = ValdaPoster();
    if (valda.isEmpty()) return;
    const int fel = Redigering.KanTaBort(valda);
    // -1 has its own message, AnsvarigTasEjBort; any other non-zero value is a text number.
    if (fel == -1) {
        Meddelande(AnsvarigTasEjBort, mtVarning, MB_OK);
        return;
    }
    if (fel) {
        Meddelande(HamtaText(fel), mtVarning, MB_OK);
        return;
    }
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    Redigering.TaBort(valda);
    VisaLista();
    // The row at the first removed position is selected, clamped to the new last index when the
    // removal reached the end.
    MarkeraPoster({std::min(valda.first(), int(Redigering.liLasare.size()) - 1)});
}

void TfmByggaCirk::bnLockClick(int tag)
{
    const int vald = ValdPost();
    // Tag 2 unlocks, and any other value locks.
    if (const int fel = Redigering.LockUnLock(vald, tag != 2)) {
        Meddelande(HamtaText(fel), mtVarning, MB_OK);
        return;
    }
    VisaLista();
    MarkeraPoster({vald});
}

// Returns true only when Lagra stores the list. False from Lagra warns and reloads the list, which
// drops the edits; a table error keeps them and returns false at once.
bool TfmByggaCirk::bnLagraClick()
{
    try {
        if (Redigering.Lagra()) return true;
        Meddelande(AndratPaAnnanStation, mtVarning, MB_OK);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return false;
    }
    FlyttaTillEdit();
    return false;
}

void TfmByggaCirk::bnSparaClick()
{
    if (!bnLagraClick()) return;
    // Tag 1 tells bnAvslutaClick that the list was saved.
    SattTag(this, 1);
    QDialog::accept();
}

void TfmByggaCirk::bnAvbrytClick()
{
    FlyttaTillEdit();
}

void TfmByggaCirk::bnSkrivUtClick()
{
    TfmPrtScr *fm = &Langlivat(fmPrtScr, window());
    fm->liLista->clear();
    fm->liLista->addItems(
        {windowTitle().toUpper(), VansterJustera(Redigering.TsId(), 9, u' ') + Redigering.Titel()});
    // Grid points at this grid only for the print run and is set back to null afterwards.
    fm->Grid = sgPsLista;
    KorDialog(*fm);
    fm->Grid = nullptr;
}

bool TfmByggaCirk::FragaOmStang()
{
    if (!Redigering.Andrad()) return true;
    // Yes stores first and keeps the form open if the store fails. No closes without saving.
    // Cancel, or any other answer, keeps the form open.
    switch (Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNOCANCEL)) {
    case ID_YES:
        if (!bnLagraClick()) return false;
        SattTag(this, 1);
        return true;
    case ID_NO:
        return true;
    default:
        return false;
    }
}

void TfmByggaCirk::bnAvslutaClick()
{
    if (!FragaOmStang()) return;
    // done is used here rather than accept or reject, because reject is routed back to this
    // method. A Tag of 1 from a save gives Accepted.
    QDialog::done(HamtaTag(this) == 1 ? QDialog::Accepted : QDialog::Rejected);
}

void TfmByggaCirk::reject()
{
    // Escape and closing the window both come here, so they ask the save question too.
    bnAvslutaClick();
}
