/*
 * Prints, for each journal in a title range, the issues that arrived between two dates and have
 * not come back, on the TUtskriftsform page skeleton. FyllUrval sets the dates to today and lists
 * the titles. bnUtskriftClick refuses a bad date before the base print starts. PNORub writes each
 * page head. SkrivPoster collects the not-returned issues once, then walks the journal register
 * and writes one block for each journal in range that has any.
 */
#include "reports/tfmutejater.h"

#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "reports/ejater.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <optional>

namespace {

// Position text for a column counted from the left margin. Kol and Linje go into EjAterBlock, so
// the blocks use the same column base as the page head.
QString Kol(int offset)
{
    return PositionsText(VansterMarginal + offset);
}

// The same position as Kol, prefixed with StreckMarke.
QString Linje(int kolumn)
{
    return StreckMarke + PositionsText(VansterMarginal + kolumn);
}

// The combo box is editable but never stores typed text as a new item, so the list keeps only the
// register's titles.
QComboBox *Titelval(QWidget *agare, const char *namn)
{
    auto *c = new QComboBox(agare);
    c->setObjectName(namn);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

}  // namespace

TfmUtEjAter::TfmUtEjAter(QWidget *parent) : TUtskriftsform(TypArbetslista, 25, QStringLiteral("liLista"), parent)
{
    setObjectName("fmUtEjAter");
    edDatFrom = new QLineEdit(paUrval);
    edDatFrom->setObjectName("edDatFrom");
    edDatFrom->setMaxLength(8);
    edDatTom = new QLineEdit(paUrval);
    edDatTom->setObjectName("edDatTom");
    edDatTom->setMaxLength(8);
    cbTsFrom = Titelval(paUrval, "cbTsFrom");
    cbTsTom = Titelval(paUrval, "cbTsTom");
    auto *g = new QGridLayout(paUrval);
    const auto etikett = [this](const char *namn, int tag) { return SkapaEtikett(paUrval, namn, tag); };
    g->addWidget(etikett("lbTsFrom", 162), 0, 0);
    g->addWidget(cbTsFrom, 0, 1);
    g->addWidget(etikett("lbTsTom", 582), 1, 0);
    g->addWidget(cbTsTom, 1, 1);
    g->addWidget(etikett("lbAnkomst", 334), 2, 0);
    g->addWidget(etikett("lbDatFrom", 335), 3, 0);
    g->addWidget(edDatFrom, 3, 1);
    g->addWidget(etikett("lbDatTom", 336), 4, 0);
    g->addWidget(edDatTom, 4, 1);
    g->setRowStretch(5, 1);
    FormCreate();
    setWindowTitle(HamtaText(25));
}

void TfmUtEjAter::OppnaTabeller()
{
    for (int t : {tbTsReg, tbAnKom}) OppnaTabell(t);
}

void TfmUtEjAter::FyllUrval()
{
    // A non-empty Idag replaces the real day as the default for both dates.
    const QString idag = Idag.isEmpty() ? DagensDatum() : Idag;
    edDatFrom->setText(idag);
    edDatTom->setText(idag);
    QStringList titlar;
    TPost ts;
    for (bool slut = ForstaPost(tbTsReg, ixPrimar, ts); !slut; slut = NastaPost(tbTsReg, ixPrimar, ts))
        titlar << VansterJustera(ts[fTsReg::Titel], 25, u' ') + u'\\' + ts[fTsReg::TsId];
    for (QComboBox *c : {cbTsFrom, cbTsTom}) {
        c->clear();
        c->addItems(titlar);
        // Both boxes start unselected, with empty edit text.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

void TfmUtEjAter::bnUtskriftClick(QAction *sender)
{
    // A date the run would compare as text must be a real date.
    for (QLineEdit *e : {edDatFrom, edDatTom}) {
        // An empty date, or one FelaktigtVarde rejects against the bounds 19850101 and 20500101,
        // shows the faulty-value message and puts focus on that box. The print is then not
        // started.
        if (e->text().trimmed().isEmpty() || FelaktigtVarde(vtDatum, e->text().trimmed(), 19850101, 20500101)) {
            Meddelande(HamtaText(txFelaktigtVarde), mtFel, MB_OK);
            e->setFocus();
            return;
        }
    }
    TUtskriftsform::bnUtskriftClick(sender);
}

void TfmUtEjAter::PNORub()
{
    // The page head is ToppMarginal blank lines, then the name and title line, the date line and
    // one blank line. That is why RadNr ends at ToppMarginal + 3.
    Sidbuffert->clear();
    ++SidNr;
    for (int i = 0; i < ToppMarginal; ++i) LaggTillRad(" ");
    // The name is padded to 31 characters, then a space, then text 25 padded to 30.
    const QString rad = Kol(0) + VansterJustera(ComGlo.Namn, 31, u' ') + u' ' + VansterJustera(HamtaText(25), 30, u' ');
    LaggTillRad(rad.left(120) + Kol(70) + QString::number(SidNr));
    LaggTillRad(Kol(32) + VisatDatum(QDate::currentDate()));
    LaggTillRad(" ");
    RadNr = ToppMarginal + 3;
}

int TfmUtEjAter::AntalPoster()
{
    return ::AntalPoster(tbTsReg);
}

int TfmUtEjAter::SkrivPoster()
{
    const TTitelintervall intervall = TTitelintervall::Av(cbTsFrom->currentText(), cbTsTom->currentText());
    const QString fran = edDatFrom->text().trimmed();
    const QString tom = edDatTom->text().trimmed();
    // What the run reads is one state, its files' locks taken once; the
    // screen waits for the clerk page by page and holds no table meanwhile.
    std::optional<LasKorning> korning;
    // A print or file run takes the table locks for its whole length. A screen run takes none,
    // because it waits for the user page by page. The locks go when korning leaves scope.
    if (UtskriftSatt != UtSkarm) korning.emplace(std::initializer_list<int>{tbTsReg, tbAnKom});
    // Every not-returned issue in the date range is gathered once and keyed by journal id. value()
    // returns an empty list for a journal with none, and that journal is skipped.
    const QHash<QString, QList<TEjAterNummer>> ejAter = SamlaEjAter(fran, tom);
    int antal = 0;
    int steg = 0;
    TPost ts;
    for (bool slut = ForstaPost(tbTsReg, ixPrimar, ts); !slut && !Avbryt; slut = NastaPost(tbTsReg, ixPrimar, ts)) {
        if (intervall.Innehaller(ts[fTsReg::Titel])) {
            const QString tsId = ts[fTsReg::TsId];
            const QList<TEjAterNummer> nummer = ejAter.value(tsId);
            if (!nummer.isEmpty()) {
                // The page check covers the whole block before it is written. If it sets Avbryt,
                // the walk ends without counting this journal.
                FNSidKontroll(EjAterBlockRader);
                if (Avbryt) break;
                ++antal;
                for (const QString &rad : EjAterBlock(ts[fTsReg::Titel], tsId, nummer, Kol, Linje)) {
                    LaggTillRad(rad.left(120));
                    ++RadNr;
                }
            }
        }
        // Progress advances for every register record, matched or not, to agree with AntalPoster,
        // which counts the whole register.
        PNSpeedBar(++steg);
    }
    // Only a run that finished with no journals writes text 706; a cancelled run adds nothing.
    if (antal == 0 && !Avbryt) {
        LaggTillRad(Kol(0) + HamtaText(706));
        ++RadNr;
    }
    return antal;
}
