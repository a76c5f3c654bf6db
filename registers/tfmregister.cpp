/*
 * Implements the shared register window: a tool bar of actions, one line edit per field of
 * register m_reg, optional tabs, and a search list below. A record is identified by its key
 * string, the key fields joined by NyckelSep and held in AktuellNyckel; LaesPost fills the edits
 * from that key, and Lagra saves through LagraRegisterpost. Lagra passes the loaded values
 * (m_laddad), the values as shown (m_visad) and the edited ones, so another workstation's change
 * can be detected. The form's Tag holds the edit state (saved record, new record or search form),
 * and most actions branch on it. The flags m_fyller, m_aterstaller and m_hoppaEnter keep
 * programmatic fills and focus moves from counting as user edits or field exits.
 */
#include "registers/tfmregister.h"

#include "core/data/kopplade.h"
#include "core/data/tabellkatalog.h"
#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/forms/tfmprtscr.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

// Search values shared by every register window, indexed by field number 1..25; bnSokClick writes
// them and bnSokFormClick shows them again.
std::array<QString, 26> Sokvarden;
// List order per register, indexed by m_reg, which the constructor clamps to 1..5. It is shared by
// every window of the same register, and each starts in secondary order.
std::array<int, 6> Listordning{ixSekundar, ixSekundar, ixSekundar, ixSekundar, ixSekundar, ixSekundar};

namespace {

// Height of the tool bar row; Layout also uses it as the lowest top for the tabs.
constexpr int VerktygHojd = 36;    // the tool bar above the fields' template area
constexpr int MinstaFlikbredd = 520;
constexpr int StandardHojd = 640;  // without a main window to fill
// Together with one list row, this is the least height the list panel gets in SattMinstaStorlek.
constexpr int MinstaListhojd = 72;  // the search box, the headings and a row or two

// Slot rules of the journal map: FelaktigtVarde type, least and greatest value.
struct Slotregel {
    // slot is a KopplingTs index, and typ is passed to FelaktigtVarde as the value type.
    int slot, typ;
    double min, max;
};
// Slots 5, 8, 11 and 12 have no rule here, so a field mapped to them passes KontrollFaltTs.
constexpr Slotregel SlotreglerTs[] = {
    {1, 0, 1, 99},  {2, 0, 1, 512}, {3, 0, 0, 512}, {4, 0, 0, 512},  {6, 4, 0, 999999},
    {7, 0, 1, 12},  {9, 2, 1, 5},   {10, 2, 1, 99}, {13, 2, 0, 512}, {14, 2, 0, 512},
};

const QString Borttagen = QStringLiteral("Posten har tagits bort av en annan arbetsstation.");
const QString AndradAvAnnan =
    QStringLiteral("Annan arbetsstation har ändrat posten. Inget sparades: den läses in igen.");

// A tool button of the tool bar, placed last on it.
QToolButton *LaggTillKnapp(QToolBar *rad, const char *namn, QAction *action)
{
    // The caller passes a null action for buttons that only open a menu.
    QToolButton *b = SkapaVerktygsknapp(rad, namn, action);
    rad->addWidget(b);
    return b;
}

// A text button that opens `meny`, placed last on the tool bar.
QToolButton *LaggTillPopupknapp(QToolBar *rad, const char *namn, int tag, QMenu *meny)
{
    QToolButton *b = LaggTillKnapp(rad, namn, nullptr);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setMenu(meny);
    // The caption comes from the text tag, because a popup button has no action to take its text
    // from.
    b->setText(HamtaText(tag));
    SattTag(b, tag);
    return b;
}

bool ArEnterTangent(int tangent)
{
    // Both the main Return key and the keypad Enter count.
    return tangent == Qt::Key_Return || tangent == Qt::Key_Enter;
}

bool ArTextfalt(const QWidget *w)
{
    // FocusOut uses this to tell moving to another text field, which checks the field just left,
    // from clicking a button or the list.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w);
}

}  // namespace

QWidget *NyFlik(QTabWidget *flikar, const char *namn, int tag)
{
    // The tab text is left empty here; SattFlikrubriker fills it later from the tag.
    auto *sida = new QWidget;
    sida->setObjectName(namn);
    // A tag of 0 or less leaves the page without a tag.
    if (tag > 0) SattTag(sida, tag);
    flikar->addTab(sida, QString());
    return sida;
}

QWidget *NyFlikMed(QTabWidget *flikar, const char *namn, int tag, QWidget *innehall)
{
    QWidget *sida = NyFlik(flikar, namn, tag);
    auto *v = new QVBoxLayout(sida);
    v->setContentsMargins(2, 2, 2, 2);
    // Reparenting moves the content into the page, so the page owns it from then on.
    innehall->setParent(sida);
    v->addWidget(innehall);
    return sida;
}

QLabel *DoldEtikett(QWidget *form, const char *namn)
{
    auto *l = new QLabel(form);
    l->setObjectName(namn);
    l->hide();
    return l;
}

// A hidden, read-only field that never takes focus; only its tag and text are used.
QLineEdit *Rakningsfalt(QWidget *form, const char *namn, int tag)
{
    auto *e = new QLineEdit(form);
    e->setObjectName(namn);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    SattTag(e, tag);
    e->hide();
    return e;
}

QString KanonisktTsId(const QString &text)
{
    // Canonical form of a journal id: trailing blanks are trimmed and the number is rewritten
    // without leading zeros, so "007 " becomes "7". Text that FelaktigtVarde rejects as an integer
    // is only trimmed.
    const QString t = TrimHoger(text);
    return FelaktigtVarde(vtHeltal, t, INT_MIN, INT_MAX) ? t : QString::number(t.toInt());
}

