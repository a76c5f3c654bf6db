/*
 * Tests the yearly arrival table and the web-visit counters against rows seeded per case, plus the
 * two windows that show them. Each case gets a fresh Utskriftsmiljo from init, and cleanup drops
 * it and resets the default locale, so seeded rows and locale changes don't reach the next case.
 * The arrival cases compute the table for 2026 and compare its whitespace-collapsed lines with a
 * twelve-month table, a blank line and a total line. The web cases seed five days of counters and
 * check range sums, the form's default dates under an English locale, and a one-page print.
 */
#include "core/print/funkprn.h"
#include "core/toolbox/funkts_u.h"
#include "reports/statistik.h"
#include "reports/tfmvisastatistik.h"
#include "reports/tfmwebstatistik.h"
#include "tests/fixtures/fastutskriftsstod.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QtTest>

namespace {

// "datum|status|copies" per arrival row.
void LaggTillAnkomster(const QStringList &rader)
{
    // Rows get RadNr 1, 2, 3 in input order, all under journal 1.
    int nr = 0;
    for (const QString &r : rader) {
        const QStringList f = r.split('|');
        // Each entry must hold three '|'-separated fields, e.g. "20260105|0|2" gives date
        // 20260105, status 0 and 2 copies.
        LaggTill(Ankomst{.TsId = "1", .RadNr = QString::number(++nr), .AnkDatum = f[0], .ExAnkomna = f[2],
                         .Status = f[1]});
    }
}

void LaggTillBesok(const QString &datum, int varde)
{
    TPost p{};
    p[fWebStat::Datum] = datum;
    // Counter k+1 gets varde*(k+1): with varde 10 the first counter is 10 and the eleventh 110,
    // which is why webbesok expects s[10] to be eleven times s[0].
    for (int k = 0; k < WebRaknare; ++k) p[fWebStat::Raknare1 + k] = QString::number(varde * (k + 1));
    LaggTillRad(tbWebStat, p);
}

QStringList Trimmade(const QStringList &rader)
{
    QStringList t;
    // simplified() trims and collapses inner runs of whitespace, so "01   2    3" compares as "01
    // 2 3" whatever the column widths.
    for (const QString &r : rader) t << r.simplified();
    return t;
}

}  // namespace

class TestStatistik : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ankomster_data();
    void ankomster();
    void webbesok_data();
    void webbesok();
    void webdatumOberoendeAvLokal();
    void fonsterbildGerEnSida();

private:
    std::unique_ptr<Utskriftsmiljo> miljo;
};

void TestStatistik::init()
{
    miljo = std::make_unique<Utskriftsmiljo>();
    QVERIFY(miljo->ok());
}

void TestStatistik::cleanup()
{
    // Puts back the system locale after webdatumOberoendeAvLokal sets English.
    QLocale::setDefault(QLocale::system());
    miljo.reset();
}

void TestStatistik::ankomster_data()
{
    QTest::addColumn<QStringList>("rader");
    QTest::addColumn<QStringList>("manader");  // "month arrivals copies" for the months that have any
    QTest::addColumn<QString>("summa");
    // A 2025 row leaves every month of 2026 at zero.
    QTest::newRow("a year without arrivals") << QStringList{"20250105|0|2"} << QStringList{} << "0 0";
    QTest::newRow("arrivals per month with their copies")
        << QStringList{"20260105|0|2", "20260120|0|1", "20260301|0|3"} << QStringList{"01 2 3", "03 1 3"} << "3 6";
    // Status "1" is dropped, while the padded "0 " must count as status 0.
    QTest::newRow("only status 0 counts") << QStringList{"20260105|1|2", "20260106|0 |1"} << QStringList{"01 1 1"}
                                          << "1 1";
    // The blank date and month 13 are skipped; copies "x" still counts as one arrival with 0
    // copies, giving "12 1 0".
    QTest::newRow("blank dates and month 13 are left out")
        << QStringList{"|0|1", "20261301|0|1", "20261201|0|x"} << QStringList{"12 1 0"} << "1 0";
}

