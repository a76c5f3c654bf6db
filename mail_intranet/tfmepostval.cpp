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
    acNy = SkapaAction(this, "acNy", 614, {QKeySequence("Ctrl+N")}, Qt::WindowShortcut);
    acAndra = SkapaAction(this, "acAndra", 566, {QKeySequence("Ctrl+E")}, Qt::WindowShortcut);
    acStang = SkapaAction(this, "acStang", 131, {QKeySequence("Ctrl+Q")}, Qt::WindowShortcut);
    bnNy = SkapaVerktygsknapp(this, "bnNy", acNy);
    bnAndra = SkapaVerktygsknapp(this, "bnAndra", acAndra);
    bnStang = SkapaVerktygsknapp(this, "bnStang", acStang);
    auto *knappar = new QHBoxLayout;
    for (QToolButton *b : {bnNy, bnAndra, bnStang}) knappar->addWidget(b);
    knappar->addStretch();

    const auto radio = [this](const char *namn, int tag) {
        auto *rb = new QRadioButton(this);
        rb->setObjectName(namn);
        SattTag(rb, tag);
        return rb;
    };
    rbAmne = radio("rbAmne", 683);
    rbRegTid = radio("rbRegTid", 430);
    rbAlla = radio("rbAlla", 393);
    rbSanda = radio("rbSanda", 748);
    rbUtkast = radio("rbUtkast", 747);
    auto *ordning = new QGroupBox(HamtaText(631), this);
    auto *ol = new QVBoxLayout(ordning);
    ol->addWidget(rbAmne);
    ol->addWidget(rbRegTid);
    auto *urval = new QGroupBox(this);
    auto *ul = new QVBoxLayout(urval);
    ul->addWidget(rbAlla);
    ul->addWidget(rbSanda);
    ul->addWidget(rbUtkast);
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
    QFont fast("Monospace");
    fast.setStyleHint(QFont::TypeWriter);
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
    const int kategori = rbAlla->isChecked() ? ekAlla : rbSanda->isChecked() ? ekSanda : ekUtkast;
    try {
        liArende->addItems(ListaFriEpost(rbAmne->isChecked(), kategori));
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    if (liArende->count() > 0) liArende->setCurrentRow(0);
}

void TfmEpostVal::bnNyClick()
{
    TfmEpostTxt fm(QString(), this);
    KorDialog(fm);
    VisaLista();
}

void TfmEpostVal::bnAndraClick()
{
    const QListWidgetItem *item = liArende->currentItem();
    if (!item) return;
    const QString text = item->text();
    TfmEpostTxt fm(text.mid(text.lastIndexOf(u'\\') + 1), this);
    KorDialog(fm);
    VisaLista();
}
