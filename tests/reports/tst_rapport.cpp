/*
 * Tests the report engine and the report form TfmUtRapport. The engine cases cover condition
 * parsing, sorting, merging field codes into lines, calculations and amounts, related-record
 * sections and page layout; the form cases run to file, screen and PDF. init builds a fresh
 * installation, names the register fields the cases use, and points the text and PDF output at a
 * temporary directory; cleanup puts those globals back. Most cases seed records, build a template
 * with Mall and run it with Kor, which parses the conditions, runs TRapportkorning to the text
 * file and returns the non-blank lines printed. Cases that change data between selection and
 * printing call Valj, the output setup and Skriv one by one instead.
 */
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/overforpost.h"
#include "reports/rapportkorning.h"
#include "reports/tfmutrapport.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Field names the cases rely on; the other fields have none.
void SattFaltnamn(int reg, const QStringList &namn)
{
    TRegisterPost p;
    QVERIFY(LasSkrivRegister(lsLas, reg, p));
    // Fields are numbered from 1, so field f takes namn[f - 1], and fields past the list get an
    // empty name. The definition is read first, so only the names change.
    for (int f = 1; f <= FaltAntal(reg); ++f) p.Namn[f] = f <= namn.size() ? namn[f - 1] : QString();
    QVERIFY(LasSkrivRegister(lsSkriv, reg, p));
}

TRapportmall Mall(int reg, const QStringList &detalj, const QStringList &sortering = {})
{
    // Starting from TomRapportmall leaves every section except the first detail section and the
    // sorting empty.
    TRapportmall mall = TomRapportmall();
    mall.Register = reg;
    mall.Detalj[0] = detalj;
    mall.Sortering = sortering;
    return mall;
}

// The non-blank lines of the text file, runs of blanks as one.
QStringList Utskrivet()
{
    QStringList rader;
    // Page breaks are lost here; cases that count pages read Textsidor themselves.
    for (const QStringList &sida : Textsidor(TextFilNamn))
        for (const QString &r : sida)
            if (!r.trimmed().isEmpty()) rader << r.simplified();
    return rader;
}

// Runs the report to the text file; "77" when the conditions do not parse.
QStringList Kor(const TRapportmall &mall, const QStringList &villkor = {}, const QList<bool> &och = {})
{
    TRapportkorning k(mall);
    QList<TRapportvillkor> v;
    // TolkaVillkor returns a negative value when every row parses, and otherwise the 0-based index
    // of the first bad row, as the felaktigtVillkor rows show.
    if (TolkaVillkor(villkor, och, k.liVarde, v) >= 0) return {"77"};
    // A negative count means the run never started.
    if (k.Kor(UtTextfil, v) < 0) return {"inte startad"};
    return Utskrivet();
}

QString Tal(qlonglong n)
{
    // The default locale formats the expected totals, so their thousands separator is the one the
    // report prints.
    return QLocale().toString(n);
}

}  // namespace

class TestRapport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void villkor_data();
    void villkor();
    void felaktigtVillkor_data();
    void felaktigtVillkor();
    void sortering_data();
    void sortering();
    void snedstreckISortvardet();
    void svenskOrdning();
    void namnordning_data();
    void namnordning();
    void forberedRad_data();
    void forberedRad();
    void grupperOchSummor();
    void uttryck_data();
    void uttryck();
    void belopp_data();
    void belopp();
    void relateradeSorter_data();
    void relateradeSorter();
    void rakningarNarDeAnvands_data();
    void rakningarNarDeAnvands();
    void avbrottFranForraKorningen();
    void borttagenPostHoppas();
    void andradEfterUrvalet_data();
    void andradEfterUrvalet();
    void sidhuvudOchSidbrytning();
    void tommaRaderOchKoder();
    void gamlaArgangar();
    void formularetsVillkorsfel_data();
    void formularetsVillkorsfel();
    void formularetKorTillSkarm();
    void pdfFil();

private:
    void SeedaTidskrifter();
    std::unique_ptr<TestInstallation> inst;
    // Holds rapport.txt and rapport.pdf and is removed with its files in cleanup.
    std::unique_ptr<QTemporaryDir> ut;
};

void TestRapport::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    ut = std::make_unique<QTemporaryDir>();
    // Printer output goes only to PdfFil, which pdfFil reads back.
    SkrivarUrval = Skrivarurval::BaraPdf;
    TextFilNamn = ut->filePath("rapport.txt");
    PdfFil = ut->filePath("rapport.pdf");
    // The organisation name stored here is what the page heading in sidhuvudOchSidbrytning prints.
    ComGlo.Namn = "Stadsbiblioteket";
    QVERIFY(LasSkrivComGlo(lsSkriv));
    SattFaltnamn(tbTsReg, {"Id", "Titel", "Pris", "Avd", "Ort"});
    SattFaltnamn(tbPsReg, {"Id", "Namn", "Avd"});
    SattFaltnamn(tbLvReg, {"Id", "Namn"});
    SattFaltnamn(tbAmReg, {"Kod", "Namn"});
    SattFaltnamn(tbGaReg, {"TsId", "Ar", "Band"});
    QVERIFY(LaddaKopplingar());
    // A cancel flag left by an earlier case would otherwise still be set.
    Avbryt = false;
    UtskriftsFont = QFont();
    SattSkrivarFont(TypCirkLista);
}

void TestRapport::cleanup()
{
    // Restores the printer choice and clears the output paths; the temporary directory goes before
    // the installation.
    SkrivarUrval = Skrivarurval::Systemets;
    TextFilNamn.clear();
    PdfFil.clear();
    Avbryt = false;
    ut.reset();
    inst.reset();
}

