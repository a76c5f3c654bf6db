/*
 * Checks the functions that list what is linked to a journal or a person: subjects, suppliers,
 * responsible staff, return lists, direct and contents recipients, e-mail recipients, notes,
 * arrival history, loans and list items. Most are called in the form returning plain data, either
 * rows of cells compared through Rader or fixed-width text lines assembled here from K,
 * Personkolumner and Tidskriftskolumner; fyllerKomponenter calls the overloads that fill a table,
 * list or text widget instead. init seeds journals "1" and "10" and persons AB, ABC and EVA and
 * maps journal and person slots to F fields through KopplingTs and KopplingPs; since 10 and ABC
 * begin with 1 and AB, every list is also checked not to pick up rows by prefix. cleanup resets
 * KopplingTs, KopplingPs, Skalfaktor and AktuellPost, which tests change.
 */
#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/links/lankrader.h"
#include "core/formkit/lankvisning.h"
#include "core/settings/deffiler.h"
#include "core/settings/globaler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

namespace {

// A line of a library notice.
struct Bibliotekstextrad {
    // LaggTill takes the table from Tabell and the record from post(), which fills the three
    // fields by their fBiblData numbers.
    static constexpr TabellNr Tabell = tbBiblData;
    QString Id, RadNr, RadText;
    TPost post() const
    {
        TPost p;
        p[fBiblData::Id] = Id;
        p[fBiblData::RadNr] = RadNr;
        p[fBiblData::RadText] = RadText;
        return p;
    }
};

// One fixed column: left-aligned, blank-padded or cut.
QString K(const QString &text, int bredd)
{
    // Pads with blanks to bredd or cuts to it: K("K1", 4) is "K1  " and K("Berg, Anna", 6) is
    // "Berg, ".
    return text.leftJustified(bredd, u' ', true);
}

// "<160>" and the like stand for numbered texts.
QString MedTexter(QString text)
{
    // Replaces each of the markers <160>, <179>, <286> and <287> by that numbered text from
    // HamtaText.
    for (int nr : {160, 179, 286, 287}) text.replace(QString("<%1>").arg(nr), HamtaText(nr));
    return text;
}

// Joins the cells of each row with '|', so {"Kemi", "K1"} becomes "Kemi|K1", letting row lists be
// compared as strings.
QStringList Rader(const QList<QStringList> &rader)
{
    QStringList ut;
    for (const QStringList &r : rader) ut << r.join('|');
    return ut;
}

// Name 35, id 15, person slot 3 15, person slot 1 15.
QString Personkolumner(const QString &namn, const QString &id, const QString &slot3, const QString &slot1)
{
    // The four columns make 80 characters.
    return K(namn, 35) + K(id, 15) + K(slot3, 15) + K(slot1, 15);
}

// Title 60, id 10, journal slots 6, 3, 4.
QString Tidskriftskolumner(const QString &titel, const QString &id, const QString &pris, const QString &ex,
                           const QString &cirk)
{
    // 60 + 10 + 10 + 3 + 3 = 86 characters; pris, ex and cirk are the journal's slots 6, 3 and 4.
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
    void listaEpost_data();
    void listaEpost();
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
    // Both mappings are cleared before the slots this file uses are set, so no earlier mapping
    // survives.
    KopplingTs = TKoppling{};
    KopplingPs = TKoppling{};
    // Journal slots 3, 4 and 6 in F3, F4 and F6; person slot 1 in F3, slot 3 in F4.
    KopplingTs[3] = fTsReg::F3;
    KopplingTs[4] = fTsReg::F4;
    KopplingTs[6] = fTsReg::F6;
    KopplingPs[1] = fPsReg::F3;
    KopplingPs[3] = fPsReg::F4;
    Skalfaktor = 1.0;
    // Through the mapping above, Acta Chemica has slot 3 = 2, slot 4 = 3 and slot 6 = 450; AB has
    // slot 1 = LAB and slot 3 = KEMI.
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Acta Chemica", .F3 = "2", .F4 = "3", .F6 = "450"});
    LaggTill(Tidskrift{.TsId = "10", .Titel = "Bibliotekstidningen", .F3 = "1", .F4 = "1", .F6 = "99.50"});
    LaggTill(Person{.PsId = "AB", .Namn = "Berg, Anna", .F3 = "LAB", .F4 = "KEMI"});
    LaggTill(Person{.PsId = "ABC", .Namn = "Öberg, Carl", .F3 = "LAB", .F4 = "FYS"});
    LaggTill(Person{.PsId = "EVA", .Namn = "Ek, Eva", .F3 = "ADM", .F4 = "BIB"});
}

void TestLankrader::cleanup()
{
    inst.reset();
    KopplingTs = TKoppling{};
    KopplingPs = TKoppling{};
    Skalfaktor = 1.0;
    // AktuellPost is written by the list item tests and emptied so the next test starts clean.
    AktuellPost = TPost();
}

void TestLankrader::amnen()
{
    LaggTill(Amne{.AmKod = "K1", .Namn = "Kemi"});
    LaggTill(Amne{.AmKod = "K3", .Namn = "Fysik"});
    LaggTill(Amne{.AmKod = "K9", .Namn = "Musik"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "K1"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "K2"});  // no subject record
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "K3"});
    LaggTill(TidskriftsAmne{.TsId = "10", .AmKod = "K9"});
    LaggTill(TidskriftsAmne{.TsId = "2", .AmKod = "K2"});
    // The subject code is padded to this width in ListaAmnen: "K1" becomes "K1  " before the
    // backslash and the name.
    ComLok.NamnBredd[tbAmReg] = 4;
    // K2 has no subject record and is left out, not shown with an empty name as a supplier is.
    QCOMPARE(Rader(VisaAmnen("1")), QStringList({"Kemi|K1", "Fysik|K3"}));
    QCOMPARE(Rader(VisaAmnen("10")), QStringList({"Musik|K9"}));
    QCOMPARE(ListaAmnen("1"), QStringList({"K1  \\Kemi", "K3  \\Fysik"}));
    QCOMPARE(ForstaAmne("1"), QString("Kemi"));
    QCOMPARE(ForstaAmne("10"), QString("Musik"));
    // Journal 2 links only K2, which has no record, and journal 3 links nothing: both give an
    // empty text.
    QCOMPARE(ForstaAmne("2"), QString());
    QCOMPARE(ForstaAmne("3"), QString());
}

