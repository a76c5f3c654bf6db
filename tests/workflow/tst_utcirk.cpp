/*
 * Tests circulation-list printing from end to end. init builds a fresh installation with one
 * journal whose two circulating copies give lists 1 and 2, plus readers, return recipients and
 * template 1. Each test then fills the queue file or arrival rows, calls Forbered, and calls Kor
 * with a mode (queue, a given day or extra rows) and an output (text file, or printer, which
 * writes a PDF here). Printed pages are read back, normalised by Las, and compared with pages
 * built by Lista. MeddelandeLogg records the message boxes and answers them, so the boxes shown
 * and their answers are checked too. cleanup puts back the globals that init and the tests change.
 */
#include "core/data/dbanrop.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/templates/brevmall.h"
#include "core/toolbox/ansi.h"
#include "core/toolbox/strangrutiner.h"
#include "core/formkit/formstil.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"
#include "workflow/ankomstregistrering.h"
#include "workflow/cirkutskrift.h"
#include "workflow/tfmutcirk.h"

#include <QAction>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The arrival date used by default in queue lines, arrival rows and given-day runs.
const QString Datum = QStringLiteral("20260105");

// A queue line: journal, issue, date, lists already circulating, last list.
QString KoRad(const QString &ts, const QString &nummer, const QString &forsta, const QString &sista,
              const QString &datum = Datum)
{
    // Fixed columns of 10, 15, 8, 3 and 3, so a full line is 39 characters; e.g. KoRad("1",
    // "12:3", "0", "2") is "1" padded to 10, "12:3" padded to 15, the 8-digit date, then "0" and
    // "2" each padded to 3.
    return VansterJustera(ts, 10, u' ') + VansterJustera(nummer, 15, u' ') + VansterJustera(datum, 8, u' ')
           + VansterJustera(forsta, 3, u' ') + VansterJustera(sista, 3, u' ');
}

void SkrivKo(const QStringList &rader)
{
    // Removing the file first makes each call set the whole queue rather than add to what an
    // earlier run left.
    QFile::remove(CirkBestFil());
    for (const QString &r : rader) QVERIFY(SkrivCirkBest(r));
}

QString Plats(const QString &kod, int bredd)
{
    // The placeholder is bredd characters wide when the code is shorter than bredd-2, e.g.
    // Plats("TS.Titel", 30) is '<', "TS.Titel" padded to 28, then '>'.
    return '<' + kod.leftJustified(bredd - 2, u' ') + '>';
}

void SkrivMall(int nr, const QStringList &rader)
{
    QString beskrivning = "Mall " + QString::number(nr);
    QStringList r = rader;
    // Writes circulation template nr, 70 wide, with a description naming its number.
    QVERIFY(LasSkrivBrevmall(lsSkriv, msCirk, nr, 70, beskrivning, r));
}

// What a person reads: blanks run together, a run of "_" is one.
QStringList Las(const QStringList &rader)
{
    // Static, so the pattern is built once for all calls.
    static const QRegularExpression streck("_+");
    QStringList ut;
    for (QString r : rader) {
        // E.g. "  Lista   1(2) " becomes "Lista 1(2)" and "___" becomes "_"; lines left empty are
        // dropped, so blank lines and gaps between labels never count.
        r = r.replace(streck, "_").simplified();
        if (!r.isEmpty()) ut << r;
    }
    return ut;
}

QList<QStringList> Sidor(const QString &fil)
{
    QList<QStringList> sidor;
    // A missing or empty output file gives no pages, so runs that print nothing compare equal to
    // an empty list.
    if (!QFile::exists(fil) || LasFil(fil).isEmpty()) return sidor;
    for (const QStringList &s : Textsidor(fil)) sidor << Las(s);
    return sidor;
}

QStringList Lista(const QString &nr, const QString &nummer, const QStringList &lasare, const QString &retur)
{
    // The page template 1 should give: head, title, one line per reader, two "_" lines for the
    // blank readers of "&2", and the return line.
    return QStringList{"Lista " + nr + " nr " + nummer, "Naturen"} + lasare + QStringList{"_", "_", retur};
}

}  // namespace

