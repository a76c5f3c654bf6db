/*
 * Report template editor: register, description, sort and group conditions, calculation lines,
 * four heading sections and the detail sections. A field list feeds codes into the selected
 * visible memo. meRubrik shows the heading section picked in cbRubriker and meDetalj the detail
 * picked in cbDetaljer, while hidden memos hold every section. LagraMemo copies the visible text
 * into its hidden holder before any switch. Rapportmall takes the current sections from the
 * visible memos and the rest from the holders. A new report starts from the model template and is
 * saved under a new name. An existing one is written back only if unchanged since it was read.
 */
#include "reports/tfmrappmall.h"

#include "core/formkit/formstil.h"
#include "core/formkit/listbredd.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/overforpost.h"
#include "core/toolbox/strangrutiner.h"
#include "reports/rapportdesign.h"
#include "reports/tfmutrapport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QButtonGroup>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPlainTextEdit *Memo(QWidget *agare, const QString &namn, bool synlig)
{
    auto *me = new QPlainTextEdit(agare);
    me->setObjectName(namn);
    me->setLineWrapMode(QPlainTextEdit::NoWrap);
    if (!synlig) me->hide();
    return me;
}

void SattRader(QPlainTextEdit *me, const QStringList &rader)
{
    me->setPlainText(rader.join(u'\n'));
}

QStringList Rader(const QPlainTextEdit *me)
{
    const QString text = me->toPlainText();
    // An empty memo gives no lines rather than one empty line, so an empty section stays empty
    // when saved.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

}  // namespace

