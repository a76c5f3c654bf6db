/*
 * Tests the department cost report: the per-journal cost split in BeraknaAvdKostnad, the text-file
 * pages that TAvdelningslista writes per department group, exact distribution, and the
 * TfmUtAvdelning form's department boxes and range. init maps person slot 4 and journal slots 3, 4
 * and 6 to fields, then seeds two journals, four persons with department codes, three circulation
 * rows and two direct-copy rows; cleanup clears the link tables. Page checks split the text file
 * into pages and compare the eight header lines and the body lines apart.
 */
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/toolbox/funkts_u.h"
#include "reports/tfmutavdelning.h"
#include "tests/fixtures/fastutskriftsstod.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

namespace {

QString T(int n)
{
    return HamtaText(n);
}

// Person slot 4 (department) in F6; journal slot 3, 4, 6 in F5, F6, F8.
void SattKopplingar()
{
    // Tables are cleared first so only the slots set here are mapped.
    KopplingPs = {};
    KopplingPs[4] = fPsReg::F6;
    KopplingTs = {};
    KopplingTs[3] = fTsReg::F5;
    KopplingTs[4] = fTsReg::F6;
    KopplingTs[6] = fTsReg::F8;
}

// Journal 1: two circulating copies at 100, readers A, B (list 1) and C (list 2);
// journal 2: a direct copy at 40 for A, two for C.
void Fixtur()
{
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Kemisk tidskrift", .F5 = "2", .F6 = "2", .F8 = "100"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Direktbladet", .F5 = "3", .F6 = "0", .F8 = "40"});
    // With level 4, KEMI1 and kemi2 fall into one group KEMI, while FYS and ADM get their own.
    LaggTill(Person{.PsId = "A", .Namn = "Anna", .F6 = "KEMI1"});
    LaggTill(Person{.PsId = "B", .Namn = "Bo", .F6 = "kemi2"});
    LaggTill(Person{.PsId = "C", .Namn = "Cilla", .F6 = "FYS"});
    LaggTill(Person{.PsId = "D", .Namn = "Dan", .F6 = "ADM"});
    // Anna and Bo share list 1 and Cilla is alone on list 2; three circulation rows in all.
    LaggTill(Cirkulation{.PsId = "A", .TsId = "1", .ListNr = "1"});
    LaggTill(Cirkulation{.PsId = "B", .TsId = "1", .ListNr = "1"});
    LaggTill(Cirkulation{.PsId = "C", .TsId = "1", .ListNr = "2"});
    LaggTill(Direktexemplar{.PsId = "A", .TsId = "2", .Typ = "DI", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "C", .TsId = "2", .Typ = "DB", .Antal = "2"});
}

QStringList Brodrader(const QStringList &sida)
{
    // Drops the eight header lines; a shorter page gives an empty list.
    return sida.mid(8);
}

}  // namespace

class TestUtAvdelning : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void kostnad_data();
    void kostnad();
    void enSidaPerGrupp();
    void exaktFordelning();
    void formularet();
    void avdelningarISvenskOrdning_data();
    void avdelningarISvenskOrdning();

private:
    std::unique_ptr<Utskriftsmiljo> miljo;
};

void TestUtAvdelning::init()
{
    miljo = std::make_unique<Utskriftsmiljo>();
    QVERIFY(miljo->ok());
    SattKopplingar();
    Fixtur();
}

void TestUtAvdelning::cleanup()
{
    miljo.reset();
    KopplingTs = KopplingPs = TKoppling{};
}

void TestUtAvdelning::kostnad_data()
{
    QTest::addColumn<int>("lasare");
    QTest::addColumn<int>("exemplar");
    QTest::addColumn<int>("alla");
    QTest::addColumn<int>("procent");
    QTest::addColumn<bool>("exakt");
    QTest::addColumn<QString>("perLasare");
    QTest::addColumn<QString>("cirkulation");
    QTest::addColumn<QString>("direkt");
    // Price 100, 2 circulating copies, exact share 15000 hundredths.
    QTest::newRow("uniform: 200 over 3, two readers") << 2 << 0 << 3 << 100 << false << "66.67" << "133.33" << "0.00";
    // Percentage 125 scales each figure: 66.67 × 1.25 = 83.33 per reader, 133.33 × 1.25 = 166.67,
    // and one direct copy at 100 × 1.25 = 125.00.
    QTest::newRow("percentage scales every cost") << 2 << 1 << 3 << 125 << false << "83.33" << "166.67" << "125.00";
    QTest::newRow("percentage 0") << 2 << 1 << 3 << 0 << false << "0.00" << "0.00" << "0.00";
    // With no circulation rows at all the costs stay 0 instead of dividing by zero.
    QTest::newRow("no circulation rows: cost 0, no division") << 2 << 0 << 0 << 100 << false << "0.00" << "0.00"
                                                              << "0.00";
    // Exact mode takes the circulation cost from Andel, 15000 hundredths = 150.00, while per
    // reader stays 200 / 3.
    QTest::newRow("exact: the share") << 2 << 0 << 3 << 100 << true << "66.67" << "150.00" << "0.00";
    // Two direct copies at 100 give 200.00 with no reader cost.
    QTest::newRow("no readers: only the direct cost") << 0 << 2 << 3 << 100 << false << "0.00" << "0.00" << "200.00";
}