class TestUtCirk : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tolkaKoRad_data();
    void tolkaKoRad();
    void koradensListor_data();
    void koradensListor();
    void textfilTommerIngenKo();
    void vissDag();
    void etiketter();
    void saknadTidskriftHoppasOver();
    void extralista();
    void direktexemplarEnGang_data();
    void direktexemplarEnGang();
    void felaktigaKoraderLiggerKvar();
    void standardmallUtanforIntervallet();
    void utanLasareIngenLista();
    void tomKoVisar701();
    void vagen();
    void datumetPaSvenska();
    void avbrottBehallerOutskrivet();
    void mallUtanTextAvslutar_data();
    void mallUtanTextAvslutar();

private:
    // Made in init and dropped in cleanup, so each test starts from its own installation.
    std::unique_ptr<TestInstallation> inst;
    // One directory for the whole test object; init removes the two output files in it, so a test
    // never reads the previous test's output.
    QTemporaryDir ut;
    QString Text;
};

void TestUtCirk::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    // Printer runs write only the PDF named by PdfFil, which PdfSidor reads back.
    SkrivarUrval = Skrivarurval::BaraPdf;
    Text = ut.filePath("cirk.txt");
    QFile::remove(Text);
    TextFilNamn = Text;
    PdfFil = ut.filePath("cirk.pdf");
    QFile::remove(PdfFil);

    // Journal fields 3-6 are slots 1-4 (circulating copies in 6), 11 slot 9
    // (the template), 15 slot 13 (contents lists); person field 3 slot 1 (room).
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Naturen", .F3 = "1", .F4 = "12", .F5 = "2", .F6 = "2"});
    LaggTill(Person{.PsId = "P1", .Namn = "Anna", .F3 = "A12"});
    LaggTill(Person{.PsId = "P2", .Namn = "Bo"});
    LaggTill(Person{.PsId = "P3", .Namn = "Cecilia", .F3 = "B7"});
    LaggTill(Person{.PsId = "P4", .Namn = "Dan"});
    // P1 then P2 route list 1 and P4 alone is list 2, so list 1 reads Anna, Bo and list 2 reads
    // Dan.
    LaggTill(Cirkulation{.PsId = "P1", .TsId = "1", .ListNr = "1", .Position = "1"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "1", .ListNr = "1", .Position = "2"});
    LaggTill(Cirkulation{.PsId = "P4", .TsId = "1", .ListNr = "2", .Position = "1"});
    // Copy 1 returns to Cecilia in room B7, giving "Returneras till Cecilia, B7"; copy 2's "*2" is
    // expected to give "Behålls av sista läsaren".
    LaggTill(Retur{.TsId = "1", .ExNr = "1", .Mottagare = "P3"});
    LaggTill(Retur{.TsId = "1", .ExNr = "2", .Mottagare = "*2"});

    // Template 1: head with list number and issue, title, "&" for the readers, "&2" for two blank
    // reader lines, then the return line.
    SkrivMall(1, {"Lista " + Plats("CI.Listnummer", 8) + " nr " + Plats("CI.Årgång:nummer", 20),
                  Plats("TS.Titel", 30), "&", Plats("PS.Namn", 60), "&2", Plats("CI.Retur 2", 60)});
    // Reads the global settings into ComGlo, whose fields several tests then change.
    LasSkrivComGlo(lsLas);
}

void TestUtCirk::cleanup()
{
    // Back to the system's printer selection and no output paths, so later tests don't inherit
    // them.
    SkrivarUrval = Skrivarurval::Systemets;
    TextFilNamn.clear();
    PdfFil.clear();
    // An empty responder drops any one a test installed.
    SattMeddelandeSvarare({});
    inst.reset();
}

