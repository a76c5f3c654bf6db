/*
 * Tests the listing of issues per journal that arrived within a date range with status 0 and no
 * returned copies: SamlaEjAter, which groups them by exact journal id, TTitelintervall, which
 * decides whether a title lies in a range, and the TfmUtEjAter form that prints them to PDF. init
 * builds a test installation, loads links, limits printing to a PDF in a temporary directory,
 * stores the library name in the global settings and seeds three journals; cleanup sets the
 * printer choice back to Systemets. The PDF cases read the pages back and are skipped when
 * pdftotext is missing. The expectations limit each journal to its first five issues in numeric
 * row order.
 */
#include "core/data/dbanrop.h"
#include "core/formkit/formstil.h"
#include "core/print/funkprn.h"
#include "core/settings/deffiler.h"
#include "core/settings/installningar.h"
#include "reports/ejater.h"
#include "reports/tfmutejater.h"
#include "tests/fixtures/formhjalp.h"
#include "tests/fixtures/seed.h"
#include "tests/fixtures/testinstallation.h"
#include "tests/fixtures/utskriftsstod.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Rows 1..n of a journal, arrived on consecutive days of June 2024.
void Nummer(const QString &ts, int antal, const QString &status = "0", const QString &retur = "0")
{
    // Issue nr gets volume 7, number nr and arrival date June nr, zero-padded: nr 3 gives
    // "20240603".
    for (int nr = 1; nr <= antal; ++nr)
        LaggTill(Ankomst{.TsId = ts, .RadNr = QString::number(nr), .Ar = "2024", .Volym = "7",
                         .Nummer = QString::number(nr), .AnkDatum = QString("202406%1").arg(nr, 2, 10, QChar(u'0')),
                         .ExAnkomna = "1", .ExRetur = retur, .Status = status});
}

QStringList Hanvisningar(const QList<TEjAterNummer> &n)
{
    QStringList h;
    // Joins reference and date, e.g. "7:3 2024-06-03"; the date comes back as yyyy-MM-dd though
    // stored as yyyyMMdd.
    for (const TEjAterNummer &x : n) h << x.Hanvisning + ' ' + x.Datum;
    return h;
}

}  // namespace

class TestUtEjAter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void samla_data();
    void samla();
    void radnummerOrdning();
    void titelintervall_data();
    void titelintervall();
    void utskriftTillPdf();
    void tommaGranserTarMedAlla();
    void ingenTraff();
    void felaktigtDatum();
    void idMedBlankVidEnAnde_data();
    void idMedBlankVidEnAnde();

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MeddelandeLogg> logg;
    // Lives as long as the test object, so the PDF path set in init stays valid through each case.
    QTemporaryDir ut;
};

void TestUtEjAter::init()
{
    inst = std::make_unique<TestInstallation>();
    QVERIFY(inst->ok());
    QVERIFY(LaddaKopplingar());
    logg = std::make_unique<MeddelandeLogg>();
    SkrivarUrval = Skrivarurval::BaraPdf;
    PdfFil = ut.filePath("ejater.pdf");
    // Removing any earlier PDF lets felaktigtDatum prove that no file is written.
    QFile::remove(PdfFil);
    ComGlo.Namn = "Stadsbiblioteket";
    // Written to the settings so the report header can show the library name.
    QVERIFY(LasSkrivComGlo(lsSkriv));
    LaggTill(Tidskrift{.TsId = "1", .Titel = "Naturen"});
    LaggTill(Tidskrift{.TsId = "2", .Titel = "Arkitektur"});
    LaggTill(Tidskrift{.TsId = "3", .Titel = "Zoologi"});
}

void TestUtEjAter::cleanup()
{
    PdfFil.clear();
    SkrivarUrval = Skrivarurval::Systemets;
    logg.reset();
    inst.reset();
}

void TestUtEjAter::samla_data()
{
    QTest::addColumn<int>("antal");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("retur");
    QTest::addColumn<QString>("fran");
    QTest::addColumn<QString>("tom");
    QTest::addColumn<QStringList>("vantat");
    // Seven matching issues, but only the first five are expected.
    QTest::newRow("seven give the first five")
        << 7 << "0" << "0" << "20240101" << "20241231"
        << QStringList{"7:1 2024-06-01", "7:2 2024-06-02", "7:3 2024-06-03", "7:4 2024-06-04", "7:5 2024-06-05"};
    // Both date bounds are inclusive.
    QTest::newRow("bounds inclusive") << 7 << "0" << "0" << "20240603" << "20240604"
                                      << QStringList{"7:3 2024-06-03", "7:4 2024-06-04"};
    // Status 2 rows are left out.
    QTest::newRow("claimed is not listed") << 3 << "2" << "0" << "20240101" << "20241231" << QStringList{};
    // Rows with a returned copy are left out.
    QTest::newRow("returned is not listed") << 3 << "0" << "1" << "20240101" << "20241231" << QStringList{};
}

