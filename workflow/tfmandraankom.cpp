/*
 * A modal dialog that edits one arrival item, AnkomstPost, in twelve labelled fields indexed 1 to
 * 12 by their Tag. FormActivate reads the mode from the form's Tag, sets the Tag to alAvbruten and
 * loads the fields. Ok checks every field, writes the fields back into the item, turns a newly set
 * claim status into a recorded claim through RegistreraReklamation, and puts the mode back into
 * the Tag before accepting. Until then, the Tag reads alAvbruten. A field is checked when the
 * focus leaves it, deferred by the event filter, and again at Ok; m_aterstaller turns that check
 * off while the form moves the focus itself.
 */
#include "workflow/tfmandraankom.h"

#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/data/tabellmotor.h"
#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/serials/ankomstlista.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/enskildreklamation.h"

#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the first form built and cleared only when that form is destroyed.
TfmAndraAnKom *fmAndraAnKom = nullptr;

namespace {


// Field widths of the record by edit Tag; the status edit holds a text.
constexpr int Bredd[] = {0, 4, 5, 9, 8, 3, 3, 3, 3, 3, 6, 55, 8};

// "0", "1" or "2" for the status edit's text; empty when it names no status.
QString StatusAvText(const QString &text)
{
    // Case is ignored and surrounding blanks are trimmed, so a differently cased status text still
    // matches.
    const QString t = text.trimmed();
    if (t.isEmpty()) return QStringLiteral("0");
    if (t.compare(HamtaText(txStatusUtgar).trimmed(), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
    if (t.compare(HamtaText(txStatusRekl).trimmed(), Qt::CaseInsensitive) == 0) return QStringLiteral("2");
    return {};
}

// True when the text is not allowed in field `tag`. Fields 3 and 11 are never rejected; field 10
// must be blank or name one of the two statuses.
bool FelaktigtFalt(int tag, const QString &text)
{
    switch (tag) {
    case 1: return FelaktigtVarde(vtHeltal, text, 1985, 2050);
    case 2: return FelaktigtVarde(vtHeltal, text, 1, 99999);
    case 4:
    case 12: return FelaktigtVarde(vtDatum, text, 19850101, 20500101);
    case 5:
    case 6: return FelaktigtVarde(vtHeltal, text, 1, 511);
    case 7:
    case 8:
    case 9: return FelaktigtVarde(vtHeltal, text, 0, 999);
    case 10: return StatusAvText(text).isEmpty();
    default: return false;
    }
}

}  // namespace

TfmAndraAnKom::TfmAndraAnKom(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmAndraAnKom");
    setModal(true);

    // A window of its own: its keys work anywhere in it.
    const auto action = [this](const char *namn, int tag, const QList<QKeySequence> &tangenter) {
        return SkapaAction(this, namn, tag, tangenter, Qt::WindowShortcut);
    };
    acOk = action("acOk", 591, {QKeySequence("Ctrl+S"), QKeySequence(Qt::Key_F3)});
    acAvbryt = action("acAvbryt", 52, {QKeySequence("Ctrl+Z"), QKeySequence("Shift+F1")});
    acDatumSatt = action("acDatumSatt", 757, {QKeySequence("Ctrl+D")});
    acKopiera = action("acKopiera", 21, {QKeySequence("Ctrl+C")});
    acPast = action("acPast", 751, {QKeySequence("Ctrl+V")});
    acSkrivUt = action("acSkrivUt", 114, {QKeySequence("Ctrl+P"), QKeySequence(Qt::Key_F12)});
    acStang = action("acStang", 131, {QKeySequence("Ctrl+Q")});
    acHelp = action("acHelp", 141, {QKeySequence("Ctrl+H")});
    // Paste stays off until Kopiera has put a field's text on the clipboard.
    acPast->setEnabled(false);

    bnOk = SkapaVerktygsknapp(this, "bnOk", acOk);
    bnAvbryt = SkapaVerktygsknapp(this, "bnAvbryt", acAvbryt);
    bnKopiera = SkapaVerktygsknapp(this, "bnKopiera", acKopiera);
    bnPast = SkapaVerktygsknapp(this, "bnPast", acPast);
    bnSkrivUt = SkapaVerktygsknapp(this, "bnSkrivUt", acSkrivUt);
    bnStang = SkapaVerktygsknapp(this, "bnStang", acStang);
    bnHelp = SkapaVerktygsknapp(this, "bnHelp", acHelp);
    auto *knappar = new QHBoxLayout;
    for (QToolButton *b : {bnOk, bnAvbryt, bnKopiera, bnPast, bnSkrivUt, bnStang, bnHelp}) knappar->addWidget(b);
    knappar->addStretch();

    auto *rutnat = new QGridLayout;
    const int siffra = fontMetrics().horizontalAdvance(u'0');
    for (int k = 1; k <= 12; ++k) {
        Label[k] = new QLabel(this);
        Label[k]->setObjectName(QString("Label%1").arg(k));
        SattTag(Label[k], 418 + k);
        Edit[k] = new QLineEdit(this);
        Edit[k]->setObjectName(QString("Edit%1").arg(k));
        Edit[k]->setMaxLength(Bredd[k]);
        // Width is the field's length plus three, counted in '0' widths of the form's font; the
        // arrival date (8) gets room for 11 digits.
        Edit[k]->setMaximumWidth(siffra * (Bredd[k] + 3));
        // This Tag is the index that Bredd, FelaktigtFalt and Edit1KeyPress use.
        SattTag(Edit[k], k);
        Edit[k]->installEventFilter(this);
        rutnat->addWidget(Label[k], k - 1, 0);
        rutnat->addWidget(Edit[k], k - 1, 1);
        QLineEdit *edit = Edit[k];
        // Return moves the focus to the next field.
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { Edit1KeyPress(edit); });
    }
    rutnat->setColumnStretch(1, 1);

    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(rutnat);
    yttre->addStretch();

    connect(acOk, &QAction::triggered, this, &TfmAndraAnKom::bnOkClick);
    connect(acAvbryt, &QAction::triggered, this, &TfmAndraAnKom::bnAvbrytClick);
    connect(acDatumSatt, &QAction::triggered, this, &TfmAndraAnKom::DatumSatt);
    connect(acKopiera, &QAction::triggered, this, &TfmAndraAnKom::bnKopieraClick);
    connect(acPast, &QAction::triggered, this, &TfmAndraAnKom::bnPastClick);
    connect(acSkrivUt, &QAction::triggered, this, &TfmAndraAnKom::bnSkrivUtClick);
    connect(acStang, &QAction::triggered, this, &TfmAndraAnKom::bnStangClick);
    connect(acHelp, &QAction::triggered, this, &TfmAndraAnKom::bnHelpClick);

    SattFormtexter(this);
    // The form's Tag carries the mode, so the caption is set here.
    setWindowTitle(HamtaText(240));
    adjustSize();
    AnpassaForm(this);
    SattTag(this, alAvbruten);

    // Only the first instance is registered; later ones leave the pointer alone.
    if (!fmAndraAnKom) fmAndraAnKom = this;
}

TfmAndraAnKom::~TfmAndraAnKom()
{
    if (fmAndraAnKom == this) fmAndraAnKom = nullptr;
}

void TfmAndraAnKom::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show, such as a restore by the window system, keeps the user's edits; only a
    // show the program requests reloads the item.
    if (!e->spontaneous()) FormActivate();
}

