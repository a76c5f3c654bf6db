/*
 * Tests the claim-letter run (TReklBrevUtskrift), its form TfmReklBrev and the arrival-register
 * steps that store claims. Each test starts from a fresh installation. It holds two suppliers,
 * three periodicals with circulation and direct copies, one arrival row per issue, claim template
 * 1 and preliminary claims in the order T1, T2, T3. Tests run Kor to a text file, the screen or
 * the printer (a PDF), then check the result counts, the printed pages and the rows left in
 * tbRekl, tbReklData and tbAnKom. init sets the global output paths and printer choice, and
 * cleanup clears them, so every test writes into the same temporary directory.
 */
#include "core/data/dbanrop.h"
#include "core/data/kopplade.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/templates/mallfalt.h"
#include "core/toolbox/strangrutiner.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/enskildreklamation.h"
#include "workflow/prelrekl.h"
#include "workflow/reklandra.h"
#include "workflow/reklbrev.h"
#include "workflow/tfmreklbrev.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QListWidget>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

namespace {

// Fixed "today" passed to every run, so the claim and arrival dates the tests compare are stable;
// it is the "Datum 20240615" line of each expected letter.
const QString Idag = QStringLiteral("20240615");

// Builds a template placeholder: the code is padded with blanks to bredd - 2 characters and
// wrapped in angle brackets, so the whole is bredd wide. For example, Plats("RK.Nummer", 12) gives
// "<RK.Nummer >", and Plats("OV.Datum", 10) needs no padding. A longer code is not cut, because
// leftJustified only pads.
QString Plats(const QString &kod, int bredd)
{
    return '<' + kod.leftJustified(bredd - 2, u' ') + '>';
}

// The code of a register field as the catalogue names it.
QString Kod(int reg, int falt)
{
    // Finds the field's position in the group's field list and takes the name at that position. If
    // the field is absent, indexOf gives -1, value() returns an empty name and only "REG." is
    // left.
    const TRegistergrupp g = LasRegistergrupp(reg);
    return RegisterKod(reg) + '.' + TrimHoger(g.Namn.value(g.Falt.indexOf(falt)));
}

// The lines go in as a local copy, so the caller's list is unaffected whatever the call does with
// them. A failing QVERIFY here only leaves the helper, but the test is still marked failed.
void SkrivMall(int nr, const QStringList &rader)
{
    QString beskrivning = "Mall " + QString::number(nr);
    QStringList r = rader;
    QVERIFY(LasSkrivBrevmall(lsSkriv, msRekl, nr, 70, beskrivning, r));
}

// The pages of a text file, each line's blanks run together; blank lines kept as "".
QList<QStringList> Sidor(const QString &fil)
{
    QList<QStringList> sidor;
    // A missing file yields no pages, so the size checks fail cleanly instead of reading nothing.
    if (!QFile::exists(fil)) return sidor;
    for (const QStringList &s : Textsidor(fil)) {
        QStringList rader;
        // simplified() collapses the blanks that padded placeholders leave. For example, "Ex 0
        // av 1    " becomes "Ex 0 av 1", which is why the expected letters carry no padding.
        for (const QString &r : s) rader << r.simplified();
        sidor << rader;
    }
    return sidor;
}

// Drops empty lines so a letter's text can be compared without the top margin or the blank line
// after each letter.
QStringList UtanBlanka(const QStringList &rader)
{
    QStringList ut;
    for (const QString &r : rader)
        if (!r.isEmpty()) ut << r;
    return ut;
}

// Returns Nummer|AnkDatum|ExAnkomna|Status of one arrival row, or an empty string when the row
// does not exist. Tests use the empty string to show that no row was created.
QString Ankomstrad(const QString &ts, const QString &rad)
{
    TPost p;
    if (!SokPost(tbAnKom, ixPrimar, Nyckel(ts, rad), p)) return {};
    return p[fAnKom::Nummer] + '|' + p[fAnKom::AnkDatum] + '|' + p[fAnKom::ExAnkomna] + '|' + p[fAnKom::Status];
}

// Expected simplified lines of each letter from template 1. T1 claims issue 1:2, 0 of 1 copy, last
// arrival 1:1 on 20240110, two circulation readers, 3 DB and 1 DI copies. T2 and T3 have no
// readers, so those counts are 0.
const QStringList BrevT1{"Reklamation 1:2", "Naturen", "Ex 0 av 1", "Till Alfa Förlag", "Senast 1:1 20240110",
                         "Datum 20240615", "Läsare 2 DB 3 DI 1"};
const QStringList BrevT2{"Reklamation 1:1", "Arkitektur", "Ex 1 av 2", "Till Alfa Förlag", "Senast 1:1 20240501",
                         "Datum 20240615", "Läsare 0 DB 0 DI 0"};
const QStringList BrevT3{"Reklamation 1:2", "Byggnad", "Ex 0 av 1", "Till Beta Press", "Senast 1:1 20240110",
                         "Datum 20240615", "Läsare 0 DB 0 DI 0"};

// The arrival window's claim step, connected to this form as the main window
// connects it to its own.
struct ReklamationGenom {
    // Installs the single-claim hook so that a claim from the arrival window prints through fm.
    // The lambda holds fm by reference, so the guard must be declared after the form and destroyed
    // before it.
    explicit ReklamationGenom(TfmReklBrev &fm)
    {
        SattEnskildReklamation([&fm](const QString &) { return fm.SkrivEnskildReklamation(); });
    }
    // Clears the hook so that later code never calls into a destroyed form.
    ~ReklamationGenom() { SattEnskildReklamation({}); }
};

}  // namespace

