/*
 * The subject register window: the shared register window plus a tab listing the journals linked
 * to the current subject, with a print entry for that list.
 */
#include "registers/tfmregamne.h"

#include "core/data/kopplade.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/formkit/lankvisning.h"
#include "registers/tidskriftsregister.h"
#include "registers/tfmreglev.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

void ClearSokPost()
{
    Sokvarden.fill(QString());
}

TfmRegAm::TfmRegAm(QWidget *parent) : TfmRegister(tbAmReg, 681, parent)
{
    setObjectName("fmRegAm");
    ClearSokPost();

    tsTsLista = new QWidget;
    tsTsLista->setObjectName("tsTsLista");
    SattTag(tsTsLista, 31);
    PageControl1->addTab(tsTsLista, QString());
    auto *lista = new QVBoxLayout(tsTsLista);
    lista->setContentsMargins(2, 2, 2, 2);
    sgTsLista = new TGrid(tsTsLista);
    sgTsLista->setObjectName("sgTsLista");
    lista->addWidget(sgTsLista);

    meTsLista = new QAction(puSkrivUt);
    meTsLista->setObjectName("meTsLista");
    SattTag(meTsLista, 31);
    // The journal-list entry goes into the print menu just before the search-list entry.
    puSkrivUt->insertAction(meSokLista, meTsLista);
    connect(meTsLista, &QAction::triggered, this, &TfmRegAm::meTsListaClick);

    // The tab and the menu entry exist before FormCreate runs.
    FormCreate();
}

TfmRegAm::~TfmRegAm() = default;

QList<int> TfmRegAm::Tabeller() const
{
    return {tbAmReg, tbURL, tbTsAmne, tbTsReg};
}

void TfmRegAm::SattFlikrubriker()
{
    SattTidskriftsrubriker(sgTsLista);
}

void TfmRegAm::VisaLankar()
{
    // The journals linked to AktuellNyckel through tbTsAmne fill the grid.
    FyllGridrader(sgTsLista, LankadeTidskrifter(tbTsAmne, AktuellNyckel));
}

void TfmRegAm::RensaLankar()
{
    RensaGrid(sgTsLista);
}

void TfmRegAm::meTsListaClick()
{
    SkrivUtGrid(sgTsLista, meTsLista->text());
}
