/*
 * Dialog showing one preliminary claim's supplier, title and reference, with a combo box for
 * choosing its claim template. Each showing reloads the template list and the claim's row named by
 * OverforPost.Id, and preselects the template stored for it. OK puts the chosen number in
 * OverforPost.Nr, sets the form's Tag to 1 and accepts. Stäng rejects with Tag left at 0.
 */
#include "reports/tfmandramall.h"

#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/overforpost.h"
#include "reports/mallredigering.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmAndraMall::TfmAndraMall(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmAndraMall");
    setModal(true);
    SattTag(this, 0);

    auto *g = new QGridLayout;
    // Puts a caption in column 0 and the given control in column 1 on the next free grid row, so
    // the rows appear in call order.
    const auto rad = [&](const char *namn, int tag, QWidget *falt) {
        const int r = g->rowCount();
        g->addWidget(SkapaEtikett(this, namn, tag), r, 0);
        g->addWidget(falt, r, 1);
    };
    lbTitel = new QLabel(this);
    lbTitel->setObjectName("lbTitel");
    lbLeverantor = new QLabel(this);
    lbLeverantor->setObjectName("lbLeverantor");
    lbNummer = new QLabel(this);
    lbNummer->setObjectName("lbNummer");
    cbMall = new QComboBox(this);
    cbMall->setObjectName("cbMall");
    rad("lbLeverantorText", txLeverantor, lbLeverantor);
    rad("lbTitelText", txTitel, lbTitel);
    rad("lbNummerText", 421, lbNummer);
    rad("lbMall", txMall, cbMall);

    meMall = new QPlainTextEdit(this);
    meMall->setObjectName("meMall");
    meMall->hide();

    bnSpara = SkapaKnapp(this, "bnSpara", 591);
    bnSpara->hide();
    bnHelp = SkapaKnapp(this, "bnHelp", 141);
    bnStang = SkapaKnapp(this, "bnStang", 131);
    bnOk = new QPushButton(QStringLiteral("OK"), this);
    bnOk->setObjectName("bnOk");

    OrdnaMedKnapprad(this, g, {bnOk, bnHelp, bnStang});

    connect(bnOk, &QPushButton::clicked, this, &TfmAndraMall::bnOkClick);
    connect(bnStang, &QPushButton::clicked, this, &QDialog::reject);
    connect(bnHelp, &QPushButton::clicked, this, [] { VisaHjalp(); });

    AnpassaForm(this);
    SattFormtexter(this);
    setWindowTitle(HamtaText(371));
}

void TfmAndraMall::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TfmAndraMall::FormActivate()
{
    // Tag goes back to 0 on every showing, so the caller sees 1 only after OK in this showing.
    SattTag(this, 0);
    cbMall->clear();
    cbMall->addItems(ListaReklamationsmallar());
    const TPrelReklVisning rad = LasPrelReklVisning(OverforPost.Id);
    lbNummer->setText(rad.Hanvisning);
    lbLeverantor->setText(rad.Leverantor);
    lbTitel->setText(rad.Titel);
    QStringList poster;
    for (int i = 0; i < cbMall->count(); ++i) poster << cbMall->itemText(i);
    // Without a stored row nothing is preselected (index -1), and OK does nothing until the user
    // picks an entry.
    cbMall->setCurrentIndex(rad.Finns ? HittaMallpost(poster, rad.MallNr) : -1);
    cbMall->setFocus();
}

void TfmAndraMall::bnOkClick()
{
    // Without a chosen entry there is no template to store.
    const int nr = cbMall->currentIndex() >= 0 ? MallnummerIPost(cbMall->currentText()) : 0;
    if (nr < 1) return;
    // The chosen number goes back through OverforPost, the same shared record that named the
    // claim.
    OverforPost.Nr = nr;
    SattTag(this, 1);
    accept();
}
