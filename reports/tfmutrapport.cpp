/*
 * Builds the report runner's window around a selected report template. On activation the template
 * is loaded into hidden holders and the field list is filled from a run built over them. A print
 * click parses the condition rows against that run, and TRapportkorning carries it out while this
 * form moves the gauge and receives pages into the page buffer. The field list depends on the
 * holders, so it is refilled after each load and each run. Double-clicking a field copies its text
 * to the clipboard, and double-clicking the field box pastes the clipboard into the condition row
 * the event filter last saw take focus.
 */
#include "reports/tfmutrapport.h"

#include "core/formkit/formstil.h"
#include "core/formkit/listbredd.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/overforpost.h"
#include "core/toolbox/strangrutiner.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int RapportKapacitet = 80;  // the runner keeps this much of a description

// A hidden holder for one template section, owned by the form through its Qt parent and named
// after that section.
QPlainTextEdit *Hallare(QWidget *agare, const QString &namn)
{
    auto *me = new QPlainTextEdit(agare);
    me->setObjectName(namn);
    me->hide();
    return me;
}

// One list element per line; an empty list leaves the holder empty.
void SattRader(QPlainTextEdit *me, const QStringList &rader)
{
    me->setPlainText(rader.join(u'\n'));
}

// The reverse of SattRader. An empty holder gives an empty list, where QString::split would give a
// list with one empty string.
QStringList Rader(const QPlainTextEdit *me)
{
    const QString text = me->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

}  // namespace

TfmUtRapport::TfmUtRapport(QWidget *parent) : TUtskriftsform(TypCirkLista, 337, "liLista", parent)
{
    setObjectName("fmUtRapport");
    SattTag(this, 337);
    resize(640, 480);

    meSortering = Hallare(this, "meSortering");
    meGruppVillkor = Hallare(this, "meGruppVillkor");
    liBerakning = new QListWidget(this);
    liBerakning->setObjectName("liBerakning");
    liBerakning->hide();
    meSidRubrik = Hallare(this, "meSidRubrik");
    meGruppRubrik = Hallare(this, "meGruppRubrik");
    meGruppSlut = Hallare(this, "meGruppSlut");
    meRapportSlut = Hallare(this, "meRapportSlut");
    meDetalj = Hallare(this, "meDetalj");
    // Section 0 lives in meDetalj, so meD holds sections 1 to DetaljAntal-1 at one index lower,
    // and Rapportmall and FormActivate index it the same way.
    for (int k = 1; k < DetaljAntal; ++k) meD << Hallare(this, "meD" + QString::number(k));

    // The conditions stand together at the top, their or/and pairs under
    // their heading; the field list takes the height beside them.
    auto *sidor = new QHBoxLayout(paUrval);
    auto *rutnat = new QGridLayout;
    liFalt = new QListWidget(paUrval);
    liFalt->setObjectName("liFalt");
    edFalt = new QLineEdit(paUrval);
    edFalt->setObjectName("edFalt");
    edFalt->setReadOnly(true);
    lbEllerOch = new QLabel(paUrval);
    lbEllerOch->setObjectName("lbEllerOch");
    lbEllerOch->setText("eller / och");
    rutnat->addWidget(lbEllerOch, 0, 1, 1, 2, Qt::AlignBottom);
    // Row r holds its condition box at column 0. Rows from 2 on also get an "or" at column 1 and
    // an "and" at column 2, in a group of their own so each row's choice excludes only its
    // partner.
    for (int r = 1; r <= VillkorAntal; ++r) {
        auto *e = new QLineEdit(paUrval);
        e->setObjectName("Edit" + QString::number(r));
        e->setMaxLength(80);
        SattTag(e, r);
        e->installEventFilter(this);
        Edit << e;
        rutnat->addWidget(e, r, 0);
        if (r == 1) continue;
        auto *grupp = new QButtonGroup(this);
        for (int k = 0; k < 2; ++k) {
            auto *rb = new QRadioButton(k == 1 ? QStringLiteral("och") : QStringLiteral("eller"), paUrval);
            // The pair's numbers are 2r-3 and 2r-2: row 2 gets RadioButton1 and 2, row 9 gets 15
            // and 16.
            rb->setObjectName("RadioButton" + QString::number(2 * r - 3 + k));
            // "And" carries its row.
            SattLage(rb, k == 1 ? r : 0);
            grupp->addButton(rb);
            RadioButton << rb;
            rutnat->addWidget(rb, r, 1 + k);
        }
        // The second-to-last button added is this row's "or", so every row starts as "or".
        RadioButton[RadioButton.size() - 2]->setChecked(true);
    }
    rutnat->setRowStretch(VillkorAntal + 1, 1);
    rutnat->setColumnStretch(0, 1);
    auto *falt = new QVBoxLayout;
    falt->addWidget(liFalt, 1);
    falt->addWidget(edFalt);
    sidor->addLayout(rutnat, 2);
    sidor->addLayout(falt, 1);
    edFalt->installEventFilter(this);

    connect(liFalt, &QListWidget::itemDoubleClicked, this, &TfmUtRapport::liFaltDblClick);
    FormCreate();
}