class TestReklBrev : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void enSidaPerLeverantor();
    void registrerar();
    void andraKorningenErsatter();
    void utanRegistreringSkrivsAllt();
    void skarmenSkickarIngenEpost();
    void epostLeverantorGerIngetBlanktBlad_data();
    void epostLeverantorGerIngetBlanktBlad();
    void baraEpostAvbryterJobbet();
    void enskildReklamation();
    void tjugoRader();
    void ankomstradenMasteHallaNumret_data();
    void ankomstradenMasteHallaNumret();
    void saknadTidskriftGerTommaVarden();
    void mallUtanTextAvslutarKorningen_data();
    void mallUtanTextAvslutarKorningen();
    void avbrutenKorningArHel();

    void formularet();
    void formularetsTagEfterStangning_data();
    void formularetsTagEfterStangning();
    void epostBatchenFarNycklarna();
    void ankomstfonstretsReklamation();
    void vagen();

private:
    void Prel(const QStringList &ordning);
    // Recreated in every init, so no table contents carry over between tests.
    std::unique_ptr<TestInstallation> inst;
    // One directory for the whole test object; init removes the output files so each test starts
    // without them.
    QTemporaryDir ut;
    QString Text;
    // Number of empty lines at the head of each text page, taken from the letter format's window
    // top.
    int blanka = 0;
};

void TestReklBrev::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    // Printer output goes only to PdfFil, which the printer tests read back.
    SkrivarUrval = Skrivarurval::BaraPdf;
    Text = ut.filePath("brev.txt");
    // Removed first because several tests assert that no output file was made.
    QFile::remove(Text);
    TextFilNamn = Text;
    PdfFil = ut.filePath("brev.pdf");
    QFile::remove(PdfFil);
    ComGlo.Namn = "Stadsbiblioteket";
    QVERIFY(LasSkrivComGlo(lsSkriv));
    SattSkrivarFont(TypReklBrev);
    // The print format must be started before its window top can be read below.
    QVERIFY(StartaUtskrift(TypReklBrev));
    blanka = MmTillEnhetX(UtskriftsFormat.Lista[TypReklBrev].FonsterTopp);
    QVERIFY(blanka > 0);

    LaggTill(Leverantor{.LvId = "L1", .Namn = "Alfa Förlag"});
    LaggTill(Leverantor{.LvId = "L2", .Namn = "Beta Press"});
    // Only L2 has a mail address. This makes L2, and so T3, the supplier whose letter the e-mail
    // tests expect to be queued instead of printed.
    LaggTill(Url{.Agare = "LV", .Id = "L2", .Typ = "M", .Nr = "1", .Adress = "order@beta.example"});
    LaggTill(Tidskrift{.TsId = "T1", .Titel = "Naturen", .F3 = "1", .F4 = "12", .F5 = "1"});
    LaggTill(Tidskrift{.TsId = "T2", .Titel = "Arkitektur", .F3 = "1", .F4 = "12", .F5 = "2"});
    LaggTill(Tidskrift{.TsId = "T3", .Titel = "Byggnad", .F3 = "1", .F4 = "12", .F5 = "1"});
    for (const auto &[ts, lv] : {std::pair{"T1", "L1"}, {"T2", "L1"}, {"T3", "L2"}})
        LaggTill(TidskriftsLeverantor{.TsId = ts, .LvId = lv});
    LaggTill(Person{.PsId = "P1", .Namn = "Anna"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo"});
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "T1", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "T1", .ListNr = "1", .Position = "2"});
    LaggTill(Direktexemplar{.PsId = "P1", .TsId = "T1", .Typ = "DB", .Antal = "3"});
    LaggTill(Direktexemplar{.PsId = "P2", .TsId = "T1", .Typ = "DI", .Antal = "1"});
    // ex is "arrived/expected". For example, "0/1" stores 0 arrived and 1 expected.
    const auto ankomst = [](const QString &ts, const QString &rad, const QString &nr, const QString &datum,
                            const QString &ex, const QString &status) {
        LaggTill(Ankomst{.TsId = ts, .RadNr = rad, .Ar = "2024", .Volym = "1", .Nummer = nr, .AnkDatum = datum,
                         .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = ex.section('/', 1, 1),
                         .ExAnkomna = ex.section('/', 0, 0), .ExRetur = "0", .Status = status});
    };
    ankomst("T1", "1", "1", "20240110", "1/1", "0");
    // T1 issue 2 has no arrival date and no copies, so it is the missing issue claimed as 1:2.
    ankomst("T1", "2", "2", "", "0/1", "0");
    // T2 issue 1 came in part, 1 of 2 copies, so its claim keeps the arrival date.
    ankomst("T2", "1", "1", "20240501", "1/2", "0");
    // T3 has no row for issue 2, so recording its claim has to create one.
    ankomst("T3", "1", "1", "20240110", "1/1", "0");

    // Template 1 mixes claim fields (RK), periodical and supplier register fields, latest-arrival
    // fields (SN), the run date (OV) and periodical counts whose names come from the text table.
    SkrivMall(1, {"Reklamation " + Plats("RK.Nummer", 12), Plats(Kod(tbTsReg, fTsReg::Titel), 30),
                  "Ex " + Plats("RK.Ankommet antal", 5) + " av " + Plats("RK.Förväntat antal", 5),
                  "Till " + Plats(Kod(tbLvReg, fLvReg::Namn), 30),
                  "Senast " + Plats("SN.Nummer", 15) + " " + Plats("SN.Ankomstdatum", 12),
                  "Datum " + Plats("OV.Datum", 10),
                  "Läsare " + Plats("TS." + HamtaText(48), 5) + " DB " + Plats("TS." + HamtaText(206), 5) + " DI " +
                      Plats("TS." + HamtaText(207), 5)});
    Prel({"T1", "T2", "T3"});
}

