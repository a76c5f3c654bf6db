/*
 * Tests the TFragelista report and its TfmUtFragLi form against a small fixture of suppliers,
 * journals, persons, circulation rows and one direct copy. For each test, init builds a fresh
 * Utskriftsmiljo, sets the journal and person slot mappings and seeds the data, and cleanup drops
 * the environment and empties both mappings so no test inherits another's. Most tests run a list
 * to the text file, the screen or the printer, then read the pages back and reduce them with Sidor
 * to "name:ids" strings. Persons with an e-mail address are checked through the rows the run
 * leaves in tbPsLista.
 */
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "reports/tfmutfragli.h"
#include "tests/fixtures/fastutskriftsstod.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

namespace {

// Shorthand for HamtaText, so expected lines are built from numbered texts rather than literals.
QString T(int n)
{
    return HamtaText(n);
}

// Journal slots 3, 4, 6, 7 in F5, F6, F8, F9 (expected, circulating, price,
// renewal month); person slot 1 in F3, slot 3 in F5.
void SattKopplingar()
{
    KopplingTs = {};
    KopplingTs[3] = fTsReg::F5;
    KopplingTs[4] = fTsReg::F6;
    KopplingTs[6] = fTsReg::F8;
    KopplingTs[7] = fTsReg::F9;
    KopplingPs = {};
    KopplingPs[1] = fPsReg::F3;
    KopplingPs[3] = fPsReg::F5;
}

// Every journal gets the same values in F5, F6 and F8, so only the renewal month varies. An empty
// lev skips the journal-supplier row, which is how journal 4 ends up with no supplier.
void LaggTillTs(const QString &id, const QString &titel, const QString &manad, const QString &lev)
{
    LaggTill(Tidskrift{.TsId = id, .Titel = titel, .F5 = "1", .F6 = "1", .F8 = "90", .F9 = manad});
    if (!lev.isEmpty()) LaggTill(TidskriftsLeverantor{.TsId = id, .LvId = lev});
}

// Renewal months are 3, 6, blank, 3 and 1. Over all months only Anna (journals 1 and 2) and Bo
// (the direct copy of 2) get pages. Journal 3 has no month, 4 has no supplier and 5 has no reader,
// so Cilla, who reads only 3, gets no page.
void Fixtur()
{
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Alfa Förlag"});
    LaggTill(Leverantor{.LvId = "L2", .Namn = "Beta AB"});
    LaggTillTs("1", "Mars", "3", "L1");
    LaggTillTs("2", "Juni", "6", "L2");
    LaggTillTs("3", "Utan månad", "", "L1");
    LaggTillTs("4", "Utan leverantör", "3", "");
    LaggTillTs("5", "Januari", "1", "L1");
    LaggTill(Person{.PsId = "A", .Namn = "Andersson, Anna", .F3 = "R1", .F5 = "Kemi"});
    LaggTill(Person{.PsId = "B", .Namn = "Berg, Bo"});
    LaggTill(Person{.PsId = "C", .Namn = "Carlsson, Cilla"});
    for (const char *ts : {"1", "2", "3", "4"}) LaggTill(Cirkulation{.PsId = "A", .TsId = ts, .ListNr = "1"});
    LaggTill(Direktexemplar{.PsId = "B", .TsId = "2", .Typ = "DB", .Antal = "1"});
    LaggTill(Cirkulation{.PsId = "C", .TsId = "3", .ListNr = "1"});
}

// Per page: the person's name and the ids of the journal lines.
QStringList Sidor(const QList<QStringList> &sidor)
{
    QStringList ut;
    for (const QStringList &sida : sidor) {
        QString namn;
        QStringList ts;
        for (const QString &rad : sida) {
            // The name is cut at 54 characters because the same line carries the id label at
            // column 55. A line starting with a digit is a journal line, and its first word, up to
            // any '#', is the id; "2         Juni ..." gives "2".
            if (rad.startsWith(T(251) + ' ')) namn = rad.left(54).mid(T(251).size() + 1).trimmed();
            else if (!rad.isEmpty() && rad[0].isDigit()) ts << rad.section(' ', 0, 0).section('#', 0, 0);
        }
        // One entry per page, e.g. "Berg, Bo:2"; a page with no journal lines gives "name:".
        ut << namn + ':' + ts.join(',');
    }
    return ut;
}

int Rader(const QString &typ)
{
    // The predicate accepts every record, so the tests read the result as the number of list rows
    // of type typ.
    return GaIgenomPoster(tbPsLista, ixSekundar, typ, [](const TPost &) { return true; });
}

}  // namespace

