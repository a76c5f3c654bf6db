/*
 * The arrival registration window, showing one journal at a time. Screen template 4 lays out the
 * journal's register fields. Beside them sit the suppliers, remarks, subjects, return routes and
 * responsible persons. Tabs hold the circulation persons, watch rows and direct copies, and a grid
 * below shows the expected and arrived issues kept in m_lista. A search list on the right picks
 * the journal: each way of choosing one first passes TestAndrad, then VisaNyJournal reloads it
 * through LaesPost. Arrival edits change m_lista and set m_ankAndrad. Lagra writes the arrivals,
 * numbering and remarks, then reloads. m_laddar keeps loading from counting as an edit.
 */
#include "workflow/tfmregankom.h"

#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/formkit/lankvisning.h"
#include "core/forms/tfmprtscr.h"
#include "core/serials/cirkulationsordning.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/overforpost.h"
#include "core/toolbox/strangrutiner.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/enskildreklamation.h"
#include "workflow/tfmandraankom.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The form's Tag: none while the texts are set, which would take a Tag for
// the caption's text number, then idle.
constexpr int TagIngen = 0;
// The Tag the form carries once its texts and caption are set.
constexpr int TagVilande = 2;
constexpr int Mall = 4;            // the journal register's screen template this window is laid out by
constexpr int VerktygHojd = 36;    // the tool row above the template, which starts 40 pixels down
constexpr int ListBredd = 300;     // the search list beside the window's left part
constexpr int MinstaListBredd = 160;  // the search list where the frame has no room for more
constexpr int MinstaRaderHojd = 80;   // the arrival grid where the frame has no room for more
constexpr int MaxRetur = 100;      // return-route rows shown, as in the journal register

// Shown by the contents button while no handler has been set.
const QString EjInnehall = QStringLiteral("Innehållsförteckningar är inte tillgängliga ännu.");

// The function-local static holds the handler SattInnehallsforteckning stores. It stays empty
// until one is set, and bnIHClick tests it before calling.
Innehallsforteckning &Innehall()
{
    static Innehallsforteckning visa;
    return visa;
}

// Row 0 holds the headers from text numbers, where a number of 0 or less leaves the header blank.
// Widths are set only for as many columns as bredder lists.
TGrid *NyttGrid(QWidget *agare, const char *namn, const QList<int> &rubriker, const QList<int> &bredder)
{
    auto *g = new TGrid(agare);
    g->setObjectName(namn);
    g->sattKolumner(int(rubriker.size()));
    QStringList texter;
    for (int t : rubriker) texter << (t > 0 ? HamtaText(t) : QString());
    g->sattRadCeller(0, texter);
    for (int k = 0; k < bredder.size(); ++k) g->sattKolumnbredd(k, bredder[k]);
    return g;
}

}  // namespace

void SattInnehallsforteckning(Innehallsforteckning visa)
{
    Innehall() = std::move(visa);
}

TfmRegAnKom::TfmRegAnKom(QWidget *parent) : QWidget(parent)
{
    setObjectName("fmRegAnKom");
    SkapaKomponenter();

    // The form's Tag holds its state, so the caption is set after the texts.
    SattTag(this, TagIngen);
    TSkarmlayout layout;
    if (TillampaSkarmmall(this, tbTsReg, Mall, layout))
        PlaceraEfterMall(layout.Mall,
                         {{27, Label[27]}, {29, Label[29]}, {30, Label[30]}, {31, Label[31]}, {32, Label[32]},
                          {33, Label[33]}},
                         {{31, Edit[31]}, {32, Edit[32]}, {33, Edit[33]}});
    // The template area reaches at least 40 pixels down, where the search panel starts.
    m_mallBotten = std::max(layout.Botten, 40);
    m_mallBredd = 548;
    // Widens and lowers the template area to cover every visible direct child except the parts
    // Placera lays out, with an 8-pixel margin. For example, an edit at x 500 and width 120 gives
    // at least 628, never under 548.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisibleTo(this) || w == pnVerktyg || w == pnLista || w == pcFlikar || w == sgAnkom || w == lbRad)
            continue;
        m_mallBredd = std::max(m_mallBredd, w->x() + w->width() + 8);
        m_mallBotten = std::max(m_mallBotten, w->y() + w->height());
    }

    setWindowTitle(HamtaText(300));
    pcFlikar->setTabText(0, HamtaText(txAmnen) + '/' + HamtaText(txReturRubrik));
    bnSkrivUt->setText(HamtaText(114));
    bnMall->setText(HamtaText(443));
    // With the texts set, the form goes to the idle Tag.
    SattTag(this, TagVilande);

    AnpassaForm(this);
    // The frame shrinks the window as far as this: the tool row, the
    // template's fields, a narrow search list, the tabs and a few rows.
    setMinimumSize(std::max(m_mallBredd + MinstaListBredd, pnVerktyg->sizeHint().width()),
                   m_mallBotten + 24 + m_flikHojd + 4 + 20 + MinstaRaderHojd);
    // The height comes from the MDI frame's viewport, or 640 without a frame. It is never less
    // than the tabs plus 200 pixels of grid.
    const int hojd = Fonsterram.ram ? Fonsterram.ram->viewport()->height() : 640;
    resize(std::max(m_mallBredd + ListBredd, pnVerktyg->sizeHint().width()),
           std::max(hojd, m_mallBotten + 24 + m_flikHojd + 200));
    move(NyttFonsterlage(), 0);
    Placera();

    // Filters events on every child that exists now, except menus, and on the window itself.
    // Kortkommando therefore sees keys wherever the focus is; children made later are not covered.
    for (QWidget *w : findChildren<QWidget *>())
        if (!qobject_cast<QMenu *>(w)) w->installEventFilter(this);
    installEventFilter(this);
}

TfmRegAnKom::~TfmRegAnKom() = default;

