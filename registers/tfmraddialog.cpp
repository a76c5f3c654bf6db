/*
 * Base dialog for editing one row of a person. It shows a read-only journal id and title above one
 * line edit per label number passed in, with actions for save, remove, cancel, print, close and
 * help bound to keys. Subclasses supply the values shown (Varden), the per-edit check (Felaktigt)
 * and the store into AktuellRad (Lagra). Each edit is checked when the focus leaves it, and every
 * edit is checked again on store. done() routes every way of closing through FormDeactivate, which
 * asks to save pending changes and keeps the dialog open when storing fails.
 */
#include "registers/tfmraddialog.h"

#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "registers/raddialoger.h"

#include <QAction>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TfmRadDialog::TfmRadDialog(const char *namn, int rubrik, const QList<int> &etiketter, const QList<int> &bredder,
                           QWidget *parent)
    : QDialog(parent), m_rubrik(rubrik)
{
    setObjectName(namn);
    setModal(true);

    const auto action = [this](const char *n, int tag, const QList<QKeySequence> &tangenter) {
        // Qt::WindowShortcut makes the keys work anywhere in this dialog.
        return SkapaAction(this, n, tag, tangenter, Qt::WindowShortcut);
    };
    acSpara = action("acSpara", 591, {QKeySequence("Ctrl+S"), QKeySequence(Qt::Key_F3)});
    acTaBort = action("acTaBort", 616, {QKeySequence("Ctrl+D"), QKeySequence("Shift+F3")});
    acAvbryt = action("acAvbryt", 52, {QKeySequence("Ctrl+Z"), QKeySequence("Shift+F1")});
    acSkrivUt = action("acSkrivUt", 114, {QKeySequence("Ctrl+P"), QKeySequence(Qt::Key_F12)});
    acStang = action("acStang", 131, {QKeySequence("Ctrl+Q")});
    acHelp = action("acHelp", 141, {QKeySequence("Ctrl+H")});
    bnSpara = SkapaVerktygsknapp(this, "bnSpara", acSpara);
    bnTaBort = SkapaVerktygsknapp(this, "bnTaBort", acTaBort);
    bnAvbryt = SkapaVerktygsknapp(this, "bnAvbryt", acAvbryt);
    bnSkrivUt = SkapaVerktygsknapp(this, "bnSkrivUt", acSkrivUt);
    bnStang = SkapaVerktygsknapp(this, "bnStang", acStang);
    bnHelp = SkapaVerktygsknapp(this, "bnHelp", acHelp);
    auto *knappar = new QHBoxLayout;
    for (QToolButton *b : {bnSpara, bnTaBort, bnAvbryt, bnSkrivUt, bnStang, bnHelp}) knappar->addWidget(b);
    knappar->addStretch();

    auto *rutnat = new QGridLayout;
    lbTidskrift = SkapaEtikett(this, "lbTidskrift", 546);
    lbTitel = SkapaEtikett(this, "lbTitel", txTitel);
    const auto visning = [this](const char *n) {
        auto *e = new QLineEdit(this);
        e->setObjectName(n);
        e->setReadOnly(true);
        return e;
    };
    edTsId = visning("edTsId");
    edTitel = visning("edTitel");
    edTitel->setMinimumWidth(fontMetrics().horizontalAdvance(u'M') * 24);
    rutnat->addWidget(lbTidskrift, 0, 0);
    rutnat->addWidget(edTsId, 0, 1);
    rutnat->addWidget(lbTitel, 1, 0);
    rutnat->addWidget(edTitel, 1, 1);
    const int siffra = fontMetrics().horizontalAdvance(u'W');
    for (int i = 0; i < etiketter.size(); ++i) {
        const QString nr = QString::number(i + 1);
        auto *l = SkapaEtikett(this, qPrintable("Label" + nr), etiketter[i]);
        auto *e = new QLineEdit(this);
        e->setObjectName("Edit" + nr);
        SattTag(e, i + 1);
        // Each edit's width comes from bredder, or 2 when it is missing; the edit's box allows two
        // characters more, so a width of 3 gives five widths of 'W'.
        e->setMaxLength(bredder.value(i, 2));
        e->setMaximumWidth(siffra * (bredder.value(i, 2) + 2));
        e->installEventFilter(this);
        connect(e, &QLineEdit::textChanged, this, [this] {
            // Text set by VisaVarden does not count as a change.
            if (!m_fyller) Andrad = true;
        });
        connect(e, &QLineEdit::returnPressed, this, [this, i] {
            // Enter moves on to the next edit and wraps from the last one to the first: with three
            // edits, the third goes back to Edit1.
            Edit[(i + 1) % Edit.size()]->setFocus();
        });
        rutnat->addWidget(l, i + 2, 0);
        rutnat->addWidget(e, i + 2, 1, Qt::AlignLeft);
        Label << l;
        Edit << e;
    }
    rutnat->setColumnStretch(1, 1);

    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(rutnat);
    yttre->addStretch();

    connect(acSpara, &QAction::triggered, this, &TfmRadDialog::bnSparaClick);
    connect(acTaBort, &QAction::triggered, this, &TfmRadDialog::bnTaBortClick);
    connect(acAvbryt, &QAction::triggered, this, &TfmRadDialog::bnAvbrytClick);
    connect(acSkrivUt, &QAction::triggered, this, &TfmRadDialog::bnSkrivUtClick);
    connect(acStang, &QAction::triggered, this, &TfmRadDialog::bnStangClick);
    connect(acHelp, &QAction::triggered, this, &TfmRadDialog::bnHelpClick);

    SattFormtexter(this);
    setWindowTitle(HamtaText(m_rubrik));
    adjustSize();
    AnpassaForm(this);
}

