/*
 * The journal register window, built on TfmRegister for the journal table. It adds grids for
 * supplier, subjects, return route and responsible persons, a remark memo, five address fields,
 * and read-only tabs listing circulation persons, arrived issues and borrowers. The constructor
 * builds every widget and connection and ends with FormCreate. VisaLankar fills all of them from
 * AktuellNyckel, or clears them through RensaLankar when there is no key, and Lankrader turns the
 * edited grids back into rows keyed by NyNyckel. The circulation editor and the loans window are
 * callables handed in through SattCirkulationsredigering and SattTidskriftslan, and their buttons
 * report them as unavailable until they are set.
 */
#include "registers/tfmregts.h"

#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/data/tabellkatalog.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/formkit/lankvisning.h"
#include "core/serials/cirkulationsordning.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "registers/tfmreglista.h"
#include "registers/tidskriftsregister.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// Caps the rows ReturAntal allows, whatever the journal's own field says.
constexpr int MaxRetur = 100;  // return-route rows shown
constexpr int Valjbredd = 20;  // the "..." pick buttons

// Function-local static holding the injected circulation editor; it stays empty until
// SattCirkulationsredigering runs, which bnByggCirkListaClick tests before calling it.
Cirkulationsredigering &CirkRedigering()
{
    static Cirkulationsredigering visa;
    return visa;
}

Tidskriftslan &Lanfonster()
{
    static Tidskriftslan visa;
    return visa;
}

// A cell that never got an item reads as an empty string, so callers can test isEmpty without a
// null check.
QString Cell(const QTableWidget *grid, int rad, int kolumn)
{
    const QTableWidgetItem *item = grid->item(rad, kolumn);
    return item ? item->text() : QString();
}

// Always creates a fresh item, which the table takes ownership of, and replaces whatever item the
// cell held before.
void SattCell(QTableWidget *grid, int rad, int kolumn, const QString &text)
{
    grid->setItem(rad, kolumn, new QTableWidgetItem(text));
}

QToolButton *NyValjknapp(QWidget *agare, const char *namn)
{
    auto *b = new QToolButton(agare);
    b->setObjectName(namn);
    b->setText("...");
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

TGrid *NyttGrid(QWidget *agare, const char *namn, int kolumner)
{
    auto *g = new TGrid(agare);
    g->setObjectName(namn);
    g->sattKolumner(kolumner);
    return g;
}

// Looks up each text id with HamtaText and writes the results into row 0 as the grid's headings,
// in the order given.
void SattRubriker(TGrid *grid, const QList<int> &texter)
{
    QStringList rubriker;
    for (int t : texter) rubriker << HamtaText(t);
    grid->sattRadCeller(0, rubriker);
}

}  // namespace

void SattCirkulationsredigering(Cirkulationsredigering visa)
{
    CirkRedigering() = std::move(visa);
}

void SattTidskriftslan(Tidskriftslan visa)
{
    Lanfonster() = std::move(visa);
}

