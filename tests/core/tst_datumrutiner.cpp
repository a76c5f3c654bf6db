/*
 * Tests the date helpers against fixed tables of input and expected text. LaggTillDagar adds a day
 * count to a stored yyyyMMdd text. DagensDatum and AktuellTid return the current date and time as
 * bare digit strings. VisatDatum shows a date, either a QDate or the stored text, in one form that
 * does not depend on the default locale. Each data slot fills named columns, and its test slot
 * fetches them by the same names and compares.
 */
#include "core/toolbox/datumrutiner.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QTime>

#include <climits>

class TstDatumrutiner : public QObject
{
    Q_OBJECT

private slots:
    void laggTillDagar_data();
    void laggTillDagar();
    void dagensDatum();
    void aktuellTid();
    void visatDatum_data();
    void visatDatum();
    void visatDatumAvText_data();
    void visatDatumAvText();
};

// The rows expect a 28-day February in every year: 20240225 + 5 gives 20240302, and 20240101 + 365
// lands on 20250101. A day past a month's end rolls forward, so 20240231 + 0 gives 20240303. Years
// wrap inside their century, so 20991230 + 3 gives 20000102. Text that is not a full valid date
// comes back unchanged.
void TstDatumrutiner::laggTillDagar_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<int>("dagar");
    QTest::addColumn<QString>("vantat");

    QTest::newRow("late February, leap year") << "20240225" << 5 << "20240302";
    QTest::newRow("late February, common year") << "20250225" << 5 << "20250302";
    QTest::newRow("28 February plus one is 1 March") << "20240228" << 1 << "20240301";
    QTest::newRow("into the next year") << "20241230" << 3 << "20250102";
    QTest::newRow("31 December plus one") << "20241231" << 1 << "20250101";
    QTest::newRow("month end") << "20240131" << 1 << "20240201";
    QTest::newRow("loan of 30 days") << "20240115" << 30 << "20240214";
    QTest::newRow("zero days") << "20240315" << 0 << "20240315";
    QTest::newRow("a year is 365 days") << "20240101" << 365 << "20250101";
    QTest::newRow("ten years") << "20240101" << 3650 << "20340101";
    QTest::newRow("day 31 of April runs on") << "20240431" << 0 << "20240501";
    QTest::newRow("day 31 of February runs on") << "20240231" << 0 << "20240303";
    QTest::newRow("one day back over March 1") << "20240301" << -1 << "20240228";
    QTest::newRow("back into the previous year") << "20250105" << -15 << "20241221";
    // The year 99 + 1 wraps to 00 of the same century 20, so the result stays in the 2000s.
    QTest::newRow("year past 99 keeps the century") << "20991230" << 3 << "20000102";
    // Going back from year 00 moves to year 99 of the century before, which gives 1999.
    QTest::newRow("before the century borrows from the previous") << "20000105" << -15 << "19991221";
    QTest::newRow("day before the century") << "20000101" << -1 << "19991231";
    // With no earlier century to borrow from, the input is returned as it stands.
    QTest::newRow("before year 0 of century 00 unchanged") << "00000101" << -1 << "00000101";
    // The addition must not wrap the int. The row expects a finite result here instead of a crash
    // or a negative count.
    QTest::newRow("largest count does not overflow") << "20240101" << INT_MAX << "20401104";
    QTest::newRow("smallest count unchanged") << "20240101" << INT_MIN << "20240101";
    // Trailing blanks after the eight digits, as a padded stored field carries them, are ignored
    // and not returned.
    QTest::newRow("only the first 8 characters used") << "20240315  " << 1 << "20240316";
    QTest::newRow("empty unchanged") << "" << 5 << "";
    QTest::newRow("too short unchanged") << "2024031" << 5 << "2024031";
    QTest::newRow("letters unchanged") << "2024ab01" << 5 << "2024ab01";
    QTest::newRow("month 13 unchanged") << "20241301" << 5 << "20241301";
    QTest::newRow("month 00 unchanged") << "20240001" << 5 << "20240001";
    QTest::newRow("day 00 unchanged") << "20240100" << 5 << "20240100";
}

void TstDatumrutiner::laggTillDagar()
{
    QFETCH(QString, datum);
    QFETCH(int, dagar);
    QFETCH(QString, vantat);
    QCOMPARE(LaggTillDagar(datum, dagar), vantat);
}

