/*
 * Edits the field names of one of five registers, picked with radio buttons. Up to 25 name boxes
 * are laid out in columns of 13. FlyttaTillEdit reads the chosen register's record into m_post,
 * shows only as many boxes as the register has fields, and clears Andrad. Any text change sets
 * Andrad again, so switching register or closing asks whether to save. SkrivDB saves the names
 * against m_post as read, then warns about link maps that now point at unnamed fields. Stang
 * closes with tag 1 after a save, or 0 otherwise.
 */
#include "registers/tfmfaltinnehall.h"

#include "core/formkit/formstil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "registers/tfmkoppling.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Fields 1–13 fill the first label/edit column pair. From 14 on they move to the second pair: k =
// 14 gives row 0 and column 2.
constexpr int RaderPerKolumn = 13;

}  // namespace

TfmFaltInnehall::TfmFaltInnehall(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmFaltInnehall");
    SattTag(this, 142);
    auto *huvud = new QVBoxLayout(this);

    tbVerktyg = SkapaSparaStangVerktyg(this, acSpara, acStang);
    huvud->addWidget(tbVerktyg);

    gbRegister = new QGroupBox(this);
    gbRegister->setObjectName("gbRegister");
    SattTag(gbRegister, 35);
    auto *knappar = new QHBoxLayout(gbRegister);
    QRadioButton **radio[] = {&rbTs, &rbPs, &rbLv, &rbGa, &rbAm};
    static const char *const radionamn[] = {"rbTs", "rbPs", "rbLv", "rbGa", "rbAm"};
    static const int radiotexter[] = {31, 32, 33, 468, 680};
    for (int i = 0; i < 5; ++i) {
        auto *rb = new QRadioButton(gbRegister);
        rb->setObjectName(radionamn[i]);
        SattTag(rb, radiotexter[i]);
        // The position i, plus 1, is the register number that rbTsClick reads back. RadioKnapp
        // maps a register back to its button, so the button order must follow the register
        // numbers.
        SattLage(rb, i);
        knappar->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, [this, rb] { rbTsClick(rb); });
        *radio[i] = rb;
    }
    huvud->addWidget(gbRegister);

    auto *rutnat = new QGridLayout;
    for (int k = 1; k <= 25; ++k) {
        Label[k] = new QLabel(QString::number(k), this);
        Label[k]->setObjectName(QString("Label%1").arg(k));
        Edit[k] = new QLineEdit(this);
        Edit[k]->setObjectName(QString("Edit%1").arg(k));
        // Twenty characters, the same limit SkrivDB applies with left(20).
        Edit[k]->setMaxLength(20);
        const int rad = (k - 1) % RaderPerKolumn, kolumn = 2 * ((k - 1) / RaderPerKolumn);
        rutnat->addWidget(Label[k], rad, kolumn);
        rutnat->addWidget(Edit[k], rad, kolumn + 1);
        // setText in FlyttaTillEdit also fires this, which is why FlyttaTillEdit clears Andrad
        // afterwards.
        connect(Edit[k], &QLineEdit::textChanged, this, &TfmFaltInnehall::Edit1Change);
    }
    huvud->addLayout(rutnat);

    connect(acSpara, &QAction::triggered, this, &TfmFaltInnehall::bnSparaClick);
    connect(acStang, &QAction::triggered, this, &TfmFaltInnehall::bnStangClick);

    SattFormtexter(this);
    adjustSize();
    AnpassaForm(this);
}

QRadioButton *TfmFaltInnehall::RadioKnapp(int reg) const
{
    QRadioButton *const radio[] = {rbTs, rbPs, rbLv, rbGa, rbAm};
    // reg must be 1..5.
    return radio[reg - 1];
}

void TfmFaltInnehall::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Each program-caused show starts again at the journal register and discards earlier edits.
    if (!e->spontaneous()) FormActivate();
}