// Journals 1-6; Pris holds amounts and texts, Avd the groups.
void TestRapport::SeedaTidskrifter()
{
    // Pris reads its leading number: 150kr reads as 150 and abc as 0. The titles mix cases and
    // contain < and =, which also occur in condition syntax.
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Alfa", .F3 = "150kr", .F4 = "A", .F5 = "Lund"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "abc", .F3 = "99", .F4 = "B", .F5 = "Umeå"});
    LaggTill(Tidskrift{.TsId = "3", .Titel = "Abd", .F3 = "abc", .F4 = "A", .F5 = "Lund"});
    LaggTill(Tidskrift{.TsId = "4", .Titel = "xab", .F3 = "200", .F4 = "B", .F5 = "Ystad"});
    LaggTill(Tidskrift{.TsId = "5", .Titel = "A<B tidning", .F3 = "100", .F4 = "C", .F5 = "Lund"});
    LaggTill(Tidskrift{.TsId = "6", .Titel = "Beta=2", .F3 = "101", .F4 = "C", .F5 = "Umeå"});
}

// Each row gives the condition lines, one "and" flag per line, and the ids selected. A true flag
// joins its line to the lines before it with and; a false flag joins it with or.
void TestRapport::villkor_data()
{
    QTest::addColumn<QStringList>("rader");
    QTest::addColumn<QList<bool>>("och");
    QTest::addColumn<QStringList>("valda");

    const QList<bool> eller(9, false);
    QList<bool> ochRad3 = eller;
    ochRad3[2] = true;
    QTest::newRow("no conditions select every record") << QStringList{} << eller
                                                        << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("= compares the leading characters in any case")
        << QStringList{"TS.Titel=ab"} << eller << QStringList{"2", "3"};
    QTest::newRow("<> selects those that do not begin with it")
        << QStringList{"TS.Titel<>ab"} << eller << QStringList{"1", "4", "5", "6"};
    // Pris reads 150, 99, 0, 200, 100 and 101, so > 100 leaves 1, 4 and 6.
    QTest::newRow("numeric > reads leading digits") << QStringList{"TS.Pris>#100"} << eller
                                                     << QStringList{"1", "4", "6"};
    QTest::newRow("numeric <= counts letters as 0") << QStringList{"TS.Pris<=#99"} << eller << QStringList{"2", "3"};
    // Case is ignored in the comparison: Umeå and Ystad are at or after u, and Lund is not.
    QTest::newRow("text >= in character-code order") << QStringList{"TS.Ort>=u"} << eller
                                                      << QStringList{"2", "4", "6"};
    // Journal 1 passes the first row. Journals 3 and 5 are in Lund, but only 5 has Pris over 99,
    // since 3 reads 0.
    QTest::newRow("a or b and c") << QStringList{"TS.Id=1", "TS.Ort=Lund", "TS.Pris>#99"} << ochRad3
                                  << QStringList{"1", "5"};
    QTest::newRow("a or b or c") << QStringList{"TS.Id=1", "TS.Ort=Lund", "TS.Pris>#99"} << eller
                                 << QStringList{"1", "3", "4", "5", "6"};
    // Avd A gives 1 and 3, and both are in Lund.
    QTest::newRow("a and b") << QStringList{"TS.Avd=A", "TS.Ort=Lund"} << QList<bool>{false, true}
                             << QStringList{"1", "3"};
    QTest::newRow("an empty row ends the conditions") << QStringList{"TS.Id=1", "", "TS.Id=2"} << eller
                                                      << QStringList{"1"};
    QTest::newRow("a < in the value stays the value") << QStringList{"TS.Titel=A<B"} << eller << QStringList{"5"};
    QTest::newRow("a = in the value stays the value") << QStringList{"TS.Titel=beta=2"} << eller << QStringList{"6"};
    QTest::newRow("<= wins over < at the same place") << QStringList{"TS.Id<=2"} << eller << QStringList{"1", "2"};
    QTest::newRow("blanks round code and value are ignored") << QStringList{"  TS.Ort  =  lund  "} << eller
                                                              << QStringList{"1", "3", "5"};
    QTest::newRow("the code in any case") << QStringList{"ts.ort=lund"} << eller << QStringList{"1", "3", "5"};
    // An empty value is compared as a blank, and no journal is selected.
    QTest::newRow("an empty value is a blank") << QStringList{"TS.Titel="} << eller << QStringList{};
}

void TestRapport::villkor()
{
    QFETCH(QStringList, rader);
    QFETCH(QList<bool>, och);
    SeedaTidskrifter();
    QStringList valda = Kor(Mall(tbTsReg, {"Post <TS.Id>"}, {"TS.Id"}), rader, och);
    // Each detail line reads "Post <id>"; mid(5) drops the five characters of "Post ".
    for (QString &r : valda) r = r.mid(5);
    QTEST(valda, "valda");
}

// fel is the 0-based index of the first row that does not parse, or -1 when all parse. An empty
// row ends reading, so the bad third row in the last case is never seen.
void TestRapport::felaktigtVillkor_data()
{
    QTest::addColumn<QStringList>("rader");
    QTest::addColumn<int>("fel");
    QTest::newRow("no operator") << QStringList{"TS.Titel=a", "TS.Titel a"} << 1;
    QTest::newRow("a code not in the catalogue") << QStringList{"TS.Okand=1"} << 0;
    QTest::newRow("no code at all") << QStringList{"=1"} << 0;
    QTest::newRow("a heading of the catalogue") << QStringList{"TS.Id=1", "TS.Id=2", "--=1"} << 2;
    QTest::newRow("rows after an empty one are not read") << QStringList{"TS.Id=1", "", "ingen operator"} << -1;
}

void TestRapport::felaktigtVillkor()
{
    QFETCH(QStringList, rader);
    TRapportkorning k(Mall(tbTsReg, {}));
    QList<TRapportvillkor> v;
    QTEST(TolkaVillkor(rader, QList<bool>(9, false), k.liVarde, v), "fel");
}

