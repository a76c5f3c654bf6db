/*
 * Edits one intranet text held in m_text; its version and language choose which stored row is
 * shown. PLLasHTML reads that row into the widgets, and UppDateraDB writes the widgets back. Both
 * set m_laser while they fill the widgets, so the textChanged handler marks Andrad only for the
 * user's own edits. Switching version or language goes through BytVersionEllerSprak, which first
 * offers to save. Flytta uses the same switch to copy the shown text into the other version. done
 * asks about unsaved changes on every close.
 */
#include "mail_intranet/tfmhtmltxt.h"

#include "core/data/dbanrop.h"
#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/tfmweblunavik.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

TfmHTMLTxt::TfmHTMLTxt(const QString &namn, QWidget *parent) : QDialog(parent)
{
    setObjectName("fmHTMLTxt");
    setModal(true);
    auto *knappar = new QHBoxLayout;
    bnImportera = LaggTillAtgard(this, knappar, acImportera, "Importera", 541, "Ctrl+I");
    bnTesta = LaggTillAtgard(this, knappar, acTesta, "Testa", 188, "Ctrl+T");
    bnSpara = LaggTillAtgard(this, knappar, acSpara, "Spara", 591, "Ctrl+S");
    bnAvbryt = LaggTillAtgard(this, knappar, acAvbryt, "Avbryt", 52, "Ctrl+Z");
    bnSkrivUt = LaggTillAtgard(this, knappar, acSkrivUt, "SkrivUt", 114, "Ctrl+P");
    bnHjalp = LaggTillAtgard(this, knappar, acHjalp, "Hjalp", 141, "Ctrl+H");
    bnStang = LaggTillAtgard(this, knappar, acStang, "Stang", 131, "Ctrl+Q");
    knappar->addStretch();

    edId = new QLineEdit(this);
    edId->setObjectName("edId");
    edId->setMaxLength(HtmlNamnBredd);
    edArende = new QLineEdit(this);
    edArende->setObjectName("edArende");
    edArende->setMaxLength(FaltStorlek(tbHTML, fHTML::Beskrivning - 1));
    meText = new QPlainTextEdit(this);
    meText->setObjectName("meText");

    rgVersion = new QGroupBox(this);
    rgVersion->setObjectName("rgVersion");
    SattTag(rgVersion, 161);
    rbProd = new QRadioButton(rgVersion);
    rbProd->setObjectName("rbProd");
    SattTag(rbProd, 464);
    rbTest = new QRadioButton(rgVersion);
    rbTest->setObjectName("rbTest");
    SattTag(rbTest, 409);
    auto *vl = new QHBoxLayout(rgVersion);
    vl->addWidget(rbProd);
    vl->addWidget(rbTest);

    cbSprak = new QComboBox(this);
    cbSprak->setObjectName("cbSprak");
    cbSprak->addItems(HtmlSprak());

    gbFlytta = new QGroupBox(this);
    gbFlytta->setObjectName("gbFlytta");
    SattTag(gbFlytta, 606);
    bnUpp = SkapaKnapp(gbFlytta, "bnUpp", 464);
    bnNed = SkapaKnapp(gbFlytta, "bnNed", 409);
    auto *fl = new QHBoxLayout(gbFlytta);
    fl->addWidget(bnUpp);
    fl->addWidget(bnNed);

    auto *falt = new QFormLayout;
    falt->addRow(SkapaEtikett(this, "lbId", 122), edId);
    falt->addRow(SkapaEtikett(this, "lbArende", 245), edArende);
    falt->addRow(SkapaEtikett(this, "lbSprak", 389), cbSprak);
    auto *val = new QHBoxLayout;
    val->addLayout(falt, 1);
    val->addWidget(rgVersion);
    val->addWidget(gbFlytta);
    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(val);
    yttre->addWidget(meText, 1);

    connect(acImportera, &QAction::triggered, this, &TfmHTMLTxt::bnImporteraClick);
    connect(acTesta, &QAction::triggered, this, &TfmHTMLTxt::bnTestaClick);
    connect(acSpara, &QAction::triggered, this, &TfmHTMLTxt::bnSparaClick);
    connect(acAvbryt, &QAction::triggered, this, &TfmHTMLTxt::bnAvbrytClick);
    connect(acSkrivUt, &QAction::triggered, this, &TfmHTMLTxt::bnSkrivUtClick);
    connect(acHjalp, &QAction::triggered, this, [] { VisaHjalp(); });
    connect(acStang, &QAction::triggered, this, &QDialog::accept);
    connect(rbProd, &QRadioButton::clicked, this, &TfmHTMLTxt::rbProdClick);
    // Both radio buttons share one handler, which reads which of them is checked.
    connect(rbTest, &QRadioButton::clicked, this, &TfmHTMLTxt::rbProdClick);
    connect(cbSprak, &QComboBox::activated, this, &TfmHTMLTxt::cbSprakChange);
    connect(bnUpp, &QPushButton::clicked, this, &TfmHTMLTxt::bnUppClick);
    connect(bnNed, &QPushButton::clicked, this, &TfmHTMLTxt::bnNedClick);
    // While m_laser is set, the code itself is filling the fields, so loading does not count as a
    // change.
    const auto andrad = [this] {
        if (!m_laser) Andrad = true;
    };
    connect(edArende, &QLineEdit::textChanged, this, andrad);
    connect(meText, &QPlainTextEdit::textChanged, this, andrad);

    SattTag(this, 1);
    SattFormtexter(this);
    resize(720, 520);
    AnpassaForm(this);

    m_text.Namn = namn;
    // A blank or all-space name counts as a new text, and only then is the name box editable.
    m_text.Ny = namn.trimmed().isEmpty();
    m_text.Version = HtmlTest;
    m_text.Sprak = StandardSprak();
    // A language not in the list gives position -1, and std::max turns that into the first item.
    cbSprak->setCurrentIndex(std::max(0, SprakPlats(HtmlSprak(), m_text.Sprak)));
    edId->setEnabled(m_text.Ny);
    edId->setText(namn);
    VisaVersion();
    PLLasHTML();
}

