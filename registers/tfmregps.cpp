/*
 * Builds the person register window. It has two editable link grids (circulation and direct rows)
 * with pick buttons, e-mail and password tabs, counts, and read-only lists of the person's
 * journals and loans. VisaLankar reads all of a person's links into these controls. The pick
 * buttons and row dialogs change the grids in place and set Andrad. At save, KontrollLankar checks
 * for duplicate direct rows and key changes, and Lankrader rebuilds each link table's rows from
 * the grids and edits under the key being written. Closing can instead pass the window to a
 * callback that picks the next person to show.
 */
#include "registers/tfmregps.h"

#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/formkit/lankvisning.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "registers/raddialoger.h"
#include "registers/tfmregcirkex.h"
#include "registers/tfmregdirex.h"
#include "registers/tfmreglista.h"

#include <QAction>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace {

constexpr int Valjbredd = 20;   // the "..." pick buttons
// The link grids never show fewer rows than this; empty rows pad out the rest.
constexpr int MinstaRader = 10;
constexpr int Smal = 28;        // list, mark, position, kind and copies columns

// Circulation grid columns, and direct grid columns.
enum { ckTitel = 0, ckLista = 1, ckMarkering = 2, ckPosition = 3, ckTsId = 4 };
enum { dkTitel = 0, dkTyp = 1, dkAntal = 2, dkTsId = 3 };

// At most 78 characters: what a message box shows.

QString Cell(const QTableWidget *grid, int rad, int kolumn)
{
    // Cleared or never-filled cells have no item, and read as empty text.
    const QTableWidgetItem *item = grid->item(rad, kolumn);
    return item ? item->text() : QString();
}

void SattRad(QTableWidget *grid, int rad, const QStringList &celler)
{
    // Each cell gets a new item, replacing whatever the grid held there.
    for (int k = 0; k < celler.size(); ++k) grid->setItem(rad, k, new QTableWidgetItem(celler[k]));
}

QToolButton *NyValjknapp(QWidget *agare, const char *namn)
{
    auto *b = new QToolButton(agare);
    b->setObjectName(namn);
    b->setText("...");
    // Clicking the button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QTableWidget *NyttRadgrid(QWidget *agare, const char *namn, int kolumner, int forstaDold)
{
    QTableWidget *g = SkapaLankgrid(agare, namn, kolumner, MinstaRader, forstaDold);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Column 0 (the title) stretches. The columns between it and the id column get the narrow
    // scaled width, e.g. 28 × 1.5 = 42 pixels.
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int k = 1; k < forstaDold; ++k) g->setColumnWidth(k, int(std::lround(Smal * Skalfaktor)));
    return g;
}

TGrid *NyttGrid(const char *namn, int kolumner)
{
    // Made without a parent; NyFlikMed places it in its tab page.
    auto *g = new TGrid;
    g->setObjectName(namn);
    g->sattKolumner(kolumner);
    return g;
}

void SattRubriker(TGrid *grid, const QList<int> &texter)
{
    QStringList rubriker;
    for (int t : texter) rubriker << HamtaText(t);
    // The headings go in row 0, in the order of the text numbers.
    grid->sattRadCeller(0, rubriker);
}


int Skala(int varde)
{
    return int(std::lround(varde * Skalfaktor));
}

int ValdRad(const QTableWidget *grid)
{
    const QModelIndexList valda = grid->selectionModel()->selectedRows();
    // Takes the first selected row, or else the current row; the result is −1 when the grid has
    // neither.
    return valda.isEmpty() ? grid->currentRow() : valda.first().row();
}

// Shows a row dialog: the one made at start-up, or one of its own before that.
template <typename Dialog>
void VisaRaddialog(Dialog *gemensam, QWidget *agare)
{
    // A dialog made here has agare as its parent and is destroyed when this function returns.
    std::unique_ptr<Dialog> egen;
    if (!gemensam) {
        egen = std::make_unique<Dialog>(agare);
        gemensam = egen.get();
    }
    KorDialog(*gemensam);
}

}  // namespace

