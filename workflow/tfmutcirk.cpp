#include "workflow/tfmutcirk.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfmUtCirk::TfmUtCirk(QWidget *parent) : TUtskriftsram(TypCirkLista, parent)
{
    setObjectName("fmUtCirk");
    SattTag(this, 216);
    resize(560, 200);

    acAvbrytUtskrift = NyAction("acAvbrytUtskrift", {QKeySequence("Ctrl+X")});
    bnAvbrytUtskrift = NyKnapp("bnAvbrytUtskrift", 758, acAvbrytUtskrift);
    Verktygsrad()->insertWidget(3, bnAvbrytUtskrift);
    setTabOrder(bnFil, bnAvbrytUtskrift);

    pnIdag = new QWidget(this);
    pnIdag->setObjectName("pnIdag");
    lbIdag = SkapaEtikett(pnIdag, "lbIdag", 298);
    (new QVBoxLayout(pnIdag))->addWidget(lbIdag);

    pnDatum = new QWidget(this);
    pnDatum->setObjectName("pnDatum");
    lbDatum = SkapaEtikett(pnDatum, "lbDatum", 200);
    auto *lbAnkDatum = SkapaEtikett(pnDatum, "lbAnkDatum", 299);
    edAnkDatum = new QDateEdit(QDate::currentDate(), pnDatum);
    edAnkDatum->setObjectName("edAnkDatum");
    edAnkDatum->setDisplayFormat("yyyyMMdd");
    edAnkDatum->setCalendarPopup(true);
    auto *d = new QVBoxLayout(pnDatum);
    d->addWidget(lbDatum);
    auto *rad = new QHBoxLayout;
    rad->addWidget(lbAnkDatum);
    rad->addWidget(edAnkDatum);
    rad->addStretch();
    d->addLayout(rad);

    pnExtra = new QWidget(this);
    pnExtra->setObjectName("pnExtra");
    lbExtra = SkapaEtikett(pnExtra, "lbExtra", 434);
    sgExtra = new QTableWidget(0, 7, pnExtra);
    sgExtra->setObjectName("sgExtra");
    auto *e = new QVBoxLayout(pnExtra);
    e->addWidget(lbExtra);
    e->addWidget(sgExtra);

    gaProgress = new QProgressBar(this);
    gaProgress->setObjectName("gaProgress");

    auto *v = new QVBoxLayout(this);
    v->addLayout(Verktygsrad());
    v->addWidget(SkapaEtikett(this, "lbValj", 531));
    v->addWidget(pnIdag);
    v->addWidget(pnDatum);
    v->addWidget(pnExtra, 1);
    v->addWidget(gaProgress);

    AnpassaForm(this);
    SattFormtexter(this);
    SattKnapptexter();
    acAvbrytUtskrift->setText(HamtaText(HamtaTag(bnAvbrytUtskrift)));
    acAvbrytUtskrift->setEnabled(false);

    disconnect(acValjSkrivare, &QAction::triggered, this, nullptr);
    disconnect(acValjFont, &QAction::triggered, this, nullptr);
    for (QAction *a : {acValjSkrivare, acValjFont})
        connect(a, &QAction::triggered, this, [this, a] { ValjSkrivareFont(a); });
    connect(acAvbrytUtskrift, &QAction::triggered, this, &TfmUtCirk::bnAvbrytUtskriftClick);

    Utskrift.SattAntalSteg = [this](int antal) {
        gaProgress->setValue(0);
        gaProgress->setMaximum(qMax(1, antal));
    };
    Utskrift.Steg = [this](int steg) {
        gaProgress->setValue(steg);
        QCoreApplication::processEvents();
    };
}

void TfmUtCirk::FormActivate()
{
    const int lage = HamtaTag(this) >= cuIdag && HamtaTag(this) <= cuExtra ? HamtaTag(this) : cuIdag;
    pnIdag->setVisible(lage == cuIdag);
    pnDatum->setVisible(lage == cuVissDag);
    pnExtra->setVisible(lage == cuExtra);
    setProperty("HelpContext", lage == cuIdag ? 68 : lage == cuVissDag ? 56 : 69);
    LasSkrivComGlo(lsLas);
    if (m_forberedd) return;
    for (int t : {tbPsReg, tbTsReg, tbPsTsCirk, tbPsTsDir, tbAnKom, tbAnsvar, tbRetur}) OppnaTabell(t);
    Utskrift.Forbered();
    m_forberedd = true;
}

QList<TExtraRad> TfmUtCirk::ExtraRader() const
{
    QList<TExtraRad> rader;
    const QString idag = QDate::currentDate().toString("yyyyMMdd");
    for (int r = 0; r < sgExtra->rowCount(); ++r) {
        QStringList kolumner;
        for (int k = 0; k < sgExtra->columnCount(); ++k)
            kolumner << (sgExtra->item(r, k) ? sgExtra->item(r, k)->text() : QString());
        const TExtraRad rad = TolkaExtraRad(kolumner, idag);
        if (rad.Omgangar > 0) rader << rad;
    }
    return rader;
}

void TfmUtCirk::bnUtskriftClick(QAction *sender)
{
    if (Skriver()) return;
    if (!m_forberedd) FormActivate();
    const int lage = HamtaTag(this) >= cuIdag && HamtaTag(this) <= cuExtra ? HamtaTag(this) : cuIdag;
    const int satt = qBound(1, HamtaTag(sender), 3) - 1;
    UtskriftsNamn = HamtaUtskriftsnamn();
    SattSkriver(true);
    Utskrift.Kor(lage, satt, edAnkDatum->date().toString("yyyyMMdd"), lage == cuExtra ? ExtraRader() : QList<TExtraRad>{});
    SattSkriver(false);
}

void TfmUtCirk::PNORub()
{
    Utskrift.PNORub();
}

bool TfmUtCirk::FNSidKontroll(int antal)
{
    const int sida = SidNr;
    Utskrift.FNSidKontroll(antal);
    return SidNr != sida;
}

void TfmUtCirk::bnAvbrytUtskriftClick()
{
    if (Meddelande(HamtaText(82), mtFraga, MB_YESNO) != ID_YES) return;
    Avbryt = true;
    acAvbrytUtskrift->setEnabled(false);
    bnAvbrytUtskrift->hide();
}

void TfmUtCirk::ValjSkrivareFont(QAction *sender)
{
    SkrivareFontClick(sender);
}

void TfmUtCirk::SattSkriver(bool skriver)
{
    TUtskriftsram::SattSkriver(skriver);
    acAvbrytUtskrift->setEnabled(skriver);
    bnAvbrytUtskrift->setVisible(true);
}
