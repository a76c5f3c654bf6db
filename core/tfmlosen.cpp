/*
 * Login dialog. It fills in the user name from ComLok.AnvNamn and focuses the password when a name
 * is there. Enter in the name field moves to the password, and Enter in the password field tries
 * to log in. LoggaIn success accepts the dialog. A TabellFel shows its own message, and a refused
 * login shows numbered text 77, leaving the dialog open for another try. VisaInloggning runs the
 * dialog and ends the program with code 0 unless it is accepted.
 */
#include "core/tfmlosen.h"

#include "core/behorighet.h"
#include "core/formstil.h"
#include "core/funkts_u.h"
#include "core/installningar.h"
#include "core/losenord.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmLosen::TfmLosen(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmLosen");
    setWindowTitle("Lunavik");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    SattTag(Label1, 568);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    SattTag(Label2, 617);
    edUser = new QLineEdit(this);
    edUser->setObjectName("edUser");
    edUser->setMaxLength(30);
    edLosen = new QLineEdit(this);
    edLosen->setObjectName("edLosen");
    edLosen->setMaxLength(MaxLosenLangd);
    edLosen->setEchoMode(QLineEdit::Password);
    edLosen->setStyleSheet("lineedit-password-character: 42");
    bnOK = new QPushButton("OK", this);
    bnOK->setObjectName("bnOK");
    bnAvbryt = new QPushButton(this);
    bnAvbryt->setObjectName("bnAvbryt");
    SattTag(bnAvbryt, 52);
    // Enter belongs to the edits, not to a default button.
    for (QPushButton *b : {bnOK, bnAvbryt}) b->setAutoDefault(false);

    auto *rutnat = new QGridLayout;
    rutnat->addWidget(Label1, 0, 0);
    rutnat->addWidget(edUser, 0, 1);
    rutnat->addWidget(Label2, 1, 0);
    rutnat->addWidget(edLosen, 1, 1);
    auto *knappar = new QHBoxLayout;
    knappar->addStretch();
    knappar->addWidget(bnOK);
    knappar->addWidget(bnAvbryt);
    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(rutnat);
    yttre->addLayout(knappar);

    connect(edUser, &QLineEdit::returnPressed, this, &TfmLosen::edUserKeyPress);
    connect(edLosen, &QLineEdit::returnPressed, this, &TfmLosen::edLosenKeyPress);
    connect(bnOK, &QPushButton::clicked, this, &TfmLosen::bnOKClick);
    connect(bnAvbryt, &QPushButton::clicked, this, &TfmLosen::bnAvbrytClick);

    resize(300, 110);
    SattFormtexter(this);
    AnpassaForm(this);
}

void TfmLosen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfmLosen::FormActivate()
{
    // The stored name is trimmed before it is shown.
    edUser->setText(ComLok.AnvNamn.trimmed());
    if (edUser->text().isEmpty())
        edUser->setFocus();
    else
        edLosen->setFocus();
}

void TfmLosen::edUserKeyPress()
{
    edLosen->setFocus();
}

void TfmLosen::edLosenKeyPress()
{
    bnOKClick();
}

void TfmLosen::bnOKClick()
{
    try {
        // The name and password go to LoggaIn untrimmed.
        if (LoggaIn(edUser->text(), edLosen->text())) {
            accept();
            return;
        }
    } catch (const TabellFel &e) {
        // A table error shows its own message instead of the refused-login text.
        Meddelande(QString::fromStdString(e.what()), 1, MB_OK);
        return;
    }
    Meddelande(HamtaText(77), 1, MB_OK);
}

void TfmLosen::bnAvbrytClick()
{
    reject();
}

void VisaInloggning()
{
    TfmLosen fmLosen;
    // Cancelling or closing the dialog ends the program, so the code after this call runs only
    // after a successful login.
    if (KorDialog(fmLosen) != QDialog::Accepted) AvslutaProgram(0);
}
