/*
 * Builds the print window for preliminary claims: two editable supplier boxes give a from/to range
 * and a third box gives the year, laid out under the toolbar of TUtskriftsram. FormActivate
 * refills these boxes from the supplier table each time the window activates. bnUtskriftClick then
 * passes the range, the year and the day to Utskrift.Kor, which reports progress through the two
 * callbacks set in the constructor. SattSkriver keeps the cancel action enabled only while a run
 * is going, and PNORub and FNSidKontroll hand the frame's page hooks on to Utskrift.
 */
#include "workflow/tfmutprelrekl.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TfmUtPrelRekl *fmUtPrelRekl = nullptr;

namespace {

// Creates a hidden list parented to agare, so Qt deletes it together with its owner.
QListWidget *DoldLista(QWidget *agare, const char *namn)
{
    auto *l = new QListWidget(agare);
    l->setObjectName(namn);
    l->hide();
    return l;
}

}  // namespace

TfmUtPrelRekl::TfmUtPrelRekl(QWidget *parent) : TUtskriftsram(TypArbetslista, parent)
{
    setObjectName("fmUtPrelRekl");
    resize(520, 220);

    acAvbrytUtskrift = NyAction("acAvbrytUtskrift", {QKeySequence("Ctrl+X")});
    bnAvbrytUtskrift = NyKnapp("bnAvbrytUtskrift", 758, acAvbrytUtskrift);
    Verktygsrad()->insertWidget(3, bnAvbrytUtskrift);
    setTabOrder(bnFil, bnAvbrytUtskrift);
    acHelp = NyAction("acHelp", {QKeySequence("Ctrl+H")});
    bnHelp = NyKnapp("bnHelp", 141, acHelp);
    Verktygsrad()->insertWidget(Verktygsrad()->indexOf(bnAvsluta), bnHelp);

    lbRubrik = SkapaEtikett(this, "lbRubrik", 419);
    lbFrom = SkapaEtikett(this, "lbFrom", 362);
    lbTom = SkapaEtikett(this, "lbTom", 363);
    const auto kombinationsruta = [this](const char *namn, bool skrivbar) {
        auto *c = new QComboBox(this);
        c->setObjectName(namn);
        c->setEditable(skrivbar);
        return c;
    };
    cbLvFrom = kombinationsruta("cbLvFrom", true);
    cbLvTom = kombinationsruta("cbLvTom", true);
    cbUtgAr = kombinationsruta("cbUtgAr", false);
    liSort = DoldLista(this, "liSort");
    liAnKom = DoldLista(this, "liAnKom");
    liLista = DoldLista(this, "liLista");
    m_sida = liLista;
    gaProgress = new QProgressBar(this);
    gaProgress->setObjectName("gaProgress");
    gaProgress->hide();

    auto *g = new QGridLayout;
    g->addWidget(lbFrom, 0, 0);
    g->addWidget(cbLvFrom, 0, 1);
    g->addWidget(lbTom, 1, 0);
    g->addWidget(cbLvTom, 1, 1);
    g->addWidget(lbRubrik, 2, 0);
    g->addWidget(cbUtgAr, 2, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(Verktygsrad());
    v->addLayout(g);
    v->addStretch();
    v->addWidget(gaProgress);

    AnpassaForm(this);
    SattFormtexter(this);
    SattKnapptexter();
    acAvbrytUtskrift->setText(HamtaText(HamtaTag(bnAvbrytUtskrift)));
    acAvbrytUtskrift->setEnabled(false);
    acHelp->setText(HamtaText(HamtaTag(bnHelp)));
    // When the language code text is "T", the title word is used as it stands; otherwise it is
    // lowercased so that it reads after txUtskriftAv.
    const QString namn =
        HamtaText(txSprakkod) == u"T" ? HamtaText(txPrelReklamationer) : HamtaText(txPrelReklamationer).toLower();
    setWindowTitle(HamtaText(txUtskriftAv) + ' ' + namn);

    connect(acAvbrytUtskrift, &QAction::triggered, this, &TfmUtPrelRekl::bnAvbrytUtskriftClick);
    connect(acHelp, &QAction::triggered, this, &TfmUtPrelRekl::bnHelpClick);
    // The maximum is kept at least 1. With 0 steps the bar then stays empty, because a range of
    // 0..0 would turn it into Qt's busy indicator.
    Utskrift.SattAntalSteg = [this](int antal) {
        gaProgress->setValue(0);
        gaProgress->setMaximum(qMax(1, antal));
    };
    // Kor runs on the GUI thread, so processEvents here is what lets a click on the cancel button
    // be handled during a run.
    Utskrift.Steg = [this](int steg) {
        gaProgress->setValue(steg);
        QCoreApplication::processEvents();
    };
    // Only the first instance registers itself globally; the destructor clears the pointer only if
    // it is still this instance.
    if (!fmUtPrelRekl) fmUtPrelRekl = this;
}

TfmUtPrelRekl::~TfmUtPrelRekl()
{
    if (fmUtPrelRekl == this) fmUtPrelRekl = nullptr;
}

void TfmUtPrelRekl::FormActivate()
{
    for (int t : {tbLvReg, tbTsReg, tbTsLev, tbAnKom}) OppnaTabell(t);
    LasSkrivComGlo(lsLas);
    QStringList leverantorer;
    TPost lev;
    // ForstaPost and NastaPost return true at the end of the table. Each entry is the name padded
    // with spaces to LvNamnBredd, then a backslash, then the supplier id.
    for (bool slut = ForstaPost(tbLvReg, ixPrimar, lev); !slut; slut = NastaPost(tbLvReg, ixPrimar, lev))
        leverantorer << VansterJustera(TrimHoger(lev[fLvReg::Namn]), LvNamnBredd, u' ') + '\\' +
                            TrimHoger(lev[fLvReg::LvId]);
    // Swedish collation, without regard to case, puts å, ä and ö after z. stable_sort keeps table
    // order for entries that compare equal.
    QCollator kollator(QLocale(QLocale::Swedish, QLocale::Sweden));
    kollator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(leverantorer.begin(), leverantorer.end(),
                     [&](const QString &a, const QString &b) { return kollator.compare(a, b) < 0; });
    for (QComboBox *c : {cbLvFrom, cbLvTom}) {
        c->clear();
        c->addItems(leverantorer);
        // Both boxes start with nothing chosen and empty text, so the range stays empty unless the
        // user picks or types a supplier.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    UtskriftsFont = font();
    SattSkrivarFont(TypArbetslista);
    const int ar = QDate::currentDate().year();
    cbUtgAr->clear();
    // For a current year Y the box lists Y, Y-1, … down to 1990, then one last entry "1990 - Y"
    // for the whole span; index 0 selects Y.
    for (int a = ar; a >= 1990; --a) cbUtgAr->addItem(QString::number(a));
    cbUtgAr->addItem(QStringLiteral("1990 - ") + QString::number(ar));
    cbUtgAr->setCurrentIndex(0);
    gaProgress->setValue(0);
}

void TfmUtPrelRekl::bnUtskriftClick(QAction *sender)
{
    // This stops a second run from starting while one is going, since processEvents during a run
    // can deliver another click.
    if (Skriver()) return;
    // The sender's tag is clamped to 1..3 and made zero-based: a tag of 5 gives 2, and a tag of 0
    // gives 0.
    const int satt = qBound(1, HamtaTag(sender), 3) - 1;
    UtskriftsNamn = HamtaUtskriftsnamn();
    SattSkriver(true);
    gaProgress->show();
    // A non-empty Idag replaces the real date for this run.
    const int antal = Utskrift.Kor(satt, cbLvFrom->currentText(), cbLvTom->currentText(), cbUtgAr->currentText(),
                                   Idag.isEmpty() ? DagensDatum() : Idag);
    gaProgress->hide();
    SattSkriver(false);
    // A negative count shows no message.
    if (antal >= 0) Meddelande(QString::number(antal) + ' ' + HamtaText(222), mtInformation, MB_OK);
}

void TfmUtPrelRekl::PNORub()
{
    Utskrift.PNORub();
}

bool TfmUtPrelRekl::FNSidKontroll(int antal)
{
    const int sida = SidNr;
    Utskrift.FNSidKontroll(antal);
    // Returns true only when the page check in Utskrift changed SidNr.
    return SidNr != sida;
}

void TfmUtPrelRekl::bnAvbrytUtskriftClick()
{
    // Nothing changes unless the user confirms. Disabling the action afterwards blocks a second
    // cancel request.
    if (!FragaAvbrytUtskrift()) return;
    acAvbrytUtskrift->setEnabled(false);
}

void TfmUtPrelRekl::bnHelpClick()
{
    VisaHjalp();
}

void TfmUtPrelRekl::SattSkriver(bool skriver)
{
    // The base class runs first; the cancel action then follows the printing state.
    TUtskriftsram::SattSkriver(skriver);
    acAvbrytUtskrift->setEnabled(skriver);
}
