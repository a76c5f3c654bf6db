/*
 * Edits one intranet list template at a time, chosen by number, version and language, beside the
 * field codes its page sections offer. m_nr holds the chosen number and m_mall the loaded record.
 * PLLasHTML reads that record onto the screen, Skarm builds the record to save or test from m_mall
 * plus the two edit fields, and SkrivDb stores it. Each switch of template, version or language
 * first goes through TestOmAndrad, and closing goes through done, so unsaved edits are offered for
 * saving. Writes the code makes to the edit fields run with m_laser set, so they neither mark the
 * template changed nor re-enter the row trimming.
 */
#include "mail_intranet/tfminetmall.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/formkit/listbredd.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/tfmweblunavik.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TfmInetMall::TfmInetMall(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmInetMall");
    setModal(true);

    auto *verktyg = new QHBoxLayout;
    bnSpara = LaggTillVerktygsknapp(this, verktyg, "bnSpara", 591);
    bnAvbryt = LaggTillVerktygsknapp(this, verktyg, "bnAvbryt", 52);
    bnTesta = LaggTillVerktygsknapp(this, verktyg, "bnTesta", 188);
    bnKopiera = LaggTillVerktygsknapp(this, verktyg, "bnKopiera", 21);
    bnPast = LaggTillVerktygsknapp(this, verktyg, "bnPast", 751);
    bnStang = LaggTillVerktygsknapp(this, verktyg, "bnStang", 131);
    verktyg->addStretch();

    const QFont fast = Fastbreddsfont();

    auto *val = new QHBoxLayout;
    lbMall = SkapaEtikett(this, "lbMall", txMall);
    val->addWidget(lbMall);
    // One radio button per template, numbered from 1. SattLage stores the number on the button,
    // and the click handler reads it back with HamtaLage. Template nr therefore sits at index nr -
    // 1 of rbMall, which VisaVal relies on.
    for (int nr = 1; nr <= AntalInetMallar; ++nr) {
        // A template button is captioned by its number; it has no text number.
        auto *rb = new QRadioButton(QString::number(nr), this);
        rb->setObjectName("rbMall" + QString::number(nr));
        SattLage(rb, nr);
        rbMall << rb;
        val->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, [this, rb] { rbMall1Click(HamtaLage(rb)); });
    }
    rgVersion = new QGroupBox(this);
    rgVersion->setObjectName("rgVersion");
    SattTag(rgVersion, 161);
    rbProd = new QRadioButton(rgVersion);
    rbProd->setObjectName("rbProd");
    SattTag(rbProd, 464);
    rbTest = new QRadioButton(rgVersion);
    rbTest->setObjectName("rbTest");
    SattTag(rbTest, 409);
    auto *vl = new QHBoxLayout(rgVersion);
    vl->addWidget(rbProd);
    vl->addWidget(rbTest);
    lbSprak = SkapaEtikett(this, "lbSprak", 389);
    cbSprak = new QComboBox(this);
    cbSprak->setObjectName("cbSprak");
    cbSprak->addItems(HtmlSprak());
    gbFlytta = new QGroupBox(this);
    gbFlytta->setObjectName("gbFlytta");
    SattTag(gbFlytta, 606);
    bnUpp = SkapaKnapp(gbFlytta, "bnUpp", 464);
    bnNed = SkapaKnapp(gbFlytta, "bnNed", 409);
    auto *fl = new QHBoxLayout(gbFlytta);
    fl->addWidget(bnUpp);
    fl->addWidget(bnNed);
    val->addStretch();
    val->addWidget(rgVersion);
    val->addWidget(lbSprak);
    val->addWidget(cbSprak);
    val->addWidget(gbFlytta);

    lbBeskrivning = SkapaEtikett(this, "lbBeskrivning", 245);
    edBeskrivning = new QLineEdit(this);
    edBeskrivning->setObjectName("edBeskrivning");
    edBeskrivning->setMaxLength(FaltStorlek(tbHTML, fHTML::Beskrivning - 1));
    auto *beskr = new QHBoxLayout;
    beskr->addWidget(lbBeskrivning);
    beskr->addWidget(edBeskrivning, 1);

    meMall = new QPlainTextEdit(this);
    meMall->setObjectName("meMall");
    meMall->setLineWrapMode(QPlainTextEdit::NoWrap);
    meMall->setFont(fast);
    // A whole line where the screen has room for it; on a small one the memo scrolls.
    const int helRad = QFontMetrics(fast).horizontalAdvance(QString(InetMallBredd + 4, u'M'));
    // The memo may shrink to half a line's width; with helRad = 800 pixels it keeps at least 400,
    // and a longer line scrolls sideways since wrapping is off.
    meMall->setMinimumWidth(helRad / 2);
    liFalt = new QListWidget(this);
    liFalt->setObjectName("liFalt");
    liFalt->setFont(fast);
    edFalt = new QLineEdit(this);
    edFalt->setObjectName("edFalt");
    auto *sida = new QVBoxLayout;
    sida->addWidget(liFalt, 1);
    sida->addWidget(edFalt);
    auto *mitt = new QHBoxLayout;
    mitt->addWidget(meMall, 3);
    mitt->addLayout(sida, 1);

    auto *v = new QVBoxLayout(this);
    v->addLayout(verktyg);
    v->addLayout(val);
    v->addLayout(beskr);
    v->addLayout(mitt, 1);

    connect(bnSpara, &QToolButton::clicked, this, &TfmInetMall::bnSparaClick);
    connect(bnAvbryt, &QToolButton::clicked, this, &TfmInetMall::bnAvbrytClick);
    connect(bnTesta, &QToolButton::clicked, this, &TfmInetMall::bnTestaClick);
    connect(bnKopiera, &QToolButton::clicked, this, &TfmInetMall::bnKopieraClick);
    connect(bnPast, &QToolButton::clicked, this, &TfmInetMall::bnPastClick);
    connect(bnStang, &QToolButton::clicked, this, &QDialog::accept);
    // Both version buttons and the language box lead to rbProdClick, which reads all three
    // controls together and does nothing when they still name the loaded version and language.
    connect(rbProd, &QRadioButton::clicked, this, &TfmInetMall::rbProdClick);
    connect(rbTest, &QRadioButton::clicked, this, &TfmInetMall::rbProdClick);
    connect(cbSprak, &QComboBox::activated, this, &TfmInetMall::rbProdClick);
    connect(bnUpp, &QPushButton::clicked, this, &TfmInetMall::bnUppClick);
    connect(bnNed, &QPushButton::clicked, this, &TfmInetMall::bnNedClick);
    connect(meMall, &QPlainTextEdit::textChanged, this, &TfmInetMall::meMallChange);
    // Only a user's edit marks the description changed; PLLasHTML and the other writes by code set
    // m_laser first.
    connect(edBeskrivning, &QLineEdit::textChanged, this, [this] {
        if (!m_laser) Andrad = true;
    });
    connect(liFalt, &QListWidget::itemDoubleClicked, this, &TfmInetMall::liFaltDblClick);
    // Double-clicking the code field or the memo pastes the clipboard into the memo (see
    // eventFilter); the memo's mouse events arrive at its viewport, so the filter is installed
    // there.
    edFalt->installEventFilter(this);
    meMall->viewport()->installEventFilter(this);

    SattFormtexter(this);
    // One anvanda string goes through all six calls in this button order, so each call gets what
    // the calls before it left there.
    QString anvanda;
    for (QToolButton *b : {bnSpara, bnAvbryt, bnTesta, bnKopiera, bnPast, bnStang})
        b->setText(SattSnabbtangent(HamtaText(HamtaTag(b)), anvanda, 20));
    setWindowTitle(HamtaText(txRedigeraMall) + u' ' + HamtaText(1));
    // At least 800 pixels wide, else a whole memo line plus 320 for the field list: helRad = 600
    // gives 920.
    resize(std::max(800, helRad + 320), 560);
    AnpassaForm(this);

    // Start on test in the default language; m_nr and m_mall must be set before VisaVal shows them
    // and PLLasHTML reads by them.
    m_mall.Version = HtmlTest;
    m_mall.Sprak = StandardSprak();
    // std::max turns a negative position into 0, the first entry.
    cbSprak->setCurrentIndex(std::max(0, SprakPlats(HtmlSprak(), m_mall.Sprak)));
    VisaVal();
    PLLasHTML();
}