TfmRegPs::TfmRegPs(QWidget *parent) : TfmRegister(tbPsReg, 28, parent)
{
    setObjectName("fmRegPs");

    // Tags 26 and 27 are the template numbers that place these grids. The id column is the first
    // one after the narrow columns.
    sgCirk = NyttRadgrid(this, "sgCirk", 5, ckTsId);
    SattTag(sgCirk, 26);
    sgDir = NyttRadgrid(this, "sgDir", 4, dkTsId);
    SattTag(sgDir, 27);
    sbCirk = NyValjknapp(this, "sbCirk");
    sbDir = NyValjknapp(this, "sbDir");

    // These labels stay hidden until the template places them (PlaceraUtanforFalten). Edit31..33
    // hold counts.
    Label26 = DoldEtikett(this, "Label26");
    Label27 = DoldEtikett(this, "Label27");
    Label31 = DoldEtikett(this, "Label31");
    Label32 = DoldEtikett(this, "Label32");
    Label33 = DoldEtikett(this, "Label33");
    Edit31 = Rakningsfalt(this, "Edit31", 31);
    Edit32 = Rakningsfalt(this, "Edit32", 32);
    Edit33 = Rakningsfalt(this, "Edit33", 33);

    sgTsLista = NyttGrid("sgTsLista", 4);
    tsTsLista = NyFlikMed(PageControl1, "tsTsLista", 31, sgTsLista);
    sgLanadeTs = NyttGrid("sgLanadeTs", 6);
    tsLanadeTs = NyFlikMed(PageControl1, "tsLanadeTs", 658, sgLanadeTs);
    // The starting column widths for the two read-only lists.
    const QList<std::pair<TGrid *, QList<int>>> bredder = {
        {sgTsLista, {80, 300, 80, 80}},
        {sgLanadeTs, {200, 80, 76, 76, 76, 200}},
    };
    for (const auto &[grid, b] : bredder)
        for (int k = 0; k < b.size(); ++k) grid->sattKolumnbredd(k, b[k]);

    tsEpost = NyFlik(PageControl1, "tsEpost", 761);
    auto *epost = new QFormLayout(tsEpost);
    epost->setContentsMargins(4, 4, 4, 4);
    edEpost = new QLineEdit(tsEpost);
    edEpost->setObjectName("edEpost");
    edEpost->setMaxLength(FaltStorlek(tbURL, fURL::Adress - 1));
    epost->addRow(edEpost);
    tsLosen = NyFlik(PageControl1, "tsLosen", 617);
    auto *losen = new QFormLayout(tsLosen);
    losen->setContentsMargins(4, 4, 4, 4);
    edLosen = new QLineEdit(tsLosen);
    edLosen->setObjectName("edLosen");
    edLosen->setEchoMode(QLineEdit::Password);
    // The echo is masked, input methods are told the text is hidden and sensitive and to offer no
    // prediction, and the edit has no context menu.
    edLosen->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    edLosen->setContextMenuPolicy(Qt::NoContextMenu);
    edLosen->setMaxLength(FaltStorlek(tbLosen, fLosen::Losen - 1));
    edLosen->setMaximumWidth(Skala(200));
    losen->addRow(edLosen);
    // Only user edits mark the record changed; setText in VisaLankar does not.
    for (QLineEdit *e : {edEpost, edLosen}) connect(e, &QLineEdit::textEdited, this, [this] { Andrad = true; });

    const auto menypost = [this](const char *namn, int tag) {
        auto *a = new QAction(puSkrivUt);
        a->setObjectName(namn);
        SattTag(a, tag);
        // Each entry goes in ahead of the screen copy entry. The order is therefore journal list,
        // then loans, then the shared entries.
        puSkrivUt->insertAction(meSkarmKopia, a);
        return a;
    };
    meTsLista = menypost("meTsLista", 31);
    meLanadeTs = menypost("meLanadeTs", 658);

    connect(sbCirk, &QToolButton::clicked, this, &TfmRegPs::sbCirkClick);
    connect(sbDir, &QToolButton::clicked, this, &TfmRegPs::sbDirClick);
    connect(sgCirk, &QTableWidget::cellDoubleClicked, this, &TfmRegPs::sgCirkDblClick);
    connect(sgDir, &QTableWidget::cellDoubleClicked, this, &TfmRegPs::sbDirDblClick);
    connect(meTsLista, &QAction::triggered, this, &TfmRegPs::meTsListaClick);
    connect(meLanadeTs, &QAction::triggered, this, &TfmRegPs::meLanadeTsClick);

    FormCreate();
    // Set after FormCreate, which starts with no record. The first LaesPost then shows ValtId's
    // person, or the first person in list order when ValtId is empty or gone.
    AktuellNyckel = ValtId;
}

TfmRegPs::~TfmRegPs() = default;

