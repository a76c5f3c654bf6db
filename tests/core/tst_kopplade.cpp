#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "tests/fixtures/testinstallation.h"

#include <QtTest>

namespace {

}  // namespace

class TestKopplade : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { inst.reset(); }
    void kaskadByterTidskriftsId_data();
    void kaskadByterTidskriftsId();
    void kaskadTarBortTidskrift();
    void ansvarigaIFoljdTasBort();
    void dagankomstEnRad();
    void adresser();
    void reklamationsraderTasBort();

private:
    std::unique_ptr<TestInstallation> inst;
};

void TestKopplade::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    inst->sattArbetsstation(1);
    for (const QString ts : {"1", "10"}) {
        LaggTill(13, {ts, "ANNA", "1:1", "20240101120000"});
        LaggTill(15, {ts, "1:1", "LV" + ts, "1", "20240101", ""});
        LaggTill(16, {ts, "1:1", "1", "rad"});
        LaggTill(16, {ts, "1:1", "2", "rad"});
        LaggTill(12, {ts, "1", "2024"});
        LaggTill(12, {ts, "2", "2024"});
        LaggTill(10, {"ANNA", ts, "1"});
        LaggTill(10, {"BO", ts, "2"});
        LaggTill(11, {"ANNA", ts, "DB", "1"});
    }
    LaggTill(14, {"1", "LV1", "1", "1:2", "", "0/1", "1"});
    LaggTill(14, {"2", "LV1", "10", "1:2", "", "0/1", "1"});
    LaggTill(14, {"3", "LV1", "1", "1:3", "", "0/1", "1"});
}

void TestKopplade::kaskadByterTidskriftsId_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("falt0");
    QTest::addColumn<int>("antal");
    QTest::newRow("loans") << 13 << 0 << 0 << 1;
    QTest::newRow("claims") << 15 << 0 << 0 << 1;
    QTest::newRow("claim lines") << 16 << 0 << 0 << 2;
    QTest::newRow("issues") << 12 << 0 << 0 << 2;
    QTest::newRow("circulation rows") << 10 << 1 << 1 << 2;
    QTest::newRow("direct rows") << 11 << 1 << 1 << 1;
    QTest::newRow("preliminary claims, walked") << 14 << -1 << 2 << 2;
}

void TestKopplade::kaskadByterTidskriftsId()
{
    QFETCH(int, tabell);
    QFETCH(int, index);
    QFETCH(int, falt0);
    QFETCH(int, antal);
    const int fore = AntalPoster(tabell);
    AndraKopplade(tabell, index, 2, falt0, "1", "77");
    QCOMPARE(AntalPoster(tabell), fore);
    int nya = 0, tio = 0, ett = 0;
    for (const QString &rad : TabellRader(tabell)) {
        const QString v = rad.split('|')[falt0];
        nya += v == "77";
        tio += v == "10";
        ett += v == "1";
    }
    QCOMPARE(nya, antal);
    QCOMPARE(ett, 0);
    // Journal "10" shares the prefix "1" and must not move.
    QCOMPARE(tio, antal == 2 && tabell == 14 ? 1 : antal);
    QVERIFY(!QFile::exists(SparrfilNamn(tabell)));
}

void TestKopplade::kaskadTarBortTidskrift()
{
    const struct {
        int tabell, index, falt0;
    } steg[] = {{13, 0, 0}, {15, 0, 0}, {16, 0, 0}, {12, 0, 0}, {10, 1, 1}, {11, 1, 1}, {14, -1, 2}};
    for (const auto &s : steg) AndraKopplade(s.tabell, s.index, 5, s.falt0, "1", {});
    for (const auto &s : steg) {
        for (const QString &rad : TabellRader(s.tabell)) QVERIFY2(rad.split('|')[s.falt0] != "1", qPrintable(rad));
        QVERIFY(AntalPoster(s.tabell) > 0);
    }
    QCOMPARE(TabellRader(14), QStringList({"2|LV1|10|1:2||0/1|1"}));
}

void TestKopplade::ansvarigaIFoljdTasBort()
{
    LaggTill(19, {"1", "1", "EVA"});
    LaggTill(19, {"1", "2", "EVA"});
    LaggTill(19, {"1", "3", "BO"});
    LaggTill(19, {"2", "1", "EVA"});
    AndraKopplade(19, -1, 5, 2, "EVA", {});
    QCOMPARE(TabellRader(19), QStringList({"1|3|BO"}));
    AndraKopplade(19, -1, 5, 2, "BO", {});
    QCOMPARE(TabellRader(19), QStringList());
}

void TestKopplade::dagankomstEnRad()
{
    UppdateraDagankomst(2, "20241212", "5", "H");
    UppdateraDagankomst(2, "20241212", "5", "H");
    UppdateraDagankomst(2, "20241212", "5", "IH");
    UppdateraDagankomst(2, "", "5", "H");
    QCOMPARE(TabellRader(23), QStringList({"20241212|5|H", "20241212|5|IH"}));
    UppdateraDagankomst(5, "20241212", "5", "H");
    QCOMPARE(TabellRader(23), QStringList({"20241212|5|IH"}));
    QVERIFY(!QFile::exists(SparrfilNamn(23)));
}

void TestKopplade::adresser()
{
    SparaUrl("TS", "1", "U", 1, "http://www.");
    SparaUrl("TS", "1", "U", 2, "HTTP://WWW.");
    SparaUrl("TS", "1", "U", 3, "   ");
    QCOMPARE(AntalPoster(20), 0);
    SparaUrl("TS", "1", "U", 4, "https://tidskrift.se");
    SparaUrl("PS", "AB", "M", 3, "ab@bibl.se  ");
    SparaUrl("PS", "AB", "M", 1, "a@bibl.se");
    SparaUrl("PS", "ABC", "M", 2, "c@bibl.se");
    QCOMPARE(HamtaUrl("TS", "1", 4), QString("https://tidskrift.se"));
    QCOMPARE(HamtaUrl("TS", "1", 1), QString("http://www."));
    QCOMPARE(HamtaEpost("PS", "AB", 3), QString("ab@bibl.se"));
    QCOMPARE(HamtaEpost("PS", "AB", 2), QString());
    QCOMPARE(EpostAdresser("PS", "AB"), QStringList({"a@bibl.se", "ab@bibl.se"}));
}

void TestKopplade::reklamationsraderTasBort()
{
    QCOMPARE(Reklamationsnyckel("2024", "12345678901234"), QString("2024:1234567890"));
    TaBortReklamation("1", "1:1");
    QCOMPARE(TabellRader(15), QStringList({"10|1:1|LV10|1|20240101|"}));
    QCOMPARE(TabellRader(16).size(), 2);
    // No claim row: its lines stay.
    LaggTill(16, {"5", "1:1", "1", "rad"});
    TaBortReklamation("5", "1:1");
    QCOMPARE(TabellRader(16).size(), 3);
}

QTEST_MAIN(TestKopplade)
#include "tst_kopplade.moc"
