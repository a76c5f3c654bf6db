/*
 * Edits the table of contents of one arrived issue: a reference, a publishing period, and the
 * contents as an address, a file path or lines of text. m_val is parsed once from the arrival's id
 * and text, and gives the stored record's id and the row the updates use. FormActivate reads the
 * stored record into m_toc or starts a new one, VisaInnehall shows it, LasFormular reads the
 * screen back, and bnSparaClick checks and stores it. m_ny and m_koad make done queue a record
 * created in this opening once, unless it was mailed or deleted first.
 */
#include "mail_intranet/tfminnehall.h"

#include "core/data/dbanrop.h"
#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/settings/installningar.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/overforpost.h"
#include "mail_intranet/byggmail.h"
#include "mail_intranet/tfmbyggmail.h"

#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TfmIhallTxt::TfmIhallTxt(const QString &tsId, const QString &text, QWidget *parent)
    : QDialog(parent), m_val(TolkaInnehallsval(tsId, text))
{
    setObjectName("fmIhallTxt");
    setModal(true);
    auto *knappar = new QHBoxLayout;
    bnImportera = LaggTillAtgard(this, knappar, acImportera, "Importera", 541, "Ctrl+I");
    bnTaBort = LaggTillAtgard(this, knappar, acTaBort, "TaBort", 616, "Ctrl+Del");
    bnSpara = LaggTillAtgard(this, knappar, acSpara, "Spara", 591, "Ctrl+S");
    bnAvbryt = LaggTillAtgard(this, knappar, acAvbryt, "Avbryt", 52, "Ctrl+Z");
    bnMaila = LaggTillAtgard(this, knappar, acMaila, "Maila", 57, "Ctrl+M");
    bnSkrivUt = LaggTillAtgard(this, knappar, acSkrivUt, "SkrivUt", 114, "Ctrl+P");
    bnStang = LaggTillAtgard(this, knappar, acStang, "Stang", 131, "Ctrl+Q");
    knappar->addStretch();

    const auto edit = [this](const char *namn, int langd) {
        auto *e = new QLineEdit(this);
        e->setObjectName(namn);
        e->setMaxLength(langd);
        return e;
    };
    edNr = edit("edNr", 50);
    edPublFrom = edit("edPublFrom", 8);
    edPublTom = edit("edPublTom", 8);
    edURL = edit("edURL", 255);
    rbUrl = new QRadioButton(this);
    rbUrl->setObjectName("rbUrl");
    // SattLage stores each kind on its button, and the group uses the same kinds as ids, so
    // idClicked hands TypClick the kind clicked.
    SattLage(rbUrl, itAdress);
    rbFil = new QRadioButton(this);
    rbFil->setObjectName("rbFil");
    SattLage(rbFil, itFil);
    rbText = new QRadioButton(this);
    rbText->setObjectName("rbText");
    SattLage(rbText, itText);
    auto *grupp = new QButtonGroup(this);
    grupp->addButton(rbUrl, itAdress);
    grupp->addButton(rbFil, itFil);
    grupp->addButton(rbText, itText);
    meText = new QPlainTextEdit(this);
    meText->setObjectName("meText");

    auto *falt = new QFormLayout;
    falt->addRow(HamtaText(txNummer), edNr);
    falt->addRow(HamtaText(335), edPublFrom);
    falt->addRow(HamtaText(336), edPublTom);
    auto *typer = new QHBoxLayout;
    for (QRadioButton *rb : {rbUrl, rbFil, rbText}) typer->addWidget(rb);
    typer->addStretch();
    falt->addRow(typer);
    falt->addRow(edURL);
    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(falt);
    yttre->addWidget(meText, 1);

    connect(acImportera, &QAction::triggered, this, &TfmIhallTxt::bnImporteraClick);
    connect(acTaBort, &QAction::triggered, this, &TfmIhallTxt::bnTaBortClick);
    connect(acSpara, &QAction::triggered, this, [this] { bnSparaClick(); });
    connect(acAvbryt, &QAction::triggered, this, &TfmIhallTxt::bnAvbrytClick);
    connect(acMaila, &QAction::triggered, this, &TfmIhallTxt::bnMailaClick);
    connect(acSkrivUt, &QAction::triggered, this, &TfmIhallTxt::bnSkrivUtClick);
    connect(acStang, &QAction::triggered, this, &TfmIhallTxt::bnStangClick);
    connect(grupp, &QButtonGroup::idClicked, this, &TfmIhallTxt::TypClick);
    // Leaving a date field checks it at once; a bad date is reported and focus goes back to the
    // field.
    connect(edPublFrom, &QLineEdit::editingFinished, this, [this] { DatumExit(edPublFrom); });
    connect(edPublTom, &QLineEdit::editingFinished, this, [this] { DatumExit(edPublTom); });

    // The kinds have no numbered texts.
    SattFormtexter(this);
    rbUrl->setText(QStringLiteral("URL"));
    rbFil->setText(QStringLiteral("Fil"));
    rbText->setText(QStringLiteral("Text"));
    setWindowTitle(HamtaText(txInnehallsforteckning));
    resize(600, 440);
    AnpassaForm(this);
    // The record is read here, so the dialog is filled before it is shown.
    FormActivate();
}