class TestUtFragLi : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void urval_data();
    void urval();
    void sidhuvudUtanSidnummer();
    void ingenKvalificeradGerIngetArk();
    void epostGerPRad();
    void skarmenRorIngaRader();
    void manaderRattasMotVarandra_data();
    void manaderRattasMotVarandra();

private:
    std::unique_ptr<Utskriftsmiljo> miljo;
};

void TestUtFragLi::init()
{
    miljo = std::make_unique<Utskriftsmiljo>();
    QVERIFY(miljo->ok());
    SattKopplingar();
    Fixtur();
}

void TestUtFragLi::cleanup()
{
    miljo.reset();
    // The chained assignment resets both mappings in one step.
    KopplingTs = KopplingPs = TKoppling{};
}

void TestUtFragLi::urval_data()
{
    QTest::addColumn<int>("fran");
    QTest::addColumn<int>("till");
    QTest::addColumn<QString>("levFran");
    QTest::addColumn<QString>("levTill");
    QTest::addColumn<QStringList>("sidor");
    // A supplier bound is given as the name padded to 25 columns, then a backslash and the id.
    const QString beta = QString("Beta AB").leftJustified(25) + "\\L2";
    QTest::newRow("every month, every supplier")
        << 1 << 12 << "" << "" << QStringList{"Andersson, Anna:1,2", "Berg, Bo:2"};
    QTest::newRow("March only") << 3 << 3 << "" << "" << QStringList{"Andersson, Anna:1"};
    QTest::newRow("one supplier") << 1 << 12 << beta << beta << QStringList{"Andersson, Anna:2", "Berg, Bo:2"};
    // Only months 1, 3 and 6 occur, so a range of 7-12 selects nothing.
    QTest::newRow("no journal in range: no page") << 7 << 12 << "" << "" << QStringList{};
}

void TestUtFragLi::urval()
{
    QFETCH(int, fran);
    QFETCH(int, till);
    QFETCH(QString, levFran);
    QFETCH(QString, levTill);
    QFETCH(QStringList, sidor);
    TFragelista lista;
    lista.FranManad = fran;
    lista.TillManad = till;
    lista.Leverantorer = TNamnintervall::Av(levFran, levTill);
    // Kor's return equals the page count here, since each listed person fills one page. The file
    // is read only when pages are expected.
    QCOMPARE(lista.Kor(UtTextfil), int(sidor.size()));
    QCOMPARE(lista.Sidor(), int(sidor.size()));
    const QList<QStringList> ut = sidor.isEmpty() ? QList<QStringList>() : Textfilsidor(TextFilNamn);
    QCOMPARE(Sidor(ut), sidor);
}

void TestUtFragLi::sidhuvudUtanSidnummer()
{
    TFragelista lista;
    // A fixed date makes the date line comparable. The person range leaves only Bo, whose single
    // journal line comes from the direct copy.
    lista.Idag = QDate(2026, 3, 15);
    lista.Fritext = {"Vill du ha kvar dem?"};
    lista.Personer = TNamnintervall::Av("Berg, Bo", "Berg, Bo");
    QCOMPARE(lista.Kor(UtTextfil), 1);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 1);
    const QStringList vantat = {
        QString("Stadsbiblioteket").leftJustified(31) + T(431).toUpper(),
        Kolumnrad({{32, "2026-03-15"}}),
        "",
        "",
        Kolumnrad({{0, T(251) + " Berg, Bo"}, {55, T(txIdNrEtikett) + " B"}}),
        Kolumnrad({{0, T(253)}, {49, T(255)}}),
        "",
        "Vill du ha kvar dem?",
        "",
        Kolumnrad({{10, T(256)}}),
        ("--------  " + (T(txDirektexemplar) + "  ").leftJustified(37, '-') + "  " + T(269)),
        "2         " + QString("Juni").leftJustified(40) + "  1",
    };
    // Lines are compared one by one first, so a mismatch names the line, and the count is checked
    // afterwards.
    for (qsizetype i = 0; i < qMin(sidor[0].size(), vantat.size()); ++i) QCOMPARE(sidor[0][i], vantat[i]);
    QCOMPARE(sidor[0].size(), vantat.size());
}

