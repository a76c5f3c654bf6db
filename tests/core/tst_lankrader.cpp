#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/data/lankrader.h"
#include "core/formkit/lankvisning.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "tests/fixtures/testinstallation.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

namespace {

// One fixed column: left-aligned, blank-padded or cut.
QString K(const QString &text, int bredd)
{
    return text.leftJustified(bredd, u' ', true);
}

// "<160>" and the like stand for numbered texts.
QString MedTexter(QString text)
{
    for (int nr : {160, 179, 286, 287}) text.replace(QString("<%1>").arg(nr), HamtaText(nr));
    return text;
}

QStringList Rader(const QList<QStringList> &rader)
{
    QStringList ut;
    for (const QStringList &r : rader) ut << r.join('|');
    return ut;
}

// Name 35, id 15, person slot 3 15, person slot 1 15.
QString Person(const QString &namn, const QString &id, const QString &slot3, const QString &slot1)
{
    return K(namn, 35) + K(id, 15) + K(slot3, 15) + K(slot1, 15);
}

// Title 60, id 10, journal slots 6, 3, 4.
QString Tidskrift(const QString &titel, const QString &id, const QString &pris, const QString &ex, const QString &cirk)
{
    return K(titel, 60) + K(id, 10) + K(pris, 10) + K(ex, 3) + K(cirk, 3);
}

}  // namespace

class TestLankrader : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void amnen();
    void leverantorer();
    void ansvariga();
    void returlista_data();
    void returlista();
    void skrivReturlista();
    void returpersoner();
    void direktmottagare_data();
    void direktmottagare();
    void innehallsmottagareGrupper_data();
    void innehallsmottagareGrupper();
    void innehallsmottagareSorteras();
    void epostmottagare_data();
    void epostmottagare();
    void texter();
    void ankomsthistorik_data();
    void ankomsthistorik();
    void ankomsthistorikRad();
    void personensTs_data();
    void personensTs();
    void lan_data();
    void lan();
    void lanRad();
    void laggTillListpost_data();
    void laggTillListpost();
    void hamtaListpost_data();
    void hamtaListpost();
    void raknaOchSumma_data();
    void raknaOchSumma();
    void fyllerKomponenter();

private:
    std::unique_ptr<TestInstallation> inst;
};

void TestLankrader::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    KopplingTs = TKoppling{};
    KopplingPs = TKoppling{};
    KopplingTs[3] = 3;
    KopplingTs[4] = 4;
    KopplingTs[6] = 6;
    KopplingPs[1] = 3;
    KopplingPs[3] = 4;
    Skalfaktor = 1.0;
    LaggTill(tbTsReg, {"1", "Acta Chemica", "2", "3", "", "450"});
    LaggTill(tbTsReg, {"10", "Bibliotekstidningen", "1", "1", "", "99.50"});
    LaggTill(tbPsReg, {"AB", "Berg, Anna", "LAB", "KEMI"});
    LaggTill(tbPsReg, {"ABC", "Öberg, Carl", "LAB", "FYS"});
    LaggTill(tbPsReg, {"EVA", "Ek, Eva", "ADM", "BIB"});
}

void TestLankrader::cleanup()
{
    inst.reset();
    KopplingTs = TKoppling{};
    KopplingPs = TKoppling{};
    Skalfaktor = 1.0;
    AktuellPost = TPost();
}

void TestLankrader::amnen()
{
    LaggTill(tbAmReg, {"K1", "Kemi"});
    LaggTill(tbAmReg, {"K3", "Fysik"});
    LaggTill(tbAmReg, {"K9", "Musik"});
    LaggTill(tbTsAmne, {"1", "K1"});
    LaggTill(tbTsAmne, {"1", "K2"});  // no subject record
    LaggTill(tbTsAmne, {"1", "K3"});
    LaggTill(tbTsAmne, {"10", "K9"});
    LaggTill(tbTsAmne, {"2", "K2"});
    ComLok.NamnBredd[tbAmReg] = 4;
    QCOMPARE(Rader(VisaAmnen("1")), QStringList({"Kemi|K1", "Fysik|K3"}));
    QCOMPARE(Rader(VisaAmnen("10")), QStringList({"Musik|K9"}));
    QCOMPARE(ListaAmnen("1"), QStringList({"K1  \\Kemi", "K3  \\Fysik"}));
    QCOMPARE(ForstaAmne("1"), QString("Kemi"));
    QCOMPARE(ForstaAmne("10"), QString("Musik"));
    QCOMPARE(ForstaAmne("2"), QString());
    QCOMPARE(ForstaAmne("3"), QString());
}