void TfmRegAnKom::SkapaKomponenter()
{
    acNy = SkapaAction(this, "acNy", 614, {QKeySequence("Ctrl+N"), QKeySequence(Qt::Key_F6)});
    acTaBort = SkapaAction(this, "acTaBort", 616, {QKeySequence("Ctrl+D"), QKeySequence("Shift+F3")});
    acSpara = SkapaAction(this, "acSpara", 591, {QKeySequence("Ctrl+S"), QKeySequence(Qt::Key_F3)});
    acAvbryt = SkapaAction(this, "acAvbryt", 52, {QKeySequence("Ctrl+Z"), QKeySequence("Shift+F1")});
    acKopiera = SkapaAction(this, "acKopiera", 21, {QKeySequence("Ctrl+C"), QKeySequence(Qt::Key_F5)});
    acPast = SkapaAction(this, "acPast", 751, {QKeySequence("Ctrl+V"), QKeySequence("Shift+F5")});
    acAnkommen = SkapaAction(this, "acAnkommen", 598, {QKeySequence("Ctrl+A"), QKeySequence("Shift+F2")});
    acAterkomst = SkapaAction(this, "acAterkomst", 111, {QKeySequence("Ctrl+Alt+A")});
    acRekl = SkapaAction(this, "acRekl", 621, {QKeySequence("Ctrl+R"), QKeySequence(Qt::Key_F2)});
    acIH = SkapaAction(this, "acIH", 358, {QKeySequence("Ctrl+I")});
    acExpand = SkapaAction(this, "acExpand", 759, {QKeySequence("Ctrl+E")});
    acStang = SkapaAction(this, "acStang", 131, {QKeySequence("Ctrl+Q")});
    acHelp = SkapaAction(this, "acHelp", 141, {QKeySequence("Ctrl+H")});
    // Paste stays off until a copy has been made in this window.
    acPast->setEnabled(false);

    pnVerktyg = new QWidget(this);
    pnVerktyg->setObjectName("pnVerktyg");
    auto *verktyg = new QHBoxLayout(pnVerktyg);
    // Fifteen buttons share one row that fits the frame of a 1280-pixel screen.
    verktyg->setContentsMargins(2, 4, 2, 4);
    verktyg->setSpacing(1);
    bnNy = SkapaVerktygsknapp(pnVerktyg, "bnNy", acNy);
    bnTaBort = SkapaVerktygsknapp(pnVerktyg, "bnTaBort", acTaBort);
    bnSpara = SkapaVerktygsknapp(pnVerktyg, "bnSpara", acSpara);
    bnAvbryt = SkapaVerktygsknapp(pnVerktyg, "bnAvbryt", acAvbryt);
    bnKopiera = SkapaVerktygsknapp(pnVerktyg, "bnKopiera", acKopiera);
    bnPast = SkapaVerktygsknapp(pnVerktyg, "bnPast", acPast);
    bnAnkommen = SkapaVerktygsknapp(pnVerktyg, "bnAnkommen", acAnkommen);
    bnAterkomst = SkapaVerktygsknapp(pnVerktyg, "bnAterkomst", acAterkomst);
    bnRekl = SkapaVerktygsknapp(pnVerktyg, "bnRekl", acRekl);
    bnIH = SkapaVerktygsknapp(pnVerktyg, "bnIH", acIH);
    bnExpand = SkapaVerktygsknapp(pnVerktyg, "bnExpand", acExpand);
    // The print and template buttons have no action; their menus open on press.
    bnSkrivUt = SkapaVerktygsknapp(pnVerktyg, "bnSkrivUt", nullptr);
    bnMall = SkapaVerktygsknapp(pnVerktyg, "bnMall", nullptr);
    bnStang = SkapaVerktygsknapp(pnVerktyg, "bnStang", acStang);
    bnHelp = SkapaVerktygsknapp(pnVerktyg, "bnHelp", acHelp);
    for (QToolButton *b : {bnNy, bnTaBort, bnSpara, bnAvbryt, bnKopiera, bnPast, bnAnkommen, bnAterkomst, bnRekl,
                           bnIH, bnExpand, bnSkrivUt, bnMall, bnStang, bnHelp})
        verktyg->addWidget(b);
    verktyg->addStretch();

    puMenyUtVal = new QMenu(this);
    puMenyUtVal->setObjectName("puMenyUtVal");
    meSkarmKopia = SkapaMenypost(puMenyUtVal, "meSkarmKopia", 778);
    mePsLista = SkapaMenypost(puMenyUtVal, "mePsLista", 32);
    meAnkomst = SkapaMenypost(puMenyUtVal, "meAnkomst", 240);
    meBevakning = SkapaMenypost(puMenyUtVal, "meBevakning", 638);
    meDirektEx = SkapaMenypost(puMenyUtVal, "meDirektEx", txDirektexemplar);
    bnSkrivUt->setMenu(puMenyUtVal);
    bnSkrivUt->setPopupMode(QToolButton::InstantPopup);

    puMenyLv = new QMenu(this);
    puMenyLv->setObjectName("puMenyLv");
    // The entries are named Mall11 to Mall15, and their Tags 1 to 5 are the template numbers
    // Mall11Click reads.
    for (int nr = 1; nr <= 5; ++nr) SkapaMenypost(puMenyLv, QString("Mall1%1").arg(nr), nr);
    bnMall->setMenu(puMenyLv);
    bnMall->setPopupMode(QToolButton::InstantPopup);

    // The journal's fields, laid out by the screen template; shown, not edited.
    for (int k = 1; k <= 25; ++k) {
        Label[k] = new QLabel(this);
        Label[k]->setObjectName(QString("Label%1").arg(k));
        Edit[k] = new QLineEdit(this);
        Edit[k]->setObjectName(QString("Edit%1").arg(k));
        Edit[k]->setReadOnly(true);
        SattTag(Edit[k], k);
    }
    // These labels and the three count edits stay hidden; only PlaceraEfterMall places them, and
    // only if the template applies.
    for (int k : {27, 29, 30, 31, 32, 33}) {
        Label[k] = new QLabel(this);
        Label[k]->setObjectName(QString("Label%1").arg(k));
        Label[k]->hide();
    }
    for (int k = 31; k <= 33; ++k) {
        Edit[k] = new QLineEdit(this);
        Edit[k]->setObjectName(QString("Edit%1").arg(k));
        Edit[k]->setReadOnly(true);
        Edit[k]->hide();
    }
    sgLev = SkapaLankgrid(this, "sgLev", 2, 0, 1);
    SattTag(sgLev, 27);
    meAnm = new QPlainTextEdit(this);
    meAnm->setObjectName("meAnm");
    meAnm->setLineWrapMode(QPlainTextEdit::NoWrap);
    SattTag(meAnm, 29);
    sgAnsvar = SkapaLankgrid(this, "sgAnsvar", 2, 0, 1);
    SattTag(sgAnsvar, 30);

    pcFlikar = new QTabWidget(this);
    pcFlikar->setObjectName("pcFlikar");
    auto *tsAmne = new QWidget;
    tsAmne->setObjectName("tsAmne");
    auto *amne = new QHBoxLayout(tsAmne);
    sgAmne = SkapaLankgrid(tsAmne, "sgAmne", 2, 0, 1);
    // Row 0 is the header.
    sgAmne->setRowCount(2);
    sgAmne->setItem(0, 0, new QTableWidgetItem(HamtaText(txAmnen)));
    sgRetur = SkapaLankgrid(tsAmne, "sgRetur", 3, 0, 1);
    sgRetur->setRowCount(2);
    sgRetur->setItem(0, 0, new QTableWidgetItem(HamtaText(txListKolumn)));
    sgRetur->setItem(0, 1, new QTableWidgetItem(HamtaText(txReturRubrik)));
    sgRetur->setColumnWidth(0, 40);
    sgRetur->setColumnWidth(1, 160);
    amne->addWidget(sgAmne);
    amne->addWidget(sgRetur);
    pcFlikar->addTab(tsAmne, QString());

    // Each page takes its grid over from the window and holds only that grid. The tab text is left
    // empty here.
    const auto flik = [this](const char *namn, int tag, TGrid *grid) {
        auto *sida = new QWidget;
        sida->setObjectName(namn);
        SattTag(sida, tag);
        auto *v = new QVBoxLayout(sida);
        v->setContentsMargins(2, 2, 2, 2);
        grid->setParent(sida);
        v->addWidget(grid);
        pcFlikar->addTab(sida, QString());
    };
    sgPsLista = NyttGrid(this, "sgPsLista", {115, 122, 127, 265, 762}, {80, 200, 80, 80, 80});
    flik("tsPersoner", 32, sgPsLista);
    sgBevakning = NyttGrid(this, "sgBevakning", {639, 420, 303, 764, 429}, {40, 50, 80, 116, 300});
    flik("tsBevakning", 638, sgBevakning);
    sgDir = NyttGrid(this, "sgDir", {115, 122, 552}, {80, 250, 80});
    flik("tsDirekt", txDirektexemplar, sgDir);

    lbRad = new QLabel(this);
    lbRad->setObjectName("lbRad");
    // Seven columns, the last with no header and zero width.
    sgAnkom = NyttGrid(this, "sgAnkom", {639, 420, 303, 14, 763, 428, 0}, {40, 50, 80, 76, 60, 60, 0});

    pnLista = new QWidget(this);
    pnLista->setObjectName("pnLista");
    auto *lista = new QVBoxLayout(pnLista);
    lista->setContentsMargins(0, 0, 0, 0);
    auto *sok = new QHBoxLayout;
    edSok = new QLineEdit(pnLista);
    edSok->setObjectName("edSok");
    sok->addWidget(edSok, 1);
    // Each button's Tag is its Nav code, which tbuttonClick hands to GridNavigera.
    const auto navigator = [this, sok](const char *namn, int tag) {
        auto *b = SkapaVerktygsknapp(pnLista, namn, nullptr);
        SattTag(b, tag);
        sok->addWidget(b);
        return b;
    };
    tbFirst = navigator("tbFirst", NavForsta);
    tbPrev = navigator("tbPrev", NavForegaende);
    tbNext = navigator("tbNext", NavNasta);
    tbLast = navigator("tbLast", NavSista);
    tbFirst->setArrowType(Qt::UpArrow);
    tbPrev->setArrowType(Qt::LeftArrow);
    tbNext->setArrowType(Qt::RightArrow);
    tbLast->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {tbFirst, tbPrev, tbNext, tbLast}) b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbOrdning = SkapaVerktygsknapp(pnLista, "tbOrdning", nullptr);
    tbOrdning->setText("...");
    auto *ordning = new QMenu(tbOrdning);
    ordning->setObjectName("puOrdning");
    puOrdningNamn = SkapaMenypost(ordning, "puOrdningNamn", 122);
    puOrdningIdNr = SkapaMenypost(ordning, "puOrdningIdNr", txNummer);
    tbOrdning->setMenu(ordning);
    tbOrdning->setPopupMode(QToolButton::InstantPopup);
    sok->addWidget(tbOrdning);
    lista->addLayout(sok);
    sgLista = new TGrid(pnLista);
    sgLista->setObjectName("sgLista");
    lista->addWidget(sgLista, 1);

    connect(acNy, &QAction::triggered, this, &TfmRegAnKom::bnNyClick);
    connect(acTaBort, &QAction::triggered, this, &TfmRegAnKom::bnTaBortClick);
    connect(acSpara, &QAction::triggered, this, &TfmRegAnKom::bnSparaClick);
    connect(acAvbryt, &QAction::triggered, this, &TfmRegAnKom::bnAvbrytClick);
    connect(acKopiera, &QAction::triggered, this, &TfmRegAnKom::bnKopieraClick);
    connect(acPast, &QAction::triggered, this, &TfmRegAnKom::bnPastClick);
    connect(acAnkommen, &QAction::triggered, this, &TfmRegAnKom::bnAnkommenClick);
    connect(acAterkomst, &QAction::triggered, this, &TfmRegAnKom::bnAterkomstClick);
    connect(acRekl, &QAction::triggered, this, &TfmRegAnKom::bnReklClick);
    connect(acIH, &QAction::triggered, this, &TfmRegAnKom::bnIHClick);
    connect(acExpand, &QAction::triggered, this, &TfmRegAnKom::bnExpandClick);
    connect(acStang, &QAction::triggered, this, &TfmRegAnKom::bnStangClick);
    connect(acHelp, &QAction::triggered, this, &TfmRegAnKom::bnHelpClick);
    connect(meSkarmKopia, &QAction::triggered, this, &TfmRegAnKom::meSkarmKopiaClick);
    connect(mePsLista, &QAction::triggered, this, &TfmRegAnKom::mePsListaClick);
    connect(meAnkomst, &QAction::triggered, this, &TfmRegAnKom::meAnkomstClick);
    connect(meBevakning, &QAction::triggered, this, &TfmRegAnKom::meBevakningClick);
    connect(meDirektEx, &QAction::triggered, this, &TfmRegAnKom::meDirektExClick);
    connect(puMenyLv, &QMenu::triggered, this, &TfmRegAnKom::Mall11Click);
    connect(ordning, &QMenu::triggered, this, &TfmRegAnKom::puOrdningClick);
    for (QToolButton *b : {tbFirst, tbPrev, tbNext, tbLast})
        connect(b, &QToolButton::clicked, this, [this, b] { tbuttonClick(b); });
    connect(edSok, &QLineEdit::textChanged, this, &TfmRegAnKom::edSokChange);
    connect(edSok, &QLineEdit::returnPressed, this, &TfmRegAnKom::edSokEnter);
    // A single click picks a journal just as a double-click does.
    connect(sgLista, &QAbstractItemView::clicked, this, &TfmRegAnKom::sgListaDblClick);
    connect(sgLista, &QAbstractItemView::doubleClicked, this, &TfmRegAnKom::sgListaDblClick);
    connect(sgAnkom, &QAbstractItemView::doubleClicked, this, &TfmRegAnKom::bnAndraClick);
    connect(sgAnkom->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &aktuell) {
                if (!aktuell.isValid()) return;
                m_rad = aktuell.row();
                lbRad->setText(QString::number(m_rad + 1));
            });
    // Editing the remarks marks both remarks and arrivals unsaved, but not while LaesPost loads
    // them.
    connect(meAnm, &QPlainTextEdit::textChanged, this, [this] {
        if (m_laddar) return;
        m_anmAndrad = true;
        m_ankAndrad = true;
    });
}