TfmRadDialog::~TfmRadDialog() = default;

void TfmRadDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormActivate();
}

bool TfmRadDialog::eventFilter(QObject *objekt, QEvent *e)
{
    auto *edit = qobject_cast<QLineEdit *>(objekt);
    if (!edit || !Edit.contains(edit)) return QDialog::eventFilter(objekt, e);
    if (e->type() == QEvent::ShortcutOverride) {
        // The dialog's keys win over the edit's own (Ctrl+Z ...).
        const QKeySequence tangent(static_cast<QKeyEvent *>(e)->keyCombination());
        for (QAction *a : actions())
            if (a->isEnabled() && a->shortcuts().contains(tangent)) return true;
    } else if (e->type() == QEvent::FocusIn) {
        FaltAktivt(edit);
    } else if (e->type() == QEvent::FocusOut && !m_aterstaller) {
        const Qt::FocusReason orsak = static_cast<QFocusEvent *>(e)->reason();
        // A message box or another window taking the focus is not leaving the edit.
        if (orsak != Qt::ActiveWindowFocusReason && orsak != Qt::PopupFocusReason &&
            orsak != Qt::MenuBarFocusReason) {
            // The check is deferred until the focus has moved. The QPointer and isVisible skip it
            // when the edit is gone or the dialog has closed.
            QTimer::singleShot(0, this, [this, falt = QPointer<QLineEdit>(edit)] {
                if (falt && isVisible()) Edit1Exit(falt);
            });
        }
    }
    return QDialog::eventFilter(objekt, e);
}

void TfmRadDialog::Fokusera(QLineEdit *edit)
{
    // While m_aterstaller is set, the focus-out check of the edit losing the focus does not run,
    // so putting the focus back on an invalid edit cannot raise a second message.
    m_aterstaller = true;
    edit->setFocus();
    m_aterstaller = false;
}

void TfmRadDialog::VisaVarden()
{
    const QStringList varden = Varden();
    m_fyller = true;
    // Missing values show as empty; each value is right-trimmed and cut to the edit's maximum
    // length.
    for (int i = 0; i < Edit.size(); ++i) Edit[i]->setText(TrimHoger(varden.value(i)).left(Edit[i]->maxLength()));
    m_fyller = false;
    Andrad = false;
}

void TfmRadDialog::FormActivate()
{
    edTsId->setText(AktuellRad.TsId);
    edTitel->setText(AktuellRad.Titel.left(50));
    VisaVarden();
    // The focus goes through Fokusera so that the move does not trigger the check of the edit that
    // had the focus.
    if (!Edit.isEmpty()) Fokusera(Edit.first());
}

bool TfmRadDialog::Edit1Exit(QLineEdit *sender)
{
    // A null sender passes. The Tag is the edit's 1-based position, which is what Felaktigt
    // receives.
    if (!sender || !Felaktigt(HamtaTag(sender), sender->text())) {
        if (sender) FaltNormal(sender);
        return true;
    }
    Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
    Fokusera(sender);
    return false;
}

bool TfmRadDialog::LagraVarden()
{
    QStringList texter;
    for (const QLineEdit *e : std::as_const(Edit)) texter << e->text();
    // Every edit again: a shortcut or the save question stores without
    // leaving the edit that was being typed in.
    const int fel = Lagra(texter);
    if (fel > 0) {
        Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
        // Lagra reports a 1-based Tag, hence fel - 1; Andrad stays set.
        Fokusera(Edit[fel - 1]);
        return false;
    }
    Andrad = false;
    return true;
}

void TfmRadDialog::bnSparaClick()
{
    if (LagraVarden()) accept();
}

void TfmRadDialog::bnTaBortClick()
{
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) {
        if (!Edit.isEmpty()) Fokusera(Edit.first());
        return;
    }
    TomRad(AktuellRad);
    // Andrad is cleared so that done() does not ask to save the emptied row.
    Andrad = false;
    accept();
}

void TfmRadDialog::bnAvbrytClick()
{
    // Refills the edits from AktuellRad, dropping anything typed since.
    FormActivate();
}

void TfmRadDialog::bnStangClick()
{
    reject();
}

void TfmRadDialog::bnSkrivUtClick()
{
    SkrivUtFormbild(this);
}

void TfmRadDialog::bnHelpClick()
{
    VisaHjalp();
}

bool TfmRadDialog::FormDeactivate()
{
    if (!Andrad) return true;
    if (Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNO) == ID_YES) return LagraVarden();
    // No drops the changes and lets the dialog close.
    Andrad = false;
    return true;
}

void TfmRadDialog::done(int resultat)
{
    // accept, reject, Esc and the close button all end here, so a failed store after Yes keeps the
    // dialog open.
    if (!FormDeactivate()) return;
    QDialog::done(resultat);
}
