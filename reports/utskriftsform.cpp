/*
 * Runs a fixed printout inside the shared print frame. The constructor adds cancel and help
 * buttons to the tool row and builds the selection panel, the hidden page buffer and the progress
 * bar. FormActivate reads the settings, opens tables and fills the selection. bnUtskriftClick
 * drives one run: read the selection, open the output, write the first heading, let the subclass's
 * SkrivPoster walk its records, finish the last page, close and report the count. PNSpeedBar lets
 * events run during the walk, so cancel can be pressed mid-run.
 */
#include "reports/utskriftsform.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

TUtskriftsform::TUtskriftsform(int typ, int rubrik, const QString &buffert, QWidget *parent)
    : TUtskriftsram(typ, parent), m_rubrik(rubrik)
{
    acAvbrytUtskrift = NyAction("acAvbrytUtskrift", {QKeySequence("Ctrl+X")});
    bnAvbrytUtskrift = NyKnapp("bnAvbrytUtskrift", 758, acAvbrytUtskrift);
    // Cancel stands after the three output buttons, in the row and in the tab order.
    Verktygsrad()->insertWidget(3, bnAvbrytUtskrift);
    setTabOrder(bnFil, bnAvbrytUtskrift);
    // Help stands before Avsluta.
    QAction *acHelp = NyAction("acHelp", {QKeySequence("Ctrl+H")});
    SattTag(acHelp, 141);
    QToolButton *bnHelp = NyKnapp("bnHelp", 141, acHelp);
    Verktygsrad()->insertWidget(Verktygsrad()->indexOf(bnAvsluta), bnHelp);
    connect(acHelp, &QAction::triggered, this, [] { VisaHjalp(); });

    paUrval = new QWidget(this);
    paUrval->setObjectName("paUrval");
    Sidbuffert = new QListWidget(this);
    Sidbuffert->setObjectName(buffert);
    m_sida = Sidbuffert;
    gaProgress = new QProgressBar(this);
    gaProgress->setObjectName("gaProgress");

    auto *v = new QVBoxLayout(this);
    v->addLayout(Verktygsrad());
    v->addWidget(paUrval, 1);
    v->addWidget(gaProgress);

    connect(acAvbrytUtskrift, &QAction::triggered, this, &TUtskriftsform::bnAvbrytUtskriftClick);
}

void TUtskriftsform::FormCreate()
{
    AnpassaForm(this);
    Sidbuffert->hide();
    SattFormtexter(this);
    SattKnapptexter();
    acAvbrytUtskrift->setText(HamtaText(HamtaTag(bnAvbrytUtskrift)));
    // Cancel stays disabled until a run starts; SattSkriver enables it for the run's length.
    acAvbrytUtskrift->setEnabled(false);
}

void TUtskriftsform::FormActivate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    acAvbrytUtskrift->setEnabled(false);
    LasSkrivComGlo(lsLas);
    OppnaTabeller();
    FyllUrval();
    UtskriftsFont = font();
    SattSkrivarFont(UtskriftsTyp());
    QApplication::restoreOverrideCursor();
}

void TUtskriftsform::bnUtskriftClick(QAction *sender)
{
    // PNSpeedBar lets window messages run: no second run may start inside this one.
    if (Skriver()) return;
    // The button's tag is clamped to 1..3 and made zero-based: tag 2 gives output kind 1, and a
    // tag of 0 or 7 gives 0 or 2.
    UtskriftSatt = qBound(1, HamtaTag(sender), 3) - 1;
    UtskriftsNamn = HamtaUtskriftsnamn();
    LasUrval();
    if (!StartaUtskrift(UtskriftsTyp())) return;
    SidNr = 0;
    if (!OppnaUtskrift(UtskriftSatt)) return;
    SattSkriver(true);
    Avbryt = false;
    PNORub();
    gaProgress->setValue(0);
    gaProgress->setMaximum(AntalPoster());
    const int antal = SkrivPoster();
    // The closing page is skipped after a cancel, or when the subclass's last item already broke
    // the page. If NySida returns 1 here, that also counts as a cancel.
    if (!Avbryt && SkrivSistaSidan()) Avbryt = NySida(UtskriftSatt, Sidrader()) == 1;
    SattSkriver(false);
    StangUtskrift(UtskriftSatt);
    VisaResultat(antal);
}

void TUtskriftsform::PNORub()
{
    Sidbuffert->clear();
    ++SidNr;
    // RadNr counts the lines already written: the top margin plus the title, date and blank lines.
    // For example, a margin of 2 gives RadNr 5.
    for (int i = 0; i < ToppMarginal; ++i) LaggTillRad(" ");
    const QString rad = PositionsText(VansterMarginal) + VansterJustera(ComGlo.Namn, 31, ' ') + ' ' +
                        VansterJustera(HamtaText(m_rubrik), 22, ' ');
    // The title part is cut to 120 characters before the page number is placed 70 positions past
    // the left margin.
    LaggTillRad(rad.left(120) + PositionsText(VansterMarginal + 70) + QString::number(SidNr));
    LaggTillRad(PositionsText(VansterMarginal + 32) + VisatDatum(QDate::currentDate()));
    LaggTillRad(" ");
    RadNr = ToppMarginal + 3;
}

void TUtskriftsform::PNSpeedBar(int antal)
{
    gaProgress->setValue(antal);
    // Letting events run here is what makes the cancel button work during a run; the Skriver()
    // check in bnUtskriftClick stops a second run from starting.
    QCoreApplication::processEvents();
}

void TUtskriftsform::bnAvbrytUtskriftClick()
{
    // Cancel is disabled only when the question is answered yes; otherwise the run goes on with
    // cancel still available.
    if (!FragaAvbrytUtskrift()) return;
    acAvbrytUtskrift->setEnabled(false);
}

void TUtskriftsform::LaggTillRad(const QString &rad)
{
    Sidbuffert->addItem(rad);
}

void TUtskriftsform::VisaResultat(int antal)
{
    Meddelande(QString::number(antal) + ' ' + HamtaText(222), mtInformation, MB_OK);
}

void TUtskriftsform::hideEvent(QHideEvent *e)
{
    // Hiding the form is when subclasses get their FormDeactivate call.
    FormDeactivate();
    QDialog::hideEvent(e);
}

void TUtskriftsform::SattSkriver(bool skriver)
{
    TUtskriftsram::SattSkriver(skriver);
    acAvbrytUtskrift->setEnabled(skriver);
}