// Journals 100, 9 and 10 are titled beta, Ceta and Alfa, with Avd 1, 1 and 2. Numeric id order
// gives 9, 10, 100. Titles ignoring case give Alfa, beta, Ceta, that is 10, 100, 9. With Avd
// first, 100 and 9 tie and their titles order them, both before 10.
void TestRapport::sortering_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<QStringList>("sortering");
    QTest::addColumn<QStringList>("ordning");
    QTest::newRow("the journal id sorts as a number") << int(tbTsReg) << QStringList{"TS.Id"}
                                                       << QStringList{"9", "10", "100"};
    QTest::newRow("a title sorts without regard to case") << int(tbTsReg) << QStringList{"TS.Titel"}
                                                           << QStringList{"10", "100", "9"};
    QTest::newRow("a second sort field decides a tie") << int(tbTsReg) << QStringList{"TS.Avd", "TS.Titel"}
                                                        << QStringList{"100", "9", "10"};
    // The same ids stored as person ids sort as text: "10", then "100", then "9".
    QTest::newRow("a person field named as the journal id sorts as text")
        << int(tbPsReg) << QStringList{"PS.Id"} << QStringList{"10", "100", "9"};
}

void TestRapport::sortering()
{
    QFETCH(int, reg);
    LaggTill(Tidskrift{.TsId = "100", .Titel = "beta", .F4 = "1"});
    LaggTill(Tidskrift{.TsId = "9", .Titel = "Ceta", .F4 = "1"});
    LaggTill(Tidskrift{.TsId = "10", .Titel = "Alfa", .F4 = "2"});
    LaggTill(Person{.PsId = "100", .Namn = "X"});
    LaggTill(Person{.PsId = "9", .Namn = "Y"});
    LaggTill(Person{.PsId = "10", .Namn = "Z"});
    QFETCH(QStringList, sortering);
    // The detail line prints only the id, so the output lines are the order itself.
    const QString kod = reg == tbTsReg ? "<TS.Id>" : "<PS.Id>";
    QTEST(Kor(Mall(reg, {kod}, sortering)), "ordning");
}

// The record key travels beside the sort key: a "\" in a sort value skips no record.
void TestRapport::snedstreckISortvardet()
{
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Del\\2"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Del\\1"});
    LaggTill(Tidskrift{.TsId = "3", .Titel = "A\\"});
    QCOMPARE(Kor(Mall(tbTsReg, {"<TS.Id> <TS.Titel>"}, {"TS.Titel"})),
             QStringList({"3 A\\", "2 Del\\1", "1 Del\\2"}));
}

// Titles sort as a Swedish reader expects: case-insensitive, Å, Ä, Ö after
// Z, blanks first; titles equal but for case keep the order of their ids.
void TestRapport::svenskOrdning()
{
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Öland"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "ALFA"});
    LaggTill(Tidskrift{.TsId = "3", .Titel = "zeta"});
    LaggTill(Tidskrift{.TsId = "4", .Titel = "Åbo"});
    LaggTill(Tidskrift{.TsId = "10", .Titel = "alfa"});
    LaggTill(Tidskrift{.TsId = "6", .Titel = "Ärlig"});
    LaggTill(Tidskrift{.TsId = "7", .Titel = ""});
    QCOMPARE(Kor(Mall(tbTsReg, {"<TS.Id>"}, {"TS.Titel"})), QStringList({"7", "10", "2", "3", "4", "6", "1"}));
}

// A report sorted on the name reads the name index in order; where that
// order is not the sort's, the sort's order holds.
void TestRapport::namnordning_data()
{
    QTest::addColumn<QStringList>("personer");  // id, name, department, ...
    QTest::addColumn<QStringList>("sortering");
    QTest::addColumn<QStringList>("ordning");
    // lang fills the whole sort width, so the three names differ only past it, and their ids P1,
    // P2 and P3 decide.
    const QString lang(SortBredd, u'n');
    QTest::newRow("names in the index's order")
        << QStringList{"3", "Östen", "", "1", "bertil", "", "2", "Adam", "", "4", "Åsa", ""} << QStringList{"PS.Namn"}
        << QStringList{"2", "1", "4", "3"};
    QTest::newRow("names alike in their sort width go by id")
        << QStringList{"P2", lang + "b", "", "P1", lang + "c", "", "P3", lang + "a", ""} << QStringList{"PS.Namn"}
        << QStringList{"P1", "P2", "P3"};
    QTest::newRow("ids alike but for case keep their stored order")
        << QStringList{"p1", "Berg", "", "P1", "berg", "", "A", "Alm", ""} << QStringList{"PS.Namn"}
        << QStringList{"A", "P1", "p1"};
    // The two Berg rows tie on the name, and X before Y puts 2 before 1; Alm comes first.
    QTest::newRow("a second sort field orders equal names")
        << QStringList{"1", "Berg", "Y", "2", "Berg", "X", "3", "Alm", "Z"} << QStringList{"PS.Namn", "PS.Avd"}
        << QStringList{"3", "2", "1"};
    QTest::newRow("an empty name comes first")
        << QStringList{"1", "Berg", "", "2", "", "", "3", "Alm", ""} << QStringList{"PS.Namn"}
        << QStringList{"2", "3", "1"};
}

void TestRapport::namnordning()
{
    QFETCH(QStringList, personer);
    // The guard reads only whole triples of id, name and department.
    for (qsizetype i = 0; i + 2 < personer.size(); i += 3)
        LaggTill(Person{.PsId = personer[i], .Namn = personer[i + 1], .F3 = personer[i + 2]});
    QFETCH(QStringList, sortering);
    QTEST(Kor(Mall(tbPsReg, {"<PS.Id>"}, sortering)), "ordning");
}