bool TfmAndraAnKom::eventFilter(QObject *objekt, QEvent *e)
{
    auto *edit = qobject_cast<QLineEdit *>(objekt);
    if (!edit) return QDialog::eventFilter(objekt, e);
    if (e->type() == QEvent::ShortcutOverride) {
        // The form's keys win over the edit's own (Ctrl+Z, Ctrl+C ...); a
        // disabled action leaves its key to the edit.
        const QKeySequence tangent(static_cast<QKeyEvent *>(e)->keyCombination());
        for (QAction *a : actions())
            if (a->isEnabled() && a->shortcuts().contains(tangent)) return true;
    } else if (e->type() == QEvent::FocusOut && !m_aterstaller) {
        const Qt::FocusReason orsak = static_cast<QFocusEvent *>(e)->reason();
        // A message box or another window taking the focus is not leaving the field.
        if (orsak != Qt::ActiveWindowFocusReason && orsak != Qt::PopupFocusReason &&
            orsak != Qt::MenuBarFocusReason) {
            // Checked once the focus has settled on the next field.
            QTimer::singleShot(0, this, [this, falt = QPointer<QLineEdit>(edit)] {
                // The guarded pointer skips the check if the edit is gone, and isVisible skips it
                // once the form has closed.
                if (falt && isVisible()) Edit1Exit(falt);
            });
        }
    }
    return QDialog::eventFilter(objekt, e);
}

void TfmAndraAnKom::FormActivate()
{
    // The caller must set the mode in the Tag before each show. The Tag is reset at once, so
    // closing the form any way other than Ok leaves alAvbruten.
    m_lage = HamtaTag(this);
    SattTag(this, alAvbruten);
    LaesPost();
}

void TfmAndraAnKom::LaesPost()
{
    const TAnkomstPost &p = AnkomstPost;
    // By edit Tag; the status edit shows a text instead.
    const QString *falt[] = {nullptr,    &p.Ar,       &p.Volym,        &p.Nummer,    &p.AnkDatum,
                             &p.VolPerAr, &p.NrPerVol, &p.ExForvantade, &p.ExAnkomna, &p.ExRetur,
                             nullptr,    &p.BevText,  &p.BevDatum};
    // Field 10 has no member: the status is shown as a text.
    for (int k = 1; k <= 12; ++k)
        if (falt[k]) Edit[k]->setText(TrimHoger(*falt[k]));
    const QString status = p.Status.trimmed();
    // Status "1" and "2" show their texts; any other status shows blank, and StatusAvText reads
    // blank back as "0".
    Edit[10]->setText(status == "1" ? HamtaText(txStatusUtgar) : status == "2" ? HamtaText(txStatusRekl) : QString());
    // setFocus sends a FocusOut to the field being left; the flag keeps that field from being
    // checked.
    m_aterstaller = true;
    Edit[1]->setFocus();
    m_aterstaller = false;
}