void TestUtAvdelning::kostnad()
{
    QFETCH(int, lasare);
    QFETCH(int, exemplar);
    QFETCH(int, alla);
    QFETCH(int, procent);
    QFETCH(bool, exakt);
    QFETCH(QString, perLasare);
    QFETCH(QString, cirkulation);
    QFETCH(QString, direkt);
    TAvdTidskrift t;
    t.Lasare = lasare;
    t.Exemplar = exemplar;
    t.Pris = 100;
    t.Cirkulerande = 2;
    t.Andel = 15000;
    const TAvdKostnad k = BeraknaAvdKostnad(t, alla, procent, exakt);
    // Formatting to two decimals makes the comparison exact despite floating division.
    QCOMPARE(QString::number(k.PerLasare, 'f', 2), perLasare);
    QCOMPARE(QString::number(k.Cirkulation, 'f', 2), cirkulation);
    QCOMPARE(QString::number(k.Direkt, 'f', 2), direkt);
}

void TestUtAvdelning::enSidaPerGrupp()
{
    TAvdelningslista lista;
    // A fixed date keeps the header date predictable.
    lista.Idag = QDate(2026, 3, 15);
    lista.Niva = 4;
    // Codes are cut to level 4 and upper-cased: KEMI1 and kemi2 merge into KEMI, and shorter codes
    // are padded with a blank.
    lista.Grupper = Avdelningsgrupper({"ADM", "FYS", "KEMI1", "kemi2"}, 4);
    QCOMPARE(lista.Grupper, QStringList({"ADM ", "FYS ", "KEMI"}));
    // Kor returns the page count, one page per group.
    QCOMPARE(lista.Kor(UtTextfil), 3);
    // No form feed precedes the first page.
    QVERIFY(!LasFil(TextFilNamn).startsWith('\f'));
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 3);
    // Page 3 header: page number at column 70, the date, text 62 plus the group and text 447 plus
    // 100, then two heading lines.
    QCOMPARE(sidor[2].mid(0, 8),
             QStringList({Kolumnrad({{0, "Stadsbiblioteket"}, {33, T(11).toUpper()}, {70, "3"}}),
                          Kolumnrad({{33, "2026-03-15"}}), "", Kolumnrad({{33, T(62) + "KEMI"}}),
                          Kolumnrad({{33, T(447) + "100"}}), "", T(456).trimmed(), T(457).trimmed()}));
    // Builds a body row at the report's column starts 0, 25, 30, 40, 52, 57 and 67.
    const auto summa = [](const QString &r, const QString &k, const QString &u, const QString &c, const QString &d,
                          const QString &dc, const QString &tot) {
        return Kolumnrad({{0, r}, {25, k}, {30, u}, {40, c}, {52, d}, {57, dc}, {67, tot}});
    };
    // A group without journals prints its heading and a zero total.
    QCOMPARE(Brodrader(sidor[0]),
             QStringList({"", Kolumnrad({{0, T(txSumma)}, {24, "    0"}, {40, "     0.00"}, {52, "  0"},
                                         {57, "     0.00"}, {67, "     0.00"}})}));
    // KEMI holds Anna's direct copy of Direktbladet (40.00) and two readers of Kemisk tidskrift at
    // 200 / 3 = 66.67 each, 133.33 together; the total is 133.33 + 40.00 = 173.33. Cilla's two
    // direct copies belong to FYS.
    QCOMPARE(Brodrader(sidor[2]),
             QStringList({summa("Direktbladet", "   0", "     0.00", "     0.00", "  1", "    40.00", "    40.00"),
                          summa("Kemisk tidskrift", "   2", "    66.67", "   133.33", "  0", "     0.00",
                                "   133.33"),
                          "",
                          Kolumnrad({{0, T(txSumma)}, {24, "    2"}, {40, "   133.33"}, {52, "  1"},
                                     {57, "    40.00"}, {67, "   173.33"}})}));
}