TfmRegTs::TfmRegTs(QWidget *parent) : TfmRegister(tbTsReg, 27, parent)
{
    setObjectName("fmRegTs");

    sgLev = SkapaLankgrid(this, "sgLev", 2, 1, 1);
    SattTag(sgLev, 27);
    meAnm = new QPlainTextEdit(this);
    meAnm->setObjectName("meAnm");
    meAnm->setLineWrapMode(QPlainTextEdit::NoWrap);
    SattTag(meAnm, 29);
    // Routes the memo's focus and hover events through eventFilter, which switches its look.
    meAnm->installEventFilter(this);
    sgAnsvar = SkapaLankgrid(this, "sgAnsvar", 2, 1, 1);
    SattTag(sgAnsvar, 30);
    sbLev = NyValjknapp(this, "sbLev");
    sbAnsvar = NyValjknapp(this, "sbAnsvar");

    Label27 = DoldEtikett(this, "Label27");
    Label29 = DoldEtikett(this, "Label29");
    Label30 = DoldEtikett(this, "Label30");
    Label31 = DoldEtikett(this, "Label31");
    Label32 = DoldEtikett(this, "Label32");
    Label33 = DoldEtikett(this, "Label33");
    Edit31 = Rakningsfalt(this, "Edit31", 31);
    Edit32 = Rakningsfalt(this, "Edit32", 32);
    Edit33 = Rakningsfalt(this, "Edit33", 33);

    tsURL = NyFlik(PageControl1, "tsURL", 673);
    auto *adresser = new QFormLayout(tsURL);
    adresser->setContentsMargins(4, 4, 4, 4);
    adresser->setVerticalSpacing(1);
    // Entry 0 is never read because the labels and fields are indexed 1 to 5; field 1 gets heading
    // 326, field 5 gets 528.
    const int rubriker[] = {0, 326, 694, 695, 729, 528};
    for (int n = 1; n <= 5; ++n) {
        lbURL[n] = new QLabel(tsURL);
        lbURL[n]->setObjectName(QString("lbURL%1").arg(n));
        SattTag(lbURL[n], rubriker[n]);
        edURL[n] = new QLineEdit(tsURL);
        edURL[n]->setObjectName(QString("edURL%1").arg(n));
        edURL[n]->setMaxLength(FaltStorlek(tbURL, fURL::Adress - 1));
        adresser->addRow(lbURL[n], edURL[n]);
        // textEdited fires only on user edits and not on setText, so showing a journal's addresses
        // in VisaLankar does not mark it changed.
        connect(edURL[n], &QLineEdit::textEdited, this, [this] { Andrad = true; });
    }

    tsAmne = NyFlik(PageControl1, "tsAmne", 0);
    auto *amne = new QHBoxLayout(tsAmne);
    amne->setContentsMargins(4, 4, 4, 4);
    amne->setSpacing(0);
    sgAmne = SkapaLankgrid(tsAmne, "sgAmne", 2, 2, 1);
    sbAmne = NyValjknapp(tsAmne, "sbAmne");
    sgRetur = SkapaLankgrid(tsAmne, "sgRetur", 3, 2, 2);
    sgRetur->setColumnWidth(0, 40);
    sbRetur = NyValjknapp(tsAmne, "sbRetur");
    amne->addWidget(sgAmne, 1);
    amne->addWidget(sbAmne, 0, Qt::AlignTop);
    amne->addSpacing(12);
    amne->addWidget(sgRetur, 1);
    amne->addWidget(sbRetur, 0, Qt::AlignTop);

    sgPsLista = NyttGrid(this, "sgPsLista", 5);
    tsPersoner = NyFlikMed(PageControl1, "tsPersoner", 32, sgPsLista);
    sgAnkomnaLista = NyttGrid(this, "sgAnkomnaLista", 8);
    tsAnkomna = NyFlikMed(PageControl1, "tsAnkomna", 240, sgAnkomnaLista);
    sgLanare = NyttGrid(this, "sgLanare", 7);
    tsLanare = NyFlikMed(PageControl1, "tsLanare", 656, sgLanare);
    // Widths are listed in column order, one per column: 5, 8 and 7, matching the column counts
    // given to NyttGrid above.
    const QList<std::pair<TGrid *, QList<int>>> bredder = {
        {sgPsLista, {80, 200, 80, 80, 80}},
        {sgAnkomnaLista, {40, 50, 80, 76, 60, 60, 116, 200}},
        {sgLanare, {80, 160, 76, 76, 66, 70, 200}},
    };
    for (const auto &[grid, b] : bredder)
        for (int k = 0; k < b.size(); ++k) grid->sattKolumnbredd(k, b[k]);

    acByggCirkLista = new QAction(this);
    acByggCirkLista->setObjectName("acByggCirkLista");
    acByggCirkLista->setShortcut(QKeySequence("Ctrl+Y"));
    SattTag(acByggCirkLista, 519);
    acLan = new QAction(this);
    acLan->setObjectName("acLan");
    acLan->setShortcut(QKeySequence("Ctrl+U"));
    SattTag(acLan, 656);
    QAction *fore = nullptr;
    // Finds the action behind bnSkrivUt so the new buttons go in front of the print button; if
    // none is found, fore stays null and insertWidget appends them at the end.
    for (QAction *a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == bnSkrivUt) fore = a;
    const auto knapp = [this, fore](const char *namn, QAction *action) {
        // Keys act in this window alone, as the register's own do.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(namn);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setDefaultAction(action);
        b->setFocusPolicy(Qt::NoFocus);
        SattTag(b, HamtaTag(action));
        ToolBar1->insertWidget(fore, b);
        return b;
    };
    bnByggCirkLista = knapp("bnByggCirkLista", acByggCirkLista);
    bnUtlaning = knapp("bnUtlaning", acLan);

    // Print-menu entries for the three read-only tabs, each placed before meSkarmKopia in
    // puSkrivUt.
    const auto menypost = [this](const char *namn, int tag) {
        auto *a = new QAction(puSkrivUt);
        a->setObjectName(namn);
        SattTag(a, tag);
        puSkrivUt->insertAction(meSkarmKopia, a);
        return a;
    };
    mePsLista = menypost("mePsLista", 32);
    meAnkomst = menypost("meAnkomst", 240);
    meLanare = menypost("meLanare", 656);

    connect(sbLev, &QToolButton::clicked, this, &TfmRegTs::sbLevClick);
    connect(sbAmne, &QToolButton::clicked, this, &TfmRegTs::sbAmneClick);
    connect(sbAnsvar, &QToolButton::clicked, this, &TfmRegTs::sbAnsvarClick);
    connect(sbRetur, &QToolButton::clicked, this, &TfmRegTs::sbReturClick);
    for (QTableWidget *g : {sgLev, sgAmne, sgAnsvar})
        connect(g, &QAbstractItemView::doubleClicked, this, [this, g] { sgIslandsDblClick(g); });
    // A double-click on the return grid goes to the same handler as its button, which acts on the
    // selected row.
    connect(sgRetur, &QAbstractItemView::doubleClicked, this, &TfmRegTs::sbReturClick);
    connect(meAnm, &QPlainTextEdit::textChanged, this, [this] { Andrad = true; });
    connect(acByggCirkLista, &QAction::triggered, this, &TfmRegTs::bnByggCirkListaClick);
    connect(acLan, &QAction::triggered, this, &TfmRegTs::bnUtlaningClick);
    connect(mePsLista, &QAction::triggered, this, &TfmRegTs::mePsListaClick);
    connect(meAnkomst, &QAction::triggered, this, &TfmRegTs::meAnkomstClick);
    connect(meLanare, &QAction::triggered, this, &TfmRegTs::meLanareClick);

    FormCreate();
}