bool TfmAndraAnKom::Edit1Exit(QLineEdit *sender)
{
    if (!FelaktigtFalt(HamtaTag(sender), sender->text())) return true;
    Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
    m_aterstaller = true;
    sender->setFocus();
    m_aterstaller = false;
    return false;
}

void TfmAndraAnKom::Edit1KeyPress(QLineEdit *sender)
{
    // Wraps after the last field: 12 % 12 + 1 is 1, and 5 % 12 + 1 is 6.
    Edit[HamtaTag(sender) % 12 + 1]->setFocus();
}

QLineEdit *TfmAndraAnKom::FokusEdit() const
{
    auto *edit = qobject_cast<QLineEdit *>(focusWidget());
    // Only one of the twelve edits counts; any other focused widget gives null.
    return edit && HamtaTag(edit) >= 1 && HamtaTag(edit) <= 12 && Edit[HamtaTag(edit)] == edit ? edit : nullptr;
}

void TfmAndraAnKom::DatumSatt()
{
    QLineEdit *edit = FokusEdit();
    // Only the arrival date (4) and the date of field 12 take today's date.
    if (edit != Edit[4] && edit != Edit[12]) return;
    const QString &satt = edit == Edit[4] ? AnkomstPost.AnkDatum : AnkomstPost.BevDatum;
    // The stored item is checked, not the edit's text: a date the item already holds is never
    // replaced. The user gets a message and the focus stays on the field.
    if (!satt.trimmed().isEmpty()) {
        Meddelande(HamtaText(txRedanRegistrerad), mtFel, MB_OK);
        m_aterstaller = true;
        edit->setFocus();
        m_aterstaller = false;
        return;
    }
    edit->setText(DagensDatum());
}

void TfmAndraAnKom::bnOkClick()
{
    // Stops at the first bad field, which keeps the focus; nothing is written to the item.
    for (int k = 1; k <= 12; ++k)
        if (!Edit1Exit(Edit[k])) return;
    // A copy the item returns to if recording the claim throws.
    const TAnkomstPost fore = AnkomstPost;
    TAnkomstPost &p = AnkomstPost;
    // Trailing blanks are removed and the value is cut to the field's width.
    const auto varde = [this](int k) { return TrimHoger(Edit[k]->text()).left(Bredd[k]); };
    p.Ar = varde(1);
    p.Volym = varde(2);
    p.Nummer = varde(3);
    p.AnkDatum = varde(4);
    p.VolPerAr = varde(5);
    p.NrPerVol = varde(6);
    p.ExForvantade = varde(7);
    p.ExAnkomna = varde(8);
    p.ExRetur = varde(9);
    p.BevText = varde(11);
    p.BevDatum = varde(12);
    p.Status = StatusAvText(Edit[10]->text());
    // Only an item now at status "2" whose claim mark is not above "0" is claimed. The comparison
    // is on strings: a mark of "0" or blank is claimed, while "1" is not.
    if (!(p.ReklMarke > QLatin1String("0")) && p.Status == "2") {
        std::optional<TAnkomstPost> reklamerad;
        try {
            reklamerad = RegistreraReklamation(TsId, p);
        } catch (const TabellFel &e) {
            // On a table error the item gets back every value it had before Ok, and the form stays
            // open.
            AnkomstPost = fore;
            VisaTabellFel(e);
            return;
        }
        // No letter, no claim: the row keeps the status it had.
        if (reklamerad)
            p = *reklamerad;
        else
            p.Status = fore.Status;
    }
    // The mode returns to the Tag only on this path.
    SattTag(this, m_lage);
    accept();
}

void TfmAndraAnKom::bnAvbrytClick()
{
    // Discards the edits by reloading the item; the dialog stays open.
    LaesPost();
}

void TfmAndraAnKom::bnKopieraClick()
{
    QLineEdit *edit = FokusEdit();
    if (!edit) return;
    // Copies the selection, or the whole text when nothing is selected, and then allows Paste.
    QGuiApplication::clipboard()->setText(edit->hasSelectedText() ? edit->selectedText() : edit->text());
    acPast->setEnabled(true);
}

void TfmAndraAnKom::bnPastClick()
{
    if (QLineEdit *edit = FokusEdit()) edit->paste();
}

void TfmAndraAnKom::bnSkrivUtClick()
{
    SkrivUtFormbild(this);
}

void TfmAndraAnKom::bnStangClick()
{
    // Closing this way leaves the Tag at alAvbruten.
    reject();
}

void TfmAndraAnKom::bnHelpClick()
{
    VisaHjalp();
}