void TestUtCirk::tolkaKoRad_data()
{
    QTest::addColumn<QString>("rad");
    QTest::addColumn<bool>("giltig");
    QTest::addColumn<int>("forsta");
    QTest::addColumn<int>("sista");
    // Column "0" means no list circulates yet, so lists 1 to 2 are asked for.
    QTest::newRow("lists 1 and 2") << KoRad("1", "12:3", "0", "2") << true << 1 << 2;
    // One list already out, so the first to print is 2.
    QTest::newRow("one already circulates") << KoRad("1", "12:3", "1", "2") << true << 2 << 2;
    // 37 characters, two short of the fixed 39.
    QTest::newRow("shorter than 39") << KoRad("1", "12:3", "0", "2").left(37) << false << 0 << 0;
    // "x2" in the last-list column makes the line invalid.
    QTest::newRow("letters in the list columns") << KoRad("1", "12:3", "0", "x2") << false << 0 << 0;
}

void TestUtCirk::tolkaKoRad()
{
    QFETCH(QString, rad);
    QFETCH(bool, giltig);
    QFETCH(int, forsta);
    QFETCH(int, sista);
    TCirkBegaran b;
    // Starts at -1, so a parse that does not set it fails the comparison below.
    int hanterade = -1;
    QCOMPARE(TolkaCirkBestRad(rad, b, hanterade), giltig);
    if (!giltig) return;
    QCOMPARE(b.TsId, QString("1"));
    QCOMPARE(b.Hanvisning, QString("12:3"));
    QCOMPARE(b.Datum, Datum);
    QCOMPARE(b.ForstaLista, forsta);
    QCOMPARE(b.SistaLista, sista);
    // The parse gives back the already-circulating column as it stands: "0" gives 0 with first
    // list 1, and "1" gives 1 with first list 2.
    QCOMPARE(hanterade, forsta - 1);
}

void TestUtCirk::koradensListor_data()
{
    QTest::addColumn<QString>("forsta");
    QTest::addColumn<QString>("sista");
    QTest::addColumn<QList<QStringList>>("sidor");
    const QStringList lista1 = Lista("1(2)", "12:3", {"Anna_", "Bo_"}, "Returneras till Cecilia, B7");
    const QStringList lista2 = Lista("2(2)", "12:3", {"Dan_"}, "Behålls av sista läsaren");
    QTest::newRow("0 2 prints lists 1 and 2") << "0" << "2" << QList<QStringList>{lista1, lista2};
    // The last list, 1, is already circulating, so nothing is left to print.
    QTest::newRow("1 1 prints nothing") << "1" << "1" << QList<QStringList>{};
    QTest::newRow("1 2 prints list 2 only") << "1" << "2" << QList<QStringList>{lista2};
    QTest::newRow("0 1 prints list 1 only") << "0" << "1" << QList<QStringList>{lista1};
}

// Through the text file: the head, the readers in routing order, the two
// blank readers of "&2" and the foot with the return line.
void TestUtCirk::koradensListor()
{
    QFETCH(QString, forsta);
    QFETCH(QString, sista);
    QFETCH(QList<QStringList>, sidor);
    SkrivKo({KoRad("1", "12:3", forsta, sista)});
    MeddelandeLogg logg;
    TCirkUtskrift u;
    u.Forbered();
    // Kor returns the number of lists printed, which is one page each here.
    QCOMPARE(u.Kor(cuIdag, UtTextfil), int(sidor.size()));
    QCOMPARE(Sidor(Text), sidor);
    // The only box is the count followed by text 202.
    QCOMPARE(Texter(logg), QStringList{' ' + QString::number(sidor.size()) + ' ' + HamtaText(202)});
}

// Only paper has printed the lists: a text-file run never offers to empty the queue.
void TestUtCirk::textfilTommerIngenKo()
{
    SkrivKo({KoRad("1", "12:3", "0", "2")});
    // Yes is the answer given, so an offer to empty the queue would be taken and the queue check
    // below would fail.
    MeddelandeLogg logg({}, ID_YES);
    TCirkUtskrift u;
    u.Forbered();
    QCOMPARE(u.Kor(cuIdag, UtTextfil), 2);
    QCOMPARE(logg.rutor.size(), 1);
    QCOMPARE(LasCirkBest(), QStringList{KoRad("1", "12:3", "0", "2")});
}

