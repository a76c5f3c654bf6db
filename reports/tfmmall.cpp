/*
 * Editor dialog for letter and list templates. It has a fixed-width memo under a column ruler, a
 * description line and a catalogue of field codes. When the kind has several templates, radio
 * buttons choose which one is edited. The first showing fills the catalogue and reads the
 * template. LasMall reloads it, clears the changed flag and records in m_avtryck what was read, so
 * a save can tell whether the stored template changed meanwhile. Closing, Escape and switching
 * templates all ask about unsaved edits first. A double click copies a catalogue code to the
 * clipboard; a double click on the code box or the memo inserts it.
 */
#include "reports/tfmmall.h"

#include "core/formkit/formstil.h"
#include "core/formkit/listbredd.h"
#include "core/templates/brevmall.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

TfmMall::TfmMall(int sort, const char *namn, QWidget *parent) : QDialog(parent), m_editor(MallEditor(sort))
{
    setObjectName(namn);
    setModal(true);
    resize(760, 560);

    auto *verktyg = new QHBoxLayout;
    bnSpara = LaggTillVerktygsknapp(this, verktyg, "bnSpara", 591);
    bnAvbryt = LaggTillVerktygsknapp(this, verktyg, "bnAvbryt", 52);
    bnKopiera = LaggTillVerktygsknapp(this, verktyg, "bnKopiera", 21);
    bnPast = LaggTillVerktygsknapp(this, verktyg, "bnPast", 751);
    bnHelp = LaggTillVerktygsknapp(this, verktyg, "bnHelp", 141);
    bnStang = LaggTillVerktygsknapp(this, verktyg, "bnStang", 131);
    verktyg->addStretch();

    const QFont fast = Fastbreddsfont();

    lbLinjal1 = new QLabel(QStringLiteral("0        1         2         3         4         5         6         7"), this);
    lbLinjal1->setObjectName("lbLinjal1");
    lbLinjal2 = new QLabel(QStringLiteral("1234567890123456789012345678901234567890123456789012345678901234567890"), this);
    lbLinjal2->setObjectName("lbLinjal2");
    meMall = new QPlainTextEdit(this);
    meMall->setObjectName("meMall");
    meMall->setLineWrapMode(QPlainTextEdit::NoWrap);
    meMall->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget *w : {static_cast<QWidget *>(lbLinjal1), static_cast<QWidget *>(lbLinjal2),
                       static_cast<QWidget *>(meMall)})
        w->setFont(fast);
    // The text area is as wide as a template line, and the ruler's columns
    // stand over the text's: both start where the memo's text starts.
    const int kant = meMall->frameWidth() + int(meMall->document()->documentMargin());
    // The width is MallRadBredd advances of 'M', plus the frame-and-margin inset on both sides,
    // one pixel and the scroll bar. A full-width template line therefore fits without horizontal
    // scrolling.
    meMall->setFixedWidth(QFontMetrics(fast).horizontalAdvance(QString(MallRadBredd, u'M')) + 2 * kant + 1 +
                          meMall->verticalScrollBar()->sizeHint().width());
    for (QLabel *linjal : {lbLinjal1, lbLinjal2}) linjal->setIndent(kant);

    lbBeskrivning = SkapaEtikett(this, "lbBeskrivning", 245);
    edBeskrivning = new QLineEdit(this);
    edBeskrivning->setObjectName("edBeskrivning");
    edBeskrivning->setMaxLength(EditorKapacitet);

    liFalt = new QListWidget(this);
    liFalt->setObjectName("liFalt");
    liFalt->setFont(fast);
    // A field code reads whole: the catalogue's code column is 23 characters.
    liFalt->setMinimumWidth(QFontMetrics(fast).horizontalAdvance(QString(26, u'M')) + 24);
    edFalt = new QLineEdit(this);
    edFalt->setObjectName("edFalt");

    auto *val = new QHBoxLayout;
    lbMall = SkapaEtikett(this, "lbMall", txMall);
    val->addWidget(lbMall);
    // A kind with a single template gets no buttons, its caption is hidden, and m_nr stays 1.
    if (m_editor.Antal > 1) {
        for (int nr = 1; nr <= m_editor.Antal; ++nr) {
            auto *rb = new QRadioButton(QString::number(nr), this);
            rb->setObjectName("rbMall" + QString::number(nr));
            SattLage(rb, nr);
            rbMall << rb;
            val->addWidget(rb);
            connect(rb, &QRadioButton::clicked, this, [this, nr] { rbMallClick(nr); });
        }
        rbMall.first()->setChecked(true);
    } else {
        lbMall->hide();
    }
    val->addStretch();

    auto *text = new QVBoxLayout;
    text->addWidget(lbLinjal1);
    text->addWidget(lbLinjal2);
    text->addWidget(meMall, 1);
    auto *sida = new QVBoxLayout;
    sida->addWidget(liFalt, 1);
    sida->addWidget(edFalt);
    auto *mitt = new QHBoxLayout;
    mitt->addLayout(text);
    mitt->addLayout(sida, 1);
    auto *beskr = new QHBoxLayout;
    beskr->addWidget(lbBeskrivning);
    beskr->addWidget(edBeskrivning, 1);

    auto *v = new QVBoxLayout(this);
    v->addLayout(verktyg);
    v->addLayout(beskr);
    v->addLayout(val);
    v->addLayout(mitt, 1);

    connect(meMall, &QPlainTextEdit::textChanged, this, &TfmMall::meMallChange);
    connect(edBeskrivning, &QLineEdit::textEdited, this, &TfmMall::edBeskrivningChange);
    connect(liFalt, &QListWidget::itemDoubleClicked, this, &TfmMall::liFaltDblClick);
    connect(bnSpara, &QToolButton::clicked, this, &TfmMall::bnSparaClick);
    connect(bnAvbryt, &QToolButton::clicked, this, &TfmMall::bnAvbrytClick);
    connect(bnKopiera, &QToolButton::clicked, this, &TfmMall::bnKopieraClick);
    connect(bnPast, &QToolButton::clicked, this, &TfmMall::bnPastClick);
    connect(bnHelp, &QToolButton::clicked, this, &TfmMall::bnHelpClick);
    connect(bnStang, &QToolButton::clicked, this, &TfmMall::bnStangClick);
    edFalt->installEventFilter(this);
    meMall->viewport()->installEventFilter(this);

    AnpassaForm(this);
    SattFormtexter(this);
    setWindowTitle(MallRubrik(m_editor.Sort));
}

