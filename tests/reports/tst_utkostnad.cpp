/*
 * Tests the TKostnadslista cost report and its TfmUtKostnad form. The fixture has journal 1 priced
 * 100 with owner KEMI and readers A, B and C, journal 2 priced 50 with a blank owner and no
 * readers, and journal 3 with no price and reader D. The tests check the per-owner summary map
 * from Agare(), the detail block printed per journal, the summary-only output, amounts too wide
 * for their columns, where the amount line places its values in both the text file and the PDF,
 * Swedish sort order, and the form's defaults and print button. init and cleanup set and clear the
 * slot mappings around each test as in the other report tests.
 */
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/funkts_u.h"
#include "reports/tfmutkostnad.h"
#include "tests/fixtures/fastutskriftsstod.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtTest>

namespace {

QString T(int n)
{
    return HamtaText(n);
}

// Journal slots 1-6 in F3-F8 (owner slot 5 in F7, price slot 6 in F8);
// person slot 4 (department) in F6.
void SattKopplingar()
{
    KopplingTs = {};
    // Slot s maps to the field s - 1 after F3, which relies on F3 through F8 being consecutive
    // values.
    for (int s = 1; s <= 6; ++s) KopplingTs[s] = fTsReg::F3 + s - 1;
    KopplingPs = {};
    KopplingPs[4] = fPsReg::F6;
}

void Fixtur()
{
    // Journal 1 has 3 in slot 3 and 1 in slot 4, so its total is 100 × 3 = 300 and its circulation
    // 100 × 1 = 100. Its three readers cost 100 / 3 = 33.33 each.
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Kemisk tidskrift", .F3 = "1", .F4 = "12", .F5 = "3", .F6 = "1",
                       .F7 = "KEMI", .F8 = "100"});
    // Journal 2 has a blank owner and priced slots but no reader. Journal 3 has an 11-character
    // owner and no price.
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Utan läsare", .F5 = "1", .F6 = "1", .F7 = "", .F8 = "50"});
    LaggTill(Tidskrift{.TsId = "3", .Titel = "Utan pris", .F5 = "1", .F6 = "1", .F7 = "ABCDEFGHIJ1", .F8 = ""});
    LaggTill(Person{.PsId = "A", .Namn = "Anna", .F6 = "KEMI"});
    // Lowercase "kemi" must end up with Anna's "KEMI".
    LaggTill(Person{.PsId = "B", .Namn = "Bo", .F6 = "kemi"});
    LaggTill(Person{.PsId = "C", .Namn = "Cilla", .F6 = "ABCDEFGHIJ2"});
    LaggTill(Person{.PsId = "D", .Namn = "Dan"});
    for (const char *ps : {"A", "B", "C"}) LaggTill(Cirkulation{.PsId = ps, .TsId = "1", .ListNr = "1"});
    LaggTill(Cirkulation{.PsId = "D", .TsId = "3", .ListNr = "1"});
}

QStringList AllaRader(const QList<QStringList> &sidor)
{
    QStringList r;
    for (const QStringList &s : sidor) r << s;
    return r;
}

}  // namespace

class TestUtKostnad : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sammanstallningsposter();
    void tidskriftsblock();
    void baraSammanstallning();
    void storaBeloppKapasInte();
    void beloppsradenFarPlats_data();
    void beloppsradenFarPlats();
    void sammanstallningISvenskOrdning();
    void formularet();

private:
    std::unique_ptr<Utskriftsmiljo> miljo;
};

void TestUtKostnad::init()
{
    miljo = std::make_unique<Utskriftsmiljo>();
    QVERIFY(miljo->ok());
    SattKopplingar();
    Fixtur();
}

void TestUtKostnad::cleanup()
{
    miljo.reset();
    KopplingTs = KopplingPs = TKoppling{};
}