void TfmRegAnKom::Placera()
{
    // The left part is the template width less 8. The tabs start 24 pixels under the template, the
    // row label 4 pixels under the tabs, and the grid 20 pixels lower, filling down to 24 pixels
    // from the bottom. With a template bottom of 300 and tabs 150 high, the tabs sit at 324, the
    // label at 478 and the grid at 498. The name column gets the rest: a left part of 600 gives
    // 600 - 24 - 344 = 232.
    const int vanster = m_mallBredd - 8;
    pnVerktyg->setGeometry(0, 0, width(), VerktygHojd);
    const int flikTopp = m_mallBotten + 24;
    pcFlikar->setGeometry(4, flikTopp, vanster, m_flikHojd);
    const int radTopp = flikTopp + m_flikHojd + 4;
    lbRad->setGeometry(4, radTopp, vanster, 18);
    sgAnkom->setGeometry(4, radTopp + 20, vanster, std::max(60, height() - radTopp - 24));
    pnLista->setGeometry(m_mallBredd, 40, std::max(120, width() - m_mallBredd - 4), std::max(120, height() - 44));
    // The name column takes what the tab leaves beside the four others.
    sgPsLista->sattKolumnbredd(1, std::max(80, vanster - 24 - 344));
}

void TfmRegAnKom::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Connecting and the first activation happen on the first showing only. After that, the MDI
    // frame's aboutToActivate calls FormActivate.
    if (m_aktiverad) return;
    if (auto *ram = qobject_cast<QMdiSubWindow *>(parentWidget()))
        connect(ram, &QMdiSubWindow::aboutToActivate, this, &TfmRegAnKom::FormActivate);
    FormActivate();
}

