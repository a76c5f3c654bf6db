/*
 * TUtskriftsram is the print frame. It has six actions, with shortcuts, kept under alNavigator and
 * shown as tool buttons. While m_skriver is set, those actions are disabled and the frame will not
 * close. The printer, screen and file actions lead through ValjUtskriftSatt to the subclass's
 * bnUtskriftClick. TfmPrtScr prints either the rows of Grid or the lines of liLista, building each
 * page in liSort, which serves as m_sida. Each page starts with PNORub, and FNSidKontroll hands
 * full pages to NySida.
 */
#include "core/forms/tfmprtscr.h"

#include "core/formkit/formstil.h"
#include "core/formkit/funkkomp.h"
#include "core/print/funkprn.h"
#include "core/forms/tfmsparafil.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPrintDialog>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

// Points to the first TfmPrtScr created, and is cleared when that form is destroyed.
TfmPrtScr *fmPrtScr = nullptr;

TUtskriftsram::TUtskriftsram(int typ, QWidget *parent) : QDialog(parent), m_typ(typ)
{
    setModal(true);

    // A plain QObject that holds the actions as its children.
    alNavigator = new QObject(this);
    alNavigator->setObjectName("alNavigator");
    // Both Ctrl+P and F12 trigger printing.
    acSkrivare = NyAction("acSkrivare", {QKeySequence("Ctrl+P"), QKeySequence(Qt::Key_F12)});
    acSkarm = NyAction("acSkarm", {QKeySequence("Ctrl+S")});
    acFil = NyAction("acFil", {QKeySequence("Ctrl+F")});
    acValjSkrivare = NyAction("acValjSkrivare", {QKeySequence("Ctrl+Alt+P")});
    acValjFont = NyAction("acValjFont", {QKeySequence("Ctrl+Alt+F")});
    acAvsluta = NyAction("acAvsluta", {QKeySequence("Ctrl+Q")});

    m_verktyg = new QHBoxLayout;
    bnSkrivare = NyKnapp("bnSkrivare", 54, acSkrivare);
    bnSkarm = NyKnapp("bnSkarm", 55, acSkarm);
    bnFil = NyKnapp("bnFil", 79, acFil);
    bnValjSkrivare = NyKnapp("bnValjSkrivare", 132, acValjSkrivare);
    bnValjFont = NyKnapp("bnValjFont", 520, acValjFont);
    bnAvsluta = NyKnapp("bnAvsluta", 131, acAvsluta);
    for (QToolButton *b : {bnSkrivare, bnSkarm, bnFil, bnValjSkrivare, bnValjFont, bnAvsluta}) m_verktyg->addWidget(b);
    m_verktyg->addStretch();

    // One handler serves all three outputs; the action's tag, set in SattKnapptexter, selects
    // which.
    for (QAction *a : {acSkrivare, acSkarm, acFil})
        connect(a, &QAction::triggered, this, [this, a] { ValjUtskriftSatt(a); });
    for (QAction *a : {acValjSkrivare, acValjFont})
        connect(a, &QAction::triggered, this, [this, a] { SkrivareFontClick(a); });
    connect(acAvsluta, &QAction::triggered, this, &TUtskriftsram::bnAvslutaClick);
    AnvandPdfDialog(this);
}

QAction *TUtskriftsram::NyAction(const char *namn, const QList<QKeySequence> &tangenter)
{
    // Creates the action with a window shortcut and then moves it under alNavigator.
    QAction *a = SkapaAction(this, namn, 0, tangenter, Qt::WindowShortcut);
    a->setParent(alNavigator);
    return a;
}

QToolButton *TUtskriftsram::NyKnapp(const char *namn, int tag, QAction *action)
{
    // The output buttons are in the tab order.
    QToolButton *b = SkapaVerktygsknapp(this, namn, action, true);
    // The tag is the button's text number, which SattKnapptexter reads.
    SattTag(b, tag);
    return b;
}

void TUtskriftsram::SattKnapptexter()
{
    for (QToolButton *b : {bnSkrivare, bnSkarm, bnFil, bnValjSkrivare, bnValjFont, bnAvsluta})
        b->defaultAction()->setText(HamtaText(HamtaTag(b)));
    // Once the texts are set, the action tags become choice numbers: 1 printer, 2 screen, 3 file;
    // then 1 printer dialog and 2 font dialog.
    SattTag(acSkrivare, 1);
    SattTag(acSkarm, 2);
    SattTag(acFil, 3);
    SattTag(acValjSkrivare, 1);
    SattTag(acValjFont, 2);
}