void TestUtKostnad::sammanstallningsposter()
{
    // Owner "ABCDEFGHIJ1" and department "ABCDEFGHIJ2" agree in 10 characters
    // and share one item; department codes group upper-cased.
    TKostnadslista lista;
    // Kor counts journals listed: all three here.
    QCOMPARE(lista.Kor(UtTextfil), 3);
    const QMap<QString, TKostnadspost> &a = lista.Agare();
    // A blank owner and a reader without department both go under text 285.
    const QString ingen = Fast(T(285), 10);
    // Keys are padded or cut to 10 characters, and the QMap keeps them sorted.
    QCOMPARE(a.keys(), QStringList({ingen, "ABCDEFGHIJ", "KEMI      "}));
    const TKostnadspost kemi = a.value("KEMI      ");
    QCOMPARE(kemi.Tidskrifter, 1);
    QCOMPARE(kemi.Total, 300.0);
    // Circulation 100 is split over A and B only, since C's department is a different key: 2 ×
    // 33.33 = 66.67.
    QCOMPARE(kemi.Cirkulation, 100.0);
    QCOMPARE(kemi.Lasare, 2);
    QCOMPARE(QString::number(kemi.Lasarkostnad, 'f', 2), QString("66.67"));
    QCOMPARE(a.value("ABCDEFGHIJ").Tidskrifter, 1);
    QCOMPARE(a.value("ABCDEFGHIJ").Lasare, 1);
    QCOMPARE(QString::number(a.value("ABCDEFGHIJ").Lasarkostnad, 'f', 2), QString("33.33"));
    QCOMPARE(a.value(ingen).Tidskrifter, 1);
    QCOMPARE(a.value(ingen).Lasare, 1);
    // Reader D's only journal has no price, so the blank group has a reader but no cost.
    QCOMPARE(a.value(ingen).Lasarkostnad, 0.0);
}

void TestUtKostnad::tidskriftsblock()
{
    TKostnadslista lista;
    lista.Urval = TNamnintervall::Av("Kemisk tidskrift", "Kemisk tidskrift");
    // Only journal 1 is selected. The first page holds its block and the second holds the summary.
    QCOMPARE(lista.Kor(UtTextfil), 1);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 2);
    // In the readers table departments appear uncut ("ABCDEFGHIJ2") and upper-cased ("KEMI" for
    // Bo), and the sum row adds up to 3 readers and 100.00.
    const QStringList vantat = {
        "",
        Kolumnrad({{0, T(txTitelEtikett) + " Kemisk tidskrift"}, {59, T(txIdNrEtikett) + " 1"}}),
        T(227) + " KEMI",
        "",
        Kolumnrad({{0, T(230) + " 1"}, {18, T(231) + " 12"}, {35, T(232) + " 3"}, {52, T(233) + " 1"}}),
        "",
        Kolumnrad({{0, T(283) + " 100.00"}, {17, T(280) + " 300.00"}, {31, T(281) + " 100.00"},
                   {51, T(270) + " 33.33"}}),
        "",
        Kolumnrad({{29, T(txLasareKostnad)}}),
        Kolumnrad({{29, QString(T(txLasareKostnad).size(), '-')}}),
        Kolumnrad({{0, "ABCDEFGHIJ2"}, {28, "    1"}, {35, "    33.33"}}),
        Kolumnrad({{0, "KEMI"}, {28, "    2"}, {35, "    66.67"}}),
        "",
        Kolumnrad({{0, T(txSumma)}, {28, "    3"}, {35, "   100.00"}}),
        QString(70, '-'),
    };
    // The first five lines of the page are the header.
    const QStringList rader = sidor[0].mid(5);
    for (qsizetype i = 0; i < qMin(rader.size(), vantat.size()); ++i) QCOMPARE(rader[i], vantat[i]);
    QCOMPARE(rader.size(), vantat.size());
    QCOMPARE(sidor[1].size() > 5, true);
    QCOMPARE(sidor[1][5], T(274));
}

