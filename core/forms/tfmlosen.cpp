/*
 * Builds the start-up login dialog. Its name and password rows come from SkapaNamnOchLosen, which
 * the user form also uses. Pressing Enter in the name moves to the password, and Enter in the
 * password tries to log in. VisaInloggning runs the dialog and ends the program unless the login
 * is accepted.
 */
#include "core/forms/tfmlosen.h"

#include "core/formkit/formstil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/behorighet.h"
#include "core/users/losenord.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The widgets are parented to form, but the grid is returned without a parent, so the caller must
// place it in a layout.
QGridLayout *SkapaNamnOchLosen(QWidget *form, QLabel *&lbNamn, QLineEdit *&edNamn, QLabel *&lbLosen,
                               QLineEdit *&edLosen)
{
    lbNamn = SkapaEtikett(form, "Label1", 568);
    lbLosen = SkapaEtikett(form, "Label2", 617);
    edNamn = new QLineEdit(form);
    edNamn->setObjectName("edUser");
    // User names are limited to 30 characters.
    edNamn->setMaxLength(30);
    edLosen = new QLineEdit(form);
    edLosen->setObjectName("edLosen");
    edLosen->setMaxLength(MaxLosenLangd);
    edLosen->setEchoMode(QLineEdit::Password);
    edLosen->setStyleSheet("lineedit-password-character: 42");

    auto *rutnat = new QGridLayout;
    rutnat->addWidget(lbNamn, 0, 0);
    rutnat->addWidget(edNamn, 0, 1);
    rutnat->addWidget(lbLosen, 1, 0);
    rutnat->addWidget(edLosen, 1, 1);
    return rutnat;
}

TfmLosen::TfmLosen(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmLosen");
    setWindowTitle("Lunavik");
    QGridLayout *rutnat = SkapaNamnOchLosen(this, Label1, edUser, Label2, edLosen);
    bnOK = new QPushButton("OK", this);
    bnOK->setObjectName("bnOK");
    bnAvbryt = SkapaKnapp(this, "bnAvbryt", 52);
    OrdnaMedKnapprad(this, rutnat, {bnOK, bnAvbryt});

    connect(edUser, &QLineEdit::returnPressed, this, &TfmLosen::edUserKeyPress);
    connect(edLosen, &QLineEdit::returnPressed, this, &TfmLosen::edLosenKeyPress);
    connect(bnOK, &QPushButton::clicked, this, &TfmLosen::bnOKClick);
    connect(bnAvbryt, &QPushButton::clicked, this, &TfmLosen::bnAvbrytClick);

    resize(300, 110);
    SattFormtexter(this);
    AnpassaForm(this);
}

// FormActivate runs after the base class, so the focus is set on a visible dialog.
void TfmLosen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfmLosen::FormActivate()
{
    // The stored user name is shown trimmed; if it is not empty, the focus goes straight to the
    // password.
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
        // A login that LoggaIn refuses gets the invalid value message; a TabellFel shows its own
        // text instead and returns.
        if (LoggaIn(edUser->text(), edLosen->text())) {
            accept();
            return;
        }
    } catch (const TabellFel &e) {
        Meddelande(QString::fromStdString(e.what()), mtFel, MB_OK);
        return;
    }
    Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
}

void TfmLosen::bnAvbrytClick()
{
    reject();
}

void VisaInloggning()
{
    TfmLosen fmLosen;
    // Any result other than Accepted ends the program with code 0.
    if (KorDialog(fmLosen) != QDialog::Accepted) AvslutaProgram(0);
}