// Line shapes the two merge paths must agree on: width and alignment taken from a code's brackets,
// unclosed and unknown codes, "##", nested brackets, trailing blanks, and lines past 120
// characters.
void TestRapport::forberedRad_data()
{
    QTest::addColumn<QString>("rad");
    QTest::newRow("no codes") << "Bara text";
    QTest::newRow("codes and text") << "Nr <TS.Id> heter <TS.Titel>.";
    QTest::newRow("right-aligned") << "< TS.Id     >|";
    QTest::newRow("a value cut to its width") << "<TS.Titel >|";
    QTest::newRow("right-aligned and cut keeps its end") << "< TS.Titel >|";
    QTest::newRow("a code without its closing bracket") << "Titel <TS.Titel";
    QTest::newRow("an unknown code stays as its code") << "<XX.Okand> och <TS.Id>";
    QTest::newRow("## after the last code blanks the line") << "<TS.Id>##";
    QTest::newRow("## before a code does not") << "##<TS.Id>";
    QTest::newRow("brackets in brackets") << "<<TS.Id>>";
    QTest::newRow("trailing blanks of a value") << "[<TS.Pris>]";
    QTest::newRow("past 120 characters") << QString(100, u'x') + "<TS.Titel                     > <TS.Id>";
    QTest::newRow("empty") << "";
}

// A line prepared once merges as ErsattFaltkoder merges it.
void TestRapport::forberedRad()
{
    QFETCH(QString, rad);
    // The title is longer than the bracket widths below, and Pris carries blanks on both sides.
    LaggTill(Tidskrift{.TsId = "12", .Titel = "En mycket lång titel som inte ryms", .F3 = "  5  "});
    TRapportkorning k(Mall(tbTsReg, {}));
    TPost post;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "12", post));
    // LaddaReg puts the record's values in liVarde, which both TForberedRad and ErsattFaltkoder
    // read.
    k.LaddaReg(post);
    QCOMPARE(TForberedRad(rad, k.liVarde).Ersatt(k.liVarde), ErsattFaltkoder(rad, k.liVarde));
}

// Sums over groups with decimals and negative amounts: each group end shows
// its group's total, rounded, and the next group starts at 0.
void TestRapport::grupperOchSummor()
{
    LaggTill(Tidskrift{.TsId = "1", .Titel = "a", .F3 = "10.25", .F4 = "A"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "b", .F3 = "1250,75", .F4 = "A"});
    LaggTill(Tidskrift{.TsId = "3", .Titel = "c", .F3 = "-3.5", .F4 = "B"});
    LaggTill(Tidskrift{.TsId = "4", .Titel = "d", .F3 = "-0.25", .F4 = "B"});
    LaggTill(Tidskrift{.TsId = "5", .Titel = "e", .F3 = "0.4", .F4 = "C"});
    // Sorting on Avd, then Id, keeps each group's records together for the group break on Avd.
    // BE.1 and BE.2 sum the same field: BE.1 is printed at each group end and restarts, while BE.2
    // is printed at the report end over all records.
    TRapportmall mall = Mall(tbTsReg, {"<TS.Id> <BE.3>"}, {"TS.Avd", "TS.Id"});
    mall.Grupp = {"TS.Avd"};
    mall.Berakning[0] = "BE.1=TS   \\SUM(TS.Pris)";
    mall.Berakning[1] = "BE.2=TS   \\SUM(TS.Pris)";
    mall.Berakning[2] = "BE.3=TS   \\TS.Pris(*)2";
    mall.GruppRubrik = {"Grupp <TS.Avd>"};
    mall.GruppSlut = {"Summa <BE.1>"};
    mall.RapportSlut = {"Totalt <BE.2>"};
    // BE.3 doubles Pris and rounds halves away from zero: 10.25 gives 20.5, shown as 21, and -0.25
    // gives -0.5, shown as -1. 1250,75 reads its comma as a decimal point and gives 2502. Group A
    // sums to 1261, B to -3.75, shown as -4, and C to 0.4, shown as 0. The total 1257.65 shows as
    // 1258.
    QCOMPARE(Kor(mall), QStringList({"Grupp A", "1 21", "2 " + Tal(2502), "Summa " + Tal(1261), "Grupp B", "3 -7",
                                     "4 -1", "Summa -4", "Grupp C", "5 1", "Summa 0", "Totalt " + Tal(1258)}));
}

void TestRapport::uttryck_data()
{
    QTest::addColumn<QString>("uttryck");
    QTest::addColumn<QString>("varde");
    // BeloppText shows four decimals.
    QTest::newRow("product keeps four decimals") << "1.5(*)1.5" << "2.2500";
    // 2/3 is 0.66666…, rounded at the fourth decimal to 0.6667.
    QTest::newRow("division rounds at four decimals") << "2(/)3" << "0.6667";
    QTest::newRow("division by zero gives 0") << "7(/)0" << "0.0000";
    // Evaluation runs left to right: (10 - 3) - 2 = 5.
    QTest::newRow("left to right") << "10(-)3(-)2" << "5.0000";
    QTest::newRow("a negative operand reads as itself") << "-2.5(*)4" << "-10.0000";
    // 2 times 3 is 6, and the (+)1 has no effect.
    QTest::newRow("only the first operator kind splits") << "2(*)3(+)1" << "6.0000";
    // Pris 12.25 plus 0.5 gives 12.75.
    QTest::newRow("a field code") << "TS.Pris(+)0.5" << "12.7500";
    QTest::newRow("an unreadable operand is 0") << "abc(+)1" << "1.0000";
}

