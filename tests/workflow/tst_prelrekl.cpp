/*
 * Tests the preliminary claim step, from the day arithmetic and selection rules up to full runs of
 * TPrelReklUtskrift::Kor and the TfmUtPrelRekl form. The pure tests build arrival lists in memory
 * with Post and Lista and pass them through Valda to ValjReklamationer. The run tests seed the
 * tables through Fixtur and then check the rows left in tbPrelRekl and the pages written to the
 * text file. Each test gets a fresh TestInstallation from init, which also maps the journal and
 * supplier fields and points text output at a temporary file. Fixtur must be called after init
 * because it writes into that installation.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/datumrutiner.h"
#include "core/toolbox/strangrutiner.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"
#include "workflow/prelrekl.h"
#include "workflow/tfmutprelrekl.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A fixed today is passed to runs so their results do not depend on the clock. Only the
// current-year issue a run makes for a journal without arrivals still follows DagensDatum.
const QString Idag = QStringLiteral("20240615");

// An item of an arrival list: "date arrived/expected status", the date "-" for none.
TAnkomstPost Post(const QString &beskrivning, const QString &perVol = "12", int nr = 1)
{
    // The description must have three blank-separated parts: date, arrived/expected copies, and
    // status.
    const QStringList d = beskrivning.split(' ');
    TAnkomstPost p;
    p.Ar = "2024";
    p.Volym = "1";
    p.Nummer = QString::number(nr);
    // "-" leaves the arrival date empty, which the selection treats as not arrived.
    p.AnkDatum = d[0] == u"-" ? QString() : d[0];
    // "1/2" gives 1 copy arrived and 2 expected.
    p.ExAnkomna = d[1].section('/', 0, 0);
    p.ExForvantade = d[1].section('/', 1, 1);
    p.Status = d[2];
    p.VolPerAr = "1";
    p.NrPerVol = perVol;
    return p;
}

// Items are numbered 1, 2, … in list order, and all of them share the same issues per volume.
TAnkomstlista Lista(const QStringList &poster, const QString &perVol = "12")
{
    TAnkomstlista l;
    for (const QString &p : poster) l << Post(p, perVol, int(l.size()) + 1);
    return l;
}

QList<int> Valda(const TAnkomstlista &lista, const QString &idag, int troskel)
{
    // The callback gives, per index, the date from which a claimed item's repeat is counted. Here
    // that is the item's own date field, so the claim date in reklameraIgen sits in AnkDatum.
    return ValjReklamationer(lista, Dagnummer(idag), troskel, [&](int i) { return lista[i].AnkDatum; });
}

// The pages of a text file without their blank lines, each line's blanks run together.
QList<QStringList> Sidor(const QString &fil)
{
    QList<QStringList> sidor;
    for (const QStringList &s : Textsidor(fil)) {
        QStringList rader;
        for (const QString &r : s)
            if (!r.simplified().isEmpty()) rader << r.simplified();
        // A page holding only blank lines is still kept as an empty list, so the page indices stay
        // aligned with the page numbers.
        sidor << rader;
    }
    return sidor;
}

}  // namespace

// Rows ending in _data feed the slot of the same name. init and cleanup run around every slot.
class TestPrelRekl : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dagnummer_data();
    void dagnummer();
    void intervallOchRespit_data();
    void intervallOchRespit();
    void reklameraIgen_data();
    void reklameraIgen();
    void reklamationsregler_data();
    void reklamationsregler();
    void urval_data();
    void urval();
    void leverantorensMallar_data();
    void leverantorensMallar();

    void korningTillTextfil();
    void mallTioForblirTio();
    void reklamationsdatumFranRekl_data();
    void reklamationsdatumFranRekl();
    void arfilter_data();
    void arfilter();
    void tomKorningTommerTabellen();
    void andraStationVantarPaKorningen();
    void formularet();

private:
    void Fixtur();
    // Recreated by init for each test, so no table rows carry over between tests.
    std::unique_ptr<TestInstallation> inst;
    // Lives as long as the test object, so the text file in it would survive from one test to the
    // next if init did not remove it.
    QTemporaryDir ut;
    QString Text;
};

// Builds the installation, loads the field mappings and overrides four of them, then writes the
// library name. Every run's page header starts with that name.
void TestPrelRekl::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    // Journal fields 3-5 are slots 1-3 (expected copies in 5), field 10 the
    // no-claim mark; supplier field 5 the templates, 6 the threshold.
    KopplingTs[3] = fTsReg::F5;
    KopplingTs[8] = fTsReg::F10;
    KopplingLv[1] = fLvReg::F5;
    KopplingLv[2] = fLvReg::F6;
    // Restricted to PDF for the duration of a test; cleanup puts back the system selection.
    SkrivarUrval = Skrivarurval::BaraPdf;
    Text = ut.filePath("prel.txt");
    // Removing the file makes tomKorningTommerTabellen's empty-file check reflect only its own
    // run.
    QFile::remove(Text);
    TextFilNamn = Text;
    ComGlo.Namn = "Stadsbiblioteket";
    QVERIFY(LasSkrivComGlo(lsSkriv));
    SattSkrivarFont(TypArbetslista);
}

// TextFilNamn is cleared and the printer selection reset before the installation is dropped.
void TestPrelRekl::cleanup()
{
    TextFilNamn.clear();
    SkrivarUrval = Skrivarurval::Systemets;
    inst.reset();
}

// The rows pin the day number as year*365 + month*30 + day. For example, 20240131 gives
// 2024*365+61, and 20240201 gives the same, 2024*365+60+1. An empty date gives 0.
void TestPrelRekl::dagnummer_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<double>("dag");
    QTest::newRow("empty date") << "" << 0.0;
    QTest::newRow("january 31") << "20240131" << 2024 * 365 + 30 + 31.0;
    QTest::newRow("february 1 equals january 31") << "20240201" << 2024 * 365 + 60 + 1.0;
    QTest::newRow("leap day") << "20240229" << 2024 * 365 + 60 + 29.0;
    QTest::newRow("march 1 after a leap year's february") << "20240301" << 2024 * 365 + 90 + 1.0;
    QTest::newRow("february 28 of a common year") << "20230228" << 2023 * 365 + 60 + 28.0;
    QTest::newRow("year end") << "20231231" << 2023 * 365 + 360 + 31.0;
    QTest::newRow("new year") << "20240101" << 2024 * 365 + 30 + 1.0;
}

void TestPrelRekl::dagnummer()
{
    QFETCH(QString, datum);
    QFETCH(double, dag);
    // The day numbers are whole values, so an exact double comparison holds.
    QCOMPARE(Dagnummer(datum), dag);
}

// The interval is 365 divided by volumes per year times issues per volume, or 365 when that
// product is 0 or empty. The grace rows give 15 for monthly and longer intervals, half the
// interval for 15.21 and 10.14, and 5 for intervals below 10.
void TestPrelRekl::intervallOchRespit_data()
{
    QTest::addColumn<QString>("volPerAr");
    QTest::addColumn<QString>("nrPerVol");
    QTest::addColumn<double>("intervall");
    QTest::addColumn<double>("respit");
    QTest::newRow("monthly") << "1" << "12" << 365 / 12.0 << 15.0;
    QTest::newRow("fortnightly") << "1" << "24" << 365 / 24.0 << 365 / 48.0;
    QTest::newRow("weekly") << "1" << "52" << 365 / 52.0 << 5.0;
    QTest::newRow("36 a year: interval just above 10") << "1" << "36" << 365 / 36.0 << 365 / 72.0;
    QTest::newRow("40 a year: interval between 9 and 10") << "2" << "20" << 365 / 40.0 << 5.0;
    QTest::newRow("volumes per year 0") << "0" << "12" << 365.0 << 15.0;
    QTest::newRow("issues per volume empty") << "1" << "" << 365.0 << 15.0;
    QTest::newRow("yearly") << "1" << "1" << 365.0 << 15.0;
}

void TestPrelRekl::intervallOchRespit()
{
    QFETCH(QString, volPerAr);
    QFETCH(QString, nrPerVol);
    QFETCH(double, intervall);
    QFETCH(double, respit);
    QCOMPARE(Reklintervall(volPerAr, nrPerVol), intervall);
    QCOMPARE(Reklrespit(intervall), respit);
}

// A claimed issue between two arrived ones is claimed again only when more
// days than the threshold have passed by the day numbers.
void TestPrelRekl::reklameraIgen_data()
{
    QTest::addColumn<QString>("reklamerad");
    QTest::addColumn<QString>("idag");
    QTest::addColumn<int>("troskel");
    QTest::addColumn<bool>("igen");
    QTest::newRow("a day below the default threshold") << "20240110" << "20240124" << 15 << false;
    QTest::newRow("at the default threshold") << "20240110" << "20240125" << 15 << false;
    QTest::newRow("a day above the default threshold") << "20240110" << "20240126" << 15 << true;
    QTest::newRow("a day below a set threshold") << "20240110" << "20240209" << 30 << false;
    QTest::newRow("at a set threshold") << "20240110" << "20240210" << 30 << false;
    QTest::newRow("a day above a set threshold") << "20240110" << "20240211" << 30 << true;
    QTest::newRow("31-day month: 16 calendar days are 15") << "20240120" << "20240205" << 15 << false;
    QTest::newRow("leap february: 15 calendar days are 16") << "20240220" << "20240306" << 15 << true;
    QTest::newRow("common february: 15 calendar days are 17") << "20230220" << "20230307" << 15 << true;
    // By day numbers, 2023*365+360+20 to 2024*365+30+5 is 20 days, which is above 15.
    QTest::newRow("year end: 16 calendar days are 20") << "20231220" << "20240105" << 15 << true;
    QTest::newRow("threshold 0, same day") << "20240110" << "20240110" << 0 << false;
}

void TestPrelRekl::reklameraIgen()
{
    QFETCH(QString, reklamerad);
    QFETCH(QString, idag);
    QFETCH(int, troskel);
    QFETCH(bool, igen);
    // The claimed item (status 2) sits between two arrived ones, so only index 1 can be selected.
    const TAnkomstlista lista = Lista({"20230101 1/1 0", reklamerad + " 0/1 2", "20230101 1/1 0"});
    QCOMPARE(Valda(lista, idag, troskel), igen ? QList<int>{1} : QList<int>{});
}

void TestPrelRekl::reklamationsregler_data()
{
    QTest::addColumn<QStringList>("poster");
    QTest::addColumn<QString>("perVol");
    QTest::addColumn<QString>("idag");
    QTest::addColumn<QList<int>>("valda");
    // Monthly: interval 30.42, grace 15, so the next issue is due 45.42 days on.
    QTest::newRow("a gap is claimed") << QStringList{"20240110 1/1 0", "- 0/1 0", "20240310 1/1 0", "- 0/1 0"}
                                      << "12" << "20240320" << QList<int>{1};
    // 1 of 2 copies arrived, so item 0 is claimed even though a later issue came.
    QTest::newRow("a short delivery is claimed") << QStringList{"20240110 1/2 0", "20240210 1/1 0", "- 0/1 0"}
                                                 << "12" << "20240220" << QList<int>{0};
    // Status 1 excludes the item, and the last item is not yet overdue.
    QTest::newRow("a discontinued issue is left alone") << QStringList{"- 0/1 1", "20240210 1/1 0", "- 0/1 0"}
                                                        << "12" << "20240220" << QList<int>{};
    QTest::newRow("nothing arrived: the first issue at once") << QStringList{"- 0/1 0", "- 0/1 0"} << "12"
                                                              << "20240101" << QList<int>{0};
    QTest::newRow("monthly, next issue not yet overdue") << QStringList{"20240110 1/1 0", "- 0/1 0"} << "12"
                                                         << "20240225" << QList<int>{};
    // The day-number gap from 20240110 to 20240226 is 46, which is above 45.42. On 20240225 the
    // gap is only 45.
    QTest::newRow("monthly, next issue overdue") << QStringList{"20240110 1/1 0", "- 0/1 0"} << "12"
                                                 << "20240226" << QList<int>{1};
    QTest::newRow("fortnightly, due after 22.81 days") << QStringList{"20240110 1/1 0", "- 0/1 0"} << "24"
                                                       << "20240202" << QList<int>{};
    QTest::newRow("fortnightly, overdue") << QStringList{"20240110 1/1 0", "- 0/1 0"} << "24" << "20240203"
                                          << QList<int>{1};
    QTest::newRow("weekly, due after 12.02 days") << QStringList{"20240110 1/1 0", "- 0/1 0"} << "52"
                                                  << "20240122" << QList<int>{};
    QTest::newRow("weekly, overdue") << QStringList{"20240110 1/1 0", "- 0/1 0"} << "52" << "20240123"
                                     << QList<int>{1};
    // An empty product gives an interval of 365 plus 15 grace, so 20230110 to 20240125 is exactly
    // 380 and not overdue.
    QTest::newRow("0 issues per volume: a year and 15 days") << QStringList{"20230110 1/1 0", "- 0/1 0"} << "0"
                                                             << "20240125" << QList<int>{};
    QTest::newRow("0 issues per volume, overdue") << QStringList{"20230110 1/1 0", "- 0/1 0"} << "0"
                                                  << "20240126" << QList<int>{1};
    // Item 1 was claimed long ago and is claimed again, and item 2 is the next due. Item 3 is not
    // selected.
    QTest::newRow("only the first issue after a claimed one is tested")
        << QStringList{"20240110 1/1 0", "20240120 0/1 2", "- 0/1 0", "- 0/1 0"} << "12" << "20240601"
        << QList<int>{1, 2};
    QTest::newRow("every issue arrived: none") << QStringList{"20240110 1/1 0"} << "12" << "20240601"
                                               << QList<int>{};
    QTest::newRow("an empty list: none") << QStringList{} << "12" << "20240601" << QList<int>{};
}

// All rows use StandardTroskel as the threshold.
void TestPrelRekl::reklamationsregler()
{
    QFETCH(QStringList, poster);
    QFETCH(QString, perVol);
    QFETCH(QString, idag);
    QFETCH(QList<int>, valda);
    QCOMPARE(Valda(Lista(poster, perVol), idag, StandardTroskel), valda);
}

// L1 has first template 2, repeat template 10 and the default threshold. L2 uses template 10 for
// both and a threshold of 30. T4 carries the no-claim mark, T5 expects 0 copies, and T6 has no
// supplier link.
void TestPrelRekl::Fixtur()
{
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Alfa Förlag", .F5 = "2,10"});
    LaggTill(Leverantor{.LvId = "L2", .Namn = "Beta Press", .F5 = "10", .F6 = "30"});
    // Fields 3-5: volumes per year, issues per volume, expected copies.
    LaggTill(Tidskrift{.TsId = "T1", .Titel = "Naturen", .F3 = "1", .F4 = "12", .F5 = "1"});
    LaggTill(Tidskrift{.TsId = "T2", .Titel = "Arkitektur", .F3 = "1", .F4 = "12", .F5 = "2"});
    LaggTill(Tidskrift{.TsId = "T3", .Titel = "Byggnad", .F3 = "1", .F4 = "12", .F5 = "1"});
    LaggTill(Tidskrift{.TsId = "T4", .Titel = "Cykling", .F3 = "1", .F4 = "12", .F5 = "1", .F10 = "j"});
    // Expecting 0 copies keeps T5 out of every selection in urval, whatever T4's mark is.
    LaggTill(Tidskrift{.TsId = "T5", .Titel = "Data", .F3 = "1", .F4 = "12", .F5 = "0"});
    LaggTill(Tidskrift{.TsId = "T6", .Titel = "Ekonomi", .F3 = "1", .F4 = "12", .F5 = "1"});
    for (const auto &[ts, lv] : {std::pair{"T1", "L1"}, {"T2", "L1"}, {"T3", "L2"}, {"T4", "L2"}, {"T5", "L2"}})
        LaggTill(TidskriftsLeverantor{.TsId = ts, .LvId = lv});
    const auto ankomst = [](const QString &ts, const QString &rad, const QString &nr, const QString &datum,
                            const QString &ex, const QString &status) {
        LaggTill(Ankomst{.TsId = ts, .RadNr = rad, .Ar = "2024", .Volym = "1", .Nummer = nr, .AnkDatum = datum,
                         .VolPerAr = "1", .NrPerVol = "12", .ExForvantade = ex.section('/', 1, 1),
                         .ExAnkomna = ex.section('/', 0, 0), .ExRetur = "0", .Status = status});
    };
    // T1 has a gap at issue 2, and issue 4 becomes due after 20240310.
    ankomst("T1", "1", "1", "20240110", "1/1", "0");
    ankomst("T1", "2", "2", "", "0/1", "0");
    ankomst("T1", "3", "3", "20240310", "1/1", "0");
    // T2 issue 1 is short by one copy. Issue 2 is claimed, and the REKL row below dates that claim
    // 20240601.
    ankomst("T2", "1", "1", "20240501", "1/2", "0");
    ankomst("T2", "2", "2", "20240520", "0/1", "2");
    LaggTill(Reklamation{.TsId = "T2", .Hanvisning = "1:2", .LvId = "L1", .Status = "1", .ReklDatum = "20240601",
                         .SandDatum = "20240601"});
    // T6's only issue never arrived, so it is claimed at once.
    ankomst("T6", "1", "1", "", "0/1", "0");
}

// Journals come without a supplier first, then by supplier name, and within a supplier by title,
// so Arkitektur (T2) comes before Naturen (T1).
void TestPrelRekl::urval_data()
{
    QTest::addColumn<QString>("fran");
    QTest::addColumn<QString>("till");
    QTest::addColumn<QString>("ingenRekl");
    QTest::addColumn<QStringList>("tidskrifter");
    QTest::newRow("every supplier, no-claim mark lower case") << "" << "" << "j"
                                                               << QStringList{"T6", "T2", "T1", "T3"};
    QTest::newRow("no-claim mark upper case") << "" << "" << "J" << QStringList{"T6", "T2", "T1", "T3"};
    QTest::newRow("another mark is no no-claim mark") << "" << "" << "N"
                                                      << QStringList{"T6", "T2", "T1", "T3", "T4"};
    // The supplier bound uses the combo box format, a padded name followed by a backslash and the
    // id.
    QTest::newRow("from a supplier") << "Beta Press               \\L2" << "" << "j" << QStringList{"T3"};
    // The upper bound is matched without regard to case.
    QTest::newRow("up to a supplier, lower case") << "" << "alfa förlag" << "j"
                                                  << QStringList{"T6", "T2", "T1"};
    QTest::newRow("one supplier") << "Alfa Förlag" << "Alfa Förlag" << "j" << QStringList{"T2", "T1"};
}

void TestPrelRekl::urval()
{
    QFETCH(QString, fran);
    QFETCH(QString, till);
    QFETCH(QString, ingenRekl);
    QFETCH(QStringList, tidskrifter);
    Fixtur();
    TPost ts;
    QVERIFY(SokPost(tbTsReg, ixPrimar, "T4", ts));
    // Only T4's mark changes between rows. A mark counts as no-claim in either case.
    ts[fTsReg::F10] = ingenRekl;
    QVERIFY(SkrivOmPost(tbTsReg, ixPrimar, "T4", ts));
    QStringList ids;
    // Each returned line carries the journal id in columns 50 to 59.
    for (const QString &rad : ValjTidskrifter(fran, till)) ids << rad.mid(50, 10).trimmed();
    QCOMPARE(ids, tidskrifter);
}

void TestPrelRekl::leverantorensMallar_data()
{
    QTest::addColumn<QString>("mallar");
    QTest::addColumn<QString>("troskel");
    QTest::addColumn<QString>("forsta");
    QTest::addColumn<QString>("upprepad");
    QTest::addColumn<int>("dagar");
    QTest::newRow("empty: 1 and 15") << "" << "" << "1" << "1" << 15;
    QTest::newRow("one number serves for both") << "3" << "20" << "3" << "3" << 20;
    QTest::newRow("first and repeat") << "2,10" << "" << "2" << "10" << 15;
}

void TestPrelRekl::leverantorensMallar()
{
    QFETCH(QString, mallar);
    QFETCH(QString, troskel);
    QFETCH(QString, forsta);
    QFETCH(QString, upprepad);
    QFETCH(int, dagar);
    LaggTill(Leverantor{.LvId = "L9", .Namn = "Nio", .F5 = mallar, .F6 = troskel});
    // An empty template field gives "1" for both templates, and one number serves for both.
    const TReklLeverantor lev = LasReklLeverantor("L9");
    QCOMPARE(lev.ForstaMall, forsta);
    QCOMPARE(lev.UpprepadMall, upprepad);
    QCOMPARE(lev.Troskel, dagar);
    // An unknown supplier yields an empty id with the defaults, not a failure.
    const TReklLeverantor saknas = LasReklLeverantor("L8");
    QCOMPARE(saknas.LvId, QString());
    QCOMPARE(saknas.ForstaMall, QString("1"));
    QCOMPARE(saknas.Troskel, StandardTroskel);
}

void TestPrelRekl::korningTillTextfil()
{
    Fixtur();
    // This stale row and its number 7 must be gone after the run, because the table is refilled
    // from number 1.
    LaggTill(PrelReklamation{.LopNr = "7", .LvId = "L1", .TsId = "T1", .Hanvisning = "gammal"});
    MeddelandeLogg logg;
    TPrelReklUtskrift u;
    const QString ar = DagensDatum().left(4);
    // The year range runs through the current year so that T3's issue, made for the current year,
    // is included. Kor returns the number of rows it wrote.
    QCOMPARE(u.Kor(UtTextfil, "", "", "1990 - " + ar, Idag), 5);
    // Columns: running number, supplier, journal, issue reference, previous claim date,
    // arrived/expected copies, template. T6 has no supplier and gets template 1.
    QCOMPARE(TabellRader(tbPrelRekl),
             QStringList({"1||T6|1:1||0/1|1", "2|L1|T2|1:1||1/2|2", "3|L1|T1|1:2||0/1|2", "4|L1|T1|1:4||0/1|2",
                          "5|L2|T3|" + ar + ":1||0/1|10"}));

    const QList<QStringList> sidor = Sidor(Text);
    // One page per supplier group, with the supplier-less group first.
    QCOMPARE(sidor.size(), 3);
    for (int s = 0; s < 3; ++s) {
        QVERIFY2(sidor[s][0].startsWith("Stadsbiblioteket Preliminära reklamationer"), qPrintable(sidor[s][0]));
        QVERIFY2(sidor[s][0].endsWith(' ' + QString::number(s + 1)), qPrintable(sidor[s][0]));
        QCOMPARE(sidor[s][2], QString("Id-nr Titel Nummer Senast rek Antal Mall"));
    }
    // The group without a supplier prints an empty supplier name.
    QCOMPARE(sidor[0][1], QString("Leverantör:"));
    QCOMPARE(sidor[1][1], QString("Leverantör: Alfa Förlag"));
    QCOMPARE(sidor[1].mid(3), QStringList({"T2 Arkitektur 2024/1:1 1/2 2", "T1 Naturen 2024/1:2 0/1 2",
                                           "T1 Naturen 2024/1:4 0/1 2"}));
    QCOMPARE(sidor[2][1], QString("Leverantör: Beta Press"));
    // T3 has no arrival rows, so issue 1 of the current year is claimed with L2's first template.
    QCOMPARE(sidor[2][3], "T3 Byggnad " + ar + "/" + ar + ":1 0/1 10");
}

// A supplier's template 10 stays 10 in the row, and so does the claim
// maintenance's reading of it.
void TestPrelRekl::mallTioForblirTio()
{
    Fixtur();
    MeddelandeLogg logg;
    TPrelReklUtskrift u;
    // Only T3 is selected under Beta Press, because T4 is marked no-claim and T5 expects no
    // copies.
    QCOMPARE(u.Kor(UtTextfil, "Beta Press", "", "1990 - 2100", Idag), 1);
    TPost rad;
    QVERIFY(SokPost(tbPrelRekl, ixPrimar, "1", rad));
    QCOMPARE(rad[fPrelRekl::MallNr], QString("10"));
}

// A claimed issue whose copies partly came keeps its arrival date; its
// repeat is counted from the claim in REKL.DB.
void TestPrelRekl::reklamationsdatumFranRekl_data()
{
    QTest::addColumn<QString>("reklDatum");
    QTest::addColumn<QString>("idag");
    QTest::addColumn<bool>("igen");
    QTest::addColumn<QString>("forra");
    QTest::newRow("claimed 14 days ago by REKL.DB") << "20240601" << "20240615" << false << "";
    QTest::newRow("claimed 16 days ago by REKL.DB") << "20240601" << "20240617" << true << "20240601";
    QTest::newRow("no REKL.DB row: the arrival row's date") << "" << "20240615" << true << "20240520";
}

void TestPrelRekl::reklamationsdatumFranRekl()
{
    QFETCH(QString, reklDatum);
    QFETCH(QString, idag);
    QFETCH(bool, igen);
    QFETCH(QString, forra);
    Fixtur();
    // Without the REKL row, the date of the repeat falls back to the arrival row's 20240520. That
    // is 25 days by day numbers, so the issue is claimed again.
    if (reklDatum.isEmpty()) TaBortPoster(tbRekl, ixPrimar, Nyckel("T2", "1:2"));
    else {
        TPost r;
        QVERIFY(SokPost(tbRekl, ixPrimar, Nyckel("T2", "1:2"), r));
        r[fRekl::ReklDatum] = reklDatum;
        QVERIFY(SkrivOmPost(tbRekl, ixPrimar, Nyckel("T2", "1:2"), r));
    }
    MeddelandeLogg logg;
    TPrelReklUtskrift u;
    // The range is limited to Alfa Förlag and 2024, so only T1 and T2 rows are made.
    u.Kor(UtTextfil, "Alfa Förlag", "Alfa Förlag", "2024", idag);
    QStringList t2;
    for (const QString &r : TabellRader(tbPrelRekl))
        if (r.section('|', 2, 2) == u"T2") t2 << r.section('|', 3);
    // A repeat uses L1's repeat template 10 and records the previous claim date. The first claim
    // of issue 1:1 has none.
    QCOMPARE(t2, igen ? QStringList({"1:1||1/2|2", "1:2|" + forra + "|0/1|10"}) : QStringList({"1:1||1/2|2"}));
}

void TestPrelRekl::arfilter_data()
{
    QTest::addColumn<QString>("ar");
    QTest::addColumn<int>("antal");
    QTest::newRow("the issues' year") << "2024" << 2;
    QTest::newRow("another year") << "2023" << 0;
    QTest::newRow("every year") << "1990 - 2024" << 2;
}

void TestPrelRekl::arfilter()
{
    QFETCH(QString, ar);
    QFETCH(int, antal);
    Fixtur();
    MeddelandeLogg logg;
    TPrelReklUtskrift u;
    // On 20240320 only T2 issue 1:1 and T1 issue 1:2 are due. T1 issue 4 is ten days past issue 3,
    // and T2's claim is dated after today.
    QCOMPARE(u.Kor(UtTextfil, "Alfa Förlag", "Alfa Förlag", ar, "20240320"), antal);
    QCOMPARE(TabellRader(tbPrelRekl).size(), antal);
}

void TestPrelRekl::tomKorningTommerTabellen()
{
    LaggTill(PrelReklamation{.LopNr = "1", .LvId = "L1", .TsId = "T1", .Hanvisning = "1:1"});
    MeddelandeLogg logg;
    // No Fixtur here, so nothing qualifies and the stale row is the only content.
    TfmUtPrelRekl fm;
    fm.Idag = Idag;
    fm.FormActivate();
    // The file action runs the claim step. The run empties the table even when it writes no rows.
    fm.bnUtskriftClick(fm.acFil);
    QVERIFY(TabellRader(tbPrelRekl).isEmpty());
    QCOMPARE(logg.rutor.size(), 1);
    // Exactly one message box reports the count of 0.
    QCOMPARE(logg.rutor[0].text.trimmed(), "0 " + HamtaText(222));
    // With no rows, nothing is written to the text file.
    QVERIFY(LasFil(Text).isEmpty());
}

// The run holds the table's lock: another workstation's claim step waits
// for the run instead of failing.
void TestPrelRekl::andraStationVantarPaKorningen()
{
    Fixtur();
    // Running as workstation 1 lets the helper process act as a second station against the same
    // global directory.
    inst->sattArbetsstation(1);
    MeddelandeLogg logg;
    QProcess annan;
    bool vantade = false;
    TPrelReklUtskrift u;
    // At step 1 the run already holds the table's lock. The helper is started then and watched for
    // 700 ms while events are pumped.
    u.Steg = [&](int steg) {
        if (steg != 1) return;
        annan.start(SPARRHJALP, {inst->katalog(kgGlobala), "2", QString::number(tbPrelRekl)});
        QVERIFY(annan.waitForStarted());
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 700) {
            QCoreApplication::processEvents();
            annan.waitForReadyRead(50);
        }
        // No "LOCKED" output within that window means the helper is blocked waiting, not refused.
        vantade = !annan.readAllStandardOutput().contains("LOCKED");
    };
    QCOMPARE(u.Kor(UtTextfil, "", "", "1990 - 2100", Idag), 5);
    QVERIFY(vantade);
    // Once the run releases the lock, the helper reports that it has it.
    QVERIFY(annan.waitForReadyRead(10000) || annan.bytesAvailable() > 0);
    QCOMPARE(annan.readAllStandardOutput().trimmed(), QByteArray("LOCKED 1"));
    // The newline lets the helper release the lock and exit.
    annan.write("\n");
    QVERIFY(VantaPaAvslut(annan, 10000));
    // The helper's wait left the run's five rows intact.
    QCOMPARE(TabellRader(tbPrelRekl).size(), 5);
    inst->sattArbetsstation(0);
}

// Suppliers are added out of order to check that the combo boxes sort names in Swedish order, Å
// before Ä before Ö.
void TestPrelRekl::formularet()
{
    LaggTill(Leverantor{.LvId = "L2", .Namn = "Örebro Press"});
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Ängby Förlag"});
    LaggTill(Leverantor{.LvId = "L3", .Namn = "Åkers Tidningar"});
    TfmUtPrelRekl fm;
    fm.FormActivate();
    QCOMPARE(fm.objectName(), QString("fmUtPrelRekl"));
    QCOMPARE(fm.windowTitle(), HamtaText(txUtskriftAv) + " preliminära reklamationer");
    QCOMPARE(fm.lbFrom->text(), HamtaText(362));
    QCOMPARE(fm.lbTom->text(), HamtaText(363));
    QCOMPARE(fm.lbRubrik->text(), HamtaText(419));
    QCOMPARE(fm.cbLvFrom->count(), 3);
    QCOMPARE(fm.cbLvFrom->itemText(0), QString("Åkers Tidningar          \\L3"));
    QCOMPARE(fm.cbLvFrom->itemText(1), QString("Ängby Förlag             \\L1"));
    QCOMPARE(fm.cbLvTom->itemText(2), QString("Örebro Press             \\L2"));
    // The year box preselects the current year. Its last two items are "1990" and a range from
    // 1990 to now.
    const int ar = QDate::currentDate().year();
    QCOMPARE(fm.cbUtgAr->currentText(), QString::number(ar));
    QCOMPARE(fm.cbUtgAr->itemText(fm.cbUtgAr->count() - 1), "1990 - " + QString::number(ar));
    QCOMPARE(fm.cbUtgAr->itemText(fm.cbUtgAr->count() - 2), QString("1990"));
    QVERIFY(fm.liSort->isHidden());
    // Activation registers the form in the global form pointer.
    QCOMPARE(fmUtPrelRekl, &fm);
}

QTEST_MAIN(TestPrelRekl)
#include "tst_prelrekl.moc"