void TfmRegAnKom::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Placera();
}

void TfmRegAnKom::closeEvent(QCloseEvent *e)
{
    // The column widths are saved even when the close is then refused.
    SparaKolumnbredder(sgLista, tbTsReg);
    // False comes back only when the user chose to save and saving failed; the window then stays
    // open.
    if (!TestAndrad()) {
        e->ignore();
        return;
    }
    TaBortFonster(windowTitle());
    e->accept();
}

bool TfmRegAnKom::Kortkommando(QEvent *e)
{
    // Both ShortcutOverride and KeyPress are taken. Accepting the override keeps the frame's
    // shortcut from firing, and the action runs on the KeyPress only, so it runs once.
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    auto *tangent = static_cast<QKeyEvent *>(e);
    const QKeySequence sekvens(tangent->keyCombination());
    // A disabled action, such as paste before any copy, lets the key pass on.
    for (QAction *a : actions()) {
        if (!a->isEnabled() || !a->shortcuts().contains(sekvens)) continue;
        // Taken before the frame's own keys (Ctrl+N, Ctrl+Alt+A ...) and the
        // focused control's, so the key does what this window says.
        tangent->accept();
        if (e->type() == QEvent::KeyPress) a->trigger();
        return true;
    }
    return false;
}

bool TfmRegAnKom::eventFilter(QObject *objekt, QEvent *e)
{
    if (Kortkommando(e)) return true;
    // In the search box a navigation key moves the list through the matching button. When the text
    // is exactly "*", the key goes to the box instead.
    if (objekt == edSok && e->type() == QEvent::KeyPress) {
        auto *tangent = static_cast<QKeyEvent *>(e);
        const QString knapp = NavigeringsKnapp(tangent->key(), tangent->modifiers());
        if (!knapp.isEmpty() && edSok->text() != u"*") {
            tbuttonClick(findChild<QToolButton *>(knapp));
            return true;
        }
    }
    return QWidget::eventFilter(objekt, e);
}

