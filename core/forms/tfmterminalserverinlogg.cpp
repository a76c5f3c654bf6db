/*
 * Asks at start-up for the terminal user number and stores it in TerminalAnvandare. Only 1 to 25
 * is accepted, and cancelling ends the program.
 */
#include "core/forms/tfmterminalserverinlogg.h"

#include "core/formkit/formstil.h"
#include "core/settings/globaler.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmTerminalServerInLogg::TfmTerminalServerInLogg(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmTerminalServerInLogg");
    setWindowTitle("Lunavik");
    Label1 = SkapaEtikett(this, "Label1", 612);
    edUser = new QLineEdit(this);
    edUser->setObjectName("edUser");
    bnOK = new QPushButton("OK", this);
    bnOK->setObjectName("bnOK");
    bnAvbryt = SkapaKnapp(this, "bnAvbryt", 52);

    auto *rad = new QHBoxLayout;
    rad->addWidget(Label1);
    rad->addWidget(edUser);
    OrdnaMedKnapprad(this, rad, {bnOK, bnAvbryt});

    connect(edUser, &QLineEdit::returnPressed, this, &TfmTerminalServerInLogg::bnOKClick);
    connect(bnOK, &QPushButton::clicked, this, &TfmTerminalServerInLogg::bnOKClick);
    connect(bnAvbryt, &QPushButton::clicked, this, &TfmTerminalServerInLogg::bnAvbrytClick);

    resize(260, 80);
    SattFormtexter(this);
    AnpassaForm(this);
}

void TfmTerminalServerInLogg::showEvent(QShowEvent *e)
{
    // FormActivate runs after the base show event, so edUser gets the focus in the dialog once it
    // is shown.
    QDialog::showEvent(e);
    FormActivate();
}

void TfmTerminalServerInLogg::FormActivate()
{
    edUser->setFocus();
}

void TfmTerminalServerInLogg::bnOKClick()
{
    const int nr = LedandeTal(edUser->text());
    // The number LedandeTal takes from the text must be 1..25. For example, "7" is stored and
    // closes the dialog, while "30" or "0" brings an error and the dialog stays open.
    if (nr >= 1 && nr <= 25) {
        TerminalAnvandare = nr;
        accept();
        return;
    }
    Meddelande("Felaktig inmatning", mtFel, MB_OK);
    edUser->setFocus();
}

void TfmTerminalServerInLogg::bnAvbrytClick()
{
    reject();
}

void VisaTerminalInloggning()
{
    TfmTerminalServerInLogg fmTerminalServerInLogg;
    // Any result but Accepted ends the program, including Esc or closing the window.
    if (KorDialog(fmTerminalServerInLogg) != QDialog::Accepted) AvslutaProgram(0);
}