void TestLankrader::leverantorer()
{
    LaggTill(tbLvReg, {"L1", "Lev Ett"});
    LaggTill(tbLvReg, {"L9", "Lev Nio"});
    LaggTill(tbTsLev, {"1", "L1"});
    LaggTill(tbTsLev, {"1", "L2"});  // no supplier record
    LaggTill(tbTsLev, {"10", "L9"});
    QCOMPARE(Rader(VisaLeverantorer("1")), QStringList({"Lev Ett|L1", "|L2"}));
    QCOMPARE(Rader(VisaLeverantorer("10")), QStringList({"Lev Nio|L9"}));

    TPost post;
    post[fLvReg::LvId] = "orört";
    QVERIFY(!HamtaLeverantor("2", post));
    QCOMPARE(post[fLvReg::LvId], QString("orört"));
    QVERIFY(HamtaLeverantor("1", post));
    QCOMPARE(post[fLvReg::LvId], QString("L1"));
    QCOMPARE(post[fLvReg::Namn], QString("Lev Ett"));
}

void TestLankrader::ansvariga()
{
    LaggTill(tbAnsvar, {"1", "1", "EVA"});
    LaggTill(tbAnsvar, {"1", "2", "AB"});
    LaggTill(tbAnsvar, {"1", "10", "GONE"});
    LaggTill(tbAnsvar, {"10", "1", "ABC"});
    QCOMPARE(Rader(VisaAnsvariga("1")), QStringList({"Ek, Eva|EVA", "Berg, Anna|AB", "|GONE"}));
    QCOMPARE(Rader(VisaAnsvariga("10")), QStringList({"Öberg, Carl|ABC"}));
    // 80 pixels: names padded to 80 div 8 + 5 = 15; a longer name is kept whole.
    QCOMPARE(ListaAnsvariga("1", 80),
             QStringList({"Ek, Eva        \\EVA", "Berg, Anna     \\AB", "               \\GONE"}));
    QCOMPARE(ListaAnsvariga("10", 0), QStringList({"Öberg, Carl\\ABC"}));
}

void TestLankrader::returlista_data()
{
    QTest::addColumn<int>("antal");
    QTest::addColumn<QStringList>("rutt");
    QTest::addColumn<QStringList>("forvantat");
    QTest::newRow("sequences 1 and 5 in 3 slots")
        << 3 << QStringList({"1|AB", "5|EVA"})
        << QStringList({"1|Berg, Anna|AB", "2|<160>|*1", "3|Ek, Eva|EVA"});
    QTest::newRow("stop kept by the last reader")
        << 2 << QStringList({"2|*2"}) << QStringList({"1|<160>|*1", "2|<179>|*2"});
    QTest::newRow("missing person leaves the slot")
        << 2 << QStringList({"1|EVA", "2|GONE"}) << QStringList({"1|Ek, Eva|EVA", "2|<160>|*1"});
    QTest::newRow("sequence 0 has no slot")
        << 2 << QStringList({"0|AB"}) << QStringList({"1|<160>|*1", "2|<160>|*1"});
    QTest::newRow("no copies, no slots") << 0 << QStringList({"1|AB", "2|*2"}) << QStringList();
    QTest::newRow("later rows overwrite the last slot")
        << 1 << QStringList({"1|AB", "2|EVA", "3|*2"}) << QStringList({"1|<179>|*2"});
}

void TestLankrader::returlista()
{
    QFETCH(int, antal);
    QFETCH(QStringList, rutt);
    QFETCH(QStringList, forvantat);
    for (const QString &r : rutt) LaggTill(tbRetur, {"1", r.section('|', 0, 0), r.section('|', 1)});
    // Journal "10" sorts right after "1" and must not be read as its rows.
    LaggTill(tbRetur, {"10", "1", "ABC"});
    LaggTill(tbRetur, {"10", "2", "ABC"});
    for (QString &f : forvantat) f = MedTexter(f);
    QCOMPARE(Rader(VisaReturlista("1", antal)), forvantat);
}

void TestLankrader::skrivReturlista()
{
    LaggTill(tbRetur, {"1", "1", "AB"});
    LaggTill(tbRetur, {"1", "3", "*2"});
    LaggTill(tbRetur, {"10", "2", "ABC"});
    const QStringList forvantat = {
        "1  Berg, Anna     \\AB",
        "2  " + HamtaText(160).leftJustified(15) + "\\*1",
        "3  " + HamtaText(179).leftJustified(15) + "\\*2",
    };
    QCOMPARE(SkrivReturlista("1", 3, 80), forvantat);
    QCOMPARE(SkrivReturlista("1", 0, 80), QStringList());
}

