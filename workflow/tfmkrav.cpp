/*
 * Lists the loans due for a demand letter and prints the letters. The two radio groups choose
 * which loans are listed and whether all of them or only the selected one is printed. The borrower
 * combo narrows the list. FormActivate opens the tables, fills the list and prepares the
 * TKravUtskrift run. bnUtskriftClick gathers the loan keys from the list rows and hands them to
 * Utskrift.Kor, which reports its progress through callbacks set in the constructor.
 */
#include "workflow/tfmkrav.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "workflow/lan.h"
#include "workflow/tfmvisalan.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// No numbered text says that no loan is selected.
const QString IngaLanAttSkrivaUt = QStringLiteral("Det finns inga lån att skriva ut.");

QListWidget *DoldLista(QWidget *agare, const char *namn)
{
    auto *l = new QListWidget(agare);
    l->setObjectName(namn);
    l->hide();
    return l;
}

QRadioButton *Radio(QWidget *agare, const char *namn, int lage, int text)
{
    auto *r = SkapaRadioknapp(agare, namn, text);
    SattLage(r, lage);
    return r;
}

}  // namespace

TfmKrav::TfmKrav(QWidget *parent) : TUtskriftsram(TypArbetslista, parent)
{
    setObjectName("fmKrav");
    resize(640, 460);
    // The cancel and show buttons go into the shared toolbar, at positions 3 and 4.
    acAvbrytUtskrift = NyAction("acAvbrytUtskrift", {QKeySequence("Ctrl+X")});
    bnAvbrytUtskrift = NyKnapp("bnAvbrytUtskrift", 758, acAvbrytUtskrift);
    Verktygsrad()->insertWidget(3, bnAvbrytUtskrift);
    acMer = NyAction("acMer", {QKeySequence("Ctrl+M")});
    bnMer = NyKnapp("bnMer", 20, acMer);
    Verktygsrad()->insertWidget(4, bnMer);

    auto *lage = new QGroupBox(HamtaText(518), this);
    lage->setObjectName("gbUrval");
    rbForFallna = Radio(lage, "rbForFallna", klForfallna, 662);
    rbUppRepatKrav = Radio(lage, "rbUppRepatKrav", klUpprepade, 663);
    rbForFallna->setChecked(true);
    auto *l1 = new QVBoxLayout(lage);
    l1->addWidget(rbForFallna);
    l1->addWidget(rbUppRepatKrav);
    auto *omfang = new QGroupBox(HamtaText(114), this);
    omfang->setObjectName("gbUtskrift");
    rbSamtliga = Radio(omfang, "rbSamtliga", koSamtliga, 666);
    rbEnstaka = Radio(omfang, "rbEnstaka", koEnstaka, 530);
    rbSamtliga->setChecked(true);
    auto *l2 = new QVBoxLayout(omfang);
    l2->addWidget(rbSamtliga);
    l2->addWidget(rbEnstaka);
    auto *person = new QVBoxLayout;
    person->addWidget(new QLabel(HamtaText(158), this));
    cbPerson = new QComboBox(this);
    cbPerson->setObjectName("cbPerson");
    person->addWidget(cbPerson);
    person->addStretch();
    auto *val = new QHBoxLayout;
    val->addWidget(lage);
    val->addWidget(omfang);
    val->addLayout(person, 1);

    lbRubrik = new QLabel(this);
    lbRubrik->setObjectName("lbRubrik");
    liLan = new QListWidget(this);
    liLan->setObjectName("liLan");
    // The list and its heading share a fixed-pitch font, so the padded heading columns line up
    // with the row text.
    const QFont fast = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    liLan->setFont(fast);
    lbRubrik->setFont(fast);
    meMall = new QPlainTextEdit(this);
    meMall->setObjectName("meMall");
    meMall->hide();
    // These widgets stay hidden. They hold the prepared fields and the template, and liLista holds
    // the lines from the last run.
    liFalt = DoldLista(this, "liFalt");
    liLista = DoldLista(this, "liLista");
    m_sida = liLista;
    gaProgress = new QProgressBar(this);
    gaProgress->setObjectName("gaProgress");
    gaProgress->hide();

    auto *v = new QVBoxLayout(this);
    v->addLayout(Verktygsrad());
    v->addLayout(val);
    v->addWidget(lbRubrik);
    v->addWidget(liLan, 1);
    v->addWidget(gaProgress);

    AnpassaForm(this);
    SattFormtexter(this);
    SattKnapptexter();
    acAvbrytUtskrift->setText(HamtaText(758));
    acAvbrytUtskrift->setEnabled(false);
    acMer->setText(HamtaText(txVisa));
    // The word keeps its own capitals only when the language text is "T"; otherwise it is
    // lowercased to follow the preceding words.
    const QString krav = HamtaText(txSprakkod) == u"T" ? HamtaText(txKrav) : HamtaText(txKrav).toLower();
    setWindowTitle(HamtaText(txUtskriftAv) + ' ' + krav);
    // Each heading is cut and padded to a fixed column width: title 26, number 15, then 24, then
    // the loan date.
    lbRubrik->setText(HamtaText(txTitel).left(25).leftJustified(26, u' ') +
                      HamtaText(txNummer).left(14).leftJustified(15, u' ') +
                      HamtaText(648).left(23).leftJustified(24, u' ') + HamtaText(txLanedatum));

    connect(rbForFallna, &QRadioButton::clicked, this, [this] { rbAllaLanClick(rbForFallna); });
    connect(rbUppRepatKrav, &QRadioButton::clicked, this, [this] { rbAllaLanClick(rbUppRepatKrav); });
    connect(rbSamtliga, &QRadioButton::clicked, this, [this] { rbSamtligaClick(rbSamtliga); });
    connect(rbEnstaka, &QRadioButton::clicked, this, [this] { rbSamtligaClick(rbEnstaka); });
    connect(cbPerson, &QComboBox::currentIndexChanged, this, &TfmKrav::cbPersonChange);
    connect(acMer, &QAction::triggered, this, &TfmKrav::bnMerClick);
    connect(liLan, &QListWidget::itemDoubleClicked, this, &TfmKrav::bnMerClick);
    connect(acAvbrytUtskrift, &QAction::triggered, this, &TfmKrav::bnAvbrytUtskriftClick);
    Utskrift.SattAntalSteg = [this](int antal) {
        gaProgress->setValue(0);
        // The maximum is at least 1, because a range of 0 to 0 would turn the bar into a busy
        // indicator.
        gaProgress->setMaximum(qMax(1, antal));
    };
    Utskrift.Steg = [this](int steg) {
        gaProgress->setValue(steg);
        // Processing events keeps the window painted and lets the cancel action be clicked during
        // the run.
        QCoreApplication::processEvents();
    };
}