void TfmIhallTxt::FormActivate()
{
    try {
        // On the first call m_toc.Id is empty and the id comes from the arrival. Later calls,
        // after Avbryt or a conflicting save, reread by the record's own id. No id, or no stored
        // row, gives a new record from m_val.
        if (m_toc.Id.isEmpty() && !m_val.TocId.isEmpty()) m_toc.Id = m_val.TocId;
        TInnehall lagrad;
        if (!m_toc.Id.isEmpty() && LasInnehall(m_toc.Id, lagrad))
            m_toc = lagrad;
        else
            m_toc = NyttInnehall(m_val);
    } catch (const TabellFel &fel) {
        // A table error is shown and a new record from m_val is shown instead.
        VisaTabellFel(fel);
        m_toc = NyttInnehall(m_val);
    }
    VisaInnehall();
}

void TfmIhallTxt::VisaInnehall()
{
    edNr->setText(m_toc.Hanvisning);
    edPublFrom->setText(m_toc.PublFrom);
    edPublTom->setText(m_toc.PublTom);
    // The text kind fills only the memo, joining its lines with newlines; other kinds fill only
    // the address.
    edURL->setText(m_toc.Typ == itText ? QString() : m_toc.Adress);
    meText->setPlainText(m_toc.Typ == itText ? m_toc.Rader.join(u'\n') : QString());
    (m_toc.Typ == itText ? rbText : m_toc.Typ == itFil ? rbFil : rbUrl)->setChecked(true);
    // setChecked emits no click, so the fields are enabled for the kind here.
    TypClick(m_toc.Typ);
    // Delete and mail need a stored record, known by its id.
    const bool lagrad = !m_toc.Id.isEmpty();
    acTaBort->setEnabled(lagrad);
    acMaila->setEnabled(lagrad);
}

int TfmIhallTxt::ValdTyp() const
{
    // With no button checked, the kind is the address.
    return rbText->isChecked() ? itText : rbFil->isChecked() ? itFil : itAdress;
}

void TfmIhallTxt::TypClick(int typ)
{
    edURL->setEnabled(typ != itText);
    meText->setEnabled(typ == itText);
}

bool TfmIhallTxt::DatumExit(QLineEdit *edit)
{
    // True when the date is accepted; otherwise the error is shown and focus returns to the field.
    if (!FelaktigtPubliceringsdatum(edit->text())) return true;
    Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
    edit->setFocus();
    return false;
}

TInnehall TfmIhallTxt::LasFormular() const
{
    // Starts from m_toc, so the id and other kept fields survive; only the shown fields are taken
    // from the screen, trimmed. The memo is split at newlines: "a\nb" gives two lines, and an
    // empty memo gives one empty line.
    TInnehall toc = m_toc;
    toc.Hanvisning = edNr->text().trimmed();
    toc.PublFrom = edPublFrom->text().trimmed();
    toc.PublTom = edPublTom->text().trimmed();
    toc.Typ = ValdTyp();
    toc.Adress = toc.Typ == itText ? QString() : edURL->text().trimmed();
    toc.Rader = toc.Typ == itText ? meText->toPlainText().split(u'\n') : QStringList();
    return toc;
}