void TestReklBrev::cleanup()
{
    // Cleared so that nothing later writes into paths of the removed test data.
    TextFilNamn.clear();
    PdfFil.clear();
    SkrivarUrval = Skrivarurval::Systemets;
    inst.reset();
}

// The preliminary claims, numbered in the order given.
void TestReklBrev::Prel(const QStringList &ordning)
{
    // Emptied first, so the list holds exactly the given codes.
    TomTabell(tbPrelRekl);
    const QMap<QString, PrelReklamation> rader{
        {"T1", {.LvId = "L1", .TsId = "T1", .Hanvisning = "1:2", .Exemplar = "0/1", .MallNr = "1"}},
        {"T2", {.LvId = "L1", .TsId = "T2", .Hanvisning = "1:1", .Exemplar = "1/2", .MallNr = "1"}},
        {"T3", {.LvId = "L2", .TsId = "T3", .Hanvisning = "1:2", .Exemplar = "0/1", .MallNr = "1"}}};
    int nr = 0;
    for (const QString &ts : ordning) {
        // rader is const, so a code not in the map yields a default-constructed row instead of
        // inserting one.
        PrelReklamation r = rader[ts];
        // Running number, zero-padded to five digits; the second claim gets "00002".
        r.LopNr = QString::number(++nr).rightJustified(5, u'0');
        LaggTill(r);
    }
}

void TestReklBrev::enSidaPerLeverantor()
{
    TReklBrevUtskrift u;
    u.Forbered();
    u.Epost = false;
    const TReklBrevResultat res = u.Kor(UtTextfil, rbAlla, Idag);
    QCOMPARE(res.Brev, 3);
    QCOMPARE(res.Epost, 0);
    const QList<QStringList> sidor = Sidor(Text);
    QCOMPARE(sidor.size(), 2);
    for (const QStringList &sida : sidor) {
        // Every page starts with blanka empty lines and then text, so no page is blank and the
        // letter begins at the window.
        QCOMPARE(sida.mid(0, blanka), QStringList(blanka, QString()));
        QVERIFY(!sida.value(blanka).isEmpty());
    }
    // L1's two letters share the first page and L2's letter gets its own, each letter followed by
    // one empty line.
    QCOMPARE(sidor[0].mid(blanka), BrevT1 + QStringList{""} + BrevT2 + QStringList{""});
    QCOMPARE(sidor[1].mid(blanka), BrevT3 + QStringList{""});
}

void TestReklBrev::registrerar()
{
    TReklBrevUtskrift u;
    u.Forbered();
    u.Epost = false;
    u.Kor(UtTextfil, rbAlla, Idag);
    // One tbRekl row per claim with status 1 and today's date in both date fields.
    QCOMPARE(TabellRader(tbRekl), QStringList({"T1|1:2|L1|1|20240615|20240615", "T2|1:1|L1|1|20240615|20240615",
                                               "T3|1:2|L2|1|20240615|20240615"}));
    QStringList t1;
    for (const QString &r : TabellRader(tbReklData))
        if (r.startsWith("T1|")) t1 << r;
    QCOMPARE(t1.size(), BrevT1.size());
    // tbReklData holds one row per template line, numbered from 1, so the seventh line carries
    // number 7.
    QCOMPARE(t1[0], QString("T1|1:2|1|Reklamation 1:2"));
    QCOMPARE(t1[6].section('|', 2, 2), QString("7"));
    // An issue not delivered is claimed today; one delivered in part keeps
    // the day its copies came; an expected issue gets its row.
    QCOMPARE(Ankomstrad("T1", "2"), QString("2|20240615|0|2"));
    QCOMPARE(Ankomstrad("T2", "1"), QString("1|20240501|1|2"));
    QCOMPARE(Ankomstrad("T3", "2"), QString("2|20240615|0|2"));
    // Printing does not clear the preliminary claims.
    QCOMPARE(TabellRader(tbPrelRekl).size(), 3);
}

void TestReklBrev::andraKorningenErsatter()
{
    TReklBrevUtskrift u;
    u.Forbered();
    u.Epost = false;
    u.Kor(UtTextfil, rbAlla, Idag);
    // A different template and date before the second run show which rows are replaced.
    SkrivMall(1, {"Andra " + Plats("RK.Nummer", 12), "Rad 2"});
    u.Kor(UtTextfil, rbAlla, "20240701");
    // Still one claim row per periodical, now with the later date.
    QCOMPARE(TabellRader(tbRekl).size(), 3);
    QCOMPARE(TabellRader(tbRekl)[0], QString("T1|1:2|L1|1|20240701|20240701"));
    QStringList t1;
    for (const QString &r : TabellRader(tbReklData))
        if (r.startsWith("T1|")) t1 << r;
    // T1's seven data rows from the first run are gone; only the new template's two lines remain.
    QCOMPARE(t1, QStringList({"T1|1:2|1|Andra 1:2", "T1|1:2|2|Rad 2"}));
    QCOMPARE(Ankomstrad("T1", "2"), QString("2|20240701|0|2"));
}