// The register and description come from what FormActivate last read, not from any widget. The
// calculation lines are taken item by item from the list.
TRapportmall TfmUtRapport::Rapportmall() const
{
    TRapportmall mall;
    mall.Register = m_register;
    mall.Beskrivning = m_beskrivning;
    mall.Sortering = Rader(meSortering);
    mall.Grupp = Rader(meGruppVillkor);
    for (int i = 0; i < liBerakning->count(); ++i) mall.Berakning << liBerakning->item(i)->text();
    mall.SidRubrik = Rader(meSidRubrik);
    mall.GruppRubrik = Rader(meGruppRubrik);
    mall.GruppSlut = Rader(meGruppSlut);
    mall.RapportSlut = Rader(meRapportSlut);
    mall.Detalj[0] = Rader(meDetalj);
    for (int k = 1; k < DetaljAntal; ++k) mall.Detalj[k] = Rader(meD[k - 1]);
    return mall;
}

// Index 0 is row 1, which has no choice and stays false. For row r the "and" button is
// RadioButton[2r-3], so row 2 reads index 1 and row 9 reads index 15, giving one entry per row.
QList<bool> TfmUtRapport::OchVal() const
{
    QList<bool> och{false};
    for (int r = 2; r <= VillkorAntal; ++r) och << RadioButton[2 * r - 3]->isChecked();
    return och;
}

// Loads the template named by OverforPost.Id under a wait cursor. The holders are filled before
// FyllFaltlista because the field list is built from them. Focus and the paste target both start
// at the first condition row.
void TfmUtRapport::FormActivate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TRapportmall mall;
    LasRapportmall(lsLas, OverforPost.Id, mall, RapportKapacitet);
    m_register = mall.Register;
    m_beskrivning = mall.Beskrivning;
    SattRader(meSortering, mall.Sortering);
    SattRader(meGruppVillkor, mall.Grupp);
    liBerakning->clear();
    liBerakning->addItems(mall.Berakning);
    SattRader(meSidRubrik, mall.SidRubrik);
    SattRader(meGruppRubrik, mall.GruppRubrik);
    SattRader(meGruppSlut, mall.GruppSlut);
    SattRader(meRapportSlut, mall.RapportSlut);
    SattRader(meDetalj, mall.Detalj[0]);
    for (int k = 1; k < DetaljAntal; ++k) SattRader(meD[k - 1], mall.Detalj[k]);
    FyllFaltlista();
    LasSkrivComGlo(lsLas);
    UtskriftsFont = font();
    SattSkrivarFont(TypCirkLista);
    QApplication::restoreOverrideCursor();
    Edit[0]->setFocus();
    m_senastRad = Edit[0];
}

void TfmUtRapport::FyllFaltlista()
{
    liFalt->clear();
    // A temporary run over the holders' template supplies the field names, and the list is then
    // widened to fit them.
    liFalt->addItems(TRapportkorning(Rapportmall()).Faltlista());
    PassaListbredd(liFalt);
}