void TestLankrader::returpersoner()
{
    LaggTill(tbRetur, {"1", "1", "AB"});
    LaggTill(tbRetur, {"1", "2", "*2"});
    LaggTill(tbRetur, {"1", "3", "GONE"});
    LaggTill(tbRetur, {"1", "4", "EVA"});
    LaggTill(tbRetur, {"10", "1", "ABC"});
    const QStringList rader = ListaReturpersoner("1");
    QCOMPARE(rader, QStringList({Person("Berg, Anna", "AB", "KEMI", "LAB") + " ",
                                 Person("Ek, Eva", "EVA", "BIB", "ADM") + " "}));
    QCOMPARE(rader[0].size(), 81);
    QCOMPARE(ListaReturpersoner("2"), QStringList());
}

void TestLankrader::direktmottagare_data()
{
    QTest::addColumn<QString>("typer");
    QTest::addColumn<QStringList>("forvantat");
    const QString ab = Person("Berg, Anna", "AB", "KEMI", "LAB") + K("2", 5) + K("DB", 4);
    const QString abc = Person("Öberg, Carl", "ABC", "FYS", "LAB") + K("1", 5) + K("DI", 4);
    const QString eva = Person("Ek, Eva", "EVA", "BIB", "ADM") + K("1", 5) + K("IH", 4);
    QTest::newRow("DI lists no DB") << "DI" << QStringList({abc});
    QTest::newRow("DB") << "DB" << QStringList({ab});
    QTest::newRow("DIDB in journal order") << "DIDB" << QStringList({ab, abc});
    QTest::newRow("IH") << "IH" << QStringList({eva});
    QTest::newRow("no kinds") << "" << QStringList();
}

void TestLankrader::direktmottagare()
{
    QFETCH(QString, typer);
    QFETCH(QStringList, forvantat);
    LaggTill(tbPsTsDir, {"AB", "1", "DB", "2"});
    LaggTill(tbPsTsDir, {"ABC", "1", "DI", "1"});
    LaggTill(tbPsTsDir, {"EVA", "1", "IH", "1"});
    LaggTill(tbPsTsDir, {"EVA", "1", "", "1"});  // empty kind: never listed
    LaggTill(tbPsTsDir, {"GONE", "1", "DI", "3"});
    LaggTill(tbPsTsDir, {"AB", "10", "DI", "5"});
    const QStringList rader = ListaDirektmottagare("1", typer);
    QCOMPARE(rader, forvantat);
    for (const QString &r : rader) QCOMPARE(r.size(), 89);
}

void TestLankrader::innehallsmottagareGrupper_data()
{
    QTest::addColumn<int>("grupper");
    QTest::addColumn<QString>("forvantat");
    QTest::newRow("seven in three groups") << 3 << "1112233";
    QTest::newRow("one group") << 1 << "1111111";
    QTest::newRow("no count set counts as one") << 0 << "1111111";
    QTest::newRow("negative count") << -2 << "1111111";
    QTest::newRow("one each") << 7 << "1234567";
    QTest::newRow("more groups than readers") << 9 << "1234567";
    QTest::newRow("two groups") << 2 << "1111222";
}

void TestLankrader::innehallsmottagareGrupper()
{
    QFETCH(int, grupper);
    QFETCH(QString, forvantat);
    for (int i = 1; i <= 7; ++i) {
        const QString id = QString("P%1").arg(i);
        LaggTill(tbPsReg, {id, QString("Namn %1").arg(i), "AVD"});
        LaggTill(tbPsTsDir, {id, "5", "IH", "1"});
    }
    LaggTill(tbPsTsDir, {"AB", "5", "DB", "1"});
    LaggTill(tbPsTsDir, {"AB", "50", "IH", "1"});
    const QStringList rader = ListaInnehallsmottagare("5", grupper);
    QCOMPARE(rader.size(), 7);
    QString grupp;
    for (int i = 0; i < rader.size(); ++i) {
        QCOMPARE(rader[i].size(), 67);
        QCOMPARE(rader[i].mid(52).trimmed(), QString("P%1").arg(i + 1));
        QCOMPARE(rader[i].left(1), QString(" "));
        grupp += rader[i].mid(1, 1);
    }
    QCOMPARE(grupp, forvantat);
}

