/*
 * Runs the loan dialog. Showing it opens the loan tables and fills the controls: a new loan is
 * built from the journal in TsId, and an existing loan is read by the key text in Nyckeltext.
 * Every field is disabled when the Tag is llAterlamna. OK gathers the seven controls into a
 * TLanUppgifter and passes them, with the loaded row, to SparaLan. An invalid field is reported
 * and focused; any outcome other than saved is reported as a change made elsewhere; a save stores
 * the key text in OverforPost.Text, sets the Tag to 0 and accepts. Date edits are checked as they
 * lose focus, except while a save runs.
 */
#include "workflow/tfmandralan.h"

#include "core/data/tabellmotor.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/overforpost.h"
#include "core/toolbox/strangrutiner.h"
#include "workflow/lan.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QScopeGuard>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

// The first dialog built registers itself here and clears the pointer when destroyed. KorAndraLan
// reuses it rather than building a new one.
TfmAndraLan *fmAndraLan = nullptr;

namespace {

// Told when the loan was changed or removed elsewhere since it was shown.
const QString LanetAndrat = QStringLiteral("Lånet har ändrats eller tagits bort på en annan arbetsstation. "
                                           "Inget sparades; öppna lånet igen.");

// Builds a line edit owned by `agare` whose Falt property holds `tag`. SetFokus matches this
// number against a check result to find the control to focus.
QLineEdit *NyEdit(QWidget *agare, const char *namn, int tag, int langd)
{
    auto *e = new QLineEdit(agare);
    e->setObjectName(namn);
    e->setProperty("Falt", tag);
    e->setMaxLength(langd);
    return e;
}

}  // namespace