bool TfmInetMall::eventFilter(QObject *objekt, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick && (objekt == edFalt || objekt == meMall->viewport())) {
        edFaltDblClick();
        // Returning true consumes the double-click, so the widget's own double-click handling does
        // not run after the paste.
        return true;
    }
    return QDialog::eventFilter(objekt, e);
}

void TfmInetMall::VisaVal()
{
    // Puts the controls back to m_nr and m_mall, as after a refused switch; setChecked does not
    // emit clicked, so no handler reruns.
    rbMall.at(m_nr - 1)->setChecked(true);
    const bool test = m_mall.Version == HtmlTest;
    rbTest->setChecked(test);
    rbProd->setChecked(!test);
    // Up (to production) shows only on test and down only on production, so each moves the loaded
    // text to the other version.
    bnUpp->setVisible(test);
    bnNed->setVisible(!test);
    // The blocker keeps the index change from emitting the box's signals while it is synced.
    const QSignalBlocker blocker(cbSprak);
    cbSprak->setCurrentIndex(std::max(0, SprakPlats(HtmlSprak(), m_mall.Sprak)));
}

THtmlText TfmInetMall::Skarm() const
{
    // Name, version and language come from the loaded record; only description and text come from
    // the screen.
    THtmlText t = m_mall;
    t.Beskrivning = edBeskrivning->text();
    t.Text = meMall->toPlainText();
    return t;
}

