/*
 * Builds the person list panel, which selects either people over a name range or departments over
 * a code range. It also sets a level, a page-per-person switch, e-mail, the distribution rule and
 * a free text kept in "perli.dat". rbUrvalClick swaps which pair of boxes shows in the shared
 * cells and changes their captions. FyllUrval fills the lists once per opening, LasUrval copies
 * everything into Lista, and FormDeactivate saves the free text. eventFilter catches F12 and
 * Shift+F1 in the person boxes.
 */
#include "reports/tfmutps.h"

#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/byggmail.h"
#include "mail_intranet/tfmbyggmail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

const QString Fritextfil = QStringLiteral("perli.dat");
// The captions of the department selection.
constexpr int txAvdelningsniva = 791;  // "Avdelningsnivå"
constexpr int txFranAvdelning = 792;   // "Från avdelning"
constexpr int txTillAvdelning = 793;   // "Till avdelning"

// Creates a named child widget, and sets a text tag only when tag is non-zero.
template <class W>
W *Ny(QWidget *agare, const char *namn, int tag = 0)
{
    auto *w = new W(agare);
    w->setObjectName(namn);
    if (tag) SattTag(w, tag);
    return w;
}

}  // namespace

TfmUtPs::TfmUtPs(QWidget *parent) : TFastUtskriftsform(TypArbetslista, 258, QStringLiteral("liLista"), parent)
{
    setObjectName("fmUtPs");
    SattTag(this, 258);
    setProperty("HelpContext", 58);
    auto *g = new QGridLayout(paUrval);
    rbPerson = Ny<QRadioButton>(paUrval, "rbPerson", 16);
    rbAvd = Ny<QRadioButton>(paUrval, "rbAvd", 119);
    lbPsFrom = Ny<QLabel>(paUrval, "lbPsFrom", 416);
    lbPsTom = Ny<QLabel>(paUrval, "lbPsTom", 473);
    cbPsFrom = Ny<QComboBox>(paUrval, "cbPsFrom");
    cbPsTom = Ny<QComboBox>(paUrval, "cbPsTom");
    cbAvdFrom = Ny<QComboBox>(paUrval, "cbAvdFrom");
    cbAvdTom = Ny<QComboBox>(paUrval, "cbAvdTom");
    seRedNiva = Ny<QSpinBox>(paUrval, "seRedNiva");
    cbPerson = Ny<QCheckBox>(paUrval, "cbPerson");
    cbEpost = Ny<QCheckBox>(paUrval, "cbEpost", 57);
    rbLikFormig = Ny<QRadioButton>(paUrval, "rbLikFormig");
    rbExakt = Ny<QRadioButton>(paUrval, "rbExakt");
    cbPerson->setText(QStringLiteral("Ny sida för varje person"));
    rbLikFormig->setText(LikformigFordelning);
    rbExakt->setText(ExaktFordelning);
    lbText = Ny<QLabel>(paUrval, "lbText", 417);
    meText = Ny<QPlainTextEdit>(paUrval, "meText");
    for (QComboBox *cb : {cbPsFrom, cbPsTom}) cb->setEditable(true);
    // The two pairs of radio buttons are separate choices.
    auto *urval = new QWidget(paUrval);
    auto *fordelning = new QWidget(paUrval);
    rbPerson->setParent(urval);
    rbAvd->setParent(urval);
    rbLikFormig->setParent(fordelning);
    rbExakt->setParent(fordelning);
    auto *hu = new QHBoxLayout(urval);
    hu->addWidget(rbPerson);
    hu->addWidget(rbAvd);
    auto *hf = new QHBoxLayout(fordelning);
    hf->addWidget(rbLikFormig);
    hf->addWidget(rbExakt);
    rbPerson->setChecked(true);
    rbLikFormig->setChecked(true);
    cbPerson->setChecked(true);
    cbEpost->setChecked(true);
    // The level stays disabled while rbPerson, the default, is checked.
    seRedNiva->setEnabled(false);
    // The person boxes and the department boxes share their place and
    // captions: the selection shows the pair it uses.
    auto *lbRedNiva = Ny<QLabel>(paUrval, "lbRedNiva", txAvdelningsniva);
    g->addWidget(urval, 0, 0, 1, 3);
    g->addWidget(lbPsFrom, 1, 0);
    g->addWidget(cbPsFrom, 1, 1, 1, 2);
    g->addWidget(cbAvdFrom, 1, 1, 1, 2);
    g->addWidget(lbPsTom, 2, 0);
    g->addWidget(cbPsTom, 2, 1, 1, 2);
    g->addWidget(cbAvdTom, 2, 1, 1, 2);
    g->addWidget(lbRedNiva, 3, 0);
    g->addWidget(seRedNiva, 3, 1, Qt::AlignLeft);
    g->addWidget(cbPerson, 4, 0);
    g->addWidget(cbEpost, 4, 1);
    g->addWidget(fordelning, 5, 0, 1, 3);
    g->addWidget(lbText, 6, 0);
    g->addWidget(meText, 7, 0, 1, 3);
    g->setColumnStretch(2, 1);
    for (QComboBox *cb : {cbAvdFrom, cbAvdTom}) cb->hide();
    // toggled fires on both check and uncheck, so switching either button reaches rbUrvalClick.
    connect(rbPerson, &QRadioButton::toggled, this, &TfmUtPs::rbUrvalClick);
    for (QComboBox *cb : {cbPsFrom, cbPsTom}) {
        // Keys typed in an editable combo reach its line edit, so the filter goes on both.
        cb->installEventFilter(this);
        cb->lineEdit()->installEventFilter(this);
    }
    FormCreate();
}