void TfmRegAnKom::FormActivate()
{
    try {
        // Later activations only look the current journal up again; the result is not shown.
        if (m_aktiverad) {
            TPost post;
            if (!m_tsId.isEmpty()) SokPost(tbTsReg, ixPrimar, m_tsId, post);
            return;
        }
        // The flag is set before the tables open, so even after a TabellFel later activations take
        // the short path.
        m_aktiverad = true;
        for (int t : {tbTsReg, tbAmReg, tbLvReg, tbPsReg, tbTsAmne, tbTsLev, tbRetur, tbTsAnm, tbAnKom, tbPrelRekl,
                      tbRekl, tbReklData, tbPsTsDir, tbPsTsCirk, tbDagAnkom, tbAnsvar})
            OppnaTabell(t);
        VisaRegisterlista(sgLista, tbTsReg, m_listordning);
        LaesPost();
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    edSok->setFocus();
}

void TfmRegAnKom::LaesPost()
{
    m_laddar = true;
    TPost post;
    // The current id is tried first, then the first journal in list order. ForstaPost returns
    // false when it reads a record, and harRad confirms the table has a row. Without either, the
    // record is empty and the id is cleared.
    bool hittad = !m_tsId.isEmpty() && SokPost(tbTsReg, ixPrimar, m_tsId, post);
    if (!hittad) hittad = !ForstaPost(tbTsReg, m_listordning, post) && fmDBAnrop->tabell(tbTsReg).harRad();
    m_tidskrift = hittad ? post : TPost();
    m_tsId = hittad ? post[fTsReg::TsId] : QString();
    m_cirkEx = CirkulerandeEx(m_tidskrift);
    VisaJournal();

    int topp = 0;
    m_lista.clear();
    m_laddade.tom();
    m_rad = 0;
    // With no journal the list stays empty. MarkeraRad then finds row 0 out of range and clears
    // the marking.
    if (!m_tsId.isEmpty()) m_rad = LaddaAnkomstlista(m_tsId, m_tidskrift, m_lista, &topp, &m_laddade) + 1;
    VisaAnkomster();
    MarkeraRad(m_rad);
    sgAnkom->sattToppRad(topp + 1);
    VisaPersoner();
    VisaDirektEx();
    for (QAbstractItemView *g : std::initializer_list<QAbstractItemView *>{sgPsLista, sgBevakning, sgDir, sgLev,
                                                                          sgAnsvar, sgAmne, sgRetur})
        g->clearSelection();
    // The flags are cleared only after everything is shown, and m_laddar is lowered last. This
    // keeps loading the remarks from counting as an edit.
    m_ankAndrad = false;
    m_anmAndrad = false;
    m_tsAndrad = false;
    m_numrering = TAnkomstPost();
    m_laddar = false;
}

void TfmRegAnKom::VisaJournal()
{
    for (int k = 1; k <= 25; ++k) Edit[k]->setText(m_tidskrift[k]);
    VisaLeverantorer(m_tsId, sgLev);
    VisaAnmarkning(m_tsId, meAnm);
    VisaAmnen(m_tsId, sgAmne);
    // The return rows are capped at MaxRetur: 250 circulating copies show 100 rows.
    VisaReturlista(m_tsId, sgRetur, std::min(m_cirkEx, MaxRetur));
    VisaAnsvariga(m_tsId, sgAnsvar);
    // All three counts show 0 when there is no journal.
    Edit[31]->setText(QString::number(m_tsId.isEmpty() ? 0 : RaknaCirkPersoner(m_tsId)));
    Edit[32]->setText(QString::number(m_tsId.isEmpty() ? 0 : SummaPoster(m_tsId, "TS", "DB")));
    Edit[33]->setText(QString::number(m_tsId.isEmpty() ? 0 : SummaPoster(m_tsId, "TS", "DI")));
}

void TfmRegAnKom::VisaAnkomster()
{
    // Refilling the grid moves its current cell; the row worked on stays.
    const int rad = m_rad;
    QList<QStringList> rader;
    QList<QStringList> bevakning;
    rader.reserve(m_lista.size());
    for (qsizetype i = 0; i < m_lista.size(); ++i) {
        const TAnkomstPost &post = m_lista.at(i);
        // A row whose item is as shown keeps its cells: a save reads the
        // whole journal again, and nearly all of it comes back unchanged.
        const bool somVisad = i < m_visade.size() && m_visade.at(i) == post;
        // Grid row i + 1 holds item i, because row 0 is the header.
        rader << (somVisad ? sgAnkom->radCeller(int(i) + 1) : BildaAnkomstceller(post));
        // Only arrivals that give watch cells get a row in sgBevakning.
        if (QStringList celler = BildaBevakningsceller(post); !celler.isEmpty()) bevakning << std::move(celler);
    }
    FyllGridrader(sgAnkom, rader);
    m_visade = m_lista;
    FyllGridrader(sgBevakning, bevakning);
    m_rad = rad;
}

void TfmRegAnKom::VisaAnkomstrad(int index)
{
    if (index < 0 || index >= m_lista.size()) return;
    // Redraws one row and records it in m_visade, so the next full refill can reuse its cells.
    sgAnkom->sattRadCeller(index + 1, BildaAnkomstceller(m_lista.at(index)));
    if (index < m_visade.size()) m_visade[index] = m_lista.at(index);
}

void TfmRegAnKom::MarkeraRad(int index)
{
    if (index < 0 || index >= m_lista.size()) {
        sgAnkom->clearSelection();
        lbRad->clear();
        return;
    }
    // Marks the whole row across every column. An index out of range clears the marking and the
    // label instead.
    sgAnkom->markera(GridRadRect(index + 1, index + 1, 0, sgAnkom->kolumner()));
    m_rad = index;
    lbRad->setText(QString::number(index + 1));
}

int TfmRegAnKom::ValdAnkomst() const
{
    // Gives -1 with no selection, or when the current grid row is the header or lies past the
    // list. Grid row 3 gives index 2.
    if (!sgAnkom->selectionModel()->hasSelection()) return -1;
    const int index = sgAnkom->rad() - 1;
    return index >= 0 && index < m_lista.size() ? index : -1;
}

void TfmRegAnKom::VisaPersoner()
{
    QList<QStringList> rader;
    QStringList ordning;
    if (!m_tsId.isEmpty()) ByggCirkulationslista(m_tsId, m_tidskrift, ordning);
    // The return row after a list names that list, whatever number the next one has.
    const auto returrad = [this, &rader](int lista) {
        const QTableWidgetItem *mottagare = lista < sgRetur->rowCount() ? sgRetur->item(lista, 1) : nullptr;
        rader << QStringList{HamtaText(txReturrad) + " #" + QString::number(lista),
                             mottagare ? mottagare->text() : QString()};
    };
    int foregaende = 0;
    // Puts a heading before each new list number and closes the previous list with its return row.
    // Lists 1, 1, 2 give: heading 1, two persons, return #1, heading 2, one person, return #2.
    for (const QString &rad : std::as_const(ordning)) {
        const TCirkPost post = PackaUppCirkPost(rad);
        const int lista = post.lista;
        if (lista != foregaende) {
            if (foregaende > 0) returrad(foregaende);
            rader << QStringList{QString(), FyllUtMedStreck(HamtaText(txListrubrik) + ' ' + QString::number(lista))};
            foregaende = lista;
        }
        TPost person;
        // A circulation entry whose person is not in the register gives no row.
        if (SokPost(tbPsReg, ixPrimar, post.psId, person))
            rader << QStringList{person[fPsReg::PsId], person[fPsReg::Namn], SlotVarde(person, KopplingPs, 3),
                                 SlotVarde(person, KopplingPs, 1), post.markering};
    }
    if (foregaende > 0) returrad(foregaende);

    rader << VisaMottagaravsnitt(m_tsId, ordning.size(), 8, 4);
    FyllGridrader(sgPsLista, rader);
}

void TfmRegAnKom::VisaDirektEx()
{
    QList<QStringList> rader;
    TPost rad;
    // Walks the direct-copy rows in secondary order, from the first one for this journal until the
    // journal id changes or the table ends. Only types DB and DI with a known person are listed.
    bool hittad = !m_tsId.isEmpty() && SokPost(tbPsTsDir, ixSekundar, m_tsId, rad);
    while (hittad && rad[fPsTsDir::TsId] == m_tsId) {
        const QString typ = rad[fPsTsDir::Typ].trimmed();
        TPost person;
        if ((typ == u"DB" || typ == u"DI") && SokPost(tbPsReg, ixPrimar, rad[fPsTsDir::PsId], person))
            rader << QStringList{rad[fPsTsDir::PsId], person[fPsReg::Namn],
                                 typ + '/' + TrimHoger(rad[fPsTsDir::Antal])};
        hittad = !NastaPost(tbPsTsDir, ixSekundar, rad);
    }
    FyllGridrader(sgDir, rader);
}

void TfmRegAnKom::bnNyClick()
{
    const int vald = ValdAnkomst();
    // New and change both need a selected arrival.
    if (vald < 0) return;
    AnkomstPost = NyAnkomstrad(m_lista, vald);
    RegistreraAnKomst(alNy, vald);
}

void TfmRegAnKom::bnAndraClick()
{
    const int vald = ValdAnkomst();
    if (vald < 0) return;
    AnkomstPost = m_lista.at(vald);
    RegistreraAnKomst(alAndra, vald);
}

void TfmRegAnKom::RegistreraAnKomst(int lage, int vald)
{
    // The dialog is reused across calls. `fore` keeps the arrival as it was before the dialog, for
    // the comparison below. The Tag carries the mode in and is read back afterwards.
    TfmAndraAnKom &dialog = Langlivat(fmAndraAnKom, window());
    const TAnkomstPost fore = AnkomstPost;
    dialog.TsId = m_tsId;
    SattTag(&dialog, lage);
    KorDialog(dialog);
    // The journal is read again before the change is applied, since the dialog can write to it.
    LasOmTidskrift();

    const TAnkomstandring andring =
        TillampaAnkomstandring(m_lista, m_laddade, HamtaTag(&dialog), vald, fore, AnkomstPost, m_numrering);
    // A change that was not applied sets no flag and redraws nothing.
    if (!andring.Tillampad) return;
    m_rad = andring.Rad;
    m_ankAndrad = true;
    // A numbering change is kept in m_numrering for LagraNumrering when saving.
    if (andring.Numrering) m_tsAndrad = true;
    // A claim made in the dialog is on record at once, as one made from the button.
    if (andring.Reklamerad) {
        try {
            LagraReklamation(m_tsId, m_lista, m_laddade, andring.Rad);
        } catch (const TabellFel &fel) {
            VisaTabellFel(fel);
        }
    }
    // A stop moves the marked row to andring.Stopp and shows a warning.
    if (andring.Stopp > 0) {
        m_rad = andring.Stopp;
        Meddelande(HamtaText(75), mtVarning, MB_OK);
    }
    VisaAnkomster();
    MarkeraRad(m_rad);
}

void TfmRegAnKom::bnTaBortClick()
{
    const int vald = ValdAnkomst();
    if (vald < 0) return;
    // After confirming, the marked row is clamped to the new last row. Deleting row 4 of 5 leaves
    // 4 rows and marks row 3; an emptied list gives -1, which clears the marking.
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    TaBortAnkomst(m_lista, m_laddade, vald);
    m_rad = std::min(vald, int(m_lista.size()) - 1);
    VisaAnkomster();
    MarkeraRad(m_rad);
    m_ankAndrad = true;
}

bool TfmRegAnKom::Lagra()
{
    // With no journal there is nothing to save, which counts as success.
    if (m_tsId.isEmpty()) return true;
    try {
        // The arrivals are written first; numbering and remarks follow only after they succeed.
        if (!LagraAnkomster(m_tsId, m_lista, m_laddade, m_cirkEx)) {
            // Nothing was written: the list shows the other workstation's rows before the user is told.
            bnAvbrytClick();
            Meddelande(AndratPaAnnanStation, mtVarning, MB_OK);
            return false;
        }
        // Each part is written only when flagged, and its flag is cleared right after. A TabellFel
        // in a later part then does not write that one again.
        if (m_tsAndrad) {
            LagraNumrering(m_tsId, m_numrering);
            m_tsAndrad = false;
            m_numrering = TAnkomstPost();
        }
        if (m_anmAndrad) {
            // The remarks are stored one line per entry, split on newlines.
            LagraAnmarkningar(m_tsId, meAnm->toPlainText().split(u'\n'));
            m_anmAndrad = false;
        }
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        // What was written is marked saved in the list; the rest waits.
        VisaAnkomster();
        MarkeraRad(m_rad);
        return false;
    }
    // The reload after a save clears every change flag.
    bnAvbrytClick();
    return true;
}

void TfmRegAnKom::bnSparaClick()
{
    Lagra();
}

void TfmRegAnKom::bnAvbrytClick()
{
    // A TabellFel partway through LaesPost leaves m_laddar raised, so it is lowered here.
    try {
        LaesPost();
    } catch (const TabellFel &fel) {
        m_laddar = false;
        VisaTabellFel(fel);
    }
}

bool TfmRegAnKom::TestAndrad()
{
    // Every edit that sets another change flag also sets m_ankAndrad, so it alone decides. Yes
    // returns the save's result. No drops all flags and lets the caller go on, usually to reload.
    if (!m_ankAndrad) return true;
    if (Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNO) == ID_YES) return Lagra();
    m_ankAndrad = false;
    m_anmAndrad = false;
    m_tsAndrad = false;
    m_numrering = TAnkomstPost();
    return true;
}