void TestStatistik::ankomster()
{
    QFETCH(QStringList, rader);
    QFETCH(QStringList, manader);
    QFETCH(QString, summa);
    LaggTillAnkomster(rader);
    const QStringList ut = Trimmade(Ankomstrader(BeraknaAnkomster(2026)));
    // 14 lines: twelve months, a blank line and the total.
    QCOMPARE(ut.size(), 14);
    QStringList vantat;
    for (int m = 1; m <= 12; ++m) {
        // Zero-padded month, e.g. 3 becomes "03", matching the prefix of the manader entries.
        const QString mm = QStringLiteral("%1").arg(m, 2, 10, QChar('0'));
        QString rad = mm + " 0 0";
        for (const QString &v : manader)
            if (v.startsWith(mm)) rad = v;
        vantat << rad;
    }
    vantat << "" << HamtaText(280) + ' ' + summa;
    QCOMPARE(ut, vantat);
}

void TestStatistik::webbesok_data()
{
    QTest::addColumn<QDate>("fran");
    QTest::addColumn<QDate>("till");
    QTest::addColumn<int>("forsta");
    // 1 + 10 + 100 = 111: both end days count, while 2026-02-28 (1000) and 2026-04-01 (0) fall
    // outside.
    QTest::newRow("rows on From and To count") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << 111;
    QTest::newRow("one day") << QDate(2026, 3, 15) << QDate(2026, 3, 15) << 10;
    QTest::newRow("To before From sums nothing") << QDate(2026, 3, 31) << QDate(2026, 3, 1) << 0;
    // 1000 + 1 + 10 + 100 + 0 = 1111.
    QTest::newRow("across the year") << QDate(2026, 2, 1) << QDate(2026, 12, 31) << 1111;
}

void TestStatistik::webbesok()
{
    QFETCH(QDate, fran);
    QFETCH(QDate, till);
    QFETCH(int, forsta);
    LaggTillBesok("2026-02-28", 1000);
    LaggTillBesok("2026-03-01", 1);
    LaggTillBesok("2026-03-15", 10);
    LaggTillBesok("2026-03-31", 100);
    LaggTillBesok("2026-04-01", 0);
    const TWebbesok s = BeraknaWebbesok(fran, till);
    QCOMPARE(s[0], qint64(forsta));
    QCOMPARE(s[10], qint64(forsta) * 11);
    const QStringList rader = Webrader(s);
    QCOMPARE(rader.size(), WebRaknare);
    // The first line is text 291 padded or cut to 45 characters, then the first counter.
    QCOMPARE(rader[0], HamtaText(291).leftJustified(45, ' ', true) + QString::number(forsta));
}

void TestStatistik::webdatumOberoendeAvLokal()
{
    // Under an English default locale the To box text and WebDatum must still read yyyy-MM-dd.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    LaggTillBesok(WebDatum(QDate::currentDate()), 5);
    TfmWebStatistik fm;
    const QDate idag = QDate::currentDate();
    // From defaults to the first of the current month and To to today, so today's seeded visit is
    // in range.
    QCOMPARE(fm.dtFrom->date(), QDate(idag.year(), idag.month(), 1));
    QCOMPARE(fm.dtTom->date(), idag);
    QCOMPARE(fm.dtTom->text(), idag.toString("yyyy-MM-dd"));
    QCOMPARE(WebDatum(QDate(2026, 3, 1)), QString("2026-03-01"));
    fm.FormActivate();
    fm.PLVisaStatistik();
    QCOMPARE(fm.liLista->count(), WebRaknare);
    // Today's visit seeded with 5 gives 5 as the first counter.
    QVERIFY(fm.liLista->item(0)->text().endsWith(" 5"));
}

void TestStatistik::fonsterbildGerEnSida()
{
    // The page check needs pdftotext; without it the case is skipped.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    LaggTillAnkomster({"20260105|0|2"});
    TfmVisaStatistik fm;
    fm.show();
    fm.cbAr->setCurrentText("2026");
    fm.bnBeraknaClick();
    // 14 rows as in ankomster: twelve months, blank, total.
    QCOMPARE(fm.liLista->count(), 14);
    fm.bnSkrivUtClick();
    const QStringList sidor = PdfSidor(PdfFil);
    // The window image must fit on one PDF page.
    QCOMPARE(sidor.size(), 1);
}

QTEST_MAIN(TestStatistik)
#include "tst_statistik.moc"