TfmRappMall::TfmRappMall(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmRappMall");
    setModal(true);
    resize(900, 640);
    const QFont fast = Fastbreddsfont();

    auto *verktyg = new QHBoxLayout;
    bnSpara = LaggTillVerktygsknapp(this, verktyg, "bnSpara", 591);
    bnAvbryt = LaggTillVerktygsknapp(this, verktyg, "bnAvbryt", 52);
    bnTest = LaggTillVerktygsknapp(this, verktyg, "bnTest", 409);
    bnKopiera = LaggTillVerktygsknapp(this, verktyg, "bnKopiera", 21);
    bnPast = LaggTillVerktygsknapp(this, verktyg, "bnPast", 751);
    bnStang = LaggTillVerktygsknapp(this, verktyg, "bnStang", 131);
    verktyg->addStretch();

    auto *registerRad = new QHBoxLayout;
    // The register and the memo the field list serves are two separate choices.
    auto *registerval = new QButtonGroup(this);
    QList<QRadioButton *> knappar;
    const char *namn[] = {"rbTs", "rbPs", "rbLv", "rbGa", "rbAm"};
    // One button per register from tbTsReg to tbAmReg, each carrying its register number as its
    // Lage. VisaMall compares that number with the template's register to check the right button.
    for (int reg = tbTsReg; reg <= tbAmReg; ++reg) {
        auto *rb = new QRadioButton(Registernamn(reg), this);
        rb->setObjectName(namn[reg - 1]);
        SattLage(rb, reg);
        registerRad->addWidget(rb);
        registerval->addButton(rb);
        knappar << rb;
        connect(rb, &QRadioButton::clicked, this, [this, reg] { rbTsClick(reg); });
    }
    rbTs = knappar[0];
    rbPs = knappar[1];
    rbLv = knappar[2];
    rbGa = knappar[3];
    rbAm = knappar[4];
    edBeskrivning = new QLineEdit(this);
    edBeskrivning->setObjectName("edBeskrivning");
    edBeskrivning->setMaxLength(RapportBeskrivning);
    registerRad->addWidget(edBeskrivning, 1);

    meSortering = Memo(this, "meSortering", true);
    meGruppVillkor = Memo(this, "meGruppVillkor", true);
    liBerakning = new QListWidget(this);
    liBerakning->setObjectName("liBerakning");
    liBerakning->setFont(fast);
    bnAndra = new QToolButton(this);
    bnAndra->setObjectName("bnAndra");
    SattTag(bnAndra, 566);
    bnAndra->setText(HamtaText(566));

    cbRubriker = new QComboBox(this);
    cbRubriker->setObjectName("cbRubriker");
    for (int t : {394, 398, 399, 396}) cbRubriker->addItem(HamtaText(t));
    meRubrik = Memo(this, "meRubrik", true);
    cbDetaljer = new QComboBox(this);
    cbDetaljer->setObjectName("cbDetaljer");
    meDetalj = Memo(this, "meDetalj", true);
    for (QPlainTextEdit *me : {meRubrik, meDetalj}) me->setFont(fast);
    meSidRubrik = Memo(this, "meSidRubrik", false);
    meGruppRubrik = Memo(this, "meGruppRubrik", false);
    meGruppSlut = Memo(this, "meGruppSlut", false);
    meRapportSlut = Memo(this, "meRapportSlut", false);
    for (int k = 1; k <= DetaljAntal; ++k) meD << Memo(this, "meD" + QString::number(k), false);

    // Which of the two memos the field list serves.
    rbRubriker = new QRadioButton(QStringLiteral("Rubriker"), this);
    rbRubriker->setObjectName("rbRubriker");
    SattLage(rbRubriker, 1);
    rbDetaljer = new QRadioButton(QStringLiteral("Detaljer"), this);
    rbDetaljer->setObjectName("rbDetaljer");
    SattLage(rbDetaljer, 2);
    auto *memoval = new QButtonGroup(this);
    memoval->addButton(rbRubriker);
    memoval->addButton(rbDetaljer);
    rbRubriker->setChecked(true);
    liFalt = new QListWidget(this);
    liFalt->setObjectName("liFalt");
    liFalt->setFont(fast);
    edFalt = new QLineEdit(this);
    edFalt->setObjectName("edFalt");
    // The code box only shows the chosen code. A double click on it, caught by eventFilter,
    // inserts the clipboard into the selected memo.
    edFalt->setReadOnly(true);

    auto *rutnat = new QGridLayout;
    rutnat->addWidget(meSortering, 0, 0);
    rutnat->addWidget(meGruppVillkor, 0, 1);
    auto *berakning = new QVBoxLayout;
    berakning->addWidget(liBerakning, 1);
    berakning->addWidget(bnAndra);
    rutnat->addLayout(berakning, 0, 2);
    auto *rubrikval = new QHBoxLayout;
    rubrikval->addWidget(rbRubriker);
    rubrikval->addWidget(cbRubriker, 1);
    rutnat->addLayout(rubrikval, 1, 0, 1, 3);
    rutnat->addWidget(meRubrik, 2, 0, 1, 3);
    auto *detaljval = new QHBoxLayout;
    detaljval->addWidget(rbDetaljer);
    detaljval->addWidget(cbDetaljer, 1);
    rutnat->addLayout(detaljval, 3, 0, 1, 3);
    rutnat->addWidget(meDetalj, 4, 0, 1, 3);
    rutnat->addWidget(liFalt, 0, 3, 4, 1);
    rutnat->addWidget(edFalt, 4, 3, Qt::AlignTop);
    rutnat->setRowStretch(4, 2);
    rutnat->setColumnStretch(0, 1);
    rutnat->setColumnStretch(1, 1);
    rutnat->setColumnStretch(2, 1);

    auto *v = new QVBoxLayout(this);
    v->addLayout(verktyg);
    v->addLayout(registerRad);
    v->addLayout(rutnat, 1);

    connect(edBeskrivning, &QLineEdit::textEdited, this, [this] { m_andrad = true; });
    for (QPlainTextEdit *me : {meSortering, meGruppVillkor, meRubrik, meDetalj})
        connect(me, &QPlainTextEdit::textChanged, this, [this, me] { MemoAndrad(me); });
    connect(cbRubriker, &QComboBox::activated, this, &TfmRappMall::cbRubrikerClick);
    connect(cbDetaljer, &QComboBox::activated, this, &TfmRappMall::cbDetaljerClick);
    connect(rbRubriker, &QRadioButton::clicked, this, &TfmRappMall::FyllFaltlista);
    connect(rbDetaljer, &QRadioButton::clicked, this, &TfmRappMall::FyllFaltlista);
    connect(liFalt, &QListWidget::itemDoubleClicked, this, &TfmRappMall::liFaltDblClick);
    connect(bnAndra, &QToolButton::clicked, this, &TfmRappMall::bnAndraClick);
    connect(bnSpara, &QToolButton::clicked, this, &TfmRappMall::bnSparaClick);
    connect(bnAvbryt, &QToolButton::clicked, this, &TfmRappMall::bnAvbrytClick);
    connect(bnTest, &QToolButton::clicked, this, &TfmRappMall::bnTestClick);
    connect(bnKopiera, &QToolButton::clicked, this, &TfmRappMall::bnKopieraClick);
    connect(bnPast, &QToolButton::clicked, this, &TfmRappMall::bnPastClick);
    connect(bnStang, &QToolButton::clicked, this, &TfmRappMall::bnStangClick);
    edFalt->installEventFilter(this);

    AnpassaForm(this);
    SattFormtexter(this);
}

