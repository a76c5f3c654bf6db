/*
 * A read-only person browser over the person register tbPsReg. It shows one person's fields in a
 * panel placed by the screen template, counts of circulation journals and of DB and DI direct
 * copies, and the person's loans. The radio buttons pick the index: code gives the primary index,
 * name the secondary. That index drives stepping, typing-ahead and the Enter search; a click on a
 * search hit shows it. Every path ends in VisaPerson, which sets m_psId. m_psId survives later
 * showings, and opening a loan redraws the person on the same loan row.
 */
#include "workflow/tfmperslan.h"

#include "core/links/lankrader.h"
#include "core/formkit/formstil.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "workflow/lan.h"
#include "workflow/tfmvisalan.h"

#include <QAction>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Cuts or pads to exactly bredd characters, e.g. "Journal" with 4 gives "Jour", and "ab" with 4
// gives "ab  ".
QString Kolumn(const QString &text, int bredd)
{
    return text.left(bredd).leftJustified(bredd, u' ');
}

// Title, issue, loan date, due date and the three marks.
QString PersRubrik()
{
    // The columns are 29, 16, 9 and 9 characters, 63 in all, before the marks. The same header
    // also heads the printout.
    return Kolumn(HamtaText(txTitel), 29) + Kolumn(HamtaText(txNummer), 16) + Kolumn(HamtaText(txLanedatum), 9) +
           Kolumn(HamtaText(653), 9) + QStringLiteral("V K A");
}

QString EfterSistaSnedstreck(const QString &text)
{
    // With no backslash lastIndexOf gives -1, so the whole text comes back. "Name\\123" gives
    // "123".
    return text.mid(text.lastIndexOf(u'\\') + 1);
}

QString Sokpost(const TPost &p)
{
    // Search hits read name, backslash, id. Since liSokClick takes the part after the last
    // backslash, a backslash inside a name still yields the id.
    return p[fPsReg::Namn] + u'\\' + p[fPsReg::PsId];
}

}  // namespace

