/*
 * Builds the tool bar that the configuration dialogs share, along with helpers for the focused
 * edit and for the look of each field. `SkapaVerktygsrad` creates seven actions with shortcuts
 * that work anywhere in the window, one tool button for each action, and a horizontal row that
 * holds them. Print and help are connected here; the other actions are left for the dialog to
 * connect. Copy and paste act on the form's focused line edit, and a copy enables paste.
 * `TFaltmarkering` is an event filter owned by the form; it gives each followed edit its focus and
 * hover look and lets the form's enabled shortcuts take priority over the edit's own keys.
 */
#include "core/forms/tfmverktygsrad.h"

#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

TVerktygsrad SkapaVerktygsrad(QDialog *form)
{
    TVerktygsrad v;
    // A window of its own: its keys work anywhere in it.
    const auto action = [form](const char *namn, int tag, const QList<QKeySequence> &tangenter) {
        return SkapaAction(form, namn, tag, tangenter, Qt::WindowShortcut);
    };
    // Save answers to both Ctrl+S and F3.
    v.acSpara = action("acSpara", 591, {QKeySequence("Ctrl+S"), QKeySequence(Qt::Key_F3)});
    v.acAvbryt = action("acAvbryt", 52, {QKeySequence("Ctrl+Z")});
    v.acKopiera = action("acKopiera", 21, {QKeySequence("Ctrl+C")});
    v.acPast = action("acPast", 751, {QKeySequence("Ctrl+V")});
    v.acSkrivUt = action("acSkrivUt", 114, {QKeySequence("Ctrl+P")});
    v.acHelp = action("acHelp", 141, {QKeySequence("Ctrl+H")});
    v.acStang = action("acStang", 131, {QKeySequence("Ctrl+Q")});
    // Paste starts disabled; `KopieraFokusEdit` enables it after the first copy.
    v.acPast->setEnabled(false);

    v.bnSpara = SkapaVerktygsknapp(form, "bnSpara", v.acSpara);
    v.bnAvbryt = SkapaVerktygsknapp(form, "bnAvbryt", v.acAvbryt);
    v.bnKopiera = SkapaVerktygsknapp(form, "bnKopiera", v.acKopiera);
    v.bnPast = SkapaVerktygsknapp(form, "bnPast", v.acPast);
    v.bnSkrivUt = SkapaVerktygsknapp(form, "bnSkrivUt", v.acSkrivUt);
    v.bnHelp = SkapaVerktygsknapp(form, "bnHelp", v.acHelp);
    v.bnStang = SkapaVerktygsknapp(form, "bnStang", v.acStang);
    // The row is created without a parent, so the caller must place it in the form's layout.
    v.rad = new QHBoxLayout;
    for (QToolButton *b : {v.bnSpara, v.bnAvbryt, v.bnKopiera, v.bnPast, v.bnSkrivUt, v.bnHelp, v.bnStang})
        v.rad->addWidget(b);
    v.rad->addStretch();

    QObject::connect(v.acSkrivUt, &QAction::triggered, form, [form] { SkrivUtFormbild(form); });
    QObject::connect(v.acHelp, &QAction::triggered, form, [] { VisaHjalp(); });
    return v;
}

QLineEdit *FokusEdit(const QWidget *form)
{
    auto *edit = qobject_cast<QLineEdit *>(form->focusWidget());
    // `focusWidget` can name a widget outside the form; the ancestor check returns only an edit
    // that lies inside it.
    return edit && form->isAncestorOf(edit) ? edit : nullptr;
}

void KopieraFokusEdit(const QWidget *form, QAction *acPast)
{
    const QLineEdit *edit = FokusEdit(form);
    if (!edit) return;
    // With "Stockholm" in the edit and "holm" selected, only "holm" is copied; with no selection
    // the whole text is copied.
    QGuiApplication::clipboard()->setText(edit->hasSelectedText() ? edit->selectedText() : edit->text());
    acPast->setEnabled(true);
}

void KlistraInFokusEdit(const QWidget *form)
{
    if (QLineEdit *edit = FokusEdit(form)) edit->paste();
}

// Parented to the form, so the filter is deleted together with it.
TFaltmarkering::TFaltmarkering(QDialog *form) : QObject(form), m_form(form) {}

void TFaltmarkering::folj(QLineEdit *edit)
{
    edit->installEventFilter(this);
    edit->setMouseTracking(true);
    // Mouse tracking makes `MouseMove` arrive without a button pressed, which the hover look
    // needs; the edit starts in its normal look.
    FaltNormal(edit);
}

bool TFaltmarkering::eventFilter(QObject *objekt, QEvent *e)
{
    auto *edit = qobject_cast<QLineEdit *>(objekt);
    if (!edit) return false;
    switch (e->type()) {
    case QEvent::ShortcutOverride: {
        const QKeySequence tangent(static_cast<QKeyEvent *>(e)->keyCombination());
        for (QAction *a : m_form->actions())
            if (a->isEnabled() && a->shortcuts().contains(tangent)) return true;
        break;
    }
    case QEvent::FocusIn: FaltAktivt(edit); break;
    case QEvent::FocusOut: FaltNormal(edit); break;
    case QEvent::Enter:
    // `FaltHover` takes the edit that had the hover look last and returns the one that has it now;
    // `m_hover` carries that from one event to the next.
    case QEvent::MouseMove: m_hover = FaltHover(edit, m_hover); break;
    default: break;
    }
    // Every event still reaches the edit; the only exception is a shortcut override consumed
    // above.
    return false;
}