void TfmHTMLTxt::VisaVersion()
{
    const bool test = m_text.Version == HtmlTest;
    rbTest->setChecked(test);
    rbProd->setChecked(!test);
    bnUpp->setVisible(test);
    bnNed->setVisible(!test);
}

void TfmHTMLTxt::PLLasHTML()
{
    // A new text takes its name from the box on each read, so the name the user typed is the one
    // looked up.
    if (m_text.Ny) m_text.Namn = edId->text();
    bool finns = false;
    try {
        finns = LasHtmlText(m_text);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    m_laser = true;
    // A row that is found locks the name. When no row is found and the box is open, the box is
    // cleared, so a new, unsaved text loses its typed name when the version or language changes.
    if (finns) {
        edId->setText(m_text.Namn);
        edId->setEnabled(false);
    } else if (edId->isEnabled()) {
        edId->clear();
    }
    edArende->setText(m_text.Beskrivning);
    meText->setPlainText(m_text.Text);
    m_laser = false;
    // After a load nothing counts as changed, even when the read threw.
    Andrad = false;
}

bool TfmHTMLTxt::UppDateraDB()
{
    THtmlText t = m_text;
    // The name comes from the box only while the box is open; a locked name stays as it was read.
    t.Namn = edId->isEnabled() ? edId->text() : m_text.Namn;
    t.Beskrivning = edArende->text();
    t.Text = meText->toPlainText();
    HtmlResultat resultat = hrKlart;
    try {
        resultat = SparaHtmlText(t);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return false;
    }
    switch (resultat) {
    case hrKlart:
        break;
    case hrNamnFinns:
        Meddelande(HamtaText(txFinnsRedan), mtFel, MB_OK);
        edId->setFocus();
        return false;
    // The row changed since it was read: HtmlRadAndrad is shown and the row is read again, which
    // replaces the edits on screen.
    case hrAndrad:
        VisaFelruta(HtmlRadAndrad);
        PLLasHTML();
        return false;
    // Any other result shows the missing-data message and moves focus to the name box.
    default:
        Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
        edId->setFocus();
        return false;
    }
    // Only on success does m_text take the saved values and the name box lock.
    m_text = t;
    m_laser = true;
    edId->setText(m_text.Namn);
    edId->setEnabled(false);
    m_laser = false;
    Andrad = false;
    return true;
}

bool TfmHTMLTxt::TestOmAndrad()
{
    // When there is nothing to save or the user declines, the result is true and the switch goes
    // on; the reload then drops the unsaved edits.
    if (!Andrad) return true;
    if (Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNO) != ID_YES) return true;
    return UppDateraDB();
}

