/*
 * A modal dialog that edits one recipient line in the list the opener passes in. The recipient
 * line is made of a person from the combo box, a kind in Edit1 and a count in Edit2. The opener
 * sets Lista and Tag before showing the dialog. FormActivate then fills the fields from that row,
 * or sets defaults when there is no row. On OK, KontrolleraMottagare checks the fields and
 * Mottagarrad builds the line, which replaces the row at Tag or is appended with Tag moved to it;
 * cancel sets Tag to -1.
 */
#include "workflow/tfmmottagare.h"

#include "core/data/dbanrop.h"
#include "core/links/lankrader.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "workflow/bestallning.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// Points at the first dialog built and is cleared only when that same dialog is destroyed.
TfmMottagare *fmMottagare = nullptr;

TfmMottagare::TfmMottagare(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmMottagare");
    setModal(true);
    cbPerson = new QComboBox(this);
    cbPerson->setObjectName("cbPerson");
    // A fixed-width font keeps every character of the person entries in an equal column.
    QFont fast("Monospace");
    fast.setStyleHint(QFont::TypeWriter);
    cbPerson->setFont(fast);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(4);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    Edit2->setMaxLength(4);
    bnOk = SkapaKnapp(this, "bnOk", 591);
    bnAvbryt = SkapaKnapp(this, "bnAvbryt", 52);

    auto *falt = new QFormLayout;
    falt->addRow(SkapaEtikett(this, "lbPerson", 727), cbPerson);
    falt->addRow(SkapaEtikett(this, "lbTyp", 140), Edit1);
    falt->addRow(SkapaEtikett(this, "lbAntal", 552), Edit2);
    OrdnaMedKnapprad(this, falt, {bnOk, bnAvbryt});

    connect(bnOk, &QPushButton::clicked, this, &TfmMottagare::bnOkClick);
    connect(bnAvbryt, &QPushButton::clicked, this, &TfmMottagare::bnAvbrytClick);
    // Both edits share Edit1Exit, which picks the check by the edit it is given.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { Edit1Exit(Edit1); });
    connect(Edit2, &QLineEdit::editingFinished, this, [this] { Edit1Exit(Edit2); });

    SattTag(this, 727);
    SattFormtexter(this);
    resize(460, 150);
    AnpassaForm(this);
    if (!fmMottagare) fmMottagare = this;
}

TfmMottagare::~TfmMottagare()
{
    if (fmMottagare == this) fmMottagare = nullptr;
}

void TfmMottagare::FormActivate()
{
    // The person list is read once per dialog. A TabellFel leaves m_fylld false, so the next
    // activation tries again. Item 0, a single space, stands for no person.
    if (!m_fylld) {
        cbPerson->clear();
        cbPerson->addItem(QStringLiteral(" "));
        try {
            cbPerson->addItems(ListaPersoner());
            m_fylld = true;
        } catch (const TabellFel &fel) {
            VisaTabellFel(fel);
        }
    }
    // The row is read only when a list exists and Tag lies inside it; any other case is a new
    // line.
    const QString rad = Lista && Tag >= 0 && Tag < Lista->count() ? Lista->item(Tag)->text() : QString();
    // A new line starts as no person, kind "DB" and count 1. Tag is forced to -1 so OK appends.
    if (rad.isEmpty()) {
        Tag = -1;
        cbPerson->setCurrentIndex(0);
        Edit1->setText(QStringLiteral("DB"));
        Edit2->setText(QStringLiteral("1"));
        return;
    }
    // The person column is right-trimmed and matched against each right-trimmed combo item from 1
    // on. The last match wins, and no match leaves the blank item.
    const QString person = TrimHoger(rad.left(kolMottagare::Person.bredd));
    int valt = 0;
    for (int i = 1; i < cbPerson->count(); ++i)
        if (TrimHoger(cbPerson->itemText(i)) == person) valt = i;
    cbPerson->setCurrentIndex(valt);
    Edit1->setText(LasKolumn(rad, kolMottagare::Typ).trimmed());
    Edit2->setText(LasKolumn(rad, kolMottagare::Antal).trimmed());
}

bool TfmMottagare::Edit1Exit(QLineEdit *edit)
{
    const bool giltig = edit == Edit1 ? GiltigLeveranstyp(edit->text()) : GiltigtAntal(edit->text());
    if (giltig) return true;
    Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
    edit->setFocus();
    return false;
}

void TfmMottagare::bnOkClick()
{
    // For a bad kind or count, Edit1Exit runs that field's check again so its message and focus
    // apply. Only mfInget goes on to write the line.
    switch (KontrolleraMottagare(cbPerson->currentText(), Edit1->text(), Edit2->text())) {
    case mfInget:
        break;
    case mfTyp:
        Edit1Exit(Edit1);
        return;
    case mfAntal:
        Edit1Exit(Edit2);
        return;
    case mfPerson:
        Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
        cbPerson->setFocus();
        return;
    }
    const QString rad = Mottagarrad(cbPerson->currentText(), Edit1->text(), Edit2->text());
    if (Lista) {
        // An existing row is overwritten in place. Otherwise the line is appended and Tag becomes
        // its index, e.g. 3 rows give Tag 3.
        if (Tag >= 0 && Tag < Lista->count()) {
            Lista->item(Tag)->setText(rad);
        } else {
            Lista->addItem(rad);
            Tag = Lista->count() - 1;
        }
    }
    accept();
}

void TfmMottagare::bnAvbrytClick()
{
    // Tag -1 tells the opener nothing was written.
    Tag = -1;
    reject();
}
