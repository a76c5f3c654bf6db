/*
 * Builds the supplier window on top of the shared register window. It adds two tabs of three
 * address edits each, a tab listing the supplier's journals, and a print entry for that list.
 * Reading a supplier fills the addresses and journal rows from the stored links (VisaLankar). A
 * save gets the address rows back under the key being written (Lankrader). The field check runs
 * the supplier slot rules before the shared id check.
 */
#include "registers/tfmreglev.h"

#include "core/data/kopplade.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/formkit/lankvisning.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/funkts_u.h"
#include "registers/tidskriftsregister.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The longest text that each e-mail and web address edit accepts.
constexpr int AdressLangd = 200;


}  // namespace

void SattTidskriftsrubriker(TGrid *grid)
{
    TRegisterPost namn;
    // Column headings come from the journal register's name record. When that record cannot be
    // read, every heading is empty, but the grid still gets one column per journal field.
    const bool lasta = LasSkrivRegister(lsLas, tbTsReg, namn);
    QStringList rubriker;
    for (int k = 1; k <= FaltAntal(tbTsReg); ++k) rubriker << (lasta ? namn.Namn[k].trimmed() : QString());
    // Row 0 is the fixed heading row. The first two columns get set widths of 60 and 220 before
    // every column is widened to fit its heading.
    grid->sattFastaRader(1);
    grid->sattKolumner(int(rubriker.size()));
    grid->sattRadCeller(0, rubriker);
    grid->sattKolumnbredd(0, 60);
    grid->sattKolumnbredd(1, 220);
    grid->vidgaTillRubriker();
}

TfmRegLv::TfmRegLv(QWidget *parent) : TfmRegister(tbLvReg, 29, parent)
{
    setObjectName("fmRegLv");

    tsEpost = NyFlik(PageControl1, "tsEpost", 730);
    auto *epost = new QFormLayout(tsEpost);
    epost->setContentsMargins(4, 4, 4, 4);
    epost->setVerticalSpacing(1);
    // Index 0 is unused so that n 1..3 indexes both arrays directly. The second and third labels
    // share one text number.
    const int epostTexter[] = {0, 466, 528, 528};
    QLineEdit **epostFalt[] = {nullptr, &edEpost1, &edEpost2, &edEpost3};
    for (int n = 1; n <= 3; ++n) {
        lbEpost[n] = new QLabel(tsEpost);
        lbEpost[n]->setObjectName(QString("lbEpost%1").arg(n));
        SattTag(lbEpost[n], epostTexter[n]);
        auto *e = new QLineEdit(tsEpost);
        e->setObjectName(QString("edEpost%1").arg(n));
        e->setMaxLength(AdressLangd);
        epost->addRow(lbEpost[n], e);
        *epostFalt[n] = e;
    }

    tsUrl = NyFlik(PageControl1, "tsUrl", 673);
    auto *webb = new QFormLayout(tsUrl);
    webb->setContentsMargins(4, 4, 4, 4);
    webb->setVerticalSpacing(1);
    lbUrlRubrik = new QLabel(tsUrl);
    lbUrlRubrik->setObjectName("lbUrlRubrik");
    SattTag(lbUrlRubrik, 180);
    webb->addRow(lbUrlRubrik);
    const int webbTexter[] = {0, 696, 697, 698};
    QLineEdit **webbFalt[] = {nullptr, &edURL1, &edURL2, &edURL3};
    for (int n = 1; n <= 3; ++n) {
        lbURL[n] = new QLabel(tsUrl);
        lbURL[n]->setObjectName(QString("lbURL%1").arg(n));
        SattTag(lbURL[n], webbTexter[n]);
        auto *e = new QLineEdit(tsUrl);
        e->setObjectName(QString("edURL%1").arg(n));
        e->setMaxLength(AdressLangd);
        webb->addRow(lbURL[n], e);
        *webbFalt[n] = e;
    }
    // Only user edits mark the record changed. textEdited is not sent for setText, so the edits
    // that VisaLankar fills leave Andrad alone. Element 0 of Adressfalt is null, hence the start
    // at 1.
    for (int i = 1; i <= 2 * AntalLevEpost; ++i)
        connect(Adressfalt()[i], &QLineEdit::textEdited, this, [this] { Andrad = true; });

    tsTsLista = NyFlik(PageControl1, "tsTsLista", 31);
    auto *lista = new QVBoxLayout(tsTsLista);
    lista->setContentsMargins(2, 2, 2, 2);
    sgTsLista = new TGrid(tsTsLista);
    sgTsLista->setObjectName("sgTsLista");
    lista->addWidget(sgTsLista);

    meTsLista = new QAction(puSkrivUt);
    meTsLista->setObjectName("meTsLista");
    SattTag(meTsLista, 31);
    // The journal list's print entry goes in ahead of the search list's entry.
    puSkrivUt->insertAction(meSokLista, meTsLista);
    connect(meTsLista, &QAction::triggered, this, &TfmRegLv::meTsListaClick);

    // Called last so that the layout and captions also cover the tabs and the print entry made
    // above.
    FormCreate();
}