TfmRegister::TfmRegister(int reg, int rubrik, QWidget *parent)
    : QWidget(parent), m_reg(std::clamp(reg, 1, 5)), m_rubrik(rubrik)
{
    // m_nyckelFalt counts the leading fields that make up the key, and it is never below 1.
    // Without a table definition it keeps its default value.
    if (const TabellDef *def = HamtaTabellDef(m_reg)) m_nyckelFalt = std::max(1, def->nyckelFalt);

    // SkapaAction's third argument is a text tag; actions given 0 set their text directly below.
    acNy = SkapaAction(this, "acNy", 614, {QKeySequence("Ctrl+N"), QKeySequence(Qt::Key_F6)});
    acNastaId = SkapaAction(this, "acNastaId", 0, {QKeySequence("Ctrl+I")});
    acNastaId->setText("Nästa id");
    acSpara = SkapaAction(this, "acSpara", 591, {QKeySequence("Ctrl+S"), QKeySequence(Qt::Key_F3)});
    acAvbryt = SkapaAction(this, "acAvbryt", 52, {QKeySequence("Ctrl+Z"), QKeySequence("Shift+F1")});
    acTaBort = SkapaAction(this, "acTaBort", 616, {QKeySequence("Ctrl+D"), QKeySequence("Shift+F3")});
    acSokForm = SkapaAction(this, "acSokForm", 0, {QKeySequence("Ctrl+B"), QKeySequence("Shift+F2")});
    acSokForm->setText("Sökformulär");
    acSok = SkapaAction(this, "acSok", 135, {QKeySequence("Ctrl+F"), QKeySequence(Qt::Key_F2)});
    acKopiera = SkapaAction(this, "acKopiera", 21, {QKeySequence("Ctrl+C"), QKeySequence(Qt::Key_F5)});
    acPast = SkapaAction(this, "acPast", 751, {QKeySequence("Ctrl+V"), QKeySequence("Shift+F5")});
    acExpand = SkapaAction(this, "acExpand", 759, {QKeySequence("Ctrl+E")});
    acStang = SkapaAction(this, "acStang", 131, {QKeySequence("Ctrl+Q")});
    acHelp = SkapaAction(this, "acHelp", 141, {QKeySequence("Ctrl+H")});

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    bnNy = LaggTillKnapp(ToolBar1, "bnNy", acNy);
    bnNastaId = LaggTillKnapp(ToolBar1, "bnNastaId", acNastaId);
    bnSpara = LaggTillKnapp(ToolBar1, "bnSpara", acSpara);
    bnAvbryt = LaggTillKnapp(ToolBar1, "bnAvbryt", acAvbryt);
    bnTaBort = LaggTillKnapp(ToolBar1, "bnTaBort", acTaBort);
    bnSokForm = LaggTillKnapp(ToolBar1, "bnSokForm", acSokForm);
    bnSok = LaggTillKnapp(ToolBar1, "bnSok", acSok);
    bnKopiera = LaggTillKnapp(ToolBar1, "bnKopiera", acKopiera);
    bnPast = LaggTillKnapp(ToolBar1, "bnPast", acPast);
    bnExpand = LaggTillKnapp(ToolBar1, "bnExpand", acExpand);
    puSkrivUt = new QMenu(this);
    puSkrivUt->setObjectName("puSkrivUt");
    meSkarmKopia = SkapaMenypost(puSkrivUt, "meSkarmKopia", 778);
    meSokLista = SkapaMenypost(puSkrivUt, "meSokLista", 782);
    bnSkrivUt = LaggTillPopupknapp(ToolBar1, "bnSkrivUt", 114, puSkrivUt);
    puMall = new QMenu(this);
    puMall->setObjectName("puMall");
    // Template entries carry tags 1..5, which Mall11Click reads back to choose the screen
    // template.
    for (int nr = 1; nr <= 5; ++nr) {
        QAction *mall = SkapaMenypost(puMall, QString("Mall%1").arg(nr), nr);
        connect(mall, &QAction::triggered, this, [this, mall] { Mall11Click(mall); });
    }
    bnMall = LaggTillPopupknapp(ToolBar1, "bnMall", txMall, puMall);
    bnStang = LaggTillKnapp(ToolBar1, "bnStang", acStang);
    bnHelp = LaggTillKnapp(ToolBar1, "bnHelp", acHelp);

    // Field widgets are indexed 1..FaltAntal, so field k is Edit<k> and Label<k>, and each edit's
    // tag equals its field number, which Faltnummer checks.
    for (int k = 1; k <= FaltAntal(m_reg); ++k) {
        auto *etikett = new QLabel(this);
        etikett->setObjectName(QString("Label%1").arg(k));
        Label[k] = etikett;
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString("Edit%1").arg(k));
        SattTag(edit, k);
        // What the table can hold of the field, and never more than the check reads.
        const int storlek = FaltStorlek(m_reg, k - 1);
        // A size of 0 or less means none is known, and the cap of 120 applies.
        edit->setMaxLength(storlek > 0 ? std::min(storlek, 120) : 120);
        // The filter routes keys, focus and hover of every field edit to eventFilter.
        edit->installEventFilter(this);
        // Every text change marks the record as changed, unless m_fyller shows the text is being
        // filled by code.
        connect(edit, &QLineEdit::textChanged, this, &TfmRegister::Edit9Change);
        FaltKomponenter[k] = edit;
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");

    pnLista = new QWidget(this);
    pnLista->setObjectName("pnLista");
    edSok = new QLineEdit(pnLista);
    edSok->setObjectName("edSok");
    edSok->installEventFilter(this);
    puOrdning = new QMenu(this);
    puOrdning->setObjectName("puOrdning");
    puOrdningNamn = SkapaMenypost(puOrdning, "puOrdningNamn", 122);
    puOrdningIdNr = SkapaMenypost(puOrdning, "puOrdningIdNr", 115);
    tbOrdning = new QToolButton(pnLista);
    tbOrdning->setObjectName("tbOrdning");
    tbOrdning->setPopupMode(QToolButton::InstantPopup);
    tbOrdning->setMenu(puOrdning);
    tbOrdning->setFocusPolicy(Qt::NoFocus);
    tbOrdning->setIcon(StandardIkon(*this, QStyle::SP_FileDialogListView));
    SattTag(tbOrdning, 631);
    const QStyle::StandardPixmap pilar[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                            QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    QToolButton **navigering[] = {&tbFirst, &tbPrev, &tbNext, &tbLast};
    static const char *const navnamn[] = {"tbFirst", "tbPrev", "tbNext", "tbLast"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(pnLista);
        b->setObjectName(navnamn[i]);
        b->setIcon(StandardIkon(*this, pilar[i]));
        b->setFocusPolicy(Qt::NoFocus);
        // Tags 1..4 are the direction passed to GridNavigera by tbuttonClick, in the order first,
        // previous, next, last.
        SattTag(b, i + 1);
        connect(b, &QToolButton::clicked, this, [this, b] { tbuttonClick(b); });
        *navigering[i] = b;
    }
    sgLista = new TGrid(pnLista);
    sgLista->setObjectName("sgLista");

    connect(acNy, &QAction::triggered, this, &TfmRegister::bnNyClick);
    connect(acNastaId, &QAction::triggered, this, &TfmRegister::bnNastaIdClick);
    connect(acSpara, &QAction::triggered, this, &TfmRegister::bnSparaClick);
    connect(acAvbryt, &QAction::triggered, this, &TfmRegister::bnAvbrytClick);
    connect(acTaBort, &QAction::triggered, this, &TfmRegister::bnTaBortClick);
    connect(acSokForm, &QAction::triggered, this, &TfmRegister::bnSokFormClick);
    connect(acSok, &QAction::triggered, this, &TfmRegister::bnSokClick);
    connect(acKopiera, &QAction::triggered, this, &TfmRegister::bnKopieraClick);
    connect(acPast, &QAction::triggered, this, &TfmRegister::bnPastClick);
    connect(acExpand, &QAction::triggered, this, &TfmRegister::bnExpandClick);
    connect(acStang, &QAction::triggered, this, &TfmRegister::bnStangClick);
    connect(acHelp, &QAction::triggered, this, &TfmRegister::bnHelpClick);
    connect(meSkarmKopia, &QAction::triggered, this, &TfmRegister::meSkarmKopiaClick);
    connect(meSokLista, &QAction::triggered, this, &TfmRegister::meSokListaClick);
    connect(puOrdningNamn, &QAction::triggered, this, &TfmRegister::puOrdningNamnClick);
    connect(puOrdningIdNr, &QAction::triggered, this, &TfmRegister::puOrdningIdNrClick);
    connect(edSok, &QLineEdit::textChanged, this, &TfmRegister::edSokChange);
    // A single click already shows the clicked record, the same as a double click.
    connect(sgLista, &QAbstractItemView::clicked, this, &TfmRegister::sgListaDblClick);
    connect(sgLista, &QAbstractItemView::doubleClicked, this, &TfmRegister::sgListaDblClick);
}

TfmRegister::~TfmRegister() = default;

int TfmRegister::Tag() const
{
    return HamtaTag(this);
}

QList<int> TfmRegister::Tabeller() const
{
    // A register window opens only its own table; FormActivate opens every table in this list.
    return {m_reg};
}

// ---- Layout

void TfmRegister::FormCreate()
{
    // The list background takes FormFarg before Layout positions anything.
    AnpassaForm(this);
    QPalette lista = sgLista->palette();
    lista.setColor(QPalette::Base, FormFarg);
    sgLista->setPalette(lista);
    Layout();
    // The window is placed horizontally by NyttFonsterlage, at the top edge.
    move(NyttFonsterlage(), 0);
    try {
        VisaRegisterlista(sgLista, m_reg, Listordning[m_reg]);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
    // The window starts in saved-record state with no current key. Next id and search are enabled
    // only in new-record and search-form states, and paste only after a copy.
    SattTag(this, rlSparadPost);
    AktuellNyckel.clear();
    acNastaId->setEnabled(false);
    acSok->setEnabled(false);
    acPast->setEnabled(false);
}

void TfmRegister::Layout()
{
    // The form's Tag holds the edit state, which the form texts would take for a caption.
    const int lage = Tag();
    SattTag(this, 0);
    // A stored template number outside 1..5 falls back to template 1.
    const int mall = ComLok.Skarmmall[m_reg] >= 1 && ComLok.Skarmmall[m_reg] <= 5 ? ComLok.Skarmmall[m_reg] : 1;
    TSkarmlayout layout;
    const bool lagd = TillampaSkarmmall(this, m_reg, mall, layout);
    // If the template could not be applied, the default form texts are used instead.
    if (!lagd) SattFormtexter(this);
    setWindowTitle(HamtaText(m_rubrik));
    // The edit state is put back once the texts are set.
    SattTag(this, lage);
    SattOrdningstips(Listordning[m_reg] == ixPrimar ? puOrdningIdNr : puOrdningNamn);
    if (lagd) PlaceraUtanforFalten(layout.Mall);
    PlaceraValjknappar();
    SattFlikrubriker();

    // hoger finds the right edge of the rightmost visible direct child, not counting the tool bar,
    // the tabs or the list panel, so the tabs are as wide as the laid-out fields.
    int hoger = 0;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w == ToolBar1 || w == PageControl1 || w == pnLista || w->isHidden() || w->isWindow()) continue;
        hoger = std::max(hoger, w->geometry().right() + 1);
    }
    // For example, fields ending at 600 give a tab width of 608, and with Skalfaktor 1.25 the
    // floor is 650.
    const int flikbredd = std::max(hoger + 8, int(std::lround(MinstaFlikbredd * Skalfaktor)));
    // The tabs start 24 pixels below the lower of the template's bottom and the tool bar height.
    m_flikTopp = std::max(layout.Botten, VerktygHojd) + 24;
    // Every tool button has its place in the one row above the fields.
    const int bredd = std::max(flikbredd + 12, ToolBar1->sizeHint().width());
    SattMinstaStorlek(bredd);
    QSize storlek(bredd, StandardHojd);
    // Inside a main window frame, the form takes the frame viewport's height; otherwise it uses
    // StandardHojd.
    if (Fonsterram.ram && Fonsterram.ram->viewport()->height() > 0)
        storlek.setHeight(Fonsterram.ram->viewport()->height());
    if (auto *ram = qobject_cast<QMdiSubWindow *>(parentWidget()))
        PassaInBarnfonster(ram, QRect(ram->pos(), storlek));
    else
        resize(storlek);
    FormResize();
}