void TestUtKostnad::baraSammanstallning()
{
    TKostnadslista lista;
    lista.Detalj = false;
    // Without detail everything fits on one page.
    QCOMPARE(lista.Kor(UtTextfil), 3);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 1);
    QVERIFY(sidor[0][0].startsWith("Stadsbiblioteket"));
    const QStringList rader = AllaRader(sidor);
    QVERIFY(!rader.contains(T(223)));
    // Sums over all three journals: total 300 + 50 + 0 = 350 and circulation 100 + 50 = 150.
    QVERIFY(rader.contains(Kolumnrad({{0, T(txSumma)}, {20, "    3"}, {31, "    350.00"}, {51, "    150.00"}})));
}

void TestUtKostnad::storaBeloppKapasInte()
{
    // Sums stay numbers: wider than the 10 characters of the summary column, nothing is cut.
    LaggTill(Tidskrift{.TsId = "4", .Titel = "Dyr", .F5 = "3", .F6 = "0", .F7 = "KEMI", .F8 = "12345678"});
    TKostnadslista lista;
    lista.Detalj = false;
    QCOMPARE(lista.Kor(UtTextfil), 4);
    QCOMPARE(lista.Agare().value("KEMI      ").Total, 37037334.0);
    QCOMPARE(lista.Agare().value("KEMI      ").Tidskrifter, 2);
    const QStringList rader = AllaRader(Textfilsidor(TextFilNamn));
    // The 11-character total appears whole, and circulation still reads 100.00.
    QVERIFY(rader.contains(Kolumnrad({{0, "KEMI"}, {20, "    2"}, {32, "37037334.00"}, {52, "   100.00"}})));
}

void TestUtKostnad::beloppsradenFarPlats_data()
{
    QTest::addColumn<QString>("pris");
    QTest::addColumn<QString>("forvantade");
    QTest::addColumn<QString>("cirkulerande");
    QTest::addColumn<QStringList>("belopp");  // price, total, circulation, cost per reader
    // Total is price × slot 3 and circulation is price × slot 4. With only Anna reading, the cost
    // per reader equals the circulation; for example 1234 × 3 = 3702.00.
    QTest::newRow("six-digit price, one circulating copy")
        << "123456" << "1" << "1" << QStringList{"123456.00", "123456.00", "123456.00", "123456.00"};
    QTest::newRow("four-digit price, three copies")
        << "1234" << "3" << "3" << QStringList{"1234.00", "3702.00", "3702.00", "3702.00"};
    QTest::newRow("eight-digit price")
        << "12345678" << "3" << "1" << QStringList{"12345678.00", "37037034.00", "12345678.00", "12345678.00"};
    QTest::newRow("ten million, three circulating copies")
        << "10000000" << "3" << "3" << QStringList{"10000000.00", "30000000.00", "30000000.00", "30000000.00"};
}

