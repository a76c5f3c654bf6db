/*
 * Builds the renewal inquiries panel and fills TFragelista from it. The choices are the person and
 * supplier ranges, the month pair, the e-mail switch and a free text kept in "fragli.dat".
 * FyllUrval loads the text and the name lists once per opening, and LasUrval copies the choices
 * into Lista. FormDeactivate writes the text back. After a run in which pages were mailed,
 * EfterKorning opens the e-mail batch.
 */
#include "reports/tfmutfragli.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/byggmail.h"
#include "mail_intranet/tfmbyggmail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString Fritextfil = QStringLiteral("fragli.dat");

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

// Shared with the renewals window; each call fixes both ranges at 1..12 and starts both boxes at
// 1.
void KopplaManader(QSpinBox *fran, QSpinBox *till)
{
    for (QSpinBox *se : {fran, till}) {
        se->setRange(1, 12);
        se->setValue(1);
        // The inner line edit is made read-only, so the month changes only by stepping.
        se->findChild<QLineEdit *>()->setReadOnly(true);
    }
    // A From raised above To is set back to To, and a To lowered below From is set back to From.
    // For example, with From 3 and To 5, stepping From to 6 sets it back to 5. The re-emitted
    // value equals To and passes the check, so the handler does not loop.
    QObject::connect(fran, &QSpinBox::valueChanged, fran, [fran, till](int v) {
        if (v > till->value()) fran->setValue(till->value());
    });
    QObject::connect(till, &QSpinBox::valueChanged, till, [fran, till](int v) {
        if (v < fran->value()) till->setValue(fran->value());
    });
}

TfmUtFragLi::TfmUtFragLi(QWidget *parent) : TFastUtskriftsform(TypArbetslista, 431, QStringLiteral("liLista"), parent)
{
    setObjectName("fmUtFragLi");
    SattTag(this, 431);
    setProperty("HelpContext", 62);
    auto *g = new QGridLayout(paUrval);
    g->addWidget(Ny<QLabel>(paUrval, "lbRubrik", 348), 0, 0, 1, 4);
    g->addWidget(Ny<QLabel>(paUrval, "lbPsFrom", 416), 1, 0);
    g->addWidget(cbPsFrom = Ny<QComboBox>(paUrval, "cbPsFrom"), 1, 1);
    g->addWidget(Ny<QLabel>(paUrval, "lbPsTom", 473), 1, 2);
    g->addWidget(cbPsTom = Ny<QComboBox>(paUrval, "cbPsTom"), 1, 3);
    g->addWidget(Ny<QLabel>(paUrval, "lbLevFrom", 362), 2, 0);
    g->addWidget(cbLvFrom = Ny<QComboBox>(paUrval, "cbLvFrom"), 2, 1);
    g->addWidget(Ny<QLabel>(paUrval, "lbLevTom", 363), 2, 2);
    g->addWidget(cbLvTom = Ny<QComboBox>(paUrval, "cbLvTom"), 2, 3);
    g->addWidget(Ny<QLabel>(paUrval, "lbPeriodFrom", 335), 3, 0);
    g->addWidget(seFrom = Ny<QSpinBox>(paUrval, "seFrom"), 3, 1);
    g->addWidget(Ny<QLabel>(paUrval, "lbPeriodTom", 336), 3, 2);
    g->addWidget(seTom = Ny<QSpinBox>(paUrval, "seTom"), 3, 3);
    gbUtskrift = Ny<QGroupBox>(paUrval, "gbUtskrift", 19);
    cbEpost = Ny<QCheckBox>(gbUtskrift, "cbEpost", 57);
    (new QVBoxLayout(gbUtskrift))->addWidget(cbEpost);
    g->addWidget(gbUtskrift, 4, 0, 1, 4);
    g->addWidget(Ny<QLabel>(paUrval, "lbText", 417), 5, 0);
    g->addWidget(meText = Ny<QPlainTextEdit>(paUrval, "meText"), 6, 0, 1, 4);
    for (QComboBox *cb : {cbPsFrom, cbPsTom, cbLvFrom, cbLvTom}) cb->setEditable(true);
    KopplaManader(seFrom, seTom);
    // E-mail starts switched on.
    cbEpost->setChecked(true);
    FormCreate();
}

void TfmUtFragLi::FyllUrval()
{
    // Once per opening: returning from a dialog keeps the user's choices.
    if (m_fylld) return;
    m_fylld = true;
    // The stored lines are joined with newlines for the editor.
    meText->setPlainText(LasFritext(Fritextfil).join(u'\n'));
    const QStringList personer = NamnposterAv(tbPsReg);
    const QStringList leverantorer = NamnposterAv(tbLvReg);
    for (QComboBox *cb : {cbPsFrom, cbPsTom, cbLvFrom, cbLvTom}) {
        cb->clear();
        // The person boxes get the person register's names and the supplier boxes get the supplier
        // register's names.
        cb->addItems(cb == cbPsFrom || cb == cbPsTom ? personer : leverantorer);
        cb->setCurrentIndex(-1);
        cb->setEditText({});
    }
}

void TfmUtFragLi::LasUrval()
{
    Lista.Personer = TNamnintervall::Av(cbPsFrom->currentText(), cbPsTom->currentText());
    Lista.Leverantorer = TNamnintervall::Av(cbLvFrom->currentText(), cbLvTom->currentText());
    Lista.FranManad = seFrom->value();
    Lista.TillManad = seTom->value();
    Lista.Epost = cbEpost->isChecked();
    const QString text = meText->toPlainText();
    // Empty text gives an empty list, because split on an empty string would return one empty
    // line.
    Lista.Fritext = text.isEmpty() ? QStringList() : text.split(u'\n');
}

int TfmUtFragLi::AntalPoster()
{
    return ::AntalPoster(tbPsReg);
}

void TfmUtFragLi::VisaResultat(int antal)
{
    // The message shows the page count, text 576, the number of pages mailed and the via-e-mail
    // text.
    Meddelande(QString::number(antal) + u' ' + HamtaText(576) + u' ' + QString::number(Lista.Epostade()) + u' ' +
                   HamtaText(txViaEpost),
               mtInformation, MB_OK);
}

void TfmUtFragLi::EfterKorning()
{
    // The batch opens only when at least one page went by e-mail.
    if (Lista.Epostade() > 0) OppnaByggMail(this, bsPersonlista, QStringLiteral("P"));
}

void TfmUtFragLi::FormDeactivate()
{
    // Nothing is saved before FyllUrval has run, so an editor that was never loaded cannot
    // overwrite the stored text with empty lines.
    if (!m_fylld) return;
    const QString text = meText->toPlainText();
    SparaFritext(Fritextfil, text.isEmpty() ? QStringList() : text.split(u'\n'));
}