bool TfmIhallTxt::bnSparaClick()
{
    TInnehall toc = LasFormular();
    // Each fault KontrolleraInnehall names is reported with focus on its field, and nothing is
    // stored.
    switch (KontrolleraInnehall(toc)) {
    case ifInget:
        break;
    case ifPublFrom:
        return DatumExit(edPublFrom);
    case ifPublTom:
        return DatumExit(edPublTom);
    case ifHanvisning:
        Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
        edNr->setFocus();
        return false;
    case ifAdress:
        Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
        edURL->setFocus();
        return false;
    case ifText:
        Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
        meText->setFocus();
        return false;
    }
    try {
        bool ny = false;
        // ny reports whether a record was created; toc is stored into m_toc only after a clean
        // result.
        switch (UppDateraDB(toc, iaSpara, m_val.RadNr, &ny)) {
        case irKlart:
            break;
        case irAnkomstSaknas:
            VisaFelruta(AnkomstSaknas);
            return false;
        case irAndrad:
            VisaFelruta(InnehallAndrat);
            // A new one may have found another workstation's: that one is read.
            m_toc.Id = toc.Id;
            FormActivate();
            return false;
        }
        m_toc = toc;
        // m_ny is never cleared by a later save, so a record created and then saved again is still
        // queued on close.
        if (ny) m_ny = true;
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return false;
    }
    // The record is stored now, so delete and mail become available.
    acTaBort->setEnabled(true);
    acMaila->setEnabled(true);
    return true;
}

void TfmIhallTxt::bnTaBortClick()
{
    // Only a stored record can be deleted, and only after the user confirms.
    if (m_toc.Id.isEmpty()) return;
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    try {
        // Works on a copy, so m_toc stays untouched when the call fails.
        TInnehall toc = m_toc;
        switch (UppDateraDB(toc, iaTaBort, m_val.RadNr)) {
        case irKlart:
            break;
        case irAnkomstSaknas:
            VisaFelruta(AnkomstSaknas);
            return;
        case irAndrad:
            VisaFelruta(InnehallAndrat);
            FormActivate();
            return;
        }
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return;
    }
    // Clearing the id and m_ny keeps done from queueing the deleted record.
    m_toc.Id.clear();
    m_ny = false;
    accept();
}

void TfmIhallTxt::bnAvbrytClick()
{
    FormActivate();
}

void TfmIhallTxt::bnImporteraClick()
{
    const int typ = ValdTyp();
    // The address kind has nothing to import, and the text kind imports into the memo. The file
    // kind picks a file whose path goes into the address field; a cancelled pick changes nothing.
    if (typ == itAdress) return;
    if (typ != itFil) {
        ImporteraText(this, meText);
        return;
    }
    const QString fil = ValjOppnaFil(this, 750);
    if (!fil.isEmpty()) edURL->setText(fil);
}

void TfmIhallTxt::bnMailaClick()
{
    if (m_toc.Id.isEmpty()) return;
    // A batch sent from here clears m_ny, so closing does not queue the record again.
    if (OppnaByggMail(this, bsEttInnehall, {}, {m_toc.Id}) == BatchSkickad) m_ny = false;
}

void TfmIhallTxt::bnSkrivUtClick()
{
    SkrivUtFormbild(this);
}

void TfmIhallTxt::bnStangClick()
{
    accept();
}

void TfmIhallTxt::done(int resultat)
{
    // However the window closes, a new table of contents not mailed from
    // here goes to the mailing queue, once.
    if (m_ny && !m_koad && !m_toc.Id.isEmpty()) {
        // m_koad is set only on success; a failed queueing shows a write error for CirkIhFil()'s
        // file and leaves m_koad false.
        if (KoaInnehall(m_toc.Id))
            m_koad = true;
        else
            VisaIOFel(lsSkriv, CirkIhFil());
    }
    QDialog::done(resultat);
}

void VisaInnehallsforteckning(QWidget *parent)
{
    TfmIhallTxt fm(OverforPost.Id, OverforPost.Text, parent);
    KorDialog(fm);
}