void TestLankrader::innehallsmottagareSorteras()
{
    const struct {
        const char *id, *namn, *slot1;
    } personer[] = {
        {"Q1", "Örn", "b"}, {"Q2", "Zorn", "B"}, {"Q3", "alm", "B"}, {"Q4", "Ärla", "B"}, {"Q5", "Ås", "a"},
    };
    for (const auto &p : personer) {
        LaggTill(tbPsReg, {p.id, QString::fromUtf8(p.namn), p.slot1});
        LaggTill(tbPsTsDir, {p.id, "5", "IH", "1"});
    }
    LaggTill(tbPsTsDir, {"GONE", "5", "IH", "1"});
    const QStringList rader = ListaInnehallsmottagare("5", 12);
    QStringList ordning;
    for (const QString &r : rader) ordning << r.mid(52).trimmed();
    QCOMPARE(ordning, QStringList({"Q5", "Q3", "Q2", "Q4", "Q1"}));
    QCOMPARE(rader[0], " 1" + K("a", 15) + K("Ås", 35) + K("Q5", 15));
    QCOMPARE(rader[4].left(2), QString(" 5"));
}

void TestLankrader::epostmottagare_data()
{
    QTest::addColumn<QString>("typer");
    QTest::addColumn<QStringList>("forvantat");
    QTest::addColumn<int>("medAdress");
    const QString anna = K("Berg, Anna", 24) + " anna@bibl.se";
    const QString eva = K("Ek, Eva", 24) + " ";
    const QString carl = K("Öberg, Carl", 24) + " carl@bibl.se";
    QTest::newRow("CI: every reader in name order") << "CI" << QStringList({anna, eva, carl}) << 2;
    QTest::newRow("IH: contents recipients only") << "IH" << QStringList({eva}) << 0;
    QTest::newRow("DB") << "DB" << QStringList({carl}) << 1;
    QTest::newRow("CI and DB, readers and recipients") << "CIDB" << QStringList({anna, eva, carl, carl}) << 3;
    QTest::newRow("nothing asked") << "" << QStringList() << 0;
}

void TestLankrader::epostmottagare()
{
    QFETCH(QString, typer);
    QFETCH(QStringList, forvantat);
    QFETCH(int, medAdress);
    for (const QString ps : {"EVA", "ABC", "AB", "GONE"}) LaggTill(tbPsTsCirk, {ps, "1", "1", "", "1"});
    LaggTill(tbPsTsCirk, {"EVA", "10", "1", "", "1"});
    LaggTill(tbPsTsDir, {"EVA", "1", "IH", "1"});
    LaggTill(tbPsTsDir, {"ABC", "1", "DB", "1"});
    LaggTill(tbPsTsDir, {"AB", "10", "DB", "1"});
    SparaUrl("PS", "AB", "M", 1, "anna@bibl.se");
    SparaUrl("PS", "ABC", "M", 1, "carl@bibl.se");
    SparaUrl("PS", "EVA", "M", 2, "eva@bibl.se");  // only address 1 counts
    QStringList lista{"gammal rad"};
    QCOMPARE(ListaEpostmottagare(typer, "1", lista), medAdress);
    QCOMPARE(lista, forvantat);
}

void TestLankrader::texter()
{
    LaggTill(tbTsAnm, {"1", "1", "Rad ett"});
    LaggTill(tbTsAnm, {"1", "3", "Rad tre"});
    LaggTill(tbTsAnm, {"1", "20", "Rad tjugo"});
    LaggTill(tbTsAnm, {"10", "1", "Annan"});
    QCOMPARE(VisaAnmarkning("1"), QStringList({"Rad ett", "Rad tre", "Rad tjugo"}));
    QCOMPARE(VisaAnmarkning("2"), QStringList());

    LaggTill(tbBiblData, {"N1", "1", "Första"});
    LaggTill(tbBiblData, {"N1", "2", "Andra"});
    LaggTill(tbBiblData, {"N10", "1", "Fel"});
    QCOMPARE(VisaBiblText("N1"), QStringList({"Första", "Andra"}));

    LaggTill(tbTocData, {"20240101120000", "1", "Del ett\r\n"});
    LaggTill(tbTocData, {"20240101120000", "2", "del två"});
    LaggTill(tbTocData, {"20240101120001", "1", "Fel"});
    QCOMPARE(VisaTocText("20240101120000"), QString("Del ett\r\ndel två"));
    QCOMPARE(VisaTocText("2024"), QString());
}

void TestLankrader::ankomsthistorik_data()
{
    QTest::addColumn<QString>("tsId");
    QTest::addColumn<bool>("behall");
    QTest::addColumn<QStringList>("radnummer");
    QTest::newRow("ends at the last counting row") << "1" << false << QStringList({"1", "2", "3", "4"});
    QTest::newRow("keep every row") << "1" << true << QStringList({"1", "2", "3", "4", "5", "6"});
    QTest::newRow("highest id ends at the last counting row") << "9" << false << QStringList({"1", "2"});
    QTest::newRow("highest id, kept") << "9" << true << QStringList({"1", "2", "3"});
    QTest::newRow("nothing counts") << "10" << false << QStringList();
    QTest::newRow("nothing counts, kept") << "10" << true << QStringList({"1", "2"});
}