// Letters that are not recorded cannot wait for the e-mail batch.
void TestReklBrev::utanRegistreringSkrivsAllt()
{
    const QStringList fore{TabellRader(tbAnKom).join(';'), TabellRader(tbRekl).join(';'),
                           TabellRader(tbReklData).join(';')};
    TReklBrevUtskrift u;
    u.Forbered();
    u.Registrera = false;
    u.Epost = true;
    // With registration off, e-mail is not used even though it is requested, and T3 prints on the
    // second page.
    const TReklBrevResultat res = u.Kor(UtTextfil, rbAlla, Idag);
    QCOMPARE(res.Brev, 3);
    QCOMPARE(res.Epost, 0);
    QVERIFY(u.liMail.isEmpty());
    const QList<QStringList> sidor = Sidor(Text);
    QCOMPARE(sidor.size(), 2);
    QCOMPARE(UtanBlanka(sidor[1]), BrevT3);
    // Arrival, claim and claim-data tables are exactly as before the run.
    QCOMPARE((QStringList{TabellRader(tbAnKom).join(';'), TabellRader(tbRekl).join(';'),
                          TabellRader(tbReklData).join(';')}),
             fore);
}

void TestReklBrev::skarmenSkickarIngenEpost()
{
    TReklBrevUtskrift u;
    u.Forbered();
    u.Epost = true;
    // Screen output sends no e-mail, so T3's letter appears as page 2 and every claim gets the
    // printed status 1.
    const TReklBrevResultat res = u.Kor(UtSkarm, rbAlla, Idag);
    QCOMPARE(res.Epost, 0);
    QCOMPARE(AntalSidor, 2);
    QVERIFY(UtanBlanka(LasSkarmsida(2)).join('\n').contains("Byggnad"));
    for (const QString &r : TabellRader(tbRekl)) QCOMPARE(r.section('|', 3, 3), QString("1"));
}

// The pages of the e-mail supplier are not printed and not counted, where
// ever it stands in the run.
void TestReklBrev::epostLeverantorGerIngetBlanktBlad_data()
{
    QTest::addColumn<QStringList>("ordning");
    QTest::newRow("e-mail supplier first") << QStringList{"T3", "T1", "T2"};
    QTest::newRow("e-mail supplier last") << QStringList{"T1", "T2", "T3"};
}

void TestReklBrev::epostLeverantorGerIngetBlanktBlad()
{
    // PdfSidor needs pdftotext to read the PDF back, so without it the test is skipped.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QStringList, ordning);
    Prel(ordning);
    TReklBrevUtskrift u;
    u.Forbered();
    const TReklBrevResultat res = u.Kor(UtSkrivare, rbAlla, Idag);
    QCOMPARE(res.Brev, 3);
    QCOMPARE(res.Epost, 1);
    const QStringList sidor = PdfSidor(PdfFil);
    // Only L1's page is in the PDF, whether T3 is first or last in the run.
    QCOMPARE(sidor.size(), 1);
    QVERIFY2(sidor[0].contains("Naturen") && sidor[0].contains("Arkitektur"), qPrintable(sidor[0]));
    QVERIFY(!sidor[0].contains("Byggnad"));
    // The e-mail queue holds T3's key only.
    QCOMPARE(u.liMail, QStringList{ReklMailNyckel("T3", "1:2")});
    TPost r;
    QVERIFY(SokPost(tbRekl, ixPrimar, Nyckel("T3", "1:2"), r));
    // The queued claim waits for e-mail and has no sent date yet.
    QCOMPARE(r[fRekl::Status], ReklVantarEpost);
    QCOMPARE(r[fRekl::SandDatum], QString());
    QVERIFY(SokPost(tbRekl, ixPrimar, Nyckel("T1", "1:2"), r));
    QCOMPARE(r[fRekl::Status], ReklUtskriven);
}

void TestReklBrev::baraEpostAvbryterJobbet()
{
    Prel({"T3"});
    TReklBrevUtskrift u;
    u.Forbered();
    const TReklBrevResultat res = u.Kor(UtSkrivare, rbAlla, Idag);
    QCOMPARE(res.Brev, 1);
    QCOMPARE(res.Epost, 1);
    // With only an e-mail letter nothing is printed, so no PDF is made. The claim row has status 4
    // and an empty last date.
    QVERIFY(!QFile::exists(PdfFil));
    QCOMPARE(TabellRader(tbRekl), QStringList{"T3|1:2|L2|4|20240615|"});
}

// The arrival window's claim step: its row is the last one, and the
// window stores the arrival row itself.
void TestReklBrev::enskildReklamation()
{
    TReklBrevUtskrift u;
    u.Forbered();
    u.Registrera = false;
    u.Epost = false;
    // Only the last preliminary row, T3, is printed. The claim row is written even though
    // Registrera is off.
    const TReklBrevResultat res = u.Kor(UtTextfil, rbEnskild, Idag);
    QCOMPARE(res.Brev, 1);
    QCOMPARE(UtanBlanka(Sidor(Text).value(0)), BrevT3);
    QCOMPARE(TabellRader(tbRekl), QStringList{"T3|1:2|L2|1|20240615|20240615"});
    // No arrival row is added for T3 issue 2, since the window stores it itself.
    QCOMPARE(Ankomstrad("T3", "2"), QString());
}

