/*
 * Tests the TFornyelselista renewal list, the Prenumerationsperiod helper and the TfmUtPrenNy
 * form. init seeds three suppliers, the sender address in ComGlo, and five journals that differ
 * only in title, renewal month and supplier, one of them with a title long enough to wrap.
 * Journals with a blank or lettered month never qualify. The report writes one page per supplier
 * that has qualifying journals. Each page has an address header, supplier on the left and sender
 * from column 38, and then title lines sorted by title. cleanup also clears KopplingLv, since one
 * test replaces it.
 */
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "reports/tfmutprenny.h"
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

// Journal slots 1, 2, 3, 7, 11 in F3, F4, F5, F9, F13.
void SattKopplingar()
{
    KopplingTs = {};
    KopplingTs[1] = fTsReg::F3;
    KopplingTs[2] = fTsReg::F4;
    KopplingTs[3] = fTsReg::F5;
    KopplingTs[7] = fTsReg::F9;
    KopplingTs[11] = fTsReg::F13;
}

void LaggTillTs(const QString &id, const QString &titel, const QString &manad, const QString &lev)
{
    // Every journal has the same values in F3, F4, F5 and F13, so title lines differ only in title
    // and period.
    LaggTill(Tidskrift{.TsId = id, .Titel = titel, .F3 = "2", .F4 = "6", .F5 = "3", .F9 = manad, .F13 = "Avd 5"});
    LaggTill(TidskriftsLeverantor{.TsId = id, .LvId = lev});
}

// Drops the 11 header lines that sidhuvud checks, and any blank lines.
QStringList Titelrader(const QStringList &sida)
{
    QStringList t;
    for (const QString &rad : sida.mid(11))
        if (!rad.isEmpty()) t << rad;
    return t;
}

}  // namespace

class TestUtPrenNy : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void period_data();
    void period();
    void enSidaPerLeverantor();
    void sidhuvud();
    void adressUtanReklamationsfalt_data();
    void adressUtanReklamationsfalt();
    void utanTidskrifterIngenSida();

private:
    std::unique_ptr<Utskriftsmiljo> miljo;
};

void TestUtPrenNy::init()
{
    miljo = std::make_unique<Utskriftsmiljo>();
    QVERIFY(miljo->ok());
    SattKopplingar();
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Alfa Förlag", .F3 = "Box 1", .F4 = "111 11 Stad", .F5 = "Sverige"});
    LaggTill(Leverantor{.LvId = "L2", .Namn = "Beta AB"});
    LaggTill(Leverantor{.LvId = "L3", .Namn = "Gamma"});
    LaggTillTs("1", "Mars", "3", "L1");
    // At 53 characters this title wraps after "brytas" onto a second line.
    LaggTillTs("2", "En mycket lång titel som måste brytas på flera rader", "3", "L1");
    LaggTillTs("3", "Juni", "6", "L2");
    LaggTillTs("4", "Utan månad", "", "L3");
    LaggTillTs("5", "Bokstäver", "x", "L3");
    ComGlo.Avd = "Biblioteket";
    ComGlo.UtdAdr = "Gatan 1";
    ComGlo.PAdr = "222 22 Orten";
}

void TestUtPrenNy::cleanup()
{
    miljo.reset();
    KopplingTs = KopplingLv = TKoppling{};
}

void TestUtPrenNy::period_data()
{
    QTest::addColumn<int>("manad");
    QTest::addColumn<QDate>("idag");
    QTest::addColumn<QString>("period");
    // A month later than today's starts this year. The same or an earlier month starts next year,
    // and the period runs twelve months as MM.YY-MM.YY, e.g. month 6 seen in March 2026 gives
    // 06.26-05.27.
    QTest::newRow("January: within one year") << 1 << QDate(2026, 3, 15) << "01.27-12.27";
    QTest::newRow("later this year") << 6 << QDate(2026, 3, 15) << "06.26-05.27";
    QTest::newRow("in the renewal month itself: next year") << 3 << QDate(2026, 3, 1) << "03.27-02.28";
    QTest::newRow("January seen from December") << 1 << QDate(2026, 12, 31) << "01.27-12.27";
    QTest::newRow("December seen from January") << 12 << QDate(2026, 1, 1) << "12.26-11.27";
}

void TestUtPrenNy::period()
{
    QFETCH(int, manad);
    QFETCH(QDate, idag);
    QFETCH(QString, period);
    QCOMPARE(Prenumerationsperiod(manad, idag), period);
}

void TestUtPrenNy::enSidaPerLeverantor()
{
    TFornyelselista lista;
    lista.Idag = QDate(2026, 1, 10);
    // In January all months are in range: journals 1, 2 and 3 qualify. Gamma's journals have a
    // blank or lettered month, so Gamma gets no page.
    QCOMPARE(lista.Kor(UtTextfil), 3);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 2);
    // Titles are sorted, so the long title comes before "Mars", and both carry the period
    // 03.26-02.27.
    QCOMPARE(Titelrader(sidor[0]),
             QStringList({Kolumnrad({{0, "En mycket lång titel som måste brytas"}, {40, " 12"}, {44, "  3"},
                                     {49, "03.26-02.27"}, {62, "Avd 5"}}),
                          "på flera rader",
                          Kolumnrad({{0, "Mars"}, {40, " 12"}, {44, "  3"}, {49, "03.26-02.27"}, {62, "Avd 5"}})}));
    QCOMPARE(Titelrader(sidor[1]).size(), 1);
    QVERIFY(Titelrader(sidor[1])[0].startsWith("Juni"));
}

