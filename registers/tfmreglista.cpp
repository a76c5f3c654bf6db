/*
 * Runs the modal pick dialog. Valj sets the caption, register and mode, FormActivate fills the
 * list, the dialog runs, and FormDeactivate copies the chosen row into AktuellPost. Typing narrows
 * the list by the start of the name, and Enter runs a contains search. Choosing or closing sets
 * Vald, which decides whether AktuellPost gets the row's cells or empty strings. One instance is
 * kept in fmRegLista, and ValjFranLista makes a short-lived one when none exists.
 */
#include "registers/tfmreglista.h"

#include "core/data/dbanrop.h"
#include "core/links/lankrader.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/settings/globaler.h"
#include "core/toolbox/funkts_u.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <memory>

TfmRegLista *fmRegLista = nullptr;

namespace {

// The height of the search row above the list.
constexpr int ListTop = 32;

}  // namespace

TfmRegLista::TfmRegLista(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmRegLista");
    setModal(true);
    resize(460, 420);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    SattTag(Label1, 135);
    Label1->setGeometry(8, 8, 32, 16);

    edSok = new QLineEdit(this);
    edSok->setObjectName("edSok");
    edSok->setGeometry(44, 5, 170, 22);
    edSok->setMouseTracking(true);
    // The filter catches key releases and mouse moves on the search box. Mouse tracking makes the
    // moves arrive without a button held down.
    edSok->installEventFilter(this);

    acValj = new QAction(this);
    acValj->setObjectName("acValj");
    SattTag(acValj, 636);
    // Added to the dialog so that Ctrl+Q works anywhere in it. The buttons trigger these actions
    // rather than calling the slots directly.
    addAction(acValj);
    acStang = new QAction(this);
    acStang->setObjectName("acStang");
    acStang->setShortcut(QKeySequence("Ctrl+Q"));
    SattTag(acStang, 131);
    addAction(acStang);

    // Not auto-default: Enter in the search box searches, it does not choose.
    bnValj = new QPushButton(this);
    bnValj->setObjectName("bnValj");
    SattTag(bnValj, 636);
    bnValj->setAutoDefault(false);
    bnValj->setGeometry(222, 4, 75, 24);
    bnStang = new QPushButton(this);
    bnStang->setObjectName("bnStang");
    SattTag(bnStang, 131);
    bnStang->setAutoDefault(false);
    bnStang->setGeometry(302, 4, 75, 24);

    sgLista = new TGrid(this);
    sgLista->setObjectName("sgLista");
    QPalette p = sgLista->palette();
    p.setColor(QPalette::Base, FormFarg);
    sgLista->setPalette(p);

    connect(edSok, &QLineEdit::textEdited, this, &TfmRegLista::edSokChange);
    connect(sgLista, &TGrid::doubleClicked, this, &TfmRegLista::sgListaDblClick);
    connect(bnValj, &QPushButton::clicked, acValj, &QAction::trigger);
    connect(bnStang, &QPushButton::clicked, acStang, &QAction::trigger);
    connect(acValj, &QAction::triggered, this, &TfmRegLista::bnValjClick);
    connect(acStang, &QAction::triggered, this, &TfmRegLista::bnStangClick);

    setMouseTracking(true);
    AnpassaForm(this);
    SattFormtexter(this);
    FaltAktivt(edSok);
    FormCanResize();

    // The first dialog made becomes the shared one; a later one does not replace it.
    if (!fmRegLista) fmRegLista = this;
}

TfmRegLista::~TfmRegLista()
{
    // Only the shared instance clears the pointer.
    if (fmRegLista == this) fmRegLista = nullptr;
}

bool TfmRegLista::Valj(int reg, int rubrikText, bool medSpecial)
{
    setWindowTitle(HamtaText(rubrikText));
    ListRegister = reg;
    // The mode goes in the Tag for FormActivate, which reads it and then resets it.
    SattTag(this, medSpecial ? llMedRetur : llVanlig);
    FormActivate();
    KorDialog(*this);
    FormDeactivate();
    // FormDeactivate empties AktuellPost when nothing was chosen, so an empty id here means the
    // dialog was cancelled.
    return !AktuellPost[fRegister::Id].isEmpty();
}