void TfmInetMall::PLLasHTML()
{
    QStringList katalog;
    ListaMallfalt(InetMallSektioner(m_nr), katalog);
    liFalt->clear();
    liFalt->addItems(katalog);
    PassaListbredd(liFalt);
    m_mall.Namn = InetMallNamn(m_nr);
    try {
        LasHtmlText(m_mall);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
    }
    // m_laser keeps these writes from marking the template changed; Andrad is cleared after them,
    // since the screen now matches what was read.
    m_laser = true;
    edBeskrivning->setText(m_mall.Beskrivning);
    meMall->setPlainText(m_mall.Text);
    meMall->verticalScrollBar()->setValue(0);
    m_laser = false;
    Andrad = false;
}

void TfmInetMall::meMallChange()
{
    // KortaMemorader edits the memo and so fires textChanged again; m_laser makes that nested call
    // return at once.
    if (m_laser) return;
    m_laser = true;
    KortaMemorader(meMall, InetMallRader, KortaInetMallrad);
    m_laser = false;
    Andrad = true;
}

void TfmInetMall::liFaltDblClick(QListWidgetItem *item)
{
    // The first KodBredd characters of the line, trimmed, go into edFalt and onto the clipboard,
    // ready for a double-click to insert them into the memo.
    if (!item) return;
    edFalt->setText(item->text().left(KodBredd).trimmed());
    edFalt->selectAll();
    QApplication::clipboard()->setText(edFalt->text());
}

void TfmInetMall::edFaltDblClick()
{
    // Inserts the clipboard text at the memo's cursor, replacing any selection, and gives the memo
    // focus for further typing.
    meMall->insertPlainText(QApplication::clipboard()->text());
    meMall->setFocus();
}

bool TfmInetMall::SkrivDb()
{
    // SkrivDb can fail three ways. A table error is shown. An empty description is reported and
    // focused. Any other result is shown as HtmlRadAndrad and the template is read again, which
    // drops the edits. Only a clean save copies t into m_mall.
    THtmlText t = Skarm();
    HtmlResultat resultat = hrKlart;
    try {
        resultat = SparaInetMall(t);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return false;
    }
    if (resultat == hrTomBeskrivning) {
        Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
        edBeskrivning->setFocus();
        return false;
    }
    if (resultat != hrKlart) {
        VisaFelruta(HtmlRadAndrad);
        PLLasHTML();
        return false;
    }
    m_mall = t;
    // The stored text lost its trailing blanks; the screen shows what is stored.
    if (meMall->toPlainText() != t.Text) {
        m_laser = true;
        meMall->setPlainText(t.Text);
        m_laser = false;
    }
    Andrad = false;
    return true;
}

