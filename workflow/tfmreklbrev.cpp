/*
 * Wraps the window-free TReklBrevUtskrift in a print form: the constructor builds the yes/no
 * question, the e-mail box, hidden result lists and a progress bar, and points Utskrift's progress
 * callbacks at that bar. FormActivate opens the tables and prepares Utskrift. bnUtskriftClick
 * copies the two choices into Utskrift, runs it and copies its template, page list and mail keys
 * into the hidden widgets. The form's Tag is state shared with callers: SkrivEnskildReklamation
 * sets it to rbEnskild and reads it back after the dialog, and hiding the form resets it to rbAlla
 * unless a run started.
 */
#include "workflow/tfmreklbrev.h"

#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/tfmbyggmail.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor only while null and cleared by the destructor only when it still points
// at the closing form, so it names the first live instance.
TfmReklBrev *fmReklBrev = nullptr;

namespace {

// Parented to `agare`, so the list is deleted along with the form.
QListWidget *DoldLista(QWidget *agare, const char *namn)
{
    auto *l = new QListWidget(agare);
    l->setObjectName(namn);
    l->hide();
    return l;
}

// Clears first so a repeated activation or run replaces the rows instead of appending to them.
void VisaLista(QListWidget *lista, const QStringList &rader)
{
    lista->clear();
    lista->addItems(rader);
}

}  // namespace

TfmReklBrev::TfmReklBrev(QWidget *parent) : TUtskriftsram(TypReklBrev, parent)
{
    setObjectName("fmReklBrev");
    // Starts in the every-claim mode; SkrivEnskildReklamation switches to rbEnskild only for its
    // own call.
    SattTag(this, rbAlla);
    resize(480, 240);

    acAvbrytUtskrift = NyAction("acAvbrytUtskrift", {QKeySequence("Ctrl+X")});
    bnAvbrytUtskrift = NyKnapp("bnAvbrytUtskrift", 758, acAvbrytUtskrift);
    Verktygsrad()->insertWidget(3, bnAvbrytUtskrift);
    setTabOrder(bnFil, bnAvbrytUtskrift);
    acHelp = NyAction("acHelp", {QKeySequence("Ctrl+H")});
    bnHelp = NyKnapp("bnHelp", 141, acHelp);
    // Placed directly before the close button, whatever its index is.
    Verktygsrad()->insertWidget(Verktygsrad()->indexOf(bnAvsluta), bnHelp);

    paFraga = new QWidget(this);
    paFraga->setObjectName("paFraga");
    lbRubrik = SkapaEtikett(paFraga, "lbRubrik", 314);
    rbJa = new QRadioButton(paFraga);
    rbJa->setObjectName("rbJa");
    SattTag(rbJa, 492);
    rbNej = new QRadioButton(paFraga);
    rbNej->setObjectName("rbNej");
    SattTag(rbNej, 493);
    // Recording defaults to yes.
    rbJa->setChecked(true);
    auto *f = new QHBoxLayout(paFraga);
    f->addWidget(lbRubrik);
    f->addWidget(rbJa);
    f->addWidget(rbNej);
    f->addStretch();

    auto *grupp = new QGroupBox(this);
    grupp->setObjectName("gbUtskrift");
    SattTag(grupp, 19);
    gbUtskrift = grupp;
    cbEpost = new QCheckBox(grupp);
    cbEpost->setObjectName("cbEpost");
    SattTag(cbEpost, 57);
    cbEpost->setChecked(true);
    (new QVBoxLayout(grupp))->addWidget(cbEpost);

    meMall = new QPlainTextEdit(this);
    meMall->setObjectName("meMall");
    meMall->hide();
    liFalt = DoldLista(this, "liFalt");
    liVarde = DoldLista(this, "liVarde");
    liAnKom = DoldLista(this, "liAnKom");
    liLista = DoldLista(this, "liLista");
    liMail = DoldLista(this, "liMail");
    m_sida = liLista;
    gaProgress = new QProgressBar(this);
    gaProgress->setObjectName("gaProgress");
    gaProgress->hide();

    auto *v = new QVBoxLayout(this);
    v->addLayout(Verktygsrad());
    v->addWidget(paFraga);
    v->addWidget(gbUtskrift);
    v->addStretch();
    v->addWidget(gaProgress);

    AnpassaForm(this);
    SattFormtexter(this);
    SattKnapptexter();
    acAvbrytUtskrift->setText(HamtaText(HamtaTag(bnAvbrytUtskrift)));
    // Stays disabled until SattSkriver(true) marks a run as started.
    acAvbrytUtskrift->setEnabled(false);
    acHelp->setText(HamtaText(HamtaTag(bnHelp)));
    setWindowTitle(HamtaText(312));
    rbJa->setText(HamtaText(492));
    rbNej->setText(HamtaText(493));
    grupp->setTitle(HamtaText(19));
    cbEpost->setText(HamtaText(57));

    connect(rbJa, &QRadioButton::clicked, this, &TfmReklBrev::rbJaClick);
    // Both buttons use one slot because it reads only rbJa, which is correct after either click.
    connect(rbNej, &QRadioButton::clicked, this, &TfmReklBrev::rbJaClick);
    connect(cbEpost, &QCheckBox::clicked, this, &TfmReklBrev::cbEpostClick);
    connect(acAvbrytUtskrift, &QAction::triggered, this, &TfmReklBrev::bnAvbrytUtskriftClick);
    connect(acHelp, &QAction::triggered, this, &TfmReklBrev::bnHelpClick);
    // qMax keeps the maximum at 1 or more; with 0 steps a 0..0 QProgressBar would show a busy
    // indicator instead of an empty bar.
    Utskrift.SattAntalSteg = [this](int antal) {
        gaProgress->setValue(0);
        gaProgress->setMaximum(qMax(1, antal));
    };
    // For a single claim the bar jumps straight to full. processEvents repaints and lets the
    // cancel action fire during the run.
    Utskrift.Steg = [this](int steg) {
        gaProgress->setValue(HamtaTag(this) == rbEnskild ? gaProgress->maximum() : steg);
        QCoreApplication::processEvents();
    };
    // Public, so a caller can replace it; bnUtskriftClick checks it is set before calling it.
    OppnaEpost = [this](const QStringList &nycklar) { OppnaByggMail(this, bsReklamationer, {}, nycklar); };

    if (!fmReklBrev) fmReklBrev = this;
}