TfmRegTs::~TfmRegTs() = default;

// The tables this window works with: the register's own, every table Lankrader builds rows for,
// and the ones the picks and read-only tabs read.
QList<int> TfmRegTs::Tabeller() const
{
    return {tbTsReg, tbURL,   tbLvReg, tbTsLev, tbPsTsDir,  tbRetur, tbAnsvar,
            tbTsAnm, tbTsAmne, tbAmReg, tbPsReg, tbPsTsCirk, tbAnKom, tbTsLan};
}

// ---- Layout

void TfmRegTs::SattFlikrubriker()
{
    // One tab holds both the subject grid and the return grid, so its title joins both headings
    // with '/'.
    PageControl1->setTabText(PageControl1->indexOf(tsAmne), HamtaText(txAmnen) + '/' + HamtaText(txReturRubrik));
    SattCell(sgAmne, 0, 0, HamtaText(txAmnen));
    SattCell(sgRetur, 0, 0, HamtaText(txListKolumn));
    SattCell(sgRetur, 0, 1, HamtaText(txReturRubrik));
    SattRubriker(sgPsLista, {115, 122, 127, 265, 762});
    SattRubriker(sgAnkomnaLista, {639, 420, txNummer, 14, 763, 428, 764, 429});
    SattRubriker(sgLanare, {txNummer, 648, txLanedatum, 653, 646, txKrav, 128});
}

void TfmRegTs::PlaceraUtanforFalten(const TSkarmmall &mall)
{
    PlaceraEfterMall(mall, {{27, Label27}, {29, Label29}, {30, Label30}, {31, Label31}, {32, Label32}, {33, Label33}},
                     {{31, Edit31}, {32, Edit32}, {33, Edit33}});
}