void TestRapport::uttryck()
{
    QFETCH(QString, uttryck);
    LaggTill(Tidskrift{.TsId = "1", .Titel = "a", .F3 = "12.25"});
    TRapportmall mall = Mall(tbTsReg, {});
    // Berakning[3] holds BE.4, which Kolumn(4) returns.
    mall.Berakning[3] = "BE.4=TS   \\" + uttryck;
    TRapportkorning k(mall);
    TPost post;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "1", post));
    k.LaddaReg(post);
    // The record must be loaded before LaddaBeRakning computes the TS calculations from it.
    k.LaddaBeRakning("TS");
    QTEST(BeloppText(k.Kolumn(4)), "varde");
}

// LasBelopp stores four decimals as a count of ten-thousandths, so 12 reads as 120000.
// AvrundatBelopp rounds to whole units, with halves away from zero.
void TestRapport::belopp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("belopp");
    QTest::addColumn<QString>("avrundat");
    QTest::newRow("whole") << "12" << qint64(120000) << "12";
    QTest::newRow("comma decimals") << "12,5" << qint64(125000) << "13";
    QTest::newRow("negative half rounds away from zero") << "-12.5" << qint64(-125000) << "-13";
    // 0.00005 is half a ten-thousandth and rounds up to 1.
    QTest::newRow("a fifth decimal rounds") << "0.00005" << qint64(1) << "0";
    QTest::newRow("two separators are unreadable") << "1.2.3" << qint64(0) << "0";
    // Leading blanks are skipped and text after the number is ignored, so "   7kr" is 7; a leading
    // letter, as in "kr 7", makes it 0, and so does a second separator.
    QTest::newRow("leading blanks") << "   7kr" << qint64(70000) << "7";
    QTest::newRow("letters") << "kr 7" << qint64(0) << "0";
}

void TestRapport::belopp()
{
    QFETCH(QString, text);
    QFETCH(qint64, belopp);
    QCOMPARE(LasBelopp(text), belopp);
    QTEST(AvrundatBelopp(belopp), "avrundat");
}

// reg and id pick the one main record the condition selects; sort is the related kind the "&" line
// prints, and rad is the line of that kind's section.
void TestRapport::relateradeSorter_data()
{
    QTest::addColumn<int>("reg");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("rad");
    QTest::addColumn<QStringList>("forvantat");

    // P9 circulates journal 1 but has no person record and does not appear; readers come sorted by
    // name.
    QTest::newRow("PS.C readers by name") << int(tbTsReg) << "1" << "PS.C" << "<PS.Namn>"
                                                     << QStringList{"Anna", "Bo"};
    QTest::newRow("PS.D direct recipients") << int(tbTsReg) << "1" << "PS.D" << "<PS.Namn>"
                                            << QStringList{"Bo", "Cilla"};
    QTest::newRow("PS.T both, each person once") << int(tbTsReg) << "1" << "PS.T" << "<PS.Namn>"
                               << QStringList{"Anna", "Bo", "Cilla"};
    // Responsible persons follow SekvNr: P3 Cilla at 1, then P2 Anna at 2.
    QTest::newRow("PS.A responsible persons in sequence") << int(tbTsReg) << "1" << "PS.A" << "<PS.Namn>"
                                                          << QStringList{"Cilla", "Anna"};
    // Return copy 1 goes to P1, Bo; the texts numbered 160 and 179 that follow are looked up at
    // run time.
    QTest::newRow("PS.R return route with its special entries")
        << int(tbTsReg) << "1" << "PS.R" << "<PS.Namn                   >"
        << QStringList{"Bo", "T160", "T179"};
    QTest::newRow("AM.T subjects") << int(tbTsReg) << "1" << "AM.T" << "<AM.Namn>" << QStringList{"Fysik", "Kemi"};
    // Remark lines follow RadNr, not the alphabet.
    QTest::newRow("RE.T remark lines in their order") << int(tbTsReg) << "1" << "RE.T"
                                                      << "<RE.476>"
                                                      << QStringList{"Zeta först", "Alfa sedan"};
    QTest::newRow("LV.T suppliers") << int(tbTsReg) << "1" << "LV.T" << "<LV.Namn>" << QStringList{"Förlaget"};
    QTest::newRow("TS.C journals of a reader") << int(tbPsReg) << "P1" << "TS.C" << "<TS.Titel>"
                                               << QStringList{"Naturen", "Tekniken"};
    // P3 has a direct copy of journal 1 only and circulates journal 2, so TS.D gives Naturen and
    // TS.T gives both.
    QTest::newRow("TS.D direct journals") << int(tbPsReg) << "P3" << "TS.D" << "<TS.Titel>"
                                          << QStringList{"Naturen"};
    QTest::newRow("TS.T all journals of a person") << int(tbPsReg) << "P3" << "TS.T" << "<TS.Titel>"
                                                   << QStringList{"Naturen", "Tekniken"};
    QTest::newRow("TS.T a supplier's journals") << int(tbLvReg) << "L1" << "TS.T" << "<TS.Titel>"
                                                << QStringList{"Naturen", "Tekniken"};
    QTest::newRow("TS.T a subject's journals") << int(tbAmReg) << "K" << "TS.T" << "<TS.Titel>"
                                               << QStringList{"Naturen"};
}