// The list keeps a few rows below the tabs; the window is never narrower
// than its tool bar.
void TfmRegister::SattMinstaStorlek(int bredd)
{
    // One list row is 28 pixels times Skalfaktor2.
    const int rad = int(std::lround(28 * Skalfaktor2));
    // The tab band counts only when there are tabs, with 4 pixels of spacing.
    const int flikar = PageControl1->count() > 0 ? m_flikHojd + 4 : 0;
    // For example, with m_flikTopp 100, m_flikHojd 150 and a row of 28, the minimum height is 100
    // + 154 + 72 + 28 = 354.
    setMinimumSize(bredd, m_flikTopp + flikar + MinstaListhojd + rad);
}

void TfmRegister::FormResize()
{
    ToolBar1->setGeometry(0, 0, width(), VerktygHojd);
    const int rad = int(std::lround(28 * Skalfaktor2));
    const bool flikar = PageControl1->count() > 0;
    // With no tabs the list moves up to m_flikTopp.
    if (!flikar) PageControl1->hide();
    PageControl1->setGeometry(2, m_flikTopp, std::max(0, width() - 4), m_flikHojd);
    const int listTopp = flikar ? m_flikTopp + m_flikHojd + 4 : m_flikTopp;
    // The list always keeps at least one row of height, even in a window too short for it.
    const int listHojd = std::max(rad, height() - rad - listTopp);
    pnLista->setGeometry(4, listTopp, std::max(0, width() - 8), listHojd);

    int x = 0;
    // With a 28-pixel row, the buttons are 24 pixels square: the search box covers x 0..160,
    // tbOrdning starts at 164, tbFirst at 190, and so on.
    const int knapp = rad - 4;
    edSok->setGeometry(x, 2, 160, knapp);
    x += 164;
    for (QToolButton *b : {tbOrdning, tbFirst, tbPrev, tbNext, tbLast}) {
        b->setGeometry(x, 2, knapp, knapp);
        x += knapp + 2;
    }
    // The grid fills the panel below the search row.
    sgLista->setGeometry(0, rad, pnLista->width(), std::max(0, listHojd - rad));
}