void TestLankrader::leverantorer()
{
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Lev Ett"});
    LaggTill(Leverantor{.LvId = "L9", .Namn = "Lev Nio"});
    LaggTill(TidskriftsLeverantor{.TsId = "1", .LvId = "L1"});
    LaggTill(TidskriftsLeverantor{.TsId = "1", .LvId = "L2"});  // no supplier record
    LaggTill(TidskriftsLeverantor{.TsId = "10", .LvId = "L9"});
    // A supplier link without a supplier record is still listed, with an empty name.
    QCOMPARE(Rader(VisaLeverantorer("1")), QStringList({"Lev Ett|L1", "|L2"}));
    QCOMPARE(Rader(VisaLeverantorer("10")), QStringList({"Lev Nio|L9"}));

    TPost post;
    post[fLvReg::LvId] = "orört";
    // Without a supplier HamtaLeverantor returns false and leaves the record as it was; with one
    // it fills the record from the first supplier, L1.
    QVERIFY(!HamtaLeverantor("2", post));
    QCOMPARE(post[fLvReg::LvId], QString("orört"));
    QVERIFY(HamtaLeverantor("1", post));
    QCOMPARE(post[fLvReg::LvId], QString("L1"));
    QCOMPARE(post[fLvReg::Namn], QString("Lev Ett"));
}

void TestLankrader::ansvariga()
{
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "1", .PsId = "EVA"});
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "2", .PsId = "AB"});
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "10", .PsId = "GONE"});
    LaggTill(Ansvarig{.TsId = "10", .SekvNr = "1", .PsId = "ABC"});
    // Listed in sequence order 1, 2, 10; GONE has no person record and shows an empty name.
    QCOMPARE(Rader(VisaAnsvariga("1")), QStringList({"Ek, Eva|EVA", "Berg, Anna|AB", "|GONE"}));
    QCOMPARE(Rader(VisaAnsvariga("10")), QStringList({"Öberg, Carl|ABC"}));
    // 80 pixels: names padded to 80 div 8 + 5 = 15; a longer name is kept whole.
    QCOMPARE(ListaAnsvariga("1", 80),
             QStringList({"Ek, Eva        \\EVA", "Berg, Anna     \\AB", "               \\GONE"}));
    // Width 0 gives no padding, so the name is followed at once by the backslash and the id.
    QCOMPARE(ListaAnsvariga("10", 0), QStringList({"Öberg, Carl\\ABC"}));
}

void TestLankrader::returlista_data()
{
    QTest::addColumn<int>("antal");
    QTest::addColumn<QStringList>("rutt");
    QTest::addColumn<QStringList>("forvantat");
    // VisaReturlista gives antal slots numbered from 1; a slot with nobody shows text 160 and
    // "*1", a stop "*2" shows text 179. Here sequence 1 fills slot 1, sequence 5 is beyond 3 and
    // lands in the last slot, and slot 2 stays empty.
    QTest::newRow("sequences 1 and 5 in 3 slots")
        << 3 << QStringList({"1|AB", "5|EVA"})
        << QStringList({"1|Berg, Anna|AB", "2|<160>|*1", "3|Ek, Eva|EVA"});
    QTest::newRow("stop kept by the last reader")
        << 2 << QStringList({"2|*2"}) << QStringList({"1|<160>|*1", "2|<179>|*2"});
    // GONE has no person record, so slot 2 keeps its empty default.
    QTest::newRow("missing person leaves the slot")
        << 2 << QStringList({"1|EVA", "2|GONE"}) << QStringList({"1|Ek, Eva|EVA", "2|<160>|*1"});
    QTest::newRow("sequence 0 has no slot")
        << 2 << QStringList({"0|AB"}) << QStringList({"1|<160>|*1", "2|<160>|*1"});
    // With 0 slots nothing is listed, whatever the rows hold.
    QTest::newRow("no copies, no slots") << 0 << QStringList({"1|AB", "2|*2"}) << QStringList();
    // With one slot, sequences 1, 2 and 3 all land in it and the last one, the stop, wins.
    QTest::newRow("later rows overwrite the last slot")
        << 1 << QStringList({"1|AB", "2|EVA", "3|*2"}) << QStringList({"1|<179>|*2"});
}

void TestLankrader::returlista()
{
    QFETCH(int, antal);
    QFETCH(QStringList, rutt);
    QFETCH(QStringList, forvantat);
    // Each route entry is "sequence|recipient".
    for (const QString &r : rutt)
        LaggTill(Retur{.TsId = "1", .ExNr = r.section('|', 0, 0), .Mottagare = r.section('|', 1)});
    // Journal "10" sorts right after "1" and must not be read as its rows.
    LaggTill(Retur{.TsId = "10", .ExNr = "1", .Mottagare = "ABC"});
    LaggTill(Retur{.TsId = "10", .ExNr = "2", .Mottagare = "ABC"});
    for (QString &f : forvantat) f = MedTexter(f);
    QCOMPARE(Rader(VisaReturlista("1", antal)), forvantat);
}

