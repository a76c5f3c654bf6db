/*
 * Tests archiving of journal arrival rows for one year with Arkivera. Arkivera removes arrival
 * rows and claims below a keep cut-off, and writes or updates one old-volume row per journal in
 * the chosen title interval. The helpers seed journals and numbered arrival rows and read back
 * rows per journal key. The remaining slots test, one by one, the keep period, the per-year
 * summary string, the Swedish title-interval check, the closing message, cancelling through the
 * global Avbryt, the TfmArkivera form, and the arrival window opened afterwards. init() builds a
 * fresh installation and loads the mappings before each test, and cleanup() drops the dialog
 * runner.
 */
#include "core/data/dbanrop.h"
#include "core/links/lankrader.h"
#include "core/data/tabellnamn.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/serials/ankomstlista.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "core/toolbox/funkts_u.h"
#include "registers/arkivering.h"
#include "registers/tfmarkivera.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "workflow/tfmandraankom.h"
#include "workflow/tfmregankom.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// The fixed run day. argangsraden expects it in yyyyMMdd form in field 14, and omkorningRedigerar
// moves it a day on.
const QDate Idag(2026, 6, 15);

// Journal field 12 is slot 10 of the factory map, the years to keep; map 4
// fills the old-volume fields: 1 id, 2 year, 3 title, 6 supplier, 7
// subjects, 9 last year's field 8, 12 the summary, 14 today, 15 nothing.
void LaggTillTidskrift(const QString &id, const QString &titel, const QString &spara = {})
{
    // F8 is "pris " plus the id, so argangsraden can see field 8 copied. F12 is the keep period
    // and defaults to empty.
    LaggTill(Tidskrift{.TsId = id, .Titel = titel, .F8 = "pris " + id, .F12 = spara});
}

// Row nr of a journal: issue `nummer` of volume `ar`, `ankomna` of `forvantade` copies.
void LaggTillAnkomst(const QString &tsId, int nr, const QString &ar, const QString &nummer,
                     const QString &ankomna = "2", const QString &forvantade = "2")
{
    // The arrival date stays empty when nothing arrived; otherwise it is the year followed by
    // "0101". Volume equals year, with one volume a year, twelve issues per volume and no returns.
    LaggTill(Ankomst{.TsId = tsId, .RadNr = QString::number(nr), .Ar = ar, .Volym = ar, .Nummer = nummer,
                     .AnkDatum = ankomna == "0" ? QString() : ar + "0101", .VolPerAr = "1", .NrPerVol = "12",
                     .ExForvantade = forvantade, .ExAnkomna = ankomna, .ExRetur = "0", .Status = "0"});
}

// The years of a journal's arrival rows, in row order.
QStringList Arankomster(const QString &tsId)
{
    QStringList ar;
    GaIgenomPoster(tbAnKom, ixPrimar, tsId, [&](const TPost &rad) {
        // Rows without a year show as "-", so expected lists can place them.
        ar << (rad[fAnKom::Ar].isEmpty() ? "-" : rad[fAnKom::Ar]);
        return true;
    });
    return ar;
}

TPost LasArgang(const QString &tsId, const QString &ar)
{
    TPost p;
    // An empty post on a miss, so field checks compare against empty values rather than reading an
    // unfilled p.
    if (!SokPost(tbGaReg, ixPrimar, Nyckel(tsId, ar), p)) p = {};
    return p;
}

QStringList Argangsar(const QString &tsId)
{
    QStringList ar;
    // Years of the journal's old-volume rows, in key order.
    GaIgenomPoster(tbGaReg, ixPrimar, tsId, [&](const TPost &rad) {
        ar << rad[fGaReg::Ar];
        return true;
    });
    return ar;
}

}  // namespace

class TestArkivering : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sparperiod_data();
    void sparperiod();
    void vilkaArGar_data();
    void vilkaArGar();
    void reklamationer_data();
    void reklamationer();
    void sparadeArSags_data();
    void sparadeArSags();
    void argangsraden();
    void omkorningRedigerar();
    void sammanfattning_data();
    void sammanfattning();
    void intervall_data();
    void intervall();
    void avbrytStopparForeNasta();
    void formularet();
    void vagen();

private:
    std::unique_ptr<TestInstallation> inst;
};

void TestArkivering::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    // Loads the field mappings that the archiving code reads, such as slot 10 of KopplingTs.
    QVERIFY(LaddaKopplingar());
    // Avbryt is global and avbrytStopparForeNasta sets it, so it must be cleared before every
    // test.
    Avbryt = false;
}

