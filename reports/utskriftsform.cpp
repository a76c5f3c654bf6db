#include "reports/utskriftsform.h"

#include "core/formstil.h"
#include "core/funkprn.h"
#include "core/funkts_u.h"
#include "core/installningar.h"
#include "core/strangrutiner.h"
#include "core/tfmsparafil.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPrintDialog>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QAction *NyAction(QObject *lista, const char *namn, const QList<QKeySequence> &tangenter)
{
    auto *a = new QAction(lista);
    a->setObjectName(namn);
    a->setShortcuts(tangenter);
    return a;
}

QToolButton *NyKnapp(QWidget *agare, const char *namn, int tag, QAction *action)
{
    auto *b = new QToolButton(agare);
    b->setObjectName(namn);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setDefaultAction(action);
    SattTag(b, tag);
    return b;
}

}  // namespace

TUtskriftsform::TUtskriftsform(int typ, int rubrik, const QString &buffert, QWidget *parent)
    : QDialog(parent), m_typ(typ), m_rubrik(rubrik)
{
    setModal(true);

    alNavigator = new QObject(this);
    alNavigator->setObjectName("alNavigator");
    acSkrivare = NyAction(alNavigator, "acSkrivare", {QKeySequence("Ctrl+P"), QKeySequence(Qt::Key_F12)});
    acSkarm = NyAction(alNavigator, "acSkarm", {QKeySequence("Ctrl+S")});
    acFil = NyAction(alNavigator, "acFil", {QKeySequence("Ctrl+F")});
    acValjSkrivare = NyAction(alNavigator, "acValjSkrivare", {QKeySequence("Ctrl+Alt+P")});
    acValjFont = NyAction(alNavigator, "acValjFont", {QKeySequence("Ctrl+Alt+F")});
    acAvbrytUtskrift = NyAction(alNavigator, "acAvbrytUtskrift", {QKeySequence("Ctrl+X")});
    acAvsluta = NyAction(alNavigator, "acAvsluta", {QKeySequence("Ctrl+Q")});
    for (QAction *a : {acSkrivare, acSkarm, acFil, acValjSkrivare, acValjFont, acAvbrytUtskrift, acAvsluta})
        addAction(a);

    auto *verktyg = new QHBoxLayout;
    bnSkrivare = NyKnapp(this, "bnSkrivare", 54, acSkrivare);
    bnSkarm = NyKnapp(this, "bnSkarm", 55, acSkarm);
    bnFil = NyKnapp(this, "bnFil", 79, acFil);
    bnAvbrytUtskrift = NyKnapp(this, "bnAvbrytUtskrift", 758, acAvbrytUtskrift);
    bnValjSkrivare = NyKnapp(this, "bnValjSkrivare", 132, acValjSkrivare);
    bnValjFont = NyKnapp(this, "bnValjFont", 520, acValjFont);
    bnAvsluta = NyKnapp(this, "bnAvsluta", 131, acAvsluta);
    for (QToolButton *b : {bnSkrivare, bnSkarm, bnFil, bnAvbrytUtskrift, bnValjSkrivare, bnValjFont, bnAvsluta})
        verktyg->addWidget(b);
    verktyg->addStretch();

    paUrval = new QWidget(this);
    paUrval->setObjectName("paUrval");
    Sidbuffert = new QListWidget(this);
    Sidbuffert->setObjectName(buffert);
    gaProgress = new QProgressBar(this);
    gaProgress->setObjectName("gaProgress");

    auto *v = new QVBoxLayout(this);
    v->addLayout(verktyg);
    v->addWidget(paUrval, 1);
    v->addWidget(gaProgress);

    for (QAction *a : {acSkrivare, acSkarm, acFil})
        connect(a, &QAction::triggered, this, [this, a] { ValjUtskriftSatt(a); });
    for (QAction *a : {acValjSkrivare, acValjFont})
        connect(a, &QAction::triggered, this, [this, a] { SkrivareFontClick(a); });
    connect(acAvbrytUtskrift, &QAction::triggered, this, &TUtskriftsform::bnAvbrytUtskriftClick);
    connect(acAvsluta, &QAction::triggered, this, &TUtskriftsform::bnAvslutaClick);
}

void TUtskriftsform::FormCreate()
{
    AnpassaForm(this);
    Sidbuffert->hide();
    SattFormtexter(this);
    // The actions' Tags choose the target and the dialog; they are set
    // after the texts, which take the buttons' numbers.
    const QList<QToolButton *> knappar{bnSkrivare, bnSkarm, bnFil, bnAvbrytUtskrift,
                                       bnValjSkrivare, bnValjFont, bnAvsluta};
    for (QToolButton *b : knappar) b->defaultAction()->setText(HamtaText(HamtaTag(b)));
    SattTag(acSkrivare, 1);
    SattTag(acSkarm, 2);
    SattTag(acFil, 3);
    SattTag(acValjSkrivare, 1);
    SattTag(acValjFont, 2);
    acAvbrytUtskrift->setEnabled(false);
}