namespace {

TjanstledigaVal &Tjanstlediga()
{
    // A function-local static: empty until SattTjanstledigaVal passes in a callback, then kept for
    // the rest of the run.
    static TjanstledigaVal valj;
    return valj;
}

}  // namespace

void SattTjanstledigaVal(TjanstledigaVal valj)
{
    Tjanstlediga() = std::move(valj);
}

void TfmRegPs::bnStangClick()
{
    // A window not opened from the leave list closes normally.
    if (!FranTjanstlediga) {
        TfmRegister::bnStangClick();
        return;
    }
    // The MDI frame is minimized when the window has one, otherwise the window itself, while the
    // callback runs.
    QWidget *ram = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!ram) ram = this;
    ram->showMinimized();
    // If there is no callback, or it returns an empty id, the window closes. If it returns an id,
    // the window is restored and shows that person, who also becomes ValtId.
    const QString id = Tjanstlediga() ? Tjanstlediga()(this) : QString();
    if (id.isEmpty()) {
        TfmRegister::bnStangClick();
        return;
    }
    ram->showNormal();
    ValtId = id;
    AktuellNyckel = id;
    LaesPost();
}

QList<int> TfmRegPs::Tabeller() const
{
    // Opened at first activation: every table that the link grids, tabs and counts read.
    return {tbPsReg, tbURL, tbPsTsCirk, tbPsTsDir, tbTsReg, tbRetur, tbAnsvar, tbLosen, tbTsLan};
}

// ---- Layout

void TfmRegPs::SattFlikrubriker()
{
    SattRubriker(sgTsLista, {199, 122, 552, 760});
    SattRubriker(sgLanadeTs, {txTitel, txNummer, txLanedatum, 653, txKrav, 128});
}

void TfmRegPs::PlaceraUtanforFalten(const TSkarmmall &mall)
{
    // Template numbers 26, 27 and 31..33 place the labels; 31..33 also place the count fields.
    PlaceraEfterMall(mall, {{26, Label26}, {27, Label27}, {31, Label31}, {32, Label32}, {33, Label33}},
                     {{31, Edit31}, {32, Edit32}, {33, Edit33}});
}

void TfmRegPs::PlaceraValjknappar()
{
    const std::pair<QTableWidget *, QToolButton *> par[] = {{sgCirk, sbCirk}, {sgDir, sbDir}};
    for (const auto &[grid, knapp] : par) {
        // The button takes the right edge of the grid's place, so the two
        // grids side by side keep clear of each other.
        QRect r = grid->geometry();
        // Only a grid wider than two buttons gives up room. Example: a 300-wide grid at x = 10
        // shrinks to 280, and its button sits at x = 290, 20 wide and at most 22 high. A 40-wide
        // grid keeps its width and the button goes just past it.
        if (r.width() > 2 * Valjbredd) {
            r.setWidth(r.width() - Valjbredd);
            grid->setGeometry(r);
        }
        knapp->setGeometry(r.x() + r.width(), r.y(), Valjbredd, std::min(r.height(), 22));
        // The button is shown only when the template showed the grid.
        knapp->setVisible(!grid->isHidden());
    }
}

// ---- Showing a person

void TfmRegPs::FyllCirk(const QList<TCirkRad> &rader)
{
    sgCirk->clearContents();
    // Example: 3 rows give 10 grid rows, the last 7 empty; 12 rows give 12.
    sgCirk->setRowCount(std::max<int>(MinstaRader, int(rader.size())));
    for (int r = 0; r < rader.size(); ++r) {
        const TCirkRad &c = rader[r];
        // The grid order is title, list, mark, position, id. The struct's order differs, so the
        // fields are named one by one.
        SattRad(sgCirk, r, {c.Titel, c.ListNr, c.Markering, c.Position, c.TsId});
    }
    // Clearing the selection means no row stays selected from the previous person.
    sgCirk->clearSelection();
}

void TfmRegPs::FyllDir(const QList<TDirRad> &rader)
{
    sgDir->clearContents();
    sgDir->setRowCount(std::max<int>(MinstaRader, int(rader.size())));
    for (int r = 0; r < rader.size(); ++r) {
        const TDirRad &d = rader[r];
        SattRad(sgDir, r, {d.Titel, d.Typ, d.Antal, d.TsId});
    }
    sgDir->clearSelection();
}

