/*
 * Builds the web visit statistics dialog from the shared statistics tool bar and a from/to date
 * pair. Showing the dialog opens the web statistics table. Compute sums the visits between the two
 * dates through BeraknaWebbesok and replaces the list with the formatted rows. Printing prints a
 * picture of the window.
 */
#include "reports/tfmwebstatistik.h"

#include "core/data/dbanrop.h"
#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "reports/statistik.h"
#include "reports/tfmvisastatistik.h"

#include <QAction>
#include <QDate>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfmWebStatistik::TfmWebStatistik(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmWebStatistik");
    resize(520, 420);
    ByggStatistikram(this, bnBerakna, bnSkrivUt, bnHelp, bnAvsluta, meSkarmKopia);
    const auto etikett = [this](const char *namn, int tag) {
        auto *lb = new QLabel(this);
        lb->setObjectName(namn);
        SattTag(lb, tag);
        return lb;
    };
    lbRubrik = etikett("lbRubrik", 402);
    lbPeriod = etikett("lbPeriod", 204);
    lbFrom = etikett("lbFrom", 670);
    lbTom = etikett("lbTom", 671);
    // Built from numbers and shown year-month-day, whatever the locale.
    const QDate idag = QDate::currentDate();
    // The period starts on the first of the current month and ends today, so the 17th of a month
    // gives the 1st to the 17th.
    dtFrom = new QDateEdit(QDate(idag.year(), idag.month(), 1), this);
    dtFrom->setObjectName("dtFrom");
    dtTom = new QDateEdit(idag, this);
    dtTom->setObjectName("dtTom");
    for (QDateEdit *dt : {dtFrom, dtTom}) {
        // Both editors share the display format from DatumVisningsformat and open a calendar to
        // pick from.
        dt->setDisplayFormat(DatumVisningsformat());
        dt->setCalendarPopup(true);
    }
    liLista = new QListWidget(this);
    liLista->setObjectName("liLista");
    liLista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *verktyg = new QHBoxLayout;
    for (QToolButton *b : {bnBerakna, bnSkrivUt, bnHelp, bnAvsluta}) verktyg->addWidget(b);
    verktyg->addStretch(1);
    auto *period = new QGridLayout;
    period->addWidget(lbPeriod, 0, 0);
    period->addWidget(lbFrom, 0, 1);
    period->addWidget(dtFrom, 0, 2);
    period->addWidget(lbTom, 1, 1);
    period->addWidget(dtTom, 1, 2);
    auto *v = new QVBoxLayout(this);
    v->addLayout(verktyg);
    v->addWidget(lbRubrik);
    v->addLayout(period);
    v->addWidget(liLista, 1);
    // Compute is wired here because ByggStatistikram leaves it to the caller.
    connect(bnBerakna, &QToolButton::clicked, this, &TfmWebStatistik::PLVisaStatistik);
    connect(bnSkrivUt, &QToolButton::clicked, this, &TfmWebStatistik::bnSkrivUtClick);

    AnpassaForm(this);
    SattFormtexter(this);
    meSkarmKopia->setText(HamtaText(778));
    setWindowTitle(HamtaText(737) + QStringLiteral(", ") + HamtaText(203).toLower());
}

void TfmWebStatistik::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TfmWebStatistik::FormActivate()
{
    OppnaTabell(tbWebStat);
}

void TfmWebStatistik::PLVisaStatistik()
{
    liLista->clear();
    // The dates are passed as set, and each computation replaces the list rather than adding to
    // it.
    liLista->addItems(Webrader(BeraknaWebbesok(dtFrom->date(), dtTom->date())));
}

void TfmWebStatistik::bnSkrivUtClick()
{
    SkrivUtFormbild(this);
}