void TestUtCirk::vissDag()
{
    // Only row 1 is expected to print: row 2 has status 1 and row 3 arrived the next day.
    LaggTill(Ankomst{.TsId = "1", .RadNr = "1", .Ar = "2026", .Volym = "26", .Nummer = "1", .AnkDatum = Datum,
                     .Status = "0"});
    LaggTill(Ankomst{.TsId = "1", .RadNr = "2", .Ar = "2026", .Volym = "26", .Nummer = "2", .AnkDatum = Datum,
                     .Status = "1"});
    LaggTill(Ankomst{.TsId = "1", .RadNr = "3", .Ar = "2026", .Volym = "26", .Nummer = "3", .AnkDatum = "20260106",
                     .Status = "0"});
    // A row of a journal that is gone prints nothing.
    LaggTill(Ankomst{.TsId = "9", .RadNr = "1", .Ar = "2026", .Volym = "1", .Nummer = "1", .AnkDatum = Datum,
                     .Status = "0"});
    MeddelandeLogg logg;
    TCirkUtskrift u;
    u.Forbered();
    QCOMPARE(u.Kor(cuVissDag, UtTextfil, Datum), 2);
    QCOMPARE(Sidor(Text), (QList<QStringList>{Lista("1(2)", "26:1", {"Anna_", "Bo_"}, "Returneras till Cecilia, B7"),
                                              Lista("2(2)", "26:1", {"Dan_"}, "Behålls av sista läsaren")}));
    // A given-day run shows no box.
    QCOMPARE(logg.rutor.size(), 0);
}

// Labels: two a page here, each 12 lines long plus one between.
void TestUtCirk::etiketter()
{
    TUtskriftsFormat format;
    QVERIFY(LasSkrivUtskriftsformat(lsLas, format));
    // Layout 2 with two labels a page, each 12 lines tall, and no top margin.
    format.Lista[0].Layout = 2;
    format.Lista[0].EtikettBredd = 2;
    format.Lista[0].EtikettHojd = 12;
    format.Lista[0].MarginalTopp = 0;
    QVERIFY(LasSkrivUtskriftsformat(lsSkriv, format));
    SkrivKo({KoRad("1", "12:3", "0", "2"), KoRad("1", "12:4", "0", "1")});
    MeddelandeLogg logg;
    TCirkUtskrift u;
    u.Forbered();
    QCOMPARE(u.Kor(cuIdag, UtTextfil), 3);
    const QList<QStringList> sidor = Textsidor(Text);
    QCOMPARE(sidor.size(), 2);
    // 26 lines is two labels of 13; the third list, issue 12:4 list 1, is alone on page 2.
    QCOMPARE(sidor[0].size(), 26);
    QCOMPARE(sidor[1].size(), 13);
    QCOMPARE(Las(sidor[0].mid(0, 13)), Lista("1(2)", "12:3", {"Anna_", "Bo_"}, "Returneras till Cecilia, B7"));
    QCOMPARE(Las(sidor[0].mid(13)), Lista("2(2)", "12:3", {"Dan_"}, "Behålls av sista läsaren"));
    QCOMPARE(Las(sidor[1]), Lista("1(2)", "12:4", {"Anna_", "Bo_"}, "Returneras till Cecilia, B7"));
}