void TestRapport::relateradeSorter()
{
    QFETCH(int, reg);
    QFETCH(QString, id);
    QFETCH(QString, sort);
    QFETCH(QString, rad);
    // The field that slot 4 maps is set to 3 on journal 1 before the journal is stored.
    QVERIFY2(KopplingTs[4] > 0, "slot 4 maps the circulating copies");
    TPost ts = Tidskrift{.TsId = "1", .Titel = "Naturen"}.post();
    ts[KopplingTs[4]] = "3";
    LaggTillRad(tbTsReg, ts);
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Tekniken"});
    LaggTill(Person{.PsId = "P1", .Namn = "Bo"});
    LaggTill(Person{.PsId = "P2", .Namn = "Anna"});
    LaggTill(Person{.PsId = "P3", .Namn = "Cilla"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "1", .ListNr = "1", .Position = "1"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "1", .Typ = "DI", .Antal = "2"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "1", .ListNr = "1", .Position = "2"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "2", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P9", .TsId = "1", .ListNr = "1", .Position = "3"});
    LaggTill(Direktexemplar{.PsId = "P3", .TsId = "1", .Typ = "DB", .Antal = "1"});
    LaggTill(Cirkulation{.PsId = "P3", .TsId = "2", .ListNr = "1", .Position = "1"});
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "1", .PsId = "P3"});
    LaggTill(Ansvarig{.TsId = "1", .SekvNr = "2", .PsId = "P2"});
    LaggTill(Retur{.TsId = "1", .ExNr = "1", .Mottagare = "P1"});
    LaggTill(Retur{.TsId = "1", .ExNr = "3", .Mottagare = "*2"});
    LaggTill(Amne{.AmKod = "K", .Namn = "Kemi"});
    LaggTill(Amne{.AmKod = "F", .Namn = "Fysik"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "K"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "F"});
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "1", .RadText = "Zeta först"});
    LaggTill(Anmarkningsrad{.TsId = "1", .RadNr = "2", .RadText = "Alfa sedan"});
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Förlaget"});
    LaggTill(TidskriftsLeverantor{.TsId = "1", .LvId = "L1"});
    LaggTill(TidskriftsLeverantor{.TsId = "2", .LvId = "L1"});

    // The kind's index in RelateradeSorter picks its detail section, Detalj[1 + k].
    const QStringList sorter = RelateradeSorter(reg);
    const qsizetype k = sorter.indexOf(sort);
    QVERIFY(k >= 0);
    // Subjects are keyed by Kod, the other registers by Id.
    const QString egen = RegisterKod(reg) + (reg == tbAmReg ? ".Kod" : ".Id");
    // A link-table kind printed first must not change the order of the list kinds after it.
    const bool forst = reg == tbTsReg && sort != u"PS.C";
    TRapportmall mall = Mall(reg, {"Post <" + egen + ">", "&" + sort});
    // This relies on PS.C being the first kind for journals, so its section is Detalj[1].
    if (forst) {
        mall.Detalj[0].insert(1, "&PS.C");
        mall.Detalj[1] << "+ <PS.Namn>";
    }
    // replace changes rad itself, building the remark code from text 476 at run time.
    mall.Detalj[1 + k] << rad.replace("RE.476", "RE." + HamtaText(476));
    // The condition on the main record's own key selects just that record.
    QStringList rader = Kor(mall, {egen + "=" + id});
    QVERIFY(!rader.isEmpty());
    QCOMPARE(rader.takeFirst(), "Post " + id);
    if (forst) {
        // The PS.C lines print in full before the tested kind's lines.
        QCOMPARE(rader.mid(0, 2), QStringList({"+ Anna", "+ Bo"}));
        rader = rader.mid(2);
    }
    QFETCH(QStringList, forvantat);
    for (QString &f : forvantat) f.replace("T160", HamtaText(160)).replace("T179", HamtaText(179));
    QCOMPARE(rader, forvantat);
}

// A detail line, a condition on the reader count, a calculation summing direct copies, and a
// reader's address in a related section.
void TestRapport::rakningarNarDeAnvands_data()
{
    QTest::addColumn<QString>("detalj");
    QTest::addColumn<QString>("villkor");
    QTest::addColumn<QStringList>("forvantat");
    // Journal 1 has two readers and journal 2 none.
    QTest::newRow("readers in the detail") << "<TS.Id> <TS.L48>" << "" << QStringList{"1 2", "2 0"};
    QTest::newRow("readers only in a condition") << "<TS.Id>" << "TS.L48>#1" << QStringList{"1"};
    // BE.1 takes the direct copies: P1's 3 on journal 1.
    QTest::newRow("a sum of direct copies") << "<TS.Id> <BE.1>" << "" << QStringList{"1 3", "2 0"};
    // Anna has an address and Bo has none. His line merges to blanks and is not printed, and the
    // "" is removed before comparing, since Utskrivet drops blank lines anyway.
    QTest::newRow("a related person's e-mail") << "&PS.C" << "" << QStringList{"anna@exempel.se", ""};
}

// The counts and addresses of a register come along wherever the report uses them.
void TestRapport::rakningarNarDeAnvands()
{
    QFETCH(QString, detalj);
    QFETCH(QString, villkor);
    // The readers' code is built from text 48 at run time, and TS.L48 in the data is replaced by
    // it.
    const QString lasare = "TS." + HamtaText(48);
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Naturen"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Tekniken"});
    LaggTill(Person{.PsId = "P1", .Namn = "Anna"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "1", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "1", .ListNr = "1", .Position = "2"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "1", .Typ = "DB", .Antal = "3"});
    LaggTill(Url{.Agare = "PS", .Id = "P1", .Typ = "M", .Nr = "1", .Adress = "anna@exempel.se"});
    TRapportmall mall = Mall(tbTsReg, {detalj.replace("TS.L48", lasare)}, {"TS.Id"});
    mall.Berakning[0] = "BE.1=TS   \\TS." + HamtaText(206);
    // Detalj[1] is the PS.C section, so "&PS.C" prints it once for each reader.
    mall.Detalj[1] = {"<PS." + HamtaText(57) + "                    >"};
    QStringList rader = Kor(mall, villkor.isEmpty() ? QStringList{} : QStringList{villkor.replace("TS.L48", lasare)});
    QFETCH(QStringList, forvantat);
    forvantat.removeAll("");
    QCOMPARE(rader, forvantat);
}