void TestReklBrev::tjugoRader()
{
    QStringList mall;
    for (int i = 1; i <= 20; ++i) mall << "Rad " + QString::number(i);
    // Twenty template lines give twenty data rows numbered 1 to 20, with none dropped.
    SkrivMall(1, mall);
    Prel({"T1"});
    TReklBrevUtskrift u;
    u.Forbered();
    u.Kor(UtTextfil, rbAlla, Idag);
    const QStringList rader = TabellRader(tbReklData);
    QCOMPARE(rader.size(), 20);
    QCOMPARE(rader.first(), QString("T1|1:2|1|Rad 1"));
    QCOMPARE(rader.last(), QString("T1|1:2|20|Rad 20"));
}

void TestReklBrev::ankomstradenMasteHallaNumret_data()
{
    QTest::addColumn<QString>("nyttNummer");
    QTest::addColumn<QString>("hanvisning");
    QTest::addColumn<bool>("skriven");
    QTest::newRow("the row still holds the issue") << "2" << "1:2" << true;
    QTest::newRow("the row was renumbered") << "5" << "1:2" << false;
    QTest::newRow("the issue is not in the list") << "2" << "7:1" << false;
}

void TestReklBrev::ankomstradenMasteHallaNumret()
{
    QFETCH(QString, nyttNummer);
    QFETCH(QString, hanvisning);
    QFETCH(bool, skriven);
    TPost ts;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "T1", ts));
    TAnkomstlista lista;
    // The list is loaded before the stored row is changed, so the list and the table disagree in
    // the renumbered case.
    LaddaAnkomstlista("T1", ts, lista);
    TPost rad;
    QVERIFY(SokPost(tbAnKom, ixPrimar, Nyckel("T1", "2"), rad));
    rad[fAnKom::Nummer] = nyttNummer;
    QVERIFY(SkrivOmPost(tbAnKom, ixPrimar, Nyckel("T1", "2"), rad));
    const QStringList fore = TabellRader(tbAnKom);
    // The arrival row is written only when the stored row still holds the claimed issue. Otherwise
    // the table stays as it was, and the call returns whether it wrote.
    QCOMPARE(RegistreraAnkomstrad("T1", hanvisning, lista, Idag), skriven);
    if (skriven)
        QCOMPARE(Ankomstrad("T1", "2"), QString("2|20240615|0|2"));
    else
        QCOMPARE(TabellRader(tbAnKom), fore);
}

void TestReklBrev::saknadTidskriftGerTommaVarden()
{
    TomTabell(tbPrelRekl);
    // Supplier L9 and periodical T9 do not exist.
    LaggTill(PrelReklamation{.LopNr = "1", .LvId = "L9", .TsId = "T9", .Hanvisning = "3:4", .Exemplar = "0/1",
                             .MallNr = "1"});
    TReklBrevUtskrift u;
    u.Forbered();
    const TReklBrevResultat res = u.Kor(UtTextfil, rbAlla, Idag);
    QCOMPARE(res.Brev, 1);
    // Their fields print empty. The title line is then blank and UtanBlanka drops it, but the
    // claim is still printed and recorded.
    QCOMPARE(UtanBlanka(Sidor(Text).value(0)),
             QStringList({"Reklamation 3:4", "Ex 0 av 1", "Till", "Senast", "Datum 20240615", "Läsare DB DI"}));
    QCOMPARE(TabellRader(tbRekl), QStringList{"T9|3:4|L9|1|20240615|20240615"});
}

void TestReklBrev::formularet()
{
    TfmReklBrev fm;
    QCOMPARE(fm.objectName(), QString("fmReklBrev"));
    QCOMPARE(fm.windowTitle(), HamtaText(312));
    QCOMPARE(fm.lbRubrik->text(), HamtaText(314));
    QCOMPARE(fm.rbJa->text(), HamtaText(492));
    QCOMPARE(fm.rbNej->text(), HamtaText(493));
    QCOMPARE(fm.cbEpost->text(), HamtaText(57));
    QVERIFY(fm.rbJa->isChecked());
    QVERIFY(fm.cbEpost->isChecked());
    QVERIFY(fm.liMail->isHidden());
    // The constructed form registers itself as the global fmReklBrev.
    QCOMPARE(fmReklBrev, &fm);
    fm.FormActivate();
    QVERIFY(!fm.paFraga->isHidden());
    QVERIFY(fm.liFalt->count() > 0);
    // With the single-claim tag the question panel is hidden and "yes" is checked again, even
    // though "no" was chosen.
    SattTag(&fm, rbEnskild);
    fm.rbNej->setChecked(true);
    fm.FormActivate();
    QVERIFY(fm.paFraga->isHidden());
    QVERIFY(fm.rbJa->isChecked());
}

void TestReklBrev::formularetsTagEfterStangning_data()
{
    QTest::addColumn<bool>("kor");
    QTest::addColumn<int>("tag");
    QTest::newRow("closed without a run") << false << int(rbAlla);
    QTest::newRow("closed after a run") << true << int(rbEnskild);
}

void TestReklBrev::formularetsTagEfterStangning()
{
    QFETCH(bool, kor);
    QFETCH(int, tag);
    MeddelandeLogg logg;
    TfmReklBrev fm;
    fm.Idag = Idag;
    // An empty callback, so no e-mail batch is opened.
    fm.OppnaEpost = {};
    SattTag(&fm, rbEnskild);
    fm.FormActivate();
    if (kor) fm.bnUtskriftClick(fm.acFil);
    fm.FormDeactivate();
    // Closing without a run resets the tag to rbAlla; after a run the single-claim tag is kept.
    QCOMPARE(HamtaTag(&fm), tag);
}