bool TfmInetMall::TestOmAndrad()
{
    // True when nothing is unsaved or the user declines saving, and the caller goes on; otherwise
    // the save's own result.
    if (!Andrad) return true;
    if (Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNO) != ID_YES) return true;
    return SkrivDb();
}

void TfmInetMall::rbMall1Click(int nr)
{
    // Clicking the template already shown does nothing. When the offered save fails, VisaVal
    // checks the shown template's button again.
    if (nr == m_nr) return;
    if (!TestOmAndrad()) {
        VisaVal();
        return;
    }
    m_nr = nr;
    PLLasHTML();
}

void TfmInetMall::rbProdClick()
{
    const QString version = rbTest->isChecked() ? HtmlTest : HtmlProduktion;
    const QString sprak = SprakKod(cbSprak->currentText());
    if (version == m_mall.Version && sprak == m_mall.Sprak) return;
    if (!TestOmAndrad()) {
        VisaVal();
        return;
    }
    // m_mall takes the new version and language before PLLasHTML, which reads by them; Namn is set
    // there from m_nr.
    m_mall.Version = version;
    m_mall.Sprak = sprak;
    VisaVal();
    PLLasHTML();
}

void TfmInetMall::Flytta(QRadioButton *till)
{
    // Keeps what is on screen, then switches version through rbProdClick, which may offer to save
    // and then reads the other version. The kept text is then laid over what was read. Example:
    // editing test and pressing up checks production, reads it, and shows the test text there as
    // an unsaved change. When the version did not change, as after a failed save, the screen stays
    // as it was.
    const QString beskrivning = edBeskrivning->text();
    const QString text = meMall->toPlainText();
    const QString fran = m_mall.Version;
    till->setChecked(true);
    rbProdClick();
    if (m_mall.Version == fran) return;
    m_laser = true;
    edBeskrivning->setText(beskrivning);
    meMall->setPlainText(text);
    m_laser = false;
    // The copy is this version's change until it is saved.
    Andrad = true;
}

void TfmInetMall::bnUppClick()
{
    Flytta(rbProd);
}

void TfmInetMall::bnNedClick()
{
    Flytta(rbTest);
}

void TfmInetMall::bnSparaClick()
{
    SkrivDb();
}

void TfmInetMall::bnAvbrytClick()
{
    // Drops the edits without asking by reading the template again.
    PLLasHTML();
}

void TfmInetMall::bnTestaClick()
{
    // SparaTestmall fills uppdrag from the screen's record for template m_nr; any result but
    // hrKlart is reported as missing data. m_mall and Andrad stay as they are.
    TWebbsidaUppdrag uppdrag;
    HtmlResultat resultat = hrKlart;
    try {
        resultat = SparaTestmall(m_nr, Skarm(), uppdrag);
    } catch (const TabellFel &fel) {
        VisaTabellFel(fel);
        return;
    }
    if (resultat != hrKlart) {
        Meddelande(HamtaText(txUppgiftSaknas), mtFel, MB_OK);
        edBeskrivning->setFocus();
        return;
    }
    VisaWebbsida(this, uppdrag);
}

void TfmInetMall::bnKopieraClick()
{
    meMall->copy();
}

void TfmInetMall::bnPastClick()
{
    meMall->paste();
}

void TfmInetMall::done(int resultat)
{
    // Yes with a failed save keeps the dialog open; No, or a good save, clears Andrad and closes.
    // bnStang's accept also comes here.
    if (Andrad) {
        if (Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNO) == ID_YES && !SkrivDb()) return;
        Andrad = false;
    }
    QDialog::done(resultat);
}
