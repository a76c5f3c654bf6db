/*
 * A modal dialog that asks for a terminal user number. A number from 1 to 25 is stored in
 * TerminalAnvandare and accepts the dialog; anything else shows an error box and keeps the dialog
 * open. VisaTerminalInloggning runs the dialog through KorDialog and ends the program unless it is
 * accepted, so whoever calls it continues only once a number is set.
 */
#include "core/tfmterminalserverinlogg.h"

#include "core/formstil.h"
#include "core/funkts_u.h"
#include "core/globaler.h"
#include "core/strangrutiner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmTerminalServerInLogg::TfmTerminalServerInLogg(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmTerminalServerInLogg");
    setWindowTitle("Lunavik");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    SattTag(Label1, 612);
    edUser = new QLineEdit(this);
    edUser->setObjectName("edUser");
    bnOK = new QPushButton("OK", this);
    bnOK->setObjectName("bnOK");
    bnAvbryt = new QPushButton(this);
    bnAvbryt->setObjectName("bnAvbryt");
    SattTag(bnAvbryt, 52);
    // With no auto-default button, Enter in the edit reaches bnOKClick through returnPressed
    // rather than also pressing a button.
    for (QPushButton *b : {bnOK, bnAvbryt}) b->setAutoDefault(false);

    auto *rad = new QHBoxLayout;
    rad->addWidget(Label1);
    rad->addWidget(edUser);
    auto *knappar = new QHBoxLayout;
    knappar->addStretch();
    knappar->addWidget(bnOK);
    knappar->addWidget(bnAvbryt);
    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(rad);
    yttre->addLayout(knappar);

    connect(edUser, &QLineEdit::returnPressed, this, &TfmTerminalServerInLogg::bnOKClick);
    connect(bnOK, &QPushButton::clicked, this, &TfmTerminalServerInLogg::bnOKClick);
    connect(bnAvbryt, &QPushButton::clicked, this, &TfmTerminalServerInLogg::bnAvbrytClick);

    resize(260, 80);
    SattFormtexter(this);
    AnpassaForm(this);
}

void TfmTerminalServerInLogg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Each time the dialog is shown, focus goes back to the edit.
    FormActivate();
}

void TfmTerminalServerInLogg::FormActivate()
{
    edUser->setFocus();
}

void TfmTerminalServerInLogg::bnOKClick()
{
    // LedandeTal reads only the leading digits: "12ab" gives 12, while "ab", " 5" and an empty
    // text give 0. A value of 0 falls outside 1..25 and is rejected.
    const int nr = LedandeTal(edUser->text());
    if (nr >= 1 && nr <= 25) {
        TerminalAnvandare = nr;
        accept();
        return;
    }
    Meddelande("Felaktig inmatning", 1, MB_OK);
    edUser->setFocus();
}

void TfmTerminalServerInLogg::bnAvbrytClick()
{
    reject();
}

void VisaTerminalInloggning()
{
    TfmTerminalServerInLogg fmTerminalServerInLogg;
    // Cancel or closing the window ends the whole program with code 0 through the ProgramAvslut
    // exception.
    if (KorDialog(fmTerminalServerInLogg) != QDialog::Accepted) AvslutaProgram(0);
}