TfmReklBrev::~TfmReklBrev()
{
    if (fmReklBrev == this) fmReklBrev = nullptr;
}

// Returns true only when the Tag is still rbEnskild after the modal run, which happens only if a
// run started (m_kord) before the form was hidden.
bool TfmReklBrev::SkrivEnskildReklamation()
{
    SattTag(this, rbEnskild);
    KorDialog(*this);
    return HamtaTag(this) == rbEnskild;
}

void TfmReklBrev::FormActivate()
{
    gaProgress->setValue(0);
    m_kord = false;
    // A Tag above rbAlla, such as the single claim, always records the claim.
    if (HamtaTag(this) > rbAlla) rbJa->setChecked(true);
    paFraga->setVisible(HamtaTag(this) == rbAlla);
    for (int t : {tbLvReg, tbTsReg, tbRekl, tbReklData, tbAnKom, tbPrelRekl, tbURL}) OppnaTabell(t);
    LasSkrivComGlo(lsLas);
    UtskriftsFont = font();
    SattSkrivarFont(TypReklBrev);
    Utskrift.Forbered();
    VisaLista(liFalt, Utskrift.liFalt);
}

void TfmReklBrev::FormDeactivate()
{
    // The claim step reads the Tag after the form has closed.
    if (!m_kord) SattTag(this, rbAlla);
}

void TfmReklBrev::hideEvent(QHideEvent *e)
{
    // Every close goes through here, so the Tag reset in FormDeactivate cannot be skipped.
    FormDeactivate();
    QDialog::hideEvent(e);
}

void TfmReklBrev::bnUtskriftClick(QAction *sender)
{
    // Guards against a second start, since processEvents in Steg lets clicks through during a run.
    if (Skriver()) return;
    // Output way from the sender's Tag, limited to 1..3 and made zero-based: Tag 3 gives 2, Tag 0
    // or 7 give 0 and 2.
    const int satt = qBound(1, HamtaTag(sender), 3) - 1;
    UtskriftsNamn = HamtaUtskriftsnamn();
    Utskrift.Registrera = rbJa->isChecked();
    Utskrift.Epost = cbEpost->isChecked();
    SattSkriver(true);
    gaProgress->show();
    const TReklBrevResultat res =
        Utskrift.Kor(satt, HamtaTag(this) == rbEnskild ? rbEnskild : rbAlla, Idag.isEmpty() ? DagensDatum() : Idag);
    gaProgress->hide();
    SattSkriver(false);
    // When no run started, m_kord stays false and the hidden lists keep their old contents.
    if (!res.Startad) return;
    // Keeps the Tag from being reset on hide, so SkrivEnskildReklamation reports success.
    m_kord = true;
    meMall->setPlainText(Utskrift.meMall.join(u'\n'));
    VisaLista(liLista, Utskrift.liLista);
    VisaLista(liMail, Utskrift.liMail);
    // Reads as letter count, text 205, e-mail count, txViaEpost; for example "4 … 1 …".
    Meddelande(QString::number(res.Brev) + ' ' + HamtaText(205) + ' ' + QString::number(res.Epost) + ' ' +
                   HamtaText(txViaEpost),
               mtInformation, MB_OK);
    // The mail batch opens only when at least one letter went by e-mail.
    if (res.Epost > 0 && OppnaEpost) OppnaEpost(Utskrift.liMail);
}

// A letter page is begun by the run, below the envelope's window.
void TfmReklBrev::PNORub()
{
}

void TfmReklBrev::rbJaClick()
{
    Utskrift.Registrera = rbJa->isChecked();
}

void TfmReklBrev::cbEpostClick()
{
    Utskrift.Epost = cbEpost->isChecked();
}

void TfmReklBrev::bnAvbrytUtskriftClick()
{
    // If the user declines, printing goes on and the action stays enabled.
    if (!FragaAvbrytUtskrift()) return;
    acAvbrytUtskrift->setEnabled(false);
}

void TfmReklBrev::bnHelpClick()
{
    VisaHjalp();
}

void TfmReklBrev::SattSkriver(bool skriver)
{
    // The cancel action is enabled exactly while the base class marks the form as printing.
    TUtskriftsram::SattSkriver(skriver);
    acAvbrytUtskrift->setEnabled(skriver);
}