void TestLankrader::skrivReturlista()
{
    LaggTill(Retur{.TsId = "1", .ExNr = "1", .Mottagare = "AB"});
    LaggTill(Retur{.TsId = "1", .ExNr = "3", .Mottagare = "*2"});
    LaggTill(Retur{.TsId = "10", .ExNr = "2", .Mottagare = "ABC"});
    // Each line is the sequence padded to 3, the name or text padded to 15 for width 80, a
    // backslash and the recipient; sequence 2 has no row and gets text 160 with *1.
    const QStringList forvantat = {
        "1  Berg, Anna     \\AB",
        "2  " + HamtaText(160).leftJustified(15) + "\\*1",
        "3  " + HamtaText(179).leftJustified(15) + "\\*2",
    };
    QCOMPARE(SkrivReturlista("1", 3, 80), forvantat);
    // No slots, no lines.
    QCOMPARE(SkrivReturlista("1", 0, 80), QStringList());
}

void TestLankrader::returpersoner()
{
    LaggTill(Retur{.TsId = "1", .ExNr = "1", .Mottagare = "AB"});
    LaggTill(Retur{.TsId = "1", .ExNr = "2", .Mottagare = "*2"});
    LaggTill(Retur{.TsId = "1", .ExNr = "3", .Mottagare = "GONE"});
    LaggTill(Retur{.TsId = "1", .ExNr = "4", .Mottagare = "EVA"});
    LaggTill(Retur{.TsId = "10", .ExNr = "1", .Mottagare = "ABC"});
    // Only recipients with a person record are listed: the stop *2 and GONE are skipped, and
    // journal 10's ABC stays out.
    const QStringList rader = ListaReturpersoner("1");
    QCOMPARE(rader, QStringList({Personkolumner("Berg, Anna", "AB", "KEMI", "LAB") + " ",
                                 Personkolumner("Ek, Eva", "EVA", "BIB", "ADM") + " "}));
    // 80 characters of columns plus one trailing blank make 81.
    QCOMPARE(rader[0].size(), 81);
    QCOMPARE(ListaReturpersoner("2"), QStringList());
}

void TestLankrader::direktmottagare_data()
{
    QTest::addColumn<QString>("typer");
    QTest::addColumn<QStringList>("forvantat");
    // Each line is the person columns, the copy count padded to 5 and the kind padded to 4: 80 + 5
    // + 4 = 89.
    const QString ab = Personkolumner("Berg, Anna", "AB", "KEMI", "LAB") + K("2", 5) + K("DB", 4);
    const QString abc = Personkolumner("Öberg, Carl", "ABC", "FYS", "LAB") + K("1", 5) + K("DI", 4);
    const QString eva = Personkolumner("Ek, Eva", "EVA", "BIB", "ADM") + K("1", 5) + K("IH", 4);
    // Only rows of the kinds named in typer are listed; GONE has no person record and AB's DI copy
    // belongs to journal 10, so DI gives only ABC.
    QTest::newRow("DI lists no DB") << "DI" << QStringList({abc});
    QTest::newRow("DB") << "DB" << QStringList({ab});
    // Both kinds together give AB's DB line before ABC's DI line.
    QTest::newRow("DIDB in journal order") << "DIDB" << QStringList({ab, abc});
    QTest::newRow("IH") << "IH" << QStringList({eva});
    // An empty typer lists nothing.
    QTest::newRow("no kinds") << "" << QStringList();
}

void TestLankrader::direktmottagare()
{
    QFETCH(QString, typer);
    QFETCH(QStringList, forvantat);
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "1", .Typ = "DB", .Antal = "2"});
    LaggTill(Direktexemplar{.PsId = "ABC", .TsId = "1", .Typ = "DI", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "EVA", .TsId = "1", .Typ = "IH", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "EVA", .TsId = "1", .Antal = "1"});  // empty kind: never listed
    LaggTill(Direktexemplar{.PsId = "GONE", .TsId = "1", .Typ = "DI", .Antal = "3"});
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "10", .Typ = "DI", .Antal = "5"});
    const QStringList rader = ListaDirektmottagare("1", typer);
    QCOMPARE(rader, forvantat);
    for (const QString &r : rader) QCOMPARE(r.size(), 89);
}

