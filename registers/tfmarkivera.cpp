/*
 * Lets the user archive a range of journals: from-journal, to-journal and a year go to Arkivera,
 * and a progress bar follows the run. FormActivate runs on each non-spontaneous show and reloads
 * the journal lists and the year list. While bnArkiveraClick runs, m_kor is set, and reject
 * refuses to close the window until the run ends. PNSpeedBar is the progress callback handed to
 * Arkivera. It moves the bar and handles pending events, so a click on the cancel button can set
 * Avbryt during the run.
 */
#include "registers/tfmarkivera.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "registers/arkivering.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The oldest year offered. The year list runs from the current year down to this one, newest
// first, so a current year Y gives Y − 1989 entries.
constexpr int ForstaAr = 1990;

}  // namespace

TfmArkivera::TfmArkivera(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmArkivera");
    SattTag(this, 467);
    auto *rutnat = new QGridLayout;
    Label1 = SkapaEtikett(this, "Label1", 581);
    Label2 = SkapaEtikett(this, "Label2", 582);
    Label3 = SkapaEtikett(this, "Label3", 419);
    cbTsFrom = new QComboBox(this);
    cbTsFrom->setObjectName("cbTsFrom");
    cbTsFrom->setEditable(true);
    cbTsTom = new QComboBox(this);
    cbTsTom->setObjectName("cbTsTom");
    cbTsTom->setEditable(true);
    cbUtgAr = new QComboBox(this);
    cbUtgAr->setObjectName("cbUtgAr");
    // Both journal boxes are wide enough for 34 characters, so long titles stay readable.
    for (QComboBox *k : {cbTsFrom, cbTsTom}) k->setMinimumContentsLength(34);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName("Gauge1");
    // The gauge shows a run's progress and keeps its place while hidden at rest.
    QSizePolicy plats = Gauge1->sizePolicy();
    plats.setRetainSizeWhenHidden(true);
    Gauge1->setSizePolicy(plats);
    Gauge1->hide();
    rutnat->addWidget(Label1, 0, 0);
    rutnat->addWidget(cbTsFrom, 0, 1);
    rutnat->addWidget(Label2, 1, 0);
    rutnat->addWidget(cbTsTom, 1, 1);
    rutnat->addWidget(Label3, 2, 0);
    rutnat->addWidget(cbUtgAr, 2, 1);
    rutnat->addWidget(Gauge1, 3, 0, 1, 2);

    bnArkivera = SkapaKnapp(this, "bnArkivera", 539);
    bnAvbrytUtskrift = SkapaKnapp(this, "bnAvbrytUtskrift", 52);
    bnStang = SkapaKnapp(this, "bnStang", 182);
    OrdnaMedKnapprad(this, rutnat, {bnArkivera, bnAvbrytUtskrift, bnStang});
    connect(bnArkivera, &QPushButton::clicked, this, &TfmArkivera::bnArkiveraClick);
    connect(bnAvbrytUtskrift, &QPushButton::clicked, this, &TfmArkivera::bnAvbrytUtskriftClick);
    connect(bnStang, &QPushButton::clicked, this, &QDialog::reject);

    SattFormtexter(this);
    adjustSize();
    AnpassaForm(this);
}

void TfmArkivera::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only program-caused shows reload the lists, so restoring the window from minimised does not
    // wipe the user's choices.
    if (!e->spontaneous()) FormActivate();
}

void TfmArkivera::FormActivate()
{
    LasSkrivComGlo(lsLas);
    const QStringList poster = ArkivTidskrifter();
    for (QComboBox *k : {cbTsFrom, cbTsTom}) {
        k->clear();
        k->addItems(poster);
        // No entry is selected and the edit text is blank, so both ends of the range must be
        // picked or typed.
        k->setCurrentIndex(-1);
        k->setEditText({});
    }
    cbUtgAr->clear();
    for (int ar = QDate::currentDate().year(); ar >= ForstaAr; --ar) cbUtgAr->addItem(QString::number(ar));
    cbUtgAr->setCurrentIndex(0);
}

void TfmArkivera::bnArkiveraClick()
{
    m_kor = true;
    bnArkivera->setEnabled(false);
    // The maximum is at least 1, because a 0..0 range would turn QProgressBar into a busy
    // indicator when the register holds no rows.
    Gauge1->setRange(0, std::max(1, AntalPoster(tbTsReg)));
    Gauge1->setValue(0);
    Gauge1->show();
    int utanSammanfattning = 0;
    // Stays -1 when Arkivera throws, so the summary message is skipped after the controls are
    // restored.
    int antal = -1;
    try {
        antal = Arkivera(cbTsFrom->currentText(), cbTsTom->currentText(), cbUtgAr->currentText(),
                         QDate::currentDate(), [this](int n) { PNSpeedBar(n); }, &utanSammanfattning);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    // The button, the bar and m_kor are restored whether the run succeeded or threw.
    bnArkivera->setEnabled(true);
    Gauge1->hide();
    m_kor = false;
    if (antal < 0) return;
    // The kept years make the text longer than a numbered text's box holds.
    VisaMeddelanderuta({' ' + Arkivslut(antal, utanSammanfattning), ' ' + HamtaText(txInformation).left(78),
                        MB_ICONINFORMATION + MB_OK});
}

void TfmArkivera::bnAvbrytUtskriftClick()
{
    // Only a yes answer to the confirmation sets Avbryt.
    if (Meddelande(HamtaText(607), mtFraga, MB_YESNO) == ID_YES) Avbryt = true;
}

void TfmArkivera::PNSpeedBar(int antal)
{
    Gauge1->setValue(antal);
    // Handling events here repaints the bar and lets the cancel button's click through. A second
    // run cannot start meanwhile, because bnArkivera is disabled.
    QCoreApplication::processEvents();
}

void TfmArkivera::reject()
{
    // While m_kor is set, Escape, the close button and bnStang all do nothing.
    if (!m_kor) QDialog::reject();
}