void TfmHTMLTxt::BytVersionEllerSprak()
{
    const QString version = rbTest->isChecked() ? HtmlTest : HtmlProduktion;
    // If neither the version nor the language changed, nothing is asked.
    if (version == m_text.Version && SprakKod(cbSprak->currentText()) == m_text.Sprak) return;
    if (!TestOmAndrad()) {
        // Signals are blocked while the combo is set back to the language in use. VisaVersion then
        // sets the radio buttons back.
        const QSignalBlocker blocker(cbSprak);
        cbSprak->setCurrentIndex(std::max(0, SprakPlats(HtmlSprak(), m_text.Sprak)));
        VisaVersion();
        return;
    }
    m_text.Sprak = SprakKod(cbSprak->currentText());
    m_text.Version = version;
    VisaVersion();
    PLLasHTML();
}

void TfmHTMLTxt::rbProdClick()
{
    BytVersionEllerSprak();
}

void TfmHTMLTxt::cbSprakChange()
{
    BytVersionEllerSprak();
}

void TfmHTMLTxt::Flytta(QRadioButton *till)
{
    // The shown fields are captured before the switch, because the switch loads the other
    // version's row into them. If the user declines to save, the unsaved edits are still what gets
    // copied.
    const QString namn = edId->text();
    const QString arende = edArende->text();
    const QString text = meText->toPlainText();
    const QString fran = m_text.Version;
    till->setChecked(true);
    BytVersionEllerSprak();
    // An unchanged version means the save that was offered failed, so nothing is copied.
    if (m_text.Version == fran) return;
    m_laser = true;
    // The name is written back only while the box is open, which is for a new text whose name the
    // reload cleared.
    if (edId->isEnabled()) edId->setText(namn);
    edArende->setText(arende);
    meText->setPlainText(text);
    m_laser = false;
    // The copy is this version's change until it is saved.
    Andrad = true;
}

void TfmHTMLTxt::bnUppClick()
{
    Flytta(rbProd);
}

void TfmHTMLTxt::bnNedClick()
{
    Flytta(rbTest);
}

void TfmHTMLTxt::bnSparaClick()
{
    UppDateraDB();
}

void TfmHTMLTxt::bnAvbrytClick()
{
    // Reads the stored row again, which drops the edits and clears Andrad.
    PLLasHTML();
}

void TfmHTMLTxt::bnImporteraClick()
{
    ImporteraText(this, meText);
}

void TfmHTMLTxt::bnTestaClick()
{
    // The preview uses the shown name and text on top of m_text and saves nothing; the description
    // on screen is not used.
    THtmlText t = m_text;
    t.Namn = edId->text();
    t.Text = meText->toPlainText();
    VisaWebbsida(this, TextUppdrag(t));
}

void TfmHTMLTxt::bnSkrivUtClick()
{
    SkrivUtFormbild(this);
}

void TfmHTMLTxt::done(int resultat)
{
    // Every close passes through done. Answering yes when the save then fails keeps the dialog
    // open; answering no drops the changes and closes.
    if (Andrad) {
        if (Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNO) == ID_YES && !UppDateraDB()) return;
        Andrad = false;
    }
    QDialog::done(resultat);
}