void TestLankrader::ankomsthistorik()
{
    QFETCH(QString, tsId);
    QFETCH(bool, behall);
    QFETCH(QStringList, radnummer);
    // Fields 1-15: journal, row, year, volume, issue, arrival date, volumes per
    // year, issues per volume, expected, arrived, returned, status, watch date, watch text, contents id.
    const auto rad = [](const QString &ts, const QString &nr, const QString &datum, const QString &status,
                        const QString &bevDatum, const QString &bevText, const QString &toc) {
        LaggTill(tbAnKom, {ts, nr, "2024", "1", nr, datum, "1", "12", "1", "0", "0", status, bevDatum, bevText, toc});
    };
    rad("1", "1", "20240110", "0", "", "", "");
    rad("1", "2", "", "0", "20240301", "", "");  // watch date
    rad("1", "3", "", "0", "", "", "");
    rad("1", "4", "", "0", "", "", "20240401000000");  // contents id
    rad("1", "5", " ", "0", "", " ", "");  // blanks do not count
    rad("1", "6", "", "0", "", "", "");
    rad("10", "1", "", "0", "", "", "");
    rad("10", "2", "", "", "", "", "");
    rad("9", "1", "", "1", "", "", "");  // status "1"
    rad("9", "2", "", "0", "", "bevaka", "");  // watch text
    rad("9", "3", "", "0", "", "", "");
    const QStringList lista = ListaAnkomsthistorik(tsId, behall);
    QStringList nummer;
    for (const QString &r : lista) {
        QCOMPARE(r.size(), 90);
        nummer << r.mid(72, 4).trimmed();
    }
    QCOMPARE(nummer, radnummer);
}

void TestLankrader::ankomsthistorikRad()
{
    LaggTill(tbAnKom, {"7", "12", "2024", "12", "3/4", "20240301", "1", "12", "2", "1", "0", "2", "20240315",
                  "ring förlaget", "20240301120000"});
    LaggTill(tbAnKom, {"7", "13", "2024", "12", "5", "20240402", "1", "12", "2", "2", "1", "1", "", "", ""});
    const QStringList lista = ListaAnkomsthistorik("7", false);
    QCOMPARE(lista.size(), 2);
    QCOMPARE(lista[0], K("2024", 5) + K("12", 6) + K("3/4", 10) + K("20240301", 9) + K("1(2)0", 9)
                           + K("* " + HamtaText(286) + "#", 9) + K("20240315", 8) + K("1", 3) + K("2", 3)
                           + K("0", 3) + "2" + K("1", 3) + K("12", 3) + K("12", 4) + "20240301120000");
    QCOMPARE(lista[1], K("2024", 5) + K("12", 6) + K("5", 10) + K("20240402", 9) + K("2(2)1", 9)
                           + K(HamtaText(287), 9) + K("", 8) + K("2", 3) + K("2", 3) + K("1", 3) + "1"
                           + K("1", 3) + K("12", 3) + K("13", 4) + K("", 14));
}

void TestLankrader::personensTs_data()
{
    QTest::addColumn<QString>("psId");
    QTest::addColumn<QString>("bokstaver");
    QTest::addColumn<QStringList>("forvantat");
    const QString acta = Tidskrift("Acta Chemica", "1", "450", "2", "3");
    const QString bibl = Tidskrift("Bibliotekstidningen", "10", "99.50", "1", "1");
    const QString saknas = Tidskrift("", "", "", "", "");
    const QString c = "C" + acta + "2  " + "H " + "01" + "  ";
    const QString d1 = "D" + acta + "       " + "2 " + "DB  ";
    const QString d10 = "D" + bibl + "       " + "5 " + "DI  ";
    const QString dSaknas = "D" + saknas + "       " + "1 " + "DB  ";
    const QString r = "R" + bibl + "       " + "2 ";
    const QString i = "I" + acta + "       " + "1 " + "IH  ";
    QTest::newRow("all letters, in the order C D R I")
        << "AB" << "IRDC" << QStringList({c, d1, d10, dSaknas, r, i});
    QTest::newRow("C and D") << "AB" << "CD" << QStringList({c, d1, d10, dSaknas});
    QTest::newRow("return only") << "AB" << "R" << QStringList({r});
    QTest::newRow("person ABC is not AB") << "ABC" << "CDRI"
        << QStringList({"D" + bibl + "       " + "4 " + "DB  "});
    QTest::newRow("no letters") << "AB" << "" << QStringList();
}

