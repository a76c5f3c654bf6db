/*
 * Shows the preliminary claims that Lista holds. Each time the dialog is shown, the tables are
 * opened and Lista is rebuilt; VisaListan then copies its lines into liRekl and its suppliers into
 * cbLev. Choosing a supplier scrolls the list to that supplier's line. Removing the selected
 * claims and changing one claim's letter template both go through Lista. When Lista reports a row
 * that no longer matches its line, ByggOm warns and rebuilds everything. The template choice runs
 * through the replaceable ValjMall, with numbers passed both ways through OverforPost.
 */
#include "workflow/tfmandrarekl.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/overforpost.h"
#include "reports/tfmandramall.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfmAndraRekl *fmAndraRekl = nullptr;

namespace {

// Told when a line's row is no longer the one it was built from.
const QString ReklListanAndrad =
    QStringLiteral("Annan arbetsstation har byggt om de preliminära reklamationerna. Listan läses in igen.");

}  // namespace

TfmAndraRekl::TfmAndraRekl(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmAndraRekl");
    setModal(true);
    resize(640, 420);

    const auto action = [this](const char *n, int tag, const QList<QKeySequence> &tangenter) {
        return SkapaAction(this, n, tag, tangenter, Qt::WindowShortcut);
    };
    acTaBort = action("acTaBort", 616, {QKeySequence("Ctrl+D")});
    acAndra = action("acAndra", 566, {QKeySequence("Ctrl+E")});
    acHelp = action("acHelp", 141, {QKeySequence("Ctrl+H")});
    acAvsluta = action("acAvsluta", 131, {QKeySequence("Ctrl+Q")});
    bnTaBort = SkapaVerktygsknapp(this, "bnTaBort", acTaBort);
    bnAndra = SkapaVerktygsknapp(this, "bnAndra", acAndra);
    bnHelp = SkapaVerktygsknapp(this, "bnHelp", acHelp);
    bnAvsluta = SkapaVerktygsknapp(this, "bnAvsluta", acAvsluta);
    auto *knappar = new QHBoxLayout;
    for (QToolButton *b : {bnTaBort, bnAndra, bnHelp, bnAvsluta}) knappar->addWidget(b);
    knappar->addStretch();

    lbLev = SkapaEtikett(this, "lbLev", txLeverantor);
    cbLev = new QComboBox(this);
    cbLev->setObjectName("cbLev");
    lbRubrik = SkapaEtikett(this, "lbRubrik", 532);
    liRekl = new QListWidget(this);
    liRekl->setObjectName("liRekl");
    liRekl->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The lines are columns of characters.
    const QFont fast = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    liRekl->setFont(fast);
    lbRubrik->setFont(fast);

    auto *lev = new QHBoxLayout;
    lev->addWidget(lbLev);
    lev->addWidget(cbLev, 1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(knappar);
    v->addLayout(lev);
    v->addWidget(lbRubrik);
    v->addWidget(liRekl, 1);

    AnpassaForm(this);
    SattFormtexter(this);
    // When the language code is T the name keeps its case; otherwise it is lowercased to follow
    // text 566 in the title.
    const QString namn =
        HamtaText(txSprakkod) == u"T" ? HamtaText(txPrelReklamationer) : HamtaText(txPrelReklamationer).toLower();
    setWindowTitle(HamtaText(566) + ' ' + namn);
    lbLev->setText(HamtaText(txLeverantor) + ':');

    connect(acTaBort, &QAction::triggered, this, &TfmAndraRekl::bnTaBortClick);
    connect(acAndra, &QAction::triggered, this, &TfmAndraRekl::bnAndraClick);
    connect(acHelp, &QAction::triggered, this, &TfmAndraRekl::bnHelpClick);
    connect(acAvsluta, &QAction::triggered, this, &TfmAndraRekl::bnAvslutaClick);
    connect(liRekl, &QListWidget::itemDoubleClicked, this, &TfmAndraRekl::bnAndraClick);
    connect(cbLev, &QComboBox::activated, this, &TfmAndraRekl::cbLevClick);

    // The default template choice is a modal TfmAndraMall that counts as chosen when it ends with
    // Tag 1. Being a std::function, it can be replaced.
    ValjMall = [this] {
        TfmAndraMall fm(this);
        KorDialog(fm);
        return HamtaTag(&fm) == 1;
    };
    if (!fmAndraRekl) fmAndraRekl = this;
}

TfmAndraRekl::~TfmAndraRekl()
{
    if (fmAndraRekl == this) fmAndraRekl = nullptr;
}

void TfmAndraRekl::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TfmAndraRekl::FormActivate()
{
    for (int t : {tbTsReg, tbLvReg, tbPrelRekl}) OppnaTabell(t);
    Lista.Bygg();
    VisaListan();
}

void TfmAndraRekl::VisaListan()
{
    liRekl->clear();
    liRekl->addItems(Lista.liRekl);
    cbLev->clear();
    cbLev->addItems(Lista.cbLev);
    // The first supplier is selected when any exist, and none otherwise.
    cbLev->setCurrentIndex(cbLev->count() > 0 ? 0 : -1);
}

void TfmAndraRekl::ByggOm()
{
    Meddelande(ReklListanAndrad, mtVarning, MB_OK);
    Lista.Bygg();
    VisaListan();
}

void TfmAndraRekl::cbLevClick()
{
    const int rad = Lista.HittaLeverantor(RadId(cbLev->currentText()));
    // A negative row means no line was found for the supplier, and the scroll position stays as it
    // is.
    if (rad >= 0) liRekl->scrollToItem(liRekl->item(rad), QAbstractItemView::PositionAtTop);
}

void TfmAndraRekl::bnTaBortClick()
{
    QList<int> valda;
    for (int i = 0; i < liRekl->count(); ++i)
        if (liRekl->item(i)->isSelected()) valda << i;
    // Nothing is asked when Lista finds no claim among the selected rows.
    if (!Lista.HarReklamation(valda)) return;
    if (Meddelande(HamtaText(txTaBortPosten), mtFraga, MB_YESNO) != ID_YES) return;
    try {
        // False from TaBort means the list no longer matches the rows. ByggOm reloads everything,
        // and the partial redraw below is skipped.
        if (!Lista.TaBort(valda)) {
            ByggOm();
            return;
        }
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    // Only the lines are redrawn, here also after a table error; the supplier box keeps its items
    // and its choice.
    liRekl->clear();
    liRekl->addItems(Lista.liRekl);
}

void TfmAndraRekl::bnAndraClick()
{
    const int rad = liRekl->currentRow();
    // Heading lines, and rows outside Lista's lines, can't be changed.
    if (rad < 0 || rad >= Lista.liRekl.size() || ArRubrikrad(Lista.liRekl[rad])) return;
    // The running number goes out through OverforPost.Id, and the chosen template comes back in
    // OverforPost.Nr.
    OverforPost.Id = Lista.Kallor[rad].LopNr;
    // An unset ValjMall counts the same as no template chosen.
    if (!ValjMall || !ValjMall()) return;
    try {
        if (!Lista.AndraMall(rad, OverforPost.Nr)) {
            ByggOm();
            return;
        }
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return;
    }
    // Only the changed row's text is replaced, so the selection and the scroll position stay.
    liRekl->item(rad)->setText(Lista.liRekl[rad]);
}

void TfmAndraRekl::bnHelpClick()
{
    VisaHjalp();
}

void TfmAndraRekl::bnAvslutaClick()
{
    reject();
}
