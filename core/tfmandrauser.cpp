/*
 * Dialog that edits one user record held in AktuellPost: field 1 is the name, field 2 the password
 * hash, and fields 3 to 9 the seven check boxes as "1" or empty. Showing the form loads the record
 * and clears the changed flag. Edits and toggles set m_andrad through Andrat. Save checks the
 * input, writes the record back, sets the form's Tag to 1 and accepts. Closing with unsaved
 * changes offers to save first. m_anvandare holds the existing names used for the duplicate check.
 */
#include "core/tfmandrauser.h"

#include "core/dbanrop.h"
#include "core/formstil.h"
#include "core/funkts_u.h"
#include "core/losenord.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmAndraUser::TfmAndraUser(const QStringList &anvandare, QWidget *parent)
    : QDialog(parent), m_anvandare(anvandare)
{
    setObjectName("fmAndraUser");
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    SattTag(Label1, 568);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    SattTag(Label2, 617);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    SattTag(Label3, 626);
    edUser = new QLineEdit(this);
    edUser->setObjectName("edUser");
    edUser->setMaxLength(30);
    edLosen = new QLineEdit(this);
    edLosen->setObjectName("edLosen");
    edLosen->setMaxLength(MaxLosenLangd);
    edLosen->setEchoMode(QLineEdit::Password);
    edLosen->setStyleSheet("lineedit-password-character: 42");

    auto *rutnat = new QGridLayout;
    rutnat->addWidget(Label1, 0, 0);
    rutnat->addWidget(edUser, 0, 1);
    rutnat->addWidget(Label2, 1, 0);
    rutnat->addWidget(edLosen, 1, 1);
    rutnat->addWidget(Label3, 2, 0, 1, 2);
    for (int n = 1; n <= 7; ++n) {
        CheckBox[n] = new QCheckBox(this);
        CheckBox[n]->setObjectName(QString("CheckBox%1").arg(n));
        SattTag(CheckBox[n], 617 + n);
        rutnat->addWidget(CheckBox[n], 2 + n, 0, 1, 2);
        connect(CheckBox[n], &QCheckBox::toggled, this, &TfmAndraUser::Andrat);
    }

    bnSpara = new QPushButton(this);
    bnSpara->setObjectName("bnSpara");
    SattTag(bnSpara, 591);
    bnStang = new QPushButton(this);
    bnStang->setObjectName("bnStang");
    SattTag(bnStang, 131);
    for (QPushButton *b : {bnSpara, bnStang}) b->setAutoDefault(false);
    auto *knappar = new QHBoxLayout;
    knappar->addStretch();
    knappar->addWidget(bnSpara);
    knappar->addWidget(bnStang);
    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(rutnat);
    yttre->addLayout(knappar);

    connect(edUser, &QLineEdit::textEdited, this, &TfmAndraUser::Andrat);
    connect(edLosen, &QLineEdit::textEdited, this, &TfmAndraUser::Andrat);
    connect(bnSpara, &QPushButton::clicked, this, &TfmAndraUser::bnSparaClick);
    connect(bnStang, &QPushButton::clicked, this, &TfmAndraUser::bnStangClick);

    resize(320, 300);
    SattFormtexter(this);
    // The form's Tag carries the outcome, so the caption is set here.
    setWindowTitle(HamtaText(627));
    AnpassaForm(this);
}

void TfmAndraUser::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfmAndraUser::FormActivate()
{
    // The old name tells a new user (empty name) from an existing one and allows keeping the same
    // name.
    m_gammaltNamn = AktuellPost[1];
    edUser->setText(AktuellPost[1]);
    // The stored hash is never shown; an empty edit keeps it.
    edLosen->clear();
    // Setting the boxes emits toggled, which calls Andrat. That is why m_andrad is reset only
    // after the boxes are set.
    for (int n = 1; n <= 7; ++n) CheckBox[n]->setChecked(AktuellPost[n + 2] == "1");
    // Tag 0 means not saved; bnSparaClick sets 1.
    SattTag(this, 0);
    m_andrad = false;
    edUser->setFocus();
}

void TfmAndraUser::Andrat()
{
    m_andrad = true;
}

void TfmAndraUser::bnSparaClick()
{
    const QString namn = edUser->text().trimmed();
    const QString losen = edLosen->text();
    // A password of only blanks does not count as new. A real one is hashed as typed, without
    // trimming.
    const bool nyttLosen = !losen.trimmed().isEmpty();
    // A new user must get a password, while an existing user keeps the stored hash.
    if (namn.isEmpty() || (m_gammaltNamn.isEmpty() && !nyttLosen)) {
        Meddelande(HamtaText(561), 1, MB_OK);
        if (namn.isEmpty())
            edUser->setFocus();
        else
            edLosen->setFocus();
        return;
    }
    // The duplicate check uses the exact name and skips an unchanged name.
    if (namn != m_gammaltNamn && m_anvandare.contains(namn)) {
        Meddelande(HamtaText(84), 1, MB_OK);
        edUser->setFocus();
        return;
    }
    AktuellPost[1] = namn;
    if (nyttLosen) AktuellPost[2] = HashaLosenord(losen);
    // Fields 3 to 12 are emptied first, so fields 10 to 12 end up empty, and only checked boxes
    // are set to "1".
    for (int falt = 3; falt <= 12; ++falt) AktuellPost[falt].clear();
    for (int n = 1; n <= 7; ++n)
        if (CheckBox[n]->isChecked()) AktuellPost[n + 2] = "1";
    // The typed password is not kept in the dialog after saving.
    edLosen->clear();
    SattTag(this, 1);
    m_andrad = false;
    accept();
}

void TfmAndraUser::bnStangClick()
{
    reject();
}

void TfmAndraUser::reject()
{
    // Reached from the close button and from Esc. Without changes, or when the answer is no, the
    // dialog closes without saving.
    if (m_andrad && Meddelande(HamtaText(70), 3, MB_YESNO) == ID_YES) {
        // Saving closes the form; a refused save keeps it open for the correction.
        bnSparaClick();
        return;
    }
    QDialog::reject();
}