void TestReklBrev::epostBatchenFarNycklarna()
{
    MeddelandeLogg logg;
    TfmReklBrev fm;
    fm.Idag = Idag;
    QStringList nycklar;
    int batcher = 0;
    // Records the keys of each e-mail batch and counts how often one is opened.
    fm.OppnaEpost = [&](const QStringList &n) {
        nycklar = n;
        ++batcher;
    };
    fm.FormActivate();
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(batcher, 1);
    QCOMPARE(nycklar, QStringList{ReklMailNyckel("T3", "1:2")});
    QCOMPARE(fm.liMail->count(), 1);
    // One message box: 3 letters, of which 1 went by e-mail.
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(logg.rutor[0].text.simplified(),
             "3 " + HamtaText(205) + " 1 " + HamtaText(txViaEpost));

    // Unchecks the default-checked e-mail box, so the second run opens no batch.
    fm.cbEpost->click();
    fm.bnUtskriftClick(fm.acFil);
    QCOMPARE(batcher, 1);
}

// The claim button of the arrival window makes its one letter through this form.
void TestReklBrev::ankomstfonstretsReklamation()
{
    MeddelandeLogg logg;
    TfmReklBrev fm;
    fm.Idag = Idag;
    const ReklamationGenom krok(fm);
    // Emptied so that the only preliminary claim is the one the arrival window adds.
    TomTabell(tbPrelRekl);
    // Answers dialogs: the form runs its activate, print and deactivate steps and is accepted, and
    // any other dialog is rejected.
    DialogSkript skript([&](QDialog &d) {
        if (&d != &fm) return int(QDialog::Rejected);
        fm.FormActivate();
        fm.bnUtskriftClick(fm.acFil);
        fm.FormDeactivate();
        return int(QDialog::Accepted);
    });
    TPost ts;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "T1", ts));
    TAnkomstlista lista;
    LaddaAnkomstlista("T1", ts, lista);
    // lista[1] is T1's second entry, the missing issue 2.
    const auto reklamerad = RegistreraReklamation("T1", lista[1]);
    QVERIFY(reklamerad);
    QCOMPARE(reklamerad->Status, QString("2"));
    QCOMPARE(TabellRader(tbRekl), QStringList{"T1|1:2|L1|1|20240615|20240615"});
    QCOMPARE(UtanBlanka(Sidor(Text).value(0)), BrevT1);
    // The claim made for the window leaves no preliminary row behind.
    QVERIFY(TabellRader(tbPrelRekl).isEmpty());
}

