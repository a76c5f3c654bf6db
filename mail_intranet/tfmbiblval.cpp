/*
 * Lists the library notices in a modal dialog and opens the chosen one, or a new one, in
 * TfmBiblTxt. Two radio groups choose the order (subject or registration time) and the publishing
 * filter. A click in either group reloads the list through VisaLista, and each editor run also
 * ends with a reload, so saves and deletes show at once. The notice id is taken from each list
 * line after its last backslash.
 */
#include "mail_intranet/tfmbiblval.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/bibliotekstext.h"
#include "mail_intranet/tfmbibltxt.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TfmBiblVal::TfmBiblVal(QWidget *parent, const QString &idag)
    : QDialog(parent), m_idag(idag.isEmpty() ? DagensDatum() : idag)
{
    setObjectName("fmBiblVal");
    setModal(true);
    auto *knappar = new QHBoxLayout;
    bnNy = LaggTillAtgard(this, knappar, acNy, "Ny", 614, "Ctrl+N");
    bnAndra = LaggTillAtgard(this, knappar, acAndra, "Andra", 566, "Ctrl+E");
    bnStang = LaggTillAtgard(this, knappar, acStang, "Stang", 131, "Ctrl+Q");
    knappar->addStretch();

    rbArende = SkapaRadioknapp(this, "rbArende", 632);
    rbRegTid = SkapaRadioknapp(this, "rbRegTid", 430);
    rbAlla = SkapaRadioknapp(this, "rbAlla", 393);
    rbFore = SkapaRadioknapp(this, "rbFore", 629);
    rbUnder = SkapaRadioknapp(this, "rbUnder", 133);
    rbEfter = SkapaRadioknapp(this, "rbEfter", 630);
    auto *ordning = new QGroupBox(this);
    ordning->setObjectName("gbOrdning");
    SattTag(ordning, 631);
    auto *ol = new QVBoxLayout(ordning);
    ol->addWidget(rbArende);
    ol->addWidget(rbRegTid);
    auto *urval = new QGroupBox(this);
    urval->setObjectName("gbPublicering");
    SattTag(urval, 625);
    auto *ul = new QVBoxLayout(urval);
    for (QRadioButton *rb : {rbAlla, rbFore, rbUnder, rbEfter}) ul->addWidget(rb);
    // Filter() reads the buttons' checked state rather than these ids, and the order group is read
    // through rbArende.
    auto *go = new QButtonGroup(this);
    go->addButton(rbArende);
    go->addButton(rbRegTid);
    auto *gu = new QButtonGroup(this);
    gu->addButton(rbAlla, pfAlla);
    gu->addButton(rbFore, pfFore);
    gu->addButton(rbUnder, pfUnder);
    gu->addButton(rbEfter, pfEfter);
    // By default the list is ordered by subject and shows notices within their publishing period.
    rbArende->setChecked(true);
    rbUnder->setChecked(true);

    liArende = new QListWidget(this);
    liArende->setObjectName("liArende");
    // The heading and the lines share one fixed-width font, so characters line up by position.
    const QFont fast = Fastbreddsfont();
    liArende->setFont(fast);
    QLabel *lbRubrik = SkapaEtikett(this, "lbRubrik", 736);
    lbRubrik->setFont(fast);

    auto *val = new QHBoxLayout;
    val->addWidget(ordning);
    val->addWidget(urval);
    val->addStretch();
    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(val);
    yttre->addWidget(lbRubrik);
    yttre->addWidget(liArende, 1);

    connect(acNy, &QAction::triggered, this, &TfmBiblVal::bnNyClick);
    connect(acAndra, &QAction::triggered, this, &TfmBiblVal::bnAndraClick);
    connect(acStang, &QAction::triggered, this, &QDialog::accept);
    connect(liArende, &QListWidget::itemDoubleClicked, this, &TfmBiblVal::bnAndraClick);
    // These are connected after the defaults are set; the VisaLista call at the end fills the list
    // the first time.
    connect(go, &QButtonGroup::buttonClicked, this, &TfmBiblVal::VisaLista);
    connect(gu, &QButtonGroup::buttonClicked, this, &TfmBiblVal::VisaLista);

    SattTag(this, 633);
    SattFormtexter(this);
    resize(760, 460);
    AnpassaForm(this);
    VisaLista();
}

int TfmBiblVal::Filter() const
{
    // Any state not matching the first three buttons falls to pfUnder, the default.
    return rbAlla->isChecked() ? pfAlla : rbFore->isChecked() ? pfFore : rbEfter->isChecked() ? pfEfter : pfUnder;
}

void TfmBiblVal::VisaLista()
{
    liArende->clear();
    try {
        // On a read error the error is shown and the list stays empty.
        liArende->addItems(ListaNotiser(rbArende->isChecked(), Filter(), m_idag));
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    // The first line is selected so that Andra works at once.
    if (liArende->count() > 0) liArende->setCurrentRow(0);
}

void TfmBiblVal::bnNyClick()
{
    // An empty id makes the editor start a new notice.
    TfmBiblTxt fm(QString(), this, m_idag);
    KorDialog(fm);
    VisaLista();
}

void TfmBiblVal::bnAndraClick()
{
    const QListWidgetItem *item = liArende->currentItem();
    // With no current line, for example in an empty list, nothing opens.
    if (!item) return;
    const QString text = item->text();
    // The id is whatever follows the last backslash. A line without one yields the whole text,
    // since lastIndexOf gives -1 and mid(0) returns everything.
    TfmBiblTxt fm(text.mid(text.lastIndexOf(u'\\') + 1), this, m_idag);
    KorDialog(fm);
    VisaLista();
}