void TfmRegTs::PlaceraValjknappar()
{
    // Each pick button sits just right of its grid, Valjbredd wide and at most 22 high; a grid at
    // x 100 with width 200 puts its button at x 300. It is hidden when its grid is hidden.
    const std::pair<QTableWidget *, QToolButton *> par[] = {{sgLev, sbLev}, {sgAnsvar, sbAnsvar}};
    for (const auto &[grid, knapp] : par) {
        const QRect r = grid->geometry();
        knapp->setGeometry(r.x() + r.width(), r.y(), Valjbredd, std::min(r.height(), 22));
        knapp->setVisible(!grid->isHidden());
    }
}

// ---- Showing a journal

int TfmRegTs::ReturAntal() const
{
    // The value LedandeTal reads from the journal's KopplingTs[4] field, capped at MaxRetur, so a
    // value of 250 shows 100 rows.
    return std::min(LedandeTal(Faltvarde(KopplingTs[4])), MaxRetur);
}

void TfmRegTs::VisaLankar()
{
    // With no current journal, everything is cleared instead of being looked up with an empty id.
    if (AktuellNyckel.isEmpty()) {
        RensaLankar();
        return;
    }
    const QString id = AktuellNyckel;
    VisaLeverantorer(id, sgLev);
    VisaAnmarkning(id, meAnm);
    VisaAmnen(id, sgAmne);
    VisaReturlista(id, sgRetur, ReturAntal());
    VisaAnsvariga(id, sgAnsvar);
    VisaRakningar();
    for (int n = 1; n <= 5; ++n) edURL[n]->setText(HamtaUrl("TS", id, n));
    VisaPersoner();
    VisaAnkomna();
    VisaLanare();
    // Dropping the selections keeps sbReturClick from acting on a row selected while the previous
    // journal was shown.
    for (QAbstractItemView *g : std::initializer_list<QAbstractItemView *>{sgLev, sgAmne, sgRetur, sgAnsvar})
        g->clearSelection();
}

void TfmRegTs::VisaRakningar()
{
    Edit31->setText(QString::number(RaknaCirkPersoner(AktuellNyckel)));
    Edit32->setText(QString::number(SummaPoster(AktuellNyckel, "TS", "DB")));
    Edit33->setText(QString::number(SummaPoster(AktuellNyckel, "TS", "DI")));
}

void TfmRegTs::RensaLankar()
{
    // The supplier grid keeps a single row, which sbLevClick fills at row 0.
    sgLev->clearContents();
    sgLev->setRowCount(1);
    meAnm->clear();
    // Shrinking to 1 drops every data row but keeps heading row 0; growing back to 2 leaves one
    // empty data row.
    sgAmne->setRowCount(1);
    sgAmne->setRowCount(2);
    sgRetur->setRowCount(1);
    sgRetur->setRowCount(2);
    sgAnsvar->clearContents();
    sgAnsvar->setRowCount(1);
    for (int n = 1; n <= 5; ++n) edURL[n]->clear();
    for (QLineEdit *e : {Edit31, Edit32, Edit33}) e->clear();
    for (TGrid *g : {sgPsLista, sgAnkomnaLista, sgLanare}) RensaGrid(g);
}

// Builds the circulation order and shows it grouped by list number. Each run of entries with the
// same list gets a heading row and then its person rows, so entries on lists 1, 1, 2 give heading
// "#1" with count 2, two persons, then heading "#2" with count 1.
void TfmRegTs::VisaPersoner()
{
    const QString id = AktuellNyckel;
    QList<QStringList> rader;
    QStringList ordning;
    TPost tidskrift;
    // If the journal record is not found, the order stays empty and only the recipient section is
    // shown.
    if (!id.isEmpty() && SokPost(tbTsReg, ixPrimar, id, tidskrift)) ByggCirkulationslista(id, tidskrift, ordning);
    QList<TCirkPost> poster;
    for (const QString &rad : std::as_const(ordning)) poster << PackaUppCirkPost(rad);
    for (qsizetype i = 0; i < poster.size();) {
        const int lista = poster[i].lista;
        qsizetype slut = i;
        while (slut < poster.size() && poster[slut].lista == lista) ++slut;
        rader << QStringList{HamtaText(txReturrad) + " #" + QString::number(lista),
                             FyllUtMedStreck(HamtaText(txListrubrik) + ' ' + QString::number(slut - i))};
        for (; i < slut; ++i) {
            TPost person;
            // A person missing from tbPsReg is left out of the rows but still counted in the
            // heading above it, which uses slut - i.
            if (SokPost(tbPsReg, ixPrimar, poster[i].psId, person))
                rader << QStringList{person[fPsReg::PsId], person[fPsReg::Namn], SlotVarde(person, KopplingPs, 3),
                                     SlotVarde(person, KopplingPs, 1), poster[i].markering};
        }
    }

    rader << VisaMottagaravsnitt(id, ordning.size(), 15, 5);
    FyllGridrader(sgPsLista, rader);
}