void TestArkivering::cleanup()
{
    // Drops any dialog runner a test left set, before the installation goes.
    SattDialogKorare({});
    inst.reset();
}

void TestArkivering::sparperiod_data()
{
    // Columns: whether slot 10 of KopplingTs stays mapped, the journal's F12 value,
    // ComGlo.AntArgAnKom, and the years Sparperiod should return. Every row expects at least 1.
    QTest::addColumn<bool>("mappad");
    QTest::addColumn<QString>("falt");
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("ar");

    QTest::newRow("slot 10 mapped") << true << "4" << 3 << 4;
    // When mapped, the field decides even when it is empty or 0: both give 1, and the default is
    // ignored.
    QTest::newRow("slot 10 mapped, field empty: 1, not the default") << true << "" << 3 << 1;
    QTest::newRow("slot 10 mapped, field 0") << true << "0" << 3 << 1;
    QTest::newRow("slot 10 unmapped: the default") << false << "7" << 3 << 3;
    QTest::newRow("slot 10 unmapped, default 0") << false << "7" << 0 << 1;
}

void TestArkivering::sparperiod()
{
    QFETCH(bool, mappad);
    QFETCH(QString, falt);
    QFETCH(int, standard);
    QFETCH(int, ar);
    // Unmapping slot 10 makes Sparperiod ignore F12 and use the default, with 0 still giving 1.
    if (!mappad) KopplingTs[10] = 0;
    ComGlo.AntArgAnKom = standard;
    TPost ts;
    ts[fTsReg::F12] = falt;
    QCOMPARE(Sparperiod(ts), ar);
}

void TestArkivering::vilkaArGar_data()
{
    QTest::addColumn<QString>("spara");
    QTest::addColumn<QString>("ar");          // the year archived
    QTest::addColumn<QStringList>("summerade");  // old-volume rows of earlier runs
    QTest::addColumn<QStringList>("kvar");

    // The arrival years in row order. The empty year sits between two years and shows as "-".
    const QStringList rader{"2022", "2023", "2024", "-", "2025", "2026"};
    // Keeping 1 and archiving 2024 removes only 2024. 2022 and 2023 stay because no old-volume row
    // sums them, and the "-" row stays in every case.
    QTest::newRow("keep 1: the summed 2024 goes, earlier unsummed years stay")
        << "1" << "2024" << QStringList{} << QStringList{"2022", "2023", "-", "2025", "2026"};
    QTest::newRow("keep 1: years summed earlier go too")
        << "1" << "2024" << QStringList{"2022", "2023"} << QStringList{"-", "2025", "2026"};
    QTest::newRow("keep 1: an unsummed year between two summed ones stays")
        << "1" << "2024" << QStringList{"2022"} << QStringList{"2023", "-", "2025", "2026"};
    // With keep 3 on the test day's year, the cut-off is 2026 - 3 = 2023. 2022 goes, while 2023
    // stays though summed, since it isn't below 2023.
    QTest::newRow("keep 3: only up to 2022")
        << "3" << "2022" << QStringList{"2023"} << QStringList{"2023", "2024", "-", "2025", "2026"};
    // Archiving 2025 with keep 1 removes nothing, since 2025 isn't below 2026 - 1.
    QTest::newRow("a year after the cut-off stays though summed")
        << "1" << "2025" << QStringList{} << rader;
    QTest::newRow("keep 1 from an empty field")
        << "" << "2024" << QStringList{} << QStringList{"2022", "2023", "-", "2025", "2026"};
}

void TestArkivering::vilkaArGar()
{
    QFETCH(QString, spara);
    QFETCH(QString, ar);
    QFETCH(QStringList, summerade);
    QFETCH(QStringList, kvar);
    LaggTillTidskrift("1", "Tidskrift", spara);
    int nr = 0;
    for (const QString &a : {"2022", "2023", "2024", "", "2025", "2026"}) LaggTillAnkomst("1", ++nr, a, "1");
    // Old-volume rows that earlier runs would have written.
    for (const QString &a : summerade) LaggTill(Argang{.TsId = "1", .Ar = a});
    // Collects message boxes so the run never waits on one.
    const MeddelandeLogg logg;
    // Arkivera returns the number of journals it archived, one here.
    QCOMPARE(Arkivera({}, {}, ar, Idag), 1);
    QCOMPARE(Arankomster("1"), kvar);
}

