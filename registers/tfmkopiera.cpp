/*
 * Runs a backup (Tag 1) or a restore (any other Tag) from one dialog. The Tag is fixed at
 * construction, and it picks both the texts that FormActivate sets and the routine that
 * bnKopieraClick calls. Both routines report through a TKopieringsvy whose two callbacks write the
 * current file to edKopiering and append lines to lbKopiering. While a run is going, m_kor is set,
 * the buttons are disabled and reject does not close the window; bnAvbryt only sets the shared
 * Avbryt flag after a Yes.
 */
#include "registers/tfmkopiera.h"

#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "registers/sakerhetskopia.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmKopiera::TfmKopiera(int tag, QWidget *parent) : QDialog(parent), m_tag(tag)
{
    setObjectName("fmKopiera");
    auto *innehall = new QVBoxLayout;
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    innehall->addWidget(Label1);
    innehall->addWidget(Label2);

    pnKopiering = new QWidget(this);
    pnKopiering->setObjectName("pnKopiering");
    auto *panel = new QVBoxLayout(pnKopiering);
    panel->setContentsMargins(0, 0, 0, 0);
    edKopiering = new QLineEdit(pnKopiering);
    edKopiering->setObjectName("edKopiering");
    edKopiering->setReadOnly(true);
    lbKopiering = new QListWidget(pnKopiering);
    lbKopiering->setObjectName("lbKopiering");
    lbKopiering->setFont(QFont("Monospace"));
    // The cancel button lives on the progress panel, which stays hidden until the first run.
    bnAvbryt = SkapaKnapp(pnKopiering, "bnAvbryt", 52);
    panel->addWidget(edKopiering);
    panel->addWidget(lbKopiering);
    panel->addWidget(bnAvbryt, 0, Qt::AlignRight);
    pnKopiering->hide();
    innehall->addWidget(pnKopiering);

    bnKopiera = SkapaKnapp(this, "bnKopiera", 539);
    bnStang = SkapaKnapp(this, "bnStang", 182);
    OrdnaMedKnapprad(this, innehall, {bnKopiera, bnStang});

    connect(bnKopiera, &QPushButton::clicked, this, &TfmKopiera::bnKopieraClick);
    connect(bnAvbryt, &QPushButton::clicked, this, &TfmKopiera::bnAvbrytClick);
    connect(bnStang, &QPushButton::clicked, this, &QDialog::reject);

    SattFormtexter(this);
    resize(460, 360);
    AnpassaForm(this);
}

void TfmKopiera::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only shows asked for by the program refresh the texts, not shows the window system sends on
    // its own.
    if (!e->spontaneous()) FormActivate();
}

void TfmKopiera::FormActivate()
{
    if (m_tag == 1) {
        setWindowTitle(HamtaText(173));
        Label1->setText(HamtaText(175) + " " + HamtaKatalog(kgBackup) + ".");
        Label2->setText(HamtaText(176));
    } else {
        setWindowTitle(HamtaText(174));
        Label1->setText(HamtaText(168) + " " + HamtaText(169));
        Label2->setText(HamtaKatalog(kgBackup) + ".");
    }
}

void TfmKopiera::bnKopieraClick()
{
    m_kor = true;
    bnKopiera->setEnabled(false);
    bnStang->setEnabled(false);
    lbKopiering->clear();
    bnAvbryt->setEnabled(true);
    pnKopiering->show();
    // The routine runs before the next statement, so the buttons are restored only after it has
    // returned.
    const TKopieringsvy vy{[this](const QString &fil) { edKopiering->setText(fil); },
                           [this](const QString &rad) { lbKopiering->addItem(rad); }};
    if (m_tag == 1)
        Sakerhetskopiera(vy, QDateTime::currentDateTime());
    else
        Aterlas(vy);
    // Nothing is left to cancel once the run has ended.
    bnAvbryt->setEnabled(false);
    bnKopiera->setEnabled(true);
    bnStang->setEnabled(true);
    m_kor = false;
}

void TfmKopiera::bnAvbrytClick()
{
    if (Meddelande(HamtaText(txVillAvbryta), mtFraga, MB_YESNO) == ID_YES) Avbryt = true;
}

void TfmKopiera::reject()
{
    // Esc and the window's close button also end in reject, so both are ignored while m_kor is
    // set.
    if (!m_kor) QDialog::reject();
}