// Missing issues found, one claim dropped and one given template 10, the
// letters printed and mailed; later the claims come back with the repeat
// template, and the arrival window claims one more issue.
void TestReklBrev::vagen()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    // Supplier field 5 is slot 1 (first and repeat template), 6 slot 2 (threshold).
    KopplingLv[1] = fLvReg::F5;
    KopplingLv[2] = fLvReg::F6;
    KopplingTs[3] = fTsReg::F5;
    for (const auto &[lv, mallar] : {std::pair{"L1", "1,2"}, {"L2", "1,3"}}) {
        TPost p;
        QVERIFY(SokPost(tbLvReg, ixPrimar, lv, p));
        p[fLvReg::F5] = mallar;
        QVERIFY(SkrivOmPost(tbLvReg, ixPrimar, lv, p));
    }
    SkrivMall(10, {"Påminnelse " + Plats("RK.Nummer", 12), Plats(Kod(tbTsReg, fTsReg::Titel), 30)});
    MeddelandeLogg logg;

    TPrelReklUtskrift prel;
    // The first preliminary run finds three missing issues and lists them T2, T1, T3.
    QCOMPARE(prel.Kor(UtTextfil, "", "", "1990 - 2100", Idag), 3);
    QCOMPARE(TabellRader(tbPrelRekl), QStringList({"1|L1|T2|1:1||1/2|1", "2|L1|T1|1:2||0/1|1",
                                                   "3|L2|T3|1:2||0/1|1"}));

    TReklAndra andra;
    andra.Bygg();
    // The claim list holds five entries for the three claims.
    QCOMPARE(andra.liRekl.size(), 5);
    // Removes T2's claim and gives T3's claim template 10.
    QVERIFY(andra.TaBort({1}));
    QVERIFY(andra.AndraMall(3, 10));
    QCOMPARE(TabellRader(tbPrelRekl), QStringList({"2|L1|T1|1:2||0/1|1", "3|L2|T3|1:2||0/1|10"}));

    TReklBrevUtskrift brev;
    brev.Forbered();
    const TReklBrevResultat res = brev.Kor(UtSkrivare, rbAlla, Idag);
    // Two letters: T1 is printed and T3, with template 10, is queued for e-mail, so "Påminnelse"
    // never reaches the PDF.
    QCOMPARE(res.Brev, 2);
    QCOMPARE(res.Epost, 1);
    const QStringList sidor = PdfSidor(PdfFil);
    QCOMPARE(sidor.size(), 1);
    QVERIFY2(sidor[0].contains("Reklamation 1:2") && sidor[0].contains("Naturen"), qPrintable(sidor[0]));
    QVERIFY(!sidor[0].contains("Påminnelse"));
    QCOMPARE(TabellRader(tbRekl), QStringList({"T1|1:2|L1|1|20240615|20240615", "T3|1:2|L2|4|20240615|"}));
    QStringList t3;
    for (const QString &r : TabellRader(tbReklData))
        if (r.startsWith("T3|")) t3 << r;
    QCOMPARE(t3, QStringList({"T3|1:2|1|Påminnelse 1:2", "T3|1:2|2|Byggnad"}));
    QCOMPARE(Ankomstrad("T1", "2"), QString("2|20240615|0|2"));
    QCOMPARE(Ankomstrad("T3", "2"), QString("2|20240615|0|2"));
    // T2's arrival row keeps status 0 because its claim was removed before printing.
    QCOMPARE(Ankomstrad("T2", "1"), QString("1|20240501|1|0"));

    // Second preliminary run: T2 1:1 again and a new T2 1:2 with template 1. T1 and T3 carry their
    // earlier claim date and get their repeat templates, 2 and 3.
    QCOMPARE(prel.Kor(UtTextfil, "", "", "1990 - 2100", "20240701"), 4);
    QCOMPARE(TabellRader(tbPrelRekl),
             QStringList({"1|L1|T2|1:1||1/2|1", "2|L1|T2|1:2||0/2|1", "3|L1|T1|1:2|20240615|0/1|2",
                          "4|L2|T3|1:2|20240615|0/1|3"}));

    TfmReklBrev fm;
    fm.Idag = "20240701";
    const ReklamationGenom krok(fm);
    DialogSkript skript([&](QDialog &d) {
        if (&d != &fm) return int(QDialog::Rejected);
        fm.FormActivate();
        fm.bnUtskriftClick(fm.acFil);
        fm.FormDeactivate();
        return int(QDialog::Accepted);
    });
    TPost ts;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "T2", ts));
    TAnkomstlista lista;
    TLaddadeRader laddade;
    // laddade records the rows as loaded, which LagraReklamation needs when it stores the changed
    // list.
    LaddaAnkomstlista("T2", ts, lista, nullptr, &laddade);
    auto reklamerad = RegistreraReklamation("T2", lista[1]);
    QVERIFY(reklamerad);
    // The returned claimed entry replaces the list's entry before the list is stored.
    ErsattAnkomst(lista, *reklamerad, 1);
    LagraReklamation("T2", lista, laddade, 1);
    QCOMPARE(UtanBlanka(Sidor(Text).value(0)).mid(0, 2), QStringList({"Reklamation 1:2", "Arkitektur"}));
    // The text file holds only the one letter for T2 1:2.
    QCOMPARE(Sidor(Text).size(), 1);
    QCOMPARE(Ankomstrad("T2", "2").section('|', 3), QString("2"));
    TPost r;
    QVERIFY(SokPost(tbRekl, ixPrimar, Nyckel("T2", "1:2"), r));
    QCOMPARE(r[fRekl::ReklDatum], QString("20240701"));
    // The window's claim leaves the four preliminary rows in place.
    QCOMPARE(TabellRader(tbPrelRekl).size(), 4);
}

// Ways template 2 can fail: unreadable, missing, only a description line, or only blank lines.
enum class Reklmall { Olasbar, Saknas, BaraBeskrivning, BlankaRader };

void TestReklBrev::mallUtanTextAvslutarKorningen_data()
{
    QTest::addColumn<Reklmall>("mall");
    QTest::addColumn<int>("lage");
    QTest::addColumn<int>("satt");
    QTest::newRow("second template unreadable") << Reklmall::Olasbar << int(rbAlla) << int(UtTextfil);
    QTest::newRow("second template missing") << Reklmall::Saknas << int(rbAlla) << int(UtTextfil);
    QTest::newRow("second template missing, to the printer") << Reklmall::Saknas << int(rbAlla) << int(UtSkrivare);
    QTest::newRow("second template a description only") << Reklmall::BaraBeskrivning << int(rbAlla) << int(UtTextfil);
    QTest::newRow("second template blank lines only") << Reklmall::BlankaRader << int(rbAlla) << int(UtSkrivare);
    // Without T3 the last row is T2 with template 2, so the single claim hits the missing
    // template.
    QTest::newRow("the arrival window's claim, template missing") << Reklmall::Saknas << int(rbEnskild)
                                                                  << int(UtSkrivare);
}