void TfmRappMall::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TfmRappMall::FormActivate()
{
    // Read once per opening: coming back from the calculation dialog or a
    // test run keeps the edits.
    if (m_last) return;
    m_last = true;
    // Tag 0 on the form means a new report: it is read from the model template and later saved
    // under a new name. Any other tag edits the file named by OverforPost.Id.
    m_ny = HamtaTag(this) == 0;
    m_filnamn = OverforPost.Id;
    LasMall();
}

void TfmRappMall::LasMall()
{
    const QString namn = m_ny ? RapportModell : m_filnamn;
    TRapportmall mall;
    LasRapportmall(lsLas, namn, mall, RapportBeskrivning, &m_avtryck);
    setWindowTitle(HamtaText(401) + " - " + namn);
    VisaMall(mall);
}

void TfmRappMall::VisaMall(const TRapportmall &mall)
{
    // m_laser keeps MemoAndrad quiet while the memos are filled, so reading does not count as an
    // edit. m_andrad is cleared at the end.
    m_laser = true;
    m_register = mall.Register;
    for (QRadioButton *rb : {rbTs, rbPs, rbLv, rbGa, rbAm}) rb->setChecked(HamtaLage(rb) == m_register);
    edBeskrivning->setText(mall.Beskrivning);
    SattRader(meSortering, mall.Sortering);
    SattRader(meGruppVillkor, mall.Grupp);
    liBerakning->clear();
    liBerakning->addItems(NioBerakningar(mall.Berakning));
    SattRader(meSidRubrik, mall.SidRubrik);
    SattRader(meGruppRubrik, mall.GruppRubrik);
    SattRader(meGruppSlut, mall.GruppSlut);
    SattRader(meRapportSlut, mall.RapportSlut);
    for (int k = 0; k < DetaljAntal; ++k) SattRader(meD[k], mall.Detalj[k]);
    cbDetaljer->clear();
    cbDetaljer->addItems(Detaljposter(m_register));
    // Both selectors go back to their first entry, the page heading and the first detail. The
    // visible memos are filled from those two holders to match.
    m_rubrik = 0;
    m_detalj = 0;
    cbRubriker->setCurrentIndex(0);
    cbDetaljer->setCurrentIndex(0);
    meRubrik->setPlainText(meSidRubrik->toPlainText());
    meDetalj->setPlainText(meD[0]->toPlainText());
    FyllFaltlista();
    m_laser = false;
    m_andrad = false;
}

// Maps cbRubriker's index to the hidden memo of that heading section: 0 page heading, 1 group
// heading, 2 group end, 3 report end. Any other index falls back to the page heading.
QPlainTextEdit *TfmRappMall::Rubrikhallare(int index) const
{
    switch (index) {
    case 1: return meGruppRubrik;
    case 2: return meGruppSlut;
    case 3: return meRapportSlut;
    default: return meSidRubrik;
    }
}

void TfmRappMall::LagraMemo()
{
    // Restores the caller's m_laser instead of clearing it, so a call made inside a silenced block
    // leaves it silenced.
    const bool laser = m_laser;
    m_laser = true;
    // Must run before m_rubrik or m_detalj changes. Otherwise the visible text would go into the
    // new section's holder, and the section being left would lose its edits.
    Rubrikhallare(m_rubrik)->setPlainText(meRubrik->toPlainText());
    meD[m_detalj]->setPlainText(meDetalj->toPlainText());
    m_laser = laser;
}