void TfmRegTs::VisaAnkomna()
{
    const QString id = AktuellNyckel;
    const QStringList linjer = id.isEmpty() ? QStringList() : ListaAnkomsthistorik(id, true);
    QList<QStringList> rader;
    // Once set, visa stays true, so every older line is shown, empty ones included.
    bool visa = false;
    // Newest first; the expected issues after the last arrived or marked one stay out.
    for (qsizetype i = linjer.size() - 1; i >= 0; --i) {
        const QString &l = linjer[i];
        using namespace kolHistorik;
        // Walking from the newest line back, lines with neither an arrival date nor a state are
        // skipped until the first line that has one.
        visa = visa || !LasKolumn(l, AnkDatum).isEmpty() || !LasKolumn(l, Tillstand).isEmpty();
        if (!visa) continue;
        QStringList celler{LasKolumn(l, Ar),       LasKolumn(l, Volym),     LasKolumn(l, Nummer),
                           LasKolumn(l, AnkDatum), LasKolumn(l, Exemplar), LasKolumn(l, Tillstand)};
        QString bevDatum, bevText;
        // Only rows whose state holds '*' look up tbAnKom. The key is the journal id plus the row
        // number padded to the column width with '0', so "7" in a width of 3 becomes "007".
        if (celler[5].contains(u'*')) {
            TPost post;
            if (SokPost(tbAnKom, ixPrimar, Nyckel(id, HogerJustera(LasKolumn(l, RadNr), RadNr.bredd, u'0')), post)) {
                bevDatum = post[fAnKom::BevDatum];
                bevText = post[fAnKom::BevText];
            }
        }
        // Six history cells plus the two looked-up values fill the eight columns of
        // sgAnkomnaLista.
        rader << celler + QStringList{bevDatum, bevText};
    }
    FyllGridrader(sgAnkomnaLista, rader);
}

void TfmRegTs::VisaLanare()
{
    const QStringList linjer = AktuellNyckel.isEmpty() ? QStringList() : ListaLan(AktuellNyckel, ixPrimar, "0");
    QList<QStringList> rader;
    for (const QString &l : linjer) {
        // Three marker positions, one per column read below: the VanteDatum, KravDatum and
        // Anmarkning columns in that order. A loan with only a claim date shows " * ".
        QString markering = "   ";
        using namespace kolLan;
        if (!LasKolumn(l, VanteDatum).isEmpty()) markering[0] = u'*';
        if (!LasKolumn(l, KravDatum).isEmpty()) markering[1] = u'*';
        if (!LasKolumn(l, Anmarkning).isEmpty()) markering[2] = u'*';
        // The grid shows the first 28 characters of the borrower and the date of the loan time.
        rader << QStringList{LasKolumn(l, Hanvisning),      LasKolumn(l, Lantagare.start, 28),
                             LasKolumn(l, LanTid.start, 8), LasKolumn(l, ForfDatum),
                             markering,                     LasKolumn(l, KravDatum),
                             LasKolumn(l, Anmarkning)};
    }
    FyllGridrader(sgLanare, rader);
}

// ---- Picks

void TfmRegTs::sbLevClick()
{
    // Nothing changes when the pick is not made; otherwise the picked record is read from
    // AktuellPost.
    if (!ValjFranLista(tbLvReg, 129)) return;
    // A journal has one supplier row, so each pick replaces row 0.
    if (sgLev->rowCount() < 1) sgLev->setRowCount(1);
    SattCell(sgLev, 0, 0, AktuellPost[fLvReg::Namn]);
    SattCell(sgLev, 0, 1, AktuellPost[fLvReg::LvId]);
    Andrad = true;
}