// A cancel left from an earlier run does not cut the next one short.
void TestRapport::avbrottFranForraKorningen()
{
    SeedaTidskrifter();
    // The flag is set before the run, yet all six records still print.
    Avbryt = true;
    QCOMPARE(Kor(Mall(tbTsReg, {"<TS.Id>"}, {"TS.Id"})).size(), 6);
}

void TestRapport::borttagenPostHoppas()
{
    SeedaTidskrifter();
    TRapportkorning k(Mall(tbTsReg, {"<TS.Id>"}, {"TS.Id"}));
    // Valj selects before any printing, and liSort holds the six entries.
    QVERIFY(k.Valj({}));
    QCOMPARE(k.liSort.size(), 6);
    QCOMPARE(TaBortPoster(tbTsReg, ixPrimar, "3"), 1);
    // Output is opened by hand so that the deletion falls between selection and printing.
    QVERIFY(StartaUtskrift(TypCirkLista));
    QVERIFY(OppnaUtskrift(UtTextfil));
    UtskriftSatt = UtTextfil;
    SidNr = 0;
    // Skriv returns 6, the entries selected, yet journal 3 is skipped and only five lines print.
    QCOMPARE(k.Skriv(), 6);
    StangUtskrift(UtTextfil);
    QCOMPARE(Utskrivet(), QStringList({"1", "2", "4", "5", "6"}));
}

void TestRapport::andradEfterUrvalet_data()
{
    QTest::addColumn<bool>("annanAnslutning");
    QTest::newRow("changed here") << false;
    QTest::newRow("changed through another connection") << true;
}

// A record changed between the selection and the printing prints as it now is.
void TestRapport::andradEfterUrvalet()
{
    QFETCH(bool, annanAnslutning);
    SeedaTidskrifter();
    TRapportkorning k(Mall(tbTsReg, {"<TS.Id> <TS.Titel>"}, {"TS.Id"}));
    QVERIFY(k.Valj({}));
    if (annanAnslutning) {
        // A second Tabell on the same catalogue writes the change outside the report's own access
        // path.
        Tabell annan(*HamtaTabellDef(tbTsReg));
        annan.sattKatalog(HamtaKatalog(kgGlobala));
        annan.oppna();
        QVERIFY(annan.sokNyckel({"2"}));
        annan.redigera();
        annan.sattFalt(fTsReg::Titel, "Ny titel");
        annan.posta();
        annan.stang();
    } else {
        TPost post;
        QVERIFY(SokPost(tbTsReg, ixPrimar, "2", post));
        post[fTsReg::Titel] = "Ny titel";
        QVERIFY(SkrivOmPost(tbTsReg, ixPrimar, "2", post));
    }
    QVERIFY(StartaUtskrift(TypCirkLista));
    QVERIFY(OppnaUtskrift(UtTextfil));
    UtskriftSatt = UtTextfil;
    SidNr = 0;
    QCOMPARE(k.Skriv(), 6);
    StangUtskrift(UtTextfil);
    // "<TS.Titel>" is ten characters wide, so "A<B tidning" prints cut to "A<B tidnin", while "Ny
    // titel" fits.
    QCOMPARE(Utskrivet(), QStringList({"1 Alfa", "2 Ny titel", "3 Abd", "4 xab", "5 A<B tidnin", "6 Beta=2"}));
}

// The page heading carries the organisation and the page number; "&&"
// starts a new page unless only the heading is on it.
void TestRapport::sidhuvudOchSidbrytning()
{
    SeedaTidskrifter();
    // Six records and the report end give seven pages; the "&&" before record 1 finds only the
    // heading on its page and does not break.
    TRapportmall mall = Mall(tbTsReg, {"&&", "<TS.Id>", "&&"}, {"TS.Id"});
    // The organisation code is padded so that its brackets span 24 columns, which is room for
    // Stadsbiblioteket.
    mall.SidRubrik = {"<" + ("FT." + HamtaText(122)).leftJustified(22) + "> sida <OV." + HamtaText(592) + ">"};
    mall.RapportSlut = {"Slut"};
    TRapportkorning k(mall);
    QVERIFY(k.Kor(UtTextfil, {}) == 6);
    const QList<QStringList> sidor = Textsidor(TextFilNamn);
    QCOMPARE(sidor.size(), 7);
    for (int s = 0; s < sidor.size(); ++s) {
        QStringList rader;
        for (const QString &r : sidor[s])
            if (!r.trimmed().isEmpty()) rader << r.simplified();
        QStringList forvantat{"Stadsbiblioteket sida " + QString::number(s + 1)};
        if (s < 6) forvantat << QString::number(s + 1);
        else forvantat << "Slut";
        QCOMPARE(rader, forvantat);
    }
}

// A detail line whose codes all merge to blanks is not printed; a blank
// template line is; a report without group lines has one group end.
void TestRapport::tommaRaderOchKoder()
{
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Alfa"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Beta", .F5 = "Lund"});
    // Journal 1 has no Ort, so its "<TS.Ort>" line is dropped; the empty line and the "##" line
    // each leave a blank line.
    TRapportmall mall = Mall(tbTsReg, {"<TS.Titel>", "<TS.Ort>", "", "##"}, {"TS.Id"});
    mall.GruppRubrik = {"Rubrik"};
    mall.GruppSlut = {"Gruppslut"};
    TRapportkorning k(mall);
    QCOMPARE(k.Kor(UtTextfil, {}), 2);
    QStringList rader;
    for (const QStringList &sida : Textsidor(TextFilNamn))
        for (const QString &r : sida) rader << r.trimmed();
    while (!rader.isEmpty() && rader.first().isEmpty()) rader.removeFirst();
    // Rubrik never prints, as no group fields are set, and Gruppslut prints once at the end.
    QCOMPARE(rader, QStringList({"Alfa", "", "", "Beta", "Lund", "", "", "Gruppslut"}));
}

