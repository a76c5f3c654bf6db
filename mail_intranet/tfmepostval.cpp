/*
 * Lists the stored free e-mails and opens the editor for a new message or for the chosen one. Two
 * button groups hold the order (subject or registration time) and the selection (all, sent or
 * drafts). A click in either group reloads the list through VisaLista, which the constructor also
 * calls once. After each editor closes, the list is read again, so the user's edits and deletions
 * show at once.
 */
#include "mail_intranet/tfmepostval.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/friepost.h"
#include "mail_intranet/tfmeposttxt.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TfmEpostVal::TfmEpostVal(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmEpostVal");
    setModal(true);
    auto *knappar = new QHBoxLayout;
    bnNy = LaggTillAtgard(this, knappar, acNy, "Ny", 614, "Ctrl+N");
    bnAndra = LaggTillAtgard(this, knappar, acAndra, "Andra", 566, "Ctrl+E");
    bnStang = LaggTillAtgard(this, knappar, acStang, "Stang", 131, "Ctrl+Q");
    knappar->addStretch();

    rbAmne = SkapaRadioknapp(this, "rbAmne", 683);
    rbRegTid = SkapaRadioknapp(this, "rbRegTid", 430);
    rbAlla = SkapaRadioknapp(this, "rbAlla", 393);
    rbSanda = SkapaRadioknapp(this, "rbSanda", 748);
    rbUtkast = SkapaRadioknapp(this, "rbUtkast", 747);
    auto *ordning = new QGroupBox(HamtaText(631), this);
    auto *ol = new QVBoxLayout(ordning);
    ol->addWidget(rbAmne);
    ol->addWidget(rbRegTid);
    auto *urval = new QGroupBox(this);
    auto *ul = new QVBoxLayout(urval);
    ul->addWidget(rbAlla);
    ul->addWidget(rbSanda);
    ul->addWidget(rbUtkast);
    // Two separate groups keep the order and the selection each exclusive on its own, so one
    // button of each stays checked. The defaults are subject order and drafts only.
    auto *go = new QButtonGroup(this);
    go->addButton(rbAmne);
    go->addButton(rbRegTid);
    auto *gu = new QButtonGroup(this);
    gu->addButton(rbAlla);
    gu->addButton(rbSanda);
    gu->addButton(rbUtkast);
    rbAmne->setChecked(true);
    rbUtkast->setChecked(true);

    liArende = new QListWidget(this);
    liArende->setObjectName("liArende");
    const QFont fast = Fastbreddsfont();
    liArende->setFont(fast);

    auto *val = new QHBoxLayout;
    val->addWidget(ordning);
    val->addWidget(urval);
    val->addStretch();
    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(val);
    yttre->addWidget(liArende, 1);

    connect(acNy, &QAction::triggered, this, &TfmEpostVal::bnNyClick);
    connect(acAndra, &QAction::triggered, this, &TfmEpostVal::bnAndraClick);
    connect(acStang, &QAction::triggered, this, &QDialog::accept);
    connect(liArende, &QListWidget::itemDoubleClicked, this, &TfmEpostVal::bnAndraClick);
    connect(go, &QButtonGroup::buttonClicked, this, &TfmEpostVal::VisaLista);
    connect(gu, &QButtonGroup::buttonClicked, this, &TfmEpostVal::VisaLista);

    SattFormtexter(this);
    setWindowTitle(HamtaText(346));
    resize(700, 460);
    AnpassaForm(this);
    VisaLista();
}

void TfmEpostVal::VisaLista()
{
    liArende->clear();
    // rbAlla wins over rbSanda; when neither is checked, drafts are listed.
    const int kategori = rbAlla->isChecked() ? ekAlla : rbSanda->isChecked() ? ekSanda : ekUtkast;
    try {
        // The first argument is true for subject order and false for registration-time order.
        liArende->addItems(ListaFriEpost(rbAmne->isChecked(), kategori));
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    // The first row is made current, so Andra has an item to open without a click first.
    if (liArende->count() > 0) liArende->setCurrentRow(0);
}

void TfmEpostVal::bnNyClick()
{
    TfmEpostTxt fm(QString(), this);
    KorDialog(fm);
    // The list is read again so that a message saved or deleted in the editor shows.
    VisaLista();
}

void TfmEpostVal::bnAndraClick()
{
    const QListWidgetItem *item = liArende->currentItem();
    if (!item) return;
    const QString text = item->text();
    // The id is the text after the last "\"; for example, "Subject\42" gives "42". Without a "\",
    // lastIndexOf returns -1 and the whole text is passed.
    TfmEpostTxt fm(text.mid(text.lastIndexOf(u'\\') + 1), this);
    KorDialog(fm);
    VisaLista();
}
