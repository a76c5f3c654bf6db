/*
 * Builds the organisation dialog from the table Falt, where each row ties a line edit to its
 * label, text number, QString field of TComGlo, maximum length and group. FormActivate copies the
 * record returned by LasForetag into the edits and radio buttons. bnSparaClick writes them back
 * into a copy of that record and passes both the old and the new record to SparaForetag. Every
 * user edit, radio click or paste sets m_andrad, and reading or saving clears it again. Closing
 * with the flag set offers to save first, and each non-spontaneous show rereads the record.
 */
#include "core/forms/tfmforetag.h"

#include "core/formkit/formstil.h"
#include "core/settings/konfiguration.h"
#include "core/toolbox/funkts_u.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// One row per field, so a single loop can build, fill and save every edit; falt is a pointer to
// member, which lets that loop read and write any QString field of TComGlo.
struct TForetagsfalt {
    const char *edit;
    const char *etikett;
    int tag;             // 0: the label keeps its own text, which no numbered text gives
    const char *text;
    QString TComGlo::*falt;
    // Maximum length of the edit and the length the text is cut to on saving; the edit's width is
    // capped at 50 characters.
    int bredd;
    int grupp;           // 0 name and address, 1 e-mail and server
};

// The edit arrays in the constructor, FormActivate and bnSparaClick must list the edits in this
// same order, because index i joins Falt[i] to edits[i]; for example, row 5 has tag 0, so its
// label reads "Fax".
const TForetagsfalt Falt[] = {
    {"edNamn", "lbNamn", 122, "", &TComGlo::Namn, 48, 0},
    {"edAvd", "lbAvd", 119, "", &TComGlo::Avd, 35, 0},
    {"edUtdAdr", "lbUtdAdr", 197, "", &TComGlo::UtdAdr, 27, 0},
    {"edPAdr", "lbPAdr", 571, "", &TComGlo::PAdr, 24, 0},
    {"edTele", "lbTele", 511, "", &TComGlo::Tele, 20, 0},
    {"edFax", "lbFax", 0, "Fax", &TComGlo::Fax, 20, 0},
    {"edEMail", "lbEMail", 370, "", &TComGlo::EMail, 100, 1},
    {"edSMTPServer", "lbSMTPServer", 0, "SMTP-server", &TComGlo::SMTPServer, 60, 1},
    {"edSMTPId", "lbSMTPId", 0, "SMTP-användare", &TComGlo::SMTPId, 35, 1},
    {"edKontaktPerson", "lbKontaktPerson", 712, "", &TComGlo::KontaktPerson, 35, 1},
    {"edDomain", "lbDomain", 0, "Domän", &TComGlo::Domain, 60, 1},
};

}  // namespace