void TestLankrader::personensTs()
{
    QFETCH(QString, psId);
    QFETCH(QString, bokstaver);
    QFETCH(QStringList, forvantat);
    LaggTill(tbPsTsCirk, {"AB", "1", "2", "H", "01"});
    LaggTill(tbPsTsCirk, {"AB", "77", "1", "", "02"});  // missing journal: no line
    LaggTill(tbPsTsDir, {"AB", "1", "DB", "2"});
    LaggTill(tbPsTsDir, {"AB", "1", "IH", "1"});
    LaggTill(tbPsTsDir, {"AB", "10", "DI", "5"});
    LaggTill(tbPsTsDir, {"AB", "66", "DB", "1"});  // missing journal: a line with blanks
    LaggTill(tbPsTsDir, {"ABC", "10", "DB", "4"});
    LaggTill(tbRetur, {"10", "2", "AB"});
    LaggTill(tbRetur, {"1", "1", "ABC2"});
    const QStringList rader = ListaPersonensTs(psId, bokstaver);
    QCOMPARE(rader, forvantat);
}

void TestLankrader::lan_data()
{
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tillstand");
    QTest::addColumn<QStringList>("forvantat");
    QTest::newRow("journal 1, not 10") << "1" << int(ixPrimar) << "0"
        << QStringList({"1|000000000000000|1:3", "1|AB|1:1", "1|ABC|1:2"});
    QTest::newRow("journal 10") << "10" << int(ixPrimar) << "0" << QStringList({"10|AB|2:1"});
    QTest::newRow("person AB, not ABC") << "AB" << int(ixSekundar) << "0" << QStringList({"1|AB|1:1", "10|AB|2:1"});
    QTest::newRow("person ABC") << "ABC" << int(ixSekundar) << "0" << QStringList({"1|ABC|1:2"});
    QTest::newRow("returned loans") << "1" << int(ixPrimar) << "1" << QStringList({"1|AB|1:4"});
    QTest::newRow("empty key: every loan")
        << "" << int(ixPrimar) << "0"
        << QStringList({"1|000000000000000|1:3", "1|AB|1:1", "1|ABC|1:2", "10|AB|2:1", "77|GONE|1:1"});
    QTest::newRow("empty key on the person index")
        << "" << int(ixSekundar) << "0"
        << QStringList({"1|000000000000000|1:3", "1|AB|1:1", "10|AB|2:1", "1|ABC|1:2", "77|GONE|1:1"});
    QTest::newRow("unknown journal") << "2" << int(ixPrimar) << "0" << QStringList();
}

void TestLankrader::lan()
{
    QFETCH(QString, nyckel);
    QFETCH(int, index);
    QFETCH(QString, tillstand);
    QFETCH(QStringList, forvantat);
    const auto lan = [](const QString &ts, const QString &ps, const QString &hanv, const QString &ater) {
        LaggTill(tbTsLan, {ts, ps, hanv, "20240101100000", "20240115", "", "0", "", "", ater, ""});
    };
    lan("1", "AB", "1:1", "0");
    lan("1", "ABC", "1:2", "0");
    lan("10", "AB", "2:1", "0");
    lan("1", "000000000000000", "1:3", "0");
    lan("1", "AB", "1:4", "1");
    lan("77", "GONE", "1:1", "0");
    QStringList rader;
    for (const QString &r : ListaLan(nyckel, index, tillstand)) {
        QCOMPARE(r.size(), 250);
        rader << r.left(10).trimmed() + "|" + r.mid(10, 15).trimmed() + "|" + r.mid(25, 15).trimmed();
    }
    QCOMPARE(rader, forvantat);
}

void TestLankrader::lanRad()
{
    LaggTill(tbTsLan, {"1", "000000000000000", "12:3", "20240101100000", "20240115", "20240120", "2", "20240201",
                  "Skadad", "0", "Extern Lånare"});
    LaggTill(tbTsLan, {"1", "AB", "12:4", "20240102100000", "20240116", "", "0", "", "", "0", ""});
    LaggTill(tbTsLan, {"77", "GONE", "1:1", "20240103100000", "", "", "", "", "", "0", "Namn"});
    const QStringList rader = ListaLan("", ixPrimar, "0");
    QCOMPARE(rader.size(), 3);
    QCOMPARE(rader[0], K("1", 10) + "000000000000000" + K("12:3", 15) + "20240101100000" + "20240115" + "20240120"
                           + "2" + "20240201" + K("Skadad", 60) + "0" + K("Acta Chemica", 55)
                           + K("Extern Lånare", 55));
    QCOMPARE(rader[1], K("1", 10) + K("AB", 15) + K("12:4", 15) + "20240102100000" + "20240116" + K("", 8) + "0"
                           + K("", 8) + K("", 60) + "0" + K("Acta Chemica", 55) + K("Berg, Anna", 55));
    // Neither journal nor person: blanks, never the field of an outside borrower.
    QCOMPARE(rader[2].mid(140), K("", 110));
}