void TfmRegAnKom::bnKopieraClick()
{
    // Copies the selection, or the whole text, of a focused line edit or of the remarks. Any other
    // focus copies nothing and leaves paste as it was.
    QWidget *fokus = focusWidget();
    QString text;
    if (auto *edit = qobject_cast<QLineEdit *>(fokus))
        text = edit->hasSelectedText() ? edit->selectedText() : edit->text();
    else if (fokus == meAnm)
        text = meAnm->textCursor().hasSelection() ? meAnm->textCursor().selectedText() : meAnm->toPlainText();
    else
        return;
    QGuiApplication::clipboard()->setText(text);
    acPast->setEnabled(true);
}

void TfmRegAnKom::bnPastClick()
{
    QWidget *fokus = focusWidget();
    // Pastes only into an editable line edit or the remarks; the journal fields are read-only.
    if (auto *edit = qobject_cast<QLineEdit *>(fokus); edit && !edit->isReadOnly())
        edit->paste();
    else if (fokus == meAnm)
        meAnm->paste();
}

void TfmRegAnKom::bnAnkommenClick()
{
    const int vald = ValdAnkomst();
    if (vald < 0) return;
    // False means the arrival was already registered.
    if (!MarkeraAnkommen(m_lista, vald)) {
        Meddelande(HamtaText(txRedanRegistrerad), mtFel, MB_OK);
        return;
    }
    VisaAnkomstrad(vald);
    MarkeraRad(vald);
    m_ankAndrad = true;
}