TfmForeTag::TfmForeTag(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmForeTag");
    setModal(true);
    verktyg = SkapaVerktygsrad(this);
    auto *markering = new TFaltmarkering(this);

    // Holds the addresses of the member pointers, so the loop below can store each new widget in
    // its member.
    QLineEdit **edits[] = {&edNamn, &edAvd,        &edUtdAdr, &edPAdr,          &edTele,  &edFax,
                           &edEMail, &edSMTPServer, &edSMTPId, &edKontaktPerson, &edDomain};
    QGroupBox *grupper[2];
    QGridLayout *rutnat[2];
    const char *gruppnamn[] = {"gbAdress", "gbEPost"};
    // Group 0 gets its title from text 720 and group 1 from text 721.
    for (int g = 0; g < 2; ++g) {
        grupper[g] = new QGroupBox(this);
        grupper[g]->setObjectName(gruppnamn[g]);
        grupper[g]->setTitle(HamtaText(720 + g));
        rutnat[g] = new QGridLayout(grupper[g]);
        rutnat[g]->setColumnStretch(1, 1);
    }
    const int tecken = fontMetrics().horizontalAdvance(u'x');
    // Each group's grid counts its own rows, so every field lands on the next free row of its
    // group.
    int rad[2] = {0, 0};
    for (size_t i = 0; i < std::size(Falt); ++i) {
        const TForetagsfalt &f = Falt[i];
        QLabel *etikett = SkapaEtikett(this, f.etikett, f.tag);
        if (f.tag == 0) etikett->setText(QString::fromUtf8(f.text));
        auto *e = new QLineEdit(this);
        e->setObjectName(f.edit);
        e->setMaxLength(f.bredd);
        // Width in 'x' characters, capped at 50: edEMail, with length 100, gets 50, while edTele
        // gets 20.
        e->setMinimumWidth(tecken * std::min(f.bredd, 50));
        markering->folj(e);
        // textEdited fires only on user edits, not on setText, so filling the fields in
        // FormActivate leaves the flag clear.
        connect(e, &QLineEdit::textEdited, this, [this] { m_andrad = true; });
        *edits[i] = e;
        rutnat[f.grupp]->addWidget(etikett, rad[f.grupp], 0);
        rutnat[f.grupp]->addWidget(e, rad[f.grupp]++, 1);
    }

    auto *gbNamnordning = new QGroupBox(this);
    gbNamnordning->setObjectName("gbNamnordning");
    gbNamnordning->setTitle(HamtaText(722));
    rbEfterNamn = new QRadioButton(QStringLiteral("Efternamn först"), gbNamnordning);
    rbEfterNamn->setObjectName("rbEfterNamn");
    rbForNamn = new QRadioButton(QStringLiteral("Förnamn först"), gbNamnordning);
    rbForNamn->setObjectName("rbForNamn");
    auto *ordning = new QHBoxLayout(gbNamnordning);
    ordning->addWidget(rbEfterNamn);
    ordning->addWidget(rbForNamn);
    ordning->addStretch();
    // clicked is not emitted by setChecked, so FormActivate can set the buttons without marking a
    // change.
    for (QRadioButton *rb : {rbEfterNamn, rbForNamn})
        connect(rb, &QRadioButton::clicked, this, [this] { m_andrad = true; });

    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(verktyg.rad);
    yttre->addWidget(grupper[0]);
    yttre->addWidget(grupper[1]);
    yttre->addWidget(gbNamnordning);
    yttre->addStretch();

    connect(verktyg.acSpara, &QAction::triggered, this, &TfmForeTag::bnSparaClick);
    // Cancel rereads the record and drops any edits; it does not close the dialog.
    connect(verktyg.acAvbryt, &QAction::triggered, this, &TfmForeTag::FormActivate);
    connect(verktyg.acKopiera, &QAction::triggered, this, [this] { KopieraFokusEdit(this, verktyg.acPast); });
    // A paste goes through code rather than through textEdited, so it sets the flag itself.
    connect(verktyg.acPast, &QAction::triggered, this, [this] {
        KlistraInFokusEdit(this);
        m_andrad = true;
    });
    connect(verktyg.acStang, &QAction::triggered, this, &TfmForeTag::bnStangClick);

    SattFormtexter(this);
    setWindowTitle(HamtaText(40));
    adjustSize();
    AnpassaForm(this);
}

void TfmForeTag::FormActivate()
{
    m_post = LasForetag();
    QLineEdit *const edits[] = {edNamn, edAvd,        edUtdAdr, edPAdr,          edTele,  edFax,
                                edEMail, edSMTPServer, edSMTPId, edKontaktPerson, edDomain};
    for (size_t i = 0; i < std::size(Falt); ++i) {
        QString v = m_post.*Falt[i].falt;
        while (v.endsWith(' ')) v.chop(1);
        edits[i]->setText(v);
    }
    // Only the value 1 selects surname first; any other value checks the other button, so exactly
    // one of the two is checked.
    rbEfterNamn->setChecked(m_post.NamnOrdning == 1);
    rbForNamn->setChecked(m_post.NamnOrdning != 1);
    m_andrad = false;
}

void TfmForeTag::bnSparaClick()
{
    QLineEdit *const edits[] = {edNamn, edAvd,        edUtdAdr, edPAdr,          edTele,  edFax,
                                edEMail, edSMTPServer, edSMTPId, edKontaktPerson, edDomain};
    // Starts from the record as read, so fields that this form does not show keep their values.
    TComGlo post = m_post;
    for (size_t i = 0; i < std::size(Falt); ++i) post.*Falt[i].falt = edits[i]->text().left(Falt[i].bredd);
    post.NamnOrdning = rbEfterNamn->isChecked() ? 1 : 0;
    // fsAndrad rereads and shows the current record with the dialog still open, fsFel keeps the
    // edits and stays open, and any other result counts as saved.
    switch (SparaForetag(m_post, post)) {
    case fsAndrad: FormActivate(); return;
    case fsFel: return;
    default: break;
    }
    // After a successful save the form's copy is taken from ComGlo.
    m_post = ComGlo;
    m_andrad = false;
    accept();
}

void TfmForeTag::bnStangClick()
{
    reject();
}

void TfmForeTag::reject()
{
    // bnSparaClick closes only when the save succeeds; if it fails, the dialog stays open with its
    // edits. Declining the offer to save clears the flag and closes.
    if (m_andrad && FragaOmSpara()) {
        bnSparaClick();
        return;
    }
    m_andrad = false;
    QDialog::reject();
}

void TfmForeTag::showEvent(QShowEvent *e)
{
    // Show events from the window system, such as restoring the window, do not reread the record,
    // so unsaved edits survive them.
    if (!e->spontaneous()) FormActivate();
    QDialog::showEvent(e);
}