void TestUtPrenNy::sidhuvud()
{
    TFornyelselista lista;
    lista.Idag = QDate(2026, 1, 10);
    // The supplier range and TillManad 3 leave only Alfa Förlag's two March journals.
    lista.Leverantorer = TNamnintervall::Av("Alfa", "Alfa Förlag");
    lista.TillManad = 3;
    QCOMPARE(lista.Kor(UtTextfil), 2);
    const QList<QStringList> sidor = Textfilsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 1);
    const QStringList vantat = {
        Kolumnrad({{24, T(349)}, {63, "2026-01-10"}, {74, "1"}}),
        "",
        T(350),
        "",
        Kolumnrad({{0, "Alfa Förlag"}, {38, "Stadsbiblioteket"}}),
        Kolumnrad({{0, "Box 1"}, {38, "Biblioteket"}}),
        Kolumnrad({{0, "111 11 Stad"}, {38, "Gatan 1"}}),
        Kolumnrad({{0, "Sverige"}, {38, "222 22 Orten"}}),
        "",
        QString(80 - VansterMarginal - 2, '-'),
        T(351).trimmed(),
    };
    for (qsizetype i = 0; i < vantat.size(); ++i) QCOMPARE(sidor[0][i], vantat[i]);
}

void TestUtPrenNy::adressUtanReklamationsfalt_data()
{
    QTest::addColumn<bool>("fabrikskarta");
    // Slot numbers are 1-based: karta[0] fills slot 1.
    QTest::addColumn<QList<int>>("karta");  // slots 1-3 of the supplier map, unless the factory map
    QTest::addColumn<QStringList>("adress");
    const QString namn = "ACME Förlag AB";
    QTest::newRow("factory layout: claim fields and customer number passed over")
        << true << QList<int>{} << QStringList{namn, "Box 12", "123 45 Staden", "Sverige"};
    QTest::newRow("no map: fields 3-5") << false << QList<int>{0, 0, 0} << QStringList{namn, "2,3", "", "Kund 4711"};
    QTest::newRow("only the claim templates mapped")
        << false << QList<int>{fLvReg::F3, 0, 0} << QStringList{namn, "", "Kund 4711", "Box 12"};
    QTest::newRow("mapped fields after the address")
        << false << QList<int>{fLvReg::F9, fLvReg::F10, fLvReg::F11} << QStringList{namn, "2,3", "", "Kund 4711"};
}

// The renewal letter is addressed with the supplier's address, never its claim settings.
void TestUtPrenNy::adressUtanReklamationsfalt()
{
    QFETCH(bool, fabrikskarta);
    QFETCH(QList<int>, karta);
    QFETCH(QStringList, adress);
    if (fabrikskarta) {
        // Loads the standard supplier map, which puts slot 1 on F3 and slot 3 on F5.
        QVERIFY(LaddaKopplingar());
        QVERIFY(KopplingLv[1] == fLvReg::F3 && KopplingLv[3] == fLvReg::F5);
    } else {
        KopplingLv = {};
        for (int slot = 1; slot <= int(karta.size()); ++slot) KopplingLv[slot] = karta[slot - 1];
    }
    // Fields F3-F5 hold values unlike an address, and the address itself is in F6-F8.
    LaggTill(Leverantor{.LvId = "L9", .Namn = "ACME Förlag AB", .F3 = "2,3", .F4 = "", .F5 = "Kund 4711",
                        .F6 = "Box 12", .F7 = "123 45 Staden", .F8 = "Sverige"});
    LaggTillTs("9", "Acme Review", "3", "L9");
    TFornyelselista lista;
    lista.Idag = QDate(2026, 1, 10);
    lista.Leverantorer = TNamnintervall::Av("ACME Förlag AB", "ACME Förlag AB");
    QCOMPARE(lista.Kor(UtTextfil), 1);
    const QStringList sida = Textfilsidor(TextFilNamn).value(0);
    QStringList rader;
    for (qsizetype k = 0; k < 4; ++k) rader << sida.value(4 + k).left(38).trimmed();
    QCOMPARE(rader, adress);
}

void TestUtPrenNy::utanTidskrifterIngenSida()
{
    // Months 7-12: no journal; blank and lettered months never qualify.
    TFornyelselista lista;
    // Months 7-12 contain no valid renewal month, so no page and no PDF.
    lista.FranManad = 7;
    QCOMPARE(lista.Kor(UtSkrivare), 0);
    QCOMPARE(lista.Sidor(), 0);
    QVERIFY(!QFile::exists(PdfFil));
    TfmUtPrenNy fm;
    fm.FormActivate();
    // All three suppliers are offered.
    QCOMPARE(fm.cbLvFrom->count(), 3);
    fm.seFrom->setValue(1);
    fm.seTom->setValue(2);
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(fm.SenastAntal(), 0);
    // The form run over months 1-2 finds nothing and leaves the text file empty.
    QCOMPARE(LasFil(TextFilNamn), QByteArray());
}

QTEST_MAIN(TestUtPrenNy)
#include "tst_utprenny.moc"