void TfmRegTs::sbAmneClick()
{
    if (!ValjFranLista(tbAmReg, txAmnen)) return;
    // Each new subject goes in at row 1, just under the heading row, so the newest pick is shown
    // first.
    sgAmne->insertRow(1);
    SattCell(sgAmne, 1, 0, AktuellPost[fAmReg::Namn]);
    SattCell(sgAmne, 1, 1, AktuellPost[fAmReg::AmKod]);
    Andrad = true;
}

void TfmRegTs::sbAnsvarClick()
{
    if (!ValjFranLista(tbPsReg, 500)) return;
    // This grid has no heading row; a new person goes in at row 0 and becomes sequence 1 when
    // Lankrader numbers the rows.
    sgAnsvar->insertRow(0);
    SattCell(sgAnsvar, 0, 0, AktuellPost[fPsReg::Namn]);
    SattCell(sgAnsvar, 0, 1, AktuellPost[fPsReg::PsId]);
    Andrad = true;
}

void TfmRegTs::sbReturClick()
{
    const QModelIndexList valda = sgRetur->selectionModel()->selectedRows();
    if (valda.isEmpty()) return;
    const int rad = valda.first().row();
    // Row 0 is the heading; a copy row has its number in column 0.
    if (rad < 1 || Cell(sgRetur, rad, 0).isEmpty()) return;
    if (!ValjFranLista(tbPsReg, 325, true)) return;
    // The id goes in column 2 and the name in column 1; Lankrader skips rows whose name is empty.
    SattCell(sgRetur, rad, 2, AktuellPost[fPsReg::PsId]);
    SattCell(sgRetur, rad, 1, AktuellPost[fPsReg::Namn]);
    Andrad = true;
}

void TfmRegTs::sgIslandsDblClick(QTableWidget *sender)
{
    if (!sender) return;
    const int rad = sender->currentRow();
    if (rad < 0) return;
    // An empty code means an empty row. For the supplier grid that opens the pick; in the other
    // grids it does nothing.
    if (Cell(sender, rad, 1).isEmpty()) {
        if (sender == sgLev) sbLevClick();
        return;
    }
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    // The row is blanked, not removed; Lankrader then skips it because its code is empty.
    SattCell(sender, rad, 0, QString());
    SattCell(sender, rad, 1, QString());
    Andrad = true;
}

// ---- Other windows

