/*
 * Lists the orders sorted by title or by date, and opens the order form for a new order or for the
 * current line. Every rebuild refills the list from ListaBestallningar and selects a row clamped
 * into range. After the order form closes, the list is rebuilt so the changes show, keeping the
 * earlier row index. The radio buttons set m_efterTitel and rebuild the list from the top.
 */
#include "workflow/tfmbestval.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "workflow/bestallning.h"
#include "workflow/tfmregorder.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These are the mode values given to the two radio buttons. When the order changes, only rbTitel's
// checked state is read.
constexpr int OrdningDatum = 0;
constexpr int OrdningTitel = 1;

}  // namespace

TfmBestVal::TfmBestVal(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmBestVal");
    setModal(true);
    auto *knappar = new QHBoxLayout;
    bnNy = LaggTillAtgard(this, knappar, acNy, "Ny", 614, "Ctrl+N");
    bnAndra = LaggTillAtgard(this, knappar, acAndra, "Andra", 566, "Ctrl+E");
    bnStang = LaggTillAtgard(this, knappar, acStang, "Stang", 131, "Ctrl+Q");
    knappar->addStretch();

    // Each button carries the order it chooses as its mode value.
    rbTitel = new QRadioButton(this);
    rbTitel->setObjectName("rbTitel");
    SattLage(rbTitel, OrdningTitel);
    rbDatum = new QRadioButton(this);
    rbDatum->setObjectName("rbDatum");
    SattLage(rbDatum, OrdningDatum);
    auto *grupp = new QButtonGroup(this);
    grupp->addButton(rbTitel);
    grupp->addButton(rbDatum);
    rbTitel->setChecked(true);
    auto *ordning = new QHBoxLayout;
    ordning->addWidget(rbTitel);
    ordning->addWidget(rbDatum);
    ordning->addStretch();

    auto *rubriker = new QHBoxLayout;
    QLabel *lbTitel = SkapaEtikett(this, "lbTitel", txTitel);
    lbTitel->setMinimumWidth(240);
    QLabel *lbDatum = SkapaEtikett(this, "lbDatum", 14);
    lbDatum->setMinimumWidth(90);
    rubriker->addWidget(lbTitel);
    rubriker->addWidget(lbDatum);
    rubriker->addWidget(SkapaEtikett(this, "lbLev", txLeverantor));
    rubriker->addStretch();

    liBestallning = new QListWidget(this);
    liBestallning->setObjectName("liBestallning");
    // A fixed-pitch font keeps the list's text in columns under the heading labels.
    QFont fast("Monospace");
    fast.setStyleHint(QFont::TypeWriter);
    liBestallning->setFont(fast);

    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(ordning);
    yttre->addLayout(rubriker);
    yttre->addWidget(liBestallning, 1);

    connect(acNy, &QAction::triggered, this, &TfmBestVal::bnNyClick);
    connect(acAndra, &QAction::triggered, this, &TfmBestVal::bnAndraClick);
    // Closing accepts rather than rejects the dialog.
    connect(acStang, &QAction::triggered, this, &QDialog::accept);
    connect(liBestallning, &QListWidget::itemDoubleClicked, this, &TfmBestVal::bnAndraClick);
    connect(grupp, &QButtonGroup::buttonClicked, this, &TfmBestVal::rbTitelClick);

    SattTag(this, 719);
    SattFormtexter(this);
    rbTitel->setText(HamtaText(txTitel));
    rbDatum->setText(HamtaText(14));
    resize(720, 460);
    AnpassaForm(this);
    // The list is filled once at construction, not on each show.
    FormActivate();
}

void TfmBestVal::FormActivate()
{
    FlyttaTillEdit();
}

void TfmBestVal::FlyttaTillEdit(int rad)
{
    liBestallning->clear();
    try {
        liBestallning->addItems(ListaBestallningar(m_efterTitel));
    } catch (const TabellFel &fel) {
        // After a table error the list stays empty, and no row is selected below.
        VisaTabellFel(fel);
    }
    if (liBestallning->count() > 0) liBestallning->setCurrentRow(qBound(0, rad, liBestallning->count() - 1));
}

void TfmBestVal::bnNyClick()
{
    TfmRegOrder fm({}, this);
    KorDialog(fm);
    // The previous row index is reselected, not the new order, which may land anywhere in the
    // sort.
    FlyttaTillEdit(liBestallning->currentRow());
}

void TfmBestVal::bnAndraClick()
{
    const QListWidgetItem *item = liBestallning->currentItem();
    if (!item) return;
    const int rad = liBestallning->currentRow();
    const QString text = item->text();
    // The order id is the text after the last backslash, up to 14 characters long. A line with no
    // backslash gives its first 14 characters.
    TfmRegOrder fm(text.mid(text.lastIndexOf(u'\\') + 1, 14), this);
    KorDialog(fm);
    FlyttaTillEdit(rad);
}

void TfmBestVal::rbTitelClick()
{
    m_efterTitel = rbTitel->isChecked();
    FlyttaTillEdit();
}