void TfmUtRapport::bnUtskriftClick(QAction *sender)
{
    // PNSpeedBar lets window messages run: no second run may start inside this one.
    if (Skriver()) return;
    // The run is built from the holders afresh for each click, and the conditions are parsed
    // against its values.
    TRapportkorning korning(Rapportmall());
    QStringList rader;
    for (QLineEdit *e : Edit) rader << e->text();
    QList<TRapportvillkor> villkor;
    // TolkaVillkor gives the index of the first faulty row, or a negative value when every row
    // parses. A faulty row gets the focus and nothing runs.
    const int fel = TolkaVillkor(rader, OchVal(), korning.liVarde, villkor);
    if (fel >= 0) {
        Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
        Edit[fel]->setFocus();
        return;
    }
    UtskriftsNamn = HamtaUtskriftsnamn();
    korning.Framsteg = [this](int varde, int max) { PNSpeedBar(varde, max); };
    korning.VisaSida = [this](const QStringList &sida) {
        Sidbuffert->clear();
        Sidbuffert->addItems(sida);
    };
    // m_korning points at a local and is set only around Kor. SkrivPoster and PNORub therefore act
    // only while a run is under way.
    m_korning = &korning;
    m_visat = 0;
    gaProgress->setMaximum(qMax(1, ::AntalPoster(korning.Tabell())));
    gaProgress->setValue(0);
    SattSkriver(true);
    // The sender's tag picks the output: it is clamped to 1..3 and lowered by one, so a tag of 0
    // gives 0 and a tag of 7 gives 2.
    const int antal = korning.Kor(qBound(1, HamtaTag(sender), 3) - 1, villkor);
    SattSkriver(false);
    m_korning = nullptr;
    m_senastAntal = antal;
    // A negative count shows no message, but it is still kept as the last count.
    if (antal >= 0) Meddelande(QString::number(antal) + ' ' + HamtaText(482), mtInformation, MB_OK);
    FyllFaltlista();
}

int TfmUtRapport::SkrivPoster()
{
    // Outside a run nothing is written and zero records are reported.
    return m_korning ? m_korning->Skriv() : 0;
}

void TfmUtRapport::PNORub()
{
    if (m_korning) m_korning->PNORub();
}

void TfmUtRapport::PNSpeedBar(int varde, int max)
{
    // Moving the gauge costs a repaint: only a hundredth of its range at a time, and its end.
    if (max <= 0) return;
    if (gaProgress->maximum() != max) gaProgress->setMaximum(max);
    // With max 5000, the gauge moves only once the value has gone 50 past the last shown value
    // (difference × 100 ≥ max) or has reached max. The product is taken in 64 bits so it cannot
    // overflow.
    if (varde < max && qint64(varde - m_visat) * 100 < max) return;
    m_visat = varde;
    gaProgress->setValue(varde);
    // Lets the repaint and other pending events through during the run, which is why
    // bnUtskriftClick refuses a second run.
    QCoreApplication::processEvents();
}

void TfmUtRapport::liFaltDblClick(QListWidgetItem *item)
{
    if (!item) return;
    // Takes the first 23 characters of the entry with trailing spaces trimmed, and puts the same
    // text on the clipboard.
    edFalt->setText(TrimHoger(item->text().left(23)));
    QApplication::clipboard()->setText(edFalt->text());
}

void TfmUtRapport::edFaltDblClick()
{
    // The condition row that last had focus, or the first row before any has.
    QLineEdit *rad = m_senastRad ? m_senastRad : Edit[0];
    rad->insert(QApplication::clipboard()->text());
    rad->setFocus();
}

bool TfmUtRapport::eventFilter(QObject *objekt, QEvent *e)
{
    // A double-click on the read-only field box is consumed here; every other event goes on to the
    // base form.
    if (objekt == edFalt && e->type() == QEvent::MouseButtonDblClick) {
        edFaltDblClick();
        return true;
    }
    // Each time a condition row gains focus it becomes the paste target.
    if (e->type() == QEvent::FocusIn)
        for (QLineEdit *rad : Edit)
            if (objekt == rad) m_senastRad = rad;
    return TUtskriftsform::eventFilter(objekt, e);
}