void TfmMall::showEvent(QShowEvent *e)
{
    FormActivate();
    QDialog::showEvent(e);
}

bool TfmMall::eventFilter(QObject *objekt, QEvent *e)
{
    // Double clicks on the code box and on the memo's viewport both go to the insert. Returning
    // true keeps the target from handling the click itself, for example by selecting a word.
    if (e->type() == QEvent::MouseButtonDblClick && (objekt == edFalt || objekt == meMall->viewport())) {
        edFaltDblClick();
        return true;
    }
    return QDialog::eventFilter(objekt, e);
}

void TfmMall::FormActivate()
{
    // A re-activation (back from another window) keeps what is being edited.
    if (m_last) return;
    QStringList katalog;
    ListaMallfalt(m_editor.Sektioner, katalog);
    liFalt->clear();
    liFalt->addItems(katalog);
    PassaListbredd(liFalt);
    LasMall();
    m_last = true;
}

void TfmMall::LasMall()
{
    QString beskrivning;
    QStringList rader;
    // m_laser is raised while the memo is filled, so meMallChange does not mark the text just read
    // as an edit. m_andrad is cleared afterwards.
    m_laser = true;
    LasSkrivBrevmall(lsLas, m_editor.Sort, m_nr, EditorKapacitet, beskrivning, rader, &m_avtryck);
    meMall->setPlainText(rader.join(u'\n'));
    edBeskrivning->setText(beskrivning);
    m_laser = false;
    m_andrad = false;
}

void TfmMall::meMallChange()
{
    if (m_laser) return;
    m_laser = true;
    // Shortening lines rewrites the memo, which fires textChanged again. The raised flag makes
    // that nested call return at once.
    KortaMemorader(meMall, MallKontrollRader, KortaMallrad);
    m_laser = false;
    m_andrad = true;
}

void TfmMall::edBeskrivningChange()
{
    m_andrad = true;
}

void TfmMall::liFaltDblClick(QListWidgetItem *item)
{
    if (!item) return;
    // Only the code part of the catalogue line goes into the box and the clipboard, ready for
    // edFaltDblClick to insert.
    edFalt->setText(KatalogKod(item->text()));
    edFalt->selectAll();
    QApplication::clipboard()->setText(edFalt->text());
}

void TfmMall::edFaltDblClick()
{
    meMall->insertPlainText(QApplication::clipboard()->text());
    meMall->setFocus();
}

bool TfmMall::SkrivDb()
{
    // The description is cut to the editor's capacity and the memo is split on newlines. An empty
    // memo therefore still passes one empty line.
    QString beskrivning = edBeskrivning->text().left(EditorKapacitet);
    QStringList rader = meMall->toPlainText().split(u'\n');
    if (!LasSkrivBrevmall(lsSkriv, m_editor.Sort, m_nr, EditorKapacitet, beskrivning, rader, &m_avtryck)) {
        // If the write failed because the stored template changed since it was read, the stored
        // one is reloaded and the edits are dropped. Any other failure leaves the edits in place.
        if (m_avtryck.Andrad) LasMall();
        return false;
    }
    m_andrad = false;
    return true;
}

void TfmMall::bnSparaClick()
{
    if (SkrivDb()) Stang();
}

void TfmMall::bnAvbrytClick()
{
    LasMall();
}

void TfmMall::bnStangClick()
{
    if (m_andrad) {
        const int svar = Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNOCANCEL);
        if (svar == ID_CANCEL) return;
        // A failed save keeps the dialog open with its edits.
        if (svar == ID_YES && !SkrivDb()) return;
    }
    Stang();
}

void TfmMall::Stang()
{
    accept();
}

void TfmMall::reject()
{
    // Escape and the window's close button go through the same save question instead of closing
    // directly.
    bnStangClick();
}

void TfmMall::rbMallClick(int nr)
{
    if (nr == m_nr) return;
    if (m_andrad) {
        const int svar = Meddelande(HamtaText(txSparaAndringar), mtFraga, MB_YESNOCANCEL);
        if (svar == ID_CANCEL || (svar == ID_YES && !SkrivDb())) {
            // The clicked button already shows as checked. Cancelling, or a failed save, puts the
            // check back on the template still being edited, whose button is at index m_nr - 1.
            rbMall[m_nr - 1]->setChecked(true);
            return;
        }
    }
    m_nr = nr;
    LasMall();
}

void TfmMall::bnKopieraClick()
{
    meMall->copy();
}

void TfmMall::bnPastClick()
{
    meMall->paste();
}

void TfmMall::bnHelpClick()
{
    VisaHjalp();
}

// The three kinds differ only in the template sort and object name they pass to the shared base.
TfmReklMall::TfmReklMall(QWidget *parent) : TfmMall(msRekl, "fmReklMall", parent) {}
TfmCirkMall::TfmCirkMall(QWidget *parent) : TfmMall(msCirk, "fmCirkMall", parent) {}
TfmKravMall::TfmKravMall(QWidget *parent) : TfmMall(msKrav, "fmKravMall", parent) {}