bool TfmUtPs::eventFilter(QObject *objekt, QEvent *e)
{
    // Only F12 with no modifier and Shift+F1 are taken here; every other event goes to the base
    // form.
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
        return TFastUtskriftsform::eventFilter(objekt, e);
    const auto *tangent = static_cast<QKeyEvent *>(e);
    const bool bild = tangent->key() == Qt::Key_F12 && tangent->modifiers() == Qt::NoModifier;
    const bool stang = tangent->key() == Qt::Key_F1 && tangent->modifiers() == Qt::ShiftModifier;
    if (!bild && !stang) return TFastUtskriftsform::eventFilter(objekt, e);
    // Taken here before the window's own shortcuts (F12 also prints the list).
    e->accept();
    if (e->type() == QEvent::KeyPress) {
        if (bild)
            SkrivUtFormbild(this);
        else
            bnAvslutaClick();
    }
    return true;
}

void TfmUtPs::rbUrvalClick()
{
    const bool avd = rbAvd->isChecked();
    seRedNiva->setEnabled(avd);
    cbPsFrom->setVisible(!avd);
    cbPsTom->setVisible(!avd);
    cbAvdFrom->setVisible(avd);
    cbAvdTom->setVisible(avd);
    // The labels are re-tagged and then re-captioned from their new tags; 416 and 473 are the
    // person captions.
    SattTag(lbPsFrom, avd ? txFranAvdelning : 416);
    SattTag(lbPsTom, avd ? txTillAvdelning : 473);
    lbPsFrom->setText(HamtaText(HamtaTag(lbPsFrom)));
    lbPsTom->setText(HamtaText(HamtaTag(lbPsTom)));
}

void TfmUtPs::FyllUrval()
{
    // Once per opening: returning from a dialog keeps the user's choices.
    if (m_fylld) return;
    m_fylld = true;
    meText->setPlainText(LasFritext(Fritextfil).join(u'\n'));
    const QStringList poster = NamnposterAv(tbPsReg);
    for (QComboBox *cb : {cbPsFrom, cbPsTom}) {
        cb->clear();
        cb->addItems(poster);
        cb->setCurrentIndex(-1);
        cb->setEditText({});
    }
    int langst = 1;
    // Avdelningskoder reports the longest code length in langst, which then becomes the level
    // maximum and the starting value. Starting langst at 1 keeps the range valid if it is left
    // unchanged.
    const QStringList koder = Avdelningskoder(25, 11, &langst);
    for (QComboBox *cb : {cbAvdFrom, cbAvdTom}) {
        cb->clear();
        cb->addItems(koder);
        cb->setCurrentIndex(-1);
    }
    seRedNiva->setRange(1, langst);
    seRedNiva->setValue(langst);
}

void TfmUtPs::LasUrval()
{
    Lista.PerAvdelning = rbAvd->isChecked();
    Lista.Urval = TNamnintervall::Av(cbPsFrom->currentText(), cbPsTom->currentText());
    Lista.Niva = seRedNiva->value();
    // A blank From starts at the first code and a blank To ends at the last; both boxes hold the
    // same list.
    const int fran = qMax(0, cbAvdFrom->currentIndex());
    const int till = cbAvdTom->currentIndex() < 0 ? cbAvdTom->count() - 1 : cbAvdTom->currentIndex();
    QStringList koder;
    for (int i = fran; i <= till; ++i) koder << cbAvdFrom->itemText(i);
    // The groups are built in person mode too; AntalPoster uses them only per department.
    Lista.Grupper = Avdelningsgrupper(koder, Lista.Niva);
    Lista.SidaPerPerson = cbPerson->isChecked();
    Lista.Epost = cbEpost->isChecked();
    Lista.Exakt = rbExakt->isChecked();
    const QString text = meText->toPlainText();
    Lista.Fritext = text.isEmpty() ? QStringList() : text.split(u'\n');
}

int TfmUtPs::AntalPoster()
{
    // With 40 people and 3 groups, a per-department run counts 120. With no groups it counts 40,
    // and a person run also counts 40.
    return ::AntalPoster(tbPsReg) * (Lista.PerAvdelning ? int(qMax<qsizetype>(1, Lista.Grupper.size())) : 1);
}

void TfmUtPs::VisaResultat(int antal)
{
    Meddelande(QString::number(antal) + u' ' + HamtaText(576) + u' ' + QString::number(Lista.Epostade()) + u' ' +
                   HamtaText(txViaEpost),
               mtInformation, MB_OK);
}

void TfmUtPs::EfterKorning()
{
    // The batch opens only when at least one page went by e-mail.
    if (Lista.Epostade() > 0) OppnaByggMail(this, bsPersonlista, QStringLiteral("T"));
}

void TfmUtPs::FormDeactivate()
{
    // Nothing is saved before FyllUrval has loaded the text, so stored lines are never replaced by
    // an unloaded editor.
    if (!m_fylld) return;
    const QString text = meText->toPlainText();
    SparaFritext(Fritextfil, text.isEmpty() ? QStringList() : text.split(u'\n'));
}