void TfmRegAnKom::bnAterkomstClick()
{
    const int vald = ValdAnkomst();
    if (vald < 0) return;
    if (!RegistreraAterkomst(m_lista, vald)) {
        Meddelande(HamtaText(txRedanRegistrerad), mtFel, MB_OK);
        return;
    }
    VisaAnkomstrad(vald);
    MarkeraRad(vald);
    m_ankAndrad = true;
}

void TfmRegAnKom::bnReklClick()
{
    const int vald = ValdAnkomst();
    if (vald < 0) return;
    try {
        // An empty result means no claim was made. A claimed arrival replaces the row and is
        // stored at once. The journal is read again either way.
        if (auto reklamerad = RegistreraReklamation(m_tsId, m_lista.at(vald))) {
            ErsattAnkomst(m_lista, *reklamerad, vald);
            m_ankAndrad = true;
            LagraReklamation(m_tsId, m_lista, m_laddade, vald);
        }
        LasOmTidskrift();
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    VisaAnkomster();
    MarkeraRad(vald);
}

// The journal is read again so what follows works on it as stored.
void TfmRegAnKom::LasOmTidskrift()
{
    // When the journal is not found, the kept record stays.
    TPost post;
    if (SokPost(tbTsReg, ixPrimar, m_tsId, post)) m_tidskrift = post;
}

void TfmRegAnKom::LaddaOm(int vald, int topp)
{
    LasOmTidskrift();
    // The list is loaded again without a top row, and the arrival flag is cleared. The marked row
    // is clamped to the new length.
    LaddaAnkomstlista(m_tsId, m_tidskrift, m_lista, nullptr, &m_laddade);
    m_ankAndrad = false;
    VisaAnkomster();
    MarkeraRad(std::min(vald, int(m_lista.size()) - 1));
    sgAnkom->sattToppRad(topp);
}

void TfmRegAnKom::bnIHClick()
{
    const int vald = ValdAnkomst();
    if (vald < 0) return;
    // The top row is kept so the scroll position can be restored after the reload.
    const int topp = sgAnkom->toppRad();
    // The window reads its list again when the contents close: what is not
    // saved must be saved, or knowingly dropped, first.
    if (!TestAndrad()) return;
    try {
        LaesPost();
        MarkeraRad(std::min(vald, int(m_lista.size()) - 1));
        sgAnkom->sattToppRad(topp);
        // With no handler set, the window still reloads and then only shows the message.
        if (!Innehall()) {
            VisaEjTillganglig(EjInnehall);
            return;
        }
        AnkomstPost = m_lista.at(vald);
        // The handler receives the journal id and the packed arrival through OverforPost.
        OverforPost.Id = m_tsId;
        OverforPost.Text = PackaInnehallsval(AnkomstPost);
        Innehall()();
        // The day-arrival table is closed and opened again after the handler runs, before the list
        // is loaded again.
        StangTabell(tbDagAnkom);
        OppnaTabell(tbDagAnkom);
        LaddaOm(vald, topp);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
}

void TfmRegAnKom::bnExpandClick()
{
    // Toggles the tab height by 100: 120 goes to 220 and back to 120.
    m_flikHojd = m_flikHojd >= 190 ? m_flikHojd - 100 : m_flikHojd + 100;
    Placera();
}

void TfmRegAnKom::bnStangClick()
{
    // Closes the MDI frame around the window when there is one, otherwise the window itself.
    if (auto *ram = qobject_cast<QMdiSubWindow *>(parentWidget()))
        ram->close();
    else
        close();
}

void TfmRegAnKom::bnHelpClick()
{
    VisaHjalp();
}

void TfmRegAnKom::meSkarmKopiaClick()
{
    SkrivUtFormbild(this);
}

void TfmRegAnKom::VisaGrid(TGrid *grid, QAction *menyval)
{
    TfmPrtScr &fm = Langlivat(fmPrtScr, window());
    // The labels of fields 1 and 2 get a colon and are padded to the longer one plus 2. Labels of
    // 6 and 7 characters give a width of 9.
    const QString a = Label[1]->text().trimmed() + ':';
    const QString b = Label[2]->text().trimmed() + ':';
    const int bredd = int(std::max(a.size(), b.size())) + 2;
    fm.liLista->clear();
    // The heading is the menu entry's text in upper case, a blank line, fields 1 and 2, a line of
    // 72 underscores and a blank line. The grid is handed over only while the dialog runs.
    fm.liLista->addItems({HamtaText(HamtaTag(menyval)).toUpper(), QString(),
                          VansterJustera(a, bredd, u' ') + Edit[1]->text(),
                          VansterJustera(b, bredd, u' ') + Edit[2]->text(), QString(72, u'_'), QString()});
    fm.Grid = grid;
    KorDialog(fm);
    fm.Grid = nullptr;
}

void TfmRegAnKom::mePsListaClick()
{
    VisaGrid(sgPsLista, mePsLista);
}

void TfmRegAnKom::meAnkomstClick()
{
    VisaGrid(sgAnkom, meAnkomst);
}

void TfmRegAnKom::meBevakningClick()
{
    VisaGrid(sgBevakning, meBevakning);
}

void TfmRegAnKom::meDirektExClick()
{
    VisaGrid(sgDir, meDirektEx);
}

void TfmRegAnKom::Mall11Click(QAction *sender)
{
    const int mall = HamtaTag(sender);
    // Only templates 1 to 5 are taken, and the choice is written to the settings at once. This
    // window's layout does not change here.
    if (mall < 1 || mall > 5) return;
    ComLok.Skarmmall[tbTsReg] = mall;
    LasSkrivComLok(lsSkriv);
}

void TfmRegAnKom::puOrdningClick(QAction *sender)
{
    // Number order uses the primary index; the other entry uses the secondary.
    m_listordning = sender == puOrdningIdNr ? ixPrimar : ixSekundar;
    tbOrdning->setToolTip(HamtaText(HamtaTag(sender)));
    {
        // Blocking the signals keeps clearing the box from starting a search.
        const QSignalBlocker blockera(edSok);
        edSok->clear();
    }
    VisaRegisterlista(sgLista, tbTsReg, m_listordning);
}

void TfmRegAnKom::VisaNyJournal(const QString &nyckel)
{
    // An empty key, meaning no hit, keeps the current journal.
    if (nyckel.isEmpty()) return;
    m_tsId = nyckel;
    // The reload goes through bnAvbrytClick so that a TabellFel is caught there.
    bnAvbrytClick();
}

void TfmRegAnKom::edSokChange()
{
    // A "*" text is a contains search, run on Enter.
    if (edSok->text().startsWith(u'*')) return;
    // Each switch of journal first asks about unsaved changes. It stops only when the user chose
    // to save and the save failed.
    if (!TestAndrad()) return;
    VisaNyJournal(SokBorjan(edSok->text(), m_listordning, sgLista, tbTsReg));
}

void TfmRegAnKom::edSokEnter()
{
    if (!TestAndrad()) return;
    VisaNyJournal(SokInnehaller(edSok->text(), m_listordning, sgLista, tbTsReg));
}

void TfmRegAnKom::sgListaDblClick()
{
    if (!TestAndrad()) return;
    VisaNyJournal(ValdRadText(sgLista));
}

void TfmRegAnKom::tbuttonClick(QToolButton *sender)
{
    // A null sender, e.g. when findChild found no button for the key, is ignored.
    if (!sender || !TestAndrad()) return;
    VisaNyJournal(GridNavigera(sgLista, HamtaTag(sender)));
}