// A claim template that cannot be read or holds no text ends the run before
// it starts, with a message naming it: no blank letter, nothing recorded.
void TestReklBrev::mallUtanTextAvslutarKorningen()
{
    QFETCH(Reklmall, mall);
    QFETCH(int, lage);
    QFETCH(int, satt);
    const QString fil = BrevmallFil(msRekl, 2);
    switch (mall) {
    // A directory at the template's path makes reading it fail.
    case Reklmall::Olasbar: QVERIFY(QDir().mkpath(fil)); break;
    case Reklmall::Saknas: break;
    case Reklmall::BaraBeskrivning: {
        QFile f(fil);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only a description line, with no letter text after it.
        f.write("Tom\r\n");
        break;
    }
    case Reklmall::BlankaRader: SkrivMall(2, {"", "    ", ""}); break;
    }
    TomTabell(tbPrelRekl);
    LaggTill(PrelReklamation{.LopNr = "1", .LvId = "L1", .TsId = "T1", .Hanvisning = "1:2", .Exemplar = "0/1",
                             .MallNr = "1"});
    LaggTill(PrelReklamation{.LopNr = "2", .LvId = "L1", .TsId = "T2", .Hanvisning = "1:1", .Exemplar = "1/2",
                             .MallNr = "2"});
    if (lage == rbAlla)
        LaggTill(PrelReklamation{.LopNr = "3", .LvId = "L2", .TsId = "T3", .Hanvisning = "1:2", .Exemplar = "0/1",
                                 .MallNr = "1"});
    // Snapshot to show that the failed run leaves the arrival rows untouched.
    const QStringList ankomst = TabellRader(tbAnKom);
    MeddelandeLogg logg;
    TReklBrevUtskrift u;
    u.Forbered();
    u.Epost = false;
    const TReklBrevResultat res = u.Kor(satt, lage, Idag);
    QCOMPARE(logg.rutor.size(), 1);
    // The read error names the file too, past what the box's first line shows.
    const QString namn =
        mall == Reklmall::Olasbar ? QStringLiteral("I/O-fel: kan inte läsa") : QStringLiteral("rekl2.frm");
    QVERIFY2(logg.rutor[0].text.contains(namn), qPrintable(logg.rutor[0].text));
    // The run never starts: no letters, no output files and no claim rows.
    QVERIFY(!res.Startad);
    QCOMPARE(res.Brev, 0);
    QVERIFY(!QFile::exists(Text));
    QVERIFY(!QFile::exists(PdfFil));
    QCOMPARE(TabellRader(tbRekl), QStringList());
    QCOMPARE(TabellRader(tbReklData), QStringList());
    QCOMPARE(TabellRader(tbAnKom), ankomst);
}

void TestReklBrev::avbrutenKorningArHel()
{
    constexpr int Antal = 300;
    TomTabell(tbPrelRekl);
    // Opens the table and runs all inserts for it inside one transaction.
    const auto iEn = [](int tabell, const std::function<void()> &arbete) {
        OppnaTabell(tabell);
        fmDBAnrop->tabell(tabell).iEnTransaktion(arbete);
    };
    // Periodical codes K000 to K299.
    const auto id = [](int i) { return "K" + QString::number(i).rightJustified(3, u'0'); };
    iEn(tbTsReg, [&] {
        for (int i = 0; i < Antal; ++i)
            LaggTill(Tidskrift{.TsId = id(i), .Titel = "Tidskrift " + id(i), .F3 = "1", .F4 = "12", .F5 = "1"});
    });
    iEn(tbAnKom, [&] {
        for (int i = 0; i < Antal; ++i)
            for (const QString &nr : {"1", "2"})
                LaggTill(Ankomst{.TsId = id(i), .RadNr = nr, .Ar = "2024", .Volym = "1", .Nummer = nr,
                                 .AnkDatum = nr == "1" ? "20240110" : "", .VolPerAr = "1", .NrPerVol = "12",
                                 .ExForvantade = "1", .ExAnkomna = nr == "1" ? "1" : "0", .ExRetur = "0",
                                 .Status = "0"});
    });
    iEn(tbPrelRekl, [&] {
        for (int i = 0; i < Antal; ++i)
            LaggTill(PrelReklamation{.LopNr = QString::number(i + 1).rightJustified(5, u'0'), .LvId = "L1",
                                     .TsId = id(i), .Hanvisning = "1:2", .Exemplar = "0/1", .MallNr = "1"});
    });

    QProcess barn;
    barn.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The helper runs the letter run in a child process that prints a "BREV n" line per letter and
    // "KLAR" when done.
    barn.start(REKLBREVHJALP, {ut.filePath("barn.txt")});
    QVERIFY(barn.waitForStarted(30000));
    // Killed while it writes, well before its last letter.
    bool mitti = false;
    while (!mitti && barn.waitForReadyRead(60000)) {
        while (barn.canReadLine()) {
            const QByteArray rad = barn.readLine().trimmed();
            QVERIFY2(!rad.startsWith("KLAR"), "the run ended before it could be killed");
            // Stops reading once twenty letters are reported.
            if (rad.startsWith("BREV ") && rad.mid(5).toInt() >= 20) mitti = true;
        }
    }
    QVERIFY(mitti);
    barn.kill();
    QVERIFY(barn.waitForFinished(30000));

    // Every claim is recorded in all its rows or in none.
    StangOmOppnad(tbRekl, true);
    StangOmOppnad(tbReklData, true);
    StangOmOppnad(tbAnKom, true);
    int registrerade = 0;
    for (int i = 0; i < Antal; ++i) {
        TPost p;
        const bool rekl = SokPost(tbRekl, ixPrimar, Nyckel(id(i), "1:2"), p);
        int rader = 0;
        // Counts the claim's data rows under its key.
        GaIgenomPoster(tbReklData, ixPrimar, Nyckel(id(i), "1:2"), [&](const TPost &) { return ++rader > 0; });
        const bool ankom = Ankomstrad(id(i), "2").section('|', 3, 3) == "2";
        // A recorded claim has all seven template lines and its arrival row at status 2; an
        // unrecorded one has neither.
        QCOMPARE(rader, rekl ? int(BrevT1.size()) : 0);
        QCOMPARE(ankom, rekl);
        registrerade += rekl ? 1 : 0;
    }
    // Either no claim or all 300 are recorded, and the count is shown if the check fails.
    QVERIFY2(registrerade == 0 || registrerade == Antal, qPrintable(QString::number(registrerade)));
}

QTEST_MAIN(TestReklBrev)
#include "tst_reklbrev.moc"