TRapportmall TfmRappMall::Rapportmall() const
{
    TRapportmall mall;
    mall.Register = m_register;
    mall.Beskrivning = edBeskrivning->text().left(RapportBeskrivning);
    mall.Sortering = Rader(meSortering);
    mall.Grupp = Rader(meGruppVillkor);
    for (int i = 0; i < liBerakning->count(); ++i) mall.Berakning << liBerakning->item(i)->text();
    // The current section takes its text from the visible memo, which may be newer than its
    // holder. With m_rubrik 2, for example, the group end comes from meRubrik and the other three
    // from their holders.
    mall.SidRubrik = m_rubrik == 0 ? Rader(meRubrik) : Rader(meSidRubrik);
    mall.GruppRubrik = m_rubrik == 1 ? Rader(meRubrik) : Rader(meGruppRubrik);
    mall.GruppSlut = m_rubrik == 2 ? Rader(meRubrik) : Rader(meGruppSlut);
    mall.RapportSlut = m_rubrik == 3 ? Rader(meRubrik) : Rader(meRapportSlut);
    for (int k = 0; k < DetaljAntal; ++k) mall.Detalj[k] = k == m_detalj ? Rader(meDetalj) : Rader(meD[k]);
    return mall;
}

void TfmRappMall::MemoAndrad(QPlainTextEdit *me)
{
    if (m_laser) return;
    m_andrad = true;
    // Only the two visible section memos have their lines cut; sort and group edits just mark the
    // change.
    if (me != meRubrik && me != meDetalj) return;
    QStringList rader = Rader(me);
    // When KapaRader reports a change, the memo is refilled. Refilling replaces the document, so
    // the cursor is put back at the end of the line it was on.
    if (!KapaRader(rader)) return;
    const int block = me->textCursor().blockNumber();
    m_laser = true;
    SattRader(me, rader);
    QTextCursor c(me->document()->findBlockByNumber(block));
    c.movePosition(QTextCursor::EndOfBlock);
    me->setTextCursor(c);
    m_laser = false;
}

void TfmRappMall::rbTsClick(int reg)
{
    // The visible texts are stored first. The detail list depends on the register, so the detail
    // choice restarts at the first entry and the field list is refilled for the new register.
    LagraMemo();
    m_register = reg;
    m_andrad = true;
    m_laser = true;
    cbDetaljer->clear();
    cbDetaljer->addItems(Detaljposter(reg));
    m_detalj = 0;
    cbDetaljer->setCurrentIndex(0);
    meDetalj->setPlainText(meD[0]->toPlainText());
    m_laser = false;
    FyllFaltlista();
}

void TfmRappMall::cbRubrikerClick(int index)
{
    // activated can pass -1, and then nothing is switched.
    if (index < 0) return;
    LagraMemo();
    m_laser = true;
    m_rubrik = index;
    meRubrik->setPlainText(Rubrikhallare(index)->toPlainText());
    m_laser = false;
    auto *memoval = new QButtonGroup(this);
    memoval->addButton(rbRubriker);
    memoval->addButton(rbDetaljer);
    rbRubriker->setChecked(true);
    FyllFaltlista();
}

void TfmRappMall::cbDetaljerClick(int index)
{
    // An entry at or past DetaljAntal has no holder in meD and is ignored.
    if (index < 0 || index >= DetaljAntal) return;
    LagraMemo();
    m_laser = true;
    m_detalj = index;
    meDetalj->setPlainText(meD[index]->toPlainText());
    m_laser = false;
    // Picking a detail also points the field list and the code insert at the detail memo.
    rbDetaljer->setChecked(true);
    FyllFaltlista();
}

void TfmRappMall::FyllFaltlista()
{
    liFalt->clear();
    // Offers the fields of the current register for whichever memo is selected, the current
    // heading section or the current detail.
    liFalt->addItems(rbRubriker->isChecked() ? RubrikFalt(m_register, m_rubrik) : DetaljFalt(m_register, m_detalj));
    PassaListbredd(liFalt);
}