void TfmRegLista::FormActivate()
{
    // Read here because the Tag is reset to llVanlig further down.
    const bool special = HamtaTag(this) == llMedRetur;
    try {
        // A register's secondary index is its name index.
        VisaRegisterlista(sgLista, ListRegister, ixSekundar);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
        // A table error leaves an empty list rather than a stale one.
        RensaGrid(sgLista);
    }
    // The return destinations stand above the first record; an empty register
    // leaves no empty row under them.
    if (special) sgLista->sattForerader({{"*1", HamtaText(160)}, {"*2", HamtaText(179)}});
    SattTag(this, llVanlig);
    GridNavigera(sgLista, NavForsta);
    edSok->clear();
    edSok->setFocus();
    // Each showing starts with nothing chosen.
    Vald = 0;
}

void TfmRegLista::FormCanResize()
{
    // The list fills the window below the search row; on large screens it
    // keeps the scaled margin at the bottom.
    const int lagre = int(std::lround(60 * Skalfaktor2)) - 60;
    // Example: a Skalfaktor2 of 1.25 gives round(75) − 60 = 15 pixels of extra bottom margin; at
    // 1.0 there is none. The height is clamped at 0 on a tiny window.
    sgLista->setGeometry(0, ListTop, width(), std::max(0, height() - ListTop - lagre));
}

void TfmRegLista::edSokChange()
{
    // A "*" text is a contains search, run on Enter; typing it keeps the list.
    if (edSok->text().startsWith(u'*')) return;
    try {
        // Each edit searches again from the start of the name. On a table error the message is
        // shown and the list stays as it was.
        SokBorjan(edSok->text(), ixSekundar, sgLista, ListRegister);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

void TfmRegLista::edSokKeyUp(int tangent)
{
    // Only Enter gets past this line. It runs the contains search on the text as typed, whether or
    // not the text begins with "*".
    if (tangent != Qt::Key_Return && tangent != Qt::Key_Enter) return;
    try {
        SokInnehaller(edSok->text(), ixSekundar, sgLista, ListRegister);
    } catch (const TabellFel &e) {
        VisaTabellFel(e);
    }
}

void TfmRegLista::sgListaDblClick()
{
    bnValjClick();
}

void TfmRegLista::bnValjClick()
{
    // A double-click also comes through here. Vald = 1 makes FormDeactivate copy the current row.
    Vald = 1;
    accept();
}

void TfmRegLista::bnStangClick()
{
    Vald = 0;
    reject();
}

void TfmRegLista::FormDeactivate()
{
    const int rad = sgLista->rad();
    // Cell k−1 of the current row goes to AktuellPost[k], as far as both the grid's columns and
    // AktuellPost reach. With Vald 0 the same slots are emptied.
    for (int k = 1; k <= sgLista->kolumner() && k < int(AktuellPost.size()); ++k)
        AktuellPost[k] = Vald == 1 ? sgLista->cell(k - 1, rad) : QString();
}

void TfmRegLista::edSokMouseMove()
{
    // FaltHover moves the hover look to the search box from whatever had it. The form's own mouse
    // moves pass null, which clears it.
    m_hover = FaltHover(edSok, m_hover);
}

void TfmRegLista::FormMouseMove()
{
    m_hover = FaltHover(nullptr, m_hover);
}

bool TfmRegLista::eventFilter(QObject *objekt, QEvent *e)
{
    if (objekt == edSok) {
        if (e->type() == QEvent::KeyRelease)
            edSokKeyUp(static_cast<QKeyEvent *>(e)->key());
        else if (e->type() == QEvent::MouseMove)
            edSokMouseMove();
    }
    // Returns the base result so the search box still handles its own events.
    return QDialog::eventFilter(objekt, e);
}

void TfmRegLista::mouseMoveEvent(QMouseEvent *e)
{
    FormMouseMove();
    QDialog::mouseMoveEvent(e);
}

void TfmRegLista::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    FormCanResize();
}

bool ValjFranLista(int reg, int rubrikText, bool medSpecial)
{
    // A short-lived dialog sets itself as fmRegLista in its constructor and clears it in its
    // destructor. So it is the shared one only during this call.
    std::unique_ptr<TfmRegLista> egen;
    TfmRegLista *fm = fmRegLista;
    if (!fm) {
        egen = std::make_unique<TfmRegLista>();
        fm = egen.get();
    }
    return fm->Valj(reg, rubrikText, medSpecial);
}