TfmKrav::~TfmKrav() = default;

QString TfmKrav::DagensDag() const
{
    // Idag overrides the real date when it is set.
    return Idag.isEmpty() ? DagensDatum() : Idag;
}

void TfmKrav::FormActivate()
{
    for (int t : {tbPsReg, tbTsLan, tbTsReg}) OppnaTabell(t);
    FlyttaTillEdit();
    // The blocker lasts to the end of the function, so refilling the combo and selecting the empty
    // first entry do not rebuild the list again.
    const QSignalBlocker tyst(cbPerson);
    cbPerson->clear();
    cbPerson->addItem(QString());
    cbPerson->addItems(ListaKravLantagare());
    cbPerson->setCurrentIndex(0);
    UtskriftsFont = font();
    SattSkrivarFont(TypArbetslista);
    Utskrift.Forbered();
    liFalt->clear();
    liFalt->addItems(Utskrift.liFalt);
    meMall->setPlainText(Utskrift.meMall.join(u'\n'));
}

void TfmKrav::FlyttaTillEdit()
{
    const int forra = liLan->currentRow();
    liLan->clear();
    liLan->addItems(ListaKrav(m_lage, cbPerson->currentText(), DagensDag()));
    // Keeps the previous row number, clamped to the new length. For example, row 5 in a list that
    // shrinks to 3 rows becomes row 2. An empty list gives -1, which means no current row.
    liLan->setCurrentRow(qMin(forra, liLan->count() - 1));
}

void TfmKrav::rbAllaLanClick(QRadioButton *knapp)
{
    m_lage = HamtaLage(knapp);
    FlyttaTillEdit();
}

void TfmKrav::rbSamtligaClick(QRadioButton *knapp)
{
    // Only stored; the scope matters at print time, so the list is not rebuilt.
    m_omfang = HamtaLage(knapp);
}

void TfmKrav::cbPersonChange()
{
    FlyttaTillEdit();
}

void TfmKrav::bnMerClick()
{
    if (liLan->currentRow() < 0) return;
    // The loan key is read back from the row text. The list is rebuilt afterwards to show the
    // loans as they are after the loan window.
    VisaLan(this, LanNyckelAvRad(liLan->currentItem()->text()));
    FlyttaTillEdit();
}

void TfmKrav::bnUtskriftClick(QAction *sender)
{
    // Since progress processes events, a second print request can arrive while a run is going; it
    // is ignored.
    if (Skriver()) return;
    QStringList nycklar;
    if (m_omfang == koEnstaka) {
        if (liLan->currentRow() >= 0) nycklar << LanNyckelAvRad(liLan->currentItem()->text());
    } else {
        // In the all-loans scope, every listed row is printed, not just the selected one.
        for (int i = 0; i < liLan->count(); ++i) nycklar << LanNyckelAvRad(liLan->item(i)->text());
    }
    if (nycklar.isEmpty()) {
        // Nothing to print: said, rather than nothing at all.
        Meddelande(IngaLanAttSkrivaUt, mtInformation, MB_OK);
        return;
    }
    // The action's Tag is clamped to 1..3 and made zero-based. For example, Tag 5 gives 2 and Tag
    // 0 gives 0.
    const int satt = qBound(1, HamtaTag(sender), 3) - 1;
    UtskriftsNamn = HamtaUtskriftsnamn();
    SattSkriver(true);
    gaProgress->show();
    Utskrift.Kor(satt, nycklar, DagensDag());
    gaProgress->hide();
    SattSkriver(false);
    liLista->clear();
    liLista->addItems(Utskrift.liLista);
    // The list is rebuilt because the run records the letters it printed.
    FlyttaTillEdit();
}

void TfmKrav::bnAvbrytUtskriftClick()
{
    if (!FragaAvbrytUtskrift()) return;
    // Once the user confirms, the action is disabled so the question cannot be asked again during
    // the same run.
    acAvbrytUtskrift->setEnabled(false);
}

// Every letter is a page of its own with no heading.
void TfmKrav::PNORub()
{
}

void TfmKrav::SattSkriver(bool skriver)
{
    TUtskriftsram::SattSkriver(skriver);
    // The cancel action is enabled only while printing.
    acAvbrytUtskrift->setEnabled(skriver);
}
