/*
 * Lists the orders placed on the intranet and hands back the person of the chosen one.
 * FormActivate fills the list from ListaWebBestallningar, keeping each order's person id as item
 * data. Showing a person copies that id into m_vald and accepts, and VisaWebBestallningar returns
 * it only when the dialog was accepted.
 */
#include "mail_intranet/tfmwebbestalla.h"

#include "core/data/dbanrop.h"
#include "core/forms/formbild.h"
#include "core/formkit/formstil.h"
#include "core/toolbox/funkts_u.h"
#include "mail_intranet/intranetbestallning.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfmWebBestalla::TfmWebBestalla(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmWebBestalla");
    setModal(true);
    // Shortcuts work anywhere in this window, not only on the focused widget.
    const auto action = [this](const char *namn, int tag, const char *tangent) {
        return SkapaAction(this, namn, tag, {QKeySequence(tangent)}, Qt::WindowShortcut);
    };
    acVisaPerson = action("acVisaPerson", 776, "Ctrl+V");
    acSkrivUt = action("acSkrivUt", 114, "Ctrl+P");
    acHjalp = action("acHjalp", 141, "Ctrl+H");
    acAvsluta = action("acAvsluta", 131, "Ctrl+Q");
    bnVisaPerson = SkapaVerktygsknapp(this, "bnVisaPerson", acVisaPerson);
    bnSkrivUt = SkapaVerktygsknapp(this, "bnSkrivUt", acSkrivUt);
    bnHelp = SkapaVerktygsknapp(this, "bnHelp", acHjalp);
    bnAvsluta = SkapaVerktygsknapp(this, "bnAvsluta", acAvsluta);
    auto *knappar = new QHBoxLayout;
    for (QToolButton *b : {bnVisaPerson, bnSkrivUt, bnHelp, bnAvsluta}) knappar->addWidget(b);
    knappar->addStretch();
    meSkarmKopia = new QAction(this);
    meSkarmKopia->setObjectName("meSkarmKopia");
    SattTag(meSkarmKopia, 778);

    const QFont fast = Fastbreddsfont();
    Label1 = SkapaEtikett(this, "Label1", 122);
    Label1->setMinimumWidth(240);
    Label2 = SkapaEtikett(this, "Label2", 309);
    Label3 = SkapaEtikett(this, "Label3", 0);
    auto *rubriker = new QHBoxLayout;
    for (QLabel *l : {Label1, Label2, Label3}) rubriker->addWidget(l);
    rubriker->addStretch();
    liLista = new QListWidget(this);
    liLista->setObjectName("liLista");
    liLista->setFont(fast);
    // The list's right-click menu holds the screen-copy action, which prints like acSkrivUt.
    liLista->setContextMenuPolicy(Qt::ActionsContextMenu);
    liLista->addAction(meSkarmKopia);

    auto *yttre = new QVBoxLayout(this);
    yttre->addLayout(knappar);
    yttre->addLayout(rubriker);
    yttre->addWidget(liLista, 1);

    connect(acVisaPerson, &QAction::triggered, this, &TfmWebBestalla::bnVisaPersonClick);
    connect(acSkrivUt, &QAction::triggered, this, &TfmWebBestalla::bnSkrivUtClick);
    connect(meSkarmKopia, &QAction::triggered, this, &TfmWebBestalla::bnSkrivUtClick);
    connect(acHjalp, &QAction::triggered, this, &TfmWebBestalla::bnHelpClick);
    connect(acAvsluta, &QAction::triggered, this, &TfmWebBestalla::bnAvslutaClick);

    SattFormtexter(this);
    setWindowTitle(HamtaText(txVisa) + u' ' + HamtaText(403).toLower());
    resize(620, 460);
    AnpassaForm(this);
    FormActivate();
}

void TfmWebBestalla::FormActivate()
{
    liLista->clear();
    // Timglas is held for the whole read.
    const Timglas timglas;
    try {
        for (const TWebBestallning &b : ListaWebBestallningar()) {
            auto *item = new QListWidgetItem(b.Text, liLista);
            item->setData(Qt::UserRole, b.PsId);
        }
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
}

void TfmWebBestalla::bnVisaPersonClick()
{
    const QListWidgetItem *item = liLista->currentItem();
    if (!item) return;
    // No current line means nothing is chosen and the window stays open; the id is cut to its
    // first 15 characters.
    m_vald = item->data(Qt::UserRole).toString().left(15);
    accept();
}

void TfmWebBestalla::bnSkrivUtClick()
{
    SkrivUtFormbild(this);
}

void TfmWebBestalla::bnHelpClick()
{
    VisaHjalp();
}

void TfmWebBestalla::bnAvslutaClick()
{
    // Rejecting makes VisaWebBestallningar return an empty string.
    reject();
}

QString VisaWebBestallningar(QWidget *parent)
{
    TfmWebBestalla fm(parent);
    return KorDialog(fm) == QDialog::Accepted ? fm.ValdPerson() : QString();
}