QString TUtskriftsram::HamtaUtskriftsnamn() const
{
    return windowTitle();
}

void TUtskriftsram::ValjUtskriftSatt(QAction *sender)
{
    // Ignored while a run is under way. For output to a file, a file must be chosen first, and
    // cancelling that choice starts no run.
    if (m_skriver) return;
    if (HamtaTag(sender) == 3 && !Langlivat(fmSparaFil, window()).ValjTextfil(HamtaUtskriftsnamn())) return;
    // The PDF printer's save dialog belongs to the form that prints now.
    AnvandPdfDialog(this);
    bnUtskriftClick(sender);
}

bool TUtskriftsram::FNSidKontroll(int antal)
{
    // Returns false while antal more lines still fit. For example, with RadNr 58, antal 1 and
    // RaderPerSida 60, 59 ≤ 60 gives false. Otherwise the page is output, a new page is started
    // and the result is true.
    if (RadNr + antal <= RaderPerSida) return false;
    // A stopped run outputs no further page.
    if (!Avbryt) Avbryt = NySida(UtskriftSatt, Sidrader()) == 1;
    PNORub();
    return true;
}

void TUtskriftsram::SkrivareFontClick(QAction *sender)
{
    if (HamtaTag(sender) == 1) {
        // The dialog works on the printer the run will use.
        ValjTypensSkrivare(m_typ);
        QPrintDialog dialog(Skrivare(), this);
        dialog.setObjectName("PrintDialog1");
        KorDialog(dialog);
        return;
    }
    QFontDialog dialog(UtskriftsFont, this);
    dialog.setObjectName("FontDialog1");
    // The print font changes only if the font dialog is accepted.
    if (KorDialog(dialog) == QDialog::Accepted) UtskriftsFont = dialog.currentFont();
}

void TUtskriftsram::bnAvslutaClick()
{
    reject();
}

void TUtskriftsram::reject()
{
    // While a run is under way, Escape, Close and the window's close button are all ignored.
    if (!m_skriver) QDialog::reject();
}

QStringList TUtskriftsram::Sidrader() const
{
    QStringList rader;
    // The lines of the page list, in order.
    for (int i = 0; i < m_sida->count(); ++i) rader << m_sida->item(i)->text();
    return rader;
}

void TUtskriftsram::SattSkriver(bool skriver)
{
    m_skriver = skriver;
    // All six actions are disabled during a run and enabled again after it.
    for (QAction *a : {acSkrivare, acSkarm, acFil, acValjSkrivare, acValjFont, acAvsluta}) a->setEnabled(!skriver);
    VisaFramsteg();
}

// The gauge shows a run's progress: at rest there is nothing to show.
void TUtskriftsram::VisaFramsteg()
{
    // The gauge is looked up by object name, so a frame without one is not affected.
    if (auto *matare = findChild<QProgressBar *>("gaProgress")) matare->setVisible(m_skriver);
}

void TUtskriftsram::showEvent(QShowEvent *e)
{
    VisaFramsteg();
    FormActivate();
    QDialog::showEvent(e);
}

TfmPrtScr::TfmPrtScr(QWidget *parent) : TUtskriftsram(TypArbetslista, parent)
{
    setObjectName("fmPrtScr");
    SattTag(this, 114);
    resize(560, 120);

    liLista = new QListWidget(this);
    liLista->setObjectName("liLista");
    // Both lists stay hidden; they only store lines.
    liLista->hide();
    liSort = new QListWidget(this);
    liSort->setObjectName("liSort");
    liSort->hide();
    // Pages are built in liSort, and this is what Sidrader reads.
    m_sida = liSort;
    gaProgress = new QProgressBar(this);
    gaProgress->setObjectName("gaProgress");

    auto *v = new QVBoxLayout(this);
    v->addLayout(Verktygsrad());
    v->addWidget(gaProgress);

    AnpassaForm(this);
    SattFormtexter(this);
    SattKnapptexter();

    if (!fmPrtScr) fmPrtScr = this;
}

TfmPrtScr::~TfmPrtScr()
{
    if (fmPrtScr == this) fmPrtScr = nullptr;
}

void TfmPrtScr::FormActivate()
{
    // Resets the print font to the dialog font for each activation, and lets the next grid run
    // recompute the column widths.
    UtskriftsFont = font();
    SattSkrivarFont(TypArbetslista);
    gaProgress->setValue(0);
    m_gridRubrik = false;
}