void TestLankrader::innehallsmottagareGrupper_data()
{
    QTest::addColumn<int>("grupper");
    QTest::addColumn<QString>("forvantat");
    // Seven readers in 3 groups give sizes 3, 2 and 2: 7 / 3 = 2 with 1 left over, which goes to
    // the first group. Two groups give 4 and 3.
    QTest::newRow("seven in three groups") << 3 << "1112233";
    QTest::newRow("one group") << 1 << "1111111";
    // 0, a negative count and 1 all put every reader in group 1; 7 groups or more give one reader
    // each.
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
    // Seven IH recipients of journal 5; AB's DB copy of journal 5 and IH copy of journal 50 must
    // stay out.
    for (int i = 1; i <= 7; ++i) {
        const QString id = QString("P%1").arg(i);
        LaggTill(Person{.PsId = id, .Namn = QString("Namn %1").arg(i), .F3 = "AVD"});
        LaggTill(Direktexemplar{.PsId = id, .TsId = "5", .Typ = "IH", .Antal = "1"});
    }
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "5", .Typ = "DB", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "50", .Typ = "IH", .Antal = "1"});
    const QStringList rader = ListaInnehallsmottagare("5", grupper);
    QCOMPARE(rader.size(), 7);
    QString grupp;
    for (int i = 0; i < rader.size(); ++i) {
        // Each line is a blank, the group digit, slot 1 in 15, the name in 35 and the id in 15: 67
        // characters, the id from position 52.
        QCOMPARE(rader[i].size(), 67);
        QCOMPARE(rader[i].mid(52).trimmed(), QString("P%1").arg(i + 1));
        QCOMPARE(rader[i].left(1), QString(" "));
        // The digits of all lines in order make the group string compared below.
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
    // Five persons whose slot 1 values differ in case and whose names use Swedish letters, each an
    // IH recipient of journal 5.
    for (const auto &p : personer) {
        LaggTill(Person{.PsId = p.id, .Namn = QString::fromUtf8(p.namn), .F3 = p.slot1});
        LaggTill(Direktexemplar{.PsId = p.id, .TsId = "5", .Typ = "IH", .Antal = "1"});
    }
    // GONE has no person record and is left out of the list.
    LaggTill(Direktexemplar{.PsId = "GONE", .TsId = "5", .Typ = "IH", .Antal = "1"});
    // 12 groups for 5 readers: a group each, numbered 1 to 5 in list order.
    const QStringList rader = ListaInnehallsmottagare("5", 12);
    QStringList ordning;
    for (const QString &r : rader) ordning << r.mid(52).trimmed();
    // The expected order goes by slot 1 without regard to case, a before B and b, and then by
    // name: alm, Zorn, Ärla, Örn.
    QCOMPARE(ordning, QStringList({"Q5", "Q3", "Q2", "Q4", "Q1"}));
    QCOMPARE(rader[0], " 1" + K("a", 15) + K("Ås", 35) + K("Q5", 15));
    QCOMPARE(rader[4].left(2), QString(" 5"));
}

void TestLankrader::epostmottagare_data()
{
    QTest::addColumn<QString>("typer");
    QTest::addColumn<QStringList>("forvantat");
    QTest::addColumn<int>("medAdress");
    // A line is the name padded to 24, a blank and the person's e-mail address number 1, empty
    // when there is none.
    const QString anna = K("Berg, Anna", 24) + " anna@bibl.se";
    const QString eva = K("Ek, Eva", 24) + " ";
    const QString carl = K("Öberg, Carl", 24) + " carl@bibl.se";
    // CI lists journal 1's circulation readers that have a person record, in name order, skipping
    // GONE; two of the three have address 1, so 2 is returned.
    QTest::newRow("CI: every reader in name order") << "CI" << QStringList({anna, eva, carl}) << 2;
    QTest::newRow("IH: contents recipients only") << "IH" << QStringList({eva}) << 0;
    QTest::newRow("DB") << "DB" << QStringList({carl}) << 1;
    // CI then DB: the three readers followed by ABC again as DB recipient, three lines with an
    // address.
    QTest::newRow("CI and DB, readers and recipients") << "CIDB" << QStringList({anna, eva, carl, carl}) << 3;
    QTest::newRow("nothing asked") << "" << QStringList() << 0;
}

void TestLankrader::epostmottagare()
{
    QFETCH(QString, typer);
    QFETCH(QStringList, forvantat);
    QFETCH(int, medAdress);
    for (const QString ps : {"EVA", "ABC", "AB", "GONE"})
        LaggTill(Cirkulation{.PsId = ps, .TsId = "1", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "EVA", .TsId = "10", .ListNr = "1", .Position = "1"});
    LaggTill(Direktexemplar{.PsId = "EVA", .TsId = "1", .Typ = "IH", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "ABC", .TsId = "1", .Typ = "DB", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "10", .Typ = "DB", .Antal = "1"});
    SparaUrl("PS", "AB", "M", 1, "anna@bibl.se");
    SparaUrl("PS", "ABC", "M", 1, "carl@bibl.se");
    SparaUrl("PS", "EVA", "M", 2, "eva@bibl.se");  // only address 1 counts
    // The list starts with an old line that must be replaced, not kept.
    QStringList lista{"gammal rad"};
    // The return value counts the listed lines that have an address.
    QCOMPARE(ListaEpostmottagare(typer, "1", lista), medAdress);
    QCOMPARE(lista, forvantat);
}

void TestLankrader::listaEpost_data()
{
    QTest::addColumn<QStringList>("adresser");  // "number=address" rows of PS/AB
    QTest::addColumn<int>("valt");
    QTest::addColumn<QStringList>("poster");
    QTest::addColumn<int>("index");
    // The box lists PS/AB's addresses in number order; valt picks the item at that position
    // counted from 1, so the index is valt - 1 when 1 <= valt <= items, else -1. Here the second
    // address is item 1.
    QTest::newRow("three addresses, the second chosen")
        << QStringList{"3=c@bibl.se", "1=a@bibl.se", "2=b@bibl.se"} << 2
        << QStringList{"a@bibl.se", "b@bibl.se", "c@bibl.se"} << 1;
    QTest::newRow("the third chosen") << QStringList{"1=a@bibl.se", "2=b@bibl.se", "3=c@bibl.se"} << 3
                                      << QStringList{"a@bibl.se", "b@bibl.se", "c@bibl.se"} << 2;
    // Only addresses 2 and 3: valt 1 selects b, the first item, not address number 1.
    QTest::newRow("a missing first address moves the others up")
        << QStringList{"2=b@bibl.se", "3=c@bibl.se"} << 1 << QStringList{"b@bibl.se", "c@bibl.se"} << 0;
    QTest::newRow("trailing blanks are cut") << QStringList{"1=a@bibl.se   "} << 1 << QStringList{"a@bibl.se"} << 0;
    QTest::newRow("a number past the items selects none") << QStringList{"1=a@bibl.se"} << 3
                                                          << QStringList{"a@bibl.se"} << -1;
    QTest::newRow("number 0 selects none") << QStringList{"1=a@bibl.se"} << 0 << QStringList{"a@bibl.se"} << -1;
    QTest::newRow("no address, an empty box") << QStringList{} << 1 << QStringList{} << -1;
}

