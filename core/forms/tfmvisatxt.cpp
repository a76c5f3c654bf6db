/*
 * Browses the table of numbered texts in a two-column grid of number and text, with navigator
 * buttons, a search field and a close button. Each show that the program requests runs
 * `FormActivate`, which places the grid on the first row of the primary index. Typing a search
 * moves the grid to the nearest text, on the index that `SokIndex` picks for that search. Insert
 * and edit open `TfmRegTxt` with tag -1 or with the selected number. When that dialog ends with
 * tag 1, the grid is shown again on its `Nr`. Table errors are shown through `VisaTabellFel` and
 * go no further.
 */
#include "core/forms/tfmvisatxt.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/settings/textredigering.h"
#include "core/forms/tfmregtxt.h"
#include "core/toolbox/funkts_u.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

TfmVisaTxt::TfmVisaTxt(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmVisaTxt");
    setModal(true);

    DBGrid = new TGrid(this);
    DBGrid->setObjectName("DBGrid");
    // Two columns with one fixed header row, which holds the captions for number and text.
    DBGrid->sattKolumner(2);
    DBGrid->sattFastaRader(1);
    DBGrid->sattCell(0, 0, HamtaText(100));
    DBGrid->sattCell(1, 0, HamtaText(156));
    DBGrid->sattKolumnbredd(0, 80);
    DBGrid->sattKolumnbredd(1, 480);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setMinimumSize(600, 360);

    DBNavigator = new QWidget(this);
    DBNavigator->setObjectName("DBNavigator");
    auto *nav = new QHBoxLayout(DBNavigator);
    nav->setContentsMargins(0, 0, 0, 0);
    const auto knapp = [this, nav](const char *namn, int tag) {
        // No action is given: each button's `clicked` signal is connected to its handler below.
        QToolButton *b = SkapaVerktygsknapp(DBNavigator, namn, nullptr);
        SattTag(b, tag);
        b->setText(HamtaText(tag));
        nav->addWidget(b);
        return b;
    };
    nbFirst = knapp("nbFirst", 752);
    nbPrior = knapp("nbPrior", 753);
    nbNext = knapp("nbNext", 754);
    nbLast = knapp("nbLast", 755);
    nbInsert = knapp("nbInsert", 614);
    nbEdit = knapp("nbEdit", 566);
    nav->addStretch();

    lbSok = SkapaEtikett(this, "lbSok", 135);
    edSok = new QLineEdit(this);
    edSok->setObjectName("edSok");
    // The search cannot be longer than the size `FaltStorlek` reports for the table's text field.
    edSok->setMaxLength(FaltStorlek(tbTexter, fTexter::TextNamn - 1));
    bnStang = SkapaKnapp(this, "bnStang", 131);

    auto *sok = new QHBoxLayout;
    sok->addWidget(lbSok);
    sok->addWidget(edSok, 1);
    auto *innehall = new QVBoxLayout;
    innehall->addWidget(DBNavigator);
    innehall->addWidget(DBGrid, 1);
    innehall->addLayout(sok);
    OrdnaMedKnapprad(this, innehall, {bnStang});

    connect(nbFirst, &QToolButton::clicked, this, [this] { GridNavigera(DBGrid, NavForsta); });
    connect(nbPrior, &QToolButton::clicked, this, [this] { GridNavigera(DBGrid, NavForegaende); });
    connect(nbNext, &QToolButton::clicked, this, [this] { GridNavigera(DBGrid, NavNasta); });
    connect(nbLast, &QToolButton::clicked, this, [this] { GridNavigera(DBGrid, NavSista); });
    connect(nbInsert, &QToolButton::clicked, this, &TfmVisaTxt::nbInsertClick);
    connect(nbEdit, &QToolButton::clicked, this, &TfmVisaTxt::nbEditClick);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TfmVisaTxt::nbEditClick);
    connect(edSok, &QLineEdit::textChanged, this, &TfmVisaTxt::edSokChange);
    connect(bnStang, &QPushButton::clicked, this, &TfmVisaTxt::bnStangClick);

    SattFormtexter(this);
    setWindowTitle(HamtaText(333));
    adjustSize();
    AnpassaForm(this);
}

void TfmVisaTxt::VisaVid(int index, const QString &nr)
{
    m_index = index;
    try {
        // An empty number leaves the grid where it stands, but `m_index` still takes the new
        // index.
        if (!nr.isEmpty()) VisaRegisterlistaVid(DBGrid, tbTexter, index, nr);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
}

void TfmVisaTxt::FormActivate()
{
    QString forsta;
    try {
        TPost post;
        ForstaPost(tbTexter, ixPrimar, post);
        // The number is read only when the table actually has a row; an empty table gives an empty
        // `forsta`, and `VisaVid` then skips the positioning.
        if (fmDBAnrop->tabell(tbTexter).harRad()) forsta = post[fTexter::TextNr];
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    VisaVid(ixPrimar, forsta);
    edSok->setFocus();
}

void TfmVisaTxt::edSokChange()
{
    const QString sok = edSok->text();
    // Clearing the search leaves the list where it stands.
    if (sok.isEmpty()) return;
    QString nr;
    try {
        nr = NarmasteText(sok);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return;
    }
    // The index comes from the search text itself, so number searches and text searches are
    // positioned in different orders.
    VisaVid(SokIndex(sok), nr);
}

int TfmVisaTxt::ValtNummer() const
{
    // Column 0 of the current row; an empty or non-numeric cell gives 0 through `toInt`.
    return DBGrid->cell(0, DBGrid->rad()).toInt();
}

void TfmVisaTxt::OppnaText(int tag)
{
    TfmRegTxt fm(this);
    // Tag -1 asks for a new text, and any other tag is the number to change. The grid is shown
    // again only when the dialog leaves its tag at 1 after it closes.
    SattTag(&fm, tag);
    KorDialog(fm);
    if (HamtaTag(&fm) == 1) VisaVid(m_index, QString::number(fm.Nr()));
}

void TfmVisaTxt::nbInsertClick()
{
    OppnaText(-1);
}

void TfmVisaTxt::nbEditClick()
{
    const int nr = ValtNummer();
    // 0 or less means no row is selected, so nothing opens.
    if (nr > 0) OppnaText(nr);
}

void TfmVisaTxt::bnStangClick()
{
    reject();
}

void TfmVisaTxt::showEvent(QShowEvent *e)
{
    // Spontaneous shows come from the window system, for example a restore; only shows the program
    // requests reload the grid, so a restored window keeps its place.
    if (!e->spontaneous()) FormActivate();
    QDialog::showEvent(e);
}
