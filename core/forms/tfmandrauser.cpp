/*
 * Dialog that edits the user record held in AktuellPost: its name, an optional new password and
 * seven rights checkboxes. FormActivate reloads the record each time the dialog shows, and any
 * edit sets m_andrad. bnSparaClick checks the input, writes it back into AktuellPost, sets Tag 1
 * and accepts. Closing with unsaved changes offers to save first. The user names passed in guard
 * against a duplicate name.
 */
#include "core/forms/tfmandrauser.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "core/users/losenord.h"
#include "core/forms/tfmlosen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmAndraUser::TfmAndraUser(const QStringList &anvandare, QWidget *parent)
    : QDialog(parent), m_anvandare(anvandare)
{
    setObjectName("fmAndraUser");
    QGridLayout *rutnat = SkapaNamnOchLosen(this, Label1, edUser, Label2, edLosen);
    Label3 = SkapaEtikett(this, "Label3", 626);
    rutnat->addWidget(Label3, 2, 0, 1, 2);
    for (int n = 1; n <= 7; ++n) {
        CheckBox[n] = new QCheckBox(this);
        CheckBox[n]->setObjectName(QString("CheckBox%1").arg(n));
        // Checkboxes 1..7 take texts 618..624.
        SattTag(CheckBox[n], 617 + n);
        rutnat->addWidget(CheckBox[n], 2 + n, 0, 1, 2);
        connect(CheckBox[n], &QCheckBox::toggled, this, &TfmAndraUser::Andrat);
    }

    bnSpara = SkapaKnapp(this, "bnSpara", 591);
    bnStang = SkapaKnapp(this, "bnStang", 131);
    OrdnaMedKnapprad(this, rutnat, {bnSpara, bnStang});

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
    // Remembered so that keeping the same name is not taken as a duplicate, and so that an empty
    // old name marks a new user, who must give a password.
    m_gammaltNamn = AktuellPost[fPUser::Anvandare];
    edUser->setText(AktuellPost[fPUser::Anvandare]);
    // The stored hash is never shown; an empty edit keeps it.
    edLosen->clear();
    // Checkbox n reads field Ratt0 + n - 1; only the text "1" counts as checked.
    for (int n = 1; n <= 7; ++n) CheckBox[n]->setChecked(AktuellPost[fPUser::Ratt0 + n - 1] == "1");
    // Tag stays 0 unless a save sets it to 1.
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
    const bool nyttLosen = !losen.trimmed().isEmpty();
    // Example: a new user whose password is only spaces is refused; an existing user may leave the
    // password empty to keep the stored hash.
    if (namn.isEmpty() || (m_gammaltNamn.isEmpty() && !nyttLosen)) {
        Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
        if (namn.isEmpty())
            edUser->setFocus();
        else
            edLosen->setFocus();
        return;
    }
    // The trimmed name is compared exactly against the names given at construction.
    if (namn != m_gammaltNamn && m_anvandare.contains(namn)) {
        Meddelande(HamtaText(txFinnsRedan), mtFel, MB_OK);
        edUser->setFocus();
        return;
    }
    AktuellPost[fPUser::Anvandare] = namn;
    // Only the emptiness test trims; the password is hashed as typed.
    if (nyttLosen) AktuellPost[fPUser::Losen] = HashaLosenord(losen);
    // Every field from Ratt0 through Ledig3 is cleared before the checked boxes set theirs to "1",
    // so unchecked rights and the fields after the seven rights end up empty.
    for (int falt = fPUser::Ratt0; falt <= fPUser::Ledig3; ++falt) AktuellPost[falt].clear();
    for (int n = 1; n <= 7; ++n)
        if (CheckBox[n]->isChecked()) AktuellPost[fPUser::Ratt0 + n - 1] = "1";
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
    // FragaOmSpara is asked only when something changed since the last load or save.
    if (m_andrad && FragaOmSpara()) {
        // Saving closes the form; a refused save keeps it open for the correction.
        bnSparaClick();
        return;
    }
    QDialog::reject();
}