void TestArkivering::reklamationer_data()
{
    // The title is used as both bounds: "Ett" limits the run to journal 1, and empty takes every
    // journal.
    QTest::addColumn<QString>("titel");  // the run's bounds
    QTest::addColumn<int>("utan");       // journals in the round without claims
    QTest::newRow("more claims than journals: searched per journal") << "Ett" << 0;
    // Four extra journals give six journals against three claims. Either way the surviving claims
    // must be the same.
    QTest::newRow("fewer claims than journals: one walk") << "" << 4;
}

void TestArkivering::reklamationer()
{
    QFETCH(QString, titel);
    QFETCH(int, utan);
    LaggTillTidskrift("1", "Ett", "1");
    LaggTillTidskrift("2", "Två", "1");
    LaggTillAnkomst("1", 1, "2023", "3");
    LaggTillAnkomst("1", 2, "2025", "4");
    for (int i = 0; i < utan; ++i) {
        const QString id = QString::number(3 + i);
        LaggTillTidskrift(id, "Utan " + id, "1");
        LaggTillAnkomst(id, 1, "2023", "3");
    }
    // Journal 1 has a 2023 claim with one claim row and a 2025 claim; journal 2 has a 2023 claim.
    // In both rows only journal 1's 2023 claim and its row are expected to go.
    LaggTill(Reklamation{.TsId = "1", .Hanvisning = "2023:3", .LvId = "L1", .Status = "1"});
    LaggTill(Reklamationsrad{.TsId = "1", .Hanvisning = "2023:3", .RadNr = "1", .RadText = "Saknas"});
    LaggTill(Reklamation{.TsId = "1", .Hanvisning = "2025:4", .LvId = "L1", .Status = "1"});
    LaggTill(Reklamation{.TsId = "2", .Hanvisning = "2023:3", .LvId = "L1", .Status = "1"});
    const MeddelandeLogg logg;
    QCOMPARE(Arkivera(titel, titel, "2023", Idag), titel.isEmpty() ? 2 + utan : 1);
    QCOMPARE(Arankomster("1"), QStringList{"2025"});
    QStringList rekl;
    // Keeps the first two fields, journal id and reference, of each claim row.
    for (const QString &r : TabellRader(tbRekl)) rekl << r.section('|', 0, 1);
    QCOMPARE(rekl, QStringList({"1|2025:4", "2|2023:3"}));
    QVERIFY(TabellRader(tbReklData).isEmpty());
}

void TestArkivering::sparadeArSags_data()
{
    QTest::addColumn<QStringList>("summerade");  // old-volume rows of earlier runs
    QTest::addColumn<int>("sparade");
    QTest::addColumn<QString>("slut");
    QTest::newRow("two years kept for want of a summary")
        << QStringList{} << 2
        << QString(" 2. Ankomstraderna för 2 årgångar sparades eftersom de saknar sammanfattning i "
                   "registret över gamla årgångar.");
    QTest::newRow("one year kept") << QStringList{"2022"} << 1
                                   << QString(" 2. Ankomstraderna för 1 årgång sparades eftersom den saknar "
                                              "sammanfattning i registret över gamla årgångar.");
    // With nothing left for want of a summary, the message ends after " 2".
    QTest::newRow("every year summed") << QStringList{"2022", "2023"} << 0 << QString(" 2");
}

// The closing message counts the journal years whose rows stay only because
// no old-volume row sums them up.
void TestArkivering::sparadeArSags()
{
    QFETCH(QStringList, summerade);
    QFETCH(int, sparade);
    QFETCH(QString, slut);
    LaggTillTidskrift("1", "Ett", "1");
    LaggTillTidskrift("2", "Två", "1");
    for (const QString &ts : {"1", "2"}) {
        int nr = 0;
        for (const QString &a : {"2022", "2023", "2024", "", "2025"}) LaggTillAnkomst(ts, ++nr, a, "1");
    }
    for (const QString &a : summerade) LaggTill(Argang{.TsId = "1", .Ar = a});
    for (const QString &a : {"2022", "2023"}) LaggTill(Argang{.TsId = "2", .Ar = a});
    const MeddelandeLogg logg;
    int utan = -1;
    // The empty argument is the progress callback; the last one receives the count of years kept
    // unsummed.
    QCOMPARE(Arkivera({}, {}, "2024", Idag, {}, &utan), 2);
    QCOMPARE(utan, sparade);
    // The message is text 587 plus " 2" and, when any years were kept, the sentence with their
    // count.
    QCOMPARE(Arkivslut(2, utan), HamtaText(587) + slut);
}