TfmPersLan::TfmPersLan(QWidget *parent) : QDialog(parent)
{
    setObjectName("fmPersLan");
    setModal(true);
    resize(760, 620);
    // The shortcuts act only while this dialog has focus.
    const auto action = [this](const char *n, int tag, const QList<QKeySequence> &tangenter) {
        return SkapaAction(this, n, tag, tangenter, Qt::WindowShortcut);
    };
    acForsta = action("acForsta", 0, {QKeySequence("Ctrl+Home")});
    acForegaende = action("acForegaende", 0, {QKeySequence("Ctrl+PgUp")});
    acNasta = action("acNasta", 0, {QKeySequence("Ctrl+PgDown")});
    acSista = action("acSista", 0, {QKeySequence("Ctrl+End")});
    acMer = action("acMer", 20, {QKeySequence("Ctrl+M")});
    acSkrivUt = action("acSkrivUt", 114, {QKeySequence("Ctrl+P")});
    acAvsluta = action("acAvsluta", 131, {QKeySequence("Ctrl+Q")});
    acForsta->setText(QStringLiteral("|<"));
    acForegaende->setText(QStringLiteral("<"));
    acNasta->setText(QStringLiteral(">"));
    acSista->setText(QStringLiteral(">|"));
    bnForsta = SkapaVerktygsknapp(this, "bnForsta", acForsta);
    bnForegaende = SkapaVerktygsknapp(this, "bnForegaende", acForegaende);
    bnNasta = SkapaVerktygsknapp(this, "bnNasta", acNasta);
    bnSista = SkapaVerktygsknapp(this, "bnSista", acSista);
    bnMer = SkapaVerktygsknapp(this, "bnMer", acMer);
    bnSkrivUt = SkapaVerktygsknapp(this, "bnSkrivUt", acSkrivUt);
    bnAvsluta = SkapaVerktygsknapp(this, "bnAvsluta", acAvsluta);
    auto *knappar = new QHBoxLayout;
    // The stretch after the buttons keeps them packed at the left.
    for (QToolButton *b : {bnForsta, bnForegaende, bnNasta, bnSista, bnMer, bnSkrivUt, bnAvsluta}) knappar->addWidget(b);
    knappar->addStretch();

    auto *sok = new QHBoxLayout;
    edSok = new QLineEdit(this);
    edSok->setObjectName("edSok");
    rbSokNamn = new QRadioButton(HamtaText(122), this);
    rbSokNamn->setObjectName("rbSokNamn");
    rbSokKod = new QRadioButton(HamtaText(115), this);
    rbSokKod->setObjectName("rbSokKod");
    // Name search is the default, so Index starts on the secondary index.
    rbSokNamn->setChecked(true);
    sok->addWidget(new QLabel(HamtaText(135), this));
    sok->addWidget(edSok, 1);
    sok->addWidget(rbSokNamn);
    sok->addWidget(rbSokKod);
    liSok = new QListWidget(this);
    liSok->setObjectName("liSok");
    liSok->setMaximumHeight(90);

    paPerson = new QWidget(this);
    paPerson->setObjectName("paPerson");
    // Creates one read-only edit and one label per register field, from 1, named Edit<f> and
    // Label<f>. The screen template finds and places them by those names; they are not put in any
    // layout here.
    for (int f = 1; f <= FaltAntal(tbPsReg); ++f) {
        auto *e = new QLineEdit(paPerson);
        e->setObjectName(QStringLiteral("Edit%1").arg(f));
        e->setReadOnly(true);
        auto *l = new QLabel(paPerson);
        l->setObjectName(QStringLiteral("Label%1").arg(f));
    }

    auto *antal = new QFormLayout;
    const auto raknare = [&](const char *namn, int text) {
        auto *e = new QLineEdit(this);
        e->setObjectName(namn);
        e->setReadOnly(true);
        antal->addRow(new QLabel(HamtaText(text), this), e);
        return e;
    };
    edCirk = raknare("edCirk", 208);
    edDB = raknare("edDB", 206);
    edDI = raknare("edDI", 207);

    lbRubrik = new QLabel(PersRubrik(), this);
    lbRubrik->setObjectName("lbRubrik");
    liLan = new QListWidget(this);
    liLan->setObjectName("liLan");
    // The system fixed font keeps the padded loan columns under the header.
    const QFont fast = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    liLan->setFont(fast);
    lbRubrik->setFont(fast);

    auto *v = new QVBoxLayout(this);
    v->addLayout(knappar);
    v->addLayout(sok);
    v->addWidget(liSok);
    v->addWidget(paPerson, 1);
    v->addLayout(antal);
    v->addWidget(lbRubrik);
    v->addWidget(liLan, 1);

    AnpassaForm(this);
    // Uses the template from the settings, or 1 when that is zero or less. If it applies, the
    // panel is kept tall enough for the template's bottom plus 4 pixels.
    const int mall = ComLok.Skarmmall[tbPsReg] > 0 ? ComLok.Skarmmall[tbPsReg] : 1;
    if (TillampaSkarmmall(paPerson, tbPsReg, mall, m_layout)) paPerson->setMinimumHeight(m_layout.Botten + 4);
    SattFormtexter(this);
    setWindowTitle(HamtaText(644));

    connect(acForsta, &QAction::triggered, this, [this] { Navigera(NavForsta); });
    connect(acForegaende, &QAction::triggered, this, [this] { Navigera(NavForegaende); });
    connect(acNasta, &QAction::triggered, this, [this] { Navigera(NavNasta); });
    connect(acSista, &QAction::triggered, this, [this] { Navigera(NavSista); });
    connect(acMer, &QAction::triggered, this, &TfmPersLan::bnAndraClick);
    connect(acSkrivUt, &QAction::triggered, this, &TfmPersLan::bnSkrivUtClick);
    connect(acAvsluta, &QAction::triggered, this, &QDialog::reject);
    connect(liLan, &QListWidget::itemDoubleClicked, this, &TfmPersLan::bnAndraClick);
    // textEdited fires only on user typing, not when code calls setText.
    connect(edSok, &QLineEdit::textEdited, this, &TfmPersLan::edSokChange);
    connect(edSok, &QLineEdit::returnPressed, this, &TfmPersLan::edSokReturn);
    connect(liSok, &QListWidget::itemClicked, this, &TfmPersLan::liSokClick);
}

TfmPersLan::~TfmPersLan() = default;

void TfmPersLan::showEvent(QShowEvent *e)
{
    // FormActivate runs on every showing, before the base class handles the event.
    FormActivate();
    QDialog::showEvent(e);
}

int TfmPersLan::Index() const
{
    return rbSokKod->isChecked() ? ixPrimar : ixSekundar;
}

void TfmPersLan::FormActivate()
{
    // Reopens the five tables this form reads on each activation. If no person is kept, or the
    // kept one is gone, it falls back to the first in the current order.
    for (int t : {tbPsReg, tbTsReg, tbTsLan, tbPsTsCirk, tbPsTsDir}) OppnaTabell(t);
    if (m_psId.isEmpty() || !VisaPerson(m_psId)) Navigera(NavForsta);
}

bool TfmPersLan::VisaPerson(const QString &psId)
{
    TPost p;
    // With an empty id or no such person it returns false and leaves the panel as it was.
    if (psId.isEmpty() || !SokPost(tbPsReg, ixPrimar, psId, p)) return false;
    m_psId = p[fPsReg::PsId];
    // Field 0 is skipped, and so is any field the template gave no widget.
    for (int f = 1; f < int(m_layout.Falt.size()); ++f)
        if (m_layout.Falt[f]) m_layout.Falt[f]->setText(p[f]);
    // When the template places no widget for the id field, the id still goes into the edit named
    // Edit1.
    if (!m_layout.Falt[fPsReg::PsId])
        if (auto *e = paPerson->findChild<QLineEdit *>("Edit1")) e->setText(p[fPsReg::PsId]);
    edCirk->setText(QString::number(RaknaCirkTidskrifter(m_psId)));
    edDB->setText(QString::number(SummaPoster(m_psId, "PS", "DB")));
    edDI->setText(QString::number(SummaPoster(m_psId, "PS", "DI")));
    liLan->clear();
    liLan->addItems(ListaPersonslan(m_psId));
    // The first loan is selected so that "more" and a double-click work at once.
    if (liLan->count() > 0) liLan->setCurrentRow(0);
    return true;
}

