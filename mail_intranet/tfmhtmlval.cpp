/*
 * Lists the intranet texts in the default language in a two-column grid: header row 0, then one
 * row per text with its name and its description. Ny and Andra open TfmHTMLTxt modally and reload
 * the grid afterwards. After Andra the edited name stays marked.
 */
#include "mail_intranet/tfmhtmlval.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/intranettext.h"
#include "mail_intranet/tfmhtmltxt.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int NamnKolumn = 68;

}  // namespace

TfmHTMLVal::TfmHTMLVal(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmHTMLVal");
    setModal(true);
    auto *knappar = new QHBoxLayout;
    bnNy = LaggTillAtgard(this, knappar, acNy, "Ny", 614, "Ctrl+N");
    bnAndra = LaggTillAtgard(this, knappar, acAndra, "Andra", 566, "Ctrl+E");
    bnStang = LaggTillAtgard(this, knappar, acStang, "Stang", 131, "Ctrl+Q");
    knappar->addStretch();

    sgHTMLDoc = new TGrid(this);
    sgHTMLDoc->setObjectName("sgHTMLDoc");
    sgHTMLDoc->sattKolumner(2);
    sgHTMLDoc->sattRadCeller(0, {HamtaText(122), HamtaText(245)});
    sgHTMLDoc->horizontalHeader()->setStretchLastSection(true);

    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addWidget(sgHTMLDoc, 1);

    connect(acNy, &QAction::triggered, this, &TfmHTMLVal::bnNyClick);
    connect(acAndra, &QAction::triggered, this, &TfmHTMLVal::bnAndraClick);
    connect(acStang, &QAction::triggered, this, &QDialog::accept);
    connect(sgHTMLDoc, &TGrid::doubleClicked, this, &TfmHTMLVal::bnAndraClick);

    SattTag(this, 1);
    SattFormtexter(this);
    resize(560, 420);
    AnpassaForm(this);
    sgHTMLDoc->sattKolumnbredd(0, NamnKolumn);
    PLLaddaHTMLDoc();
}

void TfmHTMLVal::PLLaddaHTMLDoc(const QString &valj)
{
    QList<QStringList> texter;
    // If the listing throws, texter stays empty and is handled like an empty list.
    try {
        texter = ListaHtmlTexter(StandardSprak());
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    // The grid has one header row plus one row per text.
    sgHTMLDoc->sattRader(int(texter.size()) + 1);
    // The first data row is marked unless valj equals the first cell of a row; for example, a valj
    // found in the third text marks row 3.
    int vald = 1;
    for (int i = 0; i < texter.size(); ++i) {
        sgHTMLDoc->sattRadCeller(i + 1, texter.at(i));
        if (!valj.isEmpty() && texter.at(i).at(0) == valj) vald = i + 1;
    }
    // With no texts, row 1 gets blank cells so there is a data row to mark. Andra then reads an
    // empty name and does nothing.
    if (texter.isEmpty()) sgHTMLDoc->sattRadCeller(1, {QString(), QString()});
    sgHTMLDoc->markera(GridRadRect(vald, vald, 0, sgHTMLDoc->kolumner()));
}

void TfmHTMLVal::bnAndraClick()
{
    // Reads column 0, the name, of the current row.
    const QString namn = sgHTMLDoc->cell(0, sgHTMLDoc->rad());
    if (namn.isEmpty()) return;
    TfmHTMLTxt fm(namn, this);
    KorDialog(fm);
    PLLaddaHTMLDoc(namn);
}

void TfmHTMLVal::bnNyClick()
{
    TfmHTMLTxt fm(QString(), this);
    KorDialog(fm);
    // The new text's name is not read back from the dialog, so the first row is marked.
    PLLaddaHTMLDoc();
}