void TestArkivering::argangsraden()
{
    LaggTillTidskrift("1", "Tidskrift");
    LaggTill(Leverantor{.LvId = "L1", .Namn = "Leverantören AB"});
    LaggTill(TidskriftsLeverantor{.TsId = "1", .LvId = "L1"});
    LaggTill(Amne{.AmKod = "A1", .Namn = "Astronomi"});
    LaggTill(TidskriftsAmne{.TsId = "1", .AmKod = "A1"});
    // Last year's F8 supplies field 9. The 2024 row already exists, so the run edits it,
    // overwriting F3 but keeping F15.
    LaggTill(Argang{.TsId = "1", .Ar = "2023", .F8 = "förra priset"});
    LaggTill(Argang{.TsId = "1", .Ar = "2024", .F3 = "gammal titel", .F15 = "egen anteckning"});
    // One of two copies arrived, so the summary in field 12 is not empty.
    LaggTillAnkomst("1", 1, "2024", "1", "1", "2");
    const MeddelandeLogg logg;
    QCOMPARE(Arkivera({}, {}, "2024", Idag), 1);
    const TPost rad = LasArgang("1", "2024");
    QCOMPARE(rad[fGaReg::TsId], QString("1"));
    QCOMPARE(rad[fGaReg::Ar], QString("2024"));
    QCOMPARE(rad[fGaReg::F3], QString("Tidskrift"));
    QCOMPARE(rad[fGaReg::F6], QString("Leverantören AB"));
    // The subject as its list shows it, cut to 30 characters.
    QCOMPARE(rad[fGaReg::F7], ListaAmnen("1").value(0).left(30));
    QVERIFY(rad[fGaReg::F7].startsWith("A1"));
    QCOMPARE(rad[fGaReg::F8], QString("pris 1"));
    QCOMPARE(rad[fGaReg::F9], QString("förra priset"));
    // Format year:issue(arrived/expected).
    QCOMPARE(rad[fGaReg::F12], QString("2024:1(1/2)"));
    QCOMPARE(rad[fGaReg::F14], QString("20260615"));
    // Source 0 leaves the field as it was.
    QCOMPARE(rad[fGaReg::F15], QString("egen anteckning"));
}

void TestArkivering::omkorningRedigerar()
{
    // Keep 5 leaves the 2024 arrival row in place, so the second run can still sum it.
    LaggTillTidskrift("1", "Tidskrift", "5");
    LaggTillAnkomst("1", 1, "2024", "1");
    const MeddelandeLogg logg;
    QCOMPARE(Arkivera({}, {}, "2024", Idag), 1);
    // A second run a day later edits the existing row instead of adding one, and refreshes its
    // date field.
    QCOMPARE(Arkivera({}, {}, "2024", Idag.addDays(1)), 1);
    QCOMPARE(Argangsar("1"), QStringList{"2024"});
    QCOMPARE(LasArgang("1", "2024")[fGaReg::F14], QString("20260616"));
}

void TestArkivering::sammanfattning_data()
{
    // Each row gives the year, issue, arrived and expected, split on spaces in sammanfattning.
    QTest::addColumn<QStringList>("rader");  // "year issue arrived expected"
    QTest::addColumn<QString>("text");

    // Issues where at least as many copies arrived as expected are left out, so all-whole gives an
    // empty summary.
    QTest::newRow("every issue whole") << QStringList{"2024 1 2 2", "2024 2 3 2"} << "";
    // Compared as strings, "2" would sort after "10" and the short issue would be missed.
    QTest::newRow("2 of 10 is short: copies compare as integers")
        << QStringList{"2024 1 2 10", "2024 2 10 10"} << "2024:1(2/10)";
    QTest::newRow("other years are not counted") << QStringList{"2023 1 0 2", "2024 5 1 2"} << "2024:5(1/2)";
    // With no row for the year, the summary is text 586.
    QTest::newRow("no arrival of the year: text 586") << QStringList{"2023 1 0 2"} << "@586";
    QString lang;
    QStringList manga;
    for (int i = 1; i <= 9; ++i) {
        manga << QString("2024 %1 0 2").arg(i);
        // Adds entries only while the text is at most 56 characters. Each entry is 11 characters
        // plus a comma, so five fit (11, 23, 35, 47, 59) and the sixth is skipped. The summary
        // then ends with text 585 and is cut to 75 characters.
        if (lang.size() <= 56) lang += (lang.isEmpty() ? "" : ",") + QString("2024:%1(0/2)").arg(i);
    }
    QTest::newRow("many short issues end with text 585") << manga << lang + ",@585";
}