void TfmRappMall::liFaltDblClick(QListWidgetItem *item)
{
    if (!item) return;
    // The first 23 characters of a field line are its code column. They are trimmed on the right
    // before going to the box and the clipboard.
    edFalt->setText(TrimHoger(item->text().left(23)));
    QApplication::clipboard()->setText(edFalt->text());
}

void TfmRappMall::edFaltDblClick()
{
    QPlainTextEdit *me = rbRubriker->isChecked() ? meRubrik : meDetalj;
    me->insertPlainText(QApplication::clipboard()->text());
    me->setFocus();
}

void TfmRappMall::bnAndraClick()
{
    const int rad = liBerakning->currentRow();
    if (rad < 0) return;
    // The calculation dialog edits liBerakning's selected line in place and gets the row index as
    // its Tag. Only an accepted dialog marks the template changed, and the selection is restored
    // afterwards.
    TfmBerakning fm(m_register, liBerakning, this);
    SattTag(&fm, rad);
    if (KorDialog(fm) == QDialog::Accepted) m_andrad = true;
    liBerakning->setCurrentRow(rad);
}

bool TfmRappMall::bnSparaClick()
{
    LagraMemo();
    const TRapportmall mall = Rapportmall();
    if (m_ny) {
        // A new report is stored under the name SparaNyRapport returns, and an empty name means
        // nothing was saved, so the dialog stays open. The new name becomes the file name and goes
        // back through OverforPost.Id.
        const QString namn = SparaNyRapport(mall, Rapportnummer(m_filnamn));
        if (namn.isEmpty()) return false;
        m_filnamn = namn;
        OverforPost.Id = namn;
        m_ny = false;
    } else {
        // LasRapportmall takes the record by reference, so it gets a copy and `mall` is left as
        // built.
        TRapportmall kopia = mall;
        if (!LasRapportmall(lsSkriv, m_filnamn, kopia, RapportBeskrivning, &m_avtryck)) {
            // As in the letter editor, a template changed elsewhere is reloaded and the edits are
            // dropped. Other failures keep the edits.
            if (m_avtryck.Andrad) LasMall();
            return false;
        }
    }
    m_andrad = false;
    // Tag 1 tells the caller a template was saved.
    SattTag(this, 1);
    done(QDialog::Accepted);
    return true;
}

void TfmRappMall::bnStangClick()
{
    if (m_andrad) {
        const int svar = Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNOCANCEL);
        if (svar == ID_CANCEL) return;
        if (svar == ID_YES) {
            // Yes saves. On success the save itself closes the dialog; on failure the dialog stays
            // open.
            bnSparaClick();
            return;
        }
    }
    done(QDialog::Rejected);
}

void TfmRappMall::reject()
{
    bnStangClick();
}

void TfmRappMall::bnAvbrytClick()
{
    LasMall();
}

void TfmRappMall::bnTestClick()
{
    LagraMemo();
    TRapportmall mall = Rapportmall();
    // The unsaved edits are written as the test template, and the report dialog runs on it through
    // OverforPost.Id. The real file name is put back afterwards, and m_andrad is left as it was.
    // Nothing runs if the write fails.
    if (!LasRapportmall(lsSkriv, RapportTest, mall, RapportBeskrivning)) return;
    OverforPost.Id = RapportTest;
    TfmUtRapport fm(this);
    KorDialog(fm);
    OverforPost.Id = m_filnamn;
}

void TfmRappMall::bnKopieraClick()
{
    // Copy and paste act on whichever memo or line edit has the focus; any other focused widget is
    // ignored.
    if (auto *me = qobject_cast<QPlainTextEdit *>(focusWidget())) me->copy();
    else if (auto *ed = qobject_cast<QLineEdit *>(focusWidget())) ed->copy();
}

void TfmRappMall::bnPastClick()
{
    if (auto *me = qobject_cast<QPlainTextEdit *>(focusWidget())) me->paste();
    else if (auto *ed = qobject_cast<QLineEdit *>(focusWidget())) ed->paste();
}

bool TfmRappMall::eventFilter(QObject *objekt, QEvent *e)
{
    if (objekt == edFalt && e->type() == QEvent::MouseButtonDblClick) {
        edFaltDblClick();
        return true;
    }
    return QDialog::eventFilter(objekt, e);
}

