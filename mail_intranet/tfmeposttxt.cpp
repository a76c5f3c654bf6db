/*
 * Edits one free e-mail in a dialog: a subject, a text, a send list of "name\id" rows and a list
 * of attachment paths. The constructor sets the message id and then calls FormActivate, which
 * reads the stored message and fills the widgets. LasFormular turns the widgets back into a
 * TFriEpost built on m_epost, and both saving and sending run it through FLKontrollera first.
 * Recipients come either from the rows of the journal chosen in cbTitel, shown in liListor, or
 * from the single person chosen in cbPerson. m_lagrad tells whether the message exists in the
 * store; it decides whether it may be deleted and whether a send keeps the whole sent message in
 * m_epost.
 */
#include "mail_intranet/tfmeposttxt.h"

#include "core/data/dbanrop.h"
#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/epost.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns the item texts of the whole list, top to bottom. It reads the send list and the
// attachments, and it is used to test for duplicates before a row is added.
QStringList Poster(const QListWidget *lista)
{
    QStringList rader;
    for (int i = 0; i < lista->count(); ++i) rader << lista->item(i)->text();
    return rader;
}

// A register's items, name padded to `bredd`, "\" and id, in name order.
void FyllKombo(QComboBox *kombo, int tabell, int bredd, const QString &uppmaning)
{
    // The prompt goes in first and carries no data, so a handler reading currentData() gets an
    // empty id while the prompt is chosen and returns early.
    kombo->clear();
    kombo->addItem(uppmaning);
    TPost post;
    // ForstaPost and NastaPost return true at the end of the table, so an empty table leaves only
    // the prompt. Each text is the name padded to bredd, then "\", then the id, and the id alone
    // is the item data.
    for (bool slut = ForstaPost(tabell, ixSekundar, post); !slut; slut = NastaPost(tabell, ixSekundar, post))
        kombo->addItem(VansterJustera(post[fRegister::Namn], bredd, u' ') + u'\\' + post[fRegister::Id],
                       post[fRegister::Id]);
}

}  // namespace

TfmEpostTxt::TfmEpostTxt(const QString &id, QWidget *parent) : QDialog(parent)
{
    setObjectName("fmEpostTxt");
    setModal(true);
    auto *knappar = new QHBoxLayout;
    bnImportera = LaggTillAtgard(this, knappar, acImportera, "Importera", 541, "Ctrl+I");
    bnBifoga = LaggTillAtgard(this, knappar, acBifoga, "Bifoga", 0, "Ctrl+B");
    bnTaBort = LaggTillAtgard(this, knappar, acTaBort, "TaBort", 616, "Ctrl+Del");
    bnSpara = LaggTillAtgard(this, knappar, acSpara, "Spara", 591, "Ctrl+S");
    bnMaila = LaggTillAtgard(this, knappar, acMaila, "Maila", 346, "Ctrl+M");
    bnSkrivUt = LaggTillAtgard(this, knappar, acSkrivUt, "SkrivUt", 114, "Ctrl+P");
    bnHjalp = LaggTillAtgard(this, knappar, acHjalp, "Hjalp", 141, "Ctrl+H");
    bnStang = LaggTillAtgard(this, knappar, acStang, "Stang", 131, "Ctrl+Q");
    knappar->addStretch();

    edArende = new QLineEdit(this);
    edArende->setObjectName("edArende");
    edArende->setMaxLength(100);
    meText = new QPlainTextEdit(this);
    meText->setObjectName("meText");
    // The lists use a fixed-width font so that the padded name columns line up. flera allows
    // multiple selection, which liListor and liSendLista use.
    const auto lista = [this](const char *namn, bool flera) {
        auto *l = new QListWidget(this);
        l->setObjectName(namn);
        if (flera) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        const QFont fast = Fastbreddsfont();
        l->setFont(fast);
        return l;
    };
    cbTitel = new QComboBox(this);
    cbTitel->setObjectName("cbTitel");
    cbPerson = new QComboBox(this);
    cbPerson->setObjectName("cbPerson");
    liListor = lista("liListor", true);
    liSendLista = lista("liSendLista", true);
    liBifoga = lista("liBifoga", false);
    const auto knapp = [this](const char *namn, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(namn);
        b->setText(text);
        return b;
    };
    bbLaggTill = knapp("bbLaggTill", ">>");
    bbTaBort = knapp("bbTaBort", "<<");
    bbLaggTillP = knapp("bbLaggTillP", ">>");

    auto *rutnat = new QGridLayout;
    rutnat->addWidget(SkapaEtikett(this, "lbArende", 683), 0, 0);
    rutnat->addWidget(edArende, 0, 1, 1, 3);
    rutnat->addWidget(meText, 1, 0, 1, 4);
    rutnat->addWidget(cbTitel, 2, 0, 1, 2);
    rutnat->addWidget(liListor, 3, 0, 2, 2);
    auto *mitten = new QVBoxLayout;
    mitten->addWidget(bbLaggTill);
    mitten->addWidget(bbTaBort);
    mitten->addStretch();
    rutnat->addLayout(mitten, 3, 2);
    rutnat->addWidget(SkapaEtikett(this, "lbSandLista", 185), 2, 3);
    rutnat->addWidget(liSendLista, 3, 3);
    auto *personrad = new QHBoxLayout;
    personrad->addWidget(cbPerson, 1);
    personrad->addWidget(bbLaggTillP);
    rutnat->addLayout(personrad, 4, 3);
    rutnat->addWidget(liBifoga, 5, 0, 1, 4);
    rutnat->setRowStretch(1, 2);
    rutnat->setRowStretch(3, 2);
    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(rutnat, 1);

    connect(acImportera, &QAction::triggered, this, &TfmEpostTxt::bnImporteraClick);
    connect(acBifoga, &QAction::triggered, this, &TfmEpostTxt::bnBifogaClick);
    connect(acTaBort, &QAction::triggered, this, &TfmEpostTxt::bnTaBortClick);
    // bnSparaClick returns a bool, and the lambda drops it.
    connect(acSpara, &QAction::triggered, this, [this] { bnSparaClick(); });
    connect(acMaila, &QAction::triggered, this, &TfmEpostTxt::bnMailaClick);
    connect(acSkrivUt, &QAction::triggered, this, &TfmEpostTxt::bnSkrivUtClick);
    connect(acHjalp, &QAction::triggered, this, [] { VisaHjalp(); });
    connect(acStang, &QAction::triggered, this, &QDialog::accept);
    connect(cbTitel, &QComboBox::activated, this, &TfmEpostTxt::cbTitelChange);
    connect(bbLaggTill, &QToolButton::clicked, this, &TfmEpostTxt::bbLaggTillClick);
    // A double click adds every selected row, not only the one that was clicked.
    connect(liListor, &QListWidget::itemDoubleClicked, this, &TfmEpostTxt::bbLaggTillClick);
    connect(bbLaggTillP, &QToolButton::clicked, this, &TfmEpostTxt::bbLaggTillPClick);
    connect(bbTaBort, &QToolButton::clicked, this, &TfmEpostTxt::bbTaBortClick);
    connect(liBifoga, &QListWidget::itemDoubleClicked, this, &TfmEpostTxt::liBifogaDblClick);

    SattFormtexter(this);
    // These texts are set after SattFormtexter, so the Bifoga action and button end up with these
    // fixed texts.
    acBifoga->setText(QStringLiteral("Bifoga"));
    bnBifoga->setText(QStringLiteral("Bifoga"));
    setWindowTitle(HamtaText(346));
    resize(760, 600);
    AnpassaForm(this);
    // The id must be set before FormActivate, because FormActivate reads the stored message by
    // this id.
    m_epost.Id = id;
    FormActivate();
}

