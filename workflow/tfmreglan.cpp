/*
 * A modal dialog listing one journal's loans, one text row each from ListaTidskriftslan, in a
 * fixed-pitch font under a fixed-pitch heading. New, change and return all run KorAndraLan. New
 * passes mode llNytt and the key IngetLan; change and return pass the mode stored on their action
 * and the key LanNyckelAvRad reads from the selected row. A true result refills the list, and each
 * show first sets OverforPost.Text to IngetLan and then refills.
 */
#include "workflow/tfmreglan.h"

#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/overforpost.h"
#include "workflow/lan.h"
#include "workflow/tfmandralan.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfmRegLan::TfmRegLan(const QString &tsId, QWidget *parent) : QDialog(parent), m_tsId(tsId.trimmed())
{
    setObjectName("fmRegLan");
    setModal(true);
    resize(640, 400);
    const auto action = [this](const char *n, int tag, const QList<QKeySequence> &tangenter) {
        return SkapaAction(this, n, tag, tangenter, Qt::WindowShortcut);
    };
    acNy = action("acNy", 655, {QKeySequence("Ctrl+N")});
    acAndra = action("acAndra", 566, {QKeySequence("Ctrl+E")});
    acAterLamna = action("acAterLamna", 650, {QKeySequence("Ctrl+R")});
    acAvsluta = action("acAvsluta", 131, {QKeySequence("Ctrl+Q")});
    bnNy = SkapaVerktygsknapp(this, "bnNy", acNy);
    bnAndra = SkapaVerktygsknapp(this, "bnAndra", acAndra);
    bnAterLamna = SkapaVerktygsknapp(this, "bnAterLamna", acAterLamna);
    bnAvsluta = SkapaVerktygsknapp(this, "bnAvsluta", acAvsluta);
    auto *knappar = new QHBoxLayout;
    for (QToolButton *b : {bnNy, bnAndra, bnAterLamna, bnAvsluta}) knappar->addWidget(b);
    knappar->addStretch();

    lbRubrik = SkapaEtikett(this, "lbRubrik", 134);
    liLan = new QListWidget(this);
    liLan->setObjectName("liLan");
    const QFont fast = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    liLan->setFont(fast);
    lbRubrik->setFont(fast);
    auto *v = new QVBoxLayout(this);
    v->addLayout(knappar);
    v->addWidget(lbRubrik);
    v->addWidget(liLan, 1);

    AnpassaForm(this);
    SattFormtexter(this);
    setWindowTitle(HamtaText(120));
    // bnAndraClick reads these modes back through HamtaLage, so change and return share one
    // handler.
    SattLage(acAndra, llAndra);
    SattLage(acAterLamna, llAterlamna);

    connect(acNy, &QAction::triggered, this, &TfmRegLan::bnNyClick);
    connect(acAndra, &QAction::triggered, this, [this] { bnAndraClick(acAndra); });
    connect(acAterLamna, &QAction::triggered, this, [this] { bnAndraClick(acAterLamna); });
    connect(acAvsluta, &QAction::triggered, this, &QDialog::reject);
    // A double-click opens the selected loan in change mode, as acAndra does.
    connect(liLan, &QListWidget::itemDoubleClicked, this, [this] { bnAndraClick(acAndra); });
}

TfmRegLan::~TfmRegLan() = default;

void TfmRegLan::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TfmRegLan::FormActivate()
{
    // Reset before refilling, so the reselection in Fyll starts from IngetLan rather than from a
    // key set earlier.
    OverforPost.Text = IngetLan;
    Fyll();
}

// Refills and selects the chosen loan again, else the previous position.
void TfmRegLan::Fyll()
{
    const int forra = liLan->currentRow();
    liLan->clear();
    liLan->addItems(ListaTidskriftslan(m_tsId));
    int rad = -1;
    // The search runs only while the key is a real loan. With duplicate keys the last matching row
    // wins, because the loop does not stop at the first match.
    for (int i = 0; i < liLan->count() && !ArIngetLan(OverforPost.Text); ++i)
        if (LanNyckelAvRad(liLan->item(i)->text()) == OverforPost.Text) rad = i;
    // Fallback: the old row, clamped to the new last row. For example, row 5 of a list now 3 rows
    // long gives row 2.
    if (rad < 0) rad = qMin(forra, liLan->count() - 1);
    // With no earlier selection (-1), a non-empty list picks the first row; an empty list leaves
    // -1, no selection.
    if (rad < 0 && liLan->count() > 0) rad = 0;
    liLan->setCurrentRow(rad);
}

void TfmRegLan::bnNyClick()
{
    if (KorAndraLan(this, llNytt, m_tsId, IngetLan)) Fyll();
}

void TfmRegLan::bnAndraClick(QAction *action)
{
    const int rad = liLan->currentRow();
    if (rad < 0) return;
    const QString nyckel = LanNyckelAvRad(liLan->item(rad)->text());
    if (KorAndraLan(this, HamtaLage(action), m_tsId, nyckel)) Fyll();
}

void VisaTidskriftslan(QWidget *agare, const QString &tsId)
{
    // A blank or all-space id never opens the dialog; the message points to the journal register
    // instead.
    if (tsId.trimmed().isEmpty()) {
        VisaLanUtanTidskrift();
        return;
    }
    // Lives on the stack, so it is destroyed when KorDialog returns.
    TfmRegLan fm(tsId, agare);
    KorDialog(fm);
}

void VisaLanUtanTidskrift()
{
    Meddelande(QStringLiteral("Utlåning visas per tidskrift: öppna tidskriften i tidskriftsregistret och välj utlåning där."),
               mtInformation, MB_OK);
}
