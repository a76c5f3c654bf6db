/*
 * Edits one numbered text or adds a new one. The caller puts the number in the Tag before showing.
 * FormActivate moves it into m_nr and resets the Tag, and VisaText reads the stored wording.
 * LagraText writes it back against the copy kept in m_laddad and leaves 1 or 0 in the Tag for the
 * caller.
 */
#include "core/forms/tfmregtxt.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/settings/textredigering.h"
#include "core/toolbox/funkts_u.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmRegTxt::TfmRegTxt(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmRegTxt");
    setModal(true);
    lbNrRubrik = SkapaEtikett(this, "lbNrRubrik", 100);
    lbNr = new QLabel(this);
    lbNr->setObjectName("lbNr");
    lbTextNamn = SkapaEtikett(this, "lbTextNamn", 156);
    edTextNamn = new QLineEdit(this);
    edTextNamn->setObjectName("edTextNamn");
    edTextNamn->setMaxLength(FaltStorlek(tbTexter, fTexter::TextNamn - 1));
    edTextNamn->setMinimumWidth(fontMetrics().horizontalAdvance(u'x') * 80);
    lbOrgText = SkapaEtikett(this, "lbOrgText", 674);
    edOrgText = new QLineEdit(this);
    edOrgText->setObjectName("edOrgText");
    edOrgText->setReadOnly(true);
    bnLagra = SkapaKnapp(this, "bnLagra", 591);
    bnAvbryt = SkapaKnapp(this, "bnAvbryt", 52);

    auto *rutnat = new QGridLayout;
    rutnat->addWidget(lbNrRubrik, 0, 0);
    rutnat->addWidget(lbNr, 0, 1);
    rutnat->addWidget(lbTextNamn, 1, 0);
    rutnat->addWidget(edTextNamn, 1, 1);
    rutnat->addWidget(lbOrgText, 2, 0);
    rutnat->addWidget(edOrgText, 2, 1);
    rutnat->setColumnStretch(1, 1);
    OrdnaMedKnapprad(this, rutnat, {bnLagra, bnAvbryt});

    connect(edTextNamn, &QLineEdit::returnPressed, this, &TfmRegTxt::LagraText);
    connect(bnLagra, &QPushButton::clicked, this, &TfmRegTxt::LagraText);
    connect(bnAvbryt, &QPushButton::clicked, this, &TfmRegTxt::bnAvbrytClick);

    SattFormtexter(this);
    // The Tag carries the request, so the caption is set here.
    setWindowTitle(HamtaText(130));
    adjustSize();
    AnpassaForm(this);
    // A caller that sets no Tag gets -1, so the dialog opens on a new text.
    SattTag(this, -1);
}

void TfmRegTxt::FormActivate()
{
    m_nr = HamtaTag(this);
    // From here on the Tag holds the outcome, which stays 0 until a save succeeds.
    SattTag(this, 0);
    VisaText();
}

void TfmRegTxt::VisaText()
{
    QString text;
    try {
        // A number with no stored text falls back to a new text, and lbNr then shows the number
        // the next addition would get.
        if (m_nr >= 0 && !LasText(m_nr, text)) m_nr = -1;
        lbNr->setText(QString::number(m_nr >= 0 ? m_nr : NastaTextnummer()));
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    // On a table error the text stays empty and is still recorded as the loaded copy.
    m_laddad = text;
    edTextNamn->setText(text);
    edOrgText->setText(m_nr >= 0 ? Fabrikstext(m_nr) : QString());
    edTextNamn->setFocus();
}

void TfmRegTxt::LagraText()
{
    const QString text = edTextNamn->text();
    // A new text has no earlier wording to compare with, so it counts as saved once LaggTillText
    // returns.
    int resultat = tsSparad;
    try {
        if (m_nr >= 0)
            resultat = AndraText(m_nr, m_laddad, text);
        else
            m_nr = LaggTillText(text);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return;
    }
    // A text changed elsewhere is shown instead of being written over, and the dialog stays open
    // on the fresh wording.
    if (resultat == tsAndrad) {
        VisaText();
        return;
    }
    lbNr->setText(QString::number(m_nr));
    SattTag(this, resultat == tsSparad ? 1 : 0);
    accept();
}

void TfmRegTxt::bnAvbrytClick()
{
    reject();
}

void TfmRegTxt::showEvent(QShowEvent *e)
{
    // Only shows the application asks for reload the text. A spontaneous show from the window
    // system, such as a restore, keeps what is typed.
    if (!e->spontaneous()) FormActivate();
    QDialog::showEvent(e);
}