void TestLankrader::listaEpost()
{
    QFETCH(QStringList, adresser);
    QFETCH(int, valt);
    QFETCH(QStringList, poster);
    QFETCH(int, index);
    for (const QString &a : adresser) SparaUrl("PS", "AB", "M", a.section('=', 0, 0).toInt(), a.section('=', 1));
    // Other records' addresses and the record's web address stay out.
    SparaUrl("PS", "ABC", "M", 1, "carl@bibl.se");
    SparaUrl("LV", "AB", "M", 1, "lev@bibl.se");
    SparaUrl("PS", "AB", "U", 1, "https://bibl.se");
    QComboBox kombo;
    // Items already in the box are replaced.
    kombo.addItems({"gammal", "post"});
    ListaEpost("PS", "AB", valt, &kombo);
    QStringList fatt;
    for (int i = 0; i < kombo.count(); ++i) fatt << kombo.itemText(i);
    QCOMPARE(fatt, poster);
    QCOMPARE(kombo.currentIndex(), index);
}

void TestLankrader::texter()
{
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "1", .RadText = "Rad ett"});
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "3", .RadText = "Rad tre"});
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "20", .RadText = "Rad tjugo"});
    LaggTill(Anmarkningsrad{.TsId = "10", .RadNr = "1", .RadText = "Annan"});
    // Notes come in line number order 1, 3, 20, and only those of journal 1.
    QCOMPARE(VisaAnmarkning("1"), QStringList({"Rad ett", "Rad tre", "Rad tjugo"}));
    QCOMPARE(VisaAnmarkning("2"), QStringList());

    LaggTill(Bibliotekstextrad{.Id = "N1", .RadNr = "1", .RadText = "Första"});
    LaggTill(Bibliotekstextrad{.Id = "N1", .RadNr = "2", .RadText = "Andra"});
    LaggTill(Bibliotekstextrad{.Id = "N10", .RadNr = "1", .RadText = "Fel"});
    // Notice N10 begins with N1 but is not included.
    QCOMPARE(VisaBiblText("N1"), QStringList({"Första", "Andra"}));

    LaggTill(Innehallsrad{.Id = "20240101120000", .RadNr = "1", .RadText = "Del ett\r\n"});
    LaggTill(Innehallsrad{.Id = "20240101120000", .RadNr = "2", .RadText = "del två"});
    LaggTill(Innehallsrad{.Id = "20240101120001", .RadNr = "1", .RadText = "Fel"});
    // The contents lines are joined as stored, with no separator added, and only an exact id
    // matches: "2024" gives nothing.
    QCOMPARE(VisaTocText("20240101120000"), QString("Del ett\r\ndel två"));
    QCOMPARE(VisaTocText("2024"), QString());
}

void TestLankrader::ankomsthistorik_data()
{
    QTest::addColumn<QString>("tsId");
    QTest::addColumn<bool>("behall");
    QTest::addColumn<QStringList>("radnummer");
    // Without behall the list ends at the last row that counts: one with an arrival date, watch
    // date, watch text, contents id or status "1". Journal 1 ends at row 4, since row 5 holds only
    // blanks.
    QTest::newRow("ends at the last counting row") << "1" << false << QStringList({"1", "2", "3", "4"});
    QTest::newRow("keep every row") << "1" << true << QStringList({"1", "2", "3", "4", "5", "6"});
    QTest::newRow("highest id ends at the last counting row") << "9" << false << QStringList({"1", "2"});
    QTest::newRow("highest id, kept") << "9" << true << QStringList({"1", "2", "3"});
    // Journal 10 has no counting row: nothing without behall, both rows with it.
    QTest::newRow("nothing counts") << "10" << false << QStringList();
    QTest::newRow("nothing counts, kept") << "10" << true << QStringList({"1", "2"});
}

void TestLankrader::ankomsthistorik()
{
    QFETCH(QString, tsId);
    QFETCH(bool, behall);
    QFETCH(QStringList, radnummer);
    const auto rad = [](const QString &ts, const QString &nr, const QString &datum, const QString &status,
                        const QString &bevDatum, const QString &bevText, const QString &toc) {
        LaggTill(Ankomst{.TsId = ts, .RadNr = nr, .Ar = "2024", .Volym = "1", .Nummer = nr, .AnkDatum = datum,
                         .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = "1", .ExAnkomna = "0", .ExRetur = "0",
                         .Status = status, .BevDatum = bevDatum, .BevText = bevText, .TocId = toc});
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
        // Every line is 90 characters, the row number at position 72, 4 wide.
        QCOMPARE(r.size(), 90);
        nummer << r.mid(72, 4).trimmed();
    }
    QCOMPARE(nummer, radnummer);
}