TfmAndraLan::TfmAndraLan(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmAndraLan");
    setModal(true);
    cbNr = new QComboBox(this);
    cbNr->setObjectName("cbNr");
    cbNr->setEditable(true);
    cbNr->lineEdit()->setMaxLength(LanHanvisningBredd);
    cbNr->setProperty("Falt", int(lfHanvisning));
    cbPerson = new QComboBox(this);
    cbPerson->setObjectName("cbPerson");
    cbPerson->setEditable(true);
    cbPerson->setInsertPolicy(QComboBox::NoInsert);
    cbPerson->lineEdit()->setMaxLength(LanNamnBredd);
    cbPerson->setProperty("Falt", int(lfLantagare));
    // The dates are eight characters long, in the same form as the bounds 19850101 and 20500101
    // used by the exit check.
    Edit3 = NyEdit(this, "Edit3", lfLanDatum, 8);
    Edit4 = NyEdit(this, "Edit4", lfForfDatum, 8);
    Edit5 = NyEdit(this, "Edit5", lfVanteDatum, 8);
    Edit6 = NyEdit(this, "Edit6", lfKravDatum, 8);
    Edit7 = NyEdit(this, "Edit7", 0, LanAnmarkningBredd);
    bnOk = SkapaKnapp(this, "bnOk", 591);
    bnAvbryt = SkapaKnapp(this, "bnAvbryt", 52);
    acSpara = SkapaAction(this, "acSpara", 591, {QKeySequence("Ctrl+S")}, Qt::WindowShortcut);

    // Wide enough for a whole borrower line, name and id, and a whole remark.
    cbPerson->setMinimumContentsLength(LanNamnBredd + 4);
    cbPerson->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbNr->setMinimumContentsLength(LanHanvisningBredd + 4);
    cbNr->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // After each change of the chosen borrower the cursor goes back to the start.
    connect(cbPerson, &QComboBox::currentIndexChanged, this, [this] { VisaNamnborjan(); });
    auto *f = new QFormLayout;
    // Texts and controls pair up by index: 303 labels cbNr, 648 labels cbPerson, and so on down to
    // 128 for the remark.
    const int texter[] = {303, 648, 649, 653, 646, 647, 128};
    QWidget *falt[] = {cbNr, cbPerson, Edit3, Edit4, Edit5, Edit6, Edit7};
    for (int i = 0; i < 7; ++i) f->addRow(new QLabel(HamtaText(texter[i]), this), falt[i]);
    auto *v = new QVBoxLayout;
    v->addLayout(f);
    OrdnaMedKnapprad(this, v, {bnOk, bnAvbryt});
    AnpassaForm(this);
    bnOk->setText(HamtaText(591));
    bnAvbryt->setText(HamtaText(52));

    // Only the five line edits go through eventFilter for the highlight and the date check; the
    // two combo boxes are not filtered.
    for (QLineEdit *e : {Edit3, Edit4, Edit5, Edit6, Edit7}) {
        e->installEventFilter(this);
        FaltNormal(e);
    }
    connect(bnOk, &QPushButton::clicked, this, &TfmAndraLan::bnOkClick);
    connect(acSpara, &QAction::triggered, this, &TfmAndraLan::bnOkClick);
    connect(bnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    // The first dialog built becomes the shared instance; later ones leave the pointer as it is.
    if (!fmAndraLan) fmAndraLan = this;
}

TfmAndraLan::~TfmAndraLan()
{
    if (fmAndraLan == this) fmAndraLan = nullptr;
}

void TfmAndraLan::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TfmAndraLan::FormActivate()
{
    const int tag = HamtaTag(this);
    // The title text depends on the mode: llNytt gives 655, llAndra gives 566 and any other Tag
    // gives 650, each followed by text 643.
    const int rubrik = tag == llNytt ? 655 : tag == llAndra ? 566 : 650;
    setWindowTitle(HamtaText(rubrik) + ' ' + HamtaText(643));
    for (int t : {tbTsReg, tbPsReg, tbAnKom, tbTsLan}) OppnaTabell(t);
    // The key and the loaded row are reset on every activation, so a reused form carries no
    // earlier loan into SparaLan.
    m_nyckel = Nyckeltext;
    m_laddad = TPost();
    TLanUppgifter u;
    if (tag == llNytt) {
        m_tsId = TsId.trimmed();
        // A new loan has no key yet. Its journal comes from TsId, and its dates come from today or
        // from Idag when that is set.
        m_nyckel = IngetLan;
        u = NyttLan(Idag.isEmpty() ? DagensDatum() : Idag);
    } else {
        // For a change or a return, the journal is taken from the key text. If the loan can't be
        // read, u keeps its default values.
        m_tsId = LasLanNyckel(m_nyckel).TsId;
        if (LasLan(m_nyckel, m_laddad)) u = LanUppgifter(m_laddad);
    }
    cbNr->clear();
    cbNr->addItems(ListaLanbaraNummer(m_tsId));
    // A new loan preselects the last number in the list. An existing loan shows its own number as
    // the edit text, even when that number is not in the list.
    if (tag == llNytt)
        cbNr->setCurrentIndex(int(cbNr->count()) - 1);
    else
        cbNr->setCurrentText(u.Hanvisning);
    cbPerson->clear();
    QStringList personer = ListaLantagare();
    std::stable_sort(personer.begin(), personer.end(),
                     [](const QString &a, const QString &b) { return JamforNamn(a, b) < 0; });
    cbPerson->addItems(personer);
    // Only a text holding a backslash is looked up in the list. Otherwise, or when the text is not
    // found, index -1 clears the choice and the raw text goes into the edit.
    const int valt = u.Lantagare.contains(u'\\') ? cbPerson->findText(u.Lantagare) : -1;
    cbPerson->setCurrentIndex(valt);
    if (valt < 0) cbPerson->setEditText(u.Lantagare);
    VisaNamnborjan();
    Edit3->setText(u.LanDatum);
    Edit4->setText(u.ForfDatum);
    Edit5->setText(u.VanteDatum);
    Edit6->setText(u.KravDatum);
    Edit7->setText(u.Anmarkning);
    for (QWidget *w : {static_cast<QWidget *>(cbNr), static_cast<QWidget *>(cbPerson), static_cast<QWidget *>(Edit3),
                       static_cast<QWidget *>(Edit4), static_cast<QWidget *>(Edit5), static_cast<QWidget *>(Edit6),
                       static_cast<QWidget *>(Edit7)})
        w->setEnabled(tag != llAterlamna);
}

// The box shows a chosen borrower from the start of the name, not from the id at its end.
void TfmAndraLan::VisaNamnborjan()
{
    cbPerson->lineEdit()->setCursorPosition(0);
}

void TfmAndraLan::bnOkClick()
{
    const int tag = HamtaTag(this);
    TLanUppgifter u{cbNr->currentText(), cbPerson->currentText(), Edit3->text(), Edit4->text(),
                    Edit5->text(),       Edit6->text(),           Edit7->text()};
    TLanSparat res;
    // The message and the focus moved back make the field's own check run no more.
    m_sparar = true;
    // The guard clears the flag on every way out, including the return after a table error.
    const auto klar = qScopeGuard([this] { m_sparar = false; });
    try {
        // Tid, when set, replaces the current time as the time the save records.
        res = SparaLan(tag, m_tsId, m_nyckel, m_laddad, u, Tid.isEmpty() ? AktuellTid() : Tid);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return;
    }
    if (res.Utfall == lsOgiltig) {
        Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
        SetFokus(res.Falt);
        return;
    }
    if (res.Utfall != lsSparad) {
        Meddelande(LanetAndrat, mtVarning, MB_OK);
        return;
    }
    OverforPost.Text = res.Nyckeltext;
    // KorAndraLan reads Tag 0 as saved; accept alone would not report the save.
    SattTag(this, 0);
    accept();
}

void TfmAndraLan::Edit1Exit(QLineEdit *edit)
{
    // Leaving for the save button: the save checks every field and says it once.
    const QWidget *till = QApplication::focusWidget();
    // The check is skipped in four cases: while saving, when the focus moves to cancel or OK, and
    // for a disabled edit in return mode.
    if (m_sparar || till == bnAvbryt || till == bnOk || !edit->isEnabled()) return;
    const QString text = edit->text().trimmed();
    // The trimmed text is checked as a date against the bounds 19850101 and 20500101. Nothing is
    // said when FelaktigtVarde finds the value good.
    if (!FelaktigtVarde(vtDatum, text, 19850101, 20500101)) return;
    Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
    // The focus goes back to the same edit, found again through its Falt number.
    SetFokus(edit->property("Falt").toInt());
}

// Walks the combos and date edits in this order and focuses the first one whose Falt equals
// `falt`. The remark is not searched, and a number that matches nothing leaves the focus where it
// is.
void TfmAndraLan::SetFokus(int falt)
{
    for (QWidget *w : {static_cast<QWidget *>(cbPerson), static_cast<QWidget *>(cbNr), static_cast<QWidget *>(Edit3),
                       static_cast<QWidget *>(Edit4), static_cast<QWidget *>(Edit5), static_cast<QWidget *>(Edit6)})
        if (w->property("Falt").toInt() == falt) {
            w->setFocus();
            return;
        }
}

// The edit in focus is highlighted as in the register forms; a date edit is checked when left.
bool TfmAndraLan::eventFilter(QObject *objekt, QEvent *e)
{
    auto *edit = qobject_cast<QLineEdit *>(objekt);
    if (edit && e->type() == QEvent::FocusIn) FaltAktivt(edit);
    if (edit && e->type() == QEvent::FocusOut) {
        FaltNormal(edit);
        // A message box or menu over the dialog leaves the focus where it is.
        const Qt::FocusReason skal = static_cast<QFocusEvent *>(e)->reason();
        // The remark has no check, so leaving it never raises a message.
        if (edit != Edit7 && skal != Qt::ActiveWindowFocusReason && skal != Qt::PopupFocusReason) Edit1Exit(edit);
    }
    return QDialog::eventFilter(objekt, e);
}

// When no shared form exists, a temporary one is built and deleted on return. In this dialog only
// bnOkClick sets Tag 0, so a Tag of 0 after the run means the loan was saved.
bool KorAndraLan(QWidget *agare, int tag, const QString &tsId, const QString &nyckeltext)
{
    std::unique_ptr<TfmAndraLan> egen;
    TfmAndraLan *fm = fmAndraLan;
    if (!fm) {
        egen = std::make_unique<TfmAndraLan>(agare);
        fm = egen.get();
    }
    fm->TsId = tsId;
    fm->Nyckeltext = nyckeltext;
    SattTag(fm, tag);
    KorDialog(*fm);
    return HamtaTag(fm) == 0;
}