void TestLankrader::laggTillListpost_data()
{
    QTest::addColumn<int>("flagga");
    QTest::addColumn<int>("bredd");
    QTest::addColumn<double>("skala");
    QTest::addColumn<QString>("forvantat");
    QTest::newRow("id first") << int(loIdForst) << 200 << 1.0 << "AB    \\Berg, Anna";
    QTest::newRow("name first") << int(loNamnForst) << 200 << 1.0 << K("Berg, Anna", 22) + "\\AB";
    QTest::newRow("name first, scaled") << int(loNamnForst) << 200 << 1.23 << K("Berg, Anna", 18) + "\\AB";
    QTest::newRow("narrow list keeps the name") << int(loNamnForst) << 0 << 1.0 << "Berg, Anna\\AB";
}

void TestLankrader::laggTillListpost()
{
    QFETCH(int, flagga);
    QFETCH(int, bredd);
    QFETCH(double, skala);
    QFETCH(QString, forvantat);
    ComLok.NamnBredd[tbPsReg] = 6;
    Skalfaktor = skala;
    AktuellPost = TPost();
    AktuellPost[fPsReg::PsId] = "AB";
    AktuellPost[fPsReg::Namn] = "Berg, Anna";
    QStringList lista{"först"};
    LaggTillListpost(lista, tbPsReg, flagga, bredd);
    QCOMPARE(lista, QStringList({"först", forvantat}));
}

void TestLankrader::hamtaListpost_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("flagga");
    QTest::addColumn<QString>("id");
    QTest::newRow("id before the backslash") << "  ABC   \\Öberg, Carl" << 0 << int(loIdForst) << "ABC";
    QTest::newRow("id after the backslash") << "Ek, Eva      \\EVA" << 0 << int(loNamnForst) << "EVA";
    QTest::newRow("name holding a backslash") << "Berg\\Anna \\AB" << 0 << int(loNamnForst) << "AB";
    QTest::newRow("no such record") << "XYZ\\Okänd" << 0 << int(loIdForst) << "";
    QTest::newRow("no such item") << "AB\\Berg, Anna" << 3 << int(loIdForst) << "";
    QTest::newRow("negative index") << "AB\\Berg, Anna" << -1 << int(loIdForst) << "";
}

void TestLankrader::hamtaListpost()
{
    QFETCH(QString, post);
    QFETCH(int, index);
    QFETCH(int, flagga);
    QFETCH(QString, id);
    AktuellPost = TPost();
    AktuellPost[fPsReg::PsId] = "orört";
    QCOMPARE(HamtaListpost({post}, index, tbPsReg, flagga), !id.isEmpty());
    QCOMPARE(AktuellPost[fPsReg::PsId], id.isEmpty() ? QString("orört") : id);
}

void TestLankrader::raknaOchSumma_data()
{
    QTest::addColumn<QString>("vad");
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<int>("forvantat");
    QTest::newRow("readers of journal 1") << "personer" << "1" << 2;
    QTest::newRow("readers of journal 10") << "personer" << "10" << 3;
    QTest::newRow("readers of journal 2") << "personer" << "2" << 0;
    QTest::newRow("journals of AB") << "tidskrifter" << "AB" << 2;
    QTest::newRow("journals of ABC") << "tidskrifter" << "ABC" << 1;
    QTest::newRow("DB copies of AB") << "PS DB" << "AB" << 5;
    QTest::newRow("DI copies of AB") << "PS DI" << "AB" << 1;
    QTest::newRow("DB copies of ABC") << "PS DB" << "ABC" << 4;
    QTest::newRow("DB copies of journal 1") << "TS DB" << "1" << 6;
    QTest::newRow("DB copies of journal 10") << "TS DB" << "10" << 3;
    QTest::newRow("IH copies of journal 1") << "TS IH" << "1" << 0;
}