void TestUtEjAter::samla()
{
    QFETCH(int, antal);
    QFETCH(QString, status);
    QFETCH(QString, retur);
    QFETCH(QString, fran);
    QFETCH(QString, tom);
    QFETCH(QStringList, vantat);
    Nummer("1", antal, status, retur);
    Nummer("2", antal, status, retur);
    const auto alla = SamlaEjAter(fran, tom);
    // Each journal's own first issues, under its own id.
    QCOMPARE(Hanvisningar(alla.value("1")), vantat);
    QCOMPARE(Hanvisningar(alla.value("2")), vantat);
    // Journal 3 has no rows, so it gets no key.
    QVERIFY(!alla.contains("3"));
}

// Row 10 comes after row 9, not after row 1.
void TestUtEjAter::radnummerOrdning()
{
    // Inserted out of order; string order would put 10, 11 and 12 right after 1.
    for (int nr : {10, 2, 9, 1, 11, 3, 12}) {
        LaggTill(Ankomst{.TsId = "1", .RadNr = QString::number(nr), .Volym = "7", .Nummer = QString::number(nr),
                         .AnkDatum = "20240601", .ExRetur = "0", .Status = "0"});
    }
    QStringList h;
    for (const TEjAterNummer &n : SamlaEjAter("20240601", "20240601").value("1")) h << n.Hanvisning;
    // Numeric order, cut off after five.
    QCOMPARE(h, QStringList({"7:1", "7:2", "7:3", "7:9", "7:10"}));
}

void TestUtEjAter::titelintervall_data()
{
    QTest::addColumn<QString>("fran");
    QTest::addColumn<QString>("tom");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<bool>("med");
    QTest::newRow("open range") << "" << "" << "Zoologi" << true;
    // Bounds and title compare without regard to case.
    QTest::newRow("case does not matter") << "naturen" << "naturen" << "NATUREN" << true;
    QTest::newRow("before start") << "B" << "" << "Arkitektur" << false;
    // Bounds as combo item texts, a padded title plus backslash and id; the expected result
    // requires the suffix to be ignored.
    QTest::newRow("item text with its id") << "Naturen                  \\1" << "Zoologi                  \\3"
                                           << "Naturen" << true;
    // Each of these titles must lie in the open range whatever its first letter or script.
    const char *titlar[] = {"Škoda", "Œuvres", "Život", "Ÿ-tidningen", "Čtení", "Łódź", "Жизнь", "Ωmega"};
    for (const char *titel : titlar)
        QTest::addRow("open range holds %s", titel) << "" << "" << QString::fromUtf8(titel) << true;
    QTest::newRow("open end holds a title beyond Z") << "Naturen" << "" << "Жизнь" << true;
    QTest::newRow("open start holds a title before A") << "" << "Naturen" << "123 Fakta" << true;
    // Swedish order puts Å, Ä, Ö after Z, in that order.
    QTest::newRow("Å lies between Å and Ä") << "Å" << "Ä" << "Åbo tidning" << true;
    QTest::newRow("Ä lies between Å and Ö") << "Å" << "Ö" << "Ärlig" << true;
    QTest::newRow("Z lies before Å") << "Å" << "Ö" << "Zoologi" << false;
    // Š sorts with S, between R and T.
    QTest::newRow("Š goes with S") << "R" << "T" << "Škoda" << true;
}

void TestUtEjAter::titelintervall()
{
    QFETCH(QString, fran);
    QFETCH(QString, tom);
    QFETCH(QString, titel);
    QFETCH(bool, med);
    // Av builds the range from the two bounds; the rows show an empty bound leaves that end open.
    QCOMPARE(TTitelintervall::Av(fran, tom).Innehaller(titel), med);
}

void TestUtEjAter::utskriftTillPdf()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    Nummer("1", 7);
    // Journal 3's issues all have a returned copy, so Zoologi is not printed; Arkitektur has no
    // issues.
    Nummer("3", 2, "0", "1");
    TfmUtEjAter fm;
    // Fixing Idag makes the From default predictable, as the next check shows.
    fm.Idag = "20240630";
    fm.FormActivate();
    QCOMPARE(fm.edDatFrom->text(), QString("20240630"));
    // One entry per seeded journal.
    QCOMPARE(fm.cbTsFrom->count(), 3);
    fm.edDatFrom->setText("20240101");
    fm.bnUtskriftClick(fm.acSkrivare);
    // One journal listed, reported as a space, the count and text 222.
    QCOMPARE(Texter(*logg), QStringList{" 1 " + HamtaText(222)});
    const QStringList sidor = PdfSidor(PdfFil);
    QCOMPARE(sidor.size(), 1);
    const QString s = sidor[0];
    QVERIFY2(s.contains(HamtaText(25)) && s.contains("Stadsbiblioteket"), qPrintable(s));
    QVERIFY2(s.contains(QRegularExpression(HamtaText(txTitelEtikett) + "\\s+Naturen\\s+" + HamtaText(txIdNrEtikett) +
                                           "\\s+1")),
             qPrintable(s));
    // The references follow text 338 in order and stop at 7:5.
    QVERIFY2(s.contains(QRegularExpression(HamtaText(338) + "\\s+7:1\\s+7:2\\s+7:3\\s+7:4\\s+7:5\\s")), qPrintable(s));
    QVERIFY2(s.contains(QRegularExpression(HamtaText(340) + "\\s+2024-06-01\\s+2024-06-02\\s+2024-06-03\\s+"
                                                            "2024-06-04\\s+2024-06-05")),
             qPrintable(s));
    // 7:6 lies beyond the five-issue limit.
    QVERIFY(!s.contains("7:6") && !s.contains("Zoologi") && !s.contains("Arkitektur"));
}