void TestLankrader::ankomsthistorikRad()
{
    LaggTill(Ankomst{.TsId = "7", .RadNr = "12", .Ar = "2024", .Volym = "12", .Nummer = "3/4", .AnkDatum = "20240301",
                     .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = "2", .ExAnkomna = "1", .ExRetur = "0",
                     .Status = "2", .BevDatum = "20240315", .BevText = "ring förlaget", .TocId = "20240301120000"});
    LaggTill(Ankomst{.TsId = "7", .RadNr = "13", .Ar = "2024", .Volym = "12", .Nummer = "5", .AnkDatum = "20240402",
                     .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = "2", .ExAnkomna = "2", .ExRetur = "1",
                     .Status = "1"});
    const QStringList lista = ListaAnkomsthistorik("7", false);
    QCOMPARE(lista.size(), 2);
    // Columns and widths: year 5, volume 6, number 10, arrival date 9, copies as
    // arrived(expected)returned 9, status text 9, watch date 8, arrived, expected and returned 3
    // each, status 1, volumes per year 3, numbers per volume 3, row number 4 and contents id 14,
    // 90 in all.
    QCOMPARE(lista[0], K("2024", 5) + K("12", 6) + K("3/4", 10) + K("20240301", 9) + K("1(2)0", 9)
                           + K("* " + HamtaText(txStatusRekl) + "#", 9) + K("20240315", 8) + K("1", 3) + K("2", 3)
                           + K("0", 3) + "2" + K("1", 3) + K("12", 3) + K("12", 4) + "20240301120000");
    // Status 1 shows txStatusUtgar with no marks; with no contents id the last column is 14
    // blanks.
    QCOMPARE(lista[1], K("2024", 5) + K("12", 6) + K("5", 10) + K("20240402", 9) + K("2(2)1", 9)
                           + K(HamtaText(txStatusUtgar), 9) + K("", 8) + K("2", 3) + K("2", 3) + K("1", 3) + "1"
                           + K("1", 3) + K("12", 3) + K("13", 4) + K("", 14));
}

void TestLankrader::personensTs_data()
{
    QTest::addColumn<QString>("psId");
    QTest::addColumn<QString>("bokstaver");
    QTest::addColumn<QStringList>("forvantat");
    const QString acta = Tidskriftskolumner("Acta Chemica", "1", "450", "2", "3");
    const QString bibl = Tidskriftskolumner("Bibliotekstidningen", "10", "99.50", "1", "1");
    const QString saknas = Tidskriftskolumner("", "", "", "", "");
    // A circulation line is "C", the journal columns, the list number padded to 3, the marking
    // padded to 2, the position and two blanks.
    const QString c = "C" + acta + "2  " + "H " + "01" + "  ";
    const QString d1 = "D" + acta + "       " + "2 " + "DB  ";
    const QString d10 = "D" + bibl + "       " + "5 " + "DI  ";
    // Journal 66 has no record, so its journal columns are blank.
    const QString dSaknas = "D" + saknas + "       " + "1 " + "DB  ";
    // A return line has the sequence number padded to 2 after the seven blanks.
    const QString r = "R" + bibl + "       " + "2 ";
    const QString i = "I" + acta + "       " + "1 " + "IH  ";
    // The letters choose the kinds; whatever their order, the lines come C, D, R, I.
    QTest::newRow("all letters, in the order C D R I")
        << "AB" << "IRDC" << QStringList({c, d1, d10, dSaknas, r, i});
    QTest::newRow("C and D") << "AB" << "CD" << QStringList({c, d1, d10, dSaknas});
    QTest::newRow("return only") << "AB" << "R" << QStringList({r});
    // ABC matches neither AB's rows nor the return to ABC2, only its own DB copy of journal 10.
    QTest::newRow("person ABC is not AB") << "ABC" << "CDRI"
        << QStringList({"D" + bibl + "       " + "4 " + "DB  "});
    QTest::newRow("no letters") << "AB" << "" << QStringList();
}

void TestLankrader::personensTs()
{
    QFETCH(QString, psId);
    QFETCH(QString, bokstaver);
    QFETCH(QStringList, forvantat);
    LaggTill(Cirkulation{.PsId = "AB", .TsId = "1", .ListNr = "2", .Markering = "H", .Position = "01"});
    LaggTill(Cirkulation{.PsId = "AB", .TsId = "77", .ListNr = "1", .Position = "02"});  // missing journal: no line
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "1", .Typ = "DB", .Antal = "2"});
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "1", .Typ = "IH", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "10", .Typ = "DI", .Antal = "5"});
    // A missing journal: a line with blanks.
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "66", .Typ = "DB", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "ABC", .TsId = "10", .Typ = "DB", .Antal = "4"});
    LaggTill(Retur{.TsId = "10", .ExNr = "2", .Mottagare = "AB"});
    LaggTill(Retur{.TsId = "1", .ExNr = "1", .Mottagare = "ABC2"});
    const QStringList rader = ListaPersonensTs(psId, bokstaver);
    QCOMPARE(rader, forvantat);
}