// A queue line whose journal is gone prints nothing of its own and nothing
// of another row's, and counts as done.
void TestUtCirk::saknadTidskriftHoppasOver()
{
    // Journal 9 does not exist; the second line asks for list 1 only.
    SkrivKo({KoRad("9", "1:1", "0", "2"), KoRad("1", "12:3", "0", "1")});
    PdfFil = ut.filePath("saknad.pdf");
    // OK to the count box, then Yes to the question with text 209.
    MeddelandeLogg logg({ID_OK, ID_YES});
    TCirkUtskrift u;
    u.Forbered();
    QCOMPARE(u.Kor(cuIdag, UtSkrivare), 1);
    const QStringList pdf = PdfSidor(PdfFil);
    QCOMPARE(pdf.size(), 1);
    QCOMPARE(Las(pdf[0].split(u'\n')), Lista("1(2)", "12:3", {"Anna_", "Bo_"}, "Returneras till Cecilia, B7"));
    QCOMPARE(Texter(logg), (QStringList{" 1 " + HamtaText(202), ' ' + HamtaText(209)}));
    // Yes removes the whole queue file, the missing journal's line included.
    QVERIFY(!QFile::exists(CirkBestFil()));
}

// The extra list's rows: issue, first and last list, switches, sets, journal.
void TestUtCirk::extralista()
{
    // Trailing blanks in "2 " don't stop it reading as 2; the "x" in the first switch position
    // turns on circulation alone, and "2" sets give two rounds.
    const TExtraRad tva = TolkaExtraRad({"", "12:3", "2 ", "2", "x  ", "2", "1"}, Datum);
    QCOMPARE(tva.Begaran.TsId, QString("1"));
    QCOMPARE(tva.Begaran.ForstaLista, 2);
    QCOMPARE(tva.Begaran.SistaLista, 2);
    QVERIFY(tva.Begaran.Cirk && !tva.Begaran.Direkt && !tva.Begaran.Innehall);
    QCOMPARE(tva.Omgangar, 2);
    // Journal 9 does not exist, so this row prints nothing.
    const TExtraRad borta = TolkaExtraRad({"", "1:1", "1", "2", "x", "1", "9"}, Datum);
    MeddelandeLogg logg;
    TCirkUtskrift u;
    u.Forbered();
    // List 2 of 12:3 twice, once for each set, and nothing for the missing journal.
    QCOMPARE(u.Kor(cuExtra, UtTextfil, {}, {tva, borta}), 2);
    const QStringList lista2 = Lista("2(2)", "12:3", {"Dan_"}, "Behålls av sista läsaren");
    QCOMPARE(Sidor(Text), (QList<QStringList>{lista2, lista2}));
    QCOMPARE(logg.rutor.size(), 0);
}

void TestUtCirk::direktexemplarEnGang_data()
{
    QTest::addColumn<QString>("hanterade");
    QTest::addColumn<int>("listor");
    QTest::addColumn<bool>("blad");
    // Column "0": lists 1 and 2 and the sheet, 3 in all.
    QTest::newRow("first lists of the issue bring the sheet") << "0" << 3 << true;
    // Column "1": only list 2, without the sheet.
    QTest::newRow("a later list does not repeat it") << "1" << 1 << false;
}

void TestUtCirk::direktexemplarEnGang()
{
    QFETCH(QString, hanterade);
    QFETCH(int, listor);
    QFETCH(bool, blad);
    // Turns on direct copies; P3 gets one copy of journal 1, and template 5 holds the sheet text
    // checked on the last page.
    ComGlo.DirektLista = 1;
    LaggTill(Direktexemplar{.PsId = "P3", .TsId = "1", .Typ = "DB", .Antal = "1"});
    SkrivMall(5, {"Direkt till " + Plats("PS.Namn", 20) + " nr " + Plats("CI.Årgång:nummer", 10)});
    SkrivKo({KoRad("1", "12:3", hanterade, "2")});
    MeddelandeLogg logg;
    TCirkUtskrift u;
    u.Forbered();
    QCOMPARE(u.Kor(cuIdag, UtTextfil), listor);
    const QList<QStringList> sidor = Sidor(Text);
    QCOMPARE(sidor.last() == QStringList{"Direkt till Cecilia nr 12:3"}, blad);
}