void TfmPrtScr::bnUtskriftClick(QAction *sender)
{
    // The gauge lets window messages run: no second run may start inside this one.
    if (Skriver()) return;
    SidNr = 0;
    Avbryt = false;
    // Maps the action tags 1 to 3 onto UtskriftSatt 0 to 2; for example, screen (2) gives 1.
    UtskriftSatt = qBound(1, HamtaTag(sender), 3) - 1;
    UtskriftsNamn = HamtaUtskriftsnamn();
    // If starting or opening fails, it returns before SattSkriver(true), so the actions stay
    // enabled.
    if (!StartaUtskrift(TypArbetslista) || !OppnaUtskrift(UtskriftSatt)) return;
    SattSkriver(true);

    if (Grid) {
        // The widths and the grid heading line are computed once per activation; later runs reuse
        // the line already in liLista.
        if (!m_gridRubrik) {
            // qMax keeps the divisor in BeraknaKolumnbredder at 1 or more.
            BeraknaKolumnbredder(qMax(1, MedelTeckenBredd(UtSkarm)));
            liLista->addItem(Gridrad(0));
            m_gridRubrik = true;
        }
        m_rubrikAntal = liLista->count() - 1;
        // Row 0 holds the column headings, so data rows run from 1 to rader() - 1.
        gaProgress->setMaximum(Grid->rader() - 1);
        PNORub();
        for (int r = 1; r < Grid->rader(); ++r) {
            // Stops only when a page break comes with Avbryt set; after any other page break,
            // printing goes on on the new page.
            if (FNSidKontroll(1) && Avbryt) break;
            ++RadNr;
            liSort->addItem(PositionsText(VansterMarginal) + Gridrad(r));
            gaProgress->setValue(r);
            QCoreApplication::processEvents();
        }
    } else {
        m_rubrikAntal = 5;
        PNORub();
        for (int i = 6; i < liLista->count(); ++i) {
            if (FNSidKontroll(1) && Avbryt) break;
            ++RadNr;
            liSort->addItem(PositionsText(VansterMarginal) + liLista->item(i)->text());
        }
    }

    // Outputs the last, partly filled page unless the run was stopped.
    if (!Avbryt) Avbryt = NySida(UtskriftSatt, Sidrader()) == 1;
    StangUtskrift(UtskriftSatt);
    SattSkriver(false);
}

void TfmPrtScr::PNORub()
{
    liSort->clear();
    ++SidNr;
    // The page opens with ToppMarginal blank lines; then comes the title, cut to 120 characters,
    // with the page number at column VansterMarginal + 70.
    for (int i = 0; i < ToppMarginal; ++i) liSort->addItem(" ");
    liSort->addItem(PositionsText(VansterMarginal) + Rubrikrad(0).left(120) + PositionsText(VansterMarginal + 70) +
                    QString::number(SidNr));
    for (int i = 1; i <= m_rubrikAntal; ++i) liSort->addItem(PositionsText(VansterMarginal) + Rubrikrad(i).left(120));
    // The page holds the heading lines as they are, however many the caller gave.
    RadNr = ToppMarginal + 1 + m_rubrikAntal;
}

QString TfmPrtScr::Rubrikrad(int i) const
{
    // A heading line that liLista does not have counts as empty.
    return i < liLista->count() ? liLista->item(i)->text() : QString();
}

QString TfmPrtScr::HamtaUtskriftsnamn() const
{
    const QString titel = Rubrikrad(0).trimmed();
    // An empty or blank title line falls back to the window title.
    return titel.isEmpty() ? TUtskriftsram::HamtaUtskriftsnamn() : titel;
}

// A column is as wide as on the screen, and never narrower than its heading.
void TfmPrtScr::BeraknaKolumnbredder(int medel)
{
    // The width in characters is the screen width divided by medel. For example, 120 pixels at
    // medel 8 gives 15, or the heading's length without trailing blanks if that is longer.
    m_bredder.clear();
    for (int c = 0; c < Grid->kolumner(); ++c)
        m_bredder << qMax(Grid->kolumnbredd(c) / medel, int(TrimHoger(Grid->cell(c, 0)).size()));
}

// Each cell is cut to its column and followed by at least one blank.
QString TfmPrtScr::Gridrad(int rad) const
{
    QString text;
    // Columns without a computed width are left out.
    for (int c = 0; c < Grid->kolumner() && c < m_bredder.size(); ++c)
        text += VansterJustera(Grid->cell(c, rad).left(m_bredder[c]), m_bredder[c] + 1, ' ');
    return text;
}

