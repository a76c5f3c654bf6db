// The intranet orders list: rows of TSBEST.db as the intranet module writes
// them, grouped by person from the last row to the first, and the person
// chosen to be shown.

#include "core/data/dbanrop.h"
#include "core/toolbox/funkts_u.h"
#include "core/toolbox/strangrutiner.h"
#include "mail_intranet/intranetbestallning.h"
#include "mail_intranet/tfmwebbestalla.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QListWidget>
#include <QtTest>

namespace {

using Tsbestrader = QList<QStringList>;

// Builds one expected list line from three parts. The name is padded with blanks to a 30-character
// column and the time to a 20-character column, then a single backslash and the person id are
// appended. For example, Rad("Bo Ek", "20260104100000", "P2") gives "Bo Ek" padded to 30, the time
// padded to 20, then "\P2".
QString Rad(const QString &namn, const QString &tid, const QString &psId)
{
    return VansterJustera(namn, 30, u' ') + VansterJustera(tid, 20, u' ') + u'\\' + psId;
}

}  // namespace

class TstIntranetBest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void listan_data();
    void listan();
    void formularetVisarPerson();
    void avslutaValjerIngen();

private:
    // Rebuilt before every test, so each test starts with an empty TSBEST table and only the two
    // persons added in init.
    std::unique_ptr<TestInstallation> m_inst;
};

void TstIntranetBest::init()
{
    // Resetting first destroys the old installation before the new one is built; assigning alone
    // would construct the new one while the old one still exists.
    m_inst.reset();
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY(m_inst->ok());
    // Only P1 and P2 are registered, so the P9 row below has no name to find.
    LaggTill(Person{.PsId = "P1", .Namn = "Åsa Ek"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo Ek"});
}

void TstIntranetBest::listan_data()
{
    QTest::addColumn<Tsbestrader>("tsbest");
    QTest::addColumn<QStringList>("lista");
    // The text of 603 is read once the installation exists.
    const QString okand = QStringLiteral("<603>");
    QTest::newRow("empty table") << Tsbestrader{} << QStringList{};
    // Rows are listed from the last to the first, and only the newest row of each person carries a
    // name; older rows of the same person get an empty name. Traced: P2 (row 4, named), then P1
    // row 3 (named), then P1 rows 2 and 1 with blank names.
    QTest::newRow("one person's three orders, then another's")
        << Tsbestrader{{"P1", "20260101100000"}, {"P1", "20260102100000"}, {"P1", "20260103100000"},
                 {"P2", "20260104100000"}}
        << QStringList{Rad("Bo Ek", "20260104100000", "P2"), Rad("Åsa Ek", "20260103100000", "P1"),
                       Rad("", "20260102100000", "P1"), Rad("", "20260101100000", "P1")};
    QTest::newRow("a person no longer in the register")
        << Tsbestrader{{"P9", "20260101100000"}, {"P9", "20260102100000"}}
        << QStringList{Rad(okand, "20260102100000", "P9"), Rad("", "20260101100000", "P9")};
    QTest::newRow("the time is the first 14 characters")
        << Tsbestrader{{"P1", "20260101100000 Nature"}} << QStringList{Rad("Åsa Ek", "20260101100000", "P1")};
    // With an empty first field, the second field fills both the time column and the id, so "P2"
    // is looked up and gives "Bo Ek".
    QTest::newRow("an empty person: the second field stands in")
        << Tsbestrader{{"", "P2"}, {"P1", "20260101100000"}}
        << QStringList{Rad("Åsa Ek", "20260101100000", "P1"), Rad("Bo Ek", "P2", "P2")};
}

void TstIntranetBest::listan()
{
    QFETCH(Tsbestrader, tsbest);
    QFETCH(QStringList, lista);
    for (const QStringList &rad : tsbest) LaggTill(tbTsBest, rad);
    // Both sides are padded to 30 characters, so the replacement only hits a whole name column
    // built from the placeholder.
    lista.replaceInStrings(VansterJustera("<603>", 30, u' '), VansterJustera(HamtaText(603), 30, u' '));
    QStringList texter;
    for (const TWebBestallning &b : ListaWebBestallningar()) {
        texter << b.Text;
        // The id each entry carries must equal the text after the last backslash of its display
        // line.
        QCOMPARE(b.PsId, b.Text.mid(b.Text.lastIndexOf(u'\\') + 1));
    }
    QCOMPARE(texter, lista);
    // Read only: the table is as the intranet module left it.
    QCOMPARE(TabellRader(tbTsBest).size(), tsbest.size());
}

void TstIntranetBest::formularetVisarPerson()
{
    LaggTill(tbTsBest, {"P1", "20260101100000"});
    LaggTill(tbTsBest, {"P2", "20260102100000"});
    DialogSkript skript([](QDialog &d) {
        auto *fm = qobject_cast<TfmWebBestalla *>(&d);
        if (!fm) return int(QDialog::Rejected);
        // The newest order comes first, so row 1 is P1's order, and that id is what
        // VisaWebBestallningar must return.
        fm->liLista->setCurrentRow(1);
        fm->bnVisaPersonClick();
        return fm->result();
    });
    QCOMPARE(VisaWebBestallningar(nullptr), "P1");
    TfmWebBestalla fm;
    // This form is only constructed, not run, so the script above does not touch it; it is used to
    // check the title and the item data.
    QCOMPARE(fm.windowTitle(), HamtaText(txVisa) + u' ' + HamtaText(403).toLower());
    QCOMPARE(fm.liLista->count(), 2);
    QCOMPARE(fm.liLista->item(0)->data(Qt::UserRole).toString(), "P2");
}

void TstIntranetBest::avslutaValjerIngen()
{
    LaggTill(tbTsBest, {"P1", "20260101100000"});
    DialogSkript skript([](QDialog &d) {
        auto *fm = qobject_cast<TfmWebBestalla *>(&d);
        if (!fm) return int(QDialog::Rejected);
        fm->liLista->setCurrentRow(0);
        // Closing the form returns an empty id even though a row is selected.
        fm->bnAvslutaClick();
        return fm->result();
    });
    QCOMPARE(VisaWebBestallningar(nullptr), "");
}

QTEST_MAIN(TstIntranetBest)
#include "tst_intranetbest.moc"
