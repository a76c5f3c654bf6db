/*
 * Builds the dialog that lists the persons on leave. Each showing refills the list, and each row
 * carries the person's id under Qt::UserRole. Choosing a row by button or double-click stores that
 * id and accepts; quit clears it and rejects. ValjTjanstledig runs the dialog and returns the id
 * only when accepted. Printing rebuilds the entries from the rows and shows them in the
 * print-screen form.
 */
#include "reports/tfmvisatjanstlediga.h"

#include "core/formkit/formstil.h"
#include "core/forms/tfmprtscr.h"
#include "core/toolbox/funkts_u.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfmVisaTjanstlediga::TfmVisaTjanstlediga(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmVisaTjanstlediga");
    resize(640, 420);
    const auto knapp = [this](const char *namn, int tag) {
        auto *b = new QToolButton(this);
        b->setObjectName(namn);
        SattTag(b, tag);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    bnVisaPerson = knapp("bnVisaPerson", 16);
    bnSkrivUt = knapp("bnSkrivUt", 114);
    bnAvsluta = knapp("bnAvsluta", 131);
    lbRubrik = new QLabel(this);
    lbRubrik->setObjectName("lbRubrik");
    SattTag(lbRubrik, 122);
    lbTjanstLedig = new QLabel(this);
    lbTjanstLedig->setObjectName("lbTjanstLedig");
    SattTag(lbTjanstLedig, 107);
    liLista = new QListWidget(this);
    liLista->setObjectName("liLista");
    liLista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto *verktyg = new QHBoxLayout;
    for (QToolButton *b : {bnVisaPerson, bnSkrivUt, bnAvsluta}) verktyg->addWidget(b);
    verktyg->addStretch(1);
    auto *rubriker = new QHBoxLayout;
    rubriker->addWidget(lbRubrik);
    rubriker->addWidget(lbTjanstLedig);
    auto *v = new QVBoxLayout(this);
    v->addLayout(verktyg);
    v->addLayout(rubriker);
    v->addWidget(liLista, 1);

    connect(bnVisaPerson, &QToolButton::clicked, this, &TfmVisaTjanstlediga::bnVisaPersonClick);
    connect(bnSkrivUt, &QToolButton::clicked, this, &TfmVisaTjanstlediga::bnSkrivUtClick);
    connect(bnAvsluta, &QToolButton::clicked, this, &TfmVisaTjanstlediga::bnAvslutaClick);
    connect(liLista, &QListWidget::itemDoubleClicked, this, &TfmVisaTjanstlediga::bnVisaPersonClick);

    AnpassaForm(this);
    SattFormtexter(this);
    setWindowTitle(HamtaText(txVisa) + u' ' + HamtaText(713).toLower());
}

void TfmVisaTjanstlediga::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TfmVisaTjanstlediga::FormActivate()
{
    liLista->clear();
    // Without the leave field the user is warned and the list stays empty.
    if (!HarTjanstledigFalt()) {
        Meddelande(HamtaText(txFinnsInte), mtVarning, MB_OK);
        return;
    }
    for (const TTjanstledig &p : ListaTjanstlediga()) {
        auto *item = new QListWidgetItem(p.Text, liLista);
        item->setData(Qt::UserRole, p.PsId);
    }
}

void TfmVisaTjanstlediga::bnVisaPersonClick()
{
    const QListWidgetItem *item = liLista->currentItem();
    if (!item) return;
    // With no current row nothing happens and the dialog stays open. Otherwise the id is cut to 15
    // characters before accepting.
    m_vald = item->data(Qt::UserRole).toString().left(15);
    accept();
}

void TfmVisaTjanstlediga::bnAvslutaClick()
{
    // Cleared so a caller reading ValdPerson after quit gets an empty id.
    m_vald.clear();
    reject();
}

void TfmVisaTjanstlediga::bnSkrivUtClick()
{
    // The entries are rebuilt from the rows as shown, text and id each, so the printout follows
    // the screen.
    QList<TTjanstledig> poster;
    for (int i = 0; i < liLista->count(); ++i)
        poster.append({liLista->item(i)->text(), liLista->item(i)->data(Qt::UserRole).toString()});
    TfmPrtScr fm(this);
    fm.liLista->clear();
    fm.liLista->addItems(Tjanstledigutskrift(windowTitle(), lbRubrik->text(), poster));
    KorDialog(fm);
}

QString ValjTjanstledig(QWidget *parent)
{
    TfmVisaTjanstlediga fm(parent);
    // The id is read while fm still exists and is returned as a QString of its own.
    return KorDialog(fm) == QDialog::Accepted ? fm.ValdPerson() : QString();
}