void TestUtCirk::felaktigaKoraderLiggerKvar()
{
    // Cut to 30 characters, and letters in the list columns: both are invalid lines.
    const QString kort = KoRad("1", "12:3", "0", "2").left(30);
    const QString bokstaver = KoRad("1", "12:3", "a", "b");
    SkrivKo({kort, KoRad("1", "12:3", "0", "1"), bokstaver});
    // OK to the bad-lines report, OK to the count, then Yes to emptying the queue.
    MeddelandeLogg logg({ID_OK, ID_OK, ID_YES});
    TCirkUtskrift u;
    u.Forbered();
    QCOMPARE(u.Kor(cuIdag, UtSkrivare), 1);
    QCOMPARE(logg.rutor.size(), 3);
    // The first box reports the two bad lines.
    QVERIFY(logg.rutor[0].text.contains("2 rad(er)"));
    // Yes removes only the printed line; the bad ones stay, in their order.
    QCOMPARE(LasCirkBest(), (QStringList{kort, bokstaver}));
}

// A default template number outside 1..4 counts as 1.
void TestUtCirk::standardmallUtanforIntervallet()
{
    // Journal 1 names no template, so the default decides, and 200 falls back to template 1.
    ComGlo.DefaultMallCirk = 200;
    SkrivMall(2, {"Fel mall"});
    SkrivKo({KoRad("1", "12:3", "0", "1")});
    MeddelandeLogg logg;
    TCirkUtskrift u;
    u.Forbered();
    QCOMPARE(u.Kor(cuIdag, UtTextfil), 1);
    QCOMPARE(Sidor(Text).value(0).value(0), QString("Lista 1(2) nr 12:3"));

    // The same object runs again; the text file holds only the second run's page.
    ComGlo.DefaultMallCirk = 2;
    QCOMPARE(u.Kor(cuIdag, UtTextfil), 1);
    QCOMPARE(Sidor(Text), QList<QStringList>{{"Fel mall"}});
}

// A journal without readers starts no list, so none is finished either.
void TestUtCirk::utanLasareIngenLista()
{
    // Two circulating copies but no routing rows.
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Tom", .F6 = "2"});
    SkrivKo({KoRad("2", "1:1", "0", "2")});
    MeddelandeLogg logg;
    TCirkUtskrift u;
    u.Forbered();
    QCOMPARE(u.Kor(cuIdag, UtTextfil), 0);
    QCOMPARE(Sidor(Text), QList<QStringList>{});
}

void TestUtCirk::tomKoVisar701()
{
    // "kort" is not a valid line, so the queue holds nothing to print.
    SkrivKo({"kort"});
    MeddelandeLogg logg;
    TCirkUtskrift u;
    u.Forbered();
    QCOMPARE(u.Kor(cuIdag, UtTextfil), 0);
    // Text 701 is the only box, no text file is made, and the line stays.
    QCOMPARE(Texter(logg), QStringList{' ' + HamtaText(701)});
    QVERIFY(!QFile::exists(Text));
    QCOMPARE(LasCirkBest(), QStringList{"kort"});
}

// Two arrivals saved by the arrival registration, printed from the form to
// "PDF-fil"; while the question is open, another workstation saves one more.
// The day to print is shown as every date the clerk reads, on an English machine too.
void TestUtCirk::datumetPaSvenska()
{
    const QLocale forra;
    // The form is built under US English; the old default is restored before the comparison, so a
    // failure does not leave it set for later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TfmUtCirk fm;
    fm.edAnkDatum->setDate(QDate(2026, 12, 13));
    const QString visat = fm.edAnkDatum->text();
    QLocale::setDefault(forra);
    QCOMPARE(visat, QString("2026-12-13"));
}