void TfmRegPs::VisaLankar()
{
    // With no key shown, the links are cleared instead of being read under an empty key.
    if (AktuellNyckel.isEmpty()) {
        RensaLankar();
        return;
    }
    const QString id = AktuellNyckel;
    const TPersonLankar lankar = LasPersonLankar(id);
    FyllCirk(lankar.Cirk);
    FyllDir(lankar.Dir);
    edEpost->setText(lankar.Epost);
    edLosen->setText(lankar.Losen);
    VisaRakningar();
    // The journal list is requested with a flag that is set when ComGlo.CirkPris is 1.
    FyllGridrader(sgTsLista, PersonensTidskrifter(id, ComGlo.CirkPris == 1));
    FyllGridrader(sgLanadeTs, PersonensLan(id));
}

void TfmRegPs::VisaRakningar()
{
    Edit31->setText(QString::number(RaknaCirkTidskrifter(AktuellNyckel)));
    // Sums over the person's "DB" and "DI" entries; "DB" is also the type a new direct row gets.
    Edit32->setText(QString::number(SummaPoster(AktuellNyckel, "PS", "DB")));
    Edit33->setText(QString::number(SummaPoster(AktuellNyckel, "PS", "DI")));
}

void TfmRegPs::RensaLankar()
{
    // Empty lists leave each link grid with its ten empty rows.
    FyllCirk({});
    FyllDir({});
    edEpost->clear();
    edLosen->clear();
    for (QLineEdit *e : {Edit31, Edit32, Edit33}) e->clear();
    for (TGrid *g : {sgTsLista, sgLanadeTs}) RensaGrid(g);
}

QList<TCirkRad> TfmRegPs::CirkRader() const
{
    QList<TCirkRad> rader;
    // Rows whose id is blank after trailing spaces are trimmed, such as padding rows, are left
    // out. The id comes first in TCirkRad.
    for (int r = 0; r < sgCirk->rowCount(); ++r)
        if (!TrimHoger(Cell(sgCirk, r, ckTsId)).isEmpty())
            rader << TCirkRad{Cell(sgCirk, r, ckTsId), Cell(sgCirk, r, ckTitel), Cell(sgCirk, r, ckLista),
                              Cell(sgCirk, r, ckMarkering), Cell(sgCirk, r, ckPosition)};
    return rader;
}

QList<TDirRad> TfmRegPs::DirRader() const
{
    QList<TDirRad> rader;
    for (int r = 0; r < sgDir->rowCount(); ++r)
        if (!TrimHoger(Cell(sgDir, r, dkTsId)).isEmpty())
            rader << TDirRad{Cell(sgDir, r, dkTsId), Cell(sgDir, r, dkTitel), Cell(sgDir, r, dkTyp),
                             Cell(sgDir, r, dkAntal)};
    return rader;
}

TPersonLankar TfmRegPs::Lankar() const
{
    // The links as the window now stands, for Lankrader.
    return {CirkRader(), DirRader(), edEpost->text(), edLosen->text()};
}

// ---- Picks and row dialogs

void TfmRegPs::sbCirkClick()
{
    // Shows the pick list under caption 490; returns at once when the user cancelled.
    if (!ValjFranLista(tbTsReg, 490)) return;
    const QString id = AktuellPost[fTsReg::TsId];
    for (int r = 0; r < sgCirk->rowCount(); ++r) {
        // Ids are compared without trailing blanks. A journal already listed is selected and a
        // warning is shown instead of adding it twice.
        if (TrimHoger(Cell(sgCirk, r, ckTsId)) != TrimHoger(id)) continue;
        sgCirk->selectRow(r);
        Meddelande(HamtaText(txFinnsRedan), mtVarning, MB_OK);
        return;
    }
    // New rows go on top. List, mark and position stay empty until the row dialog fills them.
    sgCirk->insertRow(0);
    SattRad(sgCirk, 0, {AktuellPost[fTsReg::Titel], {}, {}, {}, id});
    Andrad = true;
}

void TfmRegPs::sbDirClick()
{
    if (!ValjFranLista(tbTsReg, 491)) return;
    // Direct rows are not checked for duplicates here; KontrollLankar refuses them at save. A new
    // row starts as type "DB" with 1 copy.
    sgDir->insertRow(0);
    SattRad(sgDir, 0, {AktuellPost[fTsReg::Titel], "DB", "1", AktuellPost[fTsReg::TsId]});
    Andrad = true;
}