void TestUtFragLi::ingenKvalificeradGerIngetArk()
{
    TFragelista lista;
    lista.FranManad = 12;
    // Nothing qualifies, so no PDF may be produced.
    QCOMPARE(lista.Kor(UtSkrivare), 0);
    QCOMPARE(lista.Sidor(), 0);
    QVERIFY(!QFile::exists(PdfFil));
}

void TestUtFragLi::epostGerPRad()
{
    // Anna now has an e-mail address. She is still counted by Kor (2), but her list goes into a
    // "P" row in tbPsLista instead of the file, so the file shows only Bo.
    LaggTill(Url{.Agare = "PS", .Id = "A", .Typ = "M", .Nr = "1", .Adress = "anna@x.se"});
    TFragelista lista;
    QCOMPARE(lista.Kor(UtTextfil), 2);
    QCOMPARE(lista.Epostade(), 1);
    QCOMPARE(Sidor(Textfilsidor(TextFilNamn)), QStringList{"Berg, Bo:2"});
    QCOMPARE(Rader("P"), 1);
    TPost p;
    QVERIFY(SokPost(tbPsLista, ixPrimar, Nyckel("A", "P"), p));
    QVERIFY(p[fPsLista::ListText].contains("Mars"));
    QVERIFY(!p[fPsLista::ListText].contains("Berg"));
}

void TestUtFragLi::skarmenRorIngaRader()
{
    LaggTill(Url{.Agare = "PS", .Id = "A", .Typ = "M", .Nr = "1", .Adress = "anna@x.se"});
    // This row for another person must survive the run.
    SparaListrad("Q", "P", QDate(2026, 1, 1), {"gammal"});
    TFragelista lista;
    // A screen run still counts both persons but records no e-mail and writes no row for Anna.
    QCOMPARE(lista.Kor(UtSkarm), 2);
    QCOMPARE(lista.Epostade(), 0);
    QCOMPARE(Rader("P"), 1);
    TPost p;
    QVERIFY(SokPost(tbPsLista, ixPrimar, Nyckel("Q", "P"), p));
}

void TestUtFragLi::manaderRattasMotVarandra_data()
{
    QTest::addColumn<int>("fran");
    QTest::addColumn<int>("till");
    QTest::addColumn<int>("nyFran");
    QTest::addColumn<int>("nyTill");
    QTest::newRow("From above To goes back to To") << 9 << 5 << 5 << 5;
    QTest::newRow("To below From goes back to From") << 4 << 2 << 4 << 4;
    QTest::newRow("a range in order stays") << 3 << 8 << 3 << 8;
}

void TestUtFragLi::manaderRattasMotVarandra()
{
    QFETCH(int, fran);
    QFETCH(int, till);
    QFETCH(int, nyFran);
    QFETCH(int, nyTill);
    TfmUtFragLi fm;
    fm.FormActivate();
    // The supplier box holds the fixture's two suppliers.
    QCOMPARE(fm.cbLvFrom->count(), 2);
    // Raising To to 12 first lets From take any test value without being pulled back.
    fm.seTom->setValue(12);
    // The box changed last is the one set back.
    if (nyFran == nyTill && fran > nyTill) {
        fm.seTom->setValue(till);
        fm.seFrom->setValue(fran);
    } else {
        fm.seFrom->setValue(fran);
        fm.seTom->setValue(till);
    }
    QCOMPARE(fm.seFrom->value(), nyFran);
    QCOMPARE(fm.seTom->value(), nyTill);
}

QTEST_MAIN(TestUtFragLi)
#include "tst_utfragli.moc"