// With empty title bounds every journal is considered, whatever letter its
// title begins with, and the heading's date is the same on an English machine.
void TestUtEjAter::tommaGranserTarMedAlla()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    const QStringList titlar{"Škoda", "Œuvres", "Žurnal", "Łódź", "Жизнь", "Ωmega"};
    for (qsizetype i = 0; i < titlar.size(); ++i) {
        const QString id = QString::number(10 + i);
        LaggTill(Tidskrift{.TsId = id, .Titel = titlar[i]});
        Nummer(id, 1);
    }
    // Naturen plus the six titles above make seven journals.
    Nummer("1", 1);
    TfmUtEjAter fm;
    fm.Idag = "20240630";
    fm.FormActivate();
    fm.edDatFrom->setText("20240101");
    // English only while printing; the old default is put back at once so later steps keep it.
    const QLocale forra;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    fm.bnUtskriftClick(fm.acSkrivare);
    QLocale::setDefault(forra);
    QCOMPARE(Texter(*logg), QStringList{" 7 " + HamtaText(222)});
    const QString s = PdfSidor(PdfFil).value(0);
    for (const QString &t : titlar + QStringList{"Naturen"}) QVERIFY2(s.contains(t), qPrintable(t));
    // The heading uses the current date, not Idag, in yyyy-MM-dd form.
    QVERIFY2(s.contains(QDate::currentDate().toString(u"yyyy-MM-dd")), qPrintable(s));
}

void TestUtEjAter::ingenTraff()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    // The From box keeps its default 20240630 while the issues end on 2024-06-03, so nothing is
    // listed and the page carries text 706.
    Nummer("1", 3);
    TfmUtEjAter fm;
    fm.Idag = "20240630";
    fm.FormActivate();
    fm.bnUtskriftClick(fm.acSkrivare);
    QCOMPARE(Texter(*logg), QStringList{" 0 " + HamtaText(222)});
    QVERIFY(PdfSidor(PdfFil).value(0).contains(HamtaText(706)));
}

void TestUtEjAter::felaktigtDatum()
{
    TfmUtEjAter fm;
    fm.FormActivate();
    // Month 13, day 32 is rejected with one message and no PDF.
    fm.edDatTom->setText("20241332");
    fm.bnUtskriftClick(fm.acSkrivare);
    QCOMPARE(Texter(*logg), QStringList{' ' + HamtaText(txFelaktigtVarde)});
    QVERIFY(!QFile::exists(PdfFil));
}

void TestUtEjAter::idMedBlankVidEnAnde_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("egna");
    QTest::newRow("blank at the end, no issues of its own") << "1 " << 0;
    QTest::newRow("blank at the start, no issues of its own") << " 1" << 0;
    QTest::newRow("blank at the end, one issue of its own") << "1 " << 1;
    QTest::newRow("blank at the start, one issue of its own") << " 1" << 1;
}

// A journal id with a blank at an end is another journal than the one
// without: each is listed with its own issues only.
void TestUtEjAter::idMedBlankVidEnAnde()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QString, id);
    QFETCH(int, egna);
    LaggTill(Tidskrift{.TsId = id, .Titel = "Blankan"});
    Nummer("1", 3);
    Nummer(id, egna);
    // Keys are exact ids: "1 " or " 1" is not merged with "1".
    const auto alla = SamlaEjAter("20240101", "20241231");
    QCOMPARE(alla.value("1").size(), 3);
    QCOMPARE(alla.value(id).size(), egna);

    TfmUtEjAter fm;
    fm.Idag = "20240630";
    fm.FormActivate();
    fm.edDatFrom->setText("20240101");
    fm.bnUtskriftClick(fm.acSkrivare);
    // Naturen, plus Blankan when it has an issue.
    QCOMPARE(Texter(*logg), QStringList{' ' + QString::number(1 + egna) + ' ' + HamtaText(222)});
    const QString s = PdfSidor(PdfFil).value(0);
    const qsizetype blankan = s.indexOf("Blankan");
    QCOMPARE(blankan >= 0, egna > 0);
    // Blankan's block, up to the next text 340, must hold 7:1 only, its single issue; 7:2 there
    // would mean journal 1's issues were listed under it.
    if (blankan >= 0) {
        const QString block = s.mid(blankan, s.indexOf(HamtaText(340), blankan) - blankan);
        QVERIFY2(block.contains("7:1") && !block.contains("7:2"), qPrintable(block));
    }
    const qsizetype naturen = s.indexOf("Naturen");
    // Naturen's block still holds its own 7:3.
    QVERIFY2(s.mid(naturen, s.indexOf(HamtaText(340), naturen) - naturen).contains("7:3"), qPrintable(s));
}

QTEST_MAIN(TestUtEjAter)
#include "tst_utejater.moc"
