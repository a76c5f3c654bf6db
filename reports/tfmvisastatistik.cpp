/*
 * Builds the arrival statistics dialog and the tool bar it shares with the web statistics window.
 * Showing the dialog opens the arrival table and sets the gauge's maximum to its record count.
 * Compute passes the chosen year to BeraknaAnkomster, moves the gauge through its callback, and
 * lists the formatted rows. The print button and the pop-up entry both print a picture of the
 * window.
 */
#include "reports/tfmvisastatistik.h"

#include "core/data/dbanrop.h"
#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "reports/statistik.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

// Creates the four buttons and the pop-up entry and returns them through the references. The
// caller lays them out, wires compute and print, and sets the entry's text; help and quit are
// wired here.
void ByggStatistikram(QDialog *form, QToolButton *&berakna, QToolButton *&skrivUt, QToolButton *&hjalp,
                      QToolButton *&avsluta, QAction *&skarmKopia)
{
    const auto knapp = [form](const char *namn, int tag) {
        auto *b = new QToolButton(form);
        b->setObjectName(namn);
        SattTag(b, tag);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    berakna = knapp("bnBerakna", 20);
    skrivUt = knapp("bnSkrivUt", 114);
    hjalp = knapp("bnHelp", 141);
    avsluta = knapp("bnAvsluta", 131);
    skarmKopia = new QAction(form);
    skarmKopia->setObjectName("meSkarmKopia");
    SattTag(skarmKopia, 778);
    form->addAction(skarmKopia);
    // The form's actions become its right-click menu, so the print entry is the only item.
    form->setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(skarmKopia, &QAction::triggered, form, [form] { SkrivUtFormbild(form); });
    QObject::connect(hjalp, &QToolButton::clicked, form, [] { VisaHjalp(); });
    QObject::connect(avsluta, &QToolButton::clicked, form, &QDialog::reject);
}

TfmVisaStatistik::TfmVisaStatistik(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmVisaStatistik");
    resize(420, 420);
    ByggStatistikram(this, bnBerakna, bnSkrivUt, bnHelp, bnAvsluta, meSkarmKopia);
    lbRubrik = new QLabel(this);
    lbRubrik->setObjectName("lbRubrik");
    SattTag(lbRubrik, 738);
    lbAr = new QLabel(this);
    lbAr->setObjectName("lbAr");
    SattTag(lbAr, 739);
    cbAr = new QComboBox(this);
    cbAr->setObjectName("cbAr");
    // Years run from the current one down to 1991, newest first, so index 0 is the current year.
    for (int ar = QDate::currentDate().year(); ar >= 1991; --ar) cbAr->addItem(QString::number(ar));
    cbAr->setCurrentIndex(0);
    liLista = new QListWidget(this);
    liLista->setObjectName("liLista");
    liLista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The heading takes the list's fixed-width font, so both use the same character widths.
    lbRubrik->setFont(liLista->font());
    gaProgress = new QProgressBar(this);
    gaProgress->setObjectName("gaProgress");
    // The gauge shows a run's progress and keeps its place while hidden at rest.
    QSizePolicy plats = gaProgress->sizePolicy();
    plats.setRetainSizeWhenHidden(true);
    gaProgress->setSizePolicy(plats);
    gaProgress->hide();

    auto *verktyg = new QHBoxLayout;
    for (QToolButton *b : {bnBerakna, bnSkrivUt, bnHelp, bnAvsluta}) verktyg->addWidget(b);
    verktyg->addStretch(1);
    auto *ar = new QHBoxLayout;
    ar->addWidget(lbAr);
    ar->addWidget(cbAr);
    ar->addStretch(1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(verktyg);
    v->addLayout(ar);
    v->addWidget(lbRubrik);
    v->addWidget(liLista, 1);
    v->addWidget(gaProgress);
    connect(bnBerakna, &QToolButton::clicked, this, &TfmVisaStatistik::bnBeraknaClick);
    connect(bnSkrivUt, &QToolButton::clicked, this, &TfmVisaStatistik::bnSkrivUtClick);

    AnpassaForm(this);
    SattFormtexter(this);
    meSkarmKopia->setText(HamtaText(778));
    setWindowTitle(HamtaText(737) + QStringLiteral(", ") + HamtaText(65).toLower());
}

void TfmVisaStatistik::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TfmVisaStatistik::FormActivate()
{
    OppnaTabell(tbAnKom);
    // qMax keeps the maximum at least 1. An empty table would otherwise give a 0..0 range, which
    // QProgressBar shows as a busy indicator.
    gaProgress->setMaximum(qMax(1, AntalPoster(tbAnKom)));
}

void TfmVisaStatistik::bnBeraknaClick()
{
    liLista->clear();
    gaProgress->setValue(0);
    gaProgress->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The year comes from the combo text, which only ever holds the numbers added in the
    // constructor. The callback sets the gauge to the value it is given.
    const TAnkomststatistik s = BeraknaAnkomster(cbAr->currentText().toInt(), [this](int gangna) {
        gaProgress->setValue(gangna);
        return true;
    });
    QApplication::restoreOverrideCursor();
    gaProgress->hide();
    // The list is refilled only after the computation, once the cursor is restored and the gauge
    // hidden.
    liLista->addItems(Ankomstrader(s));
}

void TfmVisaStatistik::bnSkrivUtClick()
{
    SkrivUtFormbild(this);
}