void TfmPersLan::Navigera(int atgard)
{
    const int index = Index();
    TPost p;
    bool slut = false;
    switch (atgard) {
    case NavForsta: slut = ForstaPost(tbPsReg, index, p); break;
    case NavSista:
        // The last row counts as the end: only an empty table has none.
        SistaPost(tbPsReg, index, p);
        slut = !fmDBAnrop->tabell(tbPsReg).harRad();
        break;
    default: {
        TPost nu;
        // With no current person, or one that is gone, next and previous act as first.
        if (m_psId.isEmpty() || !SokPost(tbPsReg, ixPrimar, m_psId, nu)) {
            slut = ForstaPost(tbPsReg, index, p);
            break;
        }
        // Stand on the current person in the order of the index before moving.
        if (index == ixSekundar) SokPost(tbPsReg, ixSekundar, Nyckel(nu[fPsReg::Namn], nu[fPsReg::PsId]), nu);
        slut = atgard == NavNasta ? NastaPost(tbPsReg, index, p) : ForegaendePost(tbPsReg, index, p);
        // At either end a message is shown and the current person stays.
        if (slut) {
            Meddelande(HamtaText(txFinnsInte), mtInformation, MB_OK);
            return;
        }
    }
    }
    if (!slut) VisaPerson(p[fPsReg::PsId]);
}

void TfmPersLan::edSokChange()
{
    const QString text = edSok->text();
    // An empty text does nothing, and a "*" text is a contains search that waits for Enter.
    if (text.isEmpty() || text.startsWith(u'*')) return;
    TPost p;
    // The compared field follows the index: the id for code search, the name otherwise.
    const int falt = Index() == ixPrimar ? fPsReg::PsId : fPsReg::Namn;
    // A false result means a record was read. It is shown only if its field starts with the typed
    // text, ignoring case. Text that matches nobody therefore keeps the current person.
    if (!SokNarmastePost(tbPsReg, Index(), text, p) && p[falt].startsWith(text, Qt::CaseInsensitive))
        VisaPerson(p[fPsReg::PsId]);
}

void TfmPersLan::edSokReturn()
{
    const QString text = edSok->text();
    // The hit list is cleared on every Enter, even when the text is empty.
    liSok->clear();
    if (text.isEmpty()) return;
    // A leading "*" searches for the rest anywhere in the field, e.g. "*son" matches any field
    // that holds "son".
    const bool overallt = text.startsWith(u'*');
    const QString sokt = overallt ? text.mid(1) : text;
    const int falt = Index() == ixPrimar ? fPsReg::PsId : fPsReg::Namn;
    TPost p;
    // Scans the whole register in index order, so hits are listed in that order.
    for (bool slut = ForstaPost(tbPsReg, Index(), p); !slut; slut = NastaPost(tbPsReg, Index(), p)) {
        const bool traff = overallt ? p[falt].contains(sokt, Qt::CaseInsensitive)
                                    : p[falt].startsWith(sokt, Qt::CaseInsensitive);
        if (traff) liSok->addItem(Sokpost(p));
    }
    // The first hit is selected and shown at once.
    if (liSok->count() > 0) {
        liSok->setCurrentRow(0);
        liSokClick();
    }
}

void TfmPersLan::liSokClick()
{
    if (liSok->currentRow() < 0) return;
    VisaPerson(EfterSistaSnedstreck(liSok->currentItem()->text()));
}

void TfmPersLan::bnAndraClick()
{
    if (liLan->currentRow() < 0) return;
    // Opens the loan keyed by the row. The person is then redrawn, since the loan may have
    // changed. The row is restored but clipped to the new count: row 4 in a list now of 3 rows
    // becomes row 2, and an empty list gives -1, which clears the selection.
    VisaLan(this, LanNyckelAvRad(liLan->currentItem()->text()));
    const int rad = liLan->currentRow();
    VisaPerson(m_psId);
    liLan->setCurrentRow(qMin(rad, liLan->count() - 1));
}

QStringList TfmPersLan::Utskriftsrader() const
{
    // The printout is the upper-cased title, a blank line, the id padded to 9 with the name, a
    // blank line, the header, a blank line, then each loan row with its key removed.
    const QString namn = Registernamn(tbPsReg, m_psId);
    QStringList rader{windowTitle().toUpper(), QString(), Kolumn(m_psId, 9) + namn, QString(), PersRubrik(), QString()};
    for (int i = 0; i < liLan->count(); ++i) rader << UtanNyckel(liLan->item(i)->text());
    return rader;
}

void TfmPersLan::bnSkrivUtClick()
{
    SkrivUtLanlista(this, Utskriftsrader());
}