void TestRapport::gamlaArgangar()
{
    LaggTill(Argang{.TsId = "1", .Ar = "1999", .F3 = "12"});
    LaggTill(Argang{.TsId = "1", .Ar = "2000", .F3 = "13"});
    LaggTill(Argang{.TsId = "2", .Ar = "1999", .F3 = "1"});
    // Volumes 12 and 13 pass Band > 1 and volume 1 does not; the output is sorted by year, then by
    // journal.
    QCOMPARE(Kor(Mall(tbGaReg, {"<GA.TsId> <GA.Ar> <GA.Band>"}, {"GA.Ar", "GA.TsId"}), {"GA.Band>#1"}),
             QStringList({"1 1999 12", "1 2000 13"}));
}

void TestRapport::formularetsVillkorsfel_data()
{
    QTest::addColumn<QStringList>("rader");
    // fokus is the 1-based row whose edit must get the focus.
    QTest::addColumn<int>("fokus");
    QTest::newRow("no operator in row 2") << QStringList{"TS.Id=1", "TS.Id 2"} << 2;
    QTest::newRow("an unknown code in row 1") << QStringList{"TS.Ingen=1"} << 1;
}

void TestRapport::formularetsVillkorsfel()
{
    QFETCH(QStringList, rader);
    QFETCH(int, fokus);
    SeedaTidskrifter();
    // Each line starts with a two-digit section code; the "02" line carries the description Prov.
    SkrivBytes(HamtaKatalog(kgGlobala) + "rapp1.frm", "011\r\n02Prov\r\n10<TS.Id>\r\n");
    // OverforPost.Id names the template file the form reads.
    OverforPost.Id = "rapp1.frm";
    TfmUtRapport fm;
    fm.show();
    // The window must be exposed before the focus can move to a row.
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    for (int i = 0; i < rader.size(); ++i) fm.Edit[i]->setText(rader[i]);
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(Texter(logg), QStringList{' ' + HamtaText(txFelaktigtVarde)});
    QCOMPARE(logg.rutor[0].flaggor, int(MB_ICONSTOP) + MB_OK);
    QCOMPARE(QApplication::focusWidget(), fm.Edit[fokus - 1]);
    QVERIFY(!QFile::exists(TextFilNamn));
    // No file is written, and SenastAntal stays -1 because no run took place.
    QCOMPARE(fm.SenastAntal(), -1);
}

// The form reads the template, takes "and" from the row's second button,
// and runs to the screen preview.
void TestRapport::formularetKorTillSkarm()
{
    SeedaTidskrifter();
    SkrivBytes(HamtaKatalog(kgGlobala) + "rapp1.frm", "011\r\n02Prov\r\n03TS.Id\r\n06Rubrik\r\n10Post <TS.Id>\r\n");
    OverforPost.Id = "rapp1.frm";
    TfmUtRapport fm;
    // FormActivate reads the template without the window being shown.
    fm.FormActivate();
    QCOMPARE(fm.Beskrivning(), QString("Prov"));
    QVERIFY(fm.liFalt->count() > 0);
    QCOMPARE(fm.liFalt->item(fm.liFalt->count() - 1)->text(), QString("#"));
    QCOMPARE(fm.RadioButton.size(), 16);
    QCOMPARE(fm.RadioButton[0]->objectName(), QString("RadioButton1"));
    QVERIFY(fm.RadioButton[0]->isChecked());
    fm.Edit[0]->setText("TS.Avd=A");
    fm.Edit[1]->setText("TS.Ort=Lund");
    // With RadioButton[1] set, Avd A and Ort Lund must both hold, which leaves journals 1 and 3.
    fm.RadioButton[1]->setChecked(true);
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acSkarm);
    // The message reports the count, 2.
    QCOMPARE(Texter(logg), QStringList{" 2 " + HamtaText(482)});
    QCOMPARE(AntalSidor, 1);
    QStringList rader;
    for (const QString &r : LasSkarmsida(1))
        if (!r.trimmed().isEmpty()) rader << r.trimmed();
    // The "06" line prints as the heading above the details.
    QCOMPARE(rader, QStringList({"Rubrik", "Post 1", "Post 3"}));
}

void TestRapport::pdfFil()
{
    // Skipped where pdftotext is not on the path, since the check reads the text back from the
    // PDF.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    SeedaTidskrifter();
    SkrivBytes(HamtaKatalog(kgGlobala) + "rapp2.frm",
               "011\r\n02Pdf\r\n03TS.Titel\r\n06Titlar\r\n10<TS.Ort> <TS.Titel            >\r\n09Slut\r\n");
    OverforPost.Id = "rapp2.frm";
    TfmUtRapport fm;
    fm.FormActivate();
    fm.Edit[0]->setText("TS.Ort=Lund");
    MeddelandeLogg logg;
    fm.bnUtskriftClick(fm.acSkrivare);
    // Lund selects three journals, printed in title order from the "03" line: A<B tidning, Abd,
    // Alfa.
    QCOMPARE(fm.SenastAntal(), 3);
    const QStringList sidor = PdfSidor(PdfFil);
    QCOMPARE(sidor.size(), 1);
    QStringList rader;
    for (const QString &r : sidor[0].split('\n'))
        if (!r.trimmed().isEmpty()) rader << r.simplified();
    QCOMPARE(rader, QStringList({"Titlar", "Lund A<B tidning", "Lund Abd", "Lund Alfa", "Slut"}));
}

QTEST_MAIN(TestRapport)
#include "tst_rapport.moc"