void TfmRegPs::sgCirkDblClick()
{
    const int r = ValdRad(sgCirk);
    // Blank or padding rows open no dialog.
    if (r < 0 || TrimHoger(Cell(sgCirk, r, ckTsId)).isEmpty()) return;
    // AktuellRad is the record exchanged with the row dialog: it is reset, filled from the row,
    // and read back after the dialog closes.
    AktuellRad = TAktuellRad();
    AktuellRad.TsId = Cell(sgCirk, r, ckTsId);
    AktuellRad.Titel = Cell(sgCirk, r, ckTitel);
    AktuellRad.ListNr = Cell(sgCirk, r, ckLista);
    AktuellRad.Markering = Cell(sgCirk, r, ckMarkering);
    AktuellRad.Position = Cell(sgCirk, r, ckPosition);
    try {
        QString titel;
        // Fills ListAntal for the dialog; the fetched title is not used. On a table error the
        // dialog is not shown.
        HamtaTidskrift(AktuellRad.TsId, titel, AktuellRad.ListAntal);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return;
    }
    VisaRaddialog(fmRegCirkEx, this);
    const TAktuellRad &a = AktuellRad;
    // Only a change to id, list, mark or position marks the record changed. The row is rewritten
    // either way.
    if (a.TsId != Cell(sgCirk, r, ckTsId) || a.ListNr != Cell(sgCirk, r, ckLista) ||
        a.Markering != Cell(sgCirk, r, ckMarkering) || a.Position != Cell(sgCirk, r, ckPosition))
        Andrad = true;
    SattRad(sgCirk, r, {a.Titel, a.ListNr, a.Markering, a.Position, a.TsId});
}

void TfmRegPs::sbDirDblClick()
{
    const int r = ValdRad(sgDir);
    if (r < 0 || TrimHoger(Cell(sgDir, r, dkTsId)).isEmpty()) return;
    AktuellRad = TAktuellRad();
    AktuellRad.TsId = Cell(sgDir, r, dkTsId);
    AktuellRad.Titel = Cell(sgDir, r, dkTitel);
    AktuellRad.Typ = Cell(sgDir, r, dkTyp);
    AktuellRad.Antal = Cell(sgDir, r, dkAntal);
    VisaRaddialog(fmRegDirEx, this);
    const TAktuellRad &a = AktuellRad;
    // Likewise for the direct dialog: only a change to id, type or count sets Andrad.
    if (a.TsId != Cell(sgDir, r, dkTsId) || a.Typ != Cell(sgDir, r, dkTyp) || a.Antal != Cell(sgDir, r, dkAntal))
        Andrad = true;
    SattRad(sgDir, r, {a.Titel, a.Typ, a.Antal, a.TsId});
}

void TfmRegPs::meTsListaClick()
{
    SkrivUtGrid(sgTsLista, meTsLista->text());
}

void TfmRegPs::meLanadeTsClick()
{
    SkrivUtGrid(sgLanadeTs, meLanadeTs->text());
}

// ---- Saving and deleting

bool TfmRegPs::KontrollLankar()
{
    const QList<TDirRad> dir = DirRader();
    const int dubblett = DubblettDirRad(dir);
    if (dubblett >= 0) {
        // The grid row of the later duplicate: the n-th row that names a journal.
        int n = -1;
        for (int r = 0; r < sgDir->rowCount(); ++r) {
            // ++n runs only for rows that name a journal, so n counts those rows. Example: ids A,
            // blank, B, A in rows 0..3 give the list A, B, A. A duplicate at index 2 makes n reach
            // 2 at row 3, which is selected.
            if (TrimHoger(Cell(sgDir, r, dkTsId)).isEmpty() || ++n != dubblett) continue;
            sgDir->selectRow(r);
            break;
        }
        // Warns and blocks the save.
        Meddelande(HamtaText(txFinnsRedan), mtVarning, MB_OK);
        return true;
    }
    const QString ny = FaltensNyckel();
    // The key clash check runs only when a stored person's key would change.
    if (Tag() != rlSparadPost || AktuellNyckel.isEmpty() || ny == AktuellNyckel) return false;
    try {
        // PersonNyckelKrock judges the old and the new key. A clash or a table error blocks the
        // save.
        if (PersonNyckelKrock(AktuellNyckel, ny)) {
            Meddelande(HamtaText(txFinnsRedan), mtFel, MB_OK);
            return true;
        }
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return true;
    }
    return false;
}

QList<TPost> TfmRegPs::Lankrader(int tabell) const
{
    // Every link table's rows come from the grids and edits as they now stand, under the key being
    // written.
    return Personlankrader(tabell, NyNyckel, Lankar());
}
