/*
 * Checks the cascades that keep linked tables in step with a journal or person id, the table of
 * daily arrivals, stored web and e-mail addresses, and the removal of a claim with its lines. init
 * gives each test a fresh installation as workstation 1 and seeds, for journals "1" and "10", a
 * loan, a claim, two claim lines, two issues, two circulation rows and a direct copy, plus three
 * preliminary claims, two of them for journal 1; cleanup drops the installation. Journal "10"
 * begins with "1", so every check also catches a match on a prefix. Rows are compared as their
 * fields joined by '|', as TabellRader returns them.
 */
#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QtTest>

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
    // Recreated by init and reset by cleanup, so every test function starts from the same seeded
    // files.
    std::unique_ptr<TestInstallation> inst;
};

void TestKopplade::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    inst->sattArbetsstation(1);
    for (const QString ts : {"1", "10"}) {
        LaggTill(Utlan{.TsId = ts, .PsId = "ANNA", .Hanvisning = "1:1", .LanTid = "20240101120000"});
        LaggTill(Reklamation{.TsId = ts, .Hanvisning = "1:1", .LvId = "LV" + ts, .Status = "1",
                             .ReklDatum = "20240101"});
        LaggTill(Reklamationsrad{.TsId = ts, .Hanvisning = "1:1", .RadNr = "1", .RadText = "rad"});
        LaggTill(Reklamationsrad{.TsId = ts, .Hanvisning = "1:1", .RadNr = "2", .RadText = "rad"});
        LaggTill(Ankomst{.TsId = ts, .RadNr = "1", .Ar = "2024"});
        LaggTill(Ankomst{.TsId = ts, .RadNr = "2", .Ar = "2024"});
        LaggTill(Cirkulation{.PsId = "ANNA", .TsId = ts, .ListNr = "1"});
        LaggTill(Cirkulation{.PsId = "BO", .TsId = ts, .ListNr = "2"});
        LaggTill(Direktexemplar{.PsId = "ANNA", .TsId = ts, .Typ = "DB", .Antal = "1"});
    }
    LaggTill(PrelReklamation{.LopNr = "1", .LvId = "LV1", .TsId = "1", .Hanvisning = "1:2", .Exemplar = "0/1",
                             .MallNr = "1"});
    LaggTill(PrelReklamation{.LopNr = "2", .LvId = "LV1", .TsId = "10", .Hanvisning = "1:2", .Exemplar = "0/1",
                             .MallNr = "1"});
    LaggTill(PrelReklamation{.LopNr = "3", .LvId = "LV1", .TsId = "1", .Hanvisning = "1:3", .Exemplar = "0/1",
                             .MallNr = "1"});
}

void TestKopplade::kaskadByterTidskriftsId_data()
{
    QTest::addColumn<int>("tabell");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("falt");
    QTest::addColumn<int>("antal");
    // antal is how many rows of journal 1 init put in the table, the number expected to get the
    // new id 77.
    QTest::newRow("loans") << int(tbTsLan) << int(ixPrimar) << int(fTsLan::TsId) << 1;
    QTest::newRow("claims") << int(tbRekl) << int(ixPrimar) << int(fRekl::TsId) << 1;
    QTest::newRow("claim lines") << int(tbReklData) << int(ixPrimar) << int(fReklData::TsId) << 2;
    QTest::newRow("issues") << int(tbAnKom) << int(ixPrimar) << int(fAnKom::TsId) << 2;
    QTest::newRow("circulation rows") << int(tbPsTsCirk) << int(ixSekundar) << int(fPsTsCirk::TsId) << 2;
    QTest::newRow("direct rows") << int(tbPsTsDir) << int(ixSekundar) << int(fPsTsDir::TsId) << 1;
    // A table without a usable index is walked with ixIngen; here journal 1 has two rows and
    // journal 10 one, unlike the other tables.
    QTest::newRow("preliminary claims, walked") << int(tbPrelRekl) << ixIngen << int(fPrelRekl::TsId) << 2;
}

void TestKopplade::kaskadByterTidskriftsId()
{
    QFETCH(int, tabell);
    QFETCH(int, index);
    QFETCH(int, falt);
    QFETCH(int, antal);
    const int fore = AntalPoster(tabell);
    // Field constants count from 1 and the cascade takes a position counted from 0, as the split
    // row does.
    AndraKopplade(tabell, index, kaAndra, falt - 1, "1", "77");
    // Renaming neither adds nor removes rows.
    QCOMPARE(AntalPoster(tabell), fore);
    int nya = 0, tio = 0, ett = 0;
    for (const QString &rad : TabellRader(tabell)) {
        const QString v = rad.split('|')[falt - 1];
        nya += v == "77";
        tio += v == "10";
        ett += v == "1";
    }
    QCOMPARE(nya, antal);
    QCOMPARE(ett, 0);
    // Journal "10" shares the prefix "1" and must not move.
    QCOMPARE(tio, antal == 2 && tabell == tbPrelRekl ? 1 : antal);
    // No lock file may be left behind once the cascade is done.
    QVERIFY(!QFile::exists(SparrfilNamn(tabell)));
}