// The date is read before and after the call, because midnight may pass between them. Either of
// the two dates is accepted.
void TstDatumrutiner::dagensDatum()
{
    const QDate fore = QDate::currentDate();
    const QString datum = DagensDatum();
    const QDate efter = QDate::currentDate();

    QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}$")).match(datum).hasMatch());
    const QDate tolkat = QDate::fromString(datum, QStringLiteral("yyyyMMdd"));
    QVERIFY(tolkat == fore || tolkat == efter);
}

// The clock is read around the call, so the result must fall between the two readings.
void TstDatumrutiner::aktuellTid()
{
    const QTime fore = QTime::currentTime();
    const QString tid = AktuellTid();
    const QTime efter = QTime::currentTime();

    QVERIFY(QRegularExpression(QStringLiteral("^\\d{6}$")).match(tid).hasMatch());
    const QTime tolkad = QTime::fromString(tid, QStringLiteral("HHmmss"));
    QVERIFY(tolkad.isValid());
    // AktuellTid has whole seconds only. Comparing against fore with its milliseconds would fail
    // whenever both readings fall in the same second, so fore is cut to its second.
    const QTime forstaSekund(fore.hour(), fore.minute(), fore.second());
    // If the second reading is earlier than the first, the clock passed midnight. The result may
    // then sit at either end of the day, so an or-test replaces the range test.
    const bool overMidnatt = efter < fore;
    if (overMidnatt)
        QVERIFY(tolkad >= forstaSekund || tolkad <= efter);
    else
        QVERIFY(tolkad >= forstaSekund && tolkad <= efter);
}

// The four locales write dates in different native orders and separators. Every row still expects
// yyyy-MM-dd.
void TstDatumrutiner::visatDatum_data()
{
    QTest::addColumn<QLocale>("lokal");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("vantat");
    const QLocale engelska(QLocale::English, QLocale::UnitedStates);
    const QLocale tyska(QLocale::German, QLocale::Germany);
    const QLocale svenska(QLocale::Swedish, QLocale::Sweden);
    QTest::newRow("English machine") << engelska << QDate(2026, 12, 13) << "2026-12-13";
    QTest::newRow("German machine") << tyska << QDate(2026, 12, 1) << "2026-12-01";
    QTest::newRow("Swedish machine") << svenska << QDate(2026, 1, 5) << "2026-01-05";
    QTest::newRow("C locale") << QLocale::c() << QDate(2024, 2, 29) << "2024-02-29";
}

// One form whatever the machine's locale, and a date edit shows the same.
void TstDatumrutiner::visatDatum()
{
    QFETCH(QLocale, lokal);
    QFETCH(QDate, datum);
    QFETCH(QString, vantat);
    // A default-constructed QLocale is the current default, captured here so it can be put back.
    const QLocale forra;
    QLocale::setDefault(lokal);
    const QString visat = VisatDatum(datum);
    const QString avFormat = datum.toString(DatumVisningsformat());
    // The stored-text overload must agree with the QDate overload for the same date.
    const QString avText = VisatDatum(datum.toString(u"yyyyMMdd"));
    // The default is restored before any QCOMPARE. A failing QCOMPARE returns from the slot, which
    // would otherwise leave the test locale set for later tests.
    QLocale::setDefault(forra);
    QCOMPARE(visat, vantat);
    QCOMPARE(avFormat, vantat);
    QCOMPARE(avText, vantat);
}

// Only a full, valid eight-character date is reformatted, and trailing blanks are dropped.
// Anything else is shown exactly as stored, and an empty text stays empty.
void TstDatumrutiner::visatDatumAvText_data()
{
    QTest::addColumn<QString>("datum");
    QTest::addColumn<QString>("vantat");
    QTest::newRow("a stored date") << "20261213" << "2026-12-13";
    QTest::newRow("padded with blanks") << "20260105  " << "2026-01-05";
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("too short as it stands") << "2026121" << "2026121";
    QTest::newRow("month 13 as it stands") << "20261301" << "20261301";
    QTest::newRow("letters as they stand") << "2026ab01" << "2026ab01";
}

void TstDatumrutiner::visatDatumAvText()
{
    QFETCH(QString, datum);
    QFETCH(QString, vantat);
    QCOMPARE(VisatDatum(datum), vantat);
}

// The date helpers need no widgets, so the test runs under a core application.
QTEST_GUILESS_MAIN(TstDatumrutiner)
#include "tst_datumrutiner.moc"