void TestArkivering::sammanfattning()
{
    QFETCH(QStringList, rader);
    QFETCH(QString, text);
    LaggTillTidskrift("1", "Tidskrift");
    int nr = 0;
    for (const QString &r : rader) {
        const QStringList d = r.split(' ');
        LaggTillAnkomst("1", ++nr, d[0], d[1], d[2], d[3]);
    }
    // Puts the real texts in for the placeholders before cutting to 75.
    const QString vantat = QString(text).replace("@586", HamtaText(586)).replace("@585", HamtaText(585));
    const QString s = Ankomstsammanfattning("1", "2024");
    QCOMPARE(s, vantat.left(75));
    QVERIFY(s.size() <= 75);
}

void TestArkivering::intervall_data()
{
    QTest::addColumn<QString>("fran");
    QTest::addColumn<QString>("till");
    QTest::addColumn<QStringList>("med");

    const QStringList alla{"abc", "Nature", "Natur", "Zeta", "Åbo", "Ärlig", "Öl"};
    // The expected lists keep the order of the input titles, not a sorted order.
    QTest::newRow("empty bounds take every journal") << "" << "" << alla;
    QTest::newRow("Swedish order: Å, Ä, Ö after Z") << "Z" << "Ö" << QStringList{"Zeta", "Åbo", "Ärlig"};
    QTest::newRow("case does not matter") << "NATUR" << "nature" << QStringList{"Nature", "Natur"};
    // Padded with spaces, "Natur" sorts before "Nature", so only "abc" and "Natur" fall below it.
    QTest::newRow("a typed bound is padded to 25") << "" << "Natur" << QStringList{"abc", "Natur"};
    // A combo item, title padded to 25 then a backslash and id, bounds by its title part alone.
    QTest::newRow("a box item bounds by its title")
        << QString("Åbo").leftJustified(25) + "\\5" << "" << QStringList{"Åbo", "Ärlig", "Öl"};
}

void TestArkivering::intervall()
{
    QFETCH(QString, fran);
    QFETCH(QString, till);
    QFETCH(QStringList, med);
    QStringList ut;
    for (const QString &t : {"abc", "Nature", "Natur", "Zeta", "Åbo", "Ärlig", "Öl"})
        if (IArkivintervall(t, fran, till)) ut << t;
    QCOMPARE(ut, med);
}

void TestArkivering::avbrytStopparForeNasta()
{
    LaggTillTidskrift("1", "Ett");
    LaggTillTidskrift("2", "Två");
    const MeddelandeLogg logg;
    int sedda = 0;
    // The callback gets the count of journals done and sets Avbryt. The run checks it before the
    // next journal, so only journal 1 gets an old-volume row.
    QCOMPARE(Arkivera({}, {}, "2024", Idag, [&](int n) {
                 sedda = n;
                 Avbryt = true;
             }),
             1);
    QCOMPARE(sedda, 1);
    QCOMPARE(Argangsar("1"), QStringList{"2024"});
    QVERIFY(Argangsar("2").isEmpty());
}