void TestKopplade::kaskadTarBortTidskrift()
{
    const struct {
        int tabell, index, falt;
    } steg[] = {{tbTsLan, ixPrimar, fTsLan::TsId},         {tbRekl, ixPrimar, fRekl::TsId},
                {tbReklData, ixPrimar, fReklData::TsId},   {tbAnKom, ixPrimar, fAnKom::TsId},
                {tbPsTsCirk, ixSekundar, fPsTsCirk::TsId}, {tbPsTsDir, ixSekundar, fPsTsDir::TsId},
                {tbPrelRekl, ixIngen, fPrelRekl::TsId}};
    // Journal 1 is removed from every table before any table is checked.
    for (const auto &s : steg) AndraKopplade(s.tabell, s.index, kaTaBort, s.falt - 1, "1", {});
    for (const auto &s : steg) {
        for (const QString &rad : TabellRader(s.tabell))
            QVERIFY2(rad.split('|')[s.falt - 1] != "1", qPrintable(rad));
        // Each table keeps journal 10's rows, so the delete did not match on the prefix.
        QVERIFY(AntalPoster(s.tabell) > 0);
    }
    // Only preliminary claim 2 remains; its fifth field was never set and stays empty.
    QCOMPARE(TabellRader(tbPrelRekl), QStringList({"2|LV1|10|1:2||0/1|1"}));
}

void TestKopplade::ansvarigaIFoljdTasBort()
{
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "1", .PsId = "EVA"});
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "2", .PsId = "EVA"});
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "3", .PsId = "BO"});
    LaggTill(Ansvarig{.TsId = "2", .SekvNr = "1", .PsId = "EVA"});
    // Removing EVA takes all three of its rows, including the consecutive sequence numbers 1 and 2
    // of journal 1 and the row of journal 2.
    AndraKopplade(tbAnsvar, ixIngen, kaTaBort, fAnsvar::PsId - 1, "EVA", {});
    QCOMPARE(TabellRader(tbAnsvar), QStringList({"1|3|BO"}));
    AndraKopplade(tbAnsvar, ixIngen, kaTaBort, fAnsvar::PsId - 1, "BO", {});
    QCOMPARE(TabellRader(tbAnsvar), QStringList());
}

void TestKopplade::dagankomstEnRad()
{
    // Adding the same date, number and kind twice keeps one row; another kind is a row of its own,
    // and an empty date adds nothing.
    UppdateraDagankomst(daLaggTill, "20241212", "5", "H");
    UppdateraDagankomst(daLaggTill, "20241212", "5", "H");
    UppdateraDagankomst(daLaggTill, "20241212", "5", "IH");
    UppdateraDagankomst(daLaggTill, "", "5", "H");
    QCOMPARE(TabellRader(tbDagAnkom), QStringList({"20241212|5|H", "20241212|5|IH"}));
    // Removal takes only the row with all three values equal.
    UppdateraDagankomst(daTaBort, "20241212", "5", "H");
    QCOMPARE(TabellRader(tbDagAnkom), QStringList({"20241212|5|IH"}));
    QVERIFY(!QFile::exists(SparrfilNamn(tbDagAnkom)));
}

void TestKopplade::adresser()
{
    SparaUrl("TS", "1", "U", 1, "http://www.");
    SparaUrl("TS", "1", "U", 2, "HTTP://WWW.");
    SparaUrl("TS", "1", "U", 3, "   ");
    QCOMPARE(AntalPoster(tbURL), 0);
    SparaUrl("TS", "1", "U", 4, "https://tidskrift.se");
    SparaUrl("PS", "AB", "M", 3, "ab@bibl.se  ");
    SparaUrl("PS", "AB", "M", 1, "a@bibl.se");
    SparaUrl("PS", "ABC", "M", 2, "c@bibl.se");
    QCOMPARE(HamtaUrl("TS", "1", 4), QString("https://tidskrift.se"));
    QCOMPARE(HamtaUrl("TS", "1", 1), QString("http://www."));
    // Trailing blanks are dropped when stored; a number with nothing stored gives an empty text.
    QCOMPARE(HamtaEpost("PS", "AB", 3), QString("ab@bibl.se"));
    QCOMPARE(HamtaEpost("PS", "AB", 2), QString());
    // All e-mail addresses of AB in number order, 1 before 3, without those of ABC.
    QCOMPARE(EpostAdresser("PS", "AB"), QStringList({"a@bibl.se", "ab@bibl.se"}));
}

void TestKopplade::reklamationsraderTasBort()
{
    // The key is the first argument, a colon and the first 10 characters of the second:
    // "2024:1234567890".
    QCOMPARE(Reklamationsnyckel("2024", "12345678901234"), QString("2024:1234567890"));
    // Removes claim 1:1 of journal 1 and its two lines; journal 10's claim and lines stay.
    TaBortReklamation("1", "1:1");
    QCOMPARE(TabellRader(tbRekl), QStringList({"10|1:1|LV10|1|20240101|"}));
    QCOMPARE(TabellRader(tbReklData).size(), 2);
    // No claim row: its lines stay.
    LaggTill(Reklamationsrad{.TsId = "5", .Hanvisning = "1:1", .RadNr = "1", .RadText = "rad"});
    TaBortReklamation("5", "1:1");
    // With no claim row to remove, the added line survives and the count is 3.
    QCOMPARE(TabellRader(tbReklData).size(), 3);
}

QTEST_MAIN(TestKopplade)
#include "tst_kopplade.moc"