void TfmRegTs::bnByggCirkListaClick()
{
    if (!CirkRedigering()) {
        VisaEjTillganglig();
        return;
    }
    // Acts only on a saved journal with a key.
    if (Tag() != rlSparadPost || AktuellNyckel.isEmpty()) return;
    CirkRedigering()(AktuellNyckel);
    try {
        // The person tab and the counts are read again after the editor returns, and table errors
        // while doing so are shown rather than passed on.
        VisaPersoner();
        VisaRakningar();
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

void TfmRegTs::bnUtlaningClick()
{
    if (!Lanfonster()) {
        VisaEjTillganglig();
        return;
    }
    if (Tag() != rlSparadPost || AktuellNyckel.isEmpty()) return;
    try {
        TPost post;
        // The journal must still be in tbTsReg; if it is not, the loans window is not opened.
        if (!SokPost(tbTsReg, ixPrimar, AktuellNyckel, post)) return;
        Lanfonster()(AktuellNyckel);
        VisaLanare();
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

void TfmRegTs::mePsListaClick()
{
    SkrivUtGrid(sgPsLista, mePsLista->text());
}

void TfmRegTs::meAnkomstClick()
{
    SkrivUtGrid(sgAnkomnaLista, meAnkomst->text());
}

void TfmRegTs::meLanareClick()
{
    SkrivUtGrid(sgLanare, meLanare->text());
}

// ---- Remark memo look

void TfmRegTs::meAnmEnter()
{
    FaltAktivt(meAnm);
}

void TfmRegTs::meAnmExit()
{
    FaltNormal(meAnm);
}

void TfmRegTs::meAnmMouseMove()
{
    m_hover = FaltHover(meAnm, m_hover);
}

bool TfmRegTs::eventFilter(QObject *objekt, QEvent *e)
{
    if (objekt == meAnm) {
        switch (e->type()) {
        case QEvent::FocusIn: meAnmEnter(); break;
        case QEvent::FocusOut: meAnmExit(); break;
        case QEvent::Enter: meAnmMouseMove(); break;
        case QEvent::Leave: m_hover = FaltHover(nullptr, m_hover); break;
        default: break;
        }
    }
    // Every event, the memo's included, still goes on to the base filter after the look is
    // switched.
    return TfmRegister::eventFilter(objekt, e);
}

void TfmRegTs::SattSokform(bool sok)
{
    // Building the circulation list is turned off while the window is in search mode.
    acByggCirkLista->setEnabled(!sok);
}

// ---- Saving and deleting

bool TfmRegTs::KontrollLankar()
{
    // Returns true to stop the save. The check runs only when a saved journal's key is about to
    // change, and a table error also stops the save.
    const QString ny = FaltensNyckel();
    if (Tag() != rlSparadPost || AktuellNyckel.isEmpty() || ny == AktuellNyckel) return false;
    try {
        if (TidskriftNyckelKrock(AktuellNyckel, ny)) {
            Meddelande(HamtaText(txFinnsRedan), mtFel, MB_OK);
            return true;
        }
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return true;
    }
    return false;
}

// Builds, for one linked table, the rows to store under NyNyckel from what the window shows;
// tables not handled here get an empty list.
QList<TPost> TfmRegTs::Lankrader(int tabell) const
{
    QList<TPost> rader;
    // Each row holds the journal and the values of the given fields.
    const auto rad = [this, &rader](int agarFalt, std::initializer_list<std::pair<int, QString>> falt) {
        TPost p{};
        p[agarFalt] = NyNyckel;
        for (const auto &[nr, varde] : falt) p[nr] = varde;
        rader << p;
    };
    QStringList sedda;
    switch (tabell) {
    case tbTsAnm: {
        // Remark lines are numbered by their position, blank lines included, so lines "a", "", "b"
        // are stored as rows 1 and 3.
        const QStringList linjer = meAnm->toPlainText().split(u'\n');
        for (int i = 0; i < linjer.size(); ++i)
            if (!TrimHoger(linjer[i]).isEmpty())
                rad(fTsAnm::TsId, {{fTsAnm::RadNr, QString::number(i + 1)}, {fTsAnm::RadText, linjer[i]}});
        break;
    }
    case tbTsAmne:
    case tbTsLev: {
        // One row per code: a subject or supplier picked twice is stored once.
        const bool amne = tabell == tbTsAmne;
        const QTableWidget *grid = amne ? sgAmne : sgLev;
        // The subject grid starts at row 1, past its heading; the supplier grid has no heading and
        // starts at row 0.
        for (int r = amne ? 1 : 0; r < grid->rowCount(); ++r) {
            const QString kod = Cell(grid, r, 1);
            if (kod.isEmpty() || sedda.contains(kod)) continue;
            sedda << kod;
            if (amne) rad(fTsAmne::TsId, {{fTsAmne::AmKod, kod}});
            else rad(fTsLev::TsId, {{fTsLev::LvId, kod}});
        }
        break;
    }
    case tbRetur: {
        // Only rows that exist in the grid and fall within the journal's count are stored; a count
        // of 5 with 3 data rows stores at most 3.
        const int antal = std::min(LedandeTal(Faltvarde(KopplingTs[4])), sgRetur->rowCount() - 1);
        for (int r = 1; r <= antal; ++r) {
            const QString mal = TrimHoger(Cell(sgRetur, r, 2));
            // Rows with no name or no target are skipped, and so is a target of "*1".
            if (Cell(sgRetur, r, 1).isEmpty() || mal.isEmpty() || mal == u"*1") continue;
            rad(fRetur::TsId, {{fRetur::ExNr, QString::number(r)}, {fRetur::Mottagare, mal}});
        }
        break;
    }
    case tbAnsvar:
        for (int r = 0; r < sgAnsvar->rowCount(); ++r)
            if (!Cell(sgAnsvar, r, 1).isEmpty())
                rad(fAnsvar::TsId, {{fAnsvar::SekvNr, QString::number(r + 1)}, {fAnsvar::PsId, Cell(sgAnsvar, r, 1)}});
        break;
    case tbURL:
        for (int n = 1; n <= 5; ++n)
            if (const std::optional<TPost> url = Urlrad("TS", NyNyckel, "U", n, edURL[n]->text())) rader << *url;
        break;
    default:
        break;
    }
    return rader;
}