void TfmEpostTxt::FormActivate()
{
    try {
        FyllKombo(cbPerson, tbPsReg, 20, HamtaText(636) + u' ' + HamtaText(16).toLower());
        FyllKombo(cbTitel, tbTsReg, 30, HamtaText(636) + u' ' + HamtaText(txTitel).toLower());
        TFriEpost lagrad;
        // When nothing is stored under the id, m_epost becomes a blank TFriEpost, id included.
        // When the read throws, m_epost and m_lagrad keep their earlier values.
        m_lagrad = LasFriEpost(m_epost.Id, lagrad);
        m_epost = m_lagrad ? lagrad : TFriEpost();
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    // The widgets are filled outside the try block, so they show m_epost even after a table error.
    edArende->setText(m_epost.Amne);
    meText->setPlainText(m_epost.Text);
    liSendLista->clear();
    liSendLista->addItems(m_epost.SandLista);
    liBifoga->clear();
    liBifoga->addItems(m_epost.Bilagor);
    // Only a message that exists in the store can be deleted.
    acTaBort->setEnabled(m_lagrad);
}

TFriEpost TfmEpostTxt::LasFormular() const
{
    // Starting from m_epost keeps the fields the form does not show, such as the id and the send
    // date. The subject is trimmed; the text is not.
    TFriEpost e = m_epost;
    e.Amne = edArende->text().trimmed();
    e.Text = meText->toPlainText();
    e.SandLista = Poster(liSendLista);
    e.Bilagor = Poster(liBifoga);
    return e;
}

void TfmEpostTxt::cbTitelChange()
{
    // The list is cleared first, so the prompt item or a failed lookup leaves it empty.
    liListor->clear();
    const QString tsId = cbTitel->currentData().toString();
    if (tsId.isEmpty()) return;
    QList<int> forval;
    try {
        // TidskriftensMottagare returns the rows and fills forval with the indexes of the rows to
        // preselect.
        liListor->addItems(TidskriftensMottagare(tsId, &forval));
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    for (int i : forval) liListor->item(i)->setSelected(true);
}

void TfmEpostTxt::bbLaggTillClick()
{
    for (int i = 0; i < liListor->count(); ++i) {
        const QListWidgetItem *item = liListor->item(i);
        // Only selected rows that hold a "\" are taken, which means rows in the "name\id" form.
        if (!item->isSelected() || !item->text().contains(u'\\')) continue;
        // The send list is read again for each row, so a row added earlier in this loop also
        // counts as a duplicate.
        if (!Poster(liSendLista).contains(item->text())) liSendLista->addItem(item->text());
    }
}

void TfmEpostTxt::bbLaggTillPClick()
{
    const QString psId = cbPerson->currentData().toString();
    // The prompt item has no id, so it adds nothing.
    if (psId.isEmpty()) return;
    const QString rad = Personrad(psId);
    // A person row without "\" is not added and shows warning text 745 instead.
    if (!rad.contains(u'\\')) {
        Meddelande(HamtaText(745), mtVarning, MB_OK);
        return;
    }
    if (Poster(liSendLista).contains(rad)) {
        Meddelande(HamtaText(txFinnsRedan), mtVarning, MB_OK);
        return;
    }
    liSendLista->addItem(rad);
}

void TfmEpostTxt::bbTaBortClick()
{
    // selectedItems() is taken once, before any removal, and row() is asked for each item because
    // the rows shift as items are taken out. takeItem hands the item back to the caller, so delete
    // frees it.
    for (QListWidgetItem *item : liSendLista->selectedItems()) delete liSendLista->takeItem(liSendLista->row(item));
}

void TfmEpostTxt::liBifogaDblClick()
{
    // With no current row, currentRow() is -1, takeItem returns null and delete does nothing.
    delete liBifoga->takeItem(liBifoga->currentRow());
}

void TfmEpostTxt::bnImporteraClick()
{
    ImporteraText(this, meText);
}

void TfmEpostTxt::bnBifogaClick()
{
    const QString fil = ValjOppnaFil(this, 515);
    // An empty name, as when the file dialog is cancelled, adds nothing. The same file can be
    // added twice.
    if (!fil.isEmpty()) liBifoga->addItem(fil);
}

bool TfmEpostTxt::FLKontrollera()
{
    // feInget means the message is complete. Every other result moves focus to the field at fault,
    // and a result missing from the switch still shows the missing-data message.
    switch (KontrolleraFriEpost(LasFormular())) {
    case feInget:
        return false;
    case feAmne:
        edArende->setFocus();
        break;
    case feText:
        meText->setFocus();
        break;
    case feSandLista:
        liSendLista->setFocus();
        break;
    }
    Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
    return true;
}

bool TfmEpostTxt::bnSparaClick()
{
    if (FLKontrollera()) return false;
    TFriEpost e = LasFormular();
    try {
        // When SparaFriEpost returns false, EpostAndrad is shown and FormActivate reloads the
        // stored message, which replaces the edits on screen.
        if (!SparaFriEpost(e)) {
            VisaFelruta(EpostAndrad);
            FormActivate();
            return false;
        }
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return false;
    }
    // m_epost takes the saved message only after success, so a failed save leaves it as it was
    // read.
    m_epost = e;
    m_lagrad = true;
    acTaBort->setEnabled(true);
    return true;
}

void TfmEpostTxt::bnTaBortClick()
{
    if (!m_lagrad) return;
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    try {
        TaBortFriEpost(m_epost.Id);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return;
    }
    // After the delete the form closes through accept.
    accept();
}

void TfmEpostTxt::bnMailaClick()
{
    if (FLKontrollera()) return;
    TFriEpost e = LasFormular();
    // The button and the action are disabled during the send so it cannot start twice. They are
    // enabled again after the catch, so a table error does not leave them disabled.
    bnMaila->setEnabled(false);
    acMaila->setEnabled(false);
    // If SkickaFriEpost throws, r stays default-constructed, and the reports below use that value.
    TFriEpostResultat r;
    try {
        r = SkickaFriEpost(e, m_lagrad);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    bnMaila->setEnabled(true);
    acMaila->setEnabled(true);
    // The send date is always taken from e. The whole sent message replaces m_epost only when the
    // message is stored.
    m_epost.SandDatum = e.SandDatum;
    if (m_lagrad) m_epost = e;
    // The message is the text followed by the sent count and, in parentheses, the candidate count;
    // for example, 3 sent of 5 gives "… 3(5)".
    if (r.Visas)
        Meddelande(HamtaText(txSkickadeMeddelanden) + u' ' + QString::number(r.Skickade) + u'(' +
                       QString::number(r.Kandidater) + u')',
                   mtInformation, MB_OK);
    // The report on recipients that were not sent is shown only when it is non-empty.
    const QString ejSkickade = EjSkickadeRapport(r.Ejskickade);
    if (!ejSkickade.isEmpty()) VisaFelruta(ejSkickade);
}

void TfmEpostTxt::bnSkrivUtClick()
{
    SkrivUtFormbild(this);
}