void TfmRegister::SattOrdningstips(const QAction *val)
{
    // The tooltip pairs the button's own text with the chosen order, as "own text=order text".
    const QString egen = HamtaText(HamtaTag(tbOrdning));
    tbOrdning->setToolTip(egen + "=" + HamtaText(HamtaTag(val)));
    tbOrdning->setStatusTip(egen);
}

// ---- Activation and reading

void TfmRegister::FormActivate()
{
    // The first activation opens the tables, reads the first record to show, and gives the search
    // box focus.
    if (!m_aktiverad) {
        m_aktiverad = true;
        try {
            for (int tabell : Tabeller()) OppnaTabell(tabell);
            // A save of the register that a kill or a failure cut off is undone before anything shows.
            AterstallAvbrutenLagring(m_reg);
        } catch (const TabellFel &e) {
            VisaTabellFel(e);
        }
        LaesPost();
        edSok->setFocus();
        return;
    }
    // Later activations only look up the current key again; the edits are not refilled.
    if (AktuellNyckel.isEmpty()) return;
    try {
        TPost post;
        SokPost(m_reg, ixPrimar, AktuellNyckel, post);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

void TfmRegister::LaesPost()
{
    // The current key is tried first, then the first record in list order, where a false return
    // from ForstaPost counts as found. If neither gives a record, the fields are emptied.
    TPost post{};
    bool hittad = false;
    try {
        if (!AktuellNyckel.isEmpty()) hittad = SokPost(m_reg, ixPrimar, AktuellNyckel, post);
        if (!hittad) hittad = !ForstaPost(m_reg, Listordning[m_reg], post);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        hittad = false;
    }
    if (!hittad) post = TPost{};
    AktuellPost = post;
    // m_fyller keeps Edit9Change from marking the record changed while the edits are filled.
    m_fyller = true;
    for (int k = 1; k <= FaltAntal(m_reg); ++k) FaltKomponenter[k]->setText(post[k]);
    m_fyller = false;
    // An empty id gives an empty key, so an empty table leaves AktuellNyckel empty.
    AktuellNyckel = PostensNyckel(post);
    // m_laddad and m_visad are the record as read and as shown; Lagra hands both to
    // LagraRegisterpost.
    m_laddad = post;
    for (int k = 1; k <= FaltAntal(m_reg); ++k) m_visad[k] = Lagringsvarde(k);
    try {
        // Read before the tabs: a row stored in between then shows as
        // another workstation's change, which a save refuses rather than loses.
        LasLankar(hittad ? post[fRegister::Id] : QString());
        VisaLankar();
        VisadeLankar();
        // Filling the tabs may have moved the master table.
        TPost igen;
        if (hittad) SokPost(m_reg, ixPrimar, AktuellNyckel, igen);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
    // Reading always ends in an unchanged state, even after a table error.
    Andrad = false;
}

// ---- Keys and values

QString TfmRegister::Faltvarde(int k) const
{
    // Indexes outside 1..25, and fields with no edit, read as empty.
    return k >= 1 && k <= 25 && FaltKomponenter[k] ? FaltKomponenter[k]->text() : QString();
}

QString TfmRegister::Lagringsvarde(int k) const
{
    const QString text = Faltvarde(k);
    // Non-key fields are stored exactly as typed.
    if (k > m_nyckelFalt) return text;
    // A key is found by its exact text: no trailing blanks, and a journal id
    // in one form only, so "007" can never stand beside "7".
    if (k == fRegister::Id && (m_reg == tbTsReg || m_reg == tbGaReg)) return KanonisktTsId(text);
    return TrimHoger(text);
}

// For example, with two key fields, an id of "7" and a year of "2020 " give "7" + NyckelSep +
// "2020".
QString TfmRegister::FaltensNyckel() const
{
    QString nyckel = Lagringsvarde(fRegister::Id);
    for (int k = 2; k <= m_nyckelFalt; ++k) nyckel += NyckelSep + Lagringsvarde(k);
    return nyckel;
}

QString TfmRegister::PostensNyckel(const TPost &post) const
{
    // An empty id means no record, so the key is empty too.
    if (post[fRegister::Id].isEmpty()) return {};
    QString nyckel = post[fRegister::Id];
    for (int k = 2; k <= m_nyckelFalt; ++k) nyckel += NyckelSep + post[k];
    return nyckel;
}

QString TfmRegister::RadNyckel(int rad) const
{
    // Column c of the list is field c + 1, so the key fields lead the row.
    if (sgLista->cell(0, rad).isEmpty()) return {};
    QString nyckel = sgLista->cell(0, rad);
    for (int k = 2; k <= m_nyckelFalt; ++k) nyckel += NyckelSep + sgLista->cell(k - 1, rad);
    return nyckel;
}

QString TfmRegister::ValdNyckel() const
{
    return RadNyckel(sgLista->rad());
}

// ---- Checks

bool TfmRegister::Kontrollera(int k)
{
    // Returns true when field k fails its check. The search form is never checked. A failure sets
    // m_hoppaEnter, so the next Enter release in a field is swallowed once instead of checking and
    // moving again.
    if (Tag() == rlSokform || !KontrollFalt(k)) return false;
    m_hoppaEnter = true;
    return true;
}

bool TfmRegister::KontrollFalt(int k)
{
    // tbTsReg has its own rules; every other register checks only its id field.
    return m_reg == tbTsReg ? KontrollFaltTs(k) : KontrollFaltId(k);
}

bool TfmRegister::KontrollFaltTs(int k)
{
    if (Tag() == rlSokform) return false;
    // The check reads at most 120 characters, matching the edits' length cap.
    const QString text = Faltvarde(k).left(120);
    // The first slot mapped to k decides the result. When a rule of that slot rejects the text, an
    // error is shown; when none does, the field passes, and the key check below is not reached for
    // that field.
    for (int slot = 1; slot <= 14; ++slot) {
        if (KopplingTs[slot] != k) continue;
        for (const Slotregel &r : SlotreglerTs) {
            if (r.slot == slot && FelaktigtVarde(r.typ, text, r.min, r.max)) {
                Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
                return true;
            }
        }
        return false;
    }
    if (k != fRegister::Id) return false;
    // An unmapped id field must be a whole number from 1 to 9999.
    if (FelaktigtVarde(vtHeltal, text, 1, 9999)) {
        Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
        return true;
    }
    return NyckelUpptagen();
}

bool TfmRegister::KontrollFaltId(int k)
{
    if (Tag() == rlSokform || k != fRegister::Id) return false;
    const QString id = TrimHoger(Faltvarde(fRegister::Id));
    // A control character would split the key where NyckelSep joins key parts.
    const bool styrtecken =
        std::any_of(id.cbegin(), id.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    // An empty or control-character id fails before the key is looked up.
    if (id.isEmpty() || styrtecken) {
        Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
        return true;
    }
    return NyckelUpptagen();
}

bool TfmRegister::NyckelUpptagen()
{
    // Returns true when the key from the fields is already taken, or when the lookup failed.
    const QString nyckel = FaltensNyckel();
    // A saved record whose key is unchanged passes without a lookup, while a new record always
    // looks its key up.
    if (Tag() != rlNyPost && nyckel == AktuellNyckel) return false;
    bool finns = false;
    try {
        TPost post;
        finns = SokPost(m_reg, ixPrimar, nyckel, post);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return true;
    }
    if (finns) Meddelande(HamtaText(txFinnsRedan), mtFel, MB_OK);
    return finns;
}

// ---- New record, next id, save, cancel, delete

bool TfmRegister::NyPost()
{
    // Unsaved changes are saved or dropped first; if the user's save fails, nothing is cleared.
    if (!TestAndrad()) return false;
    SattTag(this, rlNyPost);
    // The focus moves to the id field before clearing.
    Fokusera(FaltKomponenter[fRegister::Id]);
    m_fyller = true;
    for (int k = 1; k <= FaltAntal(m_reg); ++k) FaltKomponenter[k]->clear();
    m_fyller = false;
    RensaLankar();
    // An empty id makes LasLankar take the register's empty link tables.
    LasLankar(QString());
    VisadeLankar();
    // An emptied record is not a change yet.
    Andrad = false;
    acNastaId->setEnabled(true);
    return true;
}

void TfmRegister::bnNyClick()
{
    NyPost();
}

void TfmRegister::bnNastaIdClick()
{
    // Probes the keys "1", "2", ... and stops at the first one not found; with records 1, 2 and 4
    // stored, the id becomes 3.
    int nr = 1;
    try {
        const Timglas timglas;
        TPost post;
        while (SokPost(m_reg, ixPrimar, QString::number(nr), post)) ++nr;
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return;
    }
    FaltKomponenter[fRegister::Id]->setText(QString::number(nr));
    Fokusera(FaltKomponenter[fRegister::Id]);
}

void TfmRegister::bnSparaClick()
{
    // After a successful save, the list is rebuilt around the saved record.
    if (Lagra()) VisaSparadPost();
}

void TfmRegister::LasLankar(const QString &id)
{
    // An empty id gives the register's link tables without rows; otherwise the record's link parts
    // are read.
    m_lankar = id.isEmpty() ? Lanktabeller(m_reg) : LasLankdelar(m_reg, id);
}

void TfmRegister::VisadeLankar()
{
    // Records which link rows each table shows now, for a later save to compare against.
    for (TLankdel &d : m_lankar) d.visade = Lankrader(d.tabell);
}

bool TfmRegister::Lagra()
{
    // The search form's edits hold search values, never a record.
    if (Tag() == rlSokform) return false;
    // Each field is checked in order, and the first failing field gets the focus.
    for (int k = 1; k <= FaltAntal(m_reg); ++k) {
        if (Kontrollera(k)) {
            Fokusera(FaltKomponenter[k]);
            return false;
        }
    }
    if (KontrollLankar()) return false;
    TPostlagring p;
    p.reg = m_reg;
    // A new record has no old key, while an edited one is found by AktuellNyckel, its key before
    // the edit.
    p.ny = Tag() == rlNyPost;
    p.gammal = p.ny ? QString() : AktuellNyckel;
    p.laddad = m_laddad;
    p.visad = m_visad;
    for (int k = 1; k <= FaltAntal(m_reg); ++k) p.egen[k] = Lagringsvarde(k);
    p.lankar = m_lankar;
    // The link rows as edited go with the rows as read and as shown, so the save can tell its own
    // changes from others'.
    for (TLankdel &d : p.lankar) d.egna = Lankrader(d.tabell);
    // NyNyckel takes the key from the fields before the save, since LaesPost below rereads by
    // AktuellNyckel.
    NyNyckel = FaltensNyckel();
    Lagringsutfall utfall = luSparad;
    try {
        // The record is found by its key under the locks, never by where the
        // table stood: another workstation may have taken the id or removed
        // the record since the fields were checked.
        utfall = LagraRegisterpost(p);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return false;
    }
    switch (utfall) {
    case luFinnsRedan:
        Meddelande(HamtaText(txFinnsRedan), mtFel, MB_OK);
        Fokusera(FaltKomponenter[fRegister::Id]);
        return false;
    case luBorttagen:
        Meddelande(Borttagen, mtFel, MB_OK);
        return false;
    case luAndradAvAnnan:
        Meddelande(AndradAvAnnan, mtFel, MB_OK);
        // The record is read again, so the user sees the other workstation's version.
        LaesPost();
        return false;
    default:
        break;
    }
    AktuellNyckel = NyNyckel;
    SattTag(this, rlSparadPost);
    Andrad = false;
    acNastaId->setEnabled(false);
    // Rereads the saved record under its possibly new key, which also resets m_laddad and m_visad.
    LaesPost();
    Fokusera(edSok);
    return true;
}

void TfmRegister::LamnaSokform()
{
    // The tabs come back only if there are any, since the search form hid them.
    PageControl1->setVisible(PageControl1->count() > 0);
    Andrad = false;
    // Reads AktuellNyckel, which bnSokClick may have set to the search hit, and refills the fields
    // over the search values.
    LaesPost();
    acNastaId->setEnabled(false);
    SattTag(this, rlSparadPost);
    acNy->setEnabled(true);
    acTaBort->setEnabled(true);
    acSpara->setEnabled(true);
    acSok->setEnabled(false);
    SattSokform(false);
}

void TfmRegister::bnAvbrytClick()
{
    LamnaSokform();
}

void TfmRegister::bnTaBortClick()
{
    if (Tag() == rlSokform) return;
    // Anything but Yes cancels the delete.
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) {
        Fokusera(edSok);
        return;
    }
    // A record being typed is not in the table: it is dropped, and the
    // stored record the table stands on stays.
    if (Tag() == rlNyPost || AktuellNyckel.isEmpty()) {
        LamnaSokform();
        Fokusera(edSok);
        return;
    }
    try {
        TaBortRegisterpost(m_reg, AktuellNyckel);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
    // After a delete the key is cleared and the search box's current search runs again; SokOchVisa
    // shows the selected row, since Andrad is already false. If nothing is selected, or the box
    // starts with '*', LaesPost falls back to the first record.
    Andrad = false;
    AktuellNyckel.clear();
    edSokChange();
    if (AktuellNyckel.isEmpty()) LaesPost();
    Fokusera(edSok);
}

// ---- Search form

void TfmRegister::bnSokFormClick()
{
    // NyPost settles unsaved changes and empties the fields; if the user's save fails, the search
    // form is not opened.
    if (!NyPost()) return;
    PageControl1->hide();
    acNy->setEnabled(false);
    acTaBort->setEnabled(false);
    acSpara->setEnabled(false);
    acNastaId->setEnabled(false);
    acSok->setEnabled(true);
    SattTag(this, rlSokform);
    m_fyller = true;
    // Earlier search values are shown again without counting as an edit.
    for (int k = 1; k <= FaltAntal(m_reg); ++k) FaltKomponenter[k]->setText(Sokvarden[k]);
    m_fyller = false;
    SattSokform(true);
}

void TfmRegister::bnSokClick()
{
    if (Tag() != rlSokform) return;
    QStringList kriterier;
    // The criteria list always has 25 entries. Fields past FaltAntal keep their earlier stored
    // values, and each value is trimmed and cut to 50 characters.
    for (int k = 1; k <= 25; ++k) {
        if (k <= FaltAntal(m_reg)) Sokvarden[k] = TrimHoger(Faltvarde(k)).left(50);
        kriterier << Sokvarden[k];
    }
    try {
        SokAllaFalt(kriterier, Listordning[m_reg], sgLista, m_reg);
        const QString nyckel = ValdNyckel();
        // Without a hit, the current key stays and that record is shown again.
        if (!nyckel.isEmpty()) AktuellNyckel = nyckel;
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
    LamnaSokform();
}

// ---- Search list and navigation

void TfmRegister::VisaNyckel(const QString &nyckel)
{
    // An empty key, such as from an empty list, leaves the form as it is.
    if (nyckel.isEmpty()) return;
    AktuellNyckel = nyckel;
    // A shown record is a stored one: a new record or the search form is left.
    if (Tag() != rlSparadPost)
        LamnaSokform();
    else
        LaesPost();
}

// The list follows a save: the whole register in list order, standing on
// the saved record, found by its key. A search shown before would hide a
// record that no longer matches it, so the search box is emptied.
void TfmRegister::VisaSparadPost()
{
    // The blocker keeps clearing the box from starting edSokChange's search.
    const QSignalBlocker tyst(edSok);
    edSok->clear();
    try {
        VisaRegisterlistaVid(sgLista, m_reg, Listordning[m_reg], AktuellNyckel);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

bool TfmRegister::SokOchVisa(const std::function<void()> &sok)
{
    // Unsaved changes are settled before the list moves. On a table error, false is returned and
    // the shown record stays.
    if (!TestAndrad()) return false;
    try {
        sok();
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        return false;
    }
    // Shows whatever row the search left selected.
    VisaNyckel(ValdNyckel());
    return true;
}

void TfmRegister::edSokChange()
{
    const QString text = edSok->text();
    // Text beginning with '*' does not search as it is typed; Enter runs SokInnehaller on it in
    // edSokKeyUp.
    if (text.startsWith(u'*')) return;
    SokOchVisa([this, &text] {
        // An empty box lists the whole register and selects its first row.
        if (text.isEmpty()) {
            VisaRegisterlista(sgLista, m_reg, Listordning[m_reg]);
            GridNavigera(sgLista, NavForsta);
        } else {
            SokBorjan(text, Listordning[m_reg], sgLista, m_reg);
        }
    });
}

void TfmRegister::edSokKeyUp(int tangent)
{
    if (!ArEnterTangent(tangent)) return;
    const QString text = edSok->text();
    SokOchVisa([this, &text] { SokInnehaller(text, Listordning[m_reg], sgLista, m_reg); });
}

QToolButton *TfmRegister::Navigeringsknapp(int tangent, Qt::KeyboardModifiers skift) const
{
    const QString namn = NavigeringsKnapp(tangent, skift);
    // The button is found by name among the list panel's children; keys without a navigation
    // button give null.
    return namn.isEmpty() ? nullptr : pnLista->findChild<QToolButton *>(namn);
}

bool TfmRegister::edSokKeyDown(int tangent, Qt::KeyboardModifiers skift)
{
    // While the box holds exactly "*", keys go to the box instead of navigating.
    if (edSok->text() == u"*") return false;
    QToolButton *knapp = Navigeringsknapp(tangent, skift);
    if (!knapp) return false;
    tbuttonClick(knapp);
    return true;
}

void TfmRegister::sgListaDblClick()
{
    // The click has already selected the row, so the search step is empty.
    SokOchVisa([] {});
}

void TfmRegister::tbuttonClick(QToolButton *sender)
{
    if (!sender) return;
    if (!TestAndrad()) return;
    // An empty result from GridNavigera, for example at the list's end, shows nothing new.
    if (GridNavigera(sgLista, HamtaTag(sender)).isEmpty()) return;
    VisaNyckel(ValdNyckel());
}

void TfmRegister::puOrdningNamnClick()
{
    // The choice is stored in Listordning, so other windows of this register use it too.
    Listordning[m_reg] = ixSekundar;
    SattOrdningstips(puOrdningNamn);
    const QSignalBlocker tyst(edSok);
    // The box is cleared silently and the list reloaded; the shown record does not change.
    edSok->clear();
    try {
        VisaRegisterlista(sgLista, m_reg, ixSekundar);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

void TfmRegister::puOrdningIdNrClick()
{
    Listordning[m_reg] = ixPrimar;
    SattOrdningstips(puOrdningIdNr);
    const QSignalBlocker tyst(edSok);
    edSok->clear();
    try {
        VisaRegisterlista(sgLista, m_reg, ixPrimar);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

// ---- Field edits

void TfmRegister::Fokusera(QWidget *falt)
{
    if (!falt) return;
    // m_aterstaller makes eventFilter ignore the FocusOut caused by this move, so moving focus in
    // code never checks the field being left.
    m_aterstaller = true;
    falt->setFocus();
    m_aterstaller = false;
}

void TfmRegister::Edit1KeyUp(QLineEdit *sender, int tangent)
{
    if (!sender || !ArEnterTangent(tangent)) return;
    if (m_hoppaEnter) {
        m_hoppaEnter = false;
        return;
    }
    // An Enter that passes the check moves the focus to the next visible field.
    const int k = Faltnummer(sender);
    if (k == 0 || Kontrollera(k)) return;
    const int antal = FaltAntal(m_reg);
    for (int steg = 1; steg <= antal; ++steg) {
        // The search wraps around; with 5 fields, Enter in field 3 goes to 4, and Enter in field 5
        // goes to field 1.
        QLineEdit *nasta = FaltKomponenter[(k - 1 + steg) % antal + 1];
        if (!nasta->isHidden()) {
            nasta->setFocus();
            return;
        }
    }
}

bool TfmRegister::Edit1Exit(QLineEdit *sender)
{
    const int k = Faltnummer(sender);
    if (k == 0) return true;
    // A failing field takes the focus back and reports false.
    if (Kontrollera(k)) {
        Fokusera(sender);
        return false;
    }
    EditExit(sender);
    return true;
}

bool TfmRegister::Edit1KeyDown(QLineEdit *, int tangent, Qt::KeyboardModifiers skift)
{
    QToolButton *knapp = Navigeringsknapp(tangent, skift);
    if (!knapp) return false;
    tbuttonClick(knapp);
    return true;
}

void TfmRegister::EditEnter(QWidget *sender)
{
    FaltAktivt(sender);
}

void TfmRegister::EditExit(QWidget *sender)
{
    FaltNormal(sender);
}

void TfmRegister::Edit9Change()
{
    if (!m_fyller) Andrad = true;
}

void TfmRegister::Edit20MouseMove(QWidget *sender)
{
    m_hover = FaltHover(sender, m_hover);
}

int TfmRegister::Faltnummer(const QObject *komponent) const
{
    const int k = HamtaTag(komponent);
    // A widget counts as field k only if it is the edit stored at index k, so the search box and
    // other tagged widgets give 0.
    return k >= 1 && k <= 25 && komponent && FaltKomponenter[k] == komponent ? k : 0;
}

QLineEdit *TfmRegister::FokusEdit() const
{
    auto *edit = qobject_cast<QLineEdit *>(focusWidget());
    return Faltnummer(edit) > 0 ? edit : nullptr;
}

void TfmRegister::bnKopieraClick()
{
    QLineEdit *edit = FokusEdit();
    if (!edit) return;
    QGuiApplication::clipboard()->setText(edit->text());
    // Paste is enabled only after a copy from a field.
    acPast->setEnabled(true);
}

void TfmRegister::bnPastClick()
{
    // Pasting works only into a field edit, not into the search box.
    if (QLineEdit *edit = FokusEdit()) edit->paste();
}

// ---- Window

void TfmRegister::bnExpandClick()
{
    // The tab band toggles 100 pixels taller or shorter; at 190 or more it shrinks, for example
    // 150 becomes 250 and then 150 again. The icon shows the next direction.
    if (m_flikHojd >= 190) {
        m_flikHojd -= 100;
        bnExpand->setIcon(StandardIkon(*this, QStyle::SP_ArrowDown));
    } else {
        m_flikHojd += 100;
        bnExpand->setIcon(StandardIkon(*this, QStyle::SP_ArrowUp));
    }
    // The width minimum stays as it is; only the height minimum follows the new tab height.
    SattMinstaStorlek(minimumWidth());
    if (auto *ram = qobject_cast<QMdiSubWindow *>(parentWidget())) PassaInBarnfonster(ram, QRect(ram->pos(), size()));
    FormResize();
}

void TfmRegister::bnStangClick()
{
    // Inside a frame, closing the frame sends this widget its close event, where FormClose
    // decides.
    if (auto *ram = qobject_cast<QMdiSubWindow *>(parentWidget()))
        ram->close();
    else
        close();
}

void TfmRegister::bnHelpClick()
{
    VisaHjalp();
}

void TfmRegister::Mall11Click(QAction *sender)
{
    const int mall = HamtaTag(sender);
    // Only template tags 1..5 are accepted; the choice is saved to the settings and the form is
    // laid out again.
    if (mall < 1 || mall > 5) return;
    ComLok.Skarmmall[m_reg] = mall;
    LasSkrivComLok(lsSkriv);
    Layout();
}

void TfmRegister::meSkarmKopiaClick()
{
    SkrivUtFormbild(this);
}

void TfmRegister::meSokListaClick()
{
    SkrivUtGrid(sgLista, meSokLista->text(), false);
}

void TfmRegister::SkrivUtGrid(TGrid *grid, const QString &menytext, bool medPost)
{
    TfmPrtScr *fm = &Langlivat(fmPrtScr, window());
    // The grid hands over all its rows before printing.
    grid->hamtaAlla();
    fm->Grid = grid;
    fm->liLista->clear();
    fm->liLista->addItem(menytext.toUpper());
    if (medPost) {
        // With medPost, the first two fields are printed as a label padded to 22 characters
        // followed by the value.
        for (int k = 1; k <= 2; ++k)
            fm->liLista->addItem(VansterJustera(Label[k]->text() + ':', 22, u' ') + TrimHoger(Faltvarde(k)));
    }
    fm->liLista->addItem(Upprepa(72, u'_'));
    KorDialog(*fm);
    // The print form's grid is cleared once the dialog returns.
    fm->Grid = nullptr;
}

bool TfmRegister::TestAndrad()
{
    // In the search form, the edits hold search values, and dropping them is not a loss.
    if (Tag() == rlSokform) {
        Andrad = false;
        return true;
    }
    if (Andrad) {
        // Yes saves, and a failed save leaves Andrad set, so the caller stops; No drops the
        // changes.
        if (Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNO) == ID_YES)
            Lagra();
        else
            Andrad = false;
    }
    // True only when nothing unsaved remains.
    return !Andrad;
}

bool TfmRegister::FormClose()
{
    // Column widths are saved even if the close is then refused.
    SparaKolumnbredder(sgLista, m_reg);
    if (!TestAndrad()) return false;
    TaBortFonster(windowTitle());
    return true;
}

// ---- Events

bool TfmRegister::eventFilter(QObject *objekt, QEvent *e)
{
    // A register may filter events of its own components; only the field
    // edits and the search box are handled here.
    auto *edit = qobject_cast<QLineEdit *>(objekt);
    // Events of other objects go straight to the base filter.
    if (!edit || (edit != edSok && Faltnummer(edit) == 0)) return QWidget::eventFilter(objekt, e);
    switch (e->type()) {
    case QEvent::ShortcutOverride: {
        // The window's keys win over the edit's own (Ctrl+Z, Ctrl+C ...); a
        // disabled action leaves its key to the edit.
        const QKeySequence tangent(static_cast<QKeyEvent *>(e)->keyCombination());
        for (QAction *a : actions())
            if (a->isEnabled() && a->shortcuts().contains(tangent)) return true;
        break;
    }
    case QEvent::KeyPress: {
        const auto *k = static_cast<QKeyEvent *>(e);
        // A handled navigation key is eaten, so the edit does not also move its cursor.
        if (edit == edSok) return edSokKeyDown(k->key(), k->modifiers());
        return Edit1KeyDown(edit, k->key(), k->modifiers());
    }
    case QEvent::KeyRelease: {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Auto-repeat releases are skipped, so holding Enter runs a check once.
        if (k->isAutoRepeat()) break;
        if (edit == edSok)
            edSokKeyUp(k->key());
        else
            Edit1KeyUp(edit, k->key());
        break;
    }
    case QEvent::FocusIn:
        if (edit != edSok) EditEnter(edit);
        break;
    case QEvent::FocusOut: {
        // Focus moves made by Fokusera, and leaving the search box, are not exits.
        if (edit == edSok || m_aterstaller) break;
        const Qt::FocusReason orsak = static_cast<QFocusEvent *>(e)->reason();
        // A message box or another window taking the focus is not leaving the field.
        if (orsak == Qt::ActiveWindowFocusReason || orsak == Qt::PopupFocusReason || orsak == Qt::MenuBarFocusReason)
            break;
        // Checked once the focus has settled on the next field.
        QTimer::singleShot(0, this, [this, falt = QPointer<QLineEdit>(edit)] {
            // The QPointer covers an edit deleted before the deferred call, and a hidden window
            // skips the check.
            if (!falt || !isVisible()) return;
            QWidget *ny = QApplication::focusWidget();
            // Only a move to another text field of this form checks the field left; other moves
            // just restore its look.
            if (ny && ny != falt && ny != edSok && ArTextfalt(ny) && isAncestorOf(ny))
                Edit1Exit(falt);
            else
                EditExit(falt);
        });
        break;
    }
    case QEvent::Enter:
        // Hovering over a field updates the highlighted one; leaving passes null to clear it.
        if (edit != edSok) Edit20MouseMove(edit);
        break;
    case QEvent::Leave:
        if (edit != edSok) m_hover = FaltHover(nullptr, m_hover);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objekt, e);
}

bool TfmRegister::event(QEvent *e)
{
    // In the main window's frame every activation re-finds the record shown.
    if (e->type() == QEvent::ParentChange) {
        // Each time the form enters a sub window, that frame's activation calls FormActivate, and
        // UniqueConnection keeps repeated parent changes from connecting it twice.
        if (auto *ram = qobject_cast<QMdiSubWindow *>(parentWidget()))
            connect(ram, &QMdiSubWindow::aboutToActivate, this, &TfmRegister::FormActivate, Qt::UniqueConnection);
    }
    return QWidget::event(e);
}

void TfmRegister::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The first non-spontaneous show activates the form once, covering a form with no frame to
    // activate it.
    if (!e->spontaneous() && !m_aktiverad) FormActivate();
}

void TfmRegister::closeEvent(QCloseEvent *e)
{
    // The close is refused when unsaved changes were kept.
    if (FormClose())
        e->accept();
    else
        e->ignore();
}

void TfmRegister::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Children are placed again on every size change.
    FormResize();
}