void TestLankrader::lan_data()
{
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("tillstand");
    QTest::addColumn<QStringList>("forvantat");
    // ixPrimar looks up by journal and ixSekundar by person; tillstand "0" lists loans not
    // returned and "1" returned ones. Each result line is reduced to journal|person|reference.
    QTest::newRow("journal 1, not 10") << "1" << int(ixPrimar) << "0"
        << QStringList({"1|000000000000000|1:3", "1|AB|1:1", "1|ABC|1:2"});
    QTest::newRow("journal 10") << "10" << int(ixPrimar) << "0" << QStringList({"10|AB|2:1"});
    QTest::newRow("person AB, not ABC") << "AB" << int(ixSekundar) << "0" << QStringList({"1|AB|1:1", "10|AB|2:1"});
    QTest::newRow("person ABC") << "ABC" << int(ixSekundar) << "0" << QStringList({"1|ABC|1:2"});
    QTest::newRow("returned loans") << "1" << int(ixPrimar) << "1" << QStringList({"1|AB|1:4"});
    // An empty key lists every loan in index order: journal then person on ixPrimar, person then
    // journal on ixSekundar.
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
        LaggTill(Utlan{.TsId = ts, .PsId = ps, .Hanvisning = hanv, .LanTid = "20240101100000", .ForfDatum = "20240115",
                       .AntalKrav = "0", .Aterlamnad = ater});
    };
    lan("1", "AB", "1:1", "0");
    lan("1", "ABC", "1:2", "0");
    lan("10", "AB", "2:1", "0");
    lan("1", "000000000000000", "1:3", "0");
    lan("1", "AB", "1:4", "1");
    lan("77", "GONE", "1:1", "0");
    QStringList rader;
    for (const QString &r : ListaLan(nyckel, index, tillstand)) {
        // Every loan line is 250 characters, starting with the journal in 10, the person in 15 and
        // the reference in 15.
        QCOMPARE(r.size(), 250);
        rader << r.left(10).trimmed() + "|" + r.mid(10, 15).trimmed() + "|" + r.mid(25, 15).trimmed();
    }
    QCOMPARE(rader, forvantat);
}

void TestLankrader::lanRad()
{
    LaggTill(Utlan{.TsId = "1", .PsId = "000000000000000", .Hanvisning = "12:3", .LanTid = "20240101100000",
                   .ForfDatum = "20240115", .KravDatum = "20240120", .AntalKrav = "2", .VanteDatum = "20240201",
                   .Anmarkning = "Skadad", .Aterlamnad = "0", .LantagarNamn = "Extern Lånare"});
    LaggTill(Utlan{.TsId = "1", .PsId = "AB", .Hanvisning = "12:4", .LanTid = "20240102100000", .ForfDatum = "20240116",
                   .AntalKrav = "0", .Aterlamnad = "0"});
    LaggTill(Utlan{.TsId = "77", .PsId = "GONE", .Hanvisning = "1:1", .LanTid = "20240103100000", .Aterlamnad = "0",
                   .LantagarNamn = "Namn"});
    const QStringList rader = ListaLan("", ixPrimar, "0");
    QCOMPARE(rader.size(), 3);
    // Widths: journal 10, person 15, reference 15, loan time 14, due date 8, claim date 8, claim
    // count 1, wait date 8, note 60, returned 1, journal title 55, borrower 55, 250 in all. For
    // person 000000000000000 the borrower is the LantagarNamn field; for AB it is the person's
    // name.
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
    // With loIdForst the id is padded to NamnBredd, here 6, before the backslash and the name.
    QTest::newRow("id first") << int(loIdForst) << 200 << 1.0 << "AB    \\Berg, Anna";
    // With loNamnForst the name is padded to a width drawn from the list width and Skalfaktor: 22
    // for width 200 at 1.0, 18 at 1.23, none at width 0.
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
    // The new item is appended after the one already there.
    QStringList lista{"först"};
    LaggTillListpost(lista, AktuellPost, tbPsReg, flagga, bredd);
    QCOMPARE(lista, QStringList({"först", forvantat}));
}

void TestLankrader::hamtaListpost_data()
{
    QTest::addColumn<QString>("post");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("flagga");
    QTest::addColumn<QString>("id");
    // With loIdForst the id is the text before the backslash, blanks trimmed; with loNamnForst it
    // is the text after the last backslash, so a name holding one still yields AB.
    QTest::newRow("id before the backslash") << "  ABC   \\Öberg, Carl" << 0 << int(loIdForst) << "ABC";
    QTest::newRow("id after the backslash") << "Ek, Eva      \\EVA" << 0 << int(loNamnForst) << "EVA";
    QTest::newRow("name holding a backslash") << "Berg\\Anna \\AB" << 0 << int(loNamnForst) << "AB";
    // The id must name an existing person; an unknown id, an index past the list or a negative
    // index return false and leave AktuellPost untouched.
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
    QCOMPARE(HamtaListpost({post}, index, tbPsReg, flagga, AktuellPost), !id.isEmpty());
    // On success AktuellPost holds the found person's record, checked through its id.
    QCOMPARE(AktuellPost[fPsReg::PsId], id.isEmpty() ? QString("orört") : id);
}