void TestArkivering::formularet()
{
    LaggTillTidskrift("1", "Zeta");
    LaggTillTidskrift("2", "Åbo");
    LaggTillTidskrift("3", "abc");
    TfmArkivera f;
    f.FormActivate();
    QCOMPARE(f.windowTitle(), HamtaText(467));
    QStringList poster;
    for (int i = 0; i < f.cbTsFrom->count(); ++i) poster << f.cbTsFrom->itemText(i);
    // Items are the title padded to 25, a backslash and the id, in Swedish case-insensitive order:
    // abc, Zeta, Åbo.
    QCOMPARE(poster, QStringList({QString("abc").leftJustified(25) + "\\3", QString("Zeta").leftJustified(25) + "\\1",
                                  QString("Åbo").leftJustified(25) + "\\2"}));
    QCOMPARE(f.cbTsTom->count(), 3);
    QCOMPARE(f.cbUtgAr->currentText(), QString::number(QDate::currentDate().year()));
    // The year list starts at the current year and ends at 1990.
    QCOMPARE(f.cbUtgAr->itemText(f.cbUtgAr->count() - 1), QString("1990"));

    // From Zeta with no upper bound: Zeta and Åbo are archived, abc is not.
    f.cbTsFrom->setCurrentIndex(1);
    f.cbUtgAr->setCurrentText("2024");
    // Closing the window while it runs does nothing.
    int stangd = 0;
    connect(&f, &QDialog::rejected, [&] { ++stangd; });
    // The queued reject runs while the archiving is running, and the connection counts whether the
    // dialog actually closed.
    QTimer::singleShot(0, &f, [&] { f.reject(); });
    {
        const MeddelandeLogg logg;
        f.bnArkiveraClick();
        QCOMPARE(Texter(logg), QStringList{" " + HamtaText(587) + " 2"});
    }
    QCOMPARE(stangd, 0);
    // The gauge ends at 3.
    QCOMPARE(f.Gauge1->value(), 3);
    QCOMPARE(Argangsar("1"), QStringList{"2024"});
    QCOMPARE(Argangsar("2"), QStringList{"2024"});
    QVERIFY(Argangsar("3").isEmpty());

    // Answers the two questions No, then Yes: only the Yes answer sets Avbryt, and both questions
    // show text 607.
    const MeddelandeLogg svar({ID_NO, ID_YES});
    f.bnAvbrytUtskriftClick();
    QVERIFY(!Avbryt);
    f.bnAvbrytUtskriftClick();
    QVERIFY(Avbryt);
    QCOMPARE(Texter(svar), QStringList({" " + HamtaText(607), " " + HamtaText(607)}));
}

// After archiving, the arrival window opens the journal and saves it with
// neither the deleted rows back nor two rows of one number.
void TestArkivering::vagen()
{
    const int i_ar = QDate::currentDate().year();
    // Years taken from the real current date, three years back and last year, since the arrival
    // window opened below is given no date.
    const QString gammalt = QString::number(i_ar - 3), fjol = QString::number(i_ar - 1);
    // Keep 1, so archiving the older year removes all twelve of its rows.
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Tidskrift", .F3 = "1", .F4 = "12", .F5 = "2", .F6 = "2", .F12 = "1"});
    for (int n = 1; n <= 12; ++n)
        LaggTill(Ankomst{.TsId = "1", .RadNr = QString::number(n), .Ar = gammalt, .Volym = gammalt,
                         .Nummer = QString::number(n), .AnkDatum = gammalt + "0101", .VolPerAr = "1", .NrPerVol = "12",
                         .ExForvantade = "2", .ExAnkomna = "2", .ExRetur = "0", .Status = "0"});
    for (int n = 1; n <= 12; ++n)
        LaggTill(Ankomst{.TsId = "1", .RadNr = QString::number(12 + n), .Ar = fjol, .Volym = fjol,
                         .Nummer = QString::number(n), .AnkDatum = fjol + "0101", .VolPerAr = "1", .NrPerVol = "12",
                         .ExForvantade = "2", .ExAnkomna = "2", .ExRetur = "0", .Status = "0"});
    const MeddelandeLogg logg;
    QCOMPARE(Arkivera({}, {}, gammalt, QDate::currentDate()), 1);
    // Only last year's twelve rows remain.
    QCOMPARE(Arankomster("1"), QStringList(12, fjol));

    TfmAndraAnKom dialog;
    TfmRegAnKom f;
    f.show();
    QCOMPARE(f.tsId(), QString("1"));
    // Registering an arrival and saving must neither bring back the removed rows nor give a row
    // number or year:issue twice.
    f.bnAnkommenClick();
    f.bnSparaClick();
    QStringList nummer, radNr;
    GaIgenomPoster(tbAnKom, ixPrimar, "1", [&](const TPost &rad) {
        nummer << rad[fAnKom::Ar] + ":" + rad[fAnKom::Nummer];
        radNr << rad[fAnKom::RadNr];
        return true;
    });
    QCOMPARE(QSet<QString>(radNr.begin(), radNr.end()).size(), radNr.size());
    QCOMPARE(QSet<QString>(nummer.begin(), nummer.end()).size(), nummer.size());
    QVERIFY(nummer.filter(gammalt + ":").isEmpty());
    QCOMPARE(nummer.filter(fjol + ":").size(), 12);
    // More than twelve rows shows the save added at least one new row.
    QVERIFY(nummer.size() > 12);
    QCOMPARE(logg.rutor.size(), 0);
}

QTEST_MAIN(TestArkivering)
#include "tst_arkivering.moc"