// The amount line shows every amount whole, in the text file and on paper.
void TestUtKostnad::beloppsradenFarPlats()
{
    QFETCH(QString, pris);
    QFETCH(QString, forvantade);
    QFETCH(QString, cirkulerande);
    QFETCH(QStringList, belopp);
    QStringList texter;  // in line order, each whole
    const int rubriker[] = {283, 280, 281, 270};
    for (int i = 0; i < 4; ++i) texter << T(rubriker[i]) + ' ' + belopp[i];
    LaggTill(Tidskrift{.TsId = "5", .Titel = "Dyrbar", .F5 = forvantade, .F6 = cirkulerande, .F7 = "KEMI",
                       .F8 = pris});
    LaggTill(Cirkulation{.PsId = "A", .TsId = "5", .ListNr = "1"});
    TKostnadslista lista;
    lista.Urval = TNamnintervall::Av("Dyrbar", "Dyrbar");
    QCOMPARE(lista.Kor(UtTextfil), 1);
    const QStringList rader = Textfilsidor(TextFilNamn).value(0);
    const auto beloppsrad = std::find_if(rader.begin(), rader.end(),
                                         [](const QString &r) { return r.startsWith(T(283)); });
    QVERIFY(beloppsrad != rader.end());
    qsizetype forra = -1;
    for (const QString &t : texter) {
        // Each label-and-amount must occur whole and start after the previous one ended, so an
        // overlap makes indexOf fail or go backwards.
        const qsizetype plats = beloppsrad->indexOf(t);
        QVERIFY2(plats > forra, qPrintable(*beloppsrad));
        forra = plats + t.size();
    }
    // The cost per reader keeps its column unless the circulation amount reaches it.
    const qsizetype bas = beloppsrad->indexOf(T(283));
    // Worked rule: the cost label sits 51 columns after the price label, unless the circulation
    // text plus one space reaches beyond that point.
    QCOMPARE(beloppsrad->indexOf(T(270)), qMax(bas + 51, beloppsrad->indexOf(T(281)) + texter[2].size() + 1));

    // The PDF half needs pdftotext to turn the page into text; without it the test is skipped
    // after the text-file checks.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QCOMPARE(lista.Kor(UtSkrivare), 1);
    const QString sida = PdfSidor(PdfFil).value(0);
    QString pdfrad;
    for (const QString &r : sida.split(u'\n'))
        if (r.trimmed().startsWith(T(283))) pdfrad = r.simplified();
    // Once whitespace is collapsed, the PDF line must hold the four texts in order.
    QCOMPARE(pdfrad, texter.join(u' '));
}

// Owners and departments are summed up in the order a Swedish reader expects: Z, Å, Ä, Ö.
void TestUtKostnad::sammanstallningISvenskOrdning()
{
    const QStringList koder{"ÖST", "ÄGARE", "ZOO", "ÅGARE"};
    for (qsizetype i = 0; i < koder.size(); ++i) {
        const QString id = QString::number(20 + i);
        // Journals 20-23 each get one code as owner, and a reader with the same code as
        // department.
        LaggTill(Tidskrift{.TsId = id, .Titel = "Svensk " + id, .F5 = "1", .F6 = "1", .F7 = koder[i], .F8 = "10"});
        LaggTill(Person{.PsId = "P" + id, .Namn = "Person " + id, .F6 = koder[i]});
        LaggTill(Cirkulation{.PsId = "P" + id, .TsId = id, .ListNr = "1"});
    }
    TKostnadslista lista;
    lista.Detalj = false;
    // The title range picks only the four "Svensk" journals.
    lista.Urval = TNamnintervall::Av("Svensk", "Svensk 99");
    QCOMPARE(lista.Kor(UtTextfil), 4);
    QStringList ordning;
    for (const QString &r : AllaRader(Textfilsidor(TextFilNamn))) {
        const QString forsta = r.section(u' ', 0, 0, QString::SectionSkipEmpty);
        if (koder.contains(forsta)) ordning << forsta;
    }
    const QStringList svensk{"ZOO", "ÅGARE", "ÄGARE", "ÖST"};
    // Each code is listed twice, once per summary group. Plain code-point order would put Ä before
    // Å.
    QCOMPARE(ordning, svensk + svensk);
}

void TestUtKostnad::formularet()
{
    TfmUtKostnad fm;
    fm.FormActivate();
    // The level spinner starts at 11.
    QCOMPARE(fm.seRedNiva->value(), 11);
    // The level spinner is captioned as a level, not as a department.
    auto *niva = fm.findChild<QLabel *>("lbRedNiva");
    QVERIFY(niva);
    QCOMPARE(niva->text(), T(791));
    QVERIFY(niva->text() != T(119));
    // One entry per fixture journal.
    QCOMPARE(fm.cbTsFrom->count(), 3);
    fm.rbJa->setChecked(true);
    MeddelandeLogg logg;
    // Printing to file reports 3 journals in the message log and produces one page.
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(fm.SenastAntal(), 3);
    QCOMPARE(Texter(logg), QStringList{" 3 " + T(222)});
    QCOMPARE(Textfilsidor(TextFilNamn).size(), 1);
}

QTEST_MAIN(TestUtKostnad)
#include "tst_utkostnad.moc"