void TestLankrader::raknaOchSumma_data()
{
    QTest::addColumn<QString>("vad");
    QTest::addColumn<QString>("nyckel");
    QTest::addColumn<int>("forvantat");
    // Journal 10's circulation rows AB, ABC2 and EVA count as 3, though ABC2 has no person record;
    // journal 1 has AB and ABC.
    QTest::newRow("readers of journal 1") << "personer" << "1" << 2;
    QTest::newRow("readers of journal 10") << "personer" << "10" << 3;
    QTest::newRow("readers of journal 2") << "personer" << "2" << 0;
    // AB circulates journals 1 and 10, ABC only journal 1.
    QTest::newRow("journals of AB") << "tidskrifter" << "AB" << 2;
    QTest::newRow("journals of ABC") << "tidskrifter" << "ABC" << 1;
    // SummaPoster adds the copy counts of one kind: AB's DB copies are 2 + 3 = 5, "3 ex" read as
    // 3; journal 1's DB copies are 2 + 4 = 6.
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
    LaggTill(Cirkulation{.PsId = "AB", .TsId = "1", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "ABC", .TsId = "1", .ListNr = "1", .Position = "2"});
    LaggTill(Cirkulation{.PsId = "AB", .TsId = "10", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "ABC2", .TsId = "10", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "EVA", .TsId = "10", .ListNr = "1", .Position = "2"});
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "1", .Typ = "DB", .Antal = "2"});
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "1", .Typ = "DI", .Antal = "1"});
    LaggTill(Direktexemplar{.PsId = "AB", .TsId = "10", .Typ = "DB", .Antal = "3 ex"});
    LaggTill(Direktexemplar{.PsId = "ABC", .TsId = "1", .Typ = "DB", .Antal = "4"});
    int svar = -1;
    // vad names the counter, or holds the side, PS or TS, in its first two characters and the kind
    // after the blank.
    if (vad == "personer") svar = RaknaCirkPersoner(nyckel);
    else if (vad == "tidskrifter") svar = RaknaCirkTidskrifter(nyckel);
    else svar = SummaPoster(nyckel, vad.left(2), vad.mid(3));
    QCOMPARE(svar, forvantat);
}

void TestLankrader::fyllerKomponenter()
{
    LaggTill(Amne{.AmKod = "K1", .Namn = "Kemi"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "K1"});
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "1", .PsId = "EVA"});
    LaggTill(Retur{.TsId = "1", .ExNr = "1", .Mottagare = "AB"});
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "1", .RadText = "Rad ett"});
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "2", .RadText = "Rad två"});
    LaggTill(Innehallsrad{.Id = "T", .RadNr = "1", .RadText = "Del ett\r\n"});
    LaggTill(Innehallsrad{.Id = "T", .RadNr = "2", .RadText = "del två"});
    // Twenty arrival rows for journal 3, to fill the list below.
    for (int nr = 1; nr <= 20; ++nr)
        LaggTill(Ankomst{.TsId = "3", .RadNr = QString::number(nr), .Ar = "2024", .Volym = "1", .Nummer = "1",
                         .AnkDatum = "20240101"});

    // Five rows, a heading in row 0 and an old item in row 4; VisaAmnen keeps row 0 and sizes the
    // table to the heading plus one row per subject.
    QTableWidget grid(5, 3);
    grid.setItem(0, 0, new QTableWidgetItem("Ämne"));
    grid.setItem(4, 0, new QTableWidgetItem("kvar"));
    VisaAmnen("1", &grid);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.item(0, 0)->text(), QString("Ämne"));
    QCOMPARE(grid.item(1, 0)->text(), QString("Kemi"));
    QCOMPARE(grid.item(1, 1)->text(), QString("K1"));
    // Journal 2 has no subjects: the table keeps one empty row under the heading.
    VisaAmnen("2", &grid);
    QCOMPARE(grid.rowCount(), 2);
    QVERIFY(!grid.item(1, 0));

    // No copies: the heading row stays as it is, one empty row below it.
    grid.setItem(0, 1, new QTableWidgetItem("Retur"));
    VisaReturlista("1", &grid, 0);
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.item(0, 1)->text(), QString("Retur"));
    QVERIFY(!grid.item(1, 1));
    // Three slots give three rows under the heading; slot 3 has nobody and shows *1 in column 2.
    VisaReturlista("1", &grid, 3);
    QCOMPARE(grid.rowCount(), 4);
    QCOMPARE(grid.item(1, 1)->text(), QString("Berg, Anna"));
    QCOMPARE(grid.item(3, 2)->text(), QString("*1"));

    // VisaAnsvariga keeps no heading row: journal 2 gives one empty row, journal 1 its single
    // responsible person in row 0; VisaLeverantorer likewise leaves one empty row for journal 1,
    // which has no supplier here.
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
    // The list is 80 wide, so ListaAnsvariga pads names to 15 as for width 80 above; the old item
    // is replaced, leaving exactly the twenty arrival rows.
    lista.resize(80, 100);
    lista.addItem("gammal");
    ListaAnkomsthistorik("3", &lista, false);
    QCOMPARE(lista.count(), 20);
    ListaAnsvariga("1", &lista);
    QCOMPARE(lista.count(), 1);
    QCOMPARE(lista.item(0)->text(), QString("Ek, Eva        \\EVA"));
    // HamtaListpost reads the id after the backslash of item 0; item 1 does not exist.
    QVERIFY(HamtaListpost(&lista, 0, tbPsReg, loNamnForst, AktuellPost));
    QCOMPARE(AktuellPost[fPsReg::PsId], QString("EVA"));
    QVERIFY(!HamtaListpost(&lista, 1, tbPsReg, loNamnForst, AktuellPost));

    QPlainTextEdit memo;
    memo.setPlainText("gammalt");
    VisaAnmarkning("1", &memo);
    // Note lines are joined with line breaks, replacing the old text, with the cursor at the
    // start.
    QCOMPARE(memo.toPlainText(), QString("Rad ett\nRad två"));
    QCOMPARE(memo.textCursor().position(), 0);
    memo.hide();
    VisaTocText("T", &memo);
    // The stored \r\n between the contents lines becomes a single line break, and filling a hidden
    // memo does not show it.
    QCOMPARE(memo.toPlainText(), QString("Del ett\ndel två"));
    QVERIFY(memo.isHidden());
}

QTEST_MAIN(TestLankrader)
#include "tst_lankrader.moc"
