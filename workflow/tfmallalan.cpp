/*
 * A modal dialog that lists journal loans under one of five selections, one radio button each.
 * Each show opens the three tables the list reads and refills the list through ListaAllaLan with
 * the checked button's Tag and today (Idag, or the real date when Idag is empty). Mer or a
 * double-click opens the current line's loan in VisaLan. Printing sends the title, the column
 * heading and the lines without their keys to SkrivUtLanlista. An event filter on the list makes
 * Escape close the dialog and F12 print the form's image.
 */
#include "workflow/tfmallalan.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/forms/formbild.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "workflow/lan.h"
#include "workflow/tfmvisalan.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// No numbered text says "not yet due".
const QString EjForfallnaLan = QStringLiteral("Ej förfallna lån");

// Cuts to `bredd` and pads with blanks, so every column is exactly that wide: "ab" at 5 becomes
// "ab   ", "Vol 12" at 4 becomes "Vol ".
QString VansterJusteraText(const QString &text, int bredd)
{
    return text.left(bredd).leftJustified(bredd, u' ');
}

// The column heading of the list: title, issue, borrower, loan date.
QString AllaRubrik()
{
    // Title, issue and borrower get 26, 15 and 24 columns; the loan date comes last and is not
    // padded.
    return VansterJusteraText(HamtaText(txTitel), 26) + VansterJusteraText(HamtaText(txNummer), 15) +
           VansterJusteraText(HamtaText(648), 24) + HamtaText(txLanedatum);
}

}  // namespace

TfmAllaLan::TfmAllaLan(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmAllaLan");
    setModal(true);
    resize(640, 420);
    // Window-wide shortcuts, so the keys work whichever child has the focus.
    const auto action = [this](const char *n, int tag, const QList<QKeySequence> &tangenter) {
        return SkapaAction(this, n, tag, tangenter, Qt::WindowShortcut);
    };
    acMer = action("acMer", 20, {QKeySequence("Ctrl+M")});
    acSkrivUt = action("acSkrivUt", 114, {QKeySequence("Ctrl+P")});
    acAvsluta = action("acAvsluta", 131, {QKeySequence("Ctrl+Q")});
    bnMer = SkapaVerktygsknapp(this, "bnMer", acMer);
    bnSkrivUt = SkapaVerktygsknapp(this, "bnSkrivUt", acSkrivUt);
    bnAvsluta = SkapaVerktygsknapp(this, "bnAvsluta", acAvsluta);
    auto *knappar = new QHBoxLayout;
    for (QToolButton *b : {bnMer, bnSkrivUt, bnAvsluta}) knappar->addWidget(b);
    knappar->addStretch();

    auto *urval = new QHBoxLayout;
    // Each button's Tag holds its selection, which Urval reads back; every button shares one click
    // handler that rebuilds the list.
    const auto radio = [&](const char *namn, int lage, const QString &text) {
        auto *r = new QRadioButton(text, this);
        r->setObjectName(namn);
        SattLage(r, lage);
        urval->addWidget(r);
        connect(r, &QRadioButton::clicked, this, &TfmAllaLan::rbAllaLanClick);
        return r;
    };
    rbAllaLan = radio("rbAllaLan", luAlla, HamtaText(645));
    rbEjForfallna = radio("rbEjForfallna", luEjForfallna, EjForfallnaLan);
    rbForFallna = radio("rbForFallna", luForfallna, HamtaText(662));
    rbKrav = radio("rbKrav", luKrav, HamtaText(txKrav));
    rbVanteLista = radio("rbVanteLista", luVantelista, HamtaText(646));
    urval->addStretch();
    rbAllaLan->setChecked(true);

    lbRubrik = new QLabel(AllaRubrik(), this);
    lbRubrik->setObjectName("lbRubrik");
    liLan = new QListWidget(this);
    liLan->setObjectName("liLan");
    // A fixed-width font keeps the padded columns of the lines under the heading's columns.
    const QFont fast = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    liLan->setFont(fast);
    lbRubrik->setFont(fast);
    // Sends the list's key presses through eventFilter to liLanKeyDown.
    liLan->installEventFilter(this);
    auto *v = new QVBoxLayout(this);
    v->addLayout(knappar);
    v->addLayout(urval);
    v->addWidget(lbRubrik);
    v->addWidget(liLan, 1);
    AnpassaForm(this);
    SattFormtexter(this);
    setWindowTitle(HamtaText(645));

    connect(acMer, &QAction::triggered, this, &TfmAllaLan::bnMerClick);
    connect(acSkrivUt, &QAction::triggered, this, &TfmAllaLan::bnSkrivUtClick);
    connect(acAvsluta, &QAction::triggered, this, &QDialog::reject);
    connect(liLan, &QListWidget::itemDoubleClicked, this, &TfmAllaLan::bnMerClick);
}

TfmAllaLan::~TfmAllaLan() = default;

void TfmAllaLan::showEvent(QShowEvent *e)
{
    // Every show event rebuilds the list before the base class handles it.
    FormActivate();
    QDialog::showEvent(e);
}

int TfmAllaLan::Urval() const
{
    // The checked button's Tag; luAlla when no button is checked.
    for (QRadioButton *r : {rbAllaLan, rbEjForfallna, rbForFallna, rbKrav, rbVanteLista})
        if (r->isChecked()) return HamtaLage(r);
    return luAlla;
}

void TfmAllaLan::FormActivate()
{
    for (int t : {tbTsReg, tbPsReg, tbTsLan}) OppnaTabell(t);
    rbAllaLanClick();
}

void TfmAllaLan::rbAllaLanClick()
{
    // The selection keeps its row position across the rebuild, clamped to the new list: row 7 of a
    // list now 3 long becomes row 2, and an empty list gives -1 (no selection), since qMin(0, -1)
    // is -1.
    const int forra = liLan->currentRow();
    liLan->clear();
    liLan->addItems(ListaAllaLan(Urval(), Idag.isEmpty() ? DagensDatum() : Idag));
    liLan->setCurrentRow(qMin(qMax(forra, 0), liLan->count() - 1));
}

void TfmAllaLan::bnMerClick()
{
    // With no current line there is nothing to show.
    if (liLan->currentRow() < 0) return;
    VisaLan(this, LanNyckelAvRad(liLan->currentItem()->text()));
}

QStringList TfmAllaLan::Utskriftsrader() const
{
    // The title in capitals, three blank lines, the column heading and a blank line come before
    // the loan lines.
    QStringList rader{windowTitle().toUpper(), QString(), QString(), QString(), AllaRubrik(), QString()};
    for (int i = 0; i < liLan->count(); ++i) rader << UtanNyckel(liLan->item(i)->text());
    return rader;
}

void TfmAllaLan::bnSkrivUtClick()
{
    SkrivUtLanlista(this, Utskriftsrader());
}

bool TfmAllaLan::liLanKeyDown(QKeyEvent *e)
{
    // Escape closes the dialog like Avsluta.
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (e->key() == Qt::Key_F12) {
        SkrivUtFormbild(this);
        return true;
    }
    return false;
}

bool TfmAllaLan::eventFilter(QObject *objekt, QEvent *e)
{
    // Only the list's key presses that liLanKeyDown handles are consumed; everything else goes to
    // the base filter.
    if (objekt == liLan && e->type() == QEvent::KeyPress && liLanKeyDown(static_cast<QKeyEvent *>(e))) return true;
    return QDialog::eventFilter(objekt, e);
}