// Edits one line of a report's calculation list. The caller sets the row index as the form's Tag,
// the dialog fills itself from that line, and Spara writes the rebuilt line back into the list it
// was given.
TfmBerakning::TfmBerakning(int reg, QListWidget *lista, QWidget *parent)
    : QDialog(parent), m_register(reg), m_lista(lista)
{
    setObjectName("fmBerakning");
    setModal(true);
    resize(560, 420);
    auto *verktyg = new QHBoxLayout;
    bnSpara = LaggTillVerktygsknapp(this, verktyg, "bnSpara", 591);
    bnStang = LaggTillVerktygsknapp(this, verktyg, "bnStang", 131);
    verktyg->addStretch();
    lbRegister = SkapaEtikett(this, "lbRegister", 474);
    cbRegister = new QComboBox(this);
    cbRegister->setObjectName("cbRegister");
    lbBerakning = SkapaEtikett(this, "lbBerakning", 497);
    edBerakning = new QLineEdit(this);
    edBerakning->setObjectName("edBerakning");
    edBerakning->setMaxLength(UttryckBredd);
    liFalt = new QListWidget(this);
    liFalt->setObjectName("liFalt");
    liFalt->setFont(Fastbreddsfont());

    auto *v = new QVBoxLayout(this);
    v->addLayout(verktyg);
    auto *rad = new QHBoxLayout;
    rad->addWidget(lbRegister);
    rad->addWidget(cbRegister, 1);
    v->addLayout(rad);
    v->addWidget(liFalt, 1);
    v->addWidget(lbBerakning);
    v->addWidget(edBerakning);

    connect(cbRegister, &QComboBox::activated, this, &TfmBerakning::cbRegisterClick);
    connect(liFalt, &QListWidget::itemDoubleClicked, this, &TfmBerakning::liFaltDblClick);
    connect(bnSpara, &QToolButton::clicked, this, &TfmBerakning::bnSparaClick);
    connect(bnStang, &QToolButton::clicked, this, &QDialog::reject);
    AnpassaForm(this);
    SattFormtexter(this);
}

void TfmBerakning::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

void TfmBerakning::FormActivate()
{
    const int index = HamtaTag(this);
    // An out-of-range Tag gives an empty line, so the expression is empty and the register part
    // falls back to the report's register code.
    const QString rad = index >= 0 && index < m_lista->count() ? m_lista->item(index)->text() : QString();
    setWindowTitle(HamtaText(480) + ' ' + rad.left(4));
    edBerakning->setText(Uttryck(rad));
    cbRegister->clear();
    cbRegister->addItems(Detaljposter(m_register));
    QString del = Registerdel(rad).trimmed();
    if (del.isEmpty()) del = RegisterKod(m_register);
    int val = 0;
    // The last entry whose first five characters, trimmed, match the line's register part is
    // chosen. Without a match the first entry is kept.
    for (int i = 0; i < cbRegister->count(); ++i)
        if (cbRegister->itemText(i).left(5).trimmed() == del) val = i;
    cbRegister->setCurrentIndex(val);
    // setCurrentIndex does not emit activated, so the field list is filled by a direct call.
    cbRegisterClick(val);
}

void TfmBerakning::cbRegisterClick(int index)
{
    liFalt->clear();
    if (index >= 0) liFalt->addItems(BerakningsFalt(cbRegister->itemText(index)));
}

void TfmBerakning::liFaltDblClick(QListWidgetItem *item)
{
    // Lines starting with "--" insert nothing.
    if (!item || item->text().startsWith(QStringLiteral("--"))) return;
    edBerakning->insert(TrimHoger(item->text().left(23)));
    edBerakning->setFocus();
}

void TfmBerakning::bnSparaClick()
{
    const int index = HamtaTag(this);
    // Without a chosen register or a valid row the dialog rejects, so the caller does not mark the
    // template changed.
    if (cbRegister->currentIndex() < 0 || index < 0 || index >= m_lista->count()) {
        reject();
        return;
    }
    QListWidgetItem *item = m_lista->item(index);
    // The row is rebuilt from its old text, the chosen register entry and the typed expression.
    item->setText(Berakningsrad(item->text(), cbRegister->currentText(), edBerakning->text()));
    accept();
}