void TestUtCirk::vagen()
{
    // Sets this process's workstation to 1.
    inst->sattArbetsstation(1);
    // Runs the arrival-registration helper as its own process: it reports READY, a newline lets it
    // go on, and it must exit with 0; each run adds one queue line.
    const auto registrera = [](const QString &ts) {
        QProcess annan;
        annan.start(ANKOMSTHJALP, {HamtaKatalog(kgGlobala), HamtaKatalog(kgLokala), "2", ts, "1"});
        QVERIFY(annan.waitForReadyRead(30000));
        QCOMPARE(annan.readLine().trimmed(), QByteArray("READY"));
        annan.write("\n");
        QVERIFY(VantaPaAvslut(annan, 60000));
        QCOMPARE(annan.exitCode(), 0);
    };
    registrera("1");
    registrera("1");
    const QStringList ko = LasCirkBest();
    QCOMPARE(ko.size(), 2);

    QStringList fragor;
    QStringList efter;
    // Only the question with text 209 is tracked. While it is open, one more line is registered
    // and the queue is read, then Yes is given.
    SattMeddelandeSvarare([&](const Meddelanderuta &r) {
        if (r.text != ' ' + HamtaText(209)) return ID_OK;
        fragor << r.text;
        registrera("1");
        efter = LasCirkBest();
        return ID_YES;
    });
    TfmUtCirk fm;
    SattTag(&fm, cuIdag);
    fm.show();
    fm.acSkrivare->trigger();
    QCOMPARE(fragor.size(), 1);
    QCOMPARE(efter.size(), 3);
    // Yes removed only the two printed lines; the one added while the question was open stays.
    QCOMPARE(LasCirkBest(), QStringList{efter[2]});

    const QStringList pdf = PdfSidor(PdfFil);
    // Two queue lines with two lists each.
    QCOMPARE(pdf.size(), 4);
    TCirkBegaran b;
    int h = 0;
    // The issue is read from the queue line, since the helper chose it.
    QVERIFY(TolkaCirkBestRad(ko[0], b, h));
    QCOMPARE(Las(pdf[0].split(u'\n')), Lista("1(2)", b.Hanvisning, {"Anna_", "Bo_"}, "Returneras till Cecilia, B7"));
    QCOMPARE(Las(pdf[1].split(u'\n')), Lista("2(2)", b.Hanvisning, {"Dan_"}, "Behålls av sista läsaren"));
}

// Cancelled after the first issue's lists: Yes keeps the issue not reached.
void TestUtCirk::avbrottBehallerOutskrivet()
{
    SkrivKo({KoRad("1", "12:3", "0", "2"), KoRad("1", "12:4", "0", "2")});
    MeddelandeLogg logg({ID_YES, ID_OK, ID_YES});
    TfmUtCirk fm;
    SattTag(&fm, cuIdag);
    fm.show();
    // The original callback is kept by value, so the wrapper calls it and not itself.
    const auto steg = fm.Utskrift.Steg;
    fm.Utskrift.Steg = [&](int n) {
        steg(n);
        // Cancels right after step 1, the first issue's lists.
        if (n == 1) fm.bnAvbrytUtskriftClick();
    };
    fm.bnUtskriftClick(fm.acSkrivare);
    // Text 82 answered Yes, then the count 2, then text 209 answered Yes.
    QCOMPARE(Texter(logg), (QStringList{' ' + HamtaText(82), " 2 " + HamtaText(202), ' ' + HamtaText(209)}));
    // Only the issue not reached stays in the queue.
    QCOMPARE(LasCirkBest(), QStringList{KoRad("1", "12:4", "0", "2")});
    QCOMPARE(PdfSidor(PdfFil).size(), 2);
}

// The four template faults: a directory at the file's path, no file, only blank lines and reader
// markers, or only journal 2's template missing.
enum class Cirkmall { Olasbar, Saknas, BlankaRader, AndraTidskriftensTom };