void TfmFaltInnehall::FormActivate()
{
    m_register = tbTsReg;
    rbTs->setChecked(true);
    FlyttaTillEdit();
}

void TfmFaltInnehall::FlyttaTillEdit()
{
    TRegisterPost post;
    m_last = LasSkrivRegister(lsLas, m_register, post);
    // A failed read keeps the old m_post but leaves m_last false, which blanks the boxes and
    // blocks SkrivDB.
    if (m_last) m_post = post;
    for (int k = 1; k <= 25; ++k) {
        // Boxes beyond the register's field count are hidden and emptied.
        const bool finns = k <= FaltAntal(m_register);
        Edit[k]->setHidden(!finns);
        Label[k]->setHidden(!finns);
        Edit[k]->setText(finns && m_last ? m_post.Namn[k].trimmed() : QString());
    }
    Andrad = false;
}

bool TfmFaltInnehall::SkrivDB()
{
    // Without the record as read, a write would lose its attribute bytes.
    if (!m_last) return false;
    // Starts from a copy of the record as read, so the parts of it that the name boxes do not
    // cover are kept.
    TRegisterPost post = m_post;
    // The count reaches the last named field, so a blank name in the middle
    // does not push the fields after it out of the map dialog.
    post.Antal = 0;
    // For names "A", "", "C" Antal becomes 3. For "A", "B", "" it becomes 2.
    for (int f = 1; f <= FaltAntal(m_register); ++f) {
        post.Namn[f] = Edit[f]->text().left(20);
        if (!post.Namn[f].trimmed().isEmpty()) post.Antal = f;
    }
    // m_post is the record as read. fsAndrad means it changed elsewhere: the boxes are reloaded,
    // the typed names are dropped, and the save counts as failed.
    switch (SparaRegisterpost(m_register, m_post, post)) {
    case fsFel:
        return false;
    case fsAndrad:
        FlyttaTillEdit();
        return false;
    default:
        break;
    }
    Andrad = false;

    TKartor kartor{};
    bool kartorLasta = true;
    // Each map is read before the && test, so all four reads happen even after one fails. The
    // warning is shown only when all four were read.
    for (int n = 1; n <= 4; ++n) kartorLasta = LasSkrivRegKoppl(lsLas, n, kartor[n]) && kartorLasta;
    if (kartorLasta)
        VisaKopplingsvarning("Dessa kopplingar pekar nu på fält utan namn; se över dem under Kopplingar:",
                             KopplingarUtanNamn(m_register, post, kartor));
    return true;
}

void TfmFaltInnehall::rbTsClick(QRadioButton *knapp)
{
    const int ny = HamtaLage(knapp) + 1;
    // Clicking the current register's button does nothing.
    if (ny == m_register) return;
    if (Andrad) {
        const int svar = Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNOCANCEL);
        // Qt has already checked the clicked button, so a cancel or a failed save checks the
        // current register's button again.
        if (svar == ID_CANCEL || (svar == ID_YES && !SkrivDB())) {
            RadioKnapp(m_register)->setChecked(true);
            return;
        }
    }
    m_register = ny;
    FlyttaTillEdit();
}

void TfmFaltInnehall::Edit1Change()
{
    Andrad = true;
}

void TfmFaltInnehall::bnSparaClick()
{
    if (SkrivDB()) Stang(1);
}

void TfmFaltInnehall::bnStangClick()
{
    reject();
}

void TfmFaltInnehall::reject()
{
    // With unsaved changes, a true answer from FragaOmSpara saves first. A failed save keeps the
    // window open.
    if (Andrad && FragaOmSpara()) {
        if (SkrivDB()) Stang(1);
        return;
    }
    Stang(0);
}

void TfmFaltInnehall::Stang(int utfall)
{
    SattTag(this, utfall);
    // Calls QDialog's own accept and reject, so the overridden reject is not re-entered.
    if (utfall == 1)
        QDialog::accept();
    else
        QDialog::reject();
}