TfmRegLv::~TfmRegLv() = default;

QList<int> TfmRegLv::Tabeller() const
{
    // The supplier register plus the tables that the address tabs and the journal list read.
    return {tbLvReg, tbURL, tbTsLev, tbTsReg};
}

void TfmRegLv::SattFlikrubriker()
{
    SattTidskriftsrubriker(sgTsLista);
}

std::array<QLineEdit *, 7> TfmRegLv::Adressfalt() const
{
    // Element 0 stays null so the indexes match TLevAdresser's slots from 1. The e-mail edits come
    // before the web edits.
    return {nullptr, edEpost1, edEpost2, edEpost3, edURL1, edURL2, edURL3};
}

TLevAdresser TfmRegLv::Visade() const
{
    TLevAdresser a;
    const auto falt = Adressfalt();
    for (int i = 1; i <= 2 * AntalLevEpost; ++i) a[i] = falt[i]->text();
    return a;
}

void TfmRegLv::VisaLankar()
{
    // When no record is shown (empty register), the tabs are cleared instead of being read under
    // an empty key.
    if (AktuellNyckel.isEmpty()) {
        RensaLankar();
        return;
    }
    const TLevAdresser adresser = HamtaLeverantorsadresser(AktuellNyckel);
    const auto falt = Adressfalt();
    for (int i = 1; i <= 2 * AntalLevEpost; ++i) falt[i]->setText(adresser[i]);
    // One grid row for each journal linked to this supplier through tbTsLev.
    FyllGridrader(sgTsLista, LankadeTidskrifter(tbTsLev, AktuellNyckel));
}

void TfmRegLv::RensaLankar()
{
    // The check skips the null element 0.
    for (QLineEdit *e : Adressfalt())
        if (e) e->clear();
    RensaGrid(sgTsLista);
}

bool TfmRegLv::KontrollFalt(int k)
{
    // Values in the search form are never checked.
    if (Tag() == rlSokform) return false;
    // Only the first 120 characters are judged. An invalid value shows the error text and stops
    // the checks; a valid one still goes through the id check.
    if (OgiltigtLeverantorsfalt(k, Faltvarde(k).left(120))) {
        Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
        return true;
    }
    return KontrollFaltId(k);
}

QList<TPost> TfmRegLv::Lankrader(int tabell) const
{
    // Only the address table gets rows from this window, built from the addresses now shown under
    // the key being saved. Any other link table gets an empty list.
    return tabell == tbURL ? Leverantorsadressrader(NyNyckel, Visade()) : QList<TPost>();
}

void TfmRegLv::meTsListaClick()
{
    SkrivUtGrid(sgTsLista, meTsLista->text());
}