void TestUtCirk::mallUtanTextAvslutar_data()
{
    QTest::addColumn<int>("lage");
    QTest::addColumn<Cirkmall>("mall");
    QTest::addColumn<int>("satt");
    QTest::newRow("the queue, unreadable") << int(cuIdag) << Cirkmall::Olasbar << int(UtTextfil);
    QTest::newRow("a given day, unreadable") << int(cuVissDag) << Cirkmall::Olasbar << int(UtTextfil);
    QTest::newRow("the queue, fresh installation, printer") << int(cuIdag) << Cirkmall::Saknas << int(UtSkrivare);
    QTest::newRow("the queue, blank lines only, printer") << int(cuIdag) << Cirkmall::BlankaRader << int(UtSkrivare);
    QTest::newRow("the queue, second journal's template missing, printer")
        << int(cuIdag) << Cirkmall::AndraTidskriftensTom << int(UtSkrivare);
    QTest::newRow("a given day, fresh installation, text file") << int(cuVissDag) << Cirkmall::Saknas << int(UtTextfil);
    QTest::newRow("the extra list, fresh installation, printer") << int(cuExtra) << Cirkmall::Saknas << int(UtSkrivare);
    QTest::newRow("the extra list, blank lines only, text file")
        << int(cuExtra) << Cirkmall::BlankaRader << int(UtTextfil);
}

// A template that cannot be read or holds no text ends the run with its
// message naming it: no list goes out without its body, a printer's job is
// dropped whole, and the queue is kept with no question.
void TestUtCirk::mallUtanTextAvslutar()
{
    QFETCH(int, lage);
    QFETCH(Cirkmall, mall);
    QFETCH(int, satt);
    // Journal 2 has one copy and template 2 (field 11), and Bo reads it.
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Arkitektur", .F6 = "1", .F11 = "2"});
    LaggTill(Cirkulation{.PsId = "P2", .TsId = "2", .ListNr = "1", .Position = "1"});
    const QStringList ko{KoRad("1", "12:3", "0", "2"), KoRad("2", "4:1", "0", "1")};
    SkrivKo(ko);
    LaggTill(Ankomst{.TsId = "1", .RadNr = "1", .Ar = "2026", .Volym = "26", .Nummer = "1", .AnkDatum = Datum,
                     .Status = "0"});
    // The message should name template 1's file unless only template 2 is removed.
    QString tom = "cirk1.frm";
    for (int nr = 1; nr <= 5; ++nr) {
        const QString fil = BrevmallFil(msCirk, nr);
        switch (mall) {
        case Cirkmall::Olasbar:
            QFile::remove(fil);
            // A directory at the file's path makes the template unreadable.
            QVERIFY(QDir().mkpath(fil));
            break;
        case Cirkmall::Saknas: QFile::remove(fil); break;
        case Cirkmall::BlankaRader:
            // Template 1 has blank lines and reader markers but no text.
            if (nr == 1) SkrivMall(1, {"", "   ", "&", "", "&0"});
            break;
        case Cirkmall::AndraTidskriftensTom:
            tom = "cirk2.frm";
            // Journal 1 keeps template 1, so its queue line can be made first; journal 2's missing
            // template then ends the run.
            if (nr == 2) QFile::remove(fil);
            break;
        }
    }
    // The extra row is used only in the cuExtra cases.
    TExtraRad extra;
    extra.Begaran = {.TsId = "1", .Hanvisning = "12:3", .Datum = Datum, .ForstaLista = 1, .SistaLista = 2};
    extra.Omgangar = 1;
    MeddelandeLogg logg({}, ID_YES);
    TCirkUtskrift u;
    u.Forbered();
    // No list, no text, no PDF and a single box naming the template; the queue is unchanged
    // although Yes is the answer given.
    QCOMPARE(u.Kor(lage, satt, Datum, {extra}), 0);
    QVERIFY(Sidor(Text).isEmpty());
    QVERIFY(!QFile::exists(PdfFil));
    QCOMPARE(logg.rutor.size(), 1);
    QVERIFY2(logg.rutor[0].text.contains(tom), qPrintable(logg.rutor[0].text));
    QCOMPARE(LasCirkBest(), ko);
}

QTEST_MAIN(TestUtCirk)
#include "tst_utcirk.moc"