void TestUtAvdelning::exaktFordelning()
{
    // Cilla is alone on list 2 and carries the whole price.
    TAvdelningslista lista;
    lista.Exakt = true;
    // Level 3 keeps the group name "FYS" without padding.
    lista.Niva = 3;
    lista.Grupper = {"FYS"};
    QCOMPARE(lista.Kor(UtTextfil), 1);
    const QStringList rader = Brodrader(Textfilsidor(TextFilNamn).value(0));
    // Under exact mode Cilla's line bears 100.00, where the uniform split gives 66.67 per reader.
    QCOMPARE(rader.value(1), Kolumnrad({{0, "Kemisk tidskrift"}, {25, "   1"}, {40, "   100.00"}, {52, "  0"},
                                        {57, "     0.00"}, {67, "   100.00"}}));
}

void TestUtAvdelning::formularet()
{
    // A person without a department adds a blank code, listed first as 50 spaces, so the box holds
    // five entries.
    LaggTill(Person{.PsId = "E", .Namn = "Eva"});
    TfmUtAvdelning fm;
    fm.FormActivate();
    QCOMPARE(fm.cbAvdFrom->count(), 5);
    QCOMPARE(fm.cbAvdFrom->itemText(0), QString(50, ' '));
    // Level defaults to 50.
    QCOMPARE(fm.seRedNiva->value(), 50);
    fm.seRedNiva->setValue(4);
    // Index 3 is KEMI1 after the blank, ADM and FYS; with level 4 this yields one group and one
    // page.
    fm.cbAvdFrom->setCurrentIndex(3);
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(fm.SenastAntal(), 1);
    QCOMPARE(Texter(logg), QStringList{" 1 " + T(707)});
    QCOMPARE(Textfilsidor(TextFilNamn).size(), 1);
}

void TestUtAvdelning::avdelningarISvenskOrdning_data()
{
    QTest::addColumn<QStringList>("koder");
    QTest::addColumn<QString>("fran");
    QTest::addColumn<QString>("till");
    QTest::addColumn<QStringList>("grupper");
    QTest::newRow("case ignored: IT lies outside EK1..ek2")
        << QStringList{"EK1", "IT", "ek2"} << "EK1" << "ek2" << QStringList{"EK1", "EK2"};
    QTest::newRow("Å, Ä, Ö after Z")
        << QStringList{"Zon", "Åtta", "Ärm", "Öst"} << "Åtta" << "Öst" << QStringList{"ÅTTA", "ÄRM", "ÖST"};
    // From KEMI1 to Zon holds the fixture's KEMI1 and kemi2 and Zon, but not Åtta or Ärm, which
    // come after Z.
    QTest::newRow("Z before Å") << QStringList{"Zon", "Åtta", "Ärm"} << "KEMI1" << "Zon"
                                << QStringList{"KEMI1", "KEMI2", "ZON"};
}

// The department boxes list the codes as a Swedish reader orders them, and a
// range holds exactly the codes shown between its ends.
void TestUtAvdelning::avdelningarISvenskOrdning()
{
    QFETCH(QStringList, koder);
    QFETCH(QString, fran);
    QFETCH(QString, till);
    QFETCH(QStringList, grupper);
    // Extra persons with ids X0, X1 and so on carry the codes under test.
    for (qsizetype i = 0; i < koder.size(); ++i)
        LaggTill(Person{.PsId = "X" + QString::number(i), .Namn = "Extra", .F6 = koder[i]});
    TfmUtAvdelning fm;
    fm.FormActivate();
    QStringList visade;
    for (int i = 0; i < fm.cbAvdFrom->count(); ++i) visade << fm.cbAvdFrom->itemText(i);
    QStringList sorterade = visade;
    // The box order must equal SorteraNamn's order of the same texts.
    SorteraNamn(sorterade);
    QCOMPARE(visade, sorterade);
    fm.cbAvdFrom->setCurrentIndex(fm.cbAvdFrom->findText(fran));
    fm.cbAvdTom->setCurrentIndex(fm.cbAvdTom->findText(till));
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acFil);
    QStringList sidor;
    for (const QStringList &sida : Textfilsidor(TextFilNamn)) sidor << sida.value(3).trimmed().mid(T(62).size());
    QCOMPARE(sidor, grupper);
}

QTEST_MAIN(TestUtAvdelning)
#include "tst_utavdelning.moc"