void TUtskriftsform::FormActivate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    acAvbrytUtskrift->setEnabled(false);
    LasSkrivComGlo(0);
    OppnaTabeller();
    FyllUrval();
    UtskriftsFont = font();
    SattSkrivarFont(m_typ);
    QApplication::restoreOverrideCursor();
}

void TUtskriftsform::ValjUtskriftSatt(QAction *sender)
{
    if (m_skriver) return;
    if (HamtaTag(sender) == 3 && !(fmSparaFil && fmSparaFil->ValjTextfil())) return;
    bnUtskriftClick(sender);
}

void TUtskriftsform::bnUtskriftClick(QAction *sender)
{
    // PNSpeedBar lets window messages run: no second run may start inside this one.
    if (m_skriver) return;
    UtskriftSatt = qBound(1, HamtaTag(sender), 3) - 1;
    LasUrval();
    if (!StartaUtskrift(m_typ)) return;
    SidNr = 0;
    if (!OppnaUtskrift(UtskriftSatt)) return;
    SattSkriver(true);
    Avbryt = false;
    PNORub();
    gaProgress->setValue(0);
    gaProgress->setMaximum(AntalPoster());
    const int antal = SkrivPoster();
    if (!Avbryt && SkrivSistaSidan()) Avbryt = NySida(UtskriftSatt, Sidrader()) == 1;
    SattSkriver(false);
    StangUtskrift(UtskriftSatt);
    VisaResultat(antal);
}

void TUtskriftsform::PNORub()
{
    Sidbuffert->clear();
    ++SidNr;
    for (int i = 0; i < ToppMarginal; ++i) LaggTillRad(" ");
    const QString rad = PositionsText(VansterMarginal) + VansterJustera(ComGlo.Namn, 31, ' ') + ' ' +
                        VansterJustera(HamtaText(m_rubrik), 22, ' ');
    LaggTillRad(rad.left(120) + PositionsText(VansterMarginal + 70) + QString::number(SidNr));
    LaggTillRad(PositionsText(VansterMarginal + 32) + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    LaggTillRad(" ");
    RadNr = ToppMarginal + 3;
}

bool TUtskriftsform::FNSidKontroll(int antal)
{
    if (RadNr + antal <= RaderPerSida) return false;
    // A stopped run outputs no further page.
    if (!Avbryt) Avbryt = NySida(UtskriftSatt, Sidrader()) == 1;
    PNORub();
    return true;
}

void TUtskriftsform::PNSpeedBar(int antal)
{
    gaProgress->setValue(antal);
    QCoreApplication::processEvents();
}

void TUtskriftsform::bnAvbrytUtskriftClick()
{
    if (Meddelande(HamtaText(82), 3, MB_YESNO) != ID_YES) return;
    Avbryt = true;
    acAvbrytUtskrift->setEnabled(false);
}

void TUtskriftsform::SkrivareFontClick(QAction *sender)
{
    if (HamtaTag(sender) == 1) {
        // The dialog works on the printer the run will use.
        ValjTypensSkrivare(m_typ);
        QPrintDialog dialog(Skrivare(), this);
        dialog.setObjectName("PrintDialog1");
        KorDialog(dialog);
        return;
    }
    QFontDialog dialog(UtskriftsFont, this);
    dialog.setObjectName("FontDialog1");
    if (KorDialog(dialog) == QDialog::Accepted) UtskriftsFont = dialog.currentFont();
}

void TUtskriftsform::bnAvslutaClick()
{
    reject();
}

void TUtskriftsform::reject()
{
    if (!m_skriver) QDialog::reject();
}

void TUtskriftsform::LaggTillRad(const QString &rad)
{
    Sidbuffert->addItem(rad);
}

QStringList TUtskriftsform::Sidrader() const
{
    QStringList rader;
    for (int i = 0; i < Sidbuffert->count(); ++i) rader << Sidbuffert->item(i)->text();
    return rader;
}

void TUtskriftsform::VisaResultat(int antal)
{
    Meddelande(QString::number(antal) + ' ' + HamtaText(222), 2, MB_OK);
}

void TUtskriftsform::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TUtskriftsform::hideEvent(QHideEvent *e)
{
    FormDeactivate();
    QDialog::hideEvent(e);
}

void TUtskriftsform::SattSkriver(bool skriver)
{
    m_skriver = skriver;
    acAvbrytUtskrift->setEnabled(skriver);
    for (QAction *a : {acSkrivare, acSkarm, acFil, acValjSkrivare, acValjFont, acAvsluta}) a->setEnabled(!skriver);
}