void TestLankrader::raknaOchSumma()
{
    QFETCH(QString, vad);
    QFETCH(QString, nyckel);
    QFETCH(int, forvantat);
    LaggTill(tbPsTsCirk, {"AB", "1", "1", "", "1"});
    LaggTill(tbPsTsCirk, {"ABC", "1", "1", "", "2"});
    LaggTill(tbPsTsCirk, {"AB", "10", "1", "", "1"});
    LaggTill(tbPsTsCirk, {"ABC2", "10", "1", "", "1"});
    LaggTill(tbPsTsCirk, {"EVA", "10", "1", "", "2"});
    LaggTill(tbPsTsDir, {"AB", "1", "DB", "2"});
    LaggTill(tbPsTsDir, {"AB", "1", "DI", "1"});
    LaggTill(tbPsTsDir, {"AB", "10", "DB", "3 ex"});
    LaggTill(tbPsTsDir, {"ABC", "1", "DB", "4"});
    int svar = -1;
    if (vad == "personer") svar = RaknaCirkPersoner(nyckel);
    else if (vad == "tidskrifter") svar = RaknaCirkTidskrifter(nyckel);
    else svar = SummaPoster(nyckel, vad.left(2), vad.mid(3));
    QCOMPARE(svar, forvantat);
}

void TestLankrader::fyllerKomponenter()
{
    LaggTill(tbAmReg, {"K1", "Kemi"});
    LaggTill(tbTsAmne, {"1", "K1"});
    LaggTill(tbAnsvar, {"1", "1", "EVA"});
    LaggTill(tbRetur, {"1", "1", "AB"});
    LaggTill(tbTsAnm, {"1", "1", "Rad ett"});
    LaggTill(tbTsAnm, {"1", "2", "Rad två"});
    LaggTill(tbTocData, {"T", "1", "Del ett\r\n"});
    LaggTill(tbTocData, {"T", "2", "del två"});
    for (int nr = 1; nr <= 20; ++nr) LaggTill(tbAnKom, {"3", QString::number(nr), "2024", "1", "1", "20240101"});

    QTableWidget grid(5, 3);
    grid.setItem(0, 0, new QTableWidgetItem("Ämne"));
    grid.setItem(4, 0, new QTableWidgetItem("kvar"));
    VisaAmnen("1", &grid);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.item(0, 0)->text(), QString("Ämne"));
    QCOMPARE(grid.item(1, 0)->text(), QString("Kemi"));
    QCOMPARE(grid.item(1, 1)->text(), QString("K1"));
    VisaAmnen("2", &grid);
    QCOMPARE(grid.rowCount(), 2);
    QVERIFY(!grid.item(1, 0));

    // No copies: the heading row stays as it is, one empty row below it.
    grid.setItem(0, 1, new QTableWidgetItem("Retur"));
    VisaReturlista("1", &grid, 0);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.item(0, 1)->text(), QString("Retur"));
    QVERIFY(!grid.item(1, 1));
    VisaReturlista("1", &grid, 3);
    QCOMPARE(grid.rowCount(), 4);
    QCOMPARE(grid.item(1, 1)->text(), QString("Berg, Anna"));
    QCOMPARE(grid.item(3, 2)->text(), QString("*1"));

    VisaAnsvariga("2", &grid);
    QCOMPARE(grid.rowCount(), 1);
    QVERIFY(!grid.item(0, 0));
    VisaAnsvariga("1", &grid);
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.item(0, 0)->text(), QString("Ek, Eva"));
    VisaLeverantorer("1", &grid);
    QCOMPARE(grid.rowCount(), 1);
    QVERIFY(!grid.item(0, 0));

    QListWidget lista;
    lista.resize(80, 100);
    lista.addItem("gammal");
    ListaAnkomsthistorik("3", &lista, false);
    QCOMPARE(lista.count(), 20);
    ListaAnsvariga("1", &lista);
    QCOMPARE(lista.count(), 1);
    QCOMPARE(lista.item(0)->text(), QString("Ek, Eva        \\EVA"));
    QVERIFY(HamtaListpost(&lista, 0, tbPsReg, loNamnForst));
    QCOMPARE(AktuellPost[fPsReg::PsId], QString("EVA"));
    QVERIFY(!HamtaListpost(&lista, 1, tbPsReg, loNamnForst));

    QPlainTextEdit memo;
    memo.setPlainText("gammalt");
    VisaAnmarkning("1", &memo);
    QCOMPARE(memo.toPlainText(), QString("Rad ett\nRad två"));
    QCOMPARE(memo.textCursor().position(), 0);
    memo.hide();
    VisaTocText("T", &memo);
    QCOMPARE(memo.toPlainText(), QString("Del ett\ndel två"));
    QVERIFY(memo.isHidden());
}

QTEST_MAIN(TestLankrader)
#include "tst_lankrader.moc"
